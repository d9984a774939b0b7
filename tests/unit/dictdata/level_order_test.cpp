// Common simplified characters first: in every candidate list built from
// readings, strokes or radicals, the General Standard table's level 1 comes
// before level 2, before level 3, before all other characters. The levels
// are read here from Unihan's kTGH numbers, apart from the generator.

#include "package_fixture.h"
#include "source_files.h"

#include <QHash>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace lanmo::dictdata {
namespace {

// Character -> level 1 (numbers 1–3500), 2 (to 6500) or 3 (to 8105).
const QHash<QString, int>& Levels() {
    static const QHash<QString, int> levels = [] {
        QHash<QString, int> out;
        dictgen::forEachLine(
            std::string(LANMO_UNICODE_DATA_DIR) + "/Unihan_OtherMappings.txt.bz2",
            [&](std::string_view line) {
                const auto tab = line.find('\t');
                if (tab == std::string_view::npos || line.substr(tab + 1, 5) != "kTGH\t")
                    return;
                const uint code = QString::fromLatin1(line.substr(2, tab - 2)).toUInt(nullptr, 16);
                const auto colon = line.find(':', tab);
                const int number = QString::fromLatin1(line.substr(colon + 1)).trimmed().toInt();
                const char32_t c[] = {static_cast<char32_t>(code)};
                out.insert(QString::fromUcs4(c, 1), number <= 3500 ? 1 : number <= 6500 ? 2 : 3);
            });
        return out;
    }();
    return levels;
}

int LevelOf(const QString& c) {
    return Levels().value(c, 4);
}

TEST(GeneralStandardLevels, UnihanHoldsTheWholeTable) {
    const auto& levels = Levels();
    ASSERT_EQ(levels.size(), 8105);
    EXPECT_EQ(std::count(levels.begin(), levels.end(), 1), 3500);
    EXPECT_EQ(std::count(levels.begin(), levels.end(), 2), 3000);
    EXPECT_EQ(LevelOf("中"), 1);
    EXPECT_EQ(LevelOf("國"), 4);
}

// Where a key is also the start of longer codes, the characters whose whole
// code is the key come first; each of the two groups keeps the level order.
// A character whose whole code the key is appears under no longer key (a
// character with two codes may, and then counts with the rest).
struct ListTable {
    const char* name;
    const dictionary::NameValueList* (*list)(const dictionary::Tables&);
    // Whether c's whole code is the key; nullptr where a list is one group.
    bool (*exact)(const dictionary::NameValueList&, QStringView key, const QString& c);
};

bool UnderNoLongerKey(const dictionary::NameValueList& list, QStringView key, const QString& c) {
    for (QChar d : QStringView(u"12345"))
        if (list.value(key.toString() + d).contains(c))
            return false;
    return true;
}

bool WithoutRemainingStrokes(const dictionary::NameValueList& list, QStringView key,
                             const QString& c) {
    return Characters(key).size() == 1 && list.value(key.toString() + "0画").contains(c);
}

// The levels of a list break the order: some level after a rarer one inside a
// group. Returns where, or -1.
qsizetype OrderBreak(const QStringList& characters, qsizetype exactGroupEnd) {
    for (qsizetype i = 1; i < characters.size(); ++i)
        if (i != exactGroupEnd && LevelOf(characters[i]) < LevelOf(characters[i - 1]))
            return i;
    return -1;
}

class LevelOrder : public testing::TestWithParam<ListTable> {};

TEST_P(LevelOrder, NoCharacterFollowsOneOfARarerLevelInItsGroup) {
    const ListTable& table = GetParam();
    const dictionary::NameValueList& list = *table.list(BuiltTables());
    ASSERT_GT(list.count(), 0);
    int broken = 0;
    for (int i = 0; i < list.count(); ++i) {
        const QStringView key = list.nameAt(i);
        const QStringList characters = Characters(list.valueAt(i));
        qsizetype exactGroupEnd = 0;
        if (table.exact)
            for (qsizetype k = 0; k < characters.size(); ++k)
                if (table.exact(list, key, characters[k]))
                    exactGroupEnd = k + 1;
        const qsizetype at = OrderBreak(characters, exactGroupEnd);
        if (at >= 0 && ++broken <= 5)
            ADD_FAILURE() << table.name << "[" << key.toString().toStdString()
                          << "]: " << characters[at].toStdString() << " (level "
                          << LevelOf(characters[at]) << ") after "
                          << characters[at - 1].toStdString() << " (level "
                          << LevelOf(characters[at - 1]) << ")";
    }
    EXPECT_EQ(broken, 0) << table.name << " lists out of level order";
}

INSTANTIATE_TEST_SUITE_P(
    Dictionary, LevelOrder,
    testing::Values(ListTable{"StrokeCharacters",
                              [](const dictionary::Tables& tables) {
                                  return static_cast<const dictionary::NameValueList*>(
                                      tables.StrokeCharacters.get());
                              },
                              UnderNoLongerKey},
                    ListTable{"ComponentStrokeCharacters",
                              [](const dictionary::Tables& tables) {
                                  return static_cast<const dictionary::NameValueList*>(
                                      tables.ComponentStrokeCharacters.get());
                              },
                              UnderNoLongerKey},
                    ListTable{"RadicalCharacters",
                              [](const dictionary::Tables& tables) {
                                  return static_cast<const dictionary::NameValueList*>(
                                      tables.RadicalCharacters.get());
                              },
                              WithoutRemainingStrokes},
                    // Four-corner keys of four or five digits hold whole codes only,
                    // shorter ones none.
                    ListTable{"FourCornerCharacters",
                              [](const dictionary::Tables& tables) {
                                  return static_cast<const dictionary::NameValueList*>(
                                      tables.FourCornerCharacters.get());
                              },
                              nullptr}),
    [](const testing::TestParamInfo<ListTable>& param) { return std::string(param.param.name); });

QStringList SyllableCharacters(const QString& syllable) {
    const auto& t = BuiltTables();
    for (int f = 0; f < t.PinyinSyllables->count(); ++f)
        if (t.PinyinSyllables->line(f) == syllable)
            return Characters(t.SyllableCharacters->line(f));
    ADD_FAILURE() << syllable.toStdString() << " is no syllable";
    return {};
}

TEST(LevelOrder, SyllableListsAreInLevelOrder) {
    const auto& t = BuiltTables();
    ASSERT_EQ(t.SyllableCharacters->count(), 411);
    for (int f = 0; f < t.SyllableCharacters->count(); ++f) {
        const QStringList characters = Characters(t.SyllableCharacters->line(f));
        const qsizetype at = OrderBreak(characters, 0);
        EXPECT_LT(at, 0) << t.PinyinSyllables->line(f).toString().toStdString() << ": "
                         << characters.value(at).toStdString() << " after "
                         << characters.value(at - 1).toStdString();
    }
}

struct Before {
    const char* syllable;
    const char* earlier;
    const char* later; // each of these characters comes after earlier
};

class SyllableOrder : public testing::TestWithParam<Before> {};

TEST_P(SyllableOrder, EverydayCharacterComesFirst) {
    const Before& b = GetParam();
    const QStringList characters = SyllableCharacters(b.syllable);
    const qsizetype earlier = characters.indexOf(QString::fromUtf8(b.earlier));
    ASSERT_GE(earlier, 0) << b.earlier << " not under " << b.syllable;
    EXPECT_LT(earlier, 34) << b.earlier << " not on the first page of " << b.syllable;
    for (const QString& later : Characters(QString::fromUtf8(b.later))) {
        const qsizetype at = characters.indexOf(later);
        ASSERT_GE(at, 0) << later.toStdString() << " not under " << b.syllable;
        EXPECT_LT(earlier, at) << b.earlier << " after " << later.toStdString() << " under "
                               << b.syllable;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dictionary, SyllableOrder,
    testing::Values(
        // The order the issue found: 衆 踵 冢 螽 鐘 終 before 众, 咂 紮 before 杂.
        Before{"zhong", "众", "衆踵冢螽鐘終"}, Before{"zhong", "种", "種踵冢螽"},
        Before{"za", "杂", "咂紮雜"}, Before{"guo", "国", "國"},
        // Characters of the table that the frequency list also writes for a
        // simplified one stay behind it.
        Before{"gan", "干", "乾"}, Before{"zhe", "着", "著"}, Before{"fu", "复", "覆"},
        Before{"yu", "于", "於"}),
    [](const testing::TestParamInfo<Before>& param) { return std::to_string(param.index); });

TEST(LevelOrder, SimplifiedGuoComesBeforeTraditionalInEveryList) {
    const auto& t = BuiltTables();
    int together = 0;
    for (const dictionary::NameValueList* list :
         {static_cast<const dictionary::NameValueList*>(t.StrokeCharacters.get()),
          static_cast<const dictionary::NameValueList*>(t.RadicalCharacters.get()),
          static_cast<const dictionary::NameValueList*>(t.ComponentStrokeCharacters.get()),
          static_cast<const dictionary::NameValueList*>(t.FourCornerCharacters.get())})
        for (int i = 0; i < list->count(); ++i) {
            const QStringView value = list->valueAt(i);
            const qsizetype simplified = value.indexOf(u"国");
            const qsizetype traditional = value.indexOf(u"國");
            if (simplified < 0 || traditional < 0)
                continue;
            ++together;
            EXPECT_LT(simplified, traditional) << list->nameAt(i).toString().toStdString();
        }
    EXPECT_GT(together, 3);
}

} // namespace
} // namespace lanmo::dictdata
