// String tables: block n (resource name n) holds strings 16 * (n - 1) to
// 16 * n - 1, each a length in UTF-16 units followed by that many units.
#include "reader.h"
#include "resources.h"

namespace qivres {

bool LoadStringResource(const ResourceFile& res, uint16_t id, uint16_t language, std::u16string& out)
{
    const uint16_t block = static_cast<uint16_t>(id / 16 + 1);
    const ResourceEntry* e = res.Find(ResName::Ordinal(kTypeString), ResName::Ordinal(block), language);
    if (e == nullptr)
        return false;
    Reader r(e->data.data(), e->data.size());
    for (unsigned i = 0; i < id % 16u; ++i)
        r.Skip(size_t{r.U16()} * 2);
    const uint16_t length = r.U16();
    std::u16string s;
    for (uint16_t i = 0; i < length && r.Ok(); ++i)
        s.push_back(static_cast<char16_t>(r.U16()));
    // An empty slot is a string that does not exist.
    if (!r.Ok() || length == 0)
        return false;
    out = std::move(s);
    return true;
}

}  // namespace qivres
