#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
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

// Waits (up to about ten seconds) for a message box to become the active modal
// window, reads it and presses its OK button. Call before the action that shows it.
inline void AnswerErrorBox(SeenErrorBox& seen, int attemptsLeft = 2000) {
    QTimer::singleShot(5, [&seen, attemptsLeft] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            if (attemptsLeft > 0) AnswerErrorBox(seen, attemptsLeft - 1);
            return;
        }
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
