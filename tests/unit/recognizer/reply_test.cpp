#include "recognizer/reply.h"

#include <gtest/gtest.h>

using lanmo::recognizer::FormatRecognitionReply;

TEST(FormatRecognitionReply, EscapesEveryCodeUnitBestFirst) {
    EXPECT_EQ(FormatRecognitionReply({"中", "心"}), R"({"s":"\u4e2d\u5fc3"})");
    EXPECT_EQ(FormatRecognitionReply({}), R"({"s":""})");
    // Outside the BMP: a surrogate pair, one escape per code unit.
    EXPECT_EQ(FormatRecognitionReply({"𠀀", "a"}), R"({"s":"\ud840\udc00\u0061"})");
    // A broken label is skipped rather than sent half-decoded.
    EXPECT_EQ(FormatRecognitionReply({"\xe4\xb8", "一"}), R"({"s":"\u4e00"})");
}
