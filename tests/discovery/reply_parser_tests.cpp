// The answer parser, in process: what an answer text yields for the station
// list, and the one failure line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Discovery.h"
#include "StationList.h"

namespace {

// One table row: the test's name, the exact bytes handed to the parser, and the station list
// expected afterwards.
struct ReplyCase {
    const char* name;
    std::string text;
    // Empty: the text does not parse; otherwise the one identifier appended.
    std::vector<std::string> appended;
};

// gtest prints a parameter through this, so a failure names the case instead of dumping its text,
// some of which run to about two thousand bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

std::string Nested(int depth)
{
    // The object adds one nesting level of its own, so the total is depth + 1. For example,
    // Nested(2) gives {"jsbh":"deep","n":[[]]} with three levels, and Nested(998) gives 999.
    return "{\"jsbh\":\"deep\",\"n\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// An empty expectation stands for "does not parse". EmptyString expects {""}, a list with one
// empty identifier, which counts as a success.
const std::vector<std::string> kNone;

const ReplyCase kReplyCases[] = {
    {"BesideOtherMembers", R"({"ip":"10.0.0.5","jsbh":"qiv-07","slots":[1,2],"up":true})", {"qiv-07"}},
    {"EmptyString", R"({"jsbh":""})", {""}},
    {"Number", R"({"jsbh":7})", kNone},
    {"Boolean", R"({"jsbh":true})", kNone},
    {"Null", R"({"jsbh":null})", kNone},
    {"Array", R"({"jsbh":["qiv-07"]})", kNone},
    {"Object", R"({"jsbh":{"id":"qiv-07"}})", kNone},
    {"Missing", R"({"id":"qiv-07"})", kNone},
    {"OtherCase", R"({"JSBH":"qiv-07"})", kNone},
    {"RootArray", R"([{"jsbh":"qiv-07"}])", kNone},
    {"RootString", R"("qiv-07")", kNone},
    {"RootNumber", "42", kNone},
    {"RootBoolean", "true", kNone},
    {"RootNull", "null", kNone},
    {"EmptyText", "", kNone},
    {"NotJson", "qiv-07 here", kNone},
    {"Unterminated", R"({"jsbh":"qiv-07")", kNone},
    {"Comments", "/* station */ {\"jsbh\":\"c1\"} // end\n", {"c1"}},
    {"TextAfterObject", R"({"jsbh":"t1"} and then {"jsbh":"t2"})", {"t1"}},
    {"MemberTwice", R"({"jsbh":"first","jsbh":"second"})", {"second"}},
    {"EscapedNul", R"({"jsbh":"ab\u0000cd"})", {"ab"}},
    {"EscapesDecoded", R"({"jsbh":"a\"b\\c\u4e2d"})", {"a\"b\\c\xE4\xB8\xAD"}},
    {"BytesPassedOn", "{\"jsbh\":\"\xB2\xE2\xCA\xD4\"}", {"\xB2\xE2\xCA\xD4"}},
    // The program's settings, where the library's own defaults differ.
    {"SingleQuotes", "{'jsbh':'q1'}", kNone},
    {"TrailingComma", R"({"jsbh":"q1",})", kNone},
    {"DroppedNull", R"({"jsbh":"q1","x":})", kNone},
    {"ByteOrderMark", "\xEF\xBB\xBF{\"jsbh\":\"q1\"}", kNone},
    {"NestingWithinLimit", Nested(998), {"deep"}},
    {"NestingPastLimit", Nested(1001), kNone},
};

// Emptying the list before each case means CopyStationIds shows only what this case appended.
class ReplyParser : public ::testing::TestWithParam<ReplyCase> {
protected:
    void SetUp() override { EmptyStationIds(); }
};

TEST_P(ReplyParser, AppendsTheIdentifierOrReportsTheText)
{
    const ReplyCase& c = GetParam();
    ::testing::internal::CaptureStdout();
    // The CString is built with an explicit length, so every byte of the text reaches the parser
    // and the text is not cut at an embedded NUL.
    int result = ParseDiscoveryReply(CString(c.text.data(), static_cast<int>(c.text.size())));
    // The failure line goes through stdout's buffer. Flushing before the capture ends makes it
    // land in out instead of being lost or printed later.
    fflush(stdout);
    std::string out = ::testing::internal::GetCapturedStdout();

    CStringArray ids;
    CopyStationIds(ids);
    std::vector<std::string> got;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        got.emplace_back(ids[i].GetString());
    EXPECT_EQ(got, c.appended);
    // The result is -1 exactly when nothing was appended, and 0 when the one identifier was.
    EXPECT_EQ(result, c.appended.empty() ? -1 : 0);
    // A failed parse prints exactly one line, and a success prints nothing.
    EXPECT_EQ(out, c.appended.empty() ? "Json parse error.\n" : "");
}

// Test names come from the name fields, so those must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Texts, ReplyParser, ::testing::ValuesIn(kReplyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// No duplicate test here: the worker holds back repeated texts, not the parser.
TEST(ReplyParserList, SameIdentifierFromTwoTextsIsAppendedTwice)
{
    // This test has no fixture, so the list is emptied here.
    EmptyStationIds();
    EXPECT_EQ(ParseDiscoveryReply(R"({"jsbh":"qiv-01"})"), 0);
    EXPECT_EQ(ParseDiscoveryReply(R"({"jsbh":"qiv-02"})"), 0);
    // This text differs from the first but names the same identifier. It is appended again, in
    // arrival order.
    EXPECT_EQ(ParseDiscoveryReply(R"({"up":1,"jsbh":"qiv-01"})"), 0);
    CStringArray ids;
    CopyStationIds(ids);
    ASSERT_EQ(ids.GetSize(), 3);
    EXPECT_STREQ(ids[0], "qiv-01");
    EXPECT_STREQ(ids[1], "qiv-02");
    EXPECT_STREQ(ids[2], "qiv-01");
}

}  // namespace
