#include "modelling/modelling_install.h"

#include "modelling/metaball_field.h"
#include "modelling/voxel_volume.h"
#include "player/frame_hooks.h"

namespace {
MetaballField fieldMain;
MetaballField fieldScene;
VoxelVolume volumeMain;
} // namespace

MetaballField* metaballFieldMain = nullptr;
MetaballField* metaballFieldScene = nullptr;
VoxelVolume* voxelVolumeMain = nullptr;

void modellingStaticSetup() {
    metaballsConstruct(&fieldMain);
    volumeConstruct(&volumeMain);
    metaballsConstruct(&fieldScene);
    metaballFieldMain = &fieldMain;
    metaballFieldScene = &fieldScene;
    voxelVolumeMain = &volumeMain;
}

void modellingInstall() {
    if (metaballFieldMain == nullptr) modellingStaticSetup();
    // Start-up computes the first field's grid.
    frameHooks.metaballsPrepareGrid = [] { metaballsPrepareGrid(metaballFieldMain); };
}
