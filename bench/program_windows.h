#pragma once

#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"

// The three windows created as the program creates them at start-up: the main
// window first, then the dialogs, hidden; the program-wide references point at them.
struct ProgramWindows {
    ProgramWindows() : form2(&form1), form3(&form1) {
        Form1 = &form1;
        Form2 = &form2;
        Form3 = &form3;
    }
    ~ProgramWindows() {
        Form3 = nullptr;
        Form2 = nullptr;
        Form1 = nullptr;
    }
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    TForm1 form1;
    TForm2 form2;
    TForm3 form3;
};
