// The query tool people and scripts use to look into a package.

#include "package_fixture.h"

#include <QProcess>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace lanmo::dictdata {
namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
};

ToolRun LanmoDict(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral(LANMO_DICT_TOOL), arguments);
    EXPECT_TRUE(p.waitForFinished(50000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput())};
}

struct Query {
    QStringList arguments;
    int exitCode;
    QString out; // expected start of the output
};

class LanmoDictQuery : public testing::TestWithParam<Query> {};

TEST_P(LanmoDictQuery, AnswersOrStaysSilent) {
    const Query& q = GetParam();
    const ToolRun run = LanmoDict(q.arguments);
    EXPECT_EQ(run.exitCode, q.exitCode) << q.arguments.join(' ').toStdString();
    if (q.out.isEmpty())
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    else
        EXPECT_TRUE(run.out.startsWith(q.out)) << run.out.left(40).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Tool, LanmoDictQuery,
    testing::Values(Query{{"get", "StrokeCharacters", "2512"}, 0, "中"},
                    Query{{"get", "FollowUpCharacters", "中"}, 0, "国"},
                    Query{{"line", "PinyinSyllables", "0"}, 0, "a\n"},
                    Query{{"line", "LanguageNames", "0"}, 0, "英语\n"},
                    Query{{"count", "PinyinSyllables"}, 0, "411\n"},
                    Query{{"count", "RadicalGroups"}, 0, "11\n"},
                    Query{{"--package", PackageFile(), "get", "StrokeCharacters", "1"}, 0, "一"},
                    Query{{"get", "CharacterReadings", "884C"}, 0, "xíng háng héng|6|"},
                    Query{{"tip", "行"}, 0, "行\n读音：xíng、háng、héng\n笔画：6\n"},
                    Query{{"coverage"}, 0, "8105 of 8105 General Standard characters"},
                    Query{{"tip", "ang"}, 1, ""},
                    // Absent names and lines past the end: status 1, no output.
                    Query{{"get", "StrokeCharacters", "9"}, 1, ""},
                    Query{{"get", "RadicalCharacters", "丨99画"}, 1, ""},
                    Query{{"line", "PinyinSyllables", "411"}, 1, ""},
                    Query{{"line", "LanguageNames", "1000"}, 1, ""},
                    // Usage errors.
                    Query{{"get", "NoSuchTable", "1"}, 2, ""}, Query{{"count"}, 2, ""}));

TEST(LanmoDictTool, UnreadablePackageIsAnErrorWithoutOutput) {
    QTemporaryFile junk;
    ASSERT_TRUE(junk.open());
    junk.write("not a package");
    junk.flush();
    const ToolRun run = LanmoDict({"--package", junk.fileName(), "count", "PinyinSyllables"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.isEmpty());
}

} // namespace
} // namespace lanmo::dictdata
