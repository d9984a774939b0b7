#include "handwriting/frame_hand_writing.h"
#include "raw_http_server.h"
#include "recognizer/recognition_service.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

using lanmo::handwriting::TFrameHandWriting;

namespace {

// Replies with the number of points in the ink as the candidates, so each
// reply tells which ink it answers: "3" for three points.
std::string CountingReply(const std::string& request) {
    auto body = request.substr(request.find("\r\n\r\n") + 4);
    body = body.substr(0, body.find("&ends="));
    const auto points = (std::count(body.begin(), body.end(), 'a') + 1) / 2;
    return HttpReply("200 OK", "{\"s\":\"" + std::to_string(points) + "\"}");
}

class PadTest : public ::testing::Test {
protected:
    PadTest() {
        pad.CallBackAction = [this] { results.push_back(pad.Draw_Result); };
        pad.show();
    }

    void Press(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(&pad, button, Qt::NoModifier, p);
    }
    void Move(QPoint p) {
        QMouseEvent move(QEvent::MouseMove, p, pad.mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&pad, &move);
    }
    void Release(QPoint p) { QTest::mouseRelease(&pad, Qt::LeftButton, Qt::NoModifier, p); }
    void Stroke(std::initializer_list<QPoint> points) {
        auto it = points.begin();
        Press(*it);
        for (++it; it != points.end(); ++it)
            Move(*it);
        Release(*std::prev(points.end()));
    }

    TFrameHandWriting pad;
    std::vector<QString> results;
};

} // namespace

TEST_F(PadTest, EncodesStrokesAsOneFlatInkText) {
    EXPECT_EQ(pad.size(), QSize(183, 183));
    EXPECT_EQ(pad.BackgroundName(), "PngImage_Back");
    Stroke({{10, 20}, {11, 25}});
    EXPECT_EQ(pad.Draw_Src.Get(), "10a20a11a25");
    EXPECT_EQ(pad.BackgroundName(), "PngImage_BackWriting");
    // A click without movement is a one-point stroke.
    QTest::mouseClick(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(40, 41));
    EXPECT_EQ(pad.Draw_Src.Get(), "10a20a11a25a40a41");
    EXPECT_EQ(pad.ObjectCount(), 2);
    EXPECT_EQ(pad.Object(1), QPolygon({QPoint(40, 41)}));

    pad.Clear();
    EXPECT_EQ(pad.Draw_Src.Get(), "");
    EXPECT_EQ(pad.ObjectCount(), 0);
    EXPECT_EQ(pad.BackgroundName(), "PngImage_Back");
    QTest::mouseClick(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    EXPECT_EQ(pad.Draw_Src.Get(), "5a6");
}

TEST_F(PadTest, PicturesAreTheDrawnResources) {
    for (const char* name : {"PngImage_Back", "PngImage_BackWriting"}) {
        const QImage picture(QStringLiteral(":/handwriting/%1.png").arg(name));
        EXPECT_EQ(picture.size(), QSize(183, 183)) << name;
    }
    // The idle picture carries the sample and the prompt, so it differs.
    EXPECT_NE(QImage(":/handwriting/PngImage_Back.png"),
              QImage(":/handwriting/PngImage_BackWriting.png"));
}

TEST_F(PadTest, RightPressOnAnEmptyPadOnlySwitchesThePicture) {
    Press({50, 50}, Qt::RightButton);
    QTest::mouseRelease(&pad, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(pad.BackgroundName(), "PngImage_BackWriting");
    EXPECT_EQ(pad.ObjectCount(), 0);
    EXPECT_EQ(pad.Draw_Src.Get(), "");
}

TEST_F(PadTest, DraggingOutsideClampsToTheEdge) {
    Stroke({{100, 100}, {250, -30}, {-5, 400}, {182, 182}});
    EXPECT_EQ(pad.Object(0), QPolygon({{100, 100}, {182, 0}, {0, 182}, {182, 182}}));
    EXPECT_EQ(pad.Draw_Src.Get(), "100a100a182a0a0a182a182a182");
}

TEST_F(PadTest, ClearButtonEmptiesThePadWithoutCallingBack) {
    Stroke({{10, 10}, {30, 30}});
    pad.Draw_Result = "x";
    QTest::mouseClick(pad.ClearButton(), Qt::LeftButton);
    EXPECT_EQ(pad.ObjectCount(), 0);
    EXPECT_EQ(pad.Draw_Src.Get(), "");
    EXPECT_EQ(pad.Draw_Result, "");
    EXPECT_TRUE(results.empty());
}

TEST_F(PadTest, QueryPostsTheInkAndCallsBackWithTheCandidates) {
    RawHttpServer server(HttpReply("200 OK", R"({"s":"\u4e2d\u5fc3"})"));
    pad.SetRecognizerUrl(QString::fromStdString(server.url()));
    Stroke({{10, 20}, {11, 25}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == std::size_t(1); }, 20000));
    EXPECT_EQ(results[0], QString::fromUtf8("中心"));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(server.requests()[0].starts_with("POST / HTTP/1.1\r\n"));
    EXPECT_TRUE(server.requests()[0].ends_with("\r\n\r\ntype=1&wd=10a20a11a25&ends=2"))
        << server.requests()[0];

    // Every stroke's end goes with the ink, a click's too; a clear starts anew.
    QTest::mouseClick(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(40, 41));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered() == 2; }, 20000));
    Stroke({{50, 60}, {90, 60}, {130, 61}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered() == 3; }, 20000));
    EXPECT_TRUE(server.requests()[1].ends_with("type=1&wd=10a20a11a25a40a41&ends=2a3"));
    EXPECT_TRUE(server.requests()[2].ends_with(
        "type=1&wd=10a20a11a25a40a41a50a60a90a60a130a61&ends=2a3a6"));
    pad.Clear();
    Stroke({{5, 6}, {7, 8}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered() == 4; }, 20000));
    EXPECT_TRUE(server.requests()[3].ends_with("type=1&wd=5a6a7a8&ends=2"));
}

TEST_F(PadTest, ResultsOvertakenByNewerInkAreDropped) {
    RawHttpServer server(&CountingReply);
    pad.SetRecognizerUrl(QString::fromStdString(server.url()));
    // Two strokes before the event loop runs: only the two-stroke answer counts.
    Stroke({{10, 10}, {20, 20}});
    Stroke({{30, 30}, {40, 40}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered() == 2; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == std::size_t(1); }, 20000));
    QTest::qWait(300);
    EXPECT_EQ(results, std::vector<QString>{"4"});

    // A stroke cleared away before its answer arrives gives no callback.
    Stroke({{50, 50}});
    pad.Clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered() == 3; }, 20000));
    QTest::qWait(300);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(pad.Draw_Result, "");
}

TEST_F(PadTest, FailedRecognitionBlanksTheResultAndKeepsTheInk) {
    RefusedPort refused;
    pad.SetRecognizerUrl(QString::fromStdString(refused.url()));
    pad.Draw_Result = "old";
    Stroke({{10, 20}, {11, 25}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == std::size_t(1); }, 20000));
    EXPECT_EQ(results[0], "");
    EXPECT_EQ(pad.ObjectCount(), 1);
    EXPECT_EQ(pad.Draw_Src.Get(), "10a20a11a25");
}

TEST_F(PadTest, RecognisesACharacterThroughTheBuiltInService) {
    const auto service = lanmo::recognizer::StartLocalRecognitionService(LANMO_TEST_MODEL);
    pad.SetRecognizerUrl(QString::fromStdString(service->url()));
    // 十 as a mouse reports it: the horizontal stroke, then the vertical one.
    const std::vector<std::vector<QPoint>> ten{
        {{30, 70},  {36, 73},  {40, 74},  {47, 73},  {54, 71},  {59, 70}, {64, 69},
         {71, 68},  {76, 67},  {81, 67},  {85, 66},  {93, 65},  {99, 64}, {106, 63},
         {113, 63}, {119, 62}, {126, 63}, {131, 65}, {137, 67}, {139, 67}},
        {{69, 18},  {73, 21},  {79, 26},  {79, 32},  {80, 37},  {80, 41}, {81, 46}, {81, 52},
         {82, 59},  {83, 65},  {83, 69},  {84, 75},  {84, 83},  {85, 89}, {85, 96}, {86, 104},
         {87, 108}, {87, 115}, {88, 121}, {88, 127}, {89, 132}, {89, 139}}};
    for (const auto& stroke : ten) {
        Press(stroke.front());
        for (std::size_t i = 1; i < stroke.size(); ++i)
            Move(stroke[i]);
        Release(stroke.back());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return results.size() == std::size_t(&stroke - &ten[0] + 1); }, 20000));
    }
    ASSERT_FALSE(pad.Draw_Result.isEmpty());
    EXPECT_EQ(pad.Draw_Result.front(), QChar(u'十')) << pad.Draw_Result.toStdString();
    EXPECT_GE(pad.Draw_Result.size(), 10);
}

TEST(PadLifetime, DestroyingThePadEndsItsHangingQueriesWithoutCallingBack) {
    RawHttpServer silent("");
    int callbacks = 0;
    auto pad = std::make_unique<TFrameHandWriting>();
    pad->CallBackAction = [&callbacks] { ++callbacks; };
    pad->SetRecognizerUrl(QString::fromStdString(silent.url()));
    QTest::mouseClick(pad.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.requests().size() == std::size_t(1); }, 20000));
    const auto start = std::chrono::steady_clock::now();
    pad.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    QCoreApplication::processEvents();
    EXPECT_EQ(callbacks, 0);
}
