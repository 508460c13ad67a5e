#pragma once

// The player's script host: the script compiler, executor and the host's main program joined to the
// player through scriptHostOps.

#include "player/run/script_host_ops.h"

// The operations that compile and run the main program with the real compiler and executor.
ScriptHostOps scriptHostOpsCompiled();

// Fills scriptHostOps with them, makes the host's include reader the compiler's (reading under the
// player's current folder) and sends the host's compile errors to the engine log. Called once by the
// program's main before the player runs.
void scriptHostInstall();
