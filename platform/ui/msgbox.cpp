// Message boxes, and the automation log that test runs of the programs read.
#include "internal.h"

#include <qivplatform/ui_testing.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "resources.h"

namespace qivui {
namespace {

std::unique_ptr<QFile> g_automationLog;

struct BoxButton {
    int id;
    const char* text;
};

struct BoxKind {
    UINT type;
    const char* name;
    std::vector<BoxButton> buttons;
    int escapeId;  // 0: Esc does nothing
};

const std::vector<BoxKind>& BoxKinds()
{
    static const std::vector<BoxKind> kinds = {
        {MB_OK, "ok", {{IDOK, "确定"}}, IDOK},
        {MB_OKCANCEL, "okcancel", {{IDOK, "确定"}, {IDCANCEL, "取消"}}, IDCANCEL},
        {MB_ABORTRETRYIGNORE, "abortretryignore", {{IDABORT, "中止"}, {IDRETRY, "重试"}, {IDIGNORE, "忽略"}}, 0},
        {MB_YESNOCANCEL, "yesnocancel", {{IDYES, "是"}, {IDNO, "否"}, {IDCANCEL, "取消"}}, IDCANCEL},
        {MB_YESNO, "yesno", {{IDYES, "是"}, {IDNO, "否"}}, 0},
        {MB_RETRYCANCEL, "retrycancel", {{IDRETRY, "重试"}, {IDCANCEL, "取消"}}, IDCANCEL},
    };
    return kinds;
}

const BoxKind& KindOf(UINT nType)
{
    for (const auto& k : BoxKinds())
        if (k.type == (nType & MB_TYPEMASK))
            return k;
    return BoxKinds().front();
}

struct BoxIcon {
    UINT flag;
    const char* name;
    QMessageBox::Icon icon;
};

const BoxIcon& IconOf(UINT nType)
{
    static const BoxIcon icons[] = {
        {0, "none", QMessageBox::NoIcon},
        {MB_ICONHAND, "error", QMessageBox::Critical},
        {MB_ICONQUESTION, "question", QMessageBox::Question},
        {MB_ICONEXCLAMATION, "exclamation", QMessageBox::Warning},
        {MB_ICONASTERISK, "information", QMessageBox::Information},
    };
    for (const auto& i : icons)
        if (i.flag == (nType & MB_ICONMASK))
            return i;
    return icons[0];
}

QString Escaped(QString field)
{
    field.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    field.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    field.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    field.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return field;
}

}  // namespace

bool Automating()
{
    return g_automationLog != nullptr;
}

void AutomationLine(const QStringList& fields)
{
    if (!g_automationLog)
        return;
    QStringList escaped;
    for (const QString& f : fields)
        escaped << Escaped(f);
    g_automationLog->write((escaped.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
    g_automationLog->flush();
}

int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, UINT nType)
{
    if (!QApplication::instance())
        return 0;
    const BoxKind& kind = KindOf(nType);
    const BoxIcon& icon = IconOf(nType);

    QMessageBox box;
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(icon.icon);
    box.setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
    box.setWindowModality(Qt::ApplicationModal);
    std::vector<std::pair<QPushButton*, int>> buttons;
    for (const auto& b : kind.buttons) {
        QPushButton* pb = box.addButton(QString::fromUtf8(b.text), QMessageBox::AcceptRole);
        buttons.emplace_back(pb, b.id);
        if (b.id == kind.escapeId)
            box.setEscapeButton(pb);
    }
    size_t def = (nType & MB_DEFMASK) >> 8;
    QPushButton* defaultButton = buttons[def < buttons.size() ? def : 0].first;
    box.setDefaultButton(defaultButton);

    // The owner is disabled while its box is up. The box is not its Qt child,
    // which would disable the box along with it.
    QPointer<QWidget> ownerWindow = owner ? owner->window() : nullptr;
    QPointer<QWidget> focus;
    bool ownerWasEnabled = false;
    if (ownerWindow) {
        QWidget* f = QApplication::focusWidget();
        if (f && f->window() == ownerWindow)
            focus = f;
        ownerWasEnabled = !ownerWindow->testAttribute(Qt::WA_ForceDisabled);
        ownerWindow->setEnabled(false);
        box.winId();
        if (box.windowHandle() && ownerWindow->windowHandle())
            box.windowHandle()->setTransientParent(ownerWindow->windowHandle());
    }

    if (Automating()) {
        AutomationLine({QStringLiteral("messagebox"), caption, text, QString::fromLatin1(icon.name),
                        QString::fromLatin1(kind.name)});
        QTimer::singleShot(0, defaultButton, [defaultButton] { defaultButton->click(); });
    }
    box.exec();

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
    if ((nType & MB_ICONMASK) == 0) {
        UINT kind = nType & MB_TYPEMASK;
        nType |= (kind == MB_YESNO || kind == MB_YESNOCANCEL) ? MB_ICONQUESTION : MB_ICONEXCLAMATION;
    }
    QWidget* owner = ActiveModalDialog();
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        owner = main ? WidgetOf(main->m_hWnd) : nullptr;
    }
    return ShowMessageBox(owner, text, FromAnsi(AfxGetAppName()), nType);
}

}  // namespace qivui

void qivui::testing::SetAutomationLog(const char* path)
{
    if (!path || !*path) {
        g_automationLog.reset();
        return;
    }
    auto file = std::make_unique<QFile>(QString::fromLocal8Bit(path));
    if (file->open(QIODevice::WriteOnly | QIODevice::Append))
        g_automationLog = std::move(file);
}

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    int result = 0;
    qivui::Guarded("AfxMessageBox", [&] { result = qivui::FrameworkMessageBox(qivui::FromAnsi(lpszText), nType); });
    return result;
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT)
{
    int result = 0;
    qivui::Guarded("AfxMessageBox", [&] {
        std::u16string text;
        qivres::LoadStringResource(qivres::ModuleResources(), static_cast<uint16_t>(nIDPrompt), qivres::kLangZhCn,
                                   text);
        result = qivui::FrameworkMessageBox(QString::fromStdU16String(text), nType);
    });
    return result;
}
