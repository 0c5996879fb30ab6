#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The lines the program says when it has no display to show its windows on, or
// loses it, from what it found out itself; each is printed as "aquarium: " and the
// line. Nothing here looks at the process, the display or Qt's messages.

// What the program found of one platform plugin Qt was to start, when none started.
struct PlatformFailure {
    enum class Kind {
        NotInstalled,         // no platform plugin of that name
        NoXDisplayNamed,      // DISPLAY is not set
        XDisplayUnreachable,  // no X server answers at DISPLAY
        XDisplayWentAway,     // Qt's connection to it broke while Qt set it up
        NoCompositor,         // no Wayland compositor answers at its socket
        DidNotStart,          // the plugin and its display are there, and it did not start
    };
    QString Plugin;
    Kind What = Kind::DidNotStart;
    QString Where;          // the display or the compositor's socket, where there is one
    QStringList Installed;  // the platform plugins there are, for NotInstalled
};

// One line for every reason found, each said once.
QString StartFailureLine(const QList<PlatformFailure>& failures);

QString XDisplayWentAwayLine(const QString& display, bool duringStartUp);
QString WaylandWentAwayLine(const QString& socket, bool duringStartUp);
// A fatal protocol error the compositor sent: its code, on the object it names
// (`interface` empty where libwayland no longer knows the object).
QString WaylandProtocolErrorLine(const QString& socket, const QString& interface, unsigned object,
                                 unsigned code);

// The program draws with kFewestColourBits or more; Qt's X11 plugin shows black
// windows on a display with fewer.
inline constexpr int kFewestColourBits = 15;
QString TooFewColoursLine(const QString& display, int depth);
