/*
 * Turns what was found out about a display into the wording of one line, without printing or
 * ending anything. A failed start goes through StartFailureLine, which has Reason word each
 * platform tried and joins the results; the other functions each word a single event. The
 * went-away line for X serves both paths, so a loss reads the same wherever it is noticed.
 */
#include "display_failure.h"

namespace {

QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString DuringStartUp(bool duringStartUp) {
    return duringStartUp ? QStringLiteral(" during start-up") : QString();
}

QString Reason(const PlatformFailure& failure) {
    using Kind = PlatformFailure::Kind;
    // There is no default: DidNotStart breaks out to the general wording below, and the other
    // kinds return from their case.
    switch (failure.What) {
        case Kind::NotInstalled: {
            QString line =
                QStringLiteral("there is no Qt platform plugin %1").arg(Quoted(failure.Plugin));
            if (!failure.Installed.isEmpty())
                line += QStringLiteral(" (available: %1)")
                            .arg(failure.Installed.join(QStringLiteral(", ")));
            return line;
        }
        case Kind::NoXDisplayNamed:
            return QStringLiteral("no display to show the window on (DISPLAY is not set)");
        case Kind::XDisplayUnreachable:
            return QStringLiteral("cannot open the X display %1").arg(Quoted(failure.Where));
        case Kind::XDisplayWentAway:
            return XDisplayWentAwayLine(failure.Where, true);
        case Kind::NoCompositor:
            return QStringLiteral("no Wayland compositor answers at %1").arg(Quoted(failure.Where));
        case Kind::DidNotStart:
            break;
    }
    // A plugin that is neither X11 nor Wayland, such as "offscreen", comes with no display to
    // name.
    if (failure.Where.isEmpty())
        return QStringLiteral("the Qt platform plugin %1 could not start")
            .arg(Quoted(failure.Plugin));
    // Both texts go into one arg() call, so a "%2" inside the first is not taken for a
    // placeholder.
    return QStringLiteral("the Qt platform plugin %1 could not start on %2")
        .arg(Quoted(failure.Plugin),
             failure.Plugin == QLatin1String("xcb")
                 ? QStringLiteral("the X display %1").arg(Quoted(failure.Where))
                 : QStringLiteral("the Wayland compositor %1").arg(Quoted(failure.Where)));
}

}  // namespace

QString StartFailureLine(const QList<PlatformFailure>& failures) {
    QStringList reasons;
    for (const PlatformFailure& failure : failures) reasons += Reason(failure);
    // Two plugins can yield the same text: DisplayWatch reports "wayland" and "wayland-egl" both
    // as "wayland", so one missing compositor is said once. The first of equal lines stays, which
    // keeps the order of the list.
    reasons.removeDuplicates();
    return reasons.join(QStringLiteral("; "));
}

QString XDisplayWentAwayLine(const QString& display, bool duringStartUp) {
    return QStringLiteral("the X display %1 went away%2")
        .arg(Quoted(display), DuringStartUp(duringStartUp));
}

QString WaylandWentAwayLine(const QString& socket, bool duringStartUp) {
    return QStringLiteral("the Wayland compositor %1 went away%2")
        .arg(Quoted(socket), DuringStartUp(duringStartUp));
}

QString WaylandProtocolErrorLine(const QString& socket, const QString& interface, unsigned object,
                                 unsigned code) {
    QString line =
        QStringLiteral("the Wayland compositor %1 ended the connection with protocol error %2")
            .arg(Quoted(socket))
            .arg(code);
    // Without an interface the object number is dropped too; with one, the line ends like " on
    // wl_surface@12".
    if (!interface.isEmpty()) line += QStringLiteral(" on %1@%2").arg(interface).arg(object);
    return line;
}

QString TooFewColoursLine(const QString& display, int depth) {
    return QStringLiteral(
               "the X display %1 shows %2-bit colour; the program draws with %3-bit "
               "colour or more")
        .arg(Quoted(display))
        .arg(depth)
        .arg(kFewestColourBits);
}
