// The package format as written by dictgen, packed by 7z and read back by the
// program's loader: positions, the remainders' text store and index.

#include "package.h"

#include "dictionary/package_loader.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lanmo::dictgen {
namespace {

TEST(PackageRoundTrip, LoaderReadsWhatTheGeneratorWrites) {
    Package p;
    // Multi-byte texts: the index counts bytes, not characters.
    p.radicalRemainders.lines = {{U"丨", U"0画\n3画"}, {U"龍", U"32画"}};
    p.specialCharSetNames = {U"大写数字", U"小写数字"};
    p.languageNames = {U"英语"};
    p.pinyinSyllables = {U"a", U"ai"};
    p.specialCharSets = {U"零壹", U"〇一"};
    p.languageAlphabets = {U"ABC"};
    p.strokeCharacters.lines = {{U"2512", U"中"}};
    p.strokeComponents.lines = {{U"441", U"氵"}};
    p.componentStrokeCharacters.lines = {{U"氵3", U"海"}};
    p.radicalGroups = {U"丨龍", U"丨"};
    p.radicalCharacters.lines = {{U"丨3画", U"中"}};
    p.syllableCharacters = {U"阿", U"爱"};
    p.fourCornerCharacters.lines = {{U"5000", U"中"}};
    p.followUpCharacters.lines = {{U"中", U"国𬒈"}};
    p.characterReadings.lines = {{U"4E2D", U"zhōng zhòng|4|"}};

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto names = writePackageEntries(p, dir.path().toStdString());
    ASSERT_EQ(names.size(), 16u);
    // An older package, made before the readings, must still load.
    const auto pack = [&](const QString& file, std::size_t entries) {
        QStringList arguments = {"a", "-t7z", "-mhe=on", "-psecret", "-bd", "-bso0", file};
        for (std::size_t i = 0; i < entries; ++i)
            arguments << QString::fromStdString(names[i]);
        QProcess sevenZip;
        sevenZip.setWorkingDirectory(dir.path());
        sevenZip.start(QStringLiteral(LANMO_SEVENZIP_COMMAND), arguments);
        EXPECT_TRUE(sevenZip.waitForFinished(50000));
        EXPECT_EQ(sevenZip.exitCode(), 0) << sevenZip.readAllStandardError().toStdString();
        QFile archive(dir.filePath(file));
        EXPECT_TRUE(archive.open(QIODevice::ReadOnly));
        return archive.readAll();
    };
    dictionary::Tables older;
    older.create();
    dictionary::LoadPackage(pack("older.7z", 15), "secret", older);
    EXPECT_EQ(older.FollowUpCharacters->value(u"中"), u"国𬒈");
    EXPECT_EQ(older.CharacterReadings->count(), 0);

    dictionary::Tables t;
    t.create();
    dictionary::LoadPackage(pack("ime.7z", names.size()), "secret", t);

    EXPECT_EQ(t.RadicalRemainders->value(u"丨"), u"0画\n3画");
    EXPECT_EQ(t.RadicalRemainders->value(u"龍"), u"32画");
    EXPECT_EQ(t.SpecialCharSetNames, u"大写数字\r\n小写数字\r\n");
    EXPECT_EQ(t.LanguageNames, u"英语\r\n");
    EXPECT_EQ(t.SpecialCharSets->line(1), u"〇一");
    EXPECT_EQ(t.LanguageAlphabets->line(0), u"ABC");
    EXPECT_EQ(t.PinyinSyllables->line(1), u"ai");
    EXPECT_EQ(t.StrokeCharacters->value(u"2512"), u"中");
    EXPECT_EQ(t.StrokeComponents->value(u"441"), u"氵");
    EXPECT_EQ(t.ComponentStrokeCharacters->value(u"氵3"), u"海");
    EXPECT_EQ(t.RadicalGroups->line(0), u"丨龍");
    EXPECT_EQ(t.RadicalCharacters->value(u"丨3画"), u"中");
    EXPECT_EQ(t.SyllableCharacters->line(1), u"爱");
    EXPECT_EQ(t.FourCornerCharacters->value(u"5000"), u"中");
    EXPECT_EQ(t.FollowUpCharacters->value(u"中"), u"国𬒈");
    EXPECT_EQ(t.CharacterReadings->value(u"4E2D"), u"zhōng zhòng|4|");
}

} // namespace
} // namespace lanmo::dictgen
