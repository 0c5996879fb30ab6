#include "scale_settings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QScreen>
#include <QSize>
#include <QWidget>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include <unistd.h>

namespace {

bool IsUsableScale(const QByteArray& text) {
    bool isNumber = false;
    const double scale = text.trimmed().toDouble(&isNumber);
    return isNumber && std::isfinite(scale) && scale >= kSmallestScale && scale <= kLargestScale;
}

// Each screen's entry is a factor, or a screen's name, "=" and a factor.
bool IsUsableScreenScales(const QByteArray& text) {
    for (const QByteArray& entry : text.split(';')) {
        if (entry.trimmed().isEmpty()) continue;
        // Without "=", lastIndexOf gives -1 and the whole entry is checked; "DP-1=1.5" has it at
        // 4, so "1.5" is. One bad entry fails the whole list.
        if (!IsUsableScale(entry.mid(entry.lastIndexOf('=') + 1))) return false;
    }
    return true;
}

void DropUnless(const char* variable, bool (*isUsable)(const QByteArray&)) {
    const QByteArray value = qgetenv(variable);
    if (value.trimmed().isEmpty() || isUsable(value)) return;
    std::fprintf(stderr, "%s: %s=\"%s\" is left out: a scale factor is a number from %g to %g\n",
                 program_invocation_short_name, variable, value.constData(), kSmallestScale,
                 kLargestScale);
    qunsetenv(variable);
}

// Qt 6.8 takes a screen's factor below 1 as 1, where Qt 6.4 scaled by it; the
// global factor is taken as it is on both. The smallest screen factor below 1 moves
// into QT_SCALE_FACTOR and each screen's is divided by it, so that every listed
// screen comes at the product the user asked for, with no screen factor below 1.
void MoveScreenScalesBelowOneIntoTheGlobalScale() {
    QList<QByteArray> entries = qgetenv("QT_SCREEN_SCALE_FACTORS").split(';');
    double smallest = 1;
    for (const QByteArray& entry : entries) {
        if (entry.trimmed().isEmpty()) continue;
        smallest = std::min(smallest, entry.mid(entry.lastIndexOf('=') + 1).trimmed().toDouble());
    }
    if (smallest >= 1) return;
    for (QByteArray& entry : entries) {
        if (entry.trimmed().isEmpty()) continue;
        const qsizetype start = entry.lastIndexOf('=') + 1;
        const double factor = entry.mid(start).trimmed().toDouble();
        entry = entry.left(start) + QByteArray::number(factor / smallest, 'g', 17);
    }
    bool isSet = false;
    double global = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&isSet);
    if (!isSet) global = 1;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(global * smallest, 'g', 17));
    qputenv("QT_SCREEN_SCALE_FACTORS", entries.join(';'));
}

// A window manager's frame is not known before it frames the window: room for the
// borders and title bars of the common desktops' themes.
constexpr QSize kFrameRoom(8, 40);

}  // namespace

void DropUnusableScaleFactors() {
    DropUnless("QT_SCALE_FACTOR", IsUsableScale);
    DropUnless("QT_SCREEN_SCALE_FACTORS", IsUsableScreenScales);
    MoveScreenScalesBelowOneIntoTheGlobalScale();
}

void StartAgainAtAScaleTheWindowFits(const QWidget& mainWindow, char* argv[]) {
    const QScreen* screen = mainWindow.screen();
    if (screen == nullptr) return;
    const QSize room = screen->availableGeometry().size();
    const QSize needed = mainWindow.size() + kFrameRoom;
    const double fit = std::min(static_cast<double>(room.width()) / needed.width(),
                                static_cast<double>(room.height()) / needed.height());
    if (fit >= 1) return;
    bool isSet = false;
    double current = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&isSet);
    if (!isSet) current = 1;
    // The screen's own factor and the desktop's dots per inch scale on top of
    // QT_SCALE_FACTOR; together they stay at 1 or more, as Qt 6.4 draws a window
    // scaled below 1 at 1, cut off at its scaled size.
    const double atOne = current / screen->devicePixelRatio();
    const double scale = std::max({atOne, kSmallestScale, std::floor(current * fit * 100) / 100});
    if (scale >= current) return;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    // The program's own file, read from /proc/self/exe: exec'd directly, that link
    // would start whatever runs the program (a tool such as valgrind) without it.
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    execv(program.constData(), argv);
    // Not started again: the program goes on at the scale it has.
    if (isSet) {
        qputenv("QT_SCALE_FACTOR", QByteArray::number(current));
    } else {
        qunsetenv("QT_SCALE_FACTOR");
    }
}
