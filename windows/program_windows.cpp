/*
 * Builds the main window, then two dialogs parented to it, setting each global pointer as soon as
 * its window exists, and takes them down in reverse.
 */
#include "program_windows.h"

#include <initializer_list>

#include "toolkit/application/window_icon.h"
#include "toolkit/controls/caption_fit.h"

ProgramWindows::ProgramWindows(scene::TimerService* timers)
    : form1(std::make_unique<TForm1>(nullptr, timers)) {
    Form1 = form1.get();
    form2 = std::make_unique<TForm2>(form1.get());
    Form2 = form2.get();
    form3 = std::make_unique<TForm3>(form1.get());
    Form3 = form3.get();
    toolkit::FitCaptions({form1.get(), form2.get(), form3.get()});
    for (QWidget* window : std::initializer_list<QWidget*>{form1.get(), form2.get(), form3.get()})
        toolkit::ShowIconAtEverySize(window);
}

// The dialogs go first, while the main window they belong to still exists.
ProgramWindows::~ProgramWindows() {
    // A Qt parent deletes its remaining children, so a dialog outliving form1 here would be freed
    // twice.
    form3.reset();
    Form3 = nullptr;
    form2.reset();
    Form2 = nullptr;
    form1.reset();
    Form1 = nullptr;
}
