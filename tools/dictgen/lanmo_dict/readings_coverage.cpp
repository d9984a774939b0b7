#include "readings_coverage.h"

#include "lookup/character_tip.h"
#include "source_files.h"

#include <string>

QString ReadingsCoverage(const lanmo::dictionary::NameValueList& readings) {
    int total = 0;
    int covered = 0;
    QString lacking;
    lanmo::dictgen::forEachLine(
        std::string(LANMO_UNICODE_DATA_DIR) + "/Unihan_OtherMappings.txt.bz2",
        [&](std::string_view line) {
            const auto tab = line.find('\t');
            if (tab == std::string_view::npos || line.substr(tab + 1, 5) != "kTGH\t")
                return;
            const char32_t c[] = {QString::fromLatin1(line.substr(2, tab - 2)).toUInt(nullptr, 16)};
            const QString character = QString::fromUcs4(c, 1);
            const QString tip = lanmo::lookup::CharacterTip(readings, character);
            ++total;
            if (tip.contains(QStringLiteral("\n读音：")) &&
                !tip.contains(QStringLiteral("未收录")) && tip.contains(QStringLiteral("\n笔画：")))
                ++covered;
            else
                lacking += character;
        });
    QString text = QStringLiteral("%1 of %2 General Standard characters have a reading and a "
                                  "stroke count")
                       .arg(covered)
                       .arg(total);
    if (!lacking.isEmpty())
        text += QStringLiteral("; without: ") + lacking;
    return text;
}
