#pragma once

#include <QApplication>
#include <memory>

#include "qt_printers.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"

// The three windows as the program creates them, main window first, the dialogs
// hidden; the program-wide references point at them while the fixture lives.
struct ProgramWindows {
    explicit ProgramWindows(scene::TimerService* timers = nullptr)
        : form1(std::make_unique<TForm1>(nullptr, timers)) {
        Form1 = form1.get();
        form2 = std::make_unique<TForm2>(form1.get());
        Form2 = form2.get();
        form3 = std::make_unique<TForm3>(form1.get());
        Form3 = form3.get();
    }
    ~ProgramWindows() {
        form3.reset();
        form2.reset();
        form1.reset();
        Form1 = nullptr;
        Form2 = nullptr;
        Form3 = nullptr;
    }
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    scene::Aquarium& Scene() { return form1->Aquarium(); }

    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
};
