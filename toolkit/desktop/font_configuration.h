#pragma once

#include <thread>

namespace toolkit {

// Qt reads the system's font configuration the first time any text is measured,
// and on Linux that is the largest single cost of starting the program. Reading it
// on a thread of its own while the application object connects to the display
// hides most of it. Create one at the top of main; Wait() before any window exists.
// From then on every thread of the process allocates from the one heap.
class FontConfigurationLoader {
public:
    FontConfigurationLoader();
    ~FontConfigurationLoader() { Wait(); }
    FontConfigurationLoader(const FontConfigurationLoader&) = delete;
    FontConfigurationLoader& operator=(const FontConfigurationLoader&) = delete;

    void Wait();

private:
    std::thread loader_;
};

}  // namespace toolkit
