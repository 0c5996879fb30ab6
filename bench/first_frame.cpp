// Launches a program on the X server of $DISPLAY and reports how long it took from
// launch to its first complete picture, the CPU time it used, and its memory.
//
// The first complete picture is the first moment the program's window shows what it
// still shows once it has settled: the window's pixels are read back from the server
// every millisecond or so from the moment it is mapped, and the time of the last
// change before the settling time is the answer. Any program is measured the same
// way, whatever it draws and whether or not the server clears the window first.
// Memory is read once the picture has settled: the private memory (USS, pages no
// other process shares), the peak resident size, and the program's own memory: the
// pages it wrote (anonymous, the heap, stacks, the libraries' relocated data among
// them) and its executable's resident pages. USS counts a library's clean page as
// the program's whenever no other process on the machine maps it, so it moves with
// what else runs; the own memory does not, and it is the same count for any program.
// The peak resident size counts every page the program mapped, the libraries' whole,
// shared or not. The CPU time is that of all the program's threads from launch to
// the end, when it is stopped; a program that has settled is idle, so that is the
// CPU time of its start-up.
//
// usage: first_frame SETTLE_MS PROGRAM [ARGUMENT...]
// prints: first_frame_ms <ms> cpu_ms <ms> uss_kib <KiB> peak_rss_kib <KiB> window <w>x<h>
//         own_kib <KiB> executable_kib <KiB>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A window may vanish or be unmapped while it is read; such errors just mean "no
// picture this time".
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

pid_t Launch(char** argv) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    return pid;
}

// Waits for the first ordinary top-level window to be mapped.
std::optional<Window> WaitForMap(Display* display, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) return event.xmap.window;
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 10);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> PictureHash(Display* display, Window window, int width, int height) {
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) return std::nullopt;
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    const auto* bytes = reinterpret_cast<const unsigned char*>(image->data);
    const long size = static_cast<long>(image->bytes_per_line) * image->height;
    for (long i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    XDestroyImage(image);
    return hash;
}

// The sum of the values of the given keys in a /proc file of "Key: value kB" lines.
long SumOfKeys(const std::string& path, std::initializer_list<std::string_view> keys) {
    std::ifstream file(path);
    std::string key;
    long sum = 0;
    while (file >> key) {
        for (std::string_view wanted : keys) {
            if (key == wanted) {
                long kib = 0;
                file >> kib;
                sum += kib;
            }
        }
        file.ignore(1 << 16, '\n');
    }
    return sum;
}

struct OwnMemory {
    long executableKib = 0;  // resident pages of the program's own executable file
    long ownKib = 0;         // those, and every other mapping's anonymous pages
};

// Reads /proc/PID/smaps: a mapping's header line names its file, if any, and the
// "Key: value kB" lines after it are that mapping's.
OwnMemory ReadOwnMemory(const std::string& proc) {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink(proc + "/exe", error);
    std::ifstream file(proc + "/smaps");
    OwnMemory memory;
    bool inExecutable = false;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key.empty()) continue;
        if (key.back() != ':') {  // a mapping: address perms offset device inode [path]
            std::string ignored, path;
            fields >> ignored >> ignored >> ignored >> ignored;
            std::getline(fields >> std::ws, path);
            inExecutable = !error && path == executable.string();
            continue;
        }
        long kib = 0;
        fields >> kib;
        if (inExecutable && key == "Rss:") memory.executableKib += kib;
        if (inExecutable ? key == "Rss:" : key == "Anonymous:") memory.ownKib += kib;
    }
    return memory;
}

double Milliseconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SETTLE_MS PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const auto settle = std::chrono::milliseconds(std::atoi(argv[1]));
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "first_frame: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreXError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point launch = Clock::now();
    const pid_t pid = Launch(argv + 2);
    const std::optional<Window> window = WaitForMap(display, launch + std::chrono::seconds(20));
    if (!window) {
        std::fprintf(stderr, "first_frame: %s mapped no window\n", argv[2]);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return 1;
    }
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, *window, &attributes);

    const Clock::time_point settled = Clock::now() + settle;
    std::optional<std::uint64_t> last;
    double lastChangeMs = -1;
    while (Clock::now() < settled) {
        const double atMs = MillisecondsSince(launch);
        const auto hash = PictureHash(display, *window, attributes.width, attributes.height);
        if (hash && hash != last) {
            last = hash;
            lastChangeMs = atMs;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const std::string proc = "/proc/" + std::to_string(pid);
    const long ussKib = SumOfKeys(proc + "/smaps_rollup", {"Private_Clean:", "Private_Dirty:"});
    const long peakKib = SumOfKeys(proc + "/status", {"VmHWM:"});
    const OwnMemory own = ReadOwnMemory(proc);
    kill(pid, SIGTERM);
    rusage usage{};
    wait4(pid, nullptr, 0, &usage);
    XCloseDisplay(display);

    if (lastChangeMs < 0) {
        std::fprintf(stderr, "first_frame: the window of %s could not be read\n", argv[2]);
        return 1;
    }
    std::printf(
        "first_frame_ms %.1f cpu_ms %.1f uss_kib %ld peak_rss_kib %ld window %dx%d own_kib %ld "
        "executable_kib %ld\n",
        lastChangeMs, Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime), ussKib, peakKib,
        attributes.width, attributes.height, own.ownKib, own.executableKib);
    return 0;
}
