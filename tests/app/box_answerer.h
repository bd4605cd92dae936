// Message boxes in GUI tests: the next modal box is answered from a
// zero-interval timer as soon as it is up, after the test has looked at it.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <memory>

namespace qivtest {

// Calls look with the box while it is up, then clicks its default button
// (its first one when it has none). Gives up after timeoutMs without a box.
inline void AnswerModalBox(std::function<void(QMessageBox&)> look, int timeoutMs)
{
    auto* timer = new QTimer;
    auto deadline = std::make_shared<QDeadlineTimer>(timeoutMs);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) {
            look(*box);
            QAbstractButton* answer = box->defaultButton();
            if (!answer && !box->buttons().isEmpty())
                answer = box->buttons().front();
            if (answer)
                answer->click();
        }
        if (box || deadline->hasExpired())
            timer->deleteLater();
    });
    timer->start(0);
}

}  // namespace qivtest
