#include "loop_watch.h"
#include "raw_http_server.h"
#include "shell/update_check.h"
#include "wait_until.h"

#include <QSignalSpy>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace lanmo::faults {
namespace {

using feedback::testing::WaitUntil;

TEST(UpdateFaults, A404OffersNothingAndTheCheckSaysItFailed) {
    std::atomic<bool> answer = false;
    RawHttpServer server([&answer](const std::string&) {
        // Held back until the test has looked at the interface meanwhile.
        for (int i = 0; i < 2000 && !answer; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A not-found page that reads like an information file with a later
        // version: it must not be taken for one.
        return HttpReply("404 Not Found", "date=01/01/2030\nurl=http://127.0.0.1/lanmo.deb\n");
    });
    QStringList asked, opened, notices;
    bool failed = false;
    shell::UpdateCheck check(QString::fromStdString(server.url(shell::kInfoFilePath)),
                             {[&](const shell::UpdateInfo& info) {
                                  asked << info.url;
                                  return true;
                              },
                              [&](const QString& url) { opened << url; },
                              [&](const QString& message, bool hasFailed) {
                                  notices << message;
                                  failed = hasFailed;
                              },
                              [] {}});
    QSignalSpy finished(&check, &shell::UpdateCheck::finished);
    LoopWatch watch;
    check.Start();
    ASSERT_TRUE(WaitUntil([&] { return server.requests().size() == 1; }, 20000));
    const int ticks = watch.ticks();
    ASSERT_TRUE(WaitUntil([&] { return watch.ticks() >= ticks + 10; }, 5000));
    EXPECT_TRUE(check.running());
    check.Start(); // a second click while the check waits is ignored
    answer = true;

    ASSERT_TRUE(WaitUntil([&] { return !finished.isEmpty(); }, 20000));
    feedback::testing::RunEventsFor(300);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(failed);
    EXPECT_NE(notices[0], shell::UpdateCheck::NoNewVersionMessage());
    EXPECT_FALSE(check.running());
    EXPECT_LT(watch.longestGapMs(), 2000) << "the interface stood still";
}

} // namespace
} // namespace lanmo::faults

namespace lanmo::faults {
namespace {

// Quitting while the update server hangs: the check's worker must not keep
// the process waiting at exit, where the global pool waits for its tasks.
TEST(UpdateFaults, ACheckGivenUpWhileTheServerHangsFreesItsWorker) {
    RawHttpServer silent("");
    {
        shell::UpdateCheck check(QString::fromStdString(silent.url(shell::kInfoFilePath)),
                                 {[](const shell::UpdateInfo&) { return false; },
                                  [](const QString&) {}, [](const QString&, bool) {}, [] {}});
        check.Start();
        ASSERT_TRUE(WaitUntil([&] { return silent.requests().size() == 1; }, 20000));
    }
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
}

} // namespace
} // namespace lanmo::faults
