#pragma once

// The scene library's built-ins: screen quads, sprites, lines and 2D shapes, the frame brackets,
// clears and render states. Registration of their handlers into the built-in table.

// Registers every handler of this library into its row (found by its declaration text) and adds its
// run-start reset. Called once by the program's set-up before any program is compiled; a later call
// does nothing. False when a row was missing or already taken.
bool builtinsSceneRegister();
