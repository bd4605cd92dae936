// The resource reader on small files made here and on damaged copies of the
// program's .res: lookups, decoding, and rejection without reading out of
// bounds (these tests are meant to run under AddressSanitizer too).
#include "res_testing.h"

#include <gtest/gtest.h>
#include <random>

using qivres::ResName;
using restest::Put16;
using restest::Put32;
using restest::PutText;

namespace {

// Copies the first n bytes; n must not exceed d.size().
std::vector<uint8_t> Prefix(const std::vector<uint8_t>& d, size_t n) { return {d.begin(), d.begin() + n}; }

// A parse failure is recorded as a non-fatal failure, and the possibly empty file is still
// returned.
qivres::ResourceFile ProgramRes()
{
    const std::vector<uint8_t> bytes = restest::ProgramResBytes();
    qivres::ResourceFile f;
    EXPECT_TRUE(f.Parse(bytes.data(), bytes.size()));
    return f;
}

// The program's .res is parsed once, on the first call, and shared by every later call. A missing
// entry records a failure and yields a static empty vector, so the returned reference always stays
// valid.
const std::vector<uint8_t>& ProgramData(uint16_t type, uint16_t name)
{
    static const qivres::ResourceFile res = ProgramRes();
    static const std::vector<uint8_t> none;
    const qivres::ResourceEntry* e = res.Find(ResName::Ordinal(type), ResName::Ordinal(name));
    EXPECT_NE(e, nullptr) << type << "/" << name;
    return e != nullptr ? e->data : none;
}

TEST(ResourceFile, FindTakesTheLanguageThenTheFirstOfTypeAndName)
{
    restest::ResWriter w;
    // Three ordinal entries, each with a one-byte payload that tells them apart. PutEntry then
    // appends a string-named fourth entry straight into the writer's bytes.
    w.Add(5, 7, 1033, {1}).Add(5, 7, 2052, {2}).Add(6, 7, 2052, {3});
    restest::PutEntry(w.bytes, ResName::String(u"MYTYPE"), ResName::String(u"ONE"), 2052, {4, 5});
    const qivres::ResourceFile f = w.Parse();
    ASSERT_EQ(f.Entries().size(), 4u);

    struct Case {
        ResName type, name;
        uint16_t language;
        int want;  // first data byte, 0: not found
    } cases[] = {
        {ResName::Ordinal(5), ResName::Ordinal(7), 2052, 2},
        {ResName::Ordinal(5), ResName::Ordinal(7), 1033, 1},
        {ResName::Ordinal(5), ResName::Ordinal(7), 1031, 1},
        {ResName::Ordinal(5), ResName::Ordinal(7), qivres::kLangAny, 1},
        {ResName::Ordinal(6), ResName::Ordinal(7), 1033, 3},
        {ResName::Ordinal(5), ResName::Ordinal(8), 2052, 0},
        {ResName::String(u"MYTYPE"), ResName::String(u"ONE"), 2052, 4},
        {ResName::String(u"MYTYPE"), ResName::Ordinal(1), 2052, 0},
    };
    for (const Case& c : cases) {
        // The pointer difference gives the case's index in the array.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // Traced: 5/7 in 1031 has no exact match and falls back to the first 5/7 entry, the 1033
        // one with byte 1. Type 6 in 1033 falls back to its only entry, the 2052 one with byte 3.
        const qivres::ResourceEntry* e = f.Find(c.type, c.name, c.language);
        if (c.want == 0) {
            EXPECT_EQ(e, nullptr);
        } else {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->data.front(), c.want);
        }
    }
    EXPECT_EQ(f.Entries()[3].data, (std::vector<uint8_t>{4, 5}));
    // The memory flags word is kept as read from the entry header.
    EXPECT_EQ(f.Entries()[3].memoryFlags, 0x1030);
}

TEST(ResourceFile, RejectsWhatIsNotAResFile)
{
    const std::vector<uint8_t> good = restest::ResWriter().Add(6, 1, 2052, {1, 2, 3, 4}).bytes;
    // Overwrites a little-endian 32-bit field in a copy of good. Offset 32 is the real entry's
    // data size and 36 its header size, right after the 32-byte empty first entry.
    auto patched = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> b = good;
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(v >> (8 * i));
        return b;
    };
    std::vector<uint8_t> noMarker;
    restest::PutEntry(noMarker, ResName::Ordinal(6), ResName::Ordinal(1), 2052, {1, 2, 3, 4});
    std::vector<uint8_t> trailing = good;
    // A final header whose two sizes say 0 bytes of data and 32 bytes of header, with only these 8
    // bytes present.
    trailing.insert(trailing.end(), {0, 0, 0, 0, 0x20, 0, 0, 0});

    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"empty", {}},
        {"shorter than the marker", Prefix(good, 16)},
        {"no empty first entry", noMarker},
        {"data size past the end", patched(32, 5000)},
        {"header size past the end", patched(36, 5000)},
        {"header size smaller than its fields", patched(36, 12)},
        {"huge data size", patched(32, 0xFFFFFFF0u)},
        {"a partial header at the end", trailing},
    };
    for (const auto& [what, bytes] : cases) {
        qivres::ResourceFile f;
        restest::ResWriter seeded;  // a parse that fails leaves nothing behind
        f = seeded.Parse();
        EXPECT_FALSE(f.Parse(bytes.data(), bytes.size())) << what;
        EXPECT_TRUE(f.Entries().empty()) << what;
    }
    qivres::ResourceFile f;
    // A null buffer of length zero is rejected.
    EXPECT_FALSE(f.Parse(nullptr, 0));
    // The same object parses a valid file after a failed parse.
    EXPECT_TRUE(f.Parse(good.data(), good.size()));
}

TEST(ResourceFile, EveryTruncationOfTheProgramResIsRejectedUnlessAtAnEntryEnd)
{
    const std::vector<uint8_t> bytes = restest::ProgramResBytes();
    ASSERT_FALSE(bytes.empty());
    // Entry ends, from each header's two sizes.
    std::vector<size_t> ends;
    // Each header starts with its data size and header size; the loop needs both fields present.
    // Entries start on 4-byte boundaries: an entry ending at 37 puts the next one at (37 + 3) & ~3
    // = 40.
    for (size_t pos = 0; pos + 8 <= bytes.size();) {
        auto u32 = [&](size_t at) {
            return uint32_t(bytes[at]) | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
        };
        const size_t end = pos + u32(pos) + u32(pos + 4);
        ends.push_back(end);
        pos = (end + 3) & ~size_t{3};
    }
    // For every prefix, Parse must succeed exactly when the cut falls between an entry's last byte
    // and its padded end.
    for (size_t n = 0; n < bytes.size(); ++n) {
        const std::vector<uint8_t> cut = Prefix(bytes, n);
        size_t complete = 0;
        bool boundary = false;
        for (size_t end : ends) {
            if (end <= n) {
                ++complete;
                // The padding after the last entry may be cut, not its data.
                boundary = boundary || n <= ((end + 3) & ~size_t{3});
            }
        }
        qivres::ResourceFile f;
        EXPECT_EQ(f.Parse(cut.data(), cut.size()), boundary) << "length " << n;
        if (boundary) {
            // The empty first entry is counted in complete but never listed in Entries.
            EXPECT_EQ(f.Entries().size(), complete - 1) << "length " << n;
        }
    }
}

// Runs every decoder on every entry of a file; they may fail, never crash.
void DecodeAll(const qivres::ResourceFile& f)
{
    // Every decoder runs on every entry, whatever its type. The icon size is forced to 48 so the
    // DIB decoder gets a plausible geometry.
    for (const qivres::ResourceEntry& e : f.Entries()) {
        qivres::DialogTemplate t;
        qivres::ParseDialogEx(e.data, t);
        qivres::VersionInfo v;
        qivres::ParseVersionInfo(e.data, v);
        qivres::IconImage img;
        img.width = img.height = 48;
        img.data = e.data;
        std::vector<uint8_t> rgba;
        qivres::DecodeIconImage(img, rgba);
    }
    std::u16string s;
    // Ids 96 to 111 cover the program's string block 7.
    for (uint16_t id = 96; id < 112; ++id)
        qivres::LoadStringResource(f, id, qivres::kLangAny, s);
    std::vector<qivres::IconImage> images;
    if (qivres::LoadIconGroup(f, ResName::Ordinal(128), qivres::kLangAny, images)) {
        for (const qivres::IconImage& img : images) {
            std::vector<uint8_t> rgba;
            qivres::DecodeIconImage(img, rgba);
        }
    }
}

TEST(ResourceFile, DamagedCopiesOfTheProgramResDecodeWithoutCrashing)
{
    const std::vector<uint8_t> bytes = restest::ProgramResBytes();
    ASSERT_FALSE(bytes.empty());
    // A fixed seed makes any failing round repeatable.
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<size_t> where(0, bytes.size() - 1);
    const uint8_t values[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> b = bytes;
        // Round r changes 1 + r % 4 bytes. Odd rounds write boundary values and even rounds write
        // random bytes.
        for (int k = 0; k < 1 + round % 4; ++k)
            b[where(rng)] = round % 2 ? values[rng() % std::size(values)] : static_cast<uint8_t>(rng());
        qivres::ResourceFile f;
        // Only copies that still parse are decoded; parse rejection itself is covered by the tests
        // above.
        if (f.Parse(b.data(), b.size()))
            DecodeAll(f);
    }
}

TEST(ParseDialogEx, EveryTruncationOfTheMainDialogIsRejected)
{
    const std::vector<uint8_t>& d = ProgramData(qivres::kTypeDialog, 102);
    qivres::DialogTemplate t;
    ASSERT_TRUE(qivres::ParseDialogEx(d, t));
    for (size_t n = 0; n < d.size(); ++n) {
        qivres::DialogTemplate cut;
        // A sentinel caption shows that a failed parse leaves the output untouched rather than
        // half-filled.
        cut.caption = u"untouched";
        EXPECT_FALSE(qivres::ParseDialogEx(Prefix(d, n), cut)) << "length " << n;
        EXPECT_EQ(cut.caption, u"untouched");
    }
}

TEST(ParseDialogEx, NamedClassesOrdinalTitlesCreationDataAndNoFont)
{
    // No DS_SETFONT: no font fields; items start on DWORD boundaries.
    std::vector<uint8_t> d;
    // Version 1, signature 0xFFFF, help id 7, extended style 0x8, then a style of WS_POPUP without
    // DS_SETFONT.
    Put16(d, 1), Put16(d, 0xFFFF), Put32(d, 7), Put32(d, 0x8), Put32(d, 0x80000000);
    // Two items, then the dialog's x, y, cx and cy.
    Put16(d, 2), Put16(d, 1), Put16(d, 2), Put16(d, 30), Put16(d, 40);
    Put16(d, 0xFFFF), Put16(d, 9);  // menu 9
    PutText(d, u"MyClass");
    PutText(d, u"T");
    // Padding before the first item.
    restest::Pad4(d);
    // The id is written as 0xFFFFFFFF and must come back as the signed -1.
    Put32(d, 3), Put32(d, 0x200), Put32(d, 0x50000003), Put16(d, 1), Put16(d, 2), Put16(d, 3), Put16(d, 4);
    Put32(d, 0xFFFFFFFF);
    PutText(d, u"SysLink");
    Put16(d, 0xFFFF), Put16(d, 128);  // an icon's resource id as the title
    // A creation data size of 3, followed by the 3 bytes themselves.
    Put16(d, 3);
    d.insert(d.end(), {0xAA, 0xBB, 0xCC});
    // Padding again, since the next item must also start on a 4-byte boundary.
    restest::Pad4(d);
    Put32(d, 0), Put32(d, 0), Put32(d, 0x50000000), Put16(d, 5), Put16(d, 6), Put16(d, 7), Put16(d, 8);
    Put32(d, 1005);
    // The class is given as ordinal 0x82.
    Put16(d, 0xFFFF), Put16(d, 0x82);
    Put16(d, 0);  // no text
    // A creation data size of zero.
    Put16(d, 0);

    qivres::DialogTemplate t;
    ASSERT_TRUE(qivres::ParseDialogEx(d, t));
    EXPECT_EQ(t.helpId, 7u);
    EXPECT_EQ(t.exStyle, 0x8u);
    EXPECT_EQ(t.menu, ResName::Ordinal(9));
    EXPECT_EQ(t.windowClass, ResName::String(u"MyClass"));
    EXPECT_EQ(t.caption, u"T");
    EXPECT_EQ(t.pointSize, 0);
    EXPECT_TRUE(t.typeface.empty());
    ASSERT_EQ(t.items.size(), 2u);
    EXPECT_EQ(t.items[0].helpId, 3u);
    EXPECT_EQ(t.items[0].exStyle, 0x200u);
    EXPECT_EQ(t.items[0].id, -1);
    EXPECT_EQ(t.items[0].windowClass, ResName::String(u"SysLink"));
    EXPECT_EQ(t.items[0].title, ResName::Ordinal(128));
    EXPECT_EQ(t.items[0].creationData, (std::vector<uint8_t>{0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(t.items[1].id, 1005);
    EXPECT_EQ(t.items[1].windowClass, ResName::Ordinal(0x82));
    EXPECT_EQ(t.items[1].title, ResName::String(u""));
    EXPECT_EQ(std::make_tuple(t.items[1].x, t.items[1].y, t.items[1].cx, t.items[1].cy), std::make_tuple(5, 6, 7, 8));

    // Not an extended template.
    std::vector<uint8_t> plain = d;
    // Bytes 2 and 3 hold the 0xFFFF signature; zeroing them makes this a plain template, which
    // ParseDialogEx rejects.
    plain[2] = plain[3] = 0;
    EXPECT_FALSE(qivres::ParseDialogEx(plain, t));
}

TEST(LoadStringResource, BlocksSlotsAndDamage)
{
    // Block 1 holds ids 0 to 15: "a" at 0, "zz" at 15, the rest empty.
    std::vector<uint8_t> block;
    // Each slot is a UTF-16 length followed by that many code units. An empty slot is a lone zero
    // length.
    Put16(block, 1), Put16(block, 'a');
    for (int i = 1; i < 15; ++i)
        Put16(block, 0);
    Put16(block, 2), Put16(block, 'z'), Put16(block, 'z');
    std::vector<uint8_t> cut = block;
    cut.resize(cut.size() - 2);  // block 2: "a" at 16, "zz" at 31 missing its last unit
    // Name n holds ids 16 × (n − 1) to 16 × n − 1, so name 2 covers ids 16 to 31.
    const qivres::ResourceFile f = restest::ResWriter().Add(6, 1, 2052, block).Add(6, 2, 2052, cut).Parse();

    struct Case {
        uint16_t id;
        const char16_t* want;  // nullptr: not found
    } cases[] = {{0, u"a"}, {15, u"zz"}, {1, nullptr}, {14, nullptr}, {16, u"a"}, {31, nullptr}, {32, nullptr}};
    for (const Case& c : cases) {
        std::u16string s = u"old";
        EXPECT_EQ(qivres::LoadStringResource(f, c.id, 2052, s), c.want != nullptr) << c.id;
        // A failed lookup leaves the output string as it was.
        EXPECT_EQ(s, c.want != nullptr ? c.want : u"old") << c.id;
    }
}

// A DIB icon image of width x height: pixels top row first (palette indexes,
// or 0xAARRGGBB for 24 and 32 bits), a set mask bit marks a transparent pixel.
std::vector<uint8_t> MakeDib(int width, int height, int bits, const std::vector<uint32_t>& palette,
                             const std::vector<uint32_t>& pixels, const std::vector<int>& mask)
{
    std::vector<uint8_t> d;
    // BITMAPINFOHEADER: size 40, width, twice the height, 1 plane, the bit count, no compression.
    Put32(d, 40), Put32(d, width), Put32(d, 2 * height), Put16(d, 1), Put16(d, bits), Put32(d, 0);
    // Image size and resolution are left at zero, followed by the palette size and the
    // important-colour count.
    Put32(d, 0), Put32(d, 0), Put32(d, 0), Put32(d, static_cast<uint32_t>(palette.size())), Put32(d, 0);
    for (uint32_t rgb : palette)
        Put32(d, rgb);  // 0x00RRGGBB is blue, green, red, 0 in memory
    // Rows are padded to whole 32-bit words. At width 3 and 4 bits, the XOR stride is (12 + 31) /
    // 32 × 4 = 4 bytes, and the AND stride is (3 + 31) / 32 × 4 = 4 bytes.
    const size_t xorStride = (width * bits + 31) / 32 * 4, andStride = (width + 31) / 32 * 4;
    // DIB rows are stored bottom row first, while pixels is given top row first.
    for (int y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(xorStride);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[y * width + x];
            if (bits <= 8) {
                const int bit = x * bits;
                // The leftmost pixel takes the high bits. At 4 bits, x = 1 gives bit 4 and a shift
                // of 8 − 4 − 4 = 0, which is the low nibble.
                row[bit / 8] |= static_cast<uint8_t>(p << (8 - bits - bit % 8));
            } else {
                // The low bytes of 0xAARRGGBB go out first as blue, green, red and then alpha. At
                // 24 bits, alpha is dropped.
                for (int k = 0; k < bits / 8; ++k)
                    row[x * bits / 8 + k] = static_cast<uint8_t>(p >> (8 * k));
            }
        }
        d.insert(d.end(), row.begin(), row.end());
    }
    for (int y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(andStride);
        for (int x = 0; x < width; ++x)
            if (mask[y * width + x])
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        d.insert(d.end(), row.begin(), row.end());
    }
    return d;
}

TEST(DecodeIconImage, EachDepthRowsBottomUpAndTheMask)
{
    // 3 x 2: red green blue / white black gray; the middle of the bottom row masked.
    const std::vector<uint32_t> rgb = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
    const std::vector<int> mask = {0, 0, 0, 0, 1, 0};
    // Expected RGBA, top row first. Only the masked bottom-middle pixel has alpha 0.
    const std::vector<uint8_t> want = {
        255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
        255, 255, 255, 255, 0, 0, 0, 0, 128, 128, 128, 255,
    };
    for (int bits : {1, 4, 8, 24, 32}) {
        SCOPED_TRACE(testing::Message() << bits << " bits");
        std::vector<uint32_t> palette, pixels;
        if (bits == 1) {
            // Two colours: the picture in black and white.
            palette = {0x000000, 0xFFFFFF};
            pixels = {1, 0, 0, 1, 0, 0};
        } else if (bits <= 8) {
            palette = rgb;
            pixels = {0, 1, 2, 3, 4, 5};
        } else {
            for (uint32_t c : rgb)
                pixels.push_back(c | 0xFF000000u);
        }
        qivres::IconImage img;
        img.width = 3, img.height = 2, img.bitCount = bits;
        img.data = MakeDib(3, 2, bits, palette, pixels, mask);
        std::vector<uint8_t> out;
        ASSERT_TRUE(qivres::DecodeIconImage(img, out));
        if (bits == 1) {
            EXPECT_EQ(out, (std::vector<uint8_t>{255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255,
                                                 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 255}));
        } else {
            EXPECT_EQ(out, want);
        }
    }
}

TEST(DecodeIconImage, AlphaOf32BitImages)
{
    qivres::IconImage img;
    img.width = 2, img.height = 1, img.bitCount = 32;
    std::vector<uint8_t> out;
    // With an alpha channel, it is the transparency.
    img.data = MakeDib(2, 1, 32, {}, {0x80102030, 0xFF405060}, {0, 0});
    ASSERT_TRUE(qivres::DecodeIconImage(img, out));
    // 0x80102030 decodes to red 0x10, green 0x20, blue 0x30 and alpha 0x80.
    EXPECT_EQ(out, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 0xFF}));
    // All zero: an image from before alpha, opaque but where the mask is set.
    img.data = MakeDib(2, 1, 32, {}, {0x00102030, 0x00405060}, {1, 0});
    ASSERT_TRUE(qivres::DecodeIconImage(img, out));
    EXPECT_EQ(out, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0xFF}));
}

TEST(DecodeIconImage, RejectsDamagedOrForeignImages)
{
    qivres::IconImage base;
    base.width = 3, base.height = 2, base.bitCount = 4;
    // A 3 × 2, 4-bit image with a two-colour palette. Its pixel bytes start at offset 40 + 2 × 4 =
    // 48.
    base.data = MakeDib(3, 2, 4, {0, 0xFFFFFF}, {0, 1, 0, 1, 0, 1}, {0, 0, 0, 0, 0, 0});
    auto with = [&](auto change) {
        qivres::IconImage img = base;
        change(img);
        return img;
    };
    // Offsets patched below: 16 is the compression field, 8 the height (4 becomes the odd 5), 14
    // the bit count, 32 the palette size, and 48 the first pixel byte (0xF0 makes its index 15).
    const std::pair<const char*, qivres::IconImage> cases[] = {
        {"PNG", with([](qivres::IconImage& i) { i.data = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0}; })},
        {"size differs from the group's", with([](qivres::IconImage& i) { i.width = 4; })},
        {"compressed", with([](qivres::IconImage& i) { i.data[16] = 2; })},
        {"odd height", with([](qivres::IconImage& i) { i.data[8] = 5; })},
        {"2 bits", with([](qivres::IconImage& i) { i.data[14] = 2; })},
        {"index past a 2-colour palette", with([](qivres::IconImage& i) { i.data[40 + 8] = 0xF0; })},
        {"palette larger than the depth", with([](qivres::IconImage& i) { i.data[32] = 17; })},
        {"header size past the end", with([](qivres::IconImage& i) { i.data[0] = 0xFF, i.data[3] = 0x7F; })},
    };
    std::vector<uint8_t> out;
    ASSERT_TRUE(qivres::DecodeIconImage(base, out));
    for (const auto& [what, img] : cases)
        EXPECT_FALSE(qivres::DecodeIconImage(img, out)) << what;

    // Every truncation of the program's icon.
    qivres::IconImage icon;
    icon.width = icon.height = 48, icon.bitCount = 4;
    const std::vector<uint8_t>& full = ProgramData(qivres::kTypeIcon, 1);
    // Every prefix, including the empty one, must be rejected.
    for (size_t n = 0; n < full.size(); ++n) {
        icon.data = Prefix(full, n);
        EXPECT_FALSE(qivres::DecodeIconImage(icon, out)) << "length " << n;
    }
}

TEST(LoadIconGroup, ImagesByIdAndDamage)
{
    // Directory header of reserved, type and count, then one 14-byte entry per image: width and
    // height bytes, colour count, reserved, planes, bit count, byte size and image id.
    auto group = [](uint16_t reserved, uint16_t type, uint16_t count, std::vector<std::pair<int, uint16_t>> images) {
        std::vector<uint8_t> d;
        Put16(d, reserved), Put16(d, type), Put16(d, count);
        for (auto [side, id] : images) {
            // A side of 0 stands for 256 in the byte fields.
            d.push_back(static_cast<uint8_t>(side)), d.push_back(static_cast<uint8_t>(side));
            d.push_back(0), d.push_back(0), Put16(d, 1), Put16(d, 32), Put32(d, 4), Put16(d, id);
        }
        return d;
    };
    // Group 10 lists images 2 then 1. Group 11 names the missing image 3, group 12 has type 2,
    // group 13 counts 2 but lists 1, and group 14 does not exist.
    const qivres::ResourceFile f = restest::ResWriter()
                                       .Add(3, 1, 2052, {1, 1, 1, 1})
                                       .Add(3, 2, 2052, {2, 2, 2, 2})
                                       .Add(14, 10, 2052, group(0, 1, 2, {{16, 2}, {0, 1}}))
                                       .Add(14, 11, 2052, group(0, 1, 1, {{16, 3}}))
                                       .Add(14, 12, 2052, group(0, 2, 1, {{16, 1}}))
                                       .Add(14, 13, 2052, group(0, 1, 2, {{16, 1}}))
                                       .Parse();
    std::vector<qivres::IconImage> images;
    ASSERT_TRUE(qivres::LoadIconGroup(f, ResName::Ordinal(10), 2052, images));
    ASSERT_EQ(images.size(), 2u);
    // Images come back in directory order, not in id order.
    EXPECT_EQ(images[0].iconId, 2);
    EXPECT_EQ(images[0].width, 16);
    EXPECT_EQ(images[0].bitCount, 32);
    EXPECT_EQ(images[0].data, (std::vector<uint8_t>{2, 2, 2, 2}));
    EXPECT_EQ(images[1].iconId, 1);
    EXPECT_EQ(images[1].width, 256);  // 0 stands for 256
    EXPECT_EQ(images[1].height, 256);

    const std::pair<uint16_t, const char*> bad[] = {
        {11, "image missing"}, {12, "a cursor directory"}, {13, "fewer entries than counted"}, {14, "no such group"}};
    for (const auto& [name, what] : bad)
        EXPECT_FALSE(qivres::LoadIconGroup(f, ResName::Ordinal(name), 2052, images)) << what;
}

TEST(ParseVersionInfo, DamagedBlocksAreRejected)
{
    const std::vector<uint8_t>& full = ProgramData(qivres::kTypeVersion, 1);
    qivres::VersionInfo v;
    ASSERT_TRUE(qivres::ParseVersionInfo(full, v));
    // Every prefix, including the empty one, must fail.
    for (size_t n = 0; n < full.size(); ++n)
        EXPECT_FALSE(qivres::ParseVersionInfo(Prefix(full, n), v)) << "length " << n;

    // The first child (StringFileInfo) sits after the 40-byte root header and
    // the 52-byte fixed part.
    auto patched = [&](size_t at, uint16_t value) {
        // Overwrites a little-endian 16-bit field in a copy of the block.
        std::vector<uint8_t> d = full;
        d[at] = static_cast<uint8_t>(value), d[at + 1] = static_cast<uint8_t>(value >> 8);
        return d;
    };
    // Offset 40 is the fixed part's signature, and offset 2 the root's value length, set here
    // below 52. Offset 92, that is 40 + 52, is the first child's length.
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"fixed part signature", patched(40, 0x1234)},
        {"fixed part too short", patched(2, 20)},
        {"child longer than its parent", patched(92, 0x7FFF)},
        {"child shorter than its own header", patched(92, 4)},
    };
    for (const auto& [what, d] : cases)
        EXPECT_FALSE(qivres::ParseVersionInfo(d, v)) << what;
}

}  // namespace
