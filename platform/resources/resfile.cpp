// The .res container: a sequence of entries, each a header (data size, header
// size, type, name, then fixed fields) and its data, both DWORD-aligned. The
// first entry is an empty one that marks the file as a 32-bit .res.
#include "reader.h"
#include "resources.h"

extern "C" {
// Defined by the object library that carries the program's .res; weak so
// that an executable without resources still links.
extern const uint8_t qiv_module_resources[] __attribute__((weak));
extern const uint8_t qiv_module_resources_end[] __attribute__((weak));
}

namespace qivres {

namespace {

struct Header {
    uint32_t dataSize = 0;
    uint32_t headerSize = 0;
    ResourceEntry entry;
};

// The header at pos; false when it does not fit or is inconsistent.
bool ReadHeader(const uint8_t* bytes, size_t size, size_t pos, Header& h)
{
    Reader r(bytes, size, pos);
    h.dataSize = r.U32();
    h.headerSize = r.U32();
    h.entry.type = r.NameOrOrdinal();
    h.entry.name = r.NameOrOrdinal();
    r.Align4();
    h.entry.dataVersion = r.U32();
    h.entry.memoryFlags = r.U16();
    h.entry.language = r.U16();
    h.entry.version = r.U32();
    h.entry.characteristics = r.U32();
    if (!r.Ok() || h.headerSize < r.Pos() - pos)
        return false;
    // Header and data must lie inside the file.
    const size_t left = size - pos;
    return h.headerSize <= left && h.dataSize <= left - h.headerSize;
}

bool IsEmptyMarker(const Header& h)
{
    return h.dataSize == 0 && h.headerSize == 32 && h.entry.type == ResName::Ordinal(0) &&
           h.entry.name == ResName::Ordinal(0);
}

}  // namespace

bool ResourceFile::Parse(const uint8_t* bytes, size_t size)
{
    m_entries.clear();
    if (bytes == nullptr)
        return false;
    std::vector<ResourceEntry> entries;
    size_t pos = 0;
    bool first = true;
    while (pos < size) {
        Header h;
        if (!ReadHeader(bytes, size, pos, h))
            return false;
        if (first) {
            if (!IsEmptyMarker(h))
                return false;
            first = false;
        } else {
            const uint8_t* data = bytes + pos + h.headerSize;
            h.entry.data.assign(data, data + h.dataSize);
            entries.push_back(std::move(h.entry));
        }
        pos += h.headerSize + h.dataSize;
        // The last entry's padding may be missing.
        pos += (4 - pos % 4) % 4;
    }
    if (first)
        return false;
    m_entries = std::move(entries);
    return true;
}

const ResourceEntry* ResourceFile::Find(const ResName& type, const ResName& name, uint16_t language) const
{
    const ResourceEntry* any = nullptr;
    for (const ResourceEntry& e : m_entries) {
        if (!(e.type == type) || !(e.name == name))
            continue;
        if (language == kLangAny || e.language == language)
            return &e;
        if (any == nullptr)
            any = &e;
    }
    return any;
}

const ResourceFile& ModuleResources()
{
    static const ResourceFile module = [] {
        ResourceFile f;
        const uint8_t* begin = qiv_module_resources;
        const uint8_t* end = qiv_module_resources_end;
        if (begin != nullptr && end != nullptr && end > begin)
            f.Parse(begin, static_cast<size_t>(end - begin));
        return f;
    }();
    return module;
}

}  // namespace qivres
