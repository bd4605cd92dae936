// Extended dialog templates (DIALOGEX).
#include "reader.h"
#include "resources.h"

namespace qivres {

namespace {

constexpr uint32_t kDsSetFont = 0x40;  // DS_SETFONT, also part of DS_SHELLFONT

// Every item starts on a four-byte boundary counted from the start of the template. An empty title
// becomes String(u"") rather than ordinal 0.
bool ReadItem(Reader& r, const uint8_t* data, DialogItem& item)
{
    r.Align4();
    item.helpId = r.U32();
    item.exStyle = r.U32();
    item.style = r.U32();
    item.x = r.I16();
    item.y = r.I16();
    item.cx = r.I16();
    item.cy = r.I16();
    item.id = r.I32();
    item.windowClass = r.NameOrOrdinal();
    item.title = r.NameOrOrdinal(false);
    const uint16_t extra = r.U16();
    const size_t start = r.Pos();
    if (!r.Skip(extra))
        return false;
    // The extra bytes are copied only after Skip has confirmed that they lie inside the data.
    item.creationData.assign(data + start, data + start + extra);
    return true;
}

}  // namespace

bool ParseDialogEx(const std::vector<uint8_t>& data, DialogTemplate& out)
{
    Reader r(data.data(), data.size());
    DialogTemplate t;
    // Version 1 with signature 0xFFFF marks an extended template; any other template fails here.
    const uint16_t dlgVer = r.U16();
    const uint16_t signature = r.U16();
    if (!r.Ok() || dlgVer != 1 || signature != 0xFFFF)
        return false;
    t.helpId = r.U32();
    t.exStyle = r.U32();
    t.style = r.U32();
    const uint16_t count = r.U16();
    t.x = r.I16();
    t.y = r.I16();
    t.cx = r.I16();
    t.cy = r.I16();
    t.menu = r.NameOrOrdinal();
    t.windowClass = r.NameOrOrdinal();
    t.caption = r.String();
    // The font fields are present only when the style has DS_SETFONT.
    if (t.style & kDsSetFont) {
        t.pointSize = r.U16();
        t.weight = r.U16();
        t.italic = r.U8();
        t.charset = r.U8();
        t.typeface = r.String();
    }
    // A read past the end yields zeros, so one check covers the whole header.
    if (!r.Ok())
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        DialogItem item;
        if (!ReadItem(r, data.data(), item))
            return false;
        t.items.push_back(std::move(item));
    }
    // out is assigned only on success, so a failed parse leaves it unchanged.
    out = std::move(t);
    return true;
}

}  // namespace qivres
