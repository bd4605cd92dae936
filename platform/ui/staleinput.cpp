// Dropping input that was queued while its control was disabled.
//
// On X11 every input event carries the server's time of the event. When a
// control is enabled again, the layer takes the server's time then, by a
// round trip on an X connection of its own (a property change on a window
// of its own, whose PropertyNotify carries the time), and keeps it with the
// widget. An application-wide event filter then drops mouse and key input
// for the widget, or anything inside it, that is older: it was queued while
// the control was disabled. Nothing is dispatched while deciding, so no
// other handler runs early. Other platforms queue no input behind a blocked
// thread the same way (and give no server time), so nothing is dropped there.
#include "staleinput.h"

#include <QApplication>
#include <QInputEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include <xcb/xcb.h>

namespace qivui {
namespace {

const char kEnabledAt[] = "qiv_enabled_at";

class ServerClock {
public:
    ~ServerClock()
    {
        if (m_conn)
            xcb_disconnect(m_conn);
    }

    // The X server's time now; nothing when there is no X server.
    std::optional<uint32_t> Now()
    {
        if (!Open())
            return std::nullopt;
        xcb_change_property(m_conn, XCB_PROP_MODE_APPEND, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(m_conn);
        while (xcb_generic_event_t* ev = xcb_wait_for_event(m_conn)) {
            const bool notify = (ev->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
            const uint32_t time = notify ? reinterpret_cast<xcb_property_notify_event_t*>(ev)->time : 0;
            std::free(ev);
            if (notify)
                return time;
        }
        // The connection broke; do not try again.
        m_failed = true;
        return std::nullopt;
    }

private:
    bool Open()
    {
        if (m_conn || m_failed)
            return m_conn && !m_failed;
        m_failed = true;
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return false;
        int screenNumber = 0;
        m_conn = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_conn))
            return false;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_conn));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        if (!it.rem)
            return false;
        m_window = xcb_generate_id(m_conn);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_conn, XCB_COPY_FROM_PARENT, m_window, it.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        m_failed = false;
        return true;
    }

    xcb_connection_t* m_conn = nullptr;
    xcb_window_t m_window = 0;
    bool m_failed = false;
};

ServerClock& Clock()
{
    static ServerClock clock;
    return clock;
}

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

// The widget that input sent to a top-level window goes to: for the mouse
// the one under it. Mouse input is judged here, before Qt gives the focus
// to the widget clicked. Keys are judged when they reach the focus widget.
QWidget* MouseTarget(QWindow* window, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() != window)
            continue;
        const QPointF pos = event->type() == QEvent::Wheel ? static_cast<QWheelEvent*>(event)->position()
                                                           : static_cast<QMouseEvent*>(event)->position();
        QWidget* child = top->childAt(pos.toPoint());
        return child ? child : top;
    }
    return nullptr;
}

// Whether the event is older than the last enabling of the widget or of a
// window that holds it. X times are 32-bit milliseconds that wrap. An event
// in the very millisecond of the enabling is kept: input queued during an
// exchange is older by far, while a click right after the enabling can share
// its millisecond.
bool QueuedWhileDisabled(QWidget* widget, const QInputEvent* event)
{
    const uint32_t time = static_cast<uint32_t>(event->timestamp());
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant at = w->property(kEnabledAt);
        if (at.isValid() && static_cast<int32_t>(time - at.value<uint32_t>()) < 0)
            return true;
    }
    return false;
}

class StaleInputFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!event->spontaneous() || !IsInput(event->type()))
            return false;
        QWidget* target = watched->isWidgetType() ? static_cast<QWidget*>(watched)
                          : watched->isWindowType() ? MouseTarget(static_cast<QWindow*>(watched), event)
                                                    : nullptr;
        return target && QueuedWhileDisabled(target, static_cast<QInputEvent*>(event));
    }
};

void InstallFilterOnce()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new StaleInputFilter(qApp));
}

}  // namespace

void OnEnabledChanged(QWidget* widget, bool enabled)
{
    if (!enabled) {
        // The operator sees at once why the clicks go nowhere: the request
        // that follows blocks the thread before Qt would paint.
        if (widget->isVisible())
            widget->repaint();
        return;
    }
    if (std::optional<uint32_t> now = Clock().Now()) {
        widget->setProperty(kEnabledAt, QVariant::fromValue(*now));
        InstallFilterOnce();
    }
}

}  // namespace qivui
