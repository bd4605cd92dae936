// The free-form request's JSON check and the reply's line-feed rule, on
// texts alone.
#include <gtest/gtest.h>

#include <string>

#include "RequestText.h"

namespace {

// Puts all the openings first, then all the closings; Nested(3, "[", "]") gives "[[[]]]".
std::string Nested(int depth, const std::string& open, const std::string& close)
{
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += open;
    for (int i = 0; i < depth; ++i)
        s += close;
    return s;
}

// passes is the result IsJsonText is expected to give for text.
struct JsonCase {
    const char* name;
    std::string text;
    bool passes;
};

void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.name; }

// The cases show the check accepting comments, duplicate keys and anything after the first value,
// and rejecting single quotes, empty placeholders, NaN, trailing commas and a UTF-8 byte order
// mark; 1000 nested arrays pass and 1001 fail.
const JsonCase kJsonCases[] = {
    // Any single value at the root.
    {"Object", "{\"cmd\":\"list\"}", true},
    {"EmptyObject", "{}", true},
    {"Array", "[1,\"a\",null]", true},
    {"EmptyArray", "[]", true},
    {"String", "\"list\"", true},
    {"Number", "-1.5e3", true},
    {"True", "true", true},
    {"False", "false", true},
    {"Null", "null", true},
    {"BlanksAndLineBreaksAround", " \r\n{\"a\":1}\r\n\t", true},
    // Code page 936 bytes inside strings are taken as they are.
    {"DoubleByteTextInStrings", "{\"\xD6\xD0\":\"\xCE\xC4\"}", true},
    {"LineComment", "// all stations\r\n{\"cmd\":\"list\"}", true},
    {"BlockComments", "/* a */ {\"a\": /* b */ 1} /* c */", true},
    {"CommentAfterTheValue", "{\"cmd\":\"list\"} // end", true},
    {"DuplicateKeys", "{\"a\":1,\"a\":2}", true},
    {"TextAfterTheValue", "{\"cmd\":\"list\"} tail", true},
    {"SecondValueAfterTheFirst", "{\"a\":1}{\"b\":2}", true},
    {"NestedToTheLimit", Nested(1000, "[", "]"), true},

    {"Empty", "", false},
    {"BlanksOnly", "   ", false},
    {"LineBreaksOnly", "\r\n\r\n", false},
    {"CommentOnly", "// nothing", false},
    {"SingleQuotedString", "'list'", false},
    {"SingleQuotedKey", "{'cmd':\"list\"}", false},
    {"DroppedNullPlaceholder", "[1,,2]", false},
    {"DroppedLeadingPlaceholder", "[,1]", false},
    {"NumericKey", "{1:\"a\"}", false},
    {"NaN", "[NaN]", false},
    {"Infinity", "[Infinity]", false},
    {"NegativeInfinity", "[-Infinity]", false},
    {"TrailingCommaInArray", "[1,2,]", false},
    {"TrailingCommaInObject", "{\"a\":1,}", false},
    {"ByteOrderMark", "\xEF\xBB\xBF{}", false},
    {"UnclosedObject", "{\"a\":1", false},
    {"MemberWithoutValue", "{\"a\"}", false},
    {"BareWord", "list", false},
    {"BadEscape", "\"\\x41\"", false},
    // Past the nesting limit the library throws; that text fails all the same.
    {"NestedOnePastTheLimit", Nested(1001, "[", "]"), false},
    {"TwoThousandNestedArrays", Nested(2000, "[", "]"), false},
    {"TwoThousandNestedObjects", Nested(2000, "{\"a\":", "}"), false},
};

class JsonCheck : public testing::TestWithParam<JsonCase> {};

TEST_P(JsonCheck, FollowsTheReaderSettings)
{
    const JsonCase& c = GetParam();
    CString text(c.text);
    EXPECT_EQ(IsJsonText(text), c.passes);
    // The check must also leave the text's bytes as they were.
    EXPECT_EQ(text.str(), c.text);
}

// Each instance is named after its case, so every name in the table must be unique and usable as a
// test name.
INSTANTIATE_TEST_SUITE_P(RequestText, JsonCheck, testing::ValuesIn(kJsonCases),
                         [](const testing::TestParamInfo<JsonCase>& info) { return std::string(info.param.name); });

// The check reads the text's bytes up to its length: a zero byte inside a
// string does not cut the text short.
TEST(RequestText, JsonCheckReadsTheWholeLength)
{
    // The length 7 counts the zero byte between a and b; a text cut at that byte would be ["a and
    // would fail.
    EXPECT_TRUE(IsJsonText(CString("[\"a\0b\"]", 7)));
}

// reply is the text as received; shown is what it becomes after the rule.
struct LineFeedCase {
    const char* name;
    std::string reply;
    std::string shown;
};

void PrintTo(const LineFeedCase& c, std::ostream* os) { *os << c.name; }

// A CR is added before every LF, even one that already follows a CR, so "a\r\nb" becomes
// "a\r\r\nb". A lone CR and the code page 936 bytes stay as they are.
const LineFeedCase kLineFeedCases[] = {
    {"LineFeed", "a\nb", "a\r\nb"},
    {"CarriageReturnLineFeed", "a\r\nb", "a\r\r\nb"},
    {"TrailingLineFeed", "a\n", "a\r\n"},
    {"LineFeedsOnly", "\n\n", "\r\n\r\n"},
    {"LoneCarriageReturn", "a\rb", "a\rb"},
    {"NoLineBreak", "{\"r\":0}", "{\"r\":0}"},
    {"Empty", "", ""},
    {"DoubleByteText", "\xD6\xD0\n\xCE\xC4", "\xD6\xD0\r\n\xCE\xC4"},
};

class LineFeedRule : public testing::TestWithParam<LineFeedCase> {};

TEST_P(LineFeedRule, TurnsEveryLineFeedIntoCrLf)
{
    const LineFeedCase& c = GetParam();
    CString text(c.reply);
    // The rule rewrites text in place, so the comparison reads the same object.
    ApplyLineFeedRule(text);
    EXPECT_EQ(text.str(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(RequestText, LineFeedRule, testing::ValuesIn(kLineFeedCases),
                         [](const testing::TestParamInfo<LineFeedCase>& info) { return std::string(info.param.name); });

}  // namespace
