#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "desktop.h"

struct _XDisplay;

namespace e2e {

// The test's own connection to an X display, for what the X tools are too slow
// for: input through the XTest extension sent the moment the test decides on it,
// with no process started per action, and the map and unmap events of chosen
// windows counted as the server sends them, so that not one showing of a window
// goes unseen however quickly it is hidden again.
class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    // Pointer and keys; each call is sent to the server at once. What the server has
    // sent is read first: a window is known by its title only while it exists, and
    // the input may be what makes it go.
    void Click(Point screen, unsigned button = 1);
    void MoveTo(Point screen);
    // A key by its X name ("Return", "Tab", "F4"), with modifiers held ("alt", "shift",
    // "ctrl"); `repeats` presses in a row, as autorepeat sends them while it is held.
    void Key(const std::string& name, const std::string& modifiers = {}, int repeats = 1);
    // Returns once the server has acted on everything sent so far, the input above too.
    void Sync();
    // Takes the pointer for this client, as a screenshot tool or another program's
    // menu does: the pointer's events go here, the device's own reach the program.
    void GrabPointer();
    void UngrabPointer();

    // How often a top-level window of that title has come on screen (it and the
    // window manager's frame around it mapped) and gone from it, since the client
    // was made. Qt makes a new X window for each showing of a dialog, so windows
    // are followed from their creation on.
    int Showings(const std::string& title);
    int Hidings(const std::string& title);
    // Follows a window made before the client was, and the frame it is in.
    void Track(WindowId window);

    // The window of that title that is on screen now, if there is one; and the one
    // on screen or minimised. A hidden window the window manager has let go of is
    // neither, though Qt may keep it a while before it destroys it.
    std::optional<WindowId> OnScreen(const std::string& title);
    std::optional<WindowId> Existing(const std::string& title);

    // Reads what the server sends until it has sent nothing for `quiet`.
    void Settle(std::chrono::milliseconds quiet);

    // Minimises a window as its minimise box does, and shows it again as a task bar
    // does, both through the window manager.
    void Minimise(WindowId window);
    void Restore(WindowId window);

    // Waits until the count reaches `count`; false if it has not after `bound`.
    bool WaitForShowings(const std::string& title, int count, std::chrono::milliseconds bound);
    bool WaitForHidings(const std::string& title, int count, std::chrono::milliseconds bound);

private:
    struct Counts {
        int Showings = 0;
        int Hidings = 0;
    };
    struct Followed {
        std::string Title;
        bool Mapped = false;
        unsigned long Frame = 0;  // the window manager's frame it is in, if any
        bool InFrame = false;     // the window manager has it, on screen or minimised
        bool OnScreen = false;
        bool Destroyed = false;
        unsigned long ReadAt = 0;    // the request that read its state; older events are in it
        bool SinceCreation = false;  // the root's reports of it are all here
    };

    void Follow(unsigned long window, bool created);
    void ReadTitle(unsigned long window);
    bool FrameMapped(const Followed& window) const;
    void Update(unsigned long window);
    void ReadEvents();
    bool WaitFor(const std::string& title, int count, int Counts::*which,
                 std::chrono::milliseconds bound);

    _XDisplay* display_ = nullptr;
    unsigned long root_ = 0;
    std::map<unsigned long, Followed> windows_;
    std::map<std::string, Counts> counts_;
};

}  // namespace e2e
