// The station commands on texts alone: the check before mount and unmount,
// the commands byte for byte, and the program's JSON reader reading them back.
// Narrow literals here are code page 936, as in the program.
#include <gtest/gtest.h>

#include <json/json.h>

#include <climits>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "JsonReaderSettings.h"
#include "StationCommand.h"

namespace {

// The expected 19 bytes are {"biz":"/qiv/list"} counted out: two braces, six quotes, one colon,
// "biz" and the nine characters of /qiv/list.
TEST(StationCommand, ListCommandIsItsNineteenBytes)
{
    EXPECT_EQ(std::string(g_szListCommand), "{\"biz\":\"/qiv/list\"}");
    EXPECT_EQ(std::strlen(g_szListCommand), 19u);
}

TEST(StationCommand, CheckRefusesAnEmptyStationComOrSlot)
{
    // The check only tests each text for emptiness, so a single blank counts as filled and no
    // trimming takes place.
    EXPECT_TRUE(StationFieldsFilled("st-1", "1", "2"));
    EXPECT_TRUE(StationFieldsFilled(" ", " ", " "));  // blanks are content
    EXPECT_FALSE(StationFieldsFilled("", "1", "2"));
    EXPECT_FALSE(StationFieldsFilled("st-1", "", "2"));
    EXPECT_FALSE(StationFieldsFilled("st-1", "1", ""));
    EXPECT_FALSE(StationFieldsFilled("", "", ""));
}

// Each row holds only what varies; the test body adds the fixed envelope around the escaped qiv
// text and the number tail, and unmount rows carry their ",\"down\":1" in numbers.
struct CommandCase {
    const char* name;
    bool unmount;
    std::string station;
    const char* com;
    const char* slot;
    std::string qiv;  // the "qiv" value as it goes out, quotes included
    const char* numbers;  // what follows the "qiv" value up to the closing braces
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

const CommandCase kCommandCases[] = {
    {"Plain", false, "st-01", "3", "4", "\"st-01\"", ",\"com\":3,\"slot\":4"},
    {"UnmountAddsDown", true, "st-01", "3", "4", "\"st-01\"", ",\"com\":3,\"slot\":4,\"down\":1"},
    {"QuoteBackslashTab", false, "a\"b\\c\td", "1", "1", "\"a\\\"b\\\\c\\td\"", ",\"com\":1,\"slot\":1"},
    {"ShortEscapes", false, "\b\n\f\r", "1", "1", "\"\\b\\n\\f\\r\"", ",\"com\":1,\"slot\":1"},
    {"OtherControlBytes", false, std::string("\x01\x1b\x1f\x0b", 4), "1", "1", "\"\\u0001\\u001b\\u001f\\u000b\"",
     ",\"com\":1,\"slot\":1"},
    {"DeleteAndBlankCopied", false, "a\x7f b/", "1", "1", "\"a\x7f b/\"", ",\"com\":1,\"slot\":1"},
    {"BytesAbove0x80Copied", false, "\x80\x81\xfe\xff", "1", "1", "\"\x80\x81\xfe\xff\"", ",\"com\":1,\"slot\":1"},
    {"ChineseUnchanged", false, "中文站", "1", "1", "\"中文站\"", ",\"com\":1,\"slot\":1"},
    {"SecondByte0x5CDoubled", true, "\x81\x5c\xd6\xd0", "1", "1", "\"\x81\\\\\xd6\xd0\"",
     ",\"com\":1,\"slot\":1,\"down\":1"},
    {"BlankThenDigitAndDigitsThenLetters", false, "s", " 7", "12ab", "\"s\"", ",\"com\":7,\"slot\":12"},
    {"DigitsAfterALetter", false, "s", "a7", "1", "\"s\"", ",\"com\":0,\"slot\":1"},
    {"BlanksOnly", false, "s", "   ", "1", "\"s\"", ",\"com\":0,\"slot\":1"},
    {"FullwidthDigits", false, "s", "７", "１２", "\"s\"", ",\"com\":0,\"slot\":0"},
    {"Signs", false, "s", "-3", "+5", "\"s\"", ",\"com\":-3,\"slot\":5"},
    {"SecondSign", false, "s", "+-3", "--5", "\"s\"", ",\"com\":0,\"slot\":0"},
    {"HexPrefixReadsZero", false, "s", "0x10", "007", "\"s\"", ",\"com\":0,\"slot\":7"},
    {"SaturatesAtBothEnds", true, "s", "99999999999", "-99999999999", "\"s\"",
     ",\"com\":2147483647,\"slot\":-2147483648,\"down\":1"},
};

class Commands : public testing::TestWithParam<CommandCase> {};

TEST_P(Commands, ComposeByteForByte)
{
    const CommandCase& c = GetParam();
    // The opening brace of "params" and the outer object are closed together by the trailing "}}".
    const std::string expected = std::string("{\"biz\":\"") + (c.unmount ? "/xok/unmount" : "/xok/mount") +
                                 "\",\"params\":{\"qiv\":" + c.qiv + c.numbers + "}}";
    const CString station(c.station);
    const CString cmd = c.unmount ? UnmountCommand(station, c.com, c.slot) : MountCommand(station, c.com, c.slot);
    EXPECT_EQ(cmd.str(), expected);
}

// The name generator makes each instance report its row name, so a failure points at the case.
INSTANTIATE_TEST_SUITE_P(StationCommand, Commands, testing::ValuesIn(kCommandCases),
                         [](const testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// Whatever bytes an identifier holds, the program's own reader gives it back
// from the mount command byte for byte, with the numbers as composed.
TEST(StationCommand, ReaderGivesBackTheIdentifierAndNumbers)
{
    Json::CharReaderBuilder b;
    // The reader gets the program's own settings, so the round trip checks what the program itself
    // accepts rather than jsoncpp's defaults.
    SetJsonReaderSettings(b);
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());

    // A fixed seed makes the 3000 rounds the same on every run, so a failing round reproduces from
    // the trace.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> byte(0x01, 0xFF);
    std::uniform_int_distribution<int> length(1, 80);
    std::uniform_int_distribution<int> number(INT_MIN, INT_MAX);
    for (int round = 0; round < 3000; ++round) {
        std::string id;
        // In odd rounds bytes 0x60 to 0x7f are swapped by value mod 6 into the six-byte table; for
        // example 0x60 (96) gives the quote, 0x61 the backslash, and 0x65 (101) the DEL byte.
        for (int n = length(rng); n > 0; --n)
            id += static_cast<char>(byte(rng));
        // Every second round leans on the bytes that need escaping.
        if (round % 2)
            for (char& ch : id)
                if (static_cast<unsigned char>(ch) >= 0x60 && static_cast<unsigned char>(ch) < 0x80)
                    ch = "\"\\\x1b\t\n\x7f"[static_cast<unsigned char>(ch) % 6];
        // Com and slot span the whole int range, so INT_MIN and INT_MAX must survive composing and
        // reading back with asInt.
        const int com = number(rng), slot = number(rng);
        const CString cmd = MountCommand(CString(id), std::to_string(com).c_str(), std::to_string(slot).c_str());
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << cmd.str());

        Json::Value root;
        std::string errs;
        // Begin and end pointers bound the parse to exactly GetLength bytes of the command.
        ASSERT_TRUE(reader->parse(cmd.GetString(), cmd.GetString() + cmd.GetLength(), &root, &errs)) << errs;
        ASSERT_TRUE(root.isObject());
        EXPECT_EQ(root["biz"].asString(), "/xok/mount");
        const Json::Value& params = root["params"];
        ASSERT_TRUE(params["qiv"].isString());
        // The identifier must come back equal to id, including bytes from 0x80 upward that the
        // command copies unescaped.
        EXPECT_EQ(params["qiv"].asString(), id);
        EXPECT_EQ(params["com"].asInt(), com);
        EXPECT_EQ(params["slot"].asInt(), slot);
    }
}

}  // namespace
