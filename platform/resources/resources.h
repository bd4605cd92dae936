// Resources linked into the executable: the bytes of the .res file that
// windres makes from the program's .rc, found by type, name and language,
// and decoded for the few kinds the layer needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qivres {

// Resource types (the platform's RT_* values).
constexpr uint16_t kTypeCursor = 1;
constexpr uint16_t kTypeIcon = 3;
constexpr uint16_t kTypeDialog = 5;
constexpr uint16_t kTypeString = 6;
constexpr uint16_t kTypeGroupIcon = 14;
constexpr uint16_t kTypeVersion = 16;
constexpr uint16_t kTypeManifest = 24;

constexpr uint16_t kLangAny = 0xFFFF;  // lookup: take the first language found
constexpr uint16_t kLangZhCn = 2052;
constexpr uint16_t kLangEnUs = 1033;

// A type or name: an ordinal, or a string (stored upper-case, as the
// resource compiler stores it).
struct ResName {
    bool isOrdinal = true;
    uint16_t ordinal = 0;
    std::u16string name;

    static ResName Ordinal(uint16_t id) { return ResName{true, id, {}}; }
    static ResName String(std::u16string s) { return ResName{false, 0, std::move(s)}; }
    bool operator==(const ResName& o) const
    {
        return isOrdinal == o.isOrdinal && (isOrdinal ? ordinal == o.ordinal : name == o.name);
    }
};

struct ResourceEntry {
    ResName type;
    ResName name;
    uint16_t language = 0;
    uint16_t memoryFlags = 0;
    uint32_t dataVersion = 0;
    uint32_t version = 0;
    uint32_t characteristics = 0;
    std::vector<uint8_t> data;
};

class ResourceFile {
public:
    // Parses the bytes of a 32-bit .res file; false when they are not one.
    bool Parse(const uint8_t* bytes, size_t size);
    const std::vector<ResourceEntry>& Entries() const { return m_entries; }
    // The entry of that type and name: in the given language when there is
    // one, otherwise the first of that type and name (kLangAny: the first).
    const ResourceEntry* Find(const ResName& type, const ResName& name, uint16_t language = kLangAny) const;

private:
    std::vector<ResourceEntry> m_entries;
};

// The resources linked into this executable (the object library
// qirTester_res); empty when it links none. Parsed once, on first use.
const ResourceFile& ModuleResources();

// Ordinals of the predefined window classes that a template's control may
// name (0x83 list box and 0x84 scroll bar are not made by this layer).
constexpr uint16_t kClassButton = 0x80;
constexpr uint16_t kClassEdit = 0x81;
constexpr uint16_t kClassStatic = 0x82;
constexpr uint16_t kClassComboBox = 0x85;

// A control of an extended dialog template.
struct DialogItem {
    uint32_t helpId = 0;
    uint32_t exStyle = 0;
    uint32_t style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    int32_t id = 0;                 // -1 for controls without one
    ResName windowClass;            // a name, or one of the kClass ordinals above
    ResName title;                  // text (String(u"") when there is none), or an
                                    // ordinal (an icon's resource id)
    std::vector<uint8_t> creationData;
};

// An extended dialog template (DIALOGEX).
struct DialogTemplate {
    uint32_t helpId = 0;
    uint32_t exStyle = 0;
    uint32_t style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    ResName menu;                   // ordinal 0: none
    ResName windowClass;            // ordinal 0: the standard dialog class
    std::u16string caption;
    uint16_t pointSize = 0;         // with DS_SETFONT / DS_SHELLFONT
    uint16_t weight = 0;
    uint8_t italic = 0;
    uint8_t charset = 0;
    std::u16string typeface;
    std::vector<DialogItem> items;
};

// Each decoder below returns false on data that is not of its kind or is cut
// short, and then leaves out as it was.
bool ParseDialogEx(const std::vector<uint8_t>& data, DialogTemplate& out);

// String id of a string table: block id / 16 + 1, entry id % 16. An empty
// entry is a string that does not exist (false).
bool LoadStringResource(const ResourceFile& res, uint16_t id, uint16_t language, std::u16string& out);

// One image of an icon group, as stored in its RT_ICON entry.
struct IconImage {
    uint16_t iconId = 0;
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::vector<uint8_t> data;      // the RT_ICON bytes: BITMAPINFOHEADER, palette, XOR and AND masks (or PNG)
};

bool LoadIconGroup(const ResourceFile& res, const ResName& group, uint16_t language, std::vector<IconImage>& out);

// RGBA pixels (width * height * 4, top row first) of a DIB icon image of 1,
// 4, 8, 24 or 32 bits per pixel, with the AND mask applied as transparency.
bool DecodeIconImage(const IconImage& image, std::vector<uint8_t>& rgba);

// The fixed part and the string table of a version resource.
struct VersionInfo {
    uint32_t fileVersionMS = 0, fileVersionLS = 0;
    uint32_t productVersionMS = 0, productVersionLS = 0;
    uint32_t fileFlagsMask = 0, fileFlags = 0, fileOS = 0, fileType = 0, fileSubtype = 0;
    uint32_t fileDateMS = 0, fileDateLS = 0;
    std::u16string stringTableKey;  // e.g. u"080404B0"
    std::vector<std::pair<std::u16string, std::u16string>> strings;  // in stored order
    std::vector<uint32_t> translations;  // language in the low word, code page in the high word
};

bool ParseVersionInfo(const std::vector<uint8_t>& data, VersionInfo& out);

}  // namespace qivres
