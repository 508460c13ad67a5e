#pragma once

// Hands the built-in effect set's entries to the scene's and the player's hook tables: deletion of
// the set, the registry of a new secondary scene and the frame driver's sampler rebinding. Called
// once from main beside renderInstall.
void renderEffectsInstall();
