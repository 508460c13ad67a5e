#pragma once

// The runtime library's built-ins: registration of their handlers into the built-in table.

// Registers every handler of this library into its row (found by its declaration text). Called
// once by the program's set-up before any program is compiled; a later call does nothing. False
// when a row was missing or already taken (each is reported on standard error).
bool builtinsRuntimeRegister();
