/*
 * Checks that modellingInstall creates the global fields, volume and script surface state and
 * connects them to the frame and render hooks. The tests call through those hooks and then read
 * the effect on the globals. These outlive a single test, so a test that adds sources empties them
 * again before it ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include "device/buffers/effect_storage.h"
#include "device/render_device.h"
#include "device/d3d11/device_d3d11.h"
#include "modelling/metaball_field.h"
#include "modelling/modelling_install.h"
#include "modelling/script_surface.h"
#include "modelling/voxel_volume.h"
#include "player/frame/frame_hooks.h"
#include "recording_device.h"
#include "render/frame/frame_helpers.h"

TEST(ModellingInstall, StartUpPreparesTheFirstFieldsGrid) {
    // Starting from empty hooks means that the metaballsPrepareGrid called below was put there by
    // modellingInstall.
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
    // TheRenderRebuildsTheSecondField expects no balls in this field, so the one added here is
    // removed.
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

// The whole-scene render's preview goes to the second field: a ball and a subtracted tube, the
// threshold and its minimum, the grid step; the result is that field's "Metaballs" mesh.
TEST(ModellingInstall, TheRenderRebuildsTheSecondField) {
    devCreateDeviceFn = recordingCreator;
    auto device = std::make_unique<RenderDevice>();
    ASSERT_EQ(devCreateOrResize(*device, 16, 16), 1);
    modellingInstall();
    MetaballField* field = metaballFieldScene;
    field->buffer.device = device.get();
    metaballsAddBall(field, {50, 0, 0}, 1); // emptied by the reset
    renderLaterHooks.metaballsReset();
    renderLaterHooks.metaballsAddBall({0, 0, 0}, 1000, false);
    // The last argument selects subtraction and ends up as negative = 1 on the stored tube.
    renderLaterHooks.metaballsAddTube({30, 0, 0}, 5, {40, 0, 0}, 5, true);
    ASSERT_EQ(field->ballCount, 1);
    ASSERT_EQ(field->tubeCount, 1);
    EXPECT_EQ(field->tubes[0].negative, 1);
    MeshObject* result = renderLaterHooks.metaballsPolygonize(10, 0.0001f, 4, 4);
    ASSERT_EQ(result, &field->mesh);
    EXPECT_STREQ(result->name, "Metaballs");
    EXPECT_GT(result->faceCount, 0);
    EXPECT_FLOAT_EQ(field->level, 10);
    // The hook passes on a hundredth of its minimum: 0.0001 becomes 0.000001.
    EXPECT_FLOAT_EQ(field->tolerance, 0.000001f);
    EXPECT_FLOAT_EQ(field->cellSize, 4);
    EXPECT_EQ(metaballFieldMain->ballCount, 0);
    // A grid that cannot be built gives no result.
    EXPECT_EQ(renderLaterHooks.metaballsPolygonize(10, 0.0001f, 0, 4), nullptr);
    // The field is global while the device dies with this test, so the mesh is freed and the
    // buffer reset before the device goes out of scope.
    metaballsFreeMesh(field);
    constructEffectBuffer(&field->buffer); // forgets this test's device
    renderLaterHooks.metaballsReset();
}
