#include "display_loss.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <QLatin1String>

namespace {

QtMessageHandler passOn = nullptr;

void Report(const QString& what) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, qPrintable(what));
    std::fflush(stderr);
}

// The socket libwayland connects to when WAYLAND_DISPLAY names none.
QString WaylandDisplay() {
    return qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
}

// Qt's plugins write these warnings when the connection is gone, and then end
// the process themselves: the X11 one with exit(), which runs the destructors of
// static objects with the application object still alive.
bool ReportedAsDisplayLoss(const QString& text) {
    static const QLatin1String waylandBroke("The Wayland connection broke.");
    static const QLatin1String waylandFailed("The Wayland connection experienced a fatal error: ");
    static const QLatin1String x11Broke("The X11 connection broke");
    if (text.startsWith(waylandBroke)) {
        Report(QStringLiteral("the Wayland compositor \"%1\" went away").arg(WaylandDisplay()));
    } else if (text.startsWith(waylandFailed)) {
        Report(QStringLiteral("the connection to the Wayland compositor \"%1\" failed: %2")
                   .arg(WaylandDisplay(), text.mid(waylandFailed.size())));
    } else if (text.startsWith(x11Broke)) {
        Report(
            QStringLiteral("the X display \"%1\" went away").arg(qEnvironmentVariable("DISPLAY")));
    } else {
        return false;
    }
    return true;
}

void ReplaceDisplayLoss(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Nothing is kept between runs, so there is nothing to save: the program
    // ends at once, as it would have.
    if (type == QtWarningMsg && ReportedAsDisplayLoss(text)) std::_Exit(1);
    passOn(type, context, text);
}

}  // namespace

void InstallDisplayLossReport() {
    passOn = qInstallMessageHandler(ReplaceDisplayLoss);
}
