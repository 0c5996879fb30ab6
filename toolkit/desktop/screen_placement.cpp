#include "toolkit/desktop/screen_placement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <xcb/xcb.h>

#include "toolkit/desktop/x11_connection.h"

namespace toolkit {
namespace {

// The frame the window manager has put round `window`, in device-independent pixels
// rounded up, so that a frame reckoned with it is never smaller than the real one.
// The X window manager's own word for it is read from the window itself: Qt's copy can
// lag behind the frame the window was mapped in.
QMargins FrameMargins(const QWindow* window) {
    if (xcb_connection_t* connection = ProgramXConnection(); connection != nullptr) {
        static const xcb_atom_t extents = InternAtom(connection, "_NET_FRAME_EXTENTS");
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->winId()), extents,
                             XCB_ATOM_CARDINAL, 0, 4),
            nullptr);
        QMargins margins;
        if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
            const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            const qreal ratio = window->devicePixelRatio();
            const auto up = [ratio](std::uint32_t side) {
                return static_cast<int>(std::ceil(side / ratio));
            };
            // The property lists left, right, top, bottom.
            margins = QMargins(up(sides[0]), up(sides[2]), up(sides[1]), up(sides[3]));
        }
        std::free(reply);
        return margins;
    }
    return window->frameMargins();
}

// The frame round `window`: its own once the window manager has framed it, else that
// of another of the program's windows on screen. Before its first showing a window
// has no frame; one the program has not yet seen framed counts as having none until
// it is checked on screen.
QMargins ExpectedFrameMargins(const QWidget* window) {
    if (const QWindow* own = window->windowHandle(); own != nullptr && own->isExposed()) {
        return FrameMargins(own);
    }
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        const QWindow* shown = other->windowHandle();
        if (other == window || shown == nullptr || !shown->isExposed()) continue;
        if (const QMargins margins = FrameMargins(shown); !margins.isNull()) return margins;
    }
    return {};
}

bool PlacedByTheWindowManager(const QWidget* window) {
    return (window->windowState() &
            (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
}

// The available area of the screen a frame with its corner at `corner` lies on.
QRect AvailableArea(const QWidget* window, QPoint corner) {
    const QScreen* screen = QGuiApplication::screenAt(corner);
    if (screen == nullptr) screen = window->screen();
    if (screen == nullptr) return {};
    QRect available = screen->availableGeometry();
    // At a scale of a fraction Qt rounds the area's far edges to the nearer designed
    // pixel, which may lie past the screen's last device pixel.
    if (const qreal ratio = window->devicePixelRatio(); ratio != std::floor(ratio))
        available.adjust(0, 0, -1, -1);
    return available;
}

// Where the frame of `window` goes on its screen when its corner was meant for `corner`.
QPoint FittedCorner(const QWidget* window, QPoint corner, const QMargins& frameMargins) {
    const QRect available = AvailableArea(window, corner);
    if (available.isNull()) return corner;
    return FramePositionOnScreen(QRect(corner, window->size().grownBy(frameMargins)), available);
}

// A window the user may resize that is, in its frame, larger than the available area
// at a scale of 1 or less is made as large as the area; a control that would then end
// past its right or bottom edge moves in by as much, no further than the window's left
// or top edge. Above 1 the program starts at a scale the window fits at instead.
void ShrinkToTheScreen(QWidget* window, QPoint corner, const QMargins& frameMargins) {
    if (window->minimumSize() == window->maximumSize() || window->devicePixelRatio() > 1) return;
    const QRect available = AvailableArea(window, corner);
    if (available.isNull()) return;
    const QSize size = window->size().boundedTo(available.size().shrunkBy(frameMargins));
    if (size == window->size()) return;
    window->resize(size);
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect box = control->geometry();
        const QPoint in(std::min(box.left(), std::max(0, box.right() + 1 - size.width())),
                        std::min(box.top(), std::max(0, box.bottom() + 1 - size.height())));
        if (!in.isNull()) control->move(box.topLeft() - in);
    }
}

// Puts the frame's corner at `corner`, for a window in a frame of `margins`. Until Qt
// has made the window's native counterpart it places the window by its frame; after
// that by its client area, less the frame Qt itself last saw, which may not yet be
// the one the window manager gave it.
void MoveFrameTo(QWidget* window, QPoint corner, const QMargins& margins) {
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        window->move(corner);
        return;
    }
    const QPoint client = corner + QPoint(margins.left(), margins.top());
    const QPoint framedByQt = window->geometry().topLeft() - window->pos();
    window->move(client - framedByQt);
}

// The corner of the frame `window` is in now.
QPoint FrameCorner(const QWidget* window, const QMargins& margins) {
    return window->geometry().topLeft() - QPoint(margins.left(), margins.top());
}

// Fits the window as it is shown, with the frame it is expected to get, and again
// with its real frame when the window manager has put it on screen. Both aim at the
// place the window had when it was shown; a window the window manager maximised,
// minimised or made full screen is left where it put it.
class OnScreenKeeper final : public QObject {
public:
    explicit OnScreenKeeper(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show && !event->spontaneous()) {
            meantFor_ = window_->pos();
            movedAtShow_ = false;
            if (!PlacedByTheWindowManager(window_)) {
                const QMargins expected = ExpectedFrameMargins(window_);
                ShrinkToTheScreen(window_, meantFor_, expected);
                const QPoint corner = FittedCorner(window_, meantFor_, expected);
                movedAtShow_ = corner != meantFor_;
                if (movedAtShow_) MoveFrameTo(window_, corner, expected);
            }
            Follow(window_->windowHandle());
        } else if (watched == followed_ && followed_ != nullptr && checkOnScreen_ &&
                   event->type() == QEvent::Expose && followed_->isExposed()) {
            checkOnScreen_ = false;
            if (PlacedByTheWindowManager(window_)) return false;
            const QMargins margins = FrameMargins(followed_);
            ShrinkToTheScreen(window_, meantFor_, margins);
            const QPoint now = FrameCorner(window_, margins);
            const QPoint corner = FittedCorner(window_, meantFor_, margins);
            // A window the program did not move is left where the window manager put
            // it while it lies on the screen: the window manager may follow rules of
            // its own. One the program moved was moved by an expected frame.
            const bool onScreen = FittedCorner(window_, now, margins) == now;
            if (corner != now && (movedAtShow_ || !onScreen)) {
                MoveFrameTo(window_, corner, margins);
            }
        }
        return false;
    }

private:
    void Follow(QWindow* window) {
        if (window != followed_) {
            if (followed_ != nullptr) followed_->removeEventFilter(this);
            followed_ = window;
            if (followed_ != nullptr) followed_->installEventFilter(this);
        }
        checkOnScreen_ = followed_ != nullptr;
    }

    QWidget* window_;
    QPoint meantFor_;
    bool movedAtShow_ = false;
    QPointer<QWindow> followed_;
    bool checkOnScreen_ = false;
};

}  // namespace

QPoint FramePositionOnScreen(const QRect& frame, const QRect& available) {
    if (frame.width() > available.width() || frame.height() > available.height()) {
        return available.topLeft();
    }
    return {std::clamp(frame.left(), available.left(), available.right() + 1 - frame.width()),
            std::clamp(frame.top(), available.top(), available.bottom() + 1 - frame.height())};
}

void KeepOnScreen(QWidget* window) {
    new OnScreenKeeper(window);
}

}  // namespace toolkit
