#include "end_saying.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

void EndSaying(const QString& what) {
    // Qt's Wayland plugin can find its connection gone on its event thread and on
    // the main thread at once. The lock is never released: the process ends holding it.
    static std::mutex ending;
    ending.lock();
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, qPrintable(what));
    std::fflush(stderr);
    std::_Exit(1);
}
