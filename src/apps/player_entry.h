#pragma once

// What every player program does: the static set-up, the hooks the libraries above the player hand
// it, then the program's own hooks, and the run. Each program's entry file calls playerMain.

// The hooks that differ by program, run after the shared ones.
struct PlayerProgramHooks {
    // Once the command line is read (not for --help), before the static set-up: work that may run
    // beside the start-up.
    void (*started)() = nullptr;
    void (*install)() = nullptr;
};

int playerMain(int argc, char** argv, const PlayerProgramHooks& hooks);
