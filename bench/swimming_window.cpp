// The program swimming at a given speed, for measuring what it costs while it
// swims: the windows created as at start-up, the clock's interval set as the speed
// options set it, and "Start" pressed. Runs until it is closed or killed.
//
// usage: swimming_window INTERVAL_MS

#include <cstdio>
#include <cstdlib>

#include "toolkit/application.h"
#include "toolkit/frame_transfer.h"
#include "windows/program_windows.h"

int main(int argc, char* argv[]) {
    const long interval = argc == 2 ? std::strtol(argv[1], nullptr, 10) : 0;
    if (interval <= 0) {
        std::fprintf(stderr, "usage: %s INTERVAL_MS\n", argv[0]);
        return 2;
    }
    toolkit::SendFramesThroughSocket();
    toolkit::TApplication application(argc, argv);
    ProgramWindows windows;
    windows.form1->Aquarium().Timer1.SetInterval(static_cast<std::uint32_t>(interval));
    windows.form1->show();
    windows.form1->Button1Click();
    return application.exec();
}
