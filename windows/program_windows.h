#pragma once

#include <memory>

#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"

// The program's three windows, created in the order start-up creates them: the
// main window first, then the two dialogs, hidden. The program-wide references
// Form1, Form2 and Form3 point at them for as long as they live.
class ProgramWindows {
public:
    // The swim clock asks `timers` for its ticks; by default the main window's own.
    explicit ProgramWindows(scene::TimerService* timers = nullptr);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    scene::Aquarium& Scene() { return form1->Aquarium(); }

    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
};
