#pragma once

// The simulation library's built-ins (the planar physics world and the potential fields):
// registration of their handlers into the built-in table.

// Registers every handler of this library into its row (found by its declaration text) and adds
// the library's run-start reset. Called once by the program's set-up before any program is
// compiled; a later call does nothing. False when a row was missing or already taken (each is
// reported on standard error).
bool builtinsSimulationRegister();
