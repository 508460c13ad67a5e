#pragma once

// The player's static set-up as one call: the global records put into their start state, then the
// installs and registrations of every library above the player, in the player's order. The player
// programs, scriptrun, the fuzz replay programs, the benchmarks and the test fixtures that run
// scripts all start with it, so none of them has a partial list of its own. A second call does
// nothing and answers what the first did.

// False when a built-in library could not register its rows.
bool playerStaticSetup();
