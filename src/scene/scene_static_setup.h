#pragma once

// The main scene's row of the player's static set-up: the scene's hooks into the device filled, then
// the scene constructed.

void sceneStaticSetup();
