#pragma once

// The player's run function: folders from the start configuration, start-up, the project load,
// OPEN(), then frame after frame until the run stops, then the clean-up.

// 0 after a run that ended normally; 1 when the project could not be loaded or compiled, or the
// script threads could not be stopped before their program was freed (the reason is on standard
// error and in the log).
int playerRun();

// Start-up before any project: folders and program names, the script texts, the run and key-frame
// state. False when the player cannot go on (the graphics device joins here).
bool playerStartup();
