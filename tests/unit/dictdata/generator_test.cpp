// The generator's own parts: reading pinyin, composing stroke sequences from
// components, ordering candidates, and catching packages that break the rules.

#include "candidate_index.h"
#include "character_set.h"
#include "checks.h"
#include "font_coverage.h"
#include "ids.h"
#include "level_order.h"
#include "table_builders.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace lanmo::dictgen {
namespace {

TEST(TonelessSyllable, DropsTonesAndWritesUmlautAsV) {
    const std::pair<const char*, const char*> cases[] = {
        {"zhōng", "zhong"}, {"Zhōng", "zhong"}, {"lüè", "lve"}, {"nǚ", "nv"}, {"ê̄", "e"},
        {"ḿ", "m"},         {"hng", "hng"},     {"a1", ""},     {"xi-a", ""}, {"", ""},
    };
    for (const auto& [pinyin, expected] : cases)
        EXPECT_EQ(tonelessSyllable(pinyin), expected) << pinyin;
}

class IdsFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        file_ = dir_.filePath("ids.txt").toStdString();
        std::ofstream out(file_);
        // 孒 stands in for the lower part of 学 (冖 over 子), so that 𭕄's
        // strokes must be read off 学.
        out << "# test data\n"
               "U+8FD9\t这\t⿺辶文\n"
               "U+6D77\t海\t⿰氵每[GTKV]\t⿰氵毎[J]\n"
               "U+68EE\t森\t⿱木林\n"
               "U+6797\t林\t⿰木木\n"
               "U+6728\t木\t木\n"
               "U+5B66\t学\t⿱𭕄孒\n"
               "U+2D544\t𭕄\t𭕄\n"
               "U+2C488\t𬒈\t⿳𭕄冖石\n"
               "U+51F6\t凶\t⿶凵㐅\n";
    }

    QTemporaryDir dir_;
    std::string file_;
    std::unordered_map<CodePoint, std::vector<std::string>> known_ = {
        {U'辶', {"454"}},   {U'文', {"4134"}}, {U'氵', {"441"}},   {U'每', {"3155414"}},
        {U'木', {"1234"}},  {U'冖', {"45"}},   {U'石', {"13251"}}, {U'学', {"44345521"}},
        {U'孒', {"45521"}}, {U'凵', {"52"}},   {U'㐅', {"34"}},
    };
};

TEST_F(IdsFixture, ComposesStrokesInWritingOrder) {
    const IdeographicDescriptions ids(file_);
    EXPECT_EQ(ids.composeStrokes(U'海', known_), "4413155414");
    // 辶 closes the character and 凵 is written after what it holds.
    EXPECT_EQ(ids.composeStrokes(U'这', known_), "4134454");
    EXPECT_EQ(ids.composeStrokes(U'凶', known_), "3452");
    // 𭕄 has no strokes of its own: 学 minus its lower part gives them.
    EXPECT_EQ(ids.composeStrokes(U'𬒈', known_), "4434513251");
    EXPECT_EQ(ids.composeStrokes(U'木', known_), "");
}

TEST_F(IdsFixture, FirstWrittenChainFollowsTheFirstOperand) {
    const IdeographicDescriptions ids(file_);
    EXPECT_EQ(ids.firstWrittenChain(U'森'), (std::vector<CodePoint>{U'木'}));
    EXPECT_EQ(ids.firstWrittenChain(U'这'), (std::vector<CodePoint>{U'文'}));
    EXPECT_EQ(ids.firstWrittenChain(U'海'), (std::vector<CodePoint>{U'氵'}));
    EXPECT_TRUE(ids.firstWrittenChain(U'木').empty());
}

TEST(CandidateIndex, ExactFirstThenRankThenCodePointAndCutAtTheLimit) {
    CandidateIndex index;
    const Text key = U"12";
    index.add(key, U'c', false);
    index.add(key, U'b', false);
    index.add(key, U'a', true);
    index.add(key, U'b', true); // the same character again: shown once
    index.add(key, U'd', false);
    const auto rank = [](CodePoint c) { return c == U'd' ? 0 : 1; };
    std::vector<Text> truncated;
    std::vector<std::vector<bool>> exact;
    const NameValueTable whole = index.finish(exactMatchesFirst, rank, 10, &truncated, &exact);
    ASSERT_EQ(whole.lines.size(), 1u);
    EXPECT_EQ(whole.lines[0].second, U"abdc");
    EXPECT_EQ(exact, (std::vector<std::vector<bool>>{{true, true, false, false}}));
    EXPECT_TRUE(truncated.empty());
    const NameValueTable cut = index.finish(exactMatchesFirst, rank, 3, &truncated);
    EXPECT_EQ(cut.lines[0].second, U"abd");
    EXPECT_EQ(truncated, std::vector<Text>{key});
}

// A set whose characters' levels and ranks are given: rank is the order of
// the list.
CharacterSet LevelledSet(const std::vector<std::pair<CodePoint, int>>& levels) {
    CharacterSet set;
    int rank = 0;
    for (const auto& [c, level] : levels) {
        set.characters[c].level = level;
        set.characters[c].generalStandard = level < kOutsideLevels;
        set.rank[c] = rank++;
    }
    return set;
}

// Lists looked up by a code: level 1 first (the whole codes before the longer
// ones), then the rarer whole codes, then the rarer longer codes.
TEST(CodeListOrder, LevelOneFirstThenRareWholeCodesThenTheRest) {
    // The characters that begin with 丿丶 and with 丨乙一一, by frequency.
    const CharacterSet set = LevelledSet({{U'人', 1},
                                          {U'个', 1},
                                          {U'入', 1},
                                          {U'会', 1},
                                          {U'八', 1},
                                          {U'乂', 2},
                                          {U'翕', 2},
                                          {U'㐅', kOutsideLevels},
                                          {U'會', kOutsideLevels},
                                          {U'日', 1},
                                          {U'是', 1},
                                          {U'曰', 1},
                                          {U'昙', 2},
                                          {U'丮', kOutsideLevels},
                                          {U'冃', kOutsideLevels},
                                          {U'時', kOutsideLevels}});
    struct Case {
        Text key;
        std::vector<std::pair<CodePoint, bool>> filed; // character, whole code
        Text expected;
    };
    const Case cases[] = {
        {U"34",
         {{U'會', false},
          {U'㐅', true},
          {U'翕', false},
          {U'乂', true},
          {U'会', false},
          {U'八', true},
          {U'个', false},
          {U'入', true},
          {U'人', true}},
         U"人入八个会乂㐅翕會"},
        {U"2511",
         {{U'時', false},
          {U'冃', true},
          {U'丮', true},
          {U'昙', false},
          {U'曰', true},
          {U'是', false},
          {U'日', true}},
         U"日曰是丮冃昙時"},
        // A character filed both ways stands with its whole code.
        {U"1", {{U'乂', false}, {U'人', false}, {U'乂', true}}, U"人乂"},
    };
    for (const auto& c : cases) {
        CandidateIndex index;
        for (const auto& [character, exact] : c.filed)
            index.add(c.key, character, exact);
        std::vector<std::vector<bool>> exact;
        const NameValueTable table = index.finish(
            codeListGroups(set), [&set](CodePoint x) { return set.rankOf(x); },
            kMaxCandidateCharacters, nullptr, &exact);
        ASSERT_EQ(table.lines.size(), 1u);
        EXPECT_EQ(table.lines[0].second, c.expected)
            << toUtf8(c.key) << ": " << toUtf8(table.lines[0].second);
        const auto figures =
            measureLevelOrder(table, exact, [&set](CodePoint x) { return set.levelOf(x); });
        EXPECT_EQ(figures.outOfRule, 0u) << toUtf8(c.key);
        EXPECT_EQ(figures.rareBeforeLevelOne, 0u) << toUtf8(c.key);
    }
}

TEST(GeneralStandardLevel, LevelsEndAtTheirLastNumbers) {
    const std::pair<const char*, int> cases[] = {
        {"2013:1", 1},    {"2013:3500", 1}, {"2013:3501", 2},          {"2013:6500", 2},
        {"2013:6501", 3}, {"2013:8105", 3}, {"2013:", kOutsideLevels},
    };
    for (const auto& [field, level] : cases)
        EXPECT_EQ(generalStandardLevel(field), level) << field;
}

TEST(LevelOrderFigures, CountsDisorderAndLevelOneCharactersOffTheFirstPage) {
    // Digits stand for characters of that level.
    const auto level = [](CodePoint c) { return static_cast<int>(c - U'0'); };
    const Text page(kCandidatesPerPage, U'2');
    struct Case {
        const char* what;
        Text list;
        std::string whole; // x: the key is this character's whole code
        std::size_t outOfRule, disordered, rareFirst, pushed;
    };
    const Case cases[] = {
        {"in order", U"11234", "", 0, 0, 0, 0},
        {"rarer first, all on one page", U"2111", "", 1, 1, 1, 0},
        {"level-1 whole code, longer ones, rare whole codes, the rest", U"1132", "x.x.", 0, 1, 0,
         0},
        {"rare whole codes before longer level-1 codes", U"1312", "xx", 1, 1, 1, 0},
        {"out of order inside the whole codes", U"3112", "xx", 1, 1, 1, 0},
        {"a longer level-1 code before a level-1 whole code", U"112", ".x", 1, 0, 0, 0},
        {"a rarer longer code before a rare whole code", U"1223", "..x.", 1, 0, 0, 0},
        {"a whole page of level 2 first", page + U"11", "", 1, 1, 1, 2},
        {"one level-2 character among 40 of level 1", U"2" + Text(40, U'1'), "", 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        NameValueTable table;
        table.lines.emplace_back(U"1", c.list);
        std::vector<std::vector<bool>> exact(1, std::vector<bool>(c.list.size(), false));
        for (std::size_t i = 0; i < c.whole.size(); ++i)
            exact[0][i] = c.whole[i] == 'x';
        const LevelOrderFigures f = measureLevelOrder(table, exact, level);
        EXPECT_EQ(f.lists, 1u) << c.what;
        EXPECT_EQ(f.outOfRule, c.outOfRule) << c.what;
        EXPECT_EQ(f.disordered, c.disordered) << c.what;
        EXPECT_EQ(f.rareBeforeLevelOne, c.rareFirst) << c.what;
        EXPECT_EQ(f.pushedOff, c.pushed) << c.what;
        Report report;
        reportLevelOrder(report, "T", f);
        EXPECT_EQ(report.failed(), c.outOfRule > 0) << c.what;
    }
}

// Every initial needs its fixed number of syllables: fillers, one fewer for
// the initial whose syllable a test gives.
void AddFillerSyllables(CharacterSet& set, char given) {
    const std::string initials = "abcdefghjklmnopqrstwxyz";
    const int sizes[] = {5,  16, 35, 23, 4,  10, 19, 19, 14, 19, 25, 20,
                         26, 2,  17, 14, 14, 35, 19, 9,  14, 15, 37};
    CodePoint filler = 0xE000;
    for (std::size_t i = 0; i < initials.size(); ++i)
        for (int n = initials[i] == given ? 1 : 0; n < sizes[i]; ++n) {
            CharacterInfo& info = set.characters[filler++];
            const std::string syllable =
                initials[i] + std::string("q") + char('a' + n % 26) + char('a' + n / 26);
            info.frequency = 1;
            info.readings = {{syllable, 1.0}};
            info.readingWeights = {{syllable, 1.0}};
        }
}

Text SyllableLine(const Package& package, const Text& syllable) {
    const auto at =
        std::find(package.pinyinSyllables.begin(), package.pinyinSyllables.end(), syllable);
    return at == package.pinyinSyllables.end()
               ? Text()
               : package.syllableCharacters[at - package.pinyinSyllables.begin()];
}

// A syllable's characters: level first, then the reading's weight; a
// traditional form stays behind its simplified one even with more weight.
TEST(PinyinTables, LevelBeforeWeightAndSimplifiedBeforeTraditional) {
    CharacterSet set;
    const auto add = [&set](CodePoint c, int level, double weight, int rank) {
        CharacterInfo& info = set.characters[c];
        info.level = level;
        info.generalStandard = level < kOutsideLevels;
        info.frequency = weight;
        info.readings = {{"zhong", 1.0}};
        info.readingWeights = {{"zhong", weight}};
        set.rank[c] = rank;
    };
    add(U'中', 1, 1000, 0);
    add(U'钟', 1, 15, 1);
    add(U'众', 1, 10, 2);
    add(U'鍾', 1, 20, 3); // here a level-1 form also written for 钟
    add(U'踵', 2, 500, 4);
    add(U'衆', kOutsideLevels, 5000, 5);
    set.sharedForms[U'鍾'] = U'钟';
    set.simplified[U'衆'] = U'众';
    AddFillerSyllables(set, 'z');
    Package package;
    Report report;
    buildPinyinTables(set, package, report);
    ASSERT_FALSE(report.failed()) << report.text();
    const auto zhong =
        std::find(package.pinyinSyllables.begin(), package.pinyinSyllables.end(), Text(U"zhong"));
    ASSERT_NE(zhong, package.pinyinSyllables.end());
    EXPECT_EQ(package.syllableCharacters[zhong - package.pinyinSyllables.begin()], U"中钟鍾众踵衆");
}

// A character under a reading only the dictionaries of the past give (夏 was
// once read jia) stands behind every character read so today, the rarest
// and the traditional forms included; each part keeps the level order.
TEST(PinyinTables, ReadingsOfThePastComeAfterEveryReadingOfToday) {
    CharacterSet set;
    const auto add = [&set](CodePoint c, int level, double weight, bool past) {
        CharacterInfo& info = set.characters[c];
        info.level = level;
        info.generalStandard = level < kOutsideLevels;
        info.frequency = weight;
        info.readings = {{"jia", 1.0}};
        info.readingWeights = {{"jia", weight}};
        if (past)
            info.pastReadings = {"jia"};
        set.rank[c] = static_cast<int>(set.rank.size());
    };
    add(U'家', 1, 1000, false);
    add(U'夏', 1, 900, true);
    add(U'价', 1, 100, false);
    add(U'押', 1, 50, true);
    add(U'挟', 2, 60, true);
    add(U'斝', 3, 1, false);
    add(U'價', kOutsideLevels, 300, false);
    set.simplified[U'價'] = U'价';
    AddFillerSyllables(set, 'j');
    Package package;
    Report report;
    buildPinyinTables(set, package, report);
    ASSERT_FALSE(report.failed()) << report.text();
    EXPECT_EQ(toUtf8(SyllableLine(package, U"jia")), "家价斝價夏押挟");
    EXPECT_NE(report.text().find("reading of the past before one of today: 0"), std::string::npos)
        << report.text();
}

TEST(PinyinTables, CountsReadingsOfThePastBeforeOnesOfToday) {
    // 1: under a reading of the past, 0: of today.
    const std::pair<std::vector<int>, std::size_t> cases[] = {
        {{}, 0}, {{0, 0, 1, 1}, 0}, {{1, 1}, 0}, {{1, 0}, 1}, {{1, 1, 0, 1, 0, 1}, 3},
    };
    for (const auto& [groups, count] : cases)
        EXPECT_EQ(pastReadingsBeforeCurrent(groups), count) << testing::PrintToString(groups);
}

// A package that passes every rule but the table-wide ones (411 syllables,
// 8,105 standard characters), and cases that each break one rule.
class PackageChecks : public testing::Test {
protected:
    PackageChecks() {
        CharacterInfo zhong;
        zhong.strokes = {"2512"};
        zhong.generalStandard = true;
        zhong.radicals = {{0, 3}};
        zhong.readings = {{"zhong", 1.0}};
        set_.characters[U'中'] = zhong;
        set_.radicals = {{"2", U'丨', "2"}};
        set_.rank[U'中'] = 0;
        set_.componentData = true;
        package_.radicalRemainders.lines = {{U"丨", U"3画"}};
        package_.radicalGroups = {U"丨", U"丨", U"", U"", U"", U"", U"", U"", U"", U"", U""};
        package_.radicalCharacters.lines = {{U"丨", U"中"}, {U"丨3画", U"中"}};
        package_.strokeCharacters.lines = {{U"2", U"中"}, {U"2512", U"中"}};
        package_.specialCharSetNames = {U"大写数字"};
        package_.specialCharSets = {U"零壹"};
        package_.languageNames = {U"英语"};
        package_.languageAlphabets = {U"AB"};
    }

    std::vector<std::string> failures() {
        Report report;
        checkPackage(package_, set_, report);
        return report.failures();
    }

    static bool mentions(const std::vector<std::string>& failures, const std::string& text) {
        for (const auto& f : failures)
            if (f.find(text) != std::string::npos)
                return true;
        return false;
    }

    CharacterSet set_;
    Package package_;
};

TEST_F(PackageChecks, BaselineBreaksOnlyTheTableWideRules) {
    const auto f = failures();
    EXPECT_TRUE(mentions(f, "not 411"));
    EXPECT_TRUE(mentions(f, "not 8105"));
    EXPECT_TRUE(mentions(f, "not reachable by pinyin"));
    EXPECT_EQ(f.size(), 3u) << f.front();
}

TEST_F(PackageChecks, EachBrokenRuleIsReported) {
    struct Case {
        const char* rule;
        std::function<void(Package&)> breakIt;
        const char* message;
    };
    const Case cases[] = {
        {"page limit", [](Package& p) { p.strokeCharacters.lines[0].second = Text(8705, U'中'); },
         "more than 8704"},
        {"key page limit",
         [](Package& p) {
             p.strokeComponents.lines = {{U"1", Text(5633, U'一')}};
         },
         "more than 5632"},
        {"outside the BMP",
         [](Package& p) {
             p.followUpCharacters.lines = {{U"中", U"𠀀"}};
         },
         "outside the Basic Multilingual Plane"},
        {"remainder suffix", [](Package& p) { p.radicalRemainders.lines[0].second = U"3画\n4画"; },
         "is no RadicalCharacters name"},
        {"radical groups", [](Package& p) { p.radicalGroups.resize(10); }, "fewer than 11 lines"},
        {"name twice",
         [](Package& p) {
             p.strokeCharacters.lines.push_back({U"2", U"中"});
         },
         "name given twice"},
        {"separator", [](Package& p) { p.strokeCharacters.lines[0].second = U"中 中"; },
         "separator inside a value"},
        {"line break", [](Package& p) { p.specialCharSets[0] = U"零\n壹"; },
         "line break inside a line"},
        {"empty value",
         [](Package& p) {
             p.fourCornerCharacters.lines = {{U"5000", U""}};
         },
         "empty value"},
        {"stroke key",
         [](Package& p) {
             p.strokeCharacters.lines.push_back({U"26", U"中"});
         },
         "is not stroke digits"},
        {"set names", [](Package& p) { p.languageNames.push_back(U"德语"); },
         "a character set or alphabet line per name is missing"},
        {"unreachable", [](Package& p) { p.radicalCharacters.lines[1].second = U"丨"; },
         "not reachable by radical"},
    };
    for (const auto& c : cases) {
        const Package original = package_;
        c.breakIt(package_);
        EXPECT_TRUE(mentions(failures(), c.message)) << c.rule;
        package_ = original;
    }
}

// The character mode offers only what the program's fonts draw: cells no font
// draws are left out and named, and a package that still offers one fails.
TEST(FontCoverage, SetsAndAlphabetsKeepOnlyDrawnCells) {
    FontCoverage fonts;
    fonts.add("Panel", {U'$', U'€', U'A', U'B'});
    fonts.add("Fallback", {U'Ą'});
    EXPECT_EQ(fonts.fonts(), "Panel or Fallback");
    Package package;
    package.specialCharSetNames = {U"货币符号"};
    package.specialCharSets = {U"$₿€⃀"};
    package.languageNames = {U"英语", U"波兰语"};
    package.languageAlphabets = {U"AB", U"AĄ"};

    Report before;
    checkDrawnCells(package, fonts, before);
    ASSERT_EQ(before.failures().size(), 1u) << before.text();
    EXPECT_NE(before.failures()[0].find(
                  "货币符号: 2 cells without a glyph in Panel or Fallback: ₿⃀"),
              std::string::npos)
        << before.failures()[0];

    Report report;
    keepDrawnCells(package, fonts, report);
    EXPECT_EQ(package.specialCharSets, LineTable{U"$€"});
    EXPECT_EQ(package.languageAlphabets, (LineTable{U"AB", U"AĄ"}));
    EXPECT_NE(report.text().find("货币符号 ₿⃀"), std::string::npos) << report.text();
    checkDrawnCells(package, fonts, report);
    EXPECT_FALSE(report.failed()) << report.text();
}

} // namespace
} // namespace lanmo::dictgen
