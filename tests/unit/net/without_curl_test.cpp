// Run with a library named libcurl.so.4 first on the search path that is not
// libcurl: every feature that talks to the network must fail as it does for a
// failed transfer.
#include "feedback/report_mail.h"
#include "handwriting/http_data.h"
#include "net/curl_library.h"
#include "shell/update_check.h"
#include "wait_until.h"

#include <gtest/gtest.h>

namespace lanmo::net {
namespace {

TEST(WithoutCurl, TheLoaderSaysLibcurlCouldNotBeLoaded) {
    EXPECT_EQ(Curl().api(), nullptr);
    EXPECT_NE(Curl().error().find("libcurl could not be loaded"), std::string::npos)
        << Curl().error();
}

TEST(WithoutCurl, AHandwritingFetchGetsNothingAndStillFinishes) {
    handwriting::THTTPData fetch;
    int finalActions = 0;
    fetch.URL = QStringLiteral("http://127.0.0.1:9/");
    fetch.FinalAction = [&] { ++finalActions; };
    fetch.GetWebAndCookie();
    EXPECT_EQ(fetch.ResponseCode, 0);
    EXPECT_TRUE(fetch.WebSrc.isEmpty());
    EXPECT_EQ(finalActions, 1);
}

TEST(WithoutCurl, AProblemReportIsNotSentAndTheUserIsToldWhy) {
    const feedback::ReportSettings settings{
        QStringLiteral("smtp://127.0.0.1:9"), QStringLiteral("reports@lanmo.example"),
        QStringLiteral("pw"), QStringLiteral("makers@lanmo.example")};
    const auto failure = feedback::SendReportMail(
        settings, feedback::ComposeReport(settings, QStringLiteral("memo"), {}, {}));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind, feedback::ReportFailureKind::NoMailLibrary);
    EXPECT_TRUE(failure->detail.contains(QStringLiteral("libcurl could not be loaded")))
        << failure->detail.toStdString();
    EXPECT_TRUE(
        feedback::FailureMessage(*failure, settings, {}).contains(QStringLiteral("libcurl4")));
}

TEST(WithoutCurl, AnUpdateCheckEndsAsAFailedCheck) {
    QStringList notices;
    bool failed = false;
    bool offered = false;
    shell::UpdateCheck check(QStringLiteral("http://127.0.0.1:9/update.txt"),
                             {[&](const shell::UpdateInfo&) { return offered = true; },
                              [](const QString&) {},
                              [&](const QString& message, bool hasFailed) {
                                  notices << message;
                                  failed = hasFailed;
                              },
                              [] {}});
    check.Start();
    ASSERT_TRUE(feedback::testing::WaitUntil([&] { return !check.running(); }, 20000));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(offered);
}

} // namespace
} // namespace lanmo::net
