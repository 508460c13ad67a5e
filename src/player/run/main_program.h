#pragma once

// The main program as the player holds it: its text, whether it is compiled, and the compile and
// drop requests of project load, start-up and the run function's end.

#include <cstdint>
#include <string>

// mainProgramText (the program text project load takes from the pack) and mainProgramCompiled (1
// after a successful compile) are the script host's.
#include "host/main_program.h"

// Mode 0 drops the program; any other mode compiles mainProgramText into a new one. The callback
// functions that point into the old program are forgotten first; an empty text changes nothing
// else. A compile that fails leaves no program and returns false; its errors and "The program did not
// compile." are in the log and on standard error (written here when the host handed them back).
bool playerCompileMain(int32_t mode);
