// Bounds-checked little-endian reading of resource data. Every read past the
// end marks the reader failed and yields zeros, so a parser can read a whole
// record and check once.
#pragma once

#include "resources.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace qivres {

class Reader {
public:
    Reader(const uint8_t* data, size_t size, size_t pos = 0) : m_data(data), m_size(size), m_pos(pos)
    {
        if (pos > size)
            m_ok = false;
    }

    bool Ok() const { return m_ok; }
    size_t Pos() const { return m_pos; }
    size_t Left() const { return m_ok ? m_size - m_pos : 0; }

    uint8_t U8() { return static_cast<uint8_t>(Take(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Take(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Take(4)); }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    int32_t I32() { return static_cast<int32_t>(U32()); }

    bool Skip(size_t n)
    {
        if (!m_ok || n > m_size - m_pos)
            return m_ok = false;
        m_pos += n;
        return true;
    }

    // Moves to the next multiple of four, counted from the start of the data.
    bool Align4() { return Skip((4 - m_pos % 4) % 4); }

    // A NUL-terminated UTF-16 string; the terminator is read, not kept.
    std::u16string String()
    {
        std::u16string s;
        for (;;) {
            const uint16_t c = U16();
            if (!m_ok || c == 0)
                return s;
            s.push_back(static_cast<char16_t>(c));
        }
    }

    // An ordinal (0xFFFF and the number), an empty field (one zero word:
    // ordinal 0 when ordinalWhenEmpty, else an empty string), or a string.
    ResName NameOrOrdinal(bool ordinalWhenEmpty = true)
    {
        const size_t start = m_pos;
        const uint16_t first = U16();
        if (first == 0xFFFF)
            return ResName::Ordinal(U16());
        if (first == 0)
            return ordinalWhenEmpty ? ResName::Ordinal(0) : ResName::String(u"");
        m_pos = start;
        return ResName::String(String());
    }

private:
    uint32_t Take(size_t n)
    {
        if (!m_ok || n > m_size - m_pos) {
            m_ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (size_t i = 0; i < n; ++i)
            v |= static_cast<uint32_t>(m_data[m_pos + i]) << (8 * i);
        m_pos += n;
        return v;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos;
    bool m_ok = true;
};

}  // namespace qivres
