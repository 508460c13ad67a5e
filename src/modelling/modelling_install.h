#pragma once

// The static set-up row of the modelling tools: constructs the two global metaball fields and the
// voxel volume.
void modellingStaticSetup();

// Fills the modelling tools' hooks (constructing the globals first if the row has not run).
void modellingInstall();
