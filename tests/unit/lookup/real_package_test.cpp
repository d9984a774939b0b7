#include "build_config.h"
#include "dictionary/package_loader.h"
#include "lookup/characters.h"
#include "lookup_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace lanmo::lookup::testing {
namespace {

// The package this build embeds; LANMO_PACKAGE_FILE in the environment names
// another one.
QString PackagePath() {
    const QString path = qEnvironmentVariable("LANMO_PACKAGE_FILE");
#ifdef LANMO_PACKAGE_FILE
    if (path.isEmpty())
        return QStringLiteral(LANMO_PACKAGE_FILE);
#endif
    return path;
}

class RealPackage : public ::testing::Test {
protected:
    void SetUp() override {
        QFile file(PackagePath());
        if (PackagePath().isEmpty() || !file.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "no dictionary package built";
        dictionary::LoadPackage(file.readAll(), QString::fromUtf8(config::kPackagePassword),
                                f.tables);
    }

    // Every cell of a grid holds at most one whole character.
    static void ExpectWholeCharacters(const GridModel& grid) {
        for (const QString& cell : Cells(grid))
            EXPECT_LE(CharacterCount(cell), 1) << cell.toStdString();
    }

    LookupFixture f;
};

TEST_F(RealPackage, KeepsTheStructureTheLookupRelyOn) {
    const dictionary::Tables& t = f.tables;
    EXPECT_GE(t.RadicalGroups->count(), 11);
    EXPECT_GE(t.PinyinSyllables->count(), 411);
    EXPECT_GE(t.SyllableCharacters->count(), 411);
    for (int i = 0; i < 411; ++i)
        EXPECT_FALSE(t.SyllableCharacters->line(i).isEmpty()) << i;
    EXPECT_GE(t.LanguageAlphabets->count(), 1);
    EXPECT_EQ(t.SpecialCharSets->count(), SplitLines(t.SpecialCharSetNames).size());
    EXPECT_EQ(t.LanguageAlphabets->count(), SplitLines(t.LanguageNames).size());
}

TEST_F(RealPackage, EveryModeFindsCharacters) {
    LookupPanel& panel = f.Start();
    panel.StrokeButtonClick(1);
    EXPECT_FALSE(f.Candidates().cell(0, 0).isEmpty());
    ExpectWholeCharacters(f.Candidates());
    const QString first = f.Candidates().cell(0, 0);
    panel.ClickCandidateCell(0, 0);
    EXPECT_EQ(f.output.sent, QStringList{first});
    EXPECT_EQ(f.Candidates().cell(0, 0).isEmpty(),
              f.tables.FollowUpCharacters->value(first).isEmpty());

    panel.SwitchIME(kRadicalMode);
    panel.RadicalGroupListClick(0);
    ASSERT_FALSE(f.Keys().cell(0, 0).isEmpty());
    ExpectWholeCharacters(f.Keys());
    panel.ClickKeyCell(0, 0);
    EXPECT_FALSE(f.Candidates().cell(0, 0).isEmpty());

    panel.SwitchIME(kPinyinMode);
    panel.ClickKeyCell(2, 3); // "o"
    EXPECT_TRUE(f.Candidates().cell(0, 0).endsWith(u"o"_s));
    EXPECT_TRUE(f.Candidates().cell(0, 1).endsWith(u"ou"_s));
    panel.ClickCandidateCell(0, 0);
    EXPECT_FALSE(f.Candidates().cell(0, 0).isEmpty());
    ExpectWholeCharacters(f.Candidates());

    panel.SwitchIME(kCharacterMode);
    EXPECT_FALSE(f.Candidates().cell(0, 0).isEmpty());
    for (int i = 0; i < panel.specialCharList().items.size(); ++i) {
        panel.SpecialCharListClick(i);
        EXPECT_FALSE(f.Candidates().cell(0, 0).isEmpty()) << i;
        ExpectWholeCharacters(f.Candidates());
    }
}

} // namespace
} // namespace lanmo::lookup::testing
