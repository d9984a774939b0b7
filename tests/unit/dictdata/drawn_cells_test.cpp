// Every cell of the symbol sets and alphabets has a glyph in a font the
// program depends on (Noto Sans CJK SC, and DejaVu Sans that fontconfig falls
// back to): no other font is sure to be installed, and without one the grid
// would show an empty box. Asked through Qt, as the panel draws.

#include "package_fixture.h"

#include <QFont>
#include <QRawFont>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace lanmo::dictdata {
namespace {

std::vector<QRawFont> ProgramFonts() {
    std::vector<QRawFont> fonts;
    for (const char* family : {"Noto Sans CJK SC", "DejaVu Sans"}) {
        QFont font(QString::fromLatin1(family));
        font.setPixelSize(16);
        const QRawFont raw = QRawFont::fromFont(font);
        EXPECT_EQ(raw.familyName(), QString::fromLatin1(family)) << family << " is not installed";
        fonts.push_back(raw);
    }
    return fonts;
}

TEST(DrawnCells, EverySymbolAndLetterHasAGlyphInTheProgramsFonts) {
    const auto& t = BuiltTables();
    const std::vector<QRawFont> fonts = ProgramFonts();
    const QStringList setNames = t.SpecialCharSetNames.split("\r\n", Qt::SkipEmptyParts);
    const QStringList languageNames = t.LanguageNames.split("\r\n", Qt::SkipEmptyParts);
    const struct {
        const dictionary::LineList* lines;
        const QStringList* names;
    } tables[] = {{t.SpecialCharSets.get(), &setNames},
                  {t.LanguageAlphabets.get(), &languageNames}};
    int cells = 0;
    for (const auto& table : tables)
        for (int i = 0; i < table.lines->count(); ++i) {
            QString missing;
            for (const QString& cell : Characters(table.lines->line(i))) {
                ++cells;
                const uint c = cell.toUcs4().value(0);
                if (std::none_of(fonts.begin(), fonts.end(),
                                 [c](const QRawFont& f) { return f.supportsCharacter(c); }))
                    missing += cell;
            }
            EXPECT_TRUE(missing.isEmpty())
                << table.names->value(i).toStdString() << ": " << missing.toStdString();
        }
    EXPECT_GT(cells, 2000);
}

} // namespace
} // namespace lanmo::dictdata
