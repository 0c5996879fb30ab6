#include "x_client.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

namespace e2e {
namespace {

KeyCode CodeOf(Display* display, const std::string& name) {
    const KeySym symbol = XStringToKeysym(name.c_str());
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    if (code == 0) throw std::runtime_error("no key \"" + name + "\" on this display");
    return code;
}

std::vector<KeyCode> ModifierCodes(Display* display, const std::string& modifiers) {
    static const std::map<std::string, std::string> kKeys = {
        {"alt", "Alt_L"}, {"shift", "Shift_L"}, {"ctrl", "Control_L"}};
    std::vector<KeyCode> codes;
    std::istringstream words(modifiers);
    for (std::string word; std::getline(words, word, '+');) {
        const auto key = kKeys.find(word);
        if (key == kKeys.end()) throw std::invalid_argument("no modifier \"" + word + "\"");
        codes.push_back(CodeOf(display, key->second));
    }
    return codes;
}

// Windows come and go while the test looks at them; asking about one that has
// just gone is no error of the test's.
int IgnoreVanishedWindows(Display*, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    char text[256];
    XGetErrorText(error->display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error: %s\n", text);
    return 0;
}

}  // namespace

XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    if (display_ == nullptr) throw std::runtime_error("cannot open the X display " + display);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        throw std::runtime_error("the X server " + display + " has no XTest extension");
    }
    XSetErrorHandler(IgnoreVanishedWindows);
    root_ = DefaultRootWindow(display_);
    XSelectInput(display_, root_, SubstructureNotifyMask);
    XSync(display_, False);
}

XClient::~XClient() {
    XCloseDisplay(display_);
}

void XClient::MoveTo(Point screen) {
    ReadEvents();
    XTestFakeMotionEvent(display_, -1, screen.X, screen.Y, CurrentTime);
    XFlush(display_);
}

void XClient::Click(Point screen, unsigned button) {
    ReadEvents();
    XTestFakeMotionEvent(display_, -1, screen.X, screen.Y, CurrentTime);
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XFlush(display_);
}

void XClient::Sync() {
    XSync(display_, False);
}

void XClient::GrabPointer() {
    if (XGrabPointer(display_, root_, False, ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
                     GrabModeAsync, None, None, CurrentTime) != GrabSuccess)
        throw std::runtime_error("the pointer could not be grabbed");
}

void XClient::UngrabPointer() {
    XUngrabPointer(display_, CurrentTime);
    XSync(display_, False);
}

void XClient::Key(const std::string& name, const std::string& modifiers, int repeats) {
    ReadEvents();
    const KeyCode code = CodeOf(display_, name);
    const std::vector<KeyCode> held = ModifierCodes(display_, modifiers);
    for (const KeyCode modifier : held) XTestFakeKeyEvent(display_, modifier, True, CurrentTime);
    // Autorepeat sends a press for each repeat and one release at the end.
    for (int i = 0; i < repeats; ++i) XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        XTestFakeKeyEvent(display_, *it, False, CurrentTime);
    XFlush(display_);
}

void XClient::Follow(unsigned long window, bool created) {
    XSelectInput(display_, window, StructureNotifyMask | PropertyChangeMask);
    // What happened before the selection took effect is read back from the window
    // itself; events from then on are applied as they come.
    Followed& followed = windows_[window];
    followed.ReadAt = NextRequest(display_);
    followed.SinceCreation = created;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0) return;
    followed.Mapped = attributes.map_state != IsUnmapped;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, window, &root, &parent, &children, &count) != 0) {
        if (children != nullptr) XFree(children);
        followed.Frame = parent == root_ ? 0 : parent;
        followed.InFrame = parent != root_;
    }
    ReadTitle(window);
    Update(window);
}

void XClient::ReadTitle(unsigned long window) {
    char* name = nullptr;
    if (XFetchName(display_, window, &name) != 0 && name != nullptr) {
        windows_[window].Title = name;
        XFree(name);
    }
}

bool XClient::FrameMapped(const Followed& window) const {
    if (window.Frame == 0) return window.Mapped;
    // A frame made before this client was is taken to be shown.
    const auto frame = windows_.find(window.Frame);
    return frame == windows_.end() || frame->second.Mapped;
}

void XClient::Update(unsigned long window) {
    // A window's own change, and that of the windows its frame holds. A window is on
    // screen once it and its frame are both mapped, and gone only once neither is:
    // the window manager takes the frame down a moment after the window, and until
    // then the frame still takes the clicks there.
    for (auto& [id, followed] : windows_) {
        if (id != window && followed.Frame != window) continue;
        const bool frame = FrameMapped(followed);
        Counts& counts = counts_[followed.Title];
        if (!followed.OnScreen && followed.Mapped && frame) {
            followed.OnScreen = true;
            ++counts.Showings;
        } else if (followed.OnScreen && !followed.Mapped && !frame) {
            followed.OnScreen = false;
            ++counts.Hidings;
        }
    }
}

void XClient::ReadEvents() {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        // A structure event is reported to the window itself and to its parent's
        // substructure listeners. The root reports each change of a window made since
        // the client started, even one made before the client came to follow it, so
        // that a window shown and hidden before then is still counted; the window's own
        // reports, needed once a frame holds it, start where its state was read back.
        // Taken twice, a change is the same change.
        const auto own = [&](Window reported, Window window) -> Followed* {
            const auto followed = windows_.find(window);
            if (followed == windows_.end()) return nullptr;
            if (reported == root_ && followed->second.SinceCreation) return &followed->second;
            if (reported != window || event.xany.serial < followed->second.ReadAt) return nullptr;
            return &followed->second;
        };
        switch (event.type) {
            case CreateNotify:
                if (event.xcreatewindow.parent == root_) Follow(event.xcreatewindow.window, true);
                break;
            case PropertyNotify:
                if (event.xproperty.atom == XA_WM_NAME && windows_.count(event.xproperty.window))
                    ReadTitle(event.xproperty.window);
                break;
            case MapNotify:
                if (Followed* followed = own(event.xmap.event, event.xmap.window)) {
                    followed->Mapped = true;
                    Update(event.xmap.window);
                }
                break;
            case UnmapNotify:
                if (Followed* followed = own(event.xunmap.event, event.xunmap.window)) {
                    followed->Mapped = false;
                    Update(event.xunmap.window);
                }
                break;
            case ReparentNotify:
                // Put back on the root as it is hidden, the window keeps its last frame
                // until that frame is gone too.
                if (Followed* followed = own(event.xreparent.event, event.xreparent.window)) {
                    if (event.xreparent.parent != root_) followed->Frame = event.xreparent.parent;
                    followed->InFrame = event.xreparent.parent != root_;
                    Update(event.xreparent.window);
                }
                break;
            case DestroyNotify:
                if (Followed* gone = own(event.xdestroywindow.event, event.xdestroywindow.window)) {
                    const Window window = event.xdestroywindow.window;
                    gone->Mapped = false;
                    gone->Destroyed = true;
                    Update(window);
                    for (auto& [id, followed] : windows_) {
                        if (followed.Frame == window) followed.Frame = 0;
                    }
                }
                // A window destroyed in a frame still shown is gone with its frame.
                std::erase_if(windows_, [](const auto& entry) {
                    return entry.second.Destroyed && !entry.second.OnScreen;
                });
                break;
            default:
                break;
        }
    }
}

std::optional<WindowId> XClient::OnScreen(const std::string& title) {
    ReadEvents();
    for (const auto& [id, followed] : windows_) {
        if (followed.OnScreen && !followed.Destroyed && followed.Title == title) return id;
    }
    return std::nullopt;
}

void XClient::Track(WindowId window) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, window, &root, &parent, &children, &count) != 0) {
        if (children != nullptr) XFree(children);
        if (parent != root_) Follow(parent, false);
    }
    Follow(window, false);
}

std::optional<WindowId> XClient::Existing(const std::string& title) {
    ReadEvents();
    for (const auto& [id, followed] : windows_) {
        if (!followed.Destroyed && (followed.Mapped || followed.InFrame) && followed.Title == title)
            return id;
    }
    return std::nullopt;
}

void XClient::Settle(std::chrono::milliseconds quiet) {
    XSync(display_, False);
    for (;;) {
        ReadEvents();
        pollfd readable{ConnectionNumber(display_), POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(quiet.count())) <= 0) return;
    }
}

void XClient::Minimise(WindowId window) {
    XIconifyWindow(display_, window, DefaultScreen(display_));
    XFlush(display_);
}

void XClient::Restore(WindowId window) {
    // _NET_ACTIVE_WINDOW from a pager or task bar (source 2): the window manager
    // maps the window again, raises it and gives it the focus.
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = 2;
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XFlush(display_);
}

int XClient::Showings(const std::string& title) {
    ReadEvents();
    return counts_[title].Showings;
}

int XClient::Hidings(const std::string& title) {
    ReadEvents();
    return counts_[title].Hidings;
}

bool XClient::WaitFor(const std::string& title, int count, int Counts::*which,
                      std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        ReadEvents();
        if (counts_[title].*which >= count) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // Sleeps until the server sends something, instead of polling at an interval.
        pollfd readable{ConnectionNumber(display_), POLLIN, 0};
        ::poll(&readable, 1, static_cast<int>(left.count()));
    }
}

bool XClient::WaitForShowings(const std::string& title, int count,
                              std::chrono::milliseconds bound) {
    return WaitFor(title, count, &Counts::Showings, bound);
}

bool XClient::WaitForHidings(const std::string& title, int count, std::chrono::milliseconds bound) {
    return WaitFor(title, count, &Counts::Hidings, bound);
}

}  // namespace e2e
