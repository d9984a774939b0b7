// The lists users found out of order, read from the built package: the
// everyday characters first, the rare characters whose whole code the key is
// right after them, before the rarer longer codes.

#include "package_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace lanmo::dictdata {
namespace {

struct Order {
    const char* table;
    const char* key;
    const char* earlier; // in this order, each before every one of later
    const char* later;
};

const dictionary::NameValueList& Table(const std::string& name) {
    const auto& t = BuiltTables();
    if (name == "StrokeCharacters")
        return *t.StrokeCharacters;
    if (name == "ComponentStrokeCharacters")
        return *t.ComponentStrokeCharacters;
    return *t.RadicalCharacters;
}

class CodeOrder : public testing::TestWithParam<Order> {};

TEST_P(CodeOrder, EverydayCharactersThenRareWholeCodesThenTheRest) {
    const Order& o = GetParam();
    const QStringList characters = Characters(Table(o.table).value(QString::fromUtf8(o.key)));
    qsizetype last = -1;
    for (const QString& c : Characters(QString::fromUtf8(o.earlier))) {
        const qsizetype at = characters.indexOf(c);
        ASSERT_GE(at, 0) << c.toStdString() << " not under " << o.key;
        EXPECT_LT(last, at) << c.toStdString() << " out of place under " << o.key;
        last = at;
    }
    for (const QString& c : Characters(QString::fromUtf8(o.later))) {
        const qsizetype at = characters.indexOf(c);
        ASSERT_GE(at, 0) << c.toStdString() << " not under " << o.key;
        EXPECT_LT(last, at) << c.toStdString() << " before " << o.earlier << " under " << o.key;
    }
}

INSTANTIATE_TEST_SUITE_P(Dictionary, CodeOrder,
                         testing::Values(
                             // 丿丶: the whole codes 人 入 八 of level 1, the longer 个 of level 1,
                             // then the rare whole codes 乂 (level 2) and 㐅, then the rarer
                             // longer codes.
                             Order{"StrokeCharacters", "34", "人入八个乂㐅", "翕會"},
                             // 丨乙一一: 日 曰, then 是 and the rest of level 1 before 丮 冃 冄.
                             Order{"StrokeCharacters", "2511", "日曰是丮冃冄", "昙時"},
                             // A radical alone: its characters of level 1, then its forms
                             // without residual strokes, then the rarer characters.
                             Order{"RadicalCharacters", "水", "水没泞氵氺", "涅沓"},
                             Order{"RadicalCharacters", "讠", "说诽讠", "诛谞"}),
                         [](const testing::TestParamInfo<Order>& param) {
                             return std::to_string(param.index);
                         });

} // namespace
} // namespace lanmo::dictdata
