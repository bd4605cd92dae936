/*
 * Answers questions about single characters of code page 936 from a table that iconv fills once,
 * on the first call, under std::call_once. The table has a 256-entry map for single bytes and a
 * flat array for byte pairs, where 0 means that pair is no character. PairAt decides from that
 * array whether a byte pair forms one character. AnsiCharBytes and AnsiCharAt build on PairAt, and
 * AnsiToQString walks a buffer with them. If iconv cannot open the conversion, every pair stays 0,
 * so each byte reads alone and each non-ASCII byte reads as "?".
 */
#include "ansichars.h"

#include <iconv.h>

#include <mutex>
#include <vector>

namespace qivui {
namespace {

constexpr int kLeadFirst = 0x81;
constexpr int kTrailFirst = 0x40;
// Trail bytes run from 0x40 to 0xFE, which gives 191 values; leads run from 0x81 to 0xFE, which
// gives 126 rows.
constexpr int kTrails = 0xFF - kTrailFirst;

struct Table {
    char16_t single[256];
    // 0: the two bytes are no character; the lead byte stands alone.
    std::vector<char16_t> pairs = std::vector<char16_t>(static_cast<size_t>((0xFF - kLeadFirst) * kTrails), 0);
};

// One character of 1 or 2 bytes through iconv; 0 when it is none.
char16_t Convert(iconv_t cd, const unsigned char* bytes, size_t n)
{
    char in[2] = {static_cast<char>(bytes[0]), n > 1 ? static_cast<char>(bytes[1]) : '\0'};
    char out[8];
    char* ip = in;
    char* op = out;
    size_t inLeft = n;
    size_t outLeft = sizeof out;
    // Resets the converter's state so that an earlier failed call cannot affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    size_t r = iconv(cd, &ip, &inLeft, &op, &outLeft);
    // Only a full conversion to exactly two output bytes counts, which is one UTF-16 unit; a
    // result that needs four bytes also returns 0.
    if (r == static_cast<size_t>(-1) || inLeft != 0 || sizeof out - outLeft != 2)
        return 0;
    // The bytes are little-endian, so output bytes 0x2D 0x4E become 0x4E2D.
    return static_cast<char16_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
}

const Table& TheTable()
{
    static Table table;
    static std::once_flag once;
    std::call_once(once, [] {
        iconv_t cd = iconv_open("UTF-16LE", "CP936");
        for (int b = 0; b < 256; ++b) {
            const unsigned char byte = static_cast<unsigned char>(b);
            char16_t c = b < 0x80 ? static_cast<char16_t>(b)
                         : cd != reinterpret_cast<iconv_t>(-1) ? Convert(cd, &byte, 1) : 0;
            table.single[b] = c ? c : u'?';
        }
        if (cd == reinterpret_cast<iconv_t>(-1))
            return;
        for (int lead = kLeadFirst; lead < 0xFF; ++lead) {
            for (int trail = kTrailFirst; trail < 0xFF; ++trail) {
                const unsigned char pair[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
                // For example, lead 0x82 with trail 0x41 lands at (0x82 - 0x81) * 191 + (0x41 -
                // 0x40) = 192.
                table.pairs[static_cast<size_t>((lead - kLeadFirst) * kTrails + trail - kTrailFirst)] =
                    Convert(cd, pair, 2);
            }
        }
        iconv_close(cd);
    });
    return table;
}

inline char16_t PairAt(const Table& t, const unsigned char* p, size_t left)
{
    // A lead with no following byte (left < 2), or a byte outside the table's ranges, means no
    // pair, so the caller treats the byte as standing alone.
    if (p[0] < kLeadFirst || p[0] == 0xFF || left < 2 || p[1] < kTrailFirst || p[1] == 0xFF)
        return 0;
    return t.pairs[static_cast<size_t>((p[0] - kLeadFirst) * kTrails + p[1] - kTrailFirst)];
}

}  // namespace

int AnsiCharBytes(const unsigned char* p, size_t left)
{
    if (p[0] < 0x80)
        return 1;
    // A lone 0x80, or a lead whose pair maps to nothing, counts as one byte.
    return PairAt(TheTable(), p, left) ? 2 : 1;
}

char16_t AnsiCharAt(const unsigned char* p, size_t left, int* bytes)
{
    const Table& t = TheTable();
    if (p[0] >= 0x80) {
        if (char16_t c = PairAt(t, p, left)) {
            *bytes = 2;
            return c;
        }
    }
    *bytes = 1;
    return t.single[p[0]];
}

QString AnsiToQString(const char* p, size_t n)
{
    QString out;
    // Each character of one or two bytes yields one UTF-16 unit, so n units are always enough; the
    // truncate call then drops the unused ones.
    out.resize(static_cast<qsizetype>(n));
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    const auto* in = reinterpret_cast<const unsigned char*>(p);
    size_t i = 0;
    qsizetype units = 0;
    while (i < n) {
        if (in[i] < 0x80) {
            o[units++] = in[i++];
            continue;
        }
        int bytes = 1;
        o[units++] = AnsiCharAt(in + i, n - i, &bytes);
        i += static_cast<size_t>(bytes);
    }
    out.truncate(units);
    return out;
}

}  // namespace qivui
