#pragma once

// Opening a file with the desktop's default application for its kind: "xdg-open" started with an
// argument vector (no shell), not waited for. Only for a file the player itself has just written.

// False when the opener could not be started.
bool fileOpenWithDefaultApplication(const char* path);
