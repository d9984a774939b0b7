#include "handwriting/frame_hand_writing.h"
#include "loop_watch.h"
#include "raw_http_server.h"
#include "wait_until.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <chrono>
#include <gtest/gtest.h>

using lanmo::faults::LoopWatch;
using lanmo::feedback::testing::WaitUntil;
using lanmo::handwriting::TFrameHandWriting;
namespace feedback = lanmo::feedback;

namespace {

// A pad on the screen that records every callback; it starts with an old
// result, so that a blanked one shows.
struct Pad {
    explicit Pad(const std::string& recognizerUrl) {
        pad.CallBackAction = [this] { results.push_back(pad.Draw_Result); };
        pad.SetRecognizerUrl(QString::fromStdString(recognizerUrl));
        pad.Draw_Result = QStringLiteral("old");
        pad.show();
    }
    void Stroke(QPoint from, QPoint to) {
        QTest::mousePress(&pad, Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, to, pad.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&pad, &move);
        QTest::mouseRelease(&pad, Qt::LeftButton, Qt::NoModifier, to);
    }
    bool WaitForCallback() {
        return WaitUntil([this] { return !results.empty(); }, 20000);
    }

    TFrameHandWriting pad;
    std::vector<QString> results;
};

// The user writes on while the service hangs; the query then gives up after
// its 10-s time-out (the pad offers no shorter one) and blanks the result.
void WriteThroughAHangingService(const std::string& url) {
    Pad p(url);
    LoopWatch watch;
    p.Stroke({10, 20}, {11, 25});
    ASSERT_TRUE(WaitUntil([&] { return watch.ticks() >= 25; }, 5000));
    EXPECT_TRUE(p.results.empty()) << "the service has not answered yet";

    const auto second = std::chrono::steady_clock::now();
    QTest::mouseClick(&p.pad, Qt::LeftButton, Qt::NoModifier, QPoint(40, 41));
    EXPECT_EQ(p.pad.Draw_Src.Get(), "10a20a11a25a40a41");

    ASSERT_TRUE(WaitUntil([&] { return !p.results.empty(); }, 25000));
    EXPECT_GE(std::chrono::steady_clock::now() - second, std::chrono::seconds(9))
        << "gave up before the time-out";
    EXPECT_EQ(p.results, std::vector<QString>{QString()});
    EXPECT_EQ(p.pad.ObjectCount(), 2);
    EXPECT_EQ(p.pad.Draw_Src.Get(), "10a20a11a25a40a41");
    EXPECT_LT(watch.longestGapMs(), 2000) << "the interface stood still";
}

} // namespace

TEST(HandwritingFaults, BadRepliesBlankTheResultAndKeepTheInk) {
    const struct {
        const char* fault;
        std::string reply;
        QString result;
    } cases[] = {
        {"error status", HttpReply("500 Internal Server Error", R"({"s":"\u4e2d"})"), {}},
        {"garbage", std::string("\x00\x01garbage\xff\xfe\r\n\r\n", 15), {}},
        {"cut inside a character before the announced length",
         "HTTP/1.1 200 OK\r\nContent-Length: 40\r\nConnection: close\r\n\r\n{\"s\":\"\xe4\xb8",
         {}},
        // The candidates lie before the cut: they survive it.
        {"ends inside a character",
         HttpReply("200 OK", std::string(R"({"s":"\u4e2d\u5fc3","w":")") + "\xe4\xb8"),
         QString::fromUtf8("中心")},
    };
    for (const auto& c : cases) {
        RawHttpServer service(c.reply);
        Pad p(service.url());
        p.Stroke({10, 20}, {11, 25});
        ASSERT_TRUE(p.WaitForCallback()) << c.fault;
        EXPECT_EQ(p.results, std::vector<QString>{c.result}) << c.fault;
        EXPECT_EQ(p.pad.ObjectCount(), 1) << c.fault;
        EXPECT_EQ(p.pad.Draw_Src.Get(), "10a20a11a25") << c.fault;
    }
}

TEST(HandwritingFaults, AServiceThatNeverAcceptsTheConnection) {
    UnansweredConnectPort port;
    ASSERT_TRUE(port.hangs()) << "a full backlog-0 queue did not hold connects on this machine";
    WriteThroughAHangingService(port.url());
}

TEST(HandwritingFaults, AServiceThatNeverAnswersTheRequest) {
    RawHttpServer silent("");
    WriteThroughAHangingService(silent.url());
    EXPECT_EQ(silent.requests().size(), 2u);
}

TEST(HandwritingFaults, APadLeftWhileItsConnectHangsGoesAtOnce) {
    UnansweredConnectPort port;
    ASSERT_TRUE(port.hangs());
    int callbacks = 0;
    auto pad = std::make_unique<TFrameHandWriting>();
    pad->CallBackAction = [&callbacks] { ++callbacks; };
    pad->SetRecognizerUrl(QString::fromStdString(port.url()));
    QTest::mouseClick(pad.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    feedback::testing::RunEventsFor(300);
    const auto start = std::chrono::steady_clock::now();
    pad.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    QCoreApplication::processEvents();
    EXPECT_EQ(callbacks, 0);
}
