// Icon groups (a directory of images, each naming an RT_ICON entry) and the
// decoding of one DIB icon image: XOR bitmap over an AND mask, rows bottom-up.
#include "reader.h"
#include "resources.h"

#include <algorithm>

namespace qivres {

namespace {

constexpr uint32_t kBiRgb = 0;
constexpr int kMaxIconSide = 256;

bool IsPng(const std::vector<uint8_t>& d)
{
    static const uint8_t sig[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return d.size() >= sizeof sig && std::equal(sig, sig + sizeof sig, d.begin());
}

// Bytes of one row of a bitmap, padded to a DWORD.
size_t Stride(int width, int bits) { return (static_cast<size_t>(width) * bits + 31) / 32 * 4; }

}  // namespace

bool LoadIconGroup(const ResourceFile& res, const ResName& group, uint16_t language, std::vector<IconImage>& out)
{
    const ResourceEntry* dir = res.Find(ResName::Ordinal(kTypeGroupIcon), group, language);
    if (dir == nullptr)
        return false;
    Reader r(dir->data.data(), dir->data.size());
    const uint16_t reserved = r.U16();
    const uint16_t type = r.U16();
    const uint16_t count = r.U16();
    if (!r.Ok() || reserved != 0 || type != 1)
        return false;
    std::vector<IconImage> images;
    for (uint16_t i = 0; i < count; ++i) {
        IconImage img;
        const uint8_t width = r.U8();
        const uint8_t height = r.U8();
        r.U8();  // colour count
        r.U8();  // reserved
        r.U16(); // planes
        img.bitCount = r.U16();
        r.U32(); // bytes in the RT_ICON entry
        img.iconId = r.U16();
        if (!r.Ok())
            return false;
        img.width = width == 0 ? kMaxIconSide : width;
        img.height = height == 0 ? kMaxIconSide : height;
        // The image lives in the group's language when it can.
        const ResourceEntry* icon = res.Find(ResName::Ordinal(kTypeIcon), ResName::Ordinal(img.iconId), dir->language);
        if (icon == nullptr)
            return false;
        img.data = icon->data;
        // A directory entry may leave the depth to the image's own header.
        if (img.bitCount == 0 && !IsPng(img.data))
            img.bitCount = Reader(img.data.data(), img.data.size(), 14).U16();
        images.push_back(std::move(img));
    }
    out = std::move(images);
    return true;
}

bool DecodeIconImage(const IconImage& image, std::vector<uint8_t>& rgba)
{
    const std::vector<uint8_t>& d = image.data;
    if (IsPng(d))
        return false;
    Reader r(d.data(), d.size());
    const uint32_t headerSize = r.U32();
    const int32_t width = r.I32();
    const int32_t doubleHeight = r.I32();
    r.U16();  // planes
    const uint16_t bits = r.U16();
    const uint32_t compression = r.U32();
    r.Skip(12);  // image size, resolution
    const uint32_t colorsUsed = r.U32();
    if (!r.Ok() || headerSize < 40 || compression != kBiRgb)
        return false;
    // The DIB's height covers the XOR bitmap and the AND mask.
    const int32_t height = doubleHeight / 2;
    if (width <= 0 || width > kMaxIconSide || height <= 0 || height > kMaxIconSide || doubleHeight != 2 * height ||
        width != image.width || height != image.height)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;

    size_t paletteSize = 0;
    if (bits <= 8) {
        paletteSize = colorsUsed != 0 ? colorsUsed : (1u << bits);
        if (paletteSize > (1u << bits))
            return false;
    }
    const size_t paletteAt = headerSize;
    const size_t xorAt = paletteAt + paletteSize * 4;
    const size_t xorStride = Stride(width, bits);
    const size_t andStride = Stride(width, 1);
    const size_t andAt = xorAt + xorStride * height;
    if (paletteAt > d.size() || andAt + andStride * height > d.size())
        return false;

    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    bool anyAlpha = false;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = d.data() + xorAt + xorStride * (height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* o = &px[(static_cast<size_t>(y) * width + x) * 4];
            uint8_t b = 0, g = 0, rd = 0, a = 255;
            if (bits <= 8) {
                const size_t bit = static_cast<size_t>(x) * bits;
                const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index >= paletteSize)
                    return false;
                const uint8_t* q = d.data() + paletteAt + index * 4;
                b = q[0], g = q[1], rd = q[2];
            } else {
                const uint8_t* q = row + static_cast<size_t>(x) * (bits / 8);
                b = q[0], g = q[1], rd = q[2];
                if (bits == 32) {
                    a = q[3];
                    anyAlpha = anyAlpha || a != 0;
                }
            }
            o[0] = rd, o[1] = g, o[2] = b, o[3] = a;
        }
    }
    // A 32-bit image whose alpha is all zero predates alpha: opaque but for the mask.
    if (bits == 32 && !anyAlpha) {
        for (size_t i = 3; i < px.size(); i += 4)
            px[i] = 255;
    }
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = d.data() + andAt + andStride * (height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            if (row[x / 8] & (0x80 >> (x % 8)))
                px[(static_cast<size_t>(y) * width + x) * 4 + 3] = 0;
        }
    }
    rgba = std::move(px);
    return true;
}

}  // namespace qivres
