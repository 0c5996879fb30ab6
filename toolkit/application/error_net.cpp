/*
 * Words an escaped exception and shows it in the TApplication's box, or logs it where there is
 * none.
 */
#include "toolkit/application/error_net.h"

#include <QCoreApplication>
#include <QString>

#include "toolkit/application/application.h"

namespace toolkit {

void ShowUnhandledException(const std::exception* error) {
    // Null means the thrown object was no std::exception.
    const QString message =
        error != nullptr ? QString::fromUtf8(error->what()) : QStringLiteral("Unknown error");
    if (auto* application = qobject_cast<TApplication*>(QCoreApplication::instance())) {
        application->ShowException(message);
    } else {
        qCritical("%s", qPrintable(ErrorBoxText(message)));
    }
}

}  // namespace toolkit
