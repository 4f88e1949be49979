#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs action on the next modal dialog once it is up. Whatever action does - a failed check
// returns from it early - the dialog is closed afterwards, so that the exec() that showed it
// returns and the test reports its failure instead of hanging until the time-out.
inline void When_Modal(std::function<void(QWidget*)> action, int wait_ms = 5000)
{
    QTimer::singleShot(0, [action = std::move(action), wait_ms] {
        const QDeadlineTimer deadline(wait_ms);
        while (!QApplication::activeModalWidget() && !deadline.hasExpired()) {
            QTest::qWait(10);
        }
        QPointer<QWidget> dialog = QApplication::activeModalWidget();
        if (!dialog) {
            QTest::qFail("no modal dialog came up", __FILE__, __LINE__);
            return;
        }
        action(dialog);
        if (dialog && dialog->isVisible()) {
            if (auto* modal = qobject_cast<QDialog*>(dialog.data())) {
                modal->reject();
            } else {
                dialog->close();
            }
        }
    });
}
