// Compiled with the programs' charset: narrow literals are code page 936.
#include <afxstr.h>
#include <windows.h>

#include <climits>
#include <gtest/gtest.h>
#include <thread>

#include "crt/codepage.h"

TEST(CString, FormatLengthAndReplaceCount)
{
    CString s;
    s.Format("%s-%d", "ab", -7);
    EXPECT_EQ(s, "ab--7");
    EXPECT_EQ(s.GetLength(), 5);

    CString zh("发送");  // two double-byte characters
    EXPECT_EQ(zh.GetLength(), 4);

    CString lf("a\nb\n\n");
    EXPECT_EQ(lf.Replace("\n", "\r\n"), 3);
    EXPECT_EQ(lf, "a\r\nb\r\n\r\n");
    EXPECT_EQ(lf.Replace("x", "y"), 0);

    CString e("x");
    e.Empty();
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_STREQ(static_cast<const char*>(e), "");
}

// A copy shares the bytes until either side writes; every way of writing
// gives the writer bytes of its own and leaves the other as it was.
TEST(CString, CopiesShareUntilOneIsWritten)
{
    const CString original("shared text");
    struct Write {
        const char* name;
        void (*apply)(CString&);
    };
    const Write writes[] = {
        {"append", [](CString& s) { s += "!"; }},
        {"replace", [](CString& s) { s.Replace("text", "bytes"); }},
        {"replace char", [](CString& s) { s.Replace('t', 'T'); }},
        {"set at", [](CString& s) { s.SetAt(0, 'S'); }},
        {"buffer", [](CString& s) { s.GetBuffer(4)[0] = 'X'; s.ReleaseBuffer(); }},
        {"format", [](CString& s) { s.Format("%d", 7); }},
        {"self append", [](CString& s) { s += s; }},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.name);
        CString copy = original;
        EXPECT_TRUE(copy.SharesBufferWith(original));
        w.apply(copy);
        EXPECT_FALSE(copy.SharesBufferWith(original));
        EXPECT_EQ(original, "shared text");
        EXPECT_NE(copy, original);
    }
    CString self("ab");
    self += self;
    EXPECT_EQ(self, "abab");
    CString assigned;
    assigned = original;
    assigned = assigned.GetString() + 7;  // from inside its own shared bytes
    EXPECT_EQ(assigned, "text");
    EXPECT_EQ(original, "shared text");
}

// Copies made and dropped on two threads at once: the shared count must not
// lose a step, or the bytes go while a copy still reads them (the sanitizer
// build sees it).
TEST(CString, CopiesOnTwoThreadsKeepTheSharedBytes)
{
    const CString original(std::string(1000, 'q'));
    auto churn = [&] {
        for (int i = 0; i < 200000; ++i) {
            CString copy = original;
            if (copy.GetLength() != 1000 || copy.GetAt(999) != 'q')
                ADD_FAILURE() << "copy " << i;
        }
    };
    std::thread other(churn);
    churn();
    other.join();
    CString last = original;
    EXPECT_TRUE(last.SharesBufferWith(original));
    EXPECT_EQ(original.str(), std::string(1000, 'q'));
}

TEST(CString, ConcatenationAndComparison)
{
    CString a("ab");
    CString b = a + "cd" + CString("ef");
    EXPECT_EQ(b, "abcdef");
    EXPECT_TRUE(a < b);
    EXPECT_NE(a, b);
    a += b;
    EXPECT_EQ(a.GetLength(), 8);
}

TEST(CStringArray, AddReturnsIndexAndCopyIsDeep)
{
    CStringArray arr;
    EXPECT_EQ(arr.Add("x"), 0);
    EXPECT_EQ(arr.Add("y"), 1);
    CStringArray copy;
    copy.Copy(arr);
    arr.RemoveAll();
    EXPECT_EQ(arr.GetSize(), 0);
    ASSERT_EQ(copy.GetSize(), 2);
    EXPECT_EQ(copy.GetAt(1), "y");
}

TEST(Crt, AtoiSaturatesAndStopsAtNonDigit)
{
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {" 7", 7},         {"12ab", 12},           {"a5", 0},
        {"   ", 0},        {"-3", -3},             {"+5", 5},
        {"0x10", 0},       {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"2147483648", INT_MAX},
        {"\t\n\v\f\r9", 9}, {"--1", 0},            {"７", 0},
        {"73326", 73326},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(atoi(c.text), c.value);
    }
}

TEST(Crt, CodePageRoundTripAndUnmappable)
{
    const std::string ansi("发送数据");
    EXPECT_EQ(qivcrt::AnsiToUtf8(ansi), "\xE5\x8F\x91\xE9\x80\x81\xE6\x95\xB0\xE6\x8D\xAE");
    EXPECT_EQ(qivcrt::Utf8ToAnsi(qivcrt::AnsiToUtf8(ansi)), ansi);
    // "！" is A3 A1 in code page 936.
    EXPECT_EQ(qivcrt::AnsiToUtf8("\xA3\xA1"), "\xEF\xBC\x81");
    // A character outside code page 936 (an emoji) reads back as one "?".
    EXPECT_EQ(qivcrt::Utf8ToAnsi("a\xF0\x9F\x98\x80" "b"), "a?b");
    EXPECT_EQ(qivcrt::WideToAnsi(qivcrt::AnsiToWide(ansi)), ansi);
}

TEST(Crt, LastErrorIsPerThread)
{
    SetLastError(5);
    DWORD other = 1;
    std::thread([&] { other = GetLastError(); }).join();
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(GetLastError(), 5u);
}
