#include <QDialog>
#include <QPointer>
#include <QTimerEvent>
#include <QWidget>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "toolkit/application.h"

namespace {

// A modal window that no test answers would hang the whole run: one left open
// for more than fifteen seconds fails the running test and is closed.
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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    ModalWatchdog watchdog;
    return RUN_ALL_TESTS();
}
