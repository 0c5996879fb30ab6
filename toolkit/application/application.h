#pragma once

#include <QApplication>
#include <QString>

#include "toolkit/application/blocked_window_filter.h"
#include "toolkit/application/input_order_filter.h"
#include "toolkit/application/opening_click_filter.h"

namespace toolkit {

// The application's title: the executable's file name without folder and
// extension, every letter after the first in lower case.
QString ApplicationTitleFor(const QString& executablePath);

// The application object. It shows the error net's box (see error_net.h) and is the
// net's last strand: an exception that escapes an event handler is shown in the
// error box and the program carries on. It installs what every window relies on:
// the window icon, the font substitutes, the controls' accessible interfaces.
class TApplication final : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    const QString& Title() const { return title_; }

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the error box: error icon, one OK button, the title as caption.
    void ShowException(const QString& message);

private:
    QString title_;
    BlockedWindowFilter blockedWindows_;
    OpeningClickFilter openingClicks_;
    InputOrderFilter inputOrder_;  // installed last, so that it sees each click first
};

}  // namespace toolkit
