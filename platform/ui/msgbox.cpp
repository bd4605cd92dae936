// Message boxes: the platform's button sets, icons and owner.
#include "msgbox.h"

#include <afxwin.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <vector>

#include "ansi.h"
#include "dialogwindow.h"
#include "fonts.h"
#include "guard.h"
#include "handles.h"
#include "resources.h"

namespace qivui {
namespace {

// One button of a box: the id returned when it is clicked, and its UTF-8 label.
struct BoxButton {
    int id;
    const char* text;
};

// A platform button set keyed by its MB_ type value, with the buttons in display order and the
// button that Esc clicks.
struct BoxKind {
    UINT type;
    std::vector<BoxButton> buttons;
    int escapeId;  // 0: Esc does nothing
};

const std::vector<BoxKind>& BoxKinds()
{
    static const std::vector<BoxKind> kinds = {
        {MB_OK, {{IDOK, "确定"}}, IDOK},
        {MB_OKCANCEL, {{IDOK, "确定"}, {IDCANCEL, "取消"}}, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {{IDABORT, "中止"}, {IDRETRY, "重试"}, {IDIGNORE, "忽略"}}, 0},
        {MB_YESNOCANCEL, {{IDYES, "是"}, {IDNO, "否"}, {IDCANCEL, "取消"}}, IDCANCEL},
        {MB_YESNO, {{IDYES, "是"}, {IDNO, "否"}}, 0},
        {MB_RETRYCANCEL, {{IDRETRY, "重试"}, {IDCANCEL, "取消"}}, IDCANCEL},
    };
    return kinds;
}

const BoxKind& KindOf(UINT nType)
{
    // Type bits that match no entry fall back to the first kind, a single OK button.
    for (const auto& k : BoxKinds())
        if (k.type == (nType & MB_TYPEMASK))
            return k;
    return BoxKinds().front();
}

struct BoxIcon {
    UINT flag;
    QMessageBox::Icon icon;
};

const BoxIcon& IconOf(UINT nType)
{
    static const BoxIcon icons[] = {
        {0, QMessageBox::NoIcon},
        {MB_ICONHAND, QMessageBox::Critical},
        {MB_ICONQUESTION, QMessageBox::Question},
        {MB_ICONEXCLAMATION, QMessageBox::Warning},
        {MB_ICONASTERISK, QMessageBox::Information},
    };
    // The whole icon field must match an entry; any other value shows no icon.
    for (const auto& i : icons)
        if (i.flag == (nType & MB_ICONMASK))
            return i;
    return icons[0];
}

}  // namespace

int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, UINT nType)
{
    // Without an application no box is shown, and the result 0 is no button id.
    if (!QApplication::instance())
        return 0;
    const BoxKind& kind = KindOf(nType);
    const BoxIcon& icon = IconOf(nType);

    QMessageBox box;
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(icon.icon);
    box.setFont(QFont(CjkFontFamily(), 9));
    box.setWindowModality(Qt::ApplicationModal);
    std::vector<std::pair<QPushButton*, int>> buttons;
    for (const auto& b : kind.buttons) {
        // All buttons share one role; the result comes from comparing the clicked button below.
        QPushButton* pb = box.addButton(QString::fromUtf8(b.text), QMessageBox::AcceptRole);
        buttons.emplace_back(pb, b.id);
        if (b.id == kind.escapeId)
            box.setEscapeButton(pb);
    }
    // The default-button field gives an index: MB_DEFBUTTON2 gives 1, the second button. An index
    // past the last button, such as the third with MB_OKCANCEL, picks the first button.
    size_t def = (nType & MB_DEFMASK) >> 8;
    QPushButton* defaultButton = buttons[def < buttons.size() ? def : 0].first;
    box.setDefaultButton(defaultButton);

    // The owner is disabled while its box is up. The box is not its Qt child,
    // which would disable the box along with it.
    QPointer<QWidget> ownerWindow = owner ? owner->window() : nullptr;
    QPointer<QWidget> focus;
    bool ownerWasEnabled = false;
    if (ownerWindow) {
        // The focused widget is remembered only when it lies in the owner window, so that it can
        // be refocused afterwards.
        QWidget* f = QApplication::focusWidget();
        if (f && f->window() == ownerWindow)
            focus = f;
        // Only an owner that was not explicitly disabled is re-enabled after the box closes.
        ownerWasEnabled = !ownerWindow->testAttribute(Qt::WA_ForceDisabled);
        ownerWindow->setEnabled(false);
        // Creating the native window first lets the box be made transient for the owner, so it
        // stays above it.
        box.winId();
        if (box.windowHandle() && ownerWindow->windowHandle())
            box.windowHandle()->setTransientParent(ownerWindow->windowHandle());
    }

    box.exec();

    // A box closed without a button click returns the Esc button's id, or else the first button's
    // id.
    int result = kind.escapeId ? kind.escapeId : kind.buttons.front().id;
    for (const auto& [pb, id] : buttons)
        if (box.clickedButton() == pb)
            result = id;

    if (ownerWindow && ownerWasEnabled) {
        ownerWindow->setEnabled(true);
        ownerWindow->activateWindow();
        if (focus)
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    return result;
}

int FrameworkMessageBox(const QString& text, UINT nType)
{
    // When no icon is asked for, the yes/no kinds get the question icon and all others the
    // exclamation.
    if ((nType & MB_ICONMASK) == 0) {
        UINT kind = nType & MB_TYPEMASK;
        nType |= (kind == MB_YESNO || kind == MB_YESNOCANCEL) ? MB_ICONQUESTION : MB_ICONEXCLAMATION;
    }
    // The owner is the innermost running modal dialog, else the main window, else none.
    QWidget* owner = ActiveModalDialog();
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        owner = main ? WidgetOf(main->m_hWnd) : nullptr;
    }
    // The caption is the application's name.
    return ShowMessageBox(owner, text, FromAnsi(AfxGetAppName()), nType);
}

}  // namespace qivui

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    // An exception while showing the box leaves the result at 0.
    int result = 0;
    qivui::Guarded("AfxMessageBox", [&] { result = qivui::FrameworkMessageBox(qivui::FromAnsi(lpszText), nType); });
    return result;
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT)
{
    int result = 0;
    qivui::Guarded("AfxMessageBox", [&] {
        // The prompt is read from the Chinese-language string resources by its id.
        std::u16string text;
        qivres::LoadStringResource(qivres::ModuleResources(), static_cast<uint16_t>(nIDPrompt), qivres::kLangZhCn,
                                   text);
        result = qivui::FrameworkMessageBox(QString::fromStdU16String(text), nType);
    });
    return result;
}
