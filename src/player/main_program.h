#pragma once

// The main program as the player holds it: its text, whether it is compiled, and the compile and
// drop requests of project load, start-up and the run function's end.

#include <cstdint>
#include <string>

// The program text project load takes from the pack; any length.
extern std::string mainProgramText;
// 1 after a successful compile, 0 after a drop or a failed compile.
extern int32_t mainProgramCompiled;

// Mode 0 drops the program; any other mode compiles mainProgramText into a new one. The callback
// functions that point into the old program are forgotten first; an empty text changes nothing
// else. A compile that fails writes each error and "The program did not compile." to the log and
// to standard error, leaves no program and returns false.
bool playerCompileMain(int32_t mode);
