#include "start_up_limits.h"

#include <QString>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>

#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include "end_saying.h"

namespace {

// What start-up maps beyond the libraries the loader has mapped, measured with room
// to spare: the heap, the plugins and fonts, and a stack for each of the X event
// reader and the font thread.
constexpr std::size_t kHeapToStart = 24u << 20;
constexpr std::size_t kThreadsToStart = 2;
// What the windows' pictures take at scale 1: the backing stores and their
// pictures, the icon, the dialogs' when they open. Four times that at scale 2.
constexpr std::size_t kRoomForTheWindowsAtScale1 = 8u << 20;
// The X connection, GLib's and Qt's wake-up descriptors, the buses, the plugins
// and font files while they are opened: about twelve at most, measured.
constexpr rlim_t kFilesToStart = 32;

bool HasRoomFor(std::size_t bytes) {
    void* room =
        mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) return false;
    munmap(room, bytes);
    return true;
}

// The checks below run before the C library has set the program's name and before
// any static object is made: they write with write() alone.
class Line {
public:
    Line& operator<<(std::string_view text) {
        const std::size_t size = std::min(text.size(), sizeof text_ - size_);
        text.copy(text_ + size_, size);
        size_ += size;
        return *this;
    }
    Line& operator<<(unsigned long long number) {
        const auto [end, error] = std::to_chars(text_ + size_, text_ + sizeof text_, number);
        if (error == std::errc()) size_ = static_cast<std::size_t>(end - text_);
        return *this;
    }
    [[noreturn]] void End() {
        *this << "\n";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text_, size_);
        _exit(1);
    }

private:
    char text_[256];
    std::size_t size_ = 0;
};

std::string_view ProgramName(const char* invokedAs) {
    const std::string_view path = invokedAs != nullptr ? invokedAs : "aquarium";
    return path.substr(path.rfind('/') + 1);
}

std::size_t ThreadStackSize() {
    std::size_t size = 8u << 20;
    pthread_attr_t defaults;
    if (pthread_getattr_default_np(&defaults) == 0) {
        pthread_attr_getstacksize(&defaults, &size);
        pthread_attr_destroy(&defaults);
    }
    return size;
}

void CheckStartUpLimits(int, char** argv, char**) {
    const std::string_view program = ProgramName(argv != nullptr ? argv[0] : nullptr);
    rlimit space{};
    if (getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY) {
        const std::size_t needed = kHeapToStart + kThreadsToStart * ThreadStackSize();
        if (!HasRoomFor(needed)) {
            Line line;
            line << program << ": not enough memory to start: the address space limit (ulimit -v "
                 << space.rlim_cur / 1024 << ") leaves less than the " << (needed >> 20)
                 << " MiB it takes";
            line.End();
        }
    }
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < kFilesToStart) {
        // A soft limit below the hard one is raised as far as start-up needs.
        if (files.rlim_max < kFilesToStart) {
            Line line;
            line << program << ": too few open files allowed to start (ulimit -n " << files.rlim_cur
                 << "); the program needs " << kFilesToStart;
            line.End();
        }
        files.rlim_cur = kFilesToStart;
        setrlimit(RLIMIT_NOFILE, &files);
    }
}

// The executable's pre-initialisers run before those of the libraries it links.
[[gnu::used,
  gnu::section(".preinit_array")]] void (*checkStartUpLimits)(int, char**,
                                                              char**) = CheckStartUpLimits;

}  // namespace

bool AddressSpaceRunsOut() {
    rlimit space{};
    return getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY &&
           !HasRoomFor(kRoomForTheWindowsAtScale1);
}

void EndUnlessRoomForTheWindows(double devicePixelRatio) {
    const double scale = std::ceil(std::max(devicePixelRatio, 1.0));
    const auto room = static_cast<std::size_t>(kRoomForTheWindowsAtScale1 * scale * scale);
    if (!HasRoomFor(room)) EndSaying(QStringLiteral("not enough memory for the windows' pictures"));
}
