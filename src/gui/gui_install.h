#pragma once

// Hands the libraries below gui/ its codecs and fonts: the scene's image hooks, the model texture
// loader, the player's environment image decoder, its start-up fonts and the frame-rate text; the
// loading-progress pictures; the GUI tables' reset at run start and teardown.
// Called once by main before the player starts, and by tests.
void guiInstall();
