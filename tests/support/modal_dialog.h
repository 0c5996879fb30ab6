#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>
#include <functional>

#include <gtest/gtest.h>

#include "toolkit/controls/option_dialog.h"

// Running a modal dialog in a widget test: the steps run inside the dialog's own
// modal loop once it is active, as a user's input would arrive.
//
//     const int result = RunModal(dialog, [&] { Click(openButton); }, [&] {
//         Click(Row(1, 1));                   // real input, inside the modal loop
//         Click(Ok());
//     });
//     EXPECT_EQ(result, kOk);
//
// `open` shows the dialog modally (a click on the button whose handler shows it,
// or `dialog.exec()`) and returns once the dialog's loop has ended. A dialog the
// steps leave open is closed with kLeftOpen. One ModalWatchdog, made by the test
// program's main, closes a modal window that hangs.

// The dialog results, as the OK button and Cancel give them.
inline constexpr int kOk = toolkit::OptionDialog::kModalResultOk;
inline constexpr int kCancel = toolkit::OptionDialog::kModalResultCancel;
// The result of a dialog that the steps left open.
inline constexpr int kLeftOpen = 99;

// Waits for `window` to be the active window: the application has moved the focus
// into it, which comes after the platform reports it active. Not
// qWaitForWindowActive, which counts a dialog active while its main window is.
inline bool BecomesActive(const QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000);
}

inline int RunModal(QDialog& dialog, const std::function<void()>& open,
                    const std::function<void()>& steps) {
    bool opened = false;
    QObject whileRunning;
    QTimer::singleShot(0, &whileRunning, [&] {
        opened = true;
        if (BecomesActive(&dialog)) {
            steps();
        } else {
            ADD_FAILURE() << "the dialog did not become active";
        }
        // Queued behind whatever the steps queued, such as OK's closing; dropped with
        // `whileRunning` when the loop ends first, so that it never meets a later showing.
        QTimer::singleShot(0, &whileRunning, [&dialog] {
            if (dialog.isVisible()) dialog.done(kLeftOpen);
        });
    });
    open();
    EXPECT_TRUE(opened) << "the dialog was not shown modally";
    EXPECT_FALSE(dialog.isVisible());
    return dialog.result();
}

// A modal window that no test answers would hang the whole run: one left open for
// more than fifteen seconds fails the running test and is closed.
class ModalWatchdog final : public QObject {
public:
    ModalWatchdog() { startTimer(1000); }

protected:
    void timerEvent(QTimerEvent*) override {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal != seen_.data()) {
            seen_ = modal;
            seenFor_ = 0;
            return;
        }
        if (++seenFor_ < 15) return;
        ADD_FAILURE() << "a modal window was left open: " << modal->windowTitle().toStdString();
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
        seenFor_ = 0;
    }

private:
    QPointer<QWidget> seen_;
    int seenFor_ = 0;
};
