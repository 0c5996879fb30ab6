#pragma once

#include <QImage>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

namespace e2e {

using WindowId = unsigned long;

struct Point {
    int X = 0;
    int Y = 0;
};

// A rectangle of the screen, half-open: columns Left to Left + Width - 1.
struct Box {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// A point given in a window's client coordinates, on the screen.
inline Point On(const Box& client, Point at) {
    return {client.Left + at.X, client.Top + at.Y};
}

// What a user does on one X display, through the standard X tools: finding
// windows, reading where they are, looking at the screen (ImageMagick's
// import), and pointing, clicking and typing through the XTest extension
// (xdotool), so the program gets the same events as from a real mouse and
// keyboard.
class Desktop {
public:
    static constexpr std::chrono::seconds kWindowBound{60};

    explicit Desktop(std::string display) : display_(std::move(display)) {}

    // The mapped top-level window whose title is exactly `title`, if any.
    std::optional<WindowId> FindWindow(const std::string& title) const;
    // Waits for it to be mapped; throws if it is not within `bound`.
    WindowId WaitForWindow(const std::string& title,
                           std::chrono::milliseconds bound = kWindowBound) const;
    // Waits until no mapped window has that title; false if one still has after `bound`.
    bool WaitForWindowGone(const std::string& title,
                           std::chrono::milliseconds bound = kWindowBound) const;

    // The client area of a window (what the program draws) in screen coordinates.
    Box ClientArea(WindowId window) const;
    // The window manager's frame around it: title bar and borders included.
    Box Frame(WindowId window) const;

    QImage Screenshot() const;  // the whole screen, in RGB32
    QImage ClientShot(WindowId window) const;
    QImage FrameShot(WindowId window) const;

    // Waits until the client area shows a drawn picture: not of one colour, and
    // the same in two screenshots in a row. Throws after `bound`.
    void WaitForPaint(WindowId window, std::chrono::milliseconds bound = kWindowBound) const;

    void Click(Point screen) const;
    // A left click at the given client coordinates of the window.
    void ClickClient(WindowId window, Point client) const;

    // Gives the window the keyboard focus through the window manager, restoring it
    // first when it is minimised.
    void Activate(WindowId window) const;
    // Minimises (iconifies) the window through the window manager, as its title bar's
    // button does; it is unmapped until activated again.
    void Minimise(WindowId window) const;
    // Takes the maximised state off the window through the window manager, as its
    // title bar's button does.
    void Unmaximise(WindowId window) const;
    // Keys in xdotool's names ("Tab", "shift+Tab", "Return", "alt+F4") sent to
    // the window, which is activated first.
    void Key(WindowId window, const std::string& keys) const;
    void Type(WindowId window, const std::string& text) const;

    // The two ways a user closes a window that both reach the program as the
    // window manager's WM_DELETE_WINDOW: a click on the frame's close box, and
    // Alt+F4, which openbox binds to its Close action.
    void CloseWithCloseBox(WindowId window) const;
    void CloseWithKeyboard(WindowId window) const;

    // On a desktop without a window manager, what the X server alone does.
    // The window with the keyboard focus.
    WindowId FocusWindow() const;
    // The top-level windows shown, the topmost first.
    std::vector<WindowId> TopLevels() const;
    // Puts the window above the others and gives it the focus, as a program may.
    void RaiseAndFocus(WindowId window) const;
    // What a window manager sends for a click on a window's close box.
    void SendCloseRequest(WindowId window) const;

    const std::string& Display() const { return display_; }

private:
    // Runs an X tool on this display; throws with its messages if it fails.
    std::string Run(std::vector<std::string> arguments) const;
    ToolResult TryRun(std::vector<std::string> arguments) const;
    Box Geometry(WindowId window) const;
    std::optional<WindowId> Parent(WindowId window) const;

    std::string display_;
};

// Pixels of an image part as `#rrggbb`, for messages.
std::string ColourName(QRgb colour);

}  // namespace e2e
