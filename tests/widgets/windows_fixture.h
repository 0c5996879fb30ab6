#pragma once

#include "qt_printers.h"
#include "windows/program_windows.h"
