// The automation log: an event filter on the application that sees every
// message box and dialog as it is shown, logs it and answers it.
#include <qivtesting/automation.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "dialogwindow.h"

namespace {

QString Escaped(QString field)
{
    // Backslashes are doubled first; doing that after the other replacements would double the
    // backslash each of them adds.
    field.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    field.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    field.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    field.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return field;
}

QString IconName(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Warning:
        return QStringLiteral("exclamation");
    case QMessageBox::Question:
        return QStringLiteral("question");
    case QMessageBox::Critical:
        return QStringLiteral("error");
    case QMessageBox::Information:
        return QStringLiteral("information");
    // Any other icon value, NoIcon included, is logged as none.
    default:
        return QStringLiteral("none");
    }
}

// Owns the log file. As a child of the application object it is deleted with it, which closes the
// file, unless StopAutomationLog deletes it first.
class AutomationLog : public QObject {
public:
    explicit AutomationLog(std::unique_ptr<QFile> file) : m_file(std::move(file)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Installed on the application, the filter sees events of every object, so only Show
        // events of top-level widgets go on.
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow())
            return false;
        if (auto* box = qobject_cast<QMessageBox*>(widget))
            Answer(box);
        else if (auto* dialog = dynamic_cast<qivui::DialogWindow*>(widget))
            Answer(dialog);
        // Returning false lets the Show event still reach the widget; the filter only watches.
        return false;
    }

private:
    void Line(const QStringList& fields)
    {
        QStringList escaped;
        for (const QString& f : fields)
            escaped << Escaped(f);
        m_file->write((escaped.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
        // Each line is flushed so the file holds every box answered so far, even if the process
        // ends abruptly.
        m_file->flush();
    }

    // The box is shown before its modal loop starts: the answer waits for
    // the loop.
    void Answer(QMessageBox* box)
    {
        QStringList fields{QStringLiteral("messagebox"), box->windowTitle(), box->text(), IconName(box->icon())};
        for (QAbstractButton* b : box->buttons())
            fields << b->text();
        Line(fields);
        // The QPointer turns null if the button is destroyed before the queued click runs. Without
        // a default button the first button is clicked, and a box with no buttons gets no click.
        QPointer<QAbstractButton> answer(box->defaultButton());
        if (!answer && !box->buttons().isEmpty())
            answer = box->buttons().front();
        // The box is the timer's context, so the click is dropped if the box is destroyed first.
        QTimer::singleShot(0, box, [answer] {
            if (answer)
                answer->click();
        });
    }

    void Answer(qivui::DialogWindow* dialog)
    {
        Line({QStringLiteral("dialog"), dialog->windowTitle(), QString::number(dialog->TemplateId())});
        // close() answers as the close box would. With the dialog as context, the call is skipped
        // if the dialog is destroyed before the timer fires.
        QTimer::singleShot(0, dialog, [dialog] { dialog->close(); });
    }

    std::unique_ptr<QFile> m_file;
};

// A QPointer, so it reads null once the application has deleted the log.
QPointer<AutomationLog> g_log;

}  // namespace

bool qivui::testing::StartAutomationLog(const char* path)
{
    // Any earlier log is stopped first, so a second start does not leave two filters writing.
    StopAutomationLog();
    if (!QCoreApplication::instance() || !path || !*path)
        return false;
    auto file = std::make_unique<QFile>(QString::fromLocal8Bit(path));
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    g_log = new AutomationLog(std::move(file));
    // Parented to the application, so it is deleted with it, and its deletion also ends its
    // filtering.
    g_log->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(g_log);
    return true;
}

void qivui::testing::StopAutomationLog()
{
    // With no log running the pointer is null and nothing is deleted.
    delete g_log.data();
}
