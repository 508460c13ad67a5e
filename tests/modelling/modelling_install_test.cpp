#include <gtest/gtest.h>

#include "modelling/metaball_field.h"
#include "modelling/modelling_install.h"
#include "modelling/voxel_volume.h"
#include "player/frame_hooks.h"

TEST(ModellingInstall, StartUpPreparesTheFirstFieldsGrid) {
    frameHooks = frameHooksNone();
    modellingInstall();
    ASSERT_NE(metaballFieldMain, nullptr);
    ASSERT_NE(metaballFieldScene, nullptr);
    ASSERT_NE(voxelVolumeMain, nullptr);
    EXPECT_EQ(metaballFieldMain->refineIterations, 4);
    EXPECT_EQ(metaballFieldMain->environmentMapped, 0);
    metaballsAddBall(metaballFieldMain, {0, 0, 0}, 1000);
    metaballsSetThreshold(metaballFieldMain, 10, 0);
    metaballFieldMain->cellSize = 4;
    frameHooks.metaballsPrepareGrid();
    EXPECT_FLOAT_EQ(metaballFieldMain->boundMax[0], 101);
    EXPECT_EQ(metaballFieldScene->boundMax[0], 0); // the second field is not touched
    metaballFieldMain->ballCount = 0;
}
