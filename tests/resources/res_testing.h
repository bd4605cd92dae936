// Helpers shared by the resource tests: the compiled .res of the program and
// a writer for small .res files made on the spot.
#pragma once

#include <resources.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace restest {

inline std::vector<uint8_t> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> ProgramResBytes() { return ReadFile(QIRTESTER_RES_FILE); }

inline void Put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

inline void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

inline void PutText(std::vector<uint8_t>& b, const std::u16string& s)
{
    for (char16_t c : s)
        Put16(b, c);
    Put16(b, 0);
}

inline void PutName(std::vector<uint8_t>& b, const qivres::ResName& n)
{
    if (n.isOrdinal) {
        Put16(b, 0xFFFF);
        Put16(b, n.ordinal);
    } else {
        PutText(b, n.name);
    }
}

inline void Pad4(std::vector<uint8_t>& b)
{
    while (b.size() % 4)
        b.push_back(0);
}

// One entry of a .res file: header, data, padding.
inline void PutEntry(std::vector<uint8_t>& b, const qivres::ResName& type, const qivres::ResName& name,
                     uint16_t language, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> h;
    PutName(h, type);
    PutName(h, name);
    Pad4(h);
    Put32(h, 0);       // data version
    Put16(h, 0x1030);  // memory flags
    Put16(h, language);
    Put32(h, 0);  // version
    Put32(h, 0);  // characteristics
    Put32(b, static_cast<uint32_t>(data.size()));
    Put32(b, static_cast<uint32_t>(h.size() + 8));
    b.insert(b.end(), h.begin(), h.end());
    b.insert(b.end(), data.begin(), data.end());
    Pad4(b);
}

// A .res file: the empty marker entry, then the given entries.
struct ResWriter {
    std::vector<uint8_t> bytes;
    ResWriter() { PutEntry(bytes, qivres::ResName::Ordinal(0), qivres::ResName::Ordinal(0), 0, {}); }
    ResWriter& Add(uint16_t type, uint16_t name, uint16_t language, const std::vector<uint8_t>& data)
    {
        PutEntry(bytes, qivres::ResName::Ordinal(type), qivres::ResName::Ordinal(name), language, data);
        return *this;
    }
    qivres::ResourceFile Parse() const
    {
        qivres::ResourceFile f;
        f.Parse(bytes.data(), bytes.size());
        return f;
    }
};

}  // namespace restest
