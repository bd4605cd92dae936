// The dialog window made from its template: the font and base units, the
// window styles, one control for each item, and the place on the screen.
#include "dialogwindow.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "accessible.h"
#include "ansi.h"
#include "combobox.h"
#include "controls.h"
#include "fonts.h"
#include "handles.h"
#include "readonlytextview.h"

namespace qivui {
namespace {

// The shell dialog fonts map to the CJK font the system installs, which
// holds the dialog's Chinese texts.
QString FontFamily(const std::u16string& typeface)
{
    QString face = QString::fromStdU16String(typeface);
    static const QStringList shellFonts = {
        QStringLiteral("MS Shell Dlg"), QStringLiteral("MS Shell Dlg 2"), QStringLiteral("MS Sans Serif"),
        QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"), QStringLiteral("SimSun"),
        QStringLiteral("宋体"), QStringLiteral("新宋体"), QString()};
    // Shell font names, matched without regard to case, become the CJK family; any other face is
    // used as named.
    if (shellFonts.contains(face, Qt::CaseInsensitive))
        return CjkFontFamily();
    return face;
}

QString ItemText(const qivres::DialogItem& item)
{
    // An item whose title is a resource ordinal gets no text.
    return item.title.isOrdinal ? QString() : QString::fromStdU16String(item.title.name);
}

}  // namespace

DialogWindow* DialogWindow::Create(CDialog* dlg, const qivres::DialogTemplate& tmpl)
{
    auto* w = new DialogWindow(dlg);

    QFont font = w->font();
    // Without DS_SETFONT the window keeps its default font.
    if (tmpl.style & DS_SETFONT) {
        font.setFamily(FontFamily(tmpl.typeface));
        // A template size of 0 or less falls back to 9 points.
        font.setPointSize(tmpl.pointSize > 0 ? tmpl.pointSize : 9);
        if (tmpl.weight > 0)
            font.setWeight(static_cast<QFont::Weight>(tmpl.weight < 100 ? 100 : tmpl.weight > 900 ? 900 : tmpl.weight));
        font.setItalic(tmpl.italic != 0);
    }
    w->setFont(font);
    // Base units as the platform takes them from the dialog's font: the
    // average width of the alphabet and the font's height.
    QFontMetrics fm(font);
    int alphabet = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Half the average letter width, rounded. An alphabet 364 pixels wide gives 364 / 26 = 14,
    // then (14 + 1) / 2 = 7.
    w->m_baseX = (alphabet / 26 + 1) / 2;
    w->m_baseY = fm.height();

    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    // WS_CAPTION holds two style bits, so both must be set for a title bar.
    if ((tmpl.style & WS_CAPTION) == WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (tmpl.style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // Minimize and maximize buttons appear only together with the system menu.
    if ((tmpl.style & WS_SYSMENU) && (tmpl.style & WS_MINIMIZEBOX))
        flags |= Qt::WindowMinimizeButtonHint;
    if ((tmpl.style & WS_SYSMENU) && (tmpl.style & WS_MAXIMIZEBOX))
        flags |= Qt::WindowMaximizeButtonHint;
    w->setWindowFlags(flags);
    w->setWindowModality(Qt::ApplicationModal);
    w->setWindowTitle(QString::fromStdU16String(tmpl.caption));

    // The template's size is in dialog units; MapDialogRect turns it into pixels.
    QRect client = w->MapDialogRect(0, 0, tmpl.cx, tmpl.cy);
    w->resize(client.size());
    // Without a sizing border the user cannot resize the window.
    if (!(tmpl.style & WS_THICKFRAME))
        w->setFixedSize(client.size());

    // The dialog window itself is registered with control id 0, before its controls.
    RegisterWindow(w, 0, tmpl.style);
    for (const auto& item : tmpl.items) {
        // One item that cannot be made fails the whole dialog: the partly built window is deleted
        // and Create returns null.
        if (!w->MakeControl(item)) {
            delete w;
            return nullptr;
        }
    }

    NameFieldsAfterLabels(tmpl.items, w->m_controls);
    ReportDialogRole();

    // Template order is the tab order.
    QWidget* previous = nullptr;
    // Only WS_TABSTOP controls join the Tab chain, linked in template order.
    for (QWidget* c : w->m_controls) {
        if (!(StyleOf(c) & WS_TABSTOP))
            continue;
        if (previous)
            QWidget::setTabOrder(previous, c);
        previous = c;
    }
    return w;
}

QRect DialogWindow::MapDialogRect(int x, int y, int cx, int cy) const
{
    // A horizontal unit is a quarter of baseX and a vertical one an eighth of baseY. With baseX 7
    // and baseY 16, a cx of 100 is 175 pixels and a cy of 50 is 100 pixels.
    return QRect(MulDiv(x, m_baseX, 4), MulDiv(y, m_baseY, 8), MulDiv(cx, m_baseX, 4), MulDiv(cy, m_baseY, 8));
}

bool DialogWindow::MakeControl(const qivres::DialogItem& item)
{
    // Only predefined classes given by ordinal are made; a class given by name, or an unknown
    // ordinal, fails.
    if (!item.windowClass.isOrdinal)
        return false;
    const DWORD style = item.style;
    QRect rect = MapDialogRect(item.x, item.y, item.cx, item.cy);
    QWidget* control = nullptr;
    switch (item.windowClass.ordinal) {
    case qivres::kClassButton: {
        auto* b = new PushButton(this);
        b->setText(ItemText(item));
        control = b;
        break;
    }
    case qivres::kClassEdit:
        // A multi-line read-only edit becomes a read-only text view and any other multi-line edit
        // a plain-text editor. The rest become single-line edits, which take only digits under
        // ES_NUMBER.
        if ((style & ES_MULTILINE) && (style & ES_READONLY)) {
            auto* v = new ReadOnlyTextView(this);
            if (!(style & WS_VSCROLL))
                v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            if (!(style & WS_HSCROLL))
                v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            v->SetText(ToAnsi(ItemText(item)));
            control = v;
        } else if (style & ES_MULTILINE) {
            auto* e = new MultiLineEdit(this);
            if (!(style & WS_VSCROLL))
                e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            if (!(style & WS_HSCROLL))
                e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // Without ES_AUTOHSCROLL, lines wrap at the widget's width.
            if (!(style & ES_AUTOHSCROLL))
                e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            e->setPlainText(ItemText(item));
            control = e;
        } else {
            auto* e = new LineEdit(this, (style & ES_NUMBER) != 0);
            e->setReadOnly((style & ES_READONLY) != 0);
            // The single-line edit is framed only with WS_BORDER.
            e->setFrame((style & WS_BORDER) != 0);
            e->setText(ItemText(item));
            control = e;
        }
        break;
    case qivres::kClassStatic: {
        auto* l = new QLabel(this);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        // The two lowest style bits pick centre or right alignment; any other value aligns left.
        // The text always starts at the top.
        l->setAlignment(((style & 0x3) == SS_CENTER ? Qt::AlignHCenter : (style & 0x3) == SS_RIGHT ? Qt::AlignRight
                                                                                                   : Qt::AlignLeft) |
                        Qt::AlignTop);
        l->setText(ItemText(item));
        control = l;
        break;
    }
    case qivres::kClassComboBox: {
        // The box takes typed text unless its style is the drop-down list.
        auto* c = new ComboBox(this, (style & 0x3) != CBS_DROPDOWNLIST);
        // The template's height includes the dropped-down list; the box
        // itself is as high as its font needs.
        rect.setHeight(c->sizeHint().height());
        // The embedded line edit is filtered too, and ControlOf maps its key presses back to the
        // combo box.
        if (c->lineEdit())
            c->lineEdit()->installEventFilter(this);
        control = c;
        break;
    }
    default:
        return false;
    }

    control->setGeometry(rect);
    // Labels never take focus. Other controls take Tab focus only with WS_TABSTOP, and click focus
    // otherwise.
    if (qobject_cast<QLabel*>(control))
        control->setFocusPolicy(Qt::NoFocus);
    else
        control->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    control->setEnabled(!(style & WS_DISABLED));
    control->setVisible((style & WS_VISIBLE) != 0);
    // The dialog's eventFilter sees key presses before the control does.
    control->installEventFilter(this);
    // The item's id and style are stored for ControlIdOf and StyleOf, which the Tab order and the
    // dialog keys read.
    RegisterWindow(control, item.id, style);
    m_controls.push_back(control);
    return true;
}

void DialogWindow::PlaceOnScreen(const qivres::DialogTemplate& tmpl)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect();
    // Centred when the template gives position 0,0 or DS_CENTER. A 400×300 frame on a 1920×1040
    // area at the origin gets its corner at (959 − 200, 519 − 150) = (759, 369).
    if ((tmpl.x == 0 && tmpl.y == 0) || (tmpl.style & DS_CENTER)) {
        QRect r = frameGeometry();
        move(area.center() - QPoint(r.width() / 2, r.height() / 2) + (pos() - r.topLeft()));
    } else {
        // Otherwise the template's position, in dialog units, counts from the corner of the
        // available area.
        move(MapDialogRect(tmpl.x, tmpl.y, 0, 0).topLeft() + area.topLeft());
    }
}

}  // namespace qivui
