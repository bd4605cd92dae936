// The dialog as assistive technology sees it.
#include "accessible.h"

#include <windows.h>
#include <winuser.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

#include "dialogwindow.h"

namespace qivui {
namespace {

bool IsClass(const qivres::DialogItem& item, uint16_t ordinal)
{
    return item.windowClass.isOrdinal && item.windowClass.ordinal == ordinal;
}

// Static text, not an icon, bitmap or frame.
bool IsStaticText(const qivres::DialogItem& item)
{
    if (!IsClass(item, qivres::kClassStatic))
        return false;
    const DWORD type = item.style & 0x1F;
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == 0xB /* SS_SIMPLE */ ||
           type == 0xC /* SS_LEFTNOWORDWRAP */;
}

// A label's text as a name: a single & marks the mnemonic, && is an &.
QString LabelName(const qivres::DialogItem& item)
{
    QString text = item.title.isOrdinal ? QString() : QString::fromStdU16String(item.title.name);
    if (item.style & SS_NOPREFIX)
        return text;
    QString name;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text.at(i) == QLatin1Char('&'))
            continue;
        name += text.at(i);
    }
    return name;
}

// The top-level of a dialog is a plain widget to Qt, which assistive
// technology would take for an unnamed filler.
QAccessibleInterface* DialogInterface(const QString&, QObject* object)
{
    if (auto* w = dynamic_cast<DialogWindow*>(object))
        return new QAccessibleWidget(w, QAccessible::Dialog);
    return nullptr;
}

}  // namespace

void ReportDialogRole()
{
    static const bool installed = [] {
        QAccessible::installFactory(DialogInterface);
        return true;
    }();
    (void)installed;
}

void NameFieldsAfterLabels(const std::vector<qivres::DialogItem>& items, const std::vector<QWidget*>& controls)
{
    for (size_t i = 0; i < items.size() && i < controls.size(); ++i) {
        if (!IsClass(items[i], qivres::kClassEdit) && !IsClass(items[i], qivres::kClassComboBox))
            continue;
        for (size_t j = i; j-- > 0;) {
            if (IsStaticText(items[j])) {
                const QString name = LabelName(items[j]);
                controls[i]->setAccessibleName(name);
                // Qt on Unix names a combo box by its text; its edit part
                // carries the label's name.
                if (auto* combo = qobject_cast<QComboBox*>(controls[i]); combo && combo->lineEdit())
                    combo->lineEdit()->setAccessibleName(name);
                break;
            }
            if ((items[j].style & (WS_GROUP | WS_TABSTOP)) == (WS_GROUP | WS_TABSTOP))
                break;
        }
    }
}

}  // namespace qivui
