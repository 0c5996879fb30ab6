#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWindow>

class QMouseEvent;

namespace toolkit {

// The option dialogs open over the buttons that open them, so the second click of a
// double click on such a button would land in the dialog and change what lies under
// the pointer there. A press that reaches a modal dialog within the desktop's
// double-click interval and distance of the press on another window just before it
// is the rest of that click: it is swallowed, with its release. A later press, or
// one further away, acts as always, and so does a double click inside the dialog.
class OpeningClickFilter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Press {
        QPointer<QWindow> window;
        Qt::MouseButton button = Qt::NoButton;
        QPointF at;  // on the screen
        quint64 time = 0;
    };

    bool SecondPressOfTheOpeningClick(const QWindow* window, const QMouseEvent& press) const;

    Press last_;
    Qt::MouseButton swallowing_ = Qt::NoButton;  // until that button's release
};

}  // namespace toolkit
