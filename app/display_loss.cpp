#include "display_loss.h"

#include <QString>
#include <QtGlobal>
#include <mutex>

#include "display_end.h"

namespace {

QtMessageHandler passOn = nullptr;

// What Qt's plugins warn when the connection is gone, as the program says it;
// nothing for every other message. The plugins then end the process themselves,
// the X11 one with exit(), which runs the destructors of static objects with the
// application object still alive.
QString DisplayLoss(const QString& text) {
    static const QLatin1String waylandBroke("The Wayland connection broke.");
    static const QLatin1String waylandFailed("The Wayland connection experienced a fatal error: ");
    static const QLatin1String x11Broke("The X11 connection broke");
    if (text.startsWith(waylandBroke)) {
        return QStringLiteral("the Wayland compositor \"%1\" went away").arg(WaylandSocket());
    }
    if (text.startsWith(waylandFailed)) {
        return QStringLiteral("the connection to the Wayland compositor \"%1\" failed: %2")
            .arg(WaylandSocket(), text.mid(waylandFailed.size()));
    }
    if (text.startsWith(x11Broke)) {
        return QStringLiteral("the X display \"%1\" went away")
            .arg(qEnvironmentVariable("DISPLAY"));
    }
    return {};
}

std::mutex ending;

void ReplaceDisplayLoss(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const QString loss = type == QtWarningMsg ? DisplayLoss(text) : QString();
    if (loss.isEmpty()) {
        passOn(type, context, text);
        return;
    }
    // Qt's Wayland plugin can find the connection gone on its event thread and on
    // the main thread at once: the first to come writes the one line, and the
    // process ends while it holds the lock. Nothing is kept between runs, so
    // there is nothing to save.
    ending.lock();
    EndForDisplay(loss);
}

}  // namespace

void InstallDisplayLossReport() {
    passOn = qInstallMessageHandler(ReplaceDisplayLoss);
}
