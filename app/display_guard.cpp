/*
 * Puts a handler of its own in front of Qt's messages, queues them, and turns a fatal one into a
 * single line by reading the queue back. Construction installs the handler; releasing, by hand or
 * through the destructor, reinstates the earlier one and replays the queue in its order. A Qt
 * message handler is a plain function, so the state lives in file-level variables that all guards
 * share: only one guard may be held at a time.
 */
#include "display_guard.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>

#include "display_end.h"

namespace {

struct KeptMessage {
    QtMsgType Type;
    QString Text;
};

QtMessageHandler previousHandler = nullptr;
QList<KeptMessage> keptMessages;
bool held = false;

// The first quoted word of a message that starts with `opening`, if it does.
QString QuotedAfter(const QString& text, QLatin1String opening) {
    // Section 1 lies between the first two quotes: a message going on with "xcb" in "" gives xcb.
    // Empty means no match or no name.
    return text.startsWith(opening) ? text.section(QLatin1Char('"'), 1, 1) : QString();
}

QString XDisplayFailure(const QString& tried) {
    if (tried.isEmpty())
        return QStringLiteral("no display to show the window on (DISPLAY is not set)");
    return QStringLiteral("cannot open the X display \"%1\"").arg(tried);
}

QString WaylandFailure() {
    return QStringLiteral("no Wayland compositor answers at \"%1\"").arg(WaylandSocket());
}

// What went wrong, from what Qt said while it tried each platform it was asked
// for in turn, and from its last, fatal message.
QString StartFailure(const QString& fatal) {
    // A message ending in "platform plugins are: vnc, xcb." gives "vnc, xcb"; without that phrase
    // the list is empty and is left out below.
    QString available = fatal.section(QLatin1String("platform plugins are: "), 1)
                            .section(QLatin1Char('\n'), 0, 0)
                            .trimmed();
    if (available.endsWith(QLatin1Char('.'))) available.chop(1);
    QStringList failures;
    QString xDisplay;
    for (const KeptMessage& message : keptMessages) {
        const QString& text = message.Text;
        const QLatin1String connecting("could not connect to display");
        if (text.startsWith(connecting)) {
            // Kept for a later xcb failure, as that message does not carry the display's name.
            xDisplay = text.mid(connecting.size()).trimmed();
            continue;
        }
        const QString missing =
            QuotedAfter(text, QLatin1String("Could not find the Qt platform plugin"));
        if (!missing.isEmpty()) {
            QString failure = QStringLiteral("there is no Qt platform plugin \"%1\"").arg(missing);
            if (!available.isEmpty()) failure += QStringLiteral(" (available: %1)").arg(available);
            failures += failure;
            continue;
        }
        const QString failed =
            QuotedAfter(text, QLatin1String("Could not load the Qt platform plugin"));
        if (failed == QLatin1String("xcb")) {
            failures += XDisplayFailure(xDisplay);
        } else if (failed.startsWith(QLatin1String("wayland"))) {
            failures += WaylandFailure();
        } else if (!failed.isEmpty()) {
            failures += QStringLiteral("the Qt platform plugin \"%1\" could not start").arg(failed);
        }
    }
    // A platform that was tried twice is reported once, at its first place.
    failures.removeDuplicates();
    // A plugin that gives up by itself says why in its own fatal message.
    if (failures.isEmpty()) failures += fatal.section(QLatin1Char('\n'), 0, 0).trimmed();
    return failures.join(QStringLiteral("; "));
}

void KeepBack(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // EndForDisplay does not return, so a fatal message is never queued.
    if (type == QtFatalMsg) EndForDisplay(StartFailure(text));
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
    // Put back before the replay, so that a message logged meanwhile does not grow the list being
    // walked.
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
