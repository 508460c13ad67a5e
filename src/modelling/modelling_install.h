#pragma once

// Constructs the global metaball fields and voxel volume and fills the modelling tools' hooks.
void modellingInstall();
