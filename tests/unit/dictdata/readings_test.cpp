// The readings a resting pointer shows, from the built package.

#include "general_standard.h"
#include "package_fixture.h"

#include "dictionary/name_value_list.h"
#include "lookup/character_tip.h"

#include <gtest/gtest.h>

namespace lanmo::dictdata {
namespace {

struct Tip {
    const char* cell;
    const char* shown;
};

class ReadingTip : public testing::TestWithParam<Tip> {};

TEST_P(ReadingTip, ShowsWhatTheCharacterIs) {
    const Tip& t = GetParam();
    EXPECT_EQ(lookup::CharacterTip(*BuiltTables().CharacterReadings, QString::fromUtf8(t.cell)),
              QString::fromUtf8(t.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Package, ReadingTip,
    testing::Values(
        // Most used reading first; every reading of today's use.
        Tip{"行", "行\n读音：xíng、háng、héng\n笔画：6"},
        Tip{"长", "长\n读音：cháng、zhǎng\n笔画：4"}, Tip{"好", "好\n读音：hǎo、hào\n笔画：6"},
        // Outside the BMP: one character of two UTF-16 units.
        Tip{"𬒈", "𬒈\n读音：què\n笔画：10"},
        // Symbols by their Chinese names; a full-width one by its plain form's.
        Tip{"→", "→\n名称：向右的箭头"}, Tip{"，", "，\n名称：逗号"},
        // Names are code points: letter case does not fold "A" into "a".
        Tip{"A", "A\n名称：LATIN CAPITAL LETTER A"}, Tip{"a", "a\n名称：LATIN SMALL LETTER A"},
        // Not one character: a syllable key, an empty cell.
        Tip{"ang", ""}, Tip{"", ""}),
    [](const testing::TestParamInfo<Tip>& param) { return std::to_string(param.index); });

TEST(ReadingTips, EveryGeneralStandardCharacterHasAReading) {
    const auto& readings = *BuiltTables().CharacterReadings;
    int without = 0;
    QString missing;
    const auto& table = GeneralStandardLevels();
    for (auto it = table.keyBegin(); it != table.keyEnd(); ++it) {
        const QString& c = *it;
        const QString tip = lookup::CharacterTip(readings, c);
        if (!tip.contains(QStringLiteral("\n读音：")) || tip.contains(QStringLiteral("未收录")) ||
            !tip.contains(QStringLiteral("\n笔画："))) {
            ++without;
            missing += c;
        }
    }
    EXPECT_EQ(table.size(), 8105);
    EXPECT_EQ(without, 0) << missing.toStdString();
}

TEST(ReadingTips, APackageWithoutReadingsShowsNone) {
    const dictionary::NameValueList none;
    EXPECT_EQ(lookup::CharacterTip(none, QStringLiteral("行")), QString());
}

TEST(ReadingTips, ARareCharacterWithoutReadingSaysSo) {
    // A character the table lacks still names itself and says what is missing.
    dictionary::NameValueList other;
    other.setText(QStringLiteral("884C=xíng|6|"));
    EXPECT_EQ(lookup::CharacterTip(other, QStringLiteral("㐀")),
              QStringLiteral("㐀\n读音：未收录"));
    EXPECT_EQ(lookup::CharacterTip(other, QStringLiteral("★")), QStringLiteral("★\n名称：未收录"));
}

} // namespace
} // namespace lanmo::dictdata
