#include "toolkit/desktop/font_configuration.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>

namespace toolkit {

namespace {

// A thread's first allocation would give it a heap of its own, and what the reading
// frees there, some hundreds of kilobytes, would stay with that heap for good. In
// the one heap the windows made next take it up again. None of the program's
// threads allocates often enough to wait on another.
std::thread StartInTheOneHeap(void (*work)()) {
    mallopt(M_ARENA_MAX, 1);
    return std::thread(work);
}

}  // namespace

// Fontconfig keeps what it has read for the whole process, so Qt's own call later
// finds it ready. A failure here only means that Qt tries again itself.
FontConfigurationLoader::FontConfigurationLoader() : loader_(StartInTheOneHeap([] { FcInit(); })) {}

void FontConfigurationLoader::Wait() {
    if (loader_.joinable()) loader_.join();
}

}  // namespace toolkit
