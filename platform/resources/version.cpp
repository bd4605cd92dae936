// Version resources: a tree of blocks, each a length, a value length, a type
// (1: text, 0: binary), a key, the value and the children, every part
// DWORD-aligned from the start of the resource.
#include "reader.h"
#include "resources.h"

#include <algorithm>

namespace qivres {

namespace {

constexpr uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr size_t kFixedInfoSize = 52;

struct Block {
    std::u16string key;
    uint16_t valueLength = 0;
    uint16_t type = 0;
    size_t valueAt = 0;    // where the value starts
    size_t childrenAt = 0; // where the first child starts
    size_t end = 0;        // one past the block's last byte
};

// The block at pos, which must end within limit.
bool ReadBlock(const std::vector<uint8_t>& d, size_t pos, size_t limit, Block& b)
{
    Reader r(d.data(), limit, pos);
    const uint16_t length = r.U16();
    b.valueLength = r.U16();
    b.type = r.U16();
    b.key = r.String();
    r.Align4();
    if (!r.Ok() || length < r.Pos() - pos || length > limit - pos)
        return false;
    b.end = pos + length;
    b.valueAt = r.Pos();
    // A text value counts UTF-16 units, a binary one bytes. Compilers differ
    // in how they count a text value, so one that overruns its block ends
    // there; every read of it stays within the block anyway.
    const size_t valueBytes = b.type == 1 ? size_t{b.valueLength} * 2 : b.valueLength;
    const size_t valueEnd = b.valueAt + valueBytes;
    b.childrenAt = valueEnd >= b.end ? b.end : std::min(valueEnd + (4 - valueEnd % 4) % 4, b.end);
    return true;
}

// Calls visit for each child of parent; false when one is malformed or visit fails.
template <typename Visit>
bool ForEachChild(const std::vector<uint8_t>& d, const Block& parent, Visit visit)
{
    size_t pos = parent.childrenAt;
    while (pos < parent.end) {
        Block child;
        if (!ReadBlock(d, pos, parent.end, child) || !visit(child))
            return false;
        pos = child.end + (4 - child.end % 4) % 4;
    }
    return true;
}

std::u16string TextValue(const std::vector<uint8_t>& d, const Block& b)
{
    Reader r(d.data(), b.end, b.valueAt);
    std::u16string s;
    for (uint16_t i = 0; i < b.valueLength; ++i) {
        const uint16_t c = r.U16();
        if (!r.Ok() || c == 0)
            break;
        s.push_back(static_cast<char16_t>(c));
    }
    return s;
}

bool ReadFixedInfo(const std::vector<uint8_t>& d, const Block& root, VersionInfo& v)
{
    if (root.valueLength == 0)
        return true;
    Reader r(d.data(), root.end, root.valueAt);
    if (root.valueLength < kFixedInfoSize || r.U32() != kFixedInfoSignature)
        return false;
    r.U32();  // structure version
    v.fileVersionMS = r.U32();
    v.fileVersionLS = r.U32();
    v.productVersionMS = r.U32();
    v.productVersionLS = r.U32();
    v.fileFlagsMask = r.U32();
    v.fileFlags = r.U32();
    v.fileOS = r.U32();
    v.fileType = r.U32();
    v.fileSubtype = r.U32();
    v.fileDateMS = r.U32();
    v.fileDateLS = r.U32();
    return r.Ok();
}

}  // namespace

bool ParseVersionInfo(const std::vector<uint8_t>& data, VersionInfo& out)
{
    Block root;
    VersionInfo v;
    if (!ReadBlock(data, 0, data.size(), root) || root.key != u"VS_VERSION_INFO" || !ReadFixedInfo(data, root, v))
        return false;
    bool haveTable = false;
    const bool ok = ForEachChild(data, root, [&](const Block& info) {
        if (info.key == u"StringFileInfo") {
            return ForEachChild(data, info, [&](const Block& table) {
                // Only the first string table is kept; the program has one.
                if (haveTable)
                    return true;
                haveTable = true;
                v.stringTableKey = table.key;
                return ForEachChild(data, table, [&](const Block& str) {
                    v.strings.emplace_back(str.key, TextValue(data, str));
                    return true;
                });
            });
        }
        if (info.key == u"VarFileInfo") {
            return ForEachChild(data, info, [&](const Block& var) {
                if (var.key != u"Translation")
                    return true;
                Reader r(data.data(), var.end, var.valueAt);
                for (size_t i = 0; i + 4 <= var.valueLength; i += 4)
                    v.translations.push_back(r.U32());
                return r.Ok();
            });
        }
        return true;
    });
    if (!ok)
        return false;
    out = std::move(v);
    return true;
}

}  // namespace qivres
