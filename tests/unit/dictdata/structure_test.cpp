// The package as the program reads it: the archive's form, and the table
// rules checked again after the round trip through 7z and the loader.

#include "package_fixture.h"

#include "build_config.h"
#include "dictionary/load_error.h"
#include "dictionary/package_loader.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace lanmo::dictdata {
namespace {

constexpr qsizetype kMaxKeys = 256 * 22;
constexpr qsizetype kMaxCandidates = 256 * 34;

QString SevenZip(const QStringList& arguments, int* exitCode) {
    QProcess p;
    p.start(QStringLiteral(LANMO_SEVENZIP_COMMAND), arguments);
    EXPECT_TRUE(p.waitForFinished(50000));
    *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(PackageArchive, StaysUnderFourMegabytes) {
    EXPECT_LT(QFileInfo(PackageFile()).size(), 4 * 1024 * 1024);
}

TEST(PackageArchive, EntriesAreEncryptedAndInPositionOrder) {
    int code = 0;
    const QString listing = SevenZip(
        {"l", "-slt", "-p" + QString::fromUtf8(config::kPackagePassword), PackageFile()}, &code);
    ASSERT_EQ(code, 0) << listing.toStdString();
    const QRegularExpression path("^Path = (\\d\\d)-", QRegularExpression::MultilineOption);
    QStringList positions;
    for (auto it = path.globalMatch(listing); it.hasNext();)
        positions << it.next().captured(1);
    // The fifteen tables of the lookup, then the readings.
    ASSERT_EQ(positions.size(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(positions[i].toInt(), i);
    EXPECT_EQ(listing.count("Encrypted = +"), 16);

    // With encrypted headers even the names stay hidden without the password.
    const QString hidden = SevenZip({"l", "-pwrong", PackageFile()}, &code);
    EXPECT_NE(code, 0);
    EXPECT_FALSE(hidden.contains("stroke-characters"));
}

TEST(PackageArchive, WrongPasswordIsALoadError) {
    QFile file(PackageFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    dictionary::Tables tables;
    tables.create();
    EXPECT_THROW(dictionary::LoadPackage(file.readAll(), "wrong", tables), dictionary::LoadError);
}

struct NameValueRule {
    const char* table;
    const dictionary::NameValueList* (*list)(const dictionary::Tables&);
    qsizetype limit;
};

class NameValueTable : public testing::TestWithParam<NameValueRule> {};

TEST_P(NameValueTable, ValuesAreWholeCharactersWithinThePages) {
    const NameValueRule& rule = GetParam();
    const dictionary::NameValueList& list = *rule.list(BuiltTables());
    ASSERT_GT(list.count(), 0);
    for (int i = 0; i < list.count(); ++i) {
        const QStringView name = list.nameAt(i);
        const QStringView value = list.valueAt(i);
        ASSERT_FALSE(name.isEmpty()) << rule.table << " line " << i;
        ASSERT_FALSE(value.isEmpty()) << rule.table << "[" << name.toString().toStdString() << "]";
        ASSERT_LE(Characters(value).size(), rule.limit)
            << rule.table << "[" << name.toString().toStdString() << "]";
        ASSERT_TRUE(value.toString().isValidUtf16()) << rule.table << " line " << i;
        ASSERT_FALSE(value.contains(u' ') || value.contains(u',')) << rule.table << " line " << i;
        // The last line carrying a name wins; every name must be its own.
        ASSERT_EQ(list.value(name).data(), value.data())
            << rule.table << ": " << name.toString().toStdString() << " given twice";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dictionary, NameValueTable,
    testing::Values(NameValueRule{"StrokeCharacters",
                                  [](const dictionary::Tables& tables) {
                                      return static_cast<const dictionary::NameValueList*>(
                                          tables.StrokeCharacters.get());
                                  },
                                  kMaxCandidates},
                    NameValueRule{"StrokeComponents",
                                  [](const dictionary::Tables& tables) {
                                      return static_cast<const dictionary::NameValueList*>(
                                          tables.StrokeComponents.get());
                                  },
                                  kMaxKeys},
                    NameValueRule{"ComponentStrokeCharacters",
                                  [](const dictionary::Tables& tables) {
                                      return static_cast<const dictionary::NameValueList*>(
                                          tables.ComponentStrokeCharacters.get());
                                  },
                                  kMaxCandidates},
                    NameValueRule{"RadicalCharacters",
                                  [](const dictionary::Tables& tables) {
                                      return static_cast<const dictionary::NameValueList*>(
                                          tables.RadicalCharacters.get());
                                  },
                                  kMaxCandidates},
                    NameValueRule{"FourCornerCharacters",
                                  [](const dictionary::Tables& tables) {
                                      return static_cast<const dictionary::NameValueList*>(
                                          tables.FourCornerCharacters.get());
                                  },
                                  kMaxCandidates},
                    NameValueRule{"FollowUpCharacters",
                                  [](const dictionary::Tables& tables) {
                                      return static_cast<const dictionary::NameValueList*>(
                                          tables.FollowUpCharacters.get());
                                  },
                                  kMaxCandidates}),
    [](const testing::TestParamInfo<NameValueRule>& param) {
        return std::string(param.param.table);
    });

TEST(TableStructure, RemaindersAreRadicalCharactersSuffixes) {
    const auto& t = BuiltTables();
    const QRegularExpression item("^\\d+画$");
    ASSERT_GT(t.RadicalRemainders->count(), 200);
    for (int i = 0; i < t.RadicalRemainders->count(); ++i) {
        const QString radical = t.RadicalRemainders->nameAt(i).toString();
        const QStringList items =
            t.RadicalRemainders->valueAt(i).toString().split(QRegularExpression("\r\n|\n|\r"));
        ASSERT_FALSE(items.isEmpty()) << radical.toStdString();
        for (const QString& x : items) {
            ASSERT_TRUE(item.match(x).hasMatch())
                << radical.toStdString() << " " << x.toStdString();
            ASSERT_FALSE(t.RadicalCharacters->value(radical + x).isEmpty())
                << radical.toStdString() << x.toStdString();
        }
    }
}

TEST(TableStructure, RadicalGroupsHoldElevenLinesOfKnownRadicals) {
    const auto& t = BuiltTables();
    ASSERT_GE(t.RadicalGroups->count(), 11);
    const QStringView all = t.RadicalGroups->line(0);
    qsizetype inGroups = 0;
    for (int g = 1; g <= 10; ++g)
        for (const QString& r : Characters(t.RadicalGroups->line(g))) {
            ++inGroups;
            EXPECT_TRUE(all.contains(r)) << "group " << g << ": " << r.toStdString();
            EXPECT_FALSE(t.RadicalRemainders->value(r).isEmpty()) << r.toStdString();
        }
    // Lines 1 to 10 split the whole list by stroke count.
    EXPECT_EQ(inGroups, Characters(all).size());
}

TEST(TableStructure, SyllablesAreGroupedByInitial) {
    const auto& t = BuiltTables();
    ASSERT_EQ(t.PinyinSyllables->count(), 411);
    ASSERT_EQ(t.SyllableCharacters->count(), 411);
    const QString initials = "abcdefghjklmnopqrstwxyz";
    for (int i = 0; i < 23; ++i)
        for (int f = kSyllableOffsets[i]; f < kSyllableOffsets[i + 1]; ++f) {
            EXPECT_TRUE(t.PinyinSyllables->line(f).startsWith(initials[i]))
                << f << " " << t.PinyinSyllables->line(f).toString().toStdString();
            EXPECT_FALSE(t.SyllableCharacters->line(f).isEmpty()) << f;
        }
}

TEST(TableStructure, EverySetAndAlphabetHasItsName) {
    const auto& t = BuiltTables();
    const auto names = [](const QString& text) { return text.split("\r\n", Qt::SkipEmptyParts); };
    EXPECT_GE(names(t.SpecialCharSetNames).size(), 12);
    EXPECT_GE(names(t.LanguageNames).size(), 12);
    EXPECT_EQ(names(t.SpecialCharSetNames).size(), t.SpecialCharSets->count());
    EXPECT_EQ(names(t.LanguageNames).size(), t.LanguageAlphabets->count());
    for (int i = 0; i < t.SpecialCharSets->count(); ++i)
        EXPECT_FALSE(t.SpecialCharSets->line(i).isEmpty()) << i;
    for (int i = 0; i < t.LanguageAlphabets->count(); ++i)
        EXPECT_FALSE(t.LanguageAlphabets->line(i).isEmpty()) << i;
}

} // namespace
} // namespace lanmo::dictdata
