// Common simplified characters first: in every candidate list built from
// readings, strokes or radicals, the General Standard table's level 1 comes
// before level 2, before level 3, before all other characters. The levels
// are read here from Unihan's kTGH numbers, apart from the generator.

#include "general_standard.h"
#include "package_fixture.h"
#include "source_files.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace lanmo::dictdata {
namespace {

const QHash<QString, int>& Levels() {
    return GeneralStandardLevels();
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

// Where a key is also the start of longer codes, level 1 comes first, the
// characters whose whole code is the key before the longer codes; then the
// rarer characters whose whole code is the key; then the rarer longer codes.
// Each group keeps the level order. A character whose whole code the key is
// appears under no longer key (a character with two codes may, and then
// counts with the longer codes: it may stand before them).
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

int Group(const QString& c, bool exact) {
    return (LevelOf(c) == 1 ? 0 : 2) + (exact ? 0 : 1);
}

// The order of a list breaks the rule: a character after one of a later
// group, or of a rarer level in its group. Returns where, or -1.
qsizetype OrderBreak(const QStringList& characters, const std::vector<bool>& exact) {
    int group = 0;
    int level = 1;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const bool whole = i < static_cast<qsizetype>(exact.size()) && exact[i];
        const int l = LevelOf(characters[i]);
        int g = Group(characters[i], whole);
        // Seen under a longer key, it may have a whole code too: taken as one
        // where that keeps the order.
        if (!whole && (g - 1 > group || (g - 1 == group && l >= level)))
            g -= 1;

        if (g < group || (g == group && l < level))
            return i;
        if (g > group || l > level) {
            group = g;
            level = l;
        }
    }
    return -1;
}

class LevelOrder : public testing::TestWithParam<ListTable> {};

TEST_P(LevelOrder, EveryCharacterStandsInItsGroupAndLevel) {
    const ListTable& table = GetParam();
    const dictionary::NameValueList& list = *table.list(BuiltTables());
    ASSERT_GT(list.count(), 0);
    int broken = 0;
    for (int i = 0; i < list.count(); ++i) {
        const QStringView key = list.nameAt(i);
        const QStringList characters = Characters(list.valueAt(i));
        std::vector<bool> exact(characters.size(), false);
        if (table.exact)
            for (qsizetype k = 0; k < characters.size(); ++k)
                exact[k] = table.exact(list, key, characters[k]);
        const qsizetype at = OrderBreak(characters, exact);
        if (at >= 0 && ++broken <= 5)
            ADD_FAILURE() << table.name << "[" << key.toString().toStdString()
                          << "]: " << characters[at].toStdString() << " (level "
                          << LevelOf(characters[at]) << (exact[at] ? ", whole code" : "")
                          << ") after " << characters[at - 1].toStdString() << " (level "
                          << LevelOf(characters[at - 1]) << (exact[at - 1] ? ", whole code" : "")
                          << ")";
    }
    EXPECT_EQ(broken, 0) << table.name << " lists out of order";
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

// Toneless pinyin, ü as v: "lǘ" -> "lv".
QString Toneless(const QString& pinyin) {
    QString out;
    for (QChar q : pinyin.normalized(QString::NormalizationForm_D).toLower()) {
        if (q >= u'a' && q <= u'z')
            out += q;
        else if (q == QChar(0x0308) && out.endsWith(u'u'))
            out.back() = u'v';
    }
    return out;
}

// The readings of today of the General Standard table's characters: Unihan's
// kMandarin and the General Standard dictionary's (kTGHZ2013), toneless.
const QHash<QString, QSet<QString>>& TodaysReadings() {
    static const QHash<QString, QSet<QString>> readings = [] {
        QHash<QString, QSet<QString>> out;
        dictgen::forEachLine(std::string(LANMO_UNICODE_DATA_DIR) + "/Unihan_Readings.txt.bz2",
                             [&](std::string_view line) {
                                 const QStringList f = QString::fromUtf8(line).split('\t');
                                 if (f.size() != 3 || (f[1] != "kMandarin" && f[1] != "kTGHZ2013"))
                                     return;
                                 const char32_t c[] = {
                                     static_cast<char32_t>(f[0].mid(2).toUInt(nullptr, 16))};
                                 const QString character = QString::fromUcs4(c, 1);
                                 if (LevelOf(character) == 4)
                                     return;
                                 for (const QString& entry : f[2].split(' ', Qt::SkipEmptyParts))
                                     for (const QString& r : entry.section(':', -1).split(','))
                                         out[character].insert(Toneless(r));
                             });
        return out;
    }();
    return readings;
}

// A syllable's characters read so today come first, those under a reading of
// the past only (夏 jia) after them; each part in level order. Which of the
// table's characters are read so today Unihan tells; for the others the
// level order places them.
TEST(LevelOrder, SyllableListsPutReadingsOfThePastLastEachPartInLevelOrder) {
    const auto& t = BuiltTables();
    ASSERT_EQ(t.SyllableCharacters->count(), 411);
    ASSERT_EQ(TodaysReadings().size(), 8105);
    int pastSeen = 0;
    for (int f = 0; f < t.SyllableCharacters->count(); ++f) {
        const QString syllable = t.PinyinSyllables->line(f).toString();
        const QStringList characters = Characters(t.SyllableCharacters->line(f));
        const auto today = [&](const QString& c) {
            return TodaysReadings().value(c).contains(syllable);
        };
        qsizetype past = 0;
        while (past < characters.size() &&
               (LevelOf(characters[past]) == 4 || today(characters[past])))
            ++past;
        pastSeen += past < characters.size();
        for (qsizetype i = past; i < characters.size(); ++i)
            EXPECT_FALSE(LevelOf(characters[i]) < 4 && today(characters[i]))
                << syllable.toStdString() << ": " << characters[i].toStdString() << " after "
                << characters[past].toStdString() << ", read so only in the past";
        const QStringList parts[] = {characters.mid(0, past), characters.mid(past)};
        for (const QStringList& part : parts) {
            const qsizetype at = OrderBreak(part, {});
            EXPECT_LT(at, 0) << syllable.toStdString() << ": " << part.value(at).toStdString()
                             << " after " << part.value(at - 1).toStdString();
        }
    }
    EXPECT_GT(pastSeen, 100);
}

struct Past {
    const char* syllable;
    const char* past;  // characters this syllable was once read for
    const char* today; // each of these, read so today, comes before them
};

class PastReadings : public testing::TestWithParam<Past> {};

TEST_P(PastReadings, ComeAfterTheReadingsOfToday) {
    const Past& p = GetParam();
    const QStringList characters = SyllableCharacters(p.syllable);
    for (const QString& today : Characters(QString::fromUtf8(p.today))) {
        const qsizetype earlier = characters.indexOf(today);
        ASSERT_GE(earlier, 0) << today.toStdString() << " not under " << p.syllable;
        for (const QString& past : Characters(QString::fromUtf8(p.past))) {
            const qsizetype at = characters.indexOf(past);
            ASSERT_GE(at, 0) << past.toStdString() << " not under " << p.syllable;
            EXPECT_LT(earlier, at) << past.toStdString() << " before " << today.toStdString()
                                   << " under " << p.syllable;
        }
    }
}

// What users found: common characters under readings they no longer have,
// before characters read so today (traditional forms and rare ones too).
INSTANTIATE_TEST_SUITE_P(Dictionary, PastReadings,
                         testing::Values(Past{"wo", "夭瘟", "我涴臥"}, Past{"de", "底登", "的锝徳"},
                                         Past{"guo", "活", "国國"}, Past{"ai", "奇呆乃", "爱愛"},
                                         Past{"jia", "夏押", "家價"}),
                         [](const testing::TestParamInfo<Past>& param) {
                             return std::string(param.param.syllable);
                         });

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
        Before{"yu", "于", "於"},
        // Readings of today that kMandarin leaves out and the General
        // Standard dictionary gives.
        Before{"de", "地", ""}, Before{"zhao", "着", ""}, Before{"ka", "咖", ""}),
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
