#include "dictionary/line_list.h"
#include "dictionary/name_value_list.h"
#include "dictionary/tables.h"

#include <gtest/gtest.h>

#include <stdexcept>

using lanmo::dictionary::LineList;
using lanmo::dictionary::NameValueList;

namespace {

QString str(QStringView v) {
    return v.toString();
}

TEST(NameValueList, LookupRules) {
    NameValueList list;
    list.setText(QStringLiteral("Abc=1\r\n"
                                "key=a=b\n"
                                "noequals\r"
                                "abc=2\n"
                                "=empty name\n"
                                "中=国家\n"
                                "noval=\n"
                                "Äpfel=fruit\n"
                                "ΣΟΦΙΑ=greek"));
    struct Case {
        const char* name;
        const char* value;
    } cases[] = {
        {"abc", "2"},     // case-insensitive, the last line wins
        {"ABC", "2"},     //
        {"key", "a=b"},   // the value keeps later "="
        {"noequals", ""}, // a line without "=" is never found
        {"missing", ""},  // a missing name gives the empty value
        {"", "empty name"}, {"中", "国家"},
        {"noval", ""},      {"key=a", ""}, // the name ends at the first "="
    };
    for (const auto& c : cases) {
        EXPECT_EQ(str(list.value(QString::fromUtf8(c.name))), QString::fromUtf8(c.value)) << c.name;
    }
    EXPECT_EQ(list.count(), 9);
    EXPECT_TRUE(list.value(QStringLiteral("noval")).isEmpty());
}

TEST(NameValueList, IndexFollowsChanges) {
    NameValueList list;
    list.setText(QStringLiteral("a=1\nb=2"));
    EXPECT_EQ(str(list.value(u"b")), "2");
    // Lines built elsewhere may keep line breaks inside a value.
    list.setLines({QStringLiteral("a=1\nb=two\r\nlines\n"), {0, 4, 17}});
    EXPECT_EQ(str(list.value(u"b")), "two\r\nlines");
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(str(list.nameAt(1)), "b");
    EXPECT_EQ(str(list.valueAt(0)), "1");
    list.setText(QStringLiteral("b=3"));
    EXPECT_EQ(str(list.value(u"B")), "3");
    EXPECT_EQ(str(list.value(u"a")), "");
    list.clear();
    EXPECT_EQ(str(list.value(u"b")), "");
}

TEST(LineList, LineEndsAndText) {
    LineList list;
    list.setText(QStringLiteral("one\r\ntwo\nthree\rfour\r\n\r\nsix"));
    ASSERT_EQ(list.count(), 6);
    EXPECT_EQ(str(list.line(0)), "one");
    EXPECT_EQ(str(list.line(3)), "four");
    EXPECT_EQ(str(list.line(2)), "three");
    EXPECT_EQ(str(list.line(4)), "");
    EXPECT_EQ(str(list.line(5)), "six");
    EXPECT_EQ(list.text(), "one\r\ntwo\r\nthree\r\nfour\r\n\r\nsix\r\n");
    EXPECT_THROW((void)list.line(6), std::out_of_range);
    EXPECT_THROW((void)list.line(-1), std::out_of_range);
    list.setText(QString());
    EXPECT_EQ(list.count(), 0);
    list.setText(QStringLiteral("\n\r\nlast\r"));
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.text(), "\r\n\r\nlast\r\n");
}

TEST(Tables, CreatedEmptyAndFreed) {
    lanmo::dictionary::Tables tables;
    EXPECT_FALSE(tables.created());
    tables.create();
    ASSERT_TRUE(tables.created());
    EXPECT_EQ(tables.StrokeCharacters->count(), 0);
    EXPECT_EQ(str(tables.FollowUpCharacters->value(u"中")), "");
    tables.free();
    EXPECT_FALSE(tables.created());
    EXPECT_EQ(tables.SpecialCharSets, nullptr);
}

} // namespace
