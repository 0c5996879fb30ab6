#include "toolkit/input/opening_click.h"

#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QStyleHints>

namespace toolkit {

bool OpeningClickFilter::SecondPressOfTheOpeningClick(const QWindow* window,
                                                      const QMouseEvent& press) const {
    if (last_.window == nullptr || last_.window == window || last_.button != press.button() ||
        window != QGuiApplication::modalWindow())
        return false;
    const QStyleHints* hints = QGuiApplication::styleHints();
    return press.timestamp() - last_.time <
               static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
           QLineF(last_.at, press.globalPosition()).length() <= hints->mouseDoubleClickDistance();
}

// Mouse events are taken where Qt hands them to a window, before any widget sees them;
// a window that a dialog blocks gets none.
bool OpeningClickFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
         type != QEvent::MouseButtonRelease) ||
        !watched->isWindowType())
        return false;
    auto* window = static_cast<QWindow*>(watched);
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (type == QEvent::MouseButtonRelease) {
        if (mouse->button() != swallowing_) return false;
        swallowing_ = Qt::NoButton;
        return true;
    }
    if (swallowing_ != Qt::NoButton) return true;
    const bool second = SecondPressOfTheOpeningClick(window, *mouse);
    // Only the one press: the next one in the dialog counts against this one, not the opening.
    last_ = {window, mouse->button(), mouse->globalPosition(), mouse->timestamp()};
    if (!second) return false;
    last_.window = nullptr;
    swallowing_ = mouse->button();
    return true;
}

}  // namespace toolkit
