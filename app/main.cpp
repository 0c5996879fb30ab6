#include <QTimer>

#include "display_watch.h"
#include "escaped_exceptions.h"
#include "font_configuration_check.h"
#include "scale_settings.h"
#include "session_bus_choice.h"
#include "start_up_limits.h"
#include "toolkit/application/application.h"
#include "toolkit/desktop/font_configuration.h"
#include "toolkit/desktop/frame_transfer.h"
#include "windows/program_windows.h"

int main(int argc, char* argv[]) {
    // The environment is set before the font thread starts, as that thread reads it.
    EndOnEscapedExceptions();
    toolkit::SendFramesThroughSocket();
    DropUnusableScaleFactors();
    DisplayWatch display;
    ChooseSessionBus();
    EndUnlessFontConfigurationReadable();
    toolkit::FontConfigurationLoader fontConfiguration;
    // The program takes nothing from its command line, but Qt reads options of its own
    // there (-platform, -geometry, -reverse, -qwindowtitle...): it gets the program's
    // name alone. The platform and the scale are chosen through Qt's environment.
    char unnamed[] = "aquarium";
    char* qtArguments[] = {argc > 0 ? argv[0] : unnamed, nullptr};
    int qtArgumentCount = 1;
    toolkit::TApplication application(qtArgumentCount, qtArguments);
    display.PlatformStarted();
    fontConfiguration.Wait();
    EndUnlessRoomForTheWindows(application.devicePixelRatio());

    // The main window first, with its scene in its initial state; the dialogs wait hidden.
    ProgramWindows windows;
    StartAgainAtAScaleTheWindowFits(*windows.form1, argv);
    windows.form1->show();
    QTimer::singleShot(0, &application, [&display] { display.StartUpFinished(); });
    return application.exec();
}
