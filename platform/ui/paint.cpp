// Icons, paint contexts and system metrics.
#include "internal.h"

#include <qivplatform/ui_testing.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <climits>
#include <map>

#include "resources.h"

// A shared icon of the program's resources, at the large-icon size.
struct HICON__ {
    QImage image;
};

// A paint context: a painter on the window or on a throw-away image.
struct HDC__ {
    QImage scratch;
    QPainter painter;
    bool onWindow = false;
};

namespace qivui {

QWidget* g_paintingWidget = nullptr;

namespace {

constexpr int kIconSize = 32;
constexpr int kSmallIconSize = 16;

qivui::testing::DrawIconCall g_lastDrawIcon;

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

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr)
{
    auto* dc = new HDC__;
    QWidget* widget = qivui::WidgetOf(m_hWnd);
    if (widget && widget == qivui::g_paintingWidget) {
        dc->onWindow = dc->painter.begin(widget);
    } else {
        QSize size = widget ? widget->size().expandedTo(QSize(1, 1)) : QSize(1, 1);
        dc->scratch = QImage(size, QImage::Format_ARGB32_Premultiplied);
        dc->painter.begin(&dc->scratch);
    }
    m_hDC = dc;
}

CPaintDC::~CPaintDC()
{
    if (m_hDC->painter.isActive())
        m_hDC->painter.end();
    delete m_hDC;
}

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon)
{
    qivui::g_lastDrawIcon = {true, x, y, hIcon, hDC && hDC->onWindow};
    if (!hDC || !hIcon || !hDC->painter.isActive())
        return FALSE;
    hDC->painter.drawImage(QPoint(x, y), hIcon->image);
    return TRUE;
}

int GetSystemMetrics(int nIndex)
{
    switch (nIndex) {
    case SM_CXICON:
    case SM_CYICON:
        return qivui::kIconSize;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return qivui::kSmallIconSize;
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return 0;
        return nIndex == SM_CXSCREEN ? screen->geometry().width() : screen->geometry().height();
    }
    default:
        return 0;
    }
}

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
        return -1;
    long long product = static_cast<long long>(nNumber) * nNumerator;
    long long half = (nDenominator < 0 ? -static_cast<long long>(nDenominator) : nDenominator) / 2;
    bool negative = (product < 0) != (nDenominator < 0);
    long long magnitude = (product < 0 ? -product : product) + half;
    long long q = magnitude / (nDenominator < 0 ? -static_cast<long long>(nDenominator) : nDenominator);
    long long result = negative ? -q : q;
    if (result > INT_MAX || result < INT_MIN)
        return -1;
    return static_cast<int>(result);
}

qivui::testing::DrawIconCall qivui::testing::LastDrawIcon()
{
    return qivui::g_lastDrawIcon;
}

void qivui::testing::ResetDrawIcon()
{
    qivui::g_lastDrawIcon = {};
}
