// The compiled resources of qirTester, read from the .res that the build
// makes, and the copy of them linked into this executable.
#include "res_testing.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

extern "C" {
// Start and one-past-end of the resource bytes linked into this executable. Their difference is
// the byte count that the linked-copy test compares with the size of the .res file.
extern const uint8_t qiv_module_resources[];
extern const uint8_t qiv_module_resources_end[];
}

using qivres::ResName;

namespace {

// Window, dialog and control styles, by value.
constexpr uint32_t WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000;
// These are the platform's style bit values. WS_EX_APPWINDOW has the same value as WS_THICKFRAME,
// so it is only ever compared against an extended style field.
constexpr uint32_t WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000, WS_VSCROLL = 0x00200000;
constexpr uint32_t WS_HSCROLL = 0x00100000, WS_SYSMENU = 0x00080000, WS_THICKFRAME = 0x00040000;
constexpr uint32_t WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000, WS_EX_APPWINDOW = 0x00040000;
constexpr uint32_t DS_SETFONT = 0x40, DS_FIXEDSYS = 0x08;
constexpr uint32_t ES_MULTILINE = 0x4, ES_AUTOVSCROLL = 0x40, ES_AUTOHSCROLL = 0x80;
constexpr uint32_t ES_READONLY = 0x800, ES_WANTRETURN = 0x1000, ES_NUMBER = 0x2000;
// SS_LEFT and BS_PUSHBUTTON are zero. ORing them into the expected styles changes nothing; they
// only name the kind of control in the tables below.
constexpr uint32_t SS_LEFT = 0, BS_PUSHBUTTON = 0, CBS_DROPDOWN = 0x2, CBS_SORT = 0x100;
// Ordinal class values that a dialog template uses for the predefined controls. Each is wrapped in
// ResName::Ordinal before being compared with an item's windowClass.
constexpr uint16_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kComboBox = 0x85;

// Language identifiers compared with ResourceEntry::language and passed to the string and icon
// lookups.
constexpr uint16_t kZhCn = 2052, kEnUs = 1033;

// Every test re-reads the .res the build produced and parses it into res. The raw bytes are kept
// as well, so the linked-copy test can compare them with the executable's own copy.
class ProgramResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test runs against an unread or
        // unparsed file.
        bytes = restest::ProgramResBytes();
        ASSERT_FALSE(bytes.empty()) << "cannot read " << QIRTESTER_RES_FILE;
        ASSERT_TRUE(res.Parse(bytes.data(), bytes.size()));
    }
    // Looks up by ordinal type and name with Find's default language argument. A miss records a
    // non-fatal failure and returns an empty entry, so the caller's own checks fail instead of
    // dereferencing null.
    const qivres::ResourceEntry& Entry(uint16_t type, uint16_t name)
    {
        const qivres::ResourceEntry* e = res.Find(ResName::Ordinal(type), ResName::Ordinal(name));
        if (e == nullptr) {
            ADD_FAILURE() << "no resource type " << type << " name " << name;
            // Static, so the returned reference stays valid after the function returns.
            static const qivres::ResourceEntry none;
            return none;
        }
        return *e;
    }

    std::vector<uint8_t> bytes;
    qivres::ResourceFile res;
};

// Compares the whole set of entries by (type, name, language), so both a missing resource and an
// unexpected extra one fail the test.
TEST_F(ProgramResources, AreExactlyTheProgramsOwnInTheirLanguages)
{
    // (type, name, language): the icon image that windres makes of the .ico,
    // its group, the dialog, the string block of 103, the version block and
    // the manifest.
    std::set<std::tuple<uint16_t, uint16_t, uint16_t>> found;
    // The tuples keep only ordinal values, so a string type or name must stop the test here rather
    // than be recorded as a meaningless ordinal.
    for (const qivres::ResourceEntry& e : res.Entries()) {
        ASSERT_TRUE(e.type.isOrdinal);
        ASSERT_TRUE(e.name.isOrdinal);
        found.emplace(e.type.ordinal, e.name.ordinal, e.language);
    }
    const std::set<std::tuple<uint16_t, uint16_t, uint16_t>> expected = {
        {qivres::kTypeIcon, 1, kZhCn},     {qivres::kTypeDialog, 102, kZhCn},
        {qivres::kTypeString, 7, kZhCn},   {qivres::kTypeGroupIcon, 128, kZhCn},
        {qivres::kTypeVersion, 1, kZhCn},  {qivres::kTypeManifest, 1, kEnUs},
    };
    EXPECT_EQ(found, expected);
    // The set collapses repeated triples. The count check catches a second entry that duplicates
    // one already found.
    EXPECT_EQ(res.Entries().size(), expected.size());
}

// One row per control, in template order, with the values the main dialog must decode to.
struct ExpectedControl {
    int32_t id;
    uint16_t windowClass;
    const char16_t* text;
    int16_t x, y, cx, cy;
    uint32_t style;  // besides WS_CHILD | WS_VISIBLE
};

// Shared style groups for the table rows: the two multi-line edits, the single-line edits, the
// labels and the push buttons.
constexpr uint32_t kMultiLine = WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL |
                                ES_AUTOHSCROLL | ES_WANTRETURN;
constexpr uint32_t kSingleLine = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr uint32_t kLabel = SS_LEFT | WS_GROUP;
constexpr uint32_t kPush = BS_PUSHBUTTON | WS_TABSTOP;

// Matched to t.items by index, so the rows must stay in the order the controls appear in the
// template. Labels carry id -1.
const ExpectedControl kControls[] = {
    {1000, kEdit, u"", 8, 48, 241, 72, kMultiLine},
    {1001, kEdit, u"", 8, 135, 241, 73, kMultiLine | ES_READONLY},
    {-1, kStatic, u"返回数据:", 8, 124, 38, 11, kLabel},
    {-1, kStatic, u"发送数据：", 8, 35, 42, 8, kLabel},
    {1002, kButton, u"发送", 266, 133, 57, 14, kPush},
    {1003, kEdit, u"", 266, 75, 56, 15, kSingleLine},
    {-1, kStatic, u"IP地址：", 267, 65, 35, 8, kLabel},
    {-1, kStatic, u"端口号：", 266, 97, 42, 10, kLabel},
    {1004, kEdit, u"", 266, 108, 56, 15, kSingleLine | ES_NUMBER},
    {-1, kStatic, u"QIV:", 8, 7, 17, 8, kLabel},
    {-1, kStatic, u"COM:", 112, 7, 20, 8, kLabel},
    {-1, kStatic, u"SLOT:", 166, 7, 22, 8, kLabel},
    {1007, kButton, u"挂载", 227, 7, 50, 14, kPush},
    {1008, kButton, u"卸载", 280, 7, 50, 14, kPush},
    {1011, kEdit, u"", 133, 7, 30, 12, kSingleLine},
    {1012, kEdit, u"", 189, 7, 29, 12, kSingleLine},
    {1013, kComboBox, u"", 24, 7, 87, 30, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP},
    {1014, kButton, u"搜索", 266, 43, 56, 15, kPush},
};

TEST_F(ProgramResources, MainDialogTemplate)
{
    const qivres::ResourceEntry& e = Entry(qivres::kTypeDialog, 102);
    EXPECT_EQ(e.language, kZhCn);
    qivres::DialogTemplate t;
    ASSERT_TRUE(qivres::ParseDialogEx(e.data, t));

    EXPECT_EQ(t.helpId, 0u);
    EXPECT_EQ(t.exStyle, WS_EX_APPWINDOW);
    EXPECT_EQ(t.style, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT | DS_FIXEDSYS);
    // Comparing the four values as one tuple makes a mismatch print both rectangles whole.
    EXPECT_EQ(std::make_tuple(t.x, t.y, t.cx, t.cy), std::make_tuple(0, 0, 338, 215));
    // An absent menu and the default dialog class are both expected to come back as ordinal 0.
    EXPECT_EQ(t.menu, ResName::Ordinal(0));
    EXPECT_EQ(t.windowClass, ResName::Ordinal(0));
    EXPECT_EQ(t.caption, u"qivTester");
    EXPECT_EQ(t.pointSize, 9);
    EXPECT_EQ(t.weight, 0);
    EXPECT_EQ(t.italic, 0);
    EXPECT_EQ(t.charset, 1);
    EXPECT_EQ(t.typeface, u"MS Shell Dlg");

    ASSERT_EQ(t.items.size(), std::size(kControls));
    for (size_t i = 0; i < t.items.size(); ++i) {
        const qivres::DialogItem& item = t.items[i];
        const ExpectedControl& want = kControls[i];
        // Tags every failure in this iteration with the 1-based control number and its id.
        SCOPED_TRACE("control #" + std::to_string(i + 1) + ", id " + std::to_string(want.id));
        EXPECT_EQ(item.id, want.id);
        EXPECT_EQ(item.windowClass, ResName::Ordinal(want.windowClass));
        // Titles are compared as string names. An empty text is therefore a string of length zero,
        // never an ordinal title.
        EXPECT_EQ(item.title, ResName::String(want.text));
        EXPECT_EQ(std::make_tuple(item.x, item.y, item.cx, item.cy), std::make_tuple(want.x, want.y, want.cx, want.cy));
        // The actual style is streamed in hex so a mismatch can be read bit by bit.
        EXPECT_EQ(item.style, WS_CHILD | WS_VISIBLE | want.style) << std::hex << item.style;
        EXPECT_EQ(item.exStyle, 0u);
        EXPECT_EQ(item.helpId, 0u);
        EXPECT_TRUE(item.creationData.empty());
    }
}

TEST_F(ProgramResources, SocketFailureString)
{
    std::u16string text;
    // String ids live in blocks of 16, and block names start at 1. 103 / 16 = 6, so the id is in
    // block 7, which covers ids 96 to 111. That is the string entry named 7 in the expected set.
    ASSERT_TRUE(qivres::LoadStringResource(res, 103, kZhCn, text));
    EXPECT_EQ(text, u"Windows 套接字初始化失败。");
    // 103 is the program's one string: its neighbours in the block are empty.
    for (uint16_t id : {96, 102, 104, 111})
        EXPECT_FALSE(qivres::LoadStringResource(res, id, kZhCn, text)) << id;
}

TEST_F(ProgramResources, IconGroupIsOneOpaque48x48ImageWithTheStandardPalette)
{
    std::vector<qivres::IconImage> images;
    // Resolves group 128 to the icon images it lists, each holding its own DIB bytes.
    ASSERT_TRUE(qivres::LoadIconGroup(res, ResName::Ordinal(128), kZhCn, images));
    ASSERT_EQ(images.size(), 1u);
    const qivres::IconImage& img = images[0];
    EXPECT_EQ(img.width, 48);
    EXPECT_EQ(img.height, 48);
    EXPECT_EQ(img.bitCount, 4);

    // BITMAPINFOHEADER: 40 bytes, 48 wide, 96 high (XOR and AND), 4 bits, BI_RGB.
    const std::vector<uint8_t>& d = img.data;
    // At least the 40-byte header plus a 16-entry palette of 4 bytes each.
    ASSERT_GE(d.size(), 40u + 64u);
    // Little-endian 32-bit read. The casts on the first and last bytes keep the top shift in
    // unsigned arithmetic.
    auto u32 = [&](size_t at) { return uint32_t(d[at]) | d[at + 1] << 8 | d[at + 2] << 16 | uint32_t(d[at + 3]) << 24; };
    EXPECT_EQ(u32(0), 40u);
    EXPECT_EQ(u32(4), 48u);
    EXPECT_EQ(u32(8), 96u);
    // Low byte of the 16-bit bit count at offset 14.
    EXPECT_EQ(d[14], 4);
    EXPECT_EQ(u32(16), 0u);
    const uint32_t colorsUsed = u32(32);
    // Offset 32 is the palette size field; 0 means the full 16 colours for 4 bits.
    EXPECT_TRUE(colorsUsed == 0 || colorsUsed == 16) << colorsUsed;

    const uint8_t standard[16][3] = {
        {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
        {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
        {0x80, 0x80, 0x80}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
        {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
    };
    for (int i = 0; i < 16; ++i) {
        const uint8_t* q = &d[40 + 4 * i];  // blue, green, red, reserved
        EXPECT_EQ(std::make_tuple(q[2], q[1], q[0], q[3]),
                  std::make_tuple(standard[i][0], standard[i][1], standard[i][2], 0))
            << "palette entry " << i;
    }

    // XOR rows of 24 bytes and AND rows of 8 (48 bits padded to a DWORD).
    const size_t andAt = 40 + 64 + 24 * 48;
    // Worked size: the XOR rows are 48 × 4 bits = 24 bytes, and the AND rows are 48 bits rounded
    // to 64 = 8 bytes. That gives 40 + 64 + 1152 + 384 = 1640 bytes, with nothing after the mask.
    ASSERT_EQ(d.size(), andAt + 8 * 48);
    // A clear mask marks no pixel transparent, which is why every decoded alpha below must be 255.
    EXPECT_TRUE(std::all_of(d.begin() + andAt, d.end(), [](uint8_t b) { return b == 0; })) << "AND mask not clear";

    std::vector<uint8_t> rgba;
    // The decoder yields 4 bytes per pixel, so the loop from index 3 in steps of 4 visits each
    // alpha byte.
    ASSERT_TRUE(qivres::DecodeIconImage(img, rgba));
    ASSERT_EQ(rgba.size(), 48u * 48u * 4u);
    for (size_t i = 3; i < rgba.size(); i += 4)
        ASSERT_EQ(rgba[i], 255) << "pixel " << i / 4 << " not opaque";
}

TEST_F(ProgramResources, VersionBlock)
{
    const qivres::ResourceEntry& e = Entry(qivres::kTypeVersion, 1);
    EXPECT_EQ(e.language, kZhCn);
    qivres::VersionInfo v;
    ASSERT_TRUE(qivres::ParseVersionInfo(e.data, v));
    EXPECT_EQ(v.fileVersionMS, 0x00010000u);
    EXPECT_EQ(v.fileVersionLS, 0x00000001u);
    EXPECT_EQ(v.productVersionMS, 0x00010000u);
    EXPECT_EQ(v.productVersionLS, 0x00000001u);
    EXPECT_EQ(v.fileFlagsMask, 0x3Fu);
    EXPECT_EQ(v.fileFlags, 0x1u);
    EXPECT_EQ(v.fileOS, 0x40004u);
    EXPECT_EQ(v.fileType, 1u);
    EXPECT_EQ(v.fileSubtype, 0u);
    EXPECT_EQ(v.fileDateMS, 0u);
    EXPECT_EQ(v.fileDateLS, 0u);
    // The key is the language and code page in hex; 0x0804 is 2052, kZhCn. The translation at the
    // end holds the same pair with the language in the low word.
    EXPECT_EQ(v.stringTableKey, u"080404B0");

    // In this order; the company, legal and product texts are the project's own.
    const std::pair<const char16_t*, const char16_t*> expected[] = {
        {u"CompanyName", nullptr},        {u"FileDescription", u"qirTester"},
        {u"FileVersion", u"1.0.0.1"},     {u"InternalName", u"qirTester.exe"},
        {u"LegalCopyright", nullptr},     {u"OriginalFilename", u"qirTester.exe"},
        {u"ProductName", nullptr},        {u"ProductVersion", u"1.0.0.1"},
    };
    // Compared by index, so the string order in the block is checked too.
    ASSERT_EQ(v.strings.size(), std::size(expected));
    for (size_t i = 0; i < v.strings.size(); ++i) {
        EXPECT_EQ(v.strings[i].first, expected[i].first);
        // Entries with no fixed text only have to be present and non-empty.
        if (expected[i].second != nullptr)
            EXPECT_EQ(v.strings[i].second, expected[i].second);
        else
            EXPECT_FALSE(v.strings[i].second.empty()) << "entry " << i;
    }
    EXPECT_EQ(v.translations, std::vector<uint32_t>{0x04B00804u});
}

TEST_F(ProgramResources, Manifest)
{
    const qivres::ResourceEntry& e = Entry(qivres::kTypeManifest, 1);
    EXPECT_EQ(e.language, kEnUs);
    const std::vector<uint8_t>& d = e.data;
    ASSERT_GE(d.size(), 3u);
    // The manifest must start with the UTF-8 byte order mark.
    EXPECT_EQ(std::vector<uint8_t>(d.begin(), d.begin() + 3), (std::vector<uint8_t>{0xEF, 0xBB, 0xBF}));

    // Walk the XML: every element by namespace and name.
    QXmlStreamReader xml(QByteArray(reinterpret_cast<const char*>(d.data()), static_cast<int>(d.size())));
    const QString asmV1 = "urn:schemas-microsoft-com:asm.v1", asmV3 = "urn:schemas-microsoft-com:asm.v3";
    const QString settings2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings";
    std::vector<std::string> elements;
    bool asInvoker = false, dpiAware = false;
    while (!xml.atEnd()) {
        // Only start elements are examined; text, comments and end tags are skipped.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // namespaceUri resolves prefixes, so these checks hold whatever prefix the manifest uses.
        // Recorded names drop the namespace.
        const QString ns = xml.namespaceUri().toString(), name = xml.name().toString();
        elements.push_back(name.toStdString());
        if (name == "assembly") {
            EXPECT_EQ(ns, asmV1);
            EXPECT_EQ(xml.attributes().value("manifestVersion"), QString("1.0"));
        } else if (name == "requestedExecutionLevel") {
            EXPECT_EQ(ns, asmV3);
            EXPECT_EQ(xml.attributes().value("level"), QString("asInvoker"));
            EXPECT_EQ(xml.attributes().value("uiAccess"), QString("false"));
            asInvoker = true;
        } else if (name == "dpiAware") {
            EXPECT_EQ(ns, settings2005);
            // readElementText consumes the element up to its end tag.
            EXPECT_EQ(xml.readElementText().trimmed(), QString("true"));
            dpiAware = true;
        } else if (name == "windowsSettings") {
            EXPECT_EQ(ns, asmV3);
        }
    }
    // Checked after the loop, since a malformed or cut-off document ends the loop with an error
    // set.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(asInvoker);
    EXPECT_TRUE(dpiAware);
    // Matched by local name only, in any namespace.
    for (const char* absent : {"dependency", "compatibility"})
        EXPECT_EQ(std::count(elements.begin(), elements.end(), absent), 0) << absent;
}

TEST_F(ProgramResources, LinkedIntoTheExecutableAsTheSameBytes)
{
    // Pointer difference between the two linked symbols gives the byte count.
    const size_t linkedSize = static_cast<size_t>(qiv_module_resources_end - qiv_module_resources);
    ASSERT_EQ(linkedSize, bytes.size());
    EXPECT_EQ(std::memcmp(qiv_module_resources, bytes.data(), bytes.size()), 0);

    const qivres::ResourceFile& module = qivres::ModuleResources();
    // ModuleResources is parsed from the linked bytes, so its entries must match res in both order
    // and content.
    ASSERT_EQ(module.Entries().size(), res.Entries().size());
    for (size_t i = 0; i < res.Entries().size(); ++i) {
        EXPECT_EQ(module.Entries()[i].type, res.Entries()[i].type);
        EXPECT_EQ(module.Entries()[i].name, res.Entries()[i].name);
        EXPECT_EQ(module.Entries()[i].language, res.Entries()[i].language);
        EXPECT_EQ(module.Entries()[i].data, res.Entries()[i].data);
    }
}

}  // namespace
