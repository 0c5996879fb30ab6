#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// What the error box showed, read once it was up.
struct SeenErrorBox {
    bool seen = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    bool hasOk = false;
};

// Waits (up to ten seconds) for a message box to become the active modal window,
// reads it and presses its OK button. Call before the action that shows it: the
// wait runs in the first event loop after, the box's own modal loop.
inline void AnswerErrorBox(SeenErrorBox& seen) {
    QTimer::singleShot(0, [&seen] {
        QMessageBox* box = nullptr;
        const bool shown = QTest::qWaitFor(
            [&box] {
                box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box != nullptr;
            },
            10000);
        if (!shown) return;
        seen.seen = true;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttonCount = static_cast<int>(box->buttons().size());
        seen.hasOk = box->button(QMessageBox::Ok) != nullptr;
        if (seen.hasOk) {
            box->button(QMessageBox::Ok)->click();
        } else {
            box->reject();
        }
    });
}
