// The running dialog window: the modal loop and its end, the dialog
// manager's keys, painting and the close box.
#include "dialogwindow.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QKeyEvent>

#include "combobox.h"
#include "controls.h"
#include "guard.h"
#include "handles.h"
#include "paint.h"
#include "readonlytextview.h"

namespace qivui {
namespace {

bool IsEnter(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

}  // namespace

DialogWindow::DialogWindow(CDialog* dlg) : QWidget(nullptr), m_dlg(dlg)
{
}

DialogWindow::~DialogWindow() = default;

void DialogWindow::FocusFirstTabStop()
{
    for (QWidget* c : m_controls) {
        if ((StyleOf(c) & WS_TABSTOP) && c->isVisible() && c->isEnabled()) {
            c->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

int DialogWindow::Exec()
{
    if (!m_ended)
        m_loop.exec();
    return m_result;
}

void DialogWindow::End(int result)
{
    if (m_ended)
        return;
    m_ended = true;
    m_result = result;
    hide();
    m_loop.exit();
}

void DialogWindow::Command(int id)
{
    Guarded("a dialog command", [&] { m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); });
}

QWidget* DialogWindow::ControlOf(QObject* watched) const
{
    for (QWidget* c : m_controls)
        if (c == watched || (qobject_cast<QComboBox*>(c) && static_cast<QComboBox*>(c)->lineEdit() == watched))
            return c;
    return nullptr;
}

// Enter and Esc as the platform's dialog manager takes them, before the
// control sees them.
bool DialogWindow::HandleDialogKey(QWidget* control, QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (auto* combo = dynamic_cast<ComboBox*>(control); combo && combo->IsListOpen())
        return false;
    if (e->key() == Qt::Key_Escape) {
        Command(IDCANCEL);
        return true;
    }
    if (!IsEnter(e))
        return false;
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        button->click();
        return true;
    }
    if (StyleOf(control) & ES_WANTRETURN) {
        // The multi-line edits keep Enter: the edit makes a line break of
        // it, the read-only view (the read-only edit) nothing.
        if (dynamic_cast<ReadOnlyTextView*>(control))
            return true;
        if (qobject_cast<QPlainTextEdit*>(control))
            return false;
    }
    Command(IDOK);
    return true;
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    QWidget* control = ControlOf(watched);
    if (!control)
        return false;
    bool handled = false;
    Guarded("the dialog's keys", [&] { handled = HandleDialogKey(control, static_cast<QKeyEvent*>(event)); });
    return handled;
}

void DialogWindow::keyPressEvent(QKeyEvent* e)
{
    if (!HandleDialogKey(this, e))
        QWidget::keyPressEvent(e);
}

void DialogWindow::paintEvent(QPaintEvent*)
{
    QWidget* outer = g_paintingWidget;
    g_paintingWidget = this;
    Guarded("painting", [&] { m_dlg->SendMessage(WM_PAINT); });
    g_paintingWidget = outer;
}

// The close box and the system menu's close: WM_CLOSE, which a dialog
// turns into IDCANCEL.
void DialogWindow::closeEvent(QCloseEvent* e)
{
    e->ignore();
    if (!m_ended)
        Guarded("closing", [&] { m_dlg->SendMessage(WM_CLOSE); });
}

}  // namespace qivui
