#include "display_guard.h"
#include "toolkit/application.h"
#include "toolkit/font_configuration.h"
#include "toolkit/frame_transfer.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"

int main(int argc, char* argv[]) {
    toolkit::FontConfigurationLoader fontConfiguration;
    toolkit::SendFramesThroughSocket();
    DisplayGuard guard;
    TApplication application(argc, argv);
    guard.Release();
    fontConfiguration.Wait();

    // The first window created is the main window; the dialogs wait hidden.
    TForm1 form1;
    Form1 = &form1;
    TForm2 form2(&form1);
    Form2 = &form2;
    TForm3 form3(&form1);
    Form3 = &form3;

    form1.show();
    return application.exec();
}
