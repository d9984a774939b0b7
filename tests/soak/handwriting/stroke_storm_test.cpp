// The handwriting pad under strokes that come far faster than the
// recognition service answers: the queries must not pile up, and the answer
// for the whole ink must still arrive.

#include "handwriting/frame_hand_writing.h"
#include "raw_http_server.h"

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using lanmo::handwriting::TFrameHandWriting;
using namespace std::chrono_literals;

namespace {

// A slow service that answers with the number of points in the ink, so the
// reply tells which ink it answers.
std::string SlowCountingReply(const std::string& request) {
    std::this_thread::sleep_for(40ms);
    // The ink alone: the stroke ends after it are separated by 'a' too.
    auto body = request.substr(request.find("\r\n\r\n") + 4);
    body = body.substr(0, body.find("&ends="));
    const auto points = (std::count(body.begin(), body.end(), 'a') + 1) / 2;
    return HttpReply("200 OK", "{\"s\":\"" + std::to_string(points) + "\"}");
}

// A pad whose results are kept, asking the slow service.
class PadStrokeStorm : public ::testing::Test {
protected:
    void SetUp() override {
        pad.CallBackAction = [this] { results.push_back(pad.Draw_Result); };
        pad.SetRecognizerUrl(QString::fromStdString(server.url()));
        pad.show();
    }
    RawHttpServer server{&SlowCountingReply};
    TFrameHandWriting pad;
    std::vector<QString> results;
};

} // namespace

TEST_F(PadStrokeStorm, OvertakenQueriesDoNotPileUp) {
    constexpr int kStrokes = 200;
    for (int i = 0; i < kStrokes; ++i)
        QTest::mouseClick(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(i % 180, (i * 7) % 180));

    // Sent one by one, the queries would keep the service busy for
    // 200 × 40 ms; the answer for all 200 points comes long before.
    const QString whole = QString::number(kStrokes);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while ((results.empty() || results.back() != whole) &&
           std::chrono::steady_clock::now() < deadline)
        QTest::qWait(20);
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.back(), whole);
    // The queries that had started, those that waited while the workers were
    // busy, and the last one: a few dozen at most, not one per stroke.
    EXPECT_LT(server.requests().size(), 50u);
}

TEST_F(PadStrokeStorm, StrokesAtAWritingPaceAreEachRecognised) {
    // Every stroke gets its own query when the workers keep up, even though
    // each is overtaken by the next stroke before its answer comes.
    for (int i = 0; i < 5; ++i) {
        QTest::mouseClick(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(10 + i, 20 + i));
        QTest::qWait(5);
    }
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (server.answered() < 5 && std::chrono::steady_clock::now() < deadline)
        QTest::qWait(20);
    EXPECT_EQ(server.answered(), 5);
}
