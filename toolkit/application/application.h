#pragma once

#include <QApplication>
#include <QString>

#include "toolkit/input/input_order.h"

namespace toolkit {

// The application's title: the executable's file name without folder and
// extension, every letter after the first in lower case.
QString ApplicationTitleFor(const QString& executablePath);

// The application object. It shows the error net's box (see error_net.h) and is the
// net's last strand: an exception that escapes an event handler is shown in the
// error box and the program carries on. It installs what every window relies on:
// the window icon, the font substitutes, the controls' accessible interfaces, and the
// filters that keep input in order.
class TApplication final : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    const QString& Title() const { return title_; }

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the error box: error icon, one OK button, the title as caption.
    void ShowException(const QString& message);

    // What a tick of the swim clock waits for (see input_order.h).
    const PendingClicks& Clicks() const { return inputOrder_; }

private:
    QString title_;
    InputOrder inputOrder_;
};

// The clicks the application object keeps in order, for a swim clock's timer service;
// none where the application is not a TApplication.
const PendingClicks* ApplicationClicks();

}  // namespace toolkit
