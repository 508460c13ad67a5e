/*
 * Runs the static setup once, with the scene's setup supplied by the caller, and checks the state
 * it leaves in the render device, the effect table, the main scene, the text scratch and the hook
 * tables before releasing it.
 */
#include "device/buffers/effect_storage.h"
#include "device/render_device.h"
#include "mesh/mesh_hooks.h"
#include "player/frame/frame_hooks.h"
#include "player/static_setup.h"
#include "scene/scene_context.h"
#include "scene/scene_static_setup.h"
#include "script/text_scratch.h"

#include <gtest/gtest.h>

// What the program entry finds after main's first call.
TEST(StaticSetup, TheEntryFindsEveryRecordInItsStartState) {
    StaticSetupRows rows;
    // This has to be filled in before staticSetup runs, as the main scene checks below depend on
    // it.
    rows.mainScene = sceneStaticSetup;
    staticSetup(rows);

    const RenderDevice& device = renderDevice();
    EXPECT_EQ(device.width, 1024);
    EXPECT_EQ(device.height, 768);
    EXPECT_EQ(device.created, 0);

    const DeviceEffectTable& table = device.effectTable;
    for (int32_t i = 0; i < DEVICE_EFFECT_ROWS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table.buffers[i].builtinId, -666);
        EXPECT_EQ(table.rows[i].buffer, &table.buffers[i]);
        EXPECT_NE(table.rows[i].name, nullptr);
    }
    // The table has one row more than DEVICE_EFFECT_ROWS, and that last row stays empty, with null
    // pointers, as its end mark.
    const DeviceEffectRow& end = table.rows[DEVICE_EFFECT_ROWS];
    EXPECT_EQ(end.buffer, nullptr);
    EXPECT_EQ(end.script, nullptr);
    EXPECT_EQ(end.name, nullptr);
    EXPECT_EQ(end.compileAtStart, 0);

    // The main scene is constructed (through the hooks it needs) and holds no objects.
    for (DrawHookTable* hookTable : mainScene.drawHookTables) EXPECT_NE(hookTable, nullptr);
    EXPECT_EQ(mainScene.addedPhysicsEnv[0], -666);
    EXPECT_EQ(mainScene.cameraZoom, 500000.0f);

    EXPECT_EQ(globalTextScratch.scratchOwnership, SCRATCH_OWNED);
    EXPECT_NE(globalTextScratch.work1, nullptr);
    EXPECT_EQ(meshHooks.devBufferDelete, &devBufferDelete);
    EXPECT_EQ(frameHooks.sceneDefaultGlow(), 0);
    staticRelease();
}
