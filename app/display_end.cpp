/*
 * Supplies the Wayland socket's name and a failed run's last line, flushed by hand because
 * std::_Exit may skip stdio buffers.
 */
#include "display_end.h"

#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

QString WaylandSocket() {
    return qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
}

void EndForDisplay(const QString& what) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, qPrintable(what));
    std::fflush(stderr);
    std::_Exit(1);
}
