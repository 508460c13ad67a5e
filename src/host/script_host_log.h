#pragma once

// Lines the script host reports (compile errors of the main program, refused include files): to
// the engine log through a hook the player installs, and always to standard error.

using ScriptHostLogHook = void (*)(const char* line);
extern ScriptHostLogHook scriptHostLogHook;  // null: standard error only

void scriptHostLog(const char* line);
