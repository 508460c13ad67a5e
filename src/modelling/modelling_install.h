#pragma once

// The static set-up row of the modelling tools: constructs the two global metaball fields and the
// voxel volume, and the script surface builder; the forms pointer starts at (0, 0).
void modellingStaticSetup();

// Fills the modelling tools' hooks (constructing the globals first if the row has not run) and
// registers their handlers of the main built-in table (once).
void modellingInstall();
