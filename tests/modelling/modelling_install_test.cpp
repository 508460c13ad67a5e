#include <gtest/gtest.h>

#include "modelling/metaball_field.h"
#include "modelling/modelling_install.h"
#include "modelling/script_surface.h"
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

TEST(ModellingInstall, TheScriptSurfaceStateStartsAsSetUp) {
    modellingInstall();
    ASSERT_NE(scriptSurfaceMain, nullptr);
    const ScriptSurfaceBuilder& b = *scriptSurfaceMain;
    EXPECT_EQ(b.boxMin.x, -4);
    EXPECT_EQ(b.boxMin.z, -4);
    EXPECT_EQ(b.boxMax.y, 4);
    EXPECT_EQ(b.surfaceIndex, -1);
    EXPECT_EQ(b.option, 1);
    EXPECT_EQ(b.flag, 1);
    EXPECT_EQ(b.function, nullptr);
    EXPECT_EQ(b.meshMade, 0);
    EXPECT_EQ(b.mesh.vertexCount, 0);
    EXPECT_EQ(b.mesh.boundingRadius, -1.0f); // constructed by meshObjectInit
}
