// What a user would try first: each way of finding a character reaches it on
// the first page of the grid.

#include "package_fixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace lanmo::dictdata {
namespace {

constexpr qsizetype kCandidatesPerPage = 34;

// Position of character c (one code point) in a value, counted in whole
// characters; -1 when absent.
qsizetype PositionOf(QStringView value, const QString& c) {
    return Characters(value).indexOf(c);
}

struct Lookup {
    const char* how;
    const char* table;
    const char* key;
    const char* character;
};

class FirstPage : public testing::TestWithParam<Lookup> {};

TEST_P(FirstPage, CharacterIsOnTheFirstPage) {
    const auto& t = BuiltTables();
    const Lookup& l = GetParam();
    const QString table = QString::fromUtf8(l.table);
    const dictionary::NameValueList* list =
        table == "StrokeCharacters"       ? t.StrokeCharacters.get()
        : table == "RadicalCharacters"    ? t.RadicalCharacters.get()
        : table == "FourCornerCharacters" ? t.FourCornerCharacters.get()
                                          : t.FollowUpCharacters.get();
    const QStringView value = list->value(QString::fromUtf8(l.key));
    const qsizetype at = PositionOf(value, QString::fromUtf8(l.character));
    EXPECT_GE(at, 0) << l.how << ": " << l.character << " not under " << l.key;
    EXPECT_LT(at, kCandidatesPerPage) << l.how << ": " << l.character << " only on a later page";
}

INSTANTIATE_TEST_SUITE_P(
    Dictionary, FirstPage,
    testing::Values(Lookup{"strokes", "StrokeCharacters", "2512", "中"},
                    Lookup{"strokes, first stroke", "StrokeCharacters", "1", "一"},
                    Lookup{"radical and remainder", "RadicalCharacters", "丨3画", "中"},
                    Lookup{"four-corner code", "FourCornerCharacters", "5000", "中"},
                    Lookup{"four-corner with fifth digit", "FourCornerCharacters", "50006", "中"},
                    Lookup{"follow-up", "FollowUpCharacters", "中", "国"},
                    // A rare character: 龍 with 32 further strokes, and its
                    // whole sequence from the stroke data.
                    Lookup{"rare, by radical", "RadicalCharacters", "龍32画", "龘"},
                    Lookup{"rare, by strokes", "StrokeCharacters",
                           "414313544151511141431354415151114143135441515111", "龘"},
                    // Outside the BMP, its sequence composed from its parts.
                    Lookup{"composed strokes", "RadicalCharacters", "石5画", "𬒈"}),
    [](const testing::TestParamInfo<Lookup>& param) { return std::to_string(param.index); });

TEST(SpotChecks, StrokeOneStartsWithTheCharacterOne) {
    EXPECT_TRUE(BuiltTables().StrokeCharacters->value(u"1").startsWith(u"一"));
}

TEST(SpotChecks, RadicalOfZhongOffersThreeRemainingStrokes) {
    const auto& t = BuiltTables();
    const QStringList items =
        t.RadicalRemainders->value(u"丨").toString().split(QRegularExpression("\r\n|\n|\r"));
    EXPECT_TRUE(items.contains("3画")) << items.join(' ').toStdString();
    EXPECT_TRUE(items.contains("0画"));
    // The radical itself is offered among the radicals of one stroke.
    EXPECT_TRUE(t.RadicalGroups->line(1).contains(u"丨"));
    EXPECT_TRUE(t.RadicalGroups->line(0).contains(u"丨"));
}

TEST(SpotChecks, PinyinZLeadsToZhongAndItsCharacters) {
    const auto& t = BuiltTables();
    int zhong = -1;
    for (int f = kSyllableOffsets[22]; f < kSyllableOffsets[23]; ++f)
        if (t.PinyinSyllables->line(f) == u"zhong")
            zhong = f;
    ASSERT_GE(zhong, 0) << "zhong is not among the syllables of z";
    EXPECT_EQ(PositionOf(t.SyllableCharacters->line(zhong), "中"), 0);
    EXPECT_GE(PositionOf(t.SyllableCharacters->line(zhong), "种"), 0);
}

TEST(SpotChecks, RareCharacterIsAmongItsRadicalsRemainders) {
    const QString items = BuiltTables().RadicalRemainders->value(u"龍").toString();
    EXPECT_TRUE(items.split('\n').contains("32画")) << items.toStdString();
}

TEST(SpotChecks, SimplifiedFormsComeBeforeTraditionalOnes) {
    // 国 25112141 and 國 25125..., both begin with 丨乙一.
    const QStringView value = BuiltTables().StrokeCharacters->value(u"251");
    const qsizetype simplified = PositionOf(value, "国");
    const qsizetype traditional = PositionOf(value, "國");
    ASSERT_GE(simplified, 0);
    ASSERT_GE(traditional, 0);
    EXPECT_LT(simplified, traditional);
}

TEST(SpotChecks, ComponentThenStrokesFindsTheRest) {
    const auto& t = BuiltTables();
    // 氵 begins 海; the remaining strokes of 每 start with 3 (丿).
    EXPECT_TRUE(t.StrokeComponents->value(u"441").contains(u"氵"));
    EXPECT_TRUE(t.RadicalCharacters->value(u"氵").contains(u"海"));
    EXPECT_TRUE(t.ComponentStrokeCharacters->value(u"氵3155414").startsWith(u"海"));
    EXPECT_TRUE(t.ComponentStrokeCharacters->value(u"氵3").contains(u"海"));
}

TEST(SpotChecks, CharacterModeStartsWithEnglishAndFinancialNumerals) {
    const auto& t = BuiltTables();
    EXPECT_TRUE(t.LanguageNames.startsWith(u"英语\r\n"));
    EXPECT_TRUE(t.SpecialCharSetNames.startsWith(u"大写数字\r\n"));
    EXPECT_TRUE(t.LanguageAlphabets->line(0).startsWith(u"ABC"));
    const QStringView financial = t.SpecialCharSets->line(0);
    for (QChar c : QStringView(u"零壹贰叁肆伍陆柒捌玖拾佰仟万亿"))
        EXPECT_TRUE(financial.contains(c)) << QString(c).toStdString();
}

} // namespace
} // namespace lanmo::dictdata
