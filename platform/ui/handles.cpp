// Window handles and the objects attached to them.
#include "handles.h"

#include <QObject>
#include <QWidget>
#include <memory>
#include <unordered_map>

namespace qivui {
namespace {

// The state kept for each registered widget, looked up by its address.
struct WindowEntry {
    int ctrlId = 0;
    DWORD style = 0;
    // The object attached for good; it is never owned here.
    CWnd* attached = nullptr;
    // Made by FromHandle when nothing is attached, and owned by this entry.
    std::unique_ptr<CWnd> temporary;
};

std::unordered_map<QWidget*, WindowEntry>& Windows()
{
    // Allocated once and never deleted, so destroyed signals that arrive during shutdown still
    // find the map.
    static auto* windows = new std::unordered_map<QWidget*, WindowEntry>;
    return *windows;
}

WindowEntry* EntryOf(QWidget* widget)
{
    auto it = Windows().find(widget);
    return it == Windows().end() ? nullptr : &it->second;
}

void OnWindowDestroyed(QWidget* widget)
{
    auto it = Windows().find(widget);
    if (it == Windows().end())
        return;
    // Moved out before the erase, so the temporary object lives until its handle has been cleared
    // below.
    std::unique_ptr<CWnd> temporary = std::move(it->second.temporary);
    CWnd* attached = it->second.attached;
    Windows().erase(it);
    for (CWnd* wnd : {attached, temporary.get()}) {
        if (!wnd)
            continue;
        // Both objects lose the handle, and the application's main-window pointer is cleared if it
        // named either one.
        wnd->m_hWnd = nullptr;
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd == wnd)
            app->m_pMainWnd = nullptr;
    }
}

}  // namespace

HWND RegisterWindow(QWidget* widget, int ctrlId, DWORD style)
{
    // Creates the entry, or reuses the existing entry for the same widget.
    WindowEntry& entry = Windows()[widget];
    entry.ctrlId = ctrlId;
    entry.style = style;
    QObject::connect(widget, &QObject::destroyed, [widget] { OnWindowDestroyed(widget); });
    return HandleOf(widget);
}

QWidget* WidgetOf(HWND hWnd)
{
    QWidget* widget = reinterpret_cast<QWidget*>(hWnd);
    // Only a registered widget counts; the handle of a destroyed or unknown widget yields null.
    return hWnd && EntryOf(widget) ? widget : nullptr;
}

int ControlIdOf(QWidget* widget)
{
    WindowEntry* entry = EntryOf(widget);
    return entry ? entry->ctrlId : 0;
}

DWORD StyleOf(QWidget* widget)
{
    WindowEntry* entry = EntryOf(widget);
    return entry ? entry->style : 0;
}

CWnd* AttachedWnd(QWidget* widget)
{
    WindowEntry* entry = EntryOf(widget);
    return entry ? entry->attached : nullptr;
}

void AttachWnd(CWnd* wnd, QWidget* widget)
{
    WindowEntry* entry = EntryOf(widget);
    // An unregistered widget is ignored, and the object keeps its handle.
    if (!entry)
        return;
    entry->attached = wnd;
    wnd->m_hWnd = HandleOf(widget);
}

void DetachWnd(CWnd* wnd)
{
    if (QWidget* widget = WidgetOf(wnd->m_hWnd)) {
        WindowEntry* entry = EntryOf(widget);
        // An entry attached to another object is left alone; this object loses its handle either
        // way.
        if (entry->attached == wnd)
            entry->attached = nullptr;
    }
    wnd->m_hWnd = nullptr;
}

}  // namespace qivui

CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    QWidget* widget = qivui::WidgetOf(hWnd);
    if (!widget)
        return nullptr;
    qivui::WindowEntry* entry = qivui::EntryOf(widget);
    // The attached object comes first. Otherwise one temporary object per window is made once, and
    // every call returns it until the window is destroyed.
    if (entry->attached)
        return entry->attached;
    if (!entry->temporary) {
        entry->temporary = std::make_unique<CWnd>();
        entry->temporary->m_hWnd = hWnd;
    }
    return entry->temporary.get();
}
