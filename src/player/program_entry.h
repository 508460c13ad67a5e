#pragma once

// The program entry: window class, start configuration, DPI, screen metrics, the one window, then
// the player run function.

// Runs the player; returns the run function's status, or 1 when "data/player.conf" cannot be read
// (the reason goes to standard error). Only the instance is used.
int WinMain(void* instance, void* previousInstance, char* commandLine, int showCommand);

// The run function the entry hands over to once the window exists: playerRun, whose status the
// entry returns.
using PlayerRunFn = int (*)();
extern PlayerRunFn playerRunHook;

// Pumps messages until the window closes, F12 or Escape; returns at once without a window, since
// nothing could then end it. Returns 0.
int playerRunUntilQuit();
