#pragma once

// The player's run function: folders from the start configuration, start-up, the project load,
// OPEN(), then frame after frame until the run stops, then the clean-up.

// 0 after a run that ended normally; 1 when the graphics device cannot be created, the project could not be loaded or compiled, or the
// script threads could not be stopped before their program was freed (the reason is on standard
// error and in the log).
int playerRun();

// Start-up before any project: user folders, folders and program names, the script texts, the
// graphics device, the run and key-frame state. False when the graphics device cannot be created
// (reported, and the troubleshooting page written): the player cannot go on.
bool playerStartup();
