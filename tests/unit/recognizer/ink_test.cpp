#include "recognizer/ink.h"

#include <gtest/gtest.h>
#include <string>

using namespace lanmo::recognizer;

TEST(ParseRecognitionRequest, ReadsThePointsOfTheFlatInk) {
    const auto ink = ParseRecognitionRequest("type=1&wd=10a20a11a25a40a41");
    ASSERT_TRUE(ink);
    EXPECT_EQ(ink->text, "10a20a11a25a40a41");
    EXPECT_EQ(ink->points, (std::vector<InkPoint>{{10, 20}, {11, 25}, {40, 41}}));
    EXPECT_EQ(ParseRecognitionRequest("type=1&wd=0a182")->points,
              (std::vector<InkPoint>{{0, 182}}));
}

TEST(ParseRecognitionRequest, RejectsAnythingButDigitsAndLettersA) {
    for (const char* body :
         {"", "type=1&wd=", "type=2&wd=1a2", "wd=1a2", "type=1&wd=1a2a3", "type=1&wd=1a183",
          "type=1&wd=0001a2", "type=1&wd=a1a2", "type=1&wd=1a2a", "type=1&wd=1aa2",
          "type=1&wd=1a-2", "type=1&wd=1a2&x=1", "type=1&wd=1b2", "type=1&wd=1a2\n",
          "type=1&wd= 1a2", "TYPE=1&wd=1a2"}) {
        EXPECT_FALSE(ParseRecognitionRequest(body)) << body;
    }
}

TEST(ParseRecognitionRequest, RejectsMorePointsThanThePadHolds) {
    std::string body(kRequestPrefix);
    for (std::size_t i = 0; i < kMaxInkPoints; ++i)
        body += i == 0 ? "1a1" : "a1a1";
    EXPECT_TRUE(ParseRecognitionRequest(body));
    body += "a1a1";
    EXPECT_FALSE(ParseRecognitionRequest(body));
}

TEST(ParseRecognitionRequest, ReadsTheStrokeEndsAndRefusesEndsThatDoNotFit) {
    const auto ink = ParseRecognitionRequest("type=1&wd=10a20a11a25a40a41&ends=2a3");
    ASSERT_TRUE(ink);
    EXPECT_EQ(ink->text, "10a20a11a25a40a41");
    EXPECT_EQ(ink->points.size(), 3u);
    EXPECT_EQ(ink->ends, (StrokeEnds{2, 3}));
    EXPECT_FALSE(ParseRecognitionRequest("type=1&wd=10a20")->ends);
    for (const char* body :
         {"type=1&wd=10a20a11a25&ends=", "type=1&wd=10a20a11a25&ends=1",
          "type=1&wd=10a20a11a25&ends=3", "type=1&wd=10a20a11a25&ends=0a2",
          "type=1&wd=10a20a11a25&ends=2a1a2", "type=1&wd=10a20a11a25&ends=1a1a2",
          "type=1&wd=10a20a11a25&ends=1a2&ends=2", "type=1&wd=10a20a11a25&ends=1,2",
          "type=1&wd=&ends=1", "type=1&wd=10a20&ends=a1", "type=1&wd=10a20a11a25&ends=1a2a"}) {
        EXPECT_FALSE(ParseRecognitionRequest(body)) << body;
    }
}

TEST(InkTextLength, EndsAtTheGivenPoint) {
    const std::string ink = "10a20a11a25a40a41";
    EXPECT_EQ(InkTextLength(ink, 0), 0u);
    EXPECT_EQ(ink.substr(0, InkTextLength(ink, 1)), "10a20");
    EXPECT_EQ(ink.substr(0, InkTextLength(ink, 2)), "10a20a11a25");
    EXPECT_EQ(InkTextLength(ink, 3), ink.size());
}
