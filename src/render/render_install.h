#pragma once

// Hands the render library's entries to the tables the player and the scene call through: the orbit
// hook, the frame's backdrop and grid, the secondary scenes' camera steps and a run-start reset.
// Called once from main, after the player's static set-up.
void renderInstall();

// What a run start puts back: no background texture, no roll, no fixed target, no tracking, no
// followed added object and no target override.
void renderRunStartReset();
// What a run's teardown puts back: no background texture, no tracking, no followed added object and
// no target override.
void renderRunTeardownReset();
