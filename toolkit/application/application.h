#pragma once

#include <QApplication>
#include <QString>

#include "toolkit/application/blocked_window_filter.h"

namespace toolkit {

// The application's title: the executable's file name without folder and
// extension, every letter after the first in lower case.
QString ApplicationTitleFor(const QString& executablePath);

// An error message as the error box shows it: a full stop is appended when the
// last character sorts after the full stop, so "." " " and ")" get none.
QString ErrorBoxText(const QString& message);

// The application object. It is also the error net (see error_net.h): an exception
// that escapes an event handler is shown in an error box and the program carries on.
class TApplication final : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    const QString& Title() const { return title_; }

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the error box: error icon, one OK button, the title as caption.
    void ShowException(const QString& message);

private:
    QString title_;
    BlockedWindowFilter blockedWindows_;
};

}  // namespace toolkit
