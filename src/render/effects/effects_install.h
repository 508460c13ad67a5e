#pragma once

// Hands the built-in effect set's entries to the scene's and the player's hook tables: deletion of
// the set, the registry of a new secondary scene, the frame driver's sampler rebinding and the run
// teardown's closing store of the saved slots. Called once from main beside renderInstall.
void renderEffectsInstall();
