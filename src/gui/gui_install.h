#pragma once

// Hands the libraries below gui/ its codecs: the scene's image hooks and the model texture loader.
// Called once by main before the player starts, and by tests.
void guiInstall();
