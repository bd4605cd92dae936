// Paint contexts and DrawIcon.
#include "paint.h"

#include <afxwin.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "handles.h"
#include "icons.h"
#include "seams.h"

// A paint context: a painter on the window or on a throw-away image.
struct HDC__ {
    QImage scratch;
    QPainter painter;
    bool onWindow = false;
};

namespace qivui {

QWidget* g_paintingWidget = nullptr;

}  // namespace qivui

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
    qivui::seams::IconDrawn(x, y, hIcon, hDC && hDC->onWindow);
    if (!hDC || !hIcon || !hDC->painter.isActive())
        return FALSE;
    hDC->painter.drawImage(QPoint(x, y), qivui::IconImage(hIcon));
    return TRUE;
}
