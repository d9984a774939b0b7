#include "build_config.h"
#include "dictionary/load_error.h"
#include "dictionary/package_loader.h"
#include "dictionary/tables.h"
#include "seven_zip_package.h"
#include "table_texts.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using lanmo::dictionary::LoadError;
using lanmo::dictionary::LoadPackage;
using lanmo::dictionary::Tables;
using lanmo::fixtures::Blocks;
using lanmo::fixtures::MakePackage;
using lanmo::fixtures::PackageEntry;
using lanmo::fixtures::PackedRanges;
using lanmo::fixtures::TableTexts;

namespace {

const QString kPassword = QStringLiteral("Fixture7zPassword");

PackageEntry file(const char* utf8) {
    return {QByteArray(utf8)};
}

// Fifteen entries in the package's own formats, with a BOM and all three
// line-end styles among them.
std::vector<PackageEntry> fullPackage() {
    return {
        file("0画\r\n1画\r\n2画一\n"),                  // text store: values with line breaks
        file("一=12\n丨=8"),                            // its length index (bytes)
        file("\xEF\xBB\xBF大写数字\r\n罗马数字"),       // set names, with a BOM
        file("英语\n希腊语"),                           // language names
        file("a\rai\ran"),                              // syllables, CR line ends
        file("零壹贰\r\nⅠⅡⅢ\r\n"),                      // sets
        file("abc\nαβγ"),                               // alphabets
        file("1=一二\n25=中\n1=一丁"),                  // strokes: the last "1" wins
        file("1=一\n2=丨"),                             // components
        file("口1=中"),                                 // component + strokes
        file("一丨丿\n一\n丨\n丿\n丶\n乙\n\n\n\n\n\n"), // radical groups
        file("丨=中\n丨3画=中"),                        // radicals
        file("阿\n爱\n安"),                             // syllable characters
        file("5000=中"),                                // four-corner codes
        file("中=国心文"),                              // follow-ups
    };
}

// The entries seen, in order; the progress runs on the caller's thread, where
// the panel repaints its caption.
std::vector<int> load(const std::vector<PackageEntry>& entries, Tables& tables) {
    std::vector<int> seen;
    const auto caller = std::this_thread::get_id();
    LoadPackage(MakePackage(entries, kPassword), kPassword, tables, [&](int i) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        seen.push_back(i);
    });
    return seen;
}

QString str(QStringView v) {
    return v.toString();
}

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override { tables.create(); }
    Tables tables;
};

TEST_F(LoaderTest, FifteenEntriesFillEveryTable) {
    const auto seen = load(fullPackage(), tables);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));

    EXPECT_EQ(str(tables.RadicalRemainders->value(u"一")), "0画\r\n1画\r\n");
    EXPECT_EQ(str(tables.RadicalRemainders->value(u"丨")), "2画一\n");
    EXPECT_EQ(tables.RadicalRemainders->count(), 2);
    EXPECT_EQ(tables.SpecialCharSetNames, "大写数字\r\n罗马数字\r\n");
    EXPECT_EQ(tables.LanguageNames, "英语\r\n希腊语\r\n");
    ASSERT_EQ(tables.PinyinSyllables->count(), 3);
    EXPECT_EQ(str(tables.PinyinSyllables->line(2)), "an");
    ASSERT_EQ(tables.SpecialCharSets->count(), 2);
    EXPECT_EQ(str(tables.SpecialCharSets->line(1)), "ⅠⅡⅢ");
    EXPECT_EQ(str(tables.LanguageAlphabets->line(1)), "αβγ");
    EXPECT_EQ(str(tables.StrokeCharacters->value(u"1")), "一丁");
    EXPECT_EQ(str(tables.StrokeComponents->value(u"2")), "丨");
    EXPECT_EQ(str(tables.ComponentStrokeCharacters->value(u"口1")), "中");
    EXPECT_EQ(tables.RadicalGroups->count(), 11);
    EXPECT_EQ(str(tables.RadicalCharacters->value(u"丨3画")), "中");
    EXPECT_EQ(str(tables.SyllableCharacters->line(1)), "爱");
    EXPECT_EQ(str(tables.FourCornerCharacters->value(u"5000")), "中");
    EXPECT_EQ(str(tables.FollowUpCharacters->value(u"中")), "国心文");
}

TEST_F(LoaderTest, TextStoreKeepsItsByteOrderMarkAsText) {
    auto entries = fullPackage();
    entries[0] = file("\xEF\xBB\xBF"
                      "0画\r\n1画\r\n2画一\n");
    entries[1] = file("一=15\n丨=8"); // the mark counts as three bytes
    load(entries, tables);
    EXPECT_EQ(str(tables.RadicalRemainders->value(u"一")), u"\uFEFF0画\r\n1画\r\n");
    EXPECT_EQ(str(tables.RadicalRemainders->value(u"丨")), "2画一\n");
}

TEST_F(LoaderTest, EntriesPastFifteenAreReadAndIgnored) {
    auto entries = fullPackage();
    entries.push_back(file("1=changed"));
    entries.push_back(file("中=changed"));
    const auto seen = load(entries, tables);
    EXPECT_EQ(seen.size(), 17u);
    EXPECT_EQ(str(tables.StrokeCharacters->value(u"1")), "一丁");
    EXPECT_EQ(str(tables.FollowUpCharacters->value(u"中")), "国心文");
}

TEST_F(LoaderTest, FewerEntriesLeaveTheRestEmpty) {
    auto entries = fullPackage();
    entries.resize(8);
    load(entries, tables);
    EXPECT_EQ(str(tables.StrokeCharacters->value(u"25")), "中");
    EXPECT_EQ(tables.StrokeComponents->count(), 0);
    EXPECT_EQ(tables.FollowUpCharacters->count(), 0);
}

TEST_F(LoaderTest, FolderItemLeavesItsTableEmpty) {
    // 7z stores folders and empty files first, so they take positions 0 and 1.
    auto entries = fullPackage();
    entries[0] = PackageEntry{std::nullopt};
    entries[1] = file("");
    load(entries, tables);
    EXPECT_EQ(tables.RadicalRemainders->count(), 0);
    EXPECT_EQ(str(tables.FollowUpCharacters->value(u"中")), "国心文");
}

TEST_F(LoaderTest, DamagedLengthIndexFails) {
    const char* indexes[] = {
        "一=0\n丨=20",   // a length of 0
        "一=12\n丨=9",   // runs past the store
        "一=12\n丨=5",   // leaves part of the store unused
        "一=1x\n丨=8",   // not a whole number
        "一=-12\n丨=32", //
        "一=\n丨=20",    //
        "一 12\n丨=8",   // no value at all
    };
    for (const char* index : indexes) {
        Tables t;
        t.create();
        auto entries = fullPackage();
        entries[1] = file(index);
        EXPECT_THROW(load(entries, t), LoadError) << index;
    }
}

TEST_F(LoaderTest, WrongPasswordAndDamageAreToldApart) {
    const QByteArray package = MakePackage(fullPackage(), kPassword);
    auto messageOf = [&](const QByteArray& bytes, const QString& password) {
        try {
            LoadPackage(bytes, password, tables);
        } catch (const LoadError& e) {
            return std::string(e.what());
        }
        return std::string("loaded");
    };
    const std::string wrong = messageOf(package, QStringLiteral("not the password"));
    EXPECT_NE(wrong.find("password"), std::string::npos) << wrong;

    QByteArray damaged = package;
    for (qsizetype i = damaged.size() - 40; i < damaged.size(); ++i)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    const std::string broken = messageOf(damaged, kPassword);
    EXPECT_NE(broken.find("damaged"), std::string::npos) << broken;

    const std::string truncated = messageOf(package.left(package.size() / 2), kPassword);
    EXPECT_NE(truncated.find("damaged"), std::string::npos) << truncated;
    EXPECT_NE(messageOf(QByteArray("not an archive at all"), kPassword).find("damaged"),
              std::string::npos);
    EXPECT_EQ(tables.StrokeCharacters->count(), 0);
}

// What a load on so many lanes leaves: the tables, the entries seen, and the
// error if any.
struct Outcome {
    std::vector<QString> tables;
    std::vector<int> seen;
    std::string error;
};
Outcome loadOnLanes(const QByteArray& package, std::size_t lanes) {
    Tables t;
    t.create();
    Outcome out;
    try {
        LoadPackage(
            package, kPassword, t, [&](int i) { out.seen.push_back(i); }, {}, lanes);
    } catch (const LoadError& e) {
        out.error = e.what();
    }
    out.tables = TableTexts(t);
    return out;
}

// Entries unpacked on two threads fill the tables exactly as one after
// another does, in one block or each in its own, with entries past fifteen.
TEST_F(LoaderTest, TwoLanesFillTheTablesOfOne) {
    auto entries = fullPackage();
    entries.push_back(file("1=changed"));
    entries[7] = file(QByteArray("1=一二\n").repeated(20000).constData()); // the largest
    entries[13] = file(QByteArray("5000=中\r\n").repeated(9000).constData());
    for (const Blocks blocks : {Blocks::Solid, Blocks::PerEntry}) {
        const QByteArray package = MakePackage(entries, kPassword, blocks);
        const Outcome one = loadOnLanes(package, 1);
        const Outcome two = loadOnLanes(package, 2);
        EXPECT_EQ(one.error, "");
        EXPECT_EQ(two.error, "");
        EXPECT_EQ(two.seen, one.seen);
        EXPECT_EQ(two.tables, one.tables);
        EXPECT_EQ(one.seen.size(), 16u);
    }
}

// A damaged entry stops the load where a pass one entry after another
// stops: every entry before it parsed, none after, whichever lane has it.
TEST_F(LoaderTest, DamagedEntryStopsTwoLanesWhereOneStops) {
    auto entries = fullPackage();
    entries[7] = file(QByteArray("1=一二\n").repeated(20000).constData());
    const QByteArray package = MakePackage(entries, kPassword, Blocks::PerEntry);
    const auto ranges = PackedRanges(package, kPassword);
    ASSERT_EQ(ranges.size(), entries.size());
    for (const int damaged : {3, 7, 9, 14}) {
        QByteArray bytes = package;
        const auto [offset, size] = ranges[static_cast<std::size_t>(damaged)];
        for (qsizetype i = offset; i < offset + size; ++i)
            bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
        const Outcome one = loadOnLanes(bytes, 1);
        const Outcome two = loadOnLanes(bytes, 2);
        EXPECT_NE(one.error.find("damaged (entry " + std::to_string(damaged) + ")"),
                  std::string::npos)
            << one.error;
        EXPECT_EQ(two.error, one.error);
        EXPECT_EQ(two.seen.size(), static_cast<std::size_t>(damaged)) << damaged;
        EXPECT_EQ(two.seen, one.seen);
        EXPECT_EQ(two.tables, one.tables) << damaged;
    }
}

// The real package's entries differ in size by thousands of times, so its
// lanes run far apart.
TEST_F(LoaderTest, RealPackageOnTwoLanesAsOnOne) {
#ifdef LANMO_PACKAGE_FILE
    QFile file(QStringLiteral(LANMO_PACKAGE_FILE));
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no dictionary package built";
    const QByteArray package = file.readAll();
    const QString password = QString::fromUtf8(lanmo::config::kPackagePassword);
    std::vector<QString> texts[2];
    for (const std::size_t lanes : {1, 2}) {
        Tables t;
        t.create();
        LoadPackage(package, password, t, {}, {}, lanes);
        texts[lanes - 1] = TableTexts(t);
        EXPECT_GT(t.StrokeCharacters->count(), 1000);
    }
    ASSERT_EQ(texts[0].size(), texts[1].size());
    for (std::size_t i = 0; i < texts[0].size(); ++i)
        EXPECT_TRUE(texts[0][i] == texts[1][i]) << "table " << i; // megabytes: no dump
#else
    GTEST_SKIP() << "no dictionary package built";
#endif
}

TEST_F(LoaderTest, LibraryErrors) {
    const QByteArray package = MakePackage(fullPackage(), kPassword);
    auto messageOf = [&](const std::string& library) {
        try {
            LoadPackage(package, kPassword, tables, {}, library);
        } catch (const LoadError& e) {
            return std::string(e.what());
        }
        return std::string("loaded");
    };
    EXPECT_EQ(messageOf("/nonexistent/7z.so"), "Error loading library /nonexistent/7z.so");
    const std::string notSevenZip = "/lib/x86_64-linux-gnu/libz.so.1";
    EXPECT_EQ(messageOf(notSevenZip), notSevenZip + " is not a 7z library");
}

} // namespace
