#pragma once

// Hands the libraries below gui/ its codecs: the scene's image hooks, the model texture loader and
// the player's environment image decoder.
// Called once by main before the player starts, and by tests.
void guiInstall();
