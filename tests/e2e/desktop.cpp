/*
 * Each desktop action runs an external X tool against one display and turns the text or picture it
 * prints into ids, boxes and images. The tools go through TryRun, and mostly through Run, which
 * turns a failed tool into an exception. Client messages, which need their own data, go over a
 * short-lived xcb connection instead. The object keeps nothing but the display's name, so windows
 * and positions are asked for afresh on each call. Waiting is built on top by repeating those
 * queries until they give the wanted answer or the bound passes.
 */
#include "desktop.h"

#include <QColor>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <xcb/xcb.h>

#include "wait_until.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;
// One X tool call is quick; the bound only catches a tool that hangs.
constexpr std::chrono::seconds kToolBound{30};

std::string Hex(WindowId window) {
    std::ostringstream text;
    text << "0x" << std::hex << window;
    return text.str();
}

// xdotool's --name takes a regular expression and matches it anywhere in a title. Escaping the
// special characters and anchoring both ends makes the match exact: "Size (1)" becomes "^Size
// \(1\)$", which "Size (1) copy" does not match.
std::string AsRegexLiteral(const std::string& text) {
    static const std::string special = R"(\^$.|?*+()[]{})";
    std::string escaped = "^";
    for (const char c : text) {
        if (special.find(c) != std::string::npos) escaped += '\\';
        escaped += c;
    }
    return escaped + "$";
}

// Takes the first number after the label and a colon. The minus sign is allowed because a window
// may lie partly left of or above the screen. The label goes into the pattern unescaped, so it
// must hold no regex specials; case matters, so "Width" does not match "Border width".
int Field(const std::string& xwininfo, const std::string& label) {
    const std::regex pattern(label + R"(:\s*(-?\d+))");
    std::smatch match;
    if (!std::regex_search(xwininfo, match, pattern)) {
        throw std::runtime_error("xwininfo gave no \"" + label + "\": " + xwininfo);
    }
    return std::stoi(match[1]);
}

// A null image counts as one colour, so WaitForPaint goes on waiting. Rows are read as QRgb, so
// the image must have 32-bit pixels, as Screenshot's conversion provides.
bool OfOneColour(const QImage& image) {
    if (image.isNull()) return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != first) return false;
        }
    }
    return true;
}

// Who a client message goes to: the window it is about, or the window manager,
// which listens for requests on the root window.
enum class Recipient { Window, WindowManager };

using AtomOf = std::function<xcb_atom_t(const char*)>;

// Sends a client message of `type` about the window, its data filled in by `fill`
// with the atoms it names, on a connection of its own. Returns once the server has
// delivered it: one still unsent when the connection closes can be dropped with it.
void SendClientMessage(const std::string& display, WindowId window, const char* type,
                       Recipient recipient,
                       const std::function<void(xcb_client_message_data_t&, const AtomOf&)>& fill) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const AtomOf atom = [&](const char* name) {
        // The 0 asks the server to create the atom if no client has named it yet. A failed request
        // gives XCB_ATOM_NONE.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t value = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return value;
    };
    if (xcb_connection_has_error(connection) == 0) {
        // Zeroed first, so the data words that `fill` leaves alone go out as 0.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = static_cast<xcb_window_t>(window);
        message.type = atom(type);
        fill(message.data, atom);
        const bool toWindowManager = recipient == Recipient::WindowManager;
        const xcb_window_t destination =
            toWindowManager ? xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root
                            : message.window;
        // With an event mask the server delivers to the clients that selected one of those events
        // on the root, as a window manager does. With an empty mask the event goes to the client
        // that created the destination window.
        const std::uint32_t mask = toWindowManager ? XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                                                         XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT
                                                   : XCB_EVENT_MASK_NO_EVENT;
        // Waiting for the check makes a round trip to the server. The result is null on success,
        // which free accepts.
        std::free(xcb_request_check(
            connection, xcb_send_event_checked(connection, 0, destination, mask,
                                               reinterpret_cast<const char*>(&message))));
    }
    // Must be read before the disconnect, which frees the connection. xcb_connect returns an
    // object even when it fails, so one test covers both a failed connect and a connection lost
    // midway.
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed) throw std::runtime_error("cannot reach the X server at " + display);
}

}  // namespace

// Alpha is dropped: 0xffffff00 gives "#ffff00".
std::string ColourName(QRgb colour) {
    return QColor(colour).name().toStdString();
}

ToolResult Desktop::TryRun(std::vector<std::string> arguments) const {
    return RunTool({std::move(arguments), {{"DISPLAY", display_}}}, kToolBound);
}

std::string Desktop::Run(std::vector<std::string> arguments) const {
    // Copied first, because the arguments are moved away before a failure message can need the
    // name. The list must not be empty.
    const std::string program = arguments.front();
    const ToolResult result = TryRun(std::move(arguments));
    if (!result.Succeeded()) throw std::runtime_error(program + " failed: " + result.Describe());
    return result.Output;
}

std::optional<WindowId> Desktop::FindWindow(const std::string& title) const {
    // No match makes xdotool exit with status 1 and print nothing.
    const ToolResult result =
        TryRun({"xdotool", "search", "--onlyvisible", "--name", AsRegexLiteral(title)});
    // A hung search must not pass for "no such window", or WaitForWindowGone would report success.
    if (result.TimedOut) throw std::runtime_error("xdotool search timed out");
    std::istringstream ids(result.Output);
    WindowId window = 0;
    if (ids >> window) return window;
    return std::nullopt;
}

WindowId Desktop::WaitForWindow(const std::string& title, milliseconds bound) const {
    std::optional<WindowId> window;
    // The predicate stores the id it finds, so the window returned is the one that ended the wait
    // and no second search is needed.
    if (!WaitUntil([&] { return (window = FindWindow(title)).has_value(); }, bound)) {
        throw std::runtime_error("no window \"" + title + "\" was mapped within " +
                                 std::to_string(bound.count()) + " ms");
    }
    return *window;
}

bool Desktop::WaitForWindowGone(const std::string& title, milliseconds bound) const {
    return WaitUntil([&] { return !FindWindow(title).has_value(); }, bound);
}

Box Desktop::Geometry(WindowId window) const {
    const std::string info = Run({"xwininfo", "-id", Hex(window)});
    return {Field(info, "Absolute upper-left X"), Field(info, "Absolute upper-left Y"),
            Field(info, "Width"), Field(info, "Height")};
}

std::optional<WindowId> Desktop::Parent(WindowId window) const {
    const std::string info = Run({"xwininfo", "-children", "-id", Hex(window)});
    std::smatch match;
    // The second group is the rest of the parent's line only, since the dot stops at a line end.
    // The root must be looked for there, as xwininfo names it on another line too.
    static const std::regex parent(R"(Parent window id:\s*(0x[0-9a-fA-F]+)\s*(.*))");
    if (!std::regex_search(info, match, parent)) {
        throw std::runtime_error("xwininfo gave no parent: " + info);
    }
    if (match[2].str().find("the root window") != std::string::npos) return std::nullopt;
    return std::stoul(match[1].str(), nullptr, 16);
}

Box Desktop::ClientArea(WindowId window) const {
    return Geometry(window);
}

Box Desktop::Frame(WindowId window) const {
    // A reparenting window manager puts the client into its frame window; the
    // frame is the client's parent, a child of the root.
    const std::optional<WindowId> frame = Parent(window);
    // Without a reparenting window manager the window is its own frame, so frame and client area
    // are equal.
    return frame ? Geometry(*frame) : Geometry(window);
}

QImage Desktop::Screenshot() const {
    const std::string png = Run({"import", "-window", "root", "png:-"});
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                            static_cast<int>(png.size()), "PNG")) {
        throw std::runtime_error("import gave no PNG image");
    }
    // Gives the 32-bit rows OfOneColour reads, with alpha 0xff in each pixel, so pixels compare
    // directly with opaque QRgb constants.
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage Desktop::ClientShot(WindowId window) const {
    const Box client = ClientArea(window);
    // Cut from the whole screen, so a window lying over this one appears in the picture. Screen
    // coordinates serve as image coordinates because the root starts at 0, 0.
    return Screenshot().copy(client.Left, client.Top, client.Width, client.Height);
}

QImage Desktop::FrameShot(WindowId window) const {
    const Box frame = Frame(window);
    return Screenshot().copy(frame.Left, frame.Top, frame.Width, frame.Height);
}

void Desktop::WaitForPaint(WindowId window, milliseconds bound) const {
    QImage previous;
    const bool painted = WaitUntil(
        [&] {
            const QImage shot = ClientShot(window);
            // `previous` starts null, so the first picture cannot count as settled. A window that
            // changes between every two shots does not settle and runs into the bound.
            const bool settled = !OfOneColour(shot) && shot == previous;
            previous = shot;
            return settled;
        },
        bound, milliseconds(100));
    if (!painted) throw std::runtime_error("window " + Hex(window) + " was never drawn");
}

void Desktop::Click(Point screen) const {
    // --sync holds back the button press until the pointer has moved.
    Run({"xdotool", "mousemove", "--sync", std::to_string(screen.X), std::to_string(screen.Y),
         "click", "1"});
}

void Desktop::ClickClient(WindowId window, Point client) const {
    const Box area = ClientArea(window);
    Click({area.Left + client.X, area.Top + client.Y});
}

WindowId Desktop::FocusWindow() const {
    return std::stoul(Run({"xdotool", "getwindowfocus"}));
}

std::vector<WindowId> Desktop::TopLevels() const {
    // xwininfo lists the root's children from the top of the stack down, one a line:
    //      0x20000e "Param1": ("aquarium" "aquarium")  315x233+663+180  +663+180
    const std::string list = Run({"xwininfo", "-root", "-children"});
    std::vector<WindowId> windows;
    // The id must be the first thing on an indented line, which passes over the heading lines that
    // name the root and its parent.
    static const std::regex child(R"(^\s+(0x[0-9a-fA-F]+) )");
    std::istringstream lines(list);
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, match, child))
            windows.push_back(std::stoul(match[1].str(), nullptr, 16));
    }
    return windows;
}

void Desktop::RaiseAndFocus(WindowId window) const {
    // Both steps go straight to the X server, so this works without a window manager, unlike
    // Activate. One xdotool run does them in order.
    Run({"xdotool", "windowraise", std::to_string(window), "windowfocus", "--sync",
         std::to_string(window)});
}

// This only asks: the program receives the message and decides itself whether to close, so a
// caller must wait for the window to go.
void Desktop::SendCloseRequest(WindowId window) const {
    SendClientMessage(display_, window, "WM_PROTOCOLS", Recipient::Window,
                      [](xcb_client_message_data_t& data, const AtomOf& atom) {
                          data.data32[0] = atom("WM_DELETE_WINDOW");
                          data.data32[1] = XCB_CURRENT_TIME;
                      });
}

void Desktop::Activate(WindowId window) const {
    Run({"xdotool", "windowactivate", "--sync", std::to_string(window)});
}

void Desktop::Minimise(WindowId window) const {
    Run({"xdotool", "windowminimize", "--sync", std::to_string(window)});
}

// Both directions go in one message, so the window manager drops them in a single change of state.
void Desktop::Unmaximise(WindowId window) const {
    SendClientMessage(display_, window, "_NET_WM_STATE", Recipient::WindowManager,
                      [](xcb_client_message_data_t& data, const AtomOf& atom) {
                          data.data32[0] = 0;  // remove
                          data.data32[1] = atom("_NET_WM_STATE_MAXIMIZED_VERT");
                          data.data32[2] = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
                          data.data32[3] = 1;  // asked for by an application, as a pager does
                      });
}

void Desktop::Key(WindowId window, const std::string& keys) const {
    // Without --window, so the keys go through XTest to the focused window (and
    // past the window manager's key bindings) like real key presses; with it
    // xdotool would send synthetic events, which programs may ignore.
    Activate(window);
    Run({"xdotool", "key", keys});
}

void Desktop::Type(WindowId window, const std::string& text) const {
    Activate(window);
    // The "--" ends the options, so text that starts with a dash is typed too.
    Run({"xdotool", "type", "--delay", "30", "--", text});
}

void Desktop::CloseWithCloseBox(WindowId window) const {
    const Box frame = Frame(window);
    const Box client = ClientArea(window);
    const int titleBar = client.Top - frame.Top;
    // Equal tops mean no frame, and a click worked out from them would land in the program's own
    // corner.
    if (titleBar <= 0) throw std::runtime_error("window " + Hex(window) + " has no title bar");
    // The close box is the right-most button of the title bar, a square about
    // as tall as the bar.
    Click({frame.Left + frame.Width - titleBar / 2, frame.Top + titleBar / 2});
}

void Desktop::CloseWithKeyboard(WindowId window) const {
    // Works only because Key sends through XTest, where the window manager's binding can catch the
    // chord.
    Key(window, "alt+F4");
}

}  // namespace e2e
