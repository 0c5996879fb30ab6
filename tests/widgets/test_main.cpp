#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "toolkit/application.h"

namespace {

// A modal window that no test answers would hang the whole run: one left open
// for more than fifteen seconds fails the running test and is closed.
void WatchForAbandonedModalWindows() {
    auto* watchdog = new QTimer(QCoreApplication::instance());
    auto* seen = new QPointer<QWidget>();
    auto* seenFor = new int(0);
    QObject::connect(watchdog, &QTimer::timeout, [seen, seenFor] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal != seen->data()) {
            *seen = modal;
            *seenFor = 0;
            return;
        }
        if (++*seenFor < 15) return;
        ADD_FAILURE() << "a modal window was left open: " << modal->windowTitle().toStdString();
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
        *seenFor = 0;
    });
    watchdog->start(1000);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    WatchForAbandonedModalWindows();
    return RUN_ALL_TESTS();
}
