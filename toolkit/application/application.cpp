/*
 * Sets up the application object and ties it to the error net. The constructor derives the title,
 * installs what the windows share and, last, gives the net a box that calls ShowException; the
 * destructor takes it back. Events pass through notify, so what a handler throws is caught there
 * instead of unwinding into Qt's event loop.
 */
#include "toolkit/application/application.h"

#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>

#include "toolkit/application/window_icon.h"
#include "toolkit/controls/accessible.h"
#include "toolkit/desktop/fonts.h"
#include "toolkit/errors/error_net.h"

namespace toolkit {

QString ApplicationTitleFor(const QString& executablePath) {
    QString name = QFileInfo(executablePath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0 starts no extension: ".tool" stays whole, while "FISH.EXE" is cut to "FISH"
    // and then becomes "Fish".
    if (dot > 0) name.truncate(dot);
    if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
    return name;
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      title_(ApplicationTitleFor(applicationFilePath())),
      inputOrder_(*this) {
    setDesktopFileName(QStringLiteral(AQUARIUM_APP_ID));
    setWindowIcon(WindowIcon());
    InstallFontSubstitutes();
    InstallAccessibleInterfaces();
    SetErrorBox([this](const QString& message) { ShowException(message); });
}

TApplication::~TApplication() {
    // The installed lambda captures this, so it must not outlive the object.
    SetErrorBox({});
}

// The last net, for an exception from code that is not run through RunHandler.
bool TApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = true;  // an event whose handler threw counts as handled
    RunHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

const PendingClicks* ApplicationClicks() {
    const auto* application = qobject_cast<const TApplication*>(QCoreApplication::instance());
    return application != nullptr ? &application->Clicks() : nullptr;
}

void TApplication::ShowException(const QString& message) {
    QMessageBox box(QMessageBox::Critical, title_, ErrorBoxText(message), QMessageBox::Ok,
                    activeWindow());
    box.exec();
}

}  // namespace toolkit
