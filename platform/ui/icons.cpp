// Icons of the program's resources, shared as on the platform.
#include "icons.h"

#include <afxwin.h>

#include <map>
#include <string>

#include "resources.h"

// A shared icon of the program's resources, at the large-icon size.
struct HICON__ {
    QImage image;
};

namespace qivui {
namespace {

// The image of the group closest to the wanted size: the smallest one at
// least that large, else the largest.
const qivres::IconImage* PickImage(const std::vector<qivres::IconImage>& images, int size)
{
    const qivres::IconImage* best = nullptr;
    for (const auto& img : images) {
        if (!best)
            best = &img;
        else if (img.width >= size && (best->width < size || img.width < best->width))
            best = &img;
        else if (best->width < size && img.width > best->width)
            best = &img;
    }
    return best;
}

HICON LoadIconGroup(const qivres::ResName& name)
{
    std::vector<qivres::IconImage> images;
    if (!qivres::LoadIconGroup(qivres::ModuleResources(), name, qivres::kLangZhCn, images))
        return nullptr;
    const qivres::IconImage* img = PickImage(images, kIconSize);
    std::vector<uint8_t> rgba;
    if (!img || !qivres::DecodeIconImage(*img, rgba) || img->width <= 0 || img->height <= 0)
        return nullptr;
    QImage decoded(rgba.data(), img->width, img->height, img->width * 4, QImage::Format_RGBA8888);
    auto* icon = new HICON__;
    icon->image = decoded.scaled(kIconSize, kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return icon;
}

}  // namespace

QImage IconImage(HICON icon)
{
    return icon ? icon->image : QImage();
}

}  // namespace qivui

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    // Shared icons are never destroyed, as on the platform.
    static auto* cache = new std::map<UINT, HICON>;
    auto it = cache->find(nIDResource);
    if (it != cache->end())
        return it->second;
    HICON icon = qivui::LoadIconGroup(qivres::ResName::Ordinal(static_cast<uint16_t>(nIDResource)));
    if (icon)
        (*cache)[nIDResource] = icon;
    return icon;
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const
{
    if (IS_INTRESOURCE(lpszResourceName))
        return LoadIcon(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszResourceName)));
    static auto* cache = new std::map<std::string, HICON>;
    std::string key(lpszResourceName);
    auto it = cache->find(key);
    if (it != cache->end())
        return it->second;
    std::u16string name;
    for (char c : key)
        name += static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : static_cast<unsigned char>(c));
    HICON icon = qivui::LoadIconGroup(qivres::ResName::String(name));
    if (icon)
        (*cache)[key] = icon;
    return icon;
}
