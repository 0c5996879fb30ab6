/*
 * Runs each of Qt's two scale variables through its own check and unsets the whole variable when
 * that fails; an unset or blank one is left as it is.
 */
#include "scale_settings.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <cerrno>
#include <cmath>
#include <cstdio>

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

}  // namespace

void DropUnusableScaleFactors() {
    DropUnless("QT_SCALE_FACTOR", IsUsableScale);
    DropUnless("QT_SCREEN_SCALE_FACTORS", IsUsableScreenScales);
}
