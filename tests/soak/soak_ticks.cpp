// Runs the swim clock through its real path (Qt's precise timer, the tick, the
// water panel's repaints) for a number of ticks at a 1 ms interval, and checks
// that the heap in use does not grow by more than 1% after a warm-up.
//
//     soak_ticks [ticks]      default 1000000

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AQUARIUM_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define AQUARIUM_ASAN 1
#endif

#ifdef AQUARIUM_ASAN
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// GCC's runtime has the call but ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#else
#include <malloc.h>
#endif

#include "toolkit/application/application.h"
#include "windows/program_windows.h"

namespace {

// AddressSanitizer replaces malloc, and glibc's counts read 0 under it.
std::size_t HeapInUse() {
#ifdef AQUARIUM_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
    const long ticks = argc > 1 ? std::stol(argv[1]) : 1000000;
    const long warmUp = ticks / 10;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    toolkit::TApplication application(argc, argv);

    ProgramWindows windows;
    TForm1& form1 = *windows.form1;
    form1.show();
    if (!QTest::qWaitForWindowExposed(&form1)) {
        std::fputs("soak: the main window was never shown\n", stderr);
        return 2;
    }

    scene::TTimer& clock = form1.Aquarium().Timer1;
    const std::function<void()> tick = clock.OnTimer();
    long seen = 0;
    std::size_t heapAfterWarmUp = 0;
    QEventLoop loop;
    clock.SetOnTimer([&] {
        tick();
        ++seen;
        if (seen == warmUp) heapAfterWarmUp = HeapInUse();
        if (seen == ticks) loop.quit();
    });
    clock.SetInterval(1);
    form1.Button1Click();
    loop.exec();
    form1.Button2Click();
    QCoreApplication::processEvents();

    const std::size_t heapAtEnd = HeapInUse();
    if (heapAfterWarmUp == 0 || heapAtEnd == 0) {
        std::fputs("soak: the heap in use reads 0, so its growth cannot be measured\n", stderr);
        return 2;
    }
    const double growth = (static_cast<double>(heapAtEnd) - static_cast<double>(heapAfterWarmUp)) /
                          static_cast<double>(heapAfterWarmUp);
    std::printf(
        "soak: %ld ticks; heap in use %zu bytes after %ld ticks, %zu at the end (%+.3f%%)\n", seen,
        heapAfterWarmUp, warmUp, heapAtEnd, growth * 100.0);
    const bool ok = growth <= 0.01;
    std::printf("%d passed, %d failed\n", ok ? 1 : 0, ok ? 0 : 1);
    return ok ? 0 : 1;
}
