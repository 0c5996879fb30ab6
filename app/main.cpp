#include "display_guard.h"
#include "display_loss.h"
#include "toolkit/application.h"
#include "toolkit/font_configuration.h"
#include "toolkit/frame_transfer.h"
#include "windows/program_windows.h"

int main(int argc, char* argv[]) {
    // The environment is set before the font thread starts, as that thread reads it.
    toolkit::SendFramesThroughSocket();
    toolkit::FontConfigurationLoader fontConfiguration;
    DisplayGuard guard;
    toolkit::TApplication application(argc, argv);
    guard.Release();
    InstallDisplayLossReport();
    fontConfiguration.Wait();

    // The main window first, with its scene in its initial state; the dialogs wait hidden.
    ProgramWindows windows;
    windows.form1->show();
    return application.exec();
}
