#include "display_guard.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace {

struct KeptMessage {
    QtMsgType Type;
    QString Text;
};

QtMessageHandler previousHandler = nullptr;
QList<KeptMessage> keptMessages;
bool held = false;

void ReportNoDisplay() {
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("aquarium: no display to show the window on (DISPLAY is not set)\n", stderr);
    } else {
        std::fprintf(
            stderr, "aquarium: cannot open the display \"%s\"\n",
            display.isEmpty() ? qgetenv("WAYLAND_DISPLAY").constData() : display.constData());
    }
    std::fflush(stderr);
}

void KeepBack(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        ReportNoDisplay();
        std::_Exit(1);
    }
    keptMessages.append({type, text});
}

}  // namespace

DisplayGuard::DisplayGuard() {
    previousHandler = qInstallMessageHandler(KeepBack);
    held = true;
}

DisplayGuard::~DisplayGuard() {
    Release();
}

void DisplayGuard::Release() {
    if (!held) return;
    held = false;
    qInstallMessageHandler(previousHandler);
    const QMessageLogContext context;
    for (const KeptMessage& message : keptMessages) {
        if (previousHandler != nullptr) {
            previousHandler(message.Type, context, message.Text);
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(message.Text));
        }
    }
    keptMessages.clear();
}
