#pragma once

// What every player program does: the static set-up, the hooks the libraries above the player hand
// it, then the program's own hooks, and the run. Each program's entry file calls playerMain.

// The hooks that differ by program, run after the shared ones.
struct PlayerProgramHooks {
    void (*install)() = nullptr;
};

int playerMain(int argc, char** argv, const PlayerProgramHooks& hooks);
