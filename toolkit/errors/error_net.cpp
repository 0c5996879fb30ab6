/*
 * Holds one process-wide callback that is handed the text of an escaped exception, with the log as
 * fallback.
 */
#include "toolkit/errors/error_net.h"

#include <QtGlobal>

namespace toolkit {
namespace {

std::function<void(const QString&)>& ErrorBox() {
    // Constructed on the first call, so it is ready even during static initialization.
    static std::function<void(const QString&)> box;
    return box;
}

}  // namespace

QString ErrorBoxText(const QString& message) {
    // "Disk full" becomes "Disk full.", but "Failed!" stays, since "!" sorts below the full stop.
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
    return message;
}

void SetErrorBox(std::function<void(const QString& message)> box) {
    ErrorBox() = std::move(box);
}

void ShowUnhandledException(const std::exception* error) {
    const QString message =
        error != nullptr ? QString::fromUtf8(error->what()) : QStringLiteral("Unknown error");
    if (const auto& box = ErrorBox()) {
        box(message);
    } else {
        qCritical("%s", qPrintable(ErrorBoxText(message)));
    }
}

}  // namespace toolkit
