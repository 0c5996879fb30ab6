#include "toolkit/application/window_icon.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

#include "resources/window_icons.h"
#include "toolkit/desktop/x11_connection.h"
#include "toolkit/drawing/compiled_pixmap.h"

namespace toolkit {
namespace {

xcb_atom_t IconAtom(xcb_connection_t* connection) {
    static const xcb_atom_t atom = InternAtom(connection, "_NET_WM_ICON");
    return atom;
}

// Qt writes the window's icon property as it makes the window, converting every
// picture of the icon on the way, twice over; the pictures of the other sizes are
// made as the property holds them (resources/window_icons.h) and replace Qt's 32×32
// alone once it has.
class IconAtEverySize final : public QObject {
public:
    explicit IconAtEverySize(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Show || event->spontaneous()) return false;
        xcb_connection_t* connection = ProgramXConnection();
        if (connection == nullptr || window_->winId() == iconGivenTo_) return false;
        iconGivenTo_ = window_->winId();
        const std::size_t words = resources::WindowIconPropertySize();
        // In four-byte units, the request's own six included; a server without big
        // requests keeps Qt's picture.
        if (xcb_get_maximum_request_length(connection) < words + 6) return false;
        // Held only until the request is sent: xcb copies or writes it out before it returns.
        const auto property = std::make_unique_for_overwrite<std::uint32_t[]>(words);
        resources::WriteWindowIconProperty({property.get(), words});
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                            static_cast<xcb_window_t>(iconGivenTo_), IconAtom(connection),
                            XCB_ATOM_CARDINAL, 32, static_cast<std::uint32_t>(words),
                            property.get());
        return false;
    }

private:
    QWidget* window_;
    WId iconGivenTo_ = 0;
};

}  // namespace

// From the picture's pixels compiled in: a file name would have Qt look through its
// icon and image plug-ins first, and even the picture's own XPM costs Qt more to read
// than the rest of the icon's making.
QIcon WindowIcon() {
    return QIcon(PixmapOf(resources::DrawnWindowIcon()));
}

void ShowIconAtEverySize(QWidget* window) {
    new IconAtEverySize(window);
}

}  // namespace toolkit
