// The frame backdrop and the editor grid on the recording double (the states they hand the device,
// the grid's marker buffer and its height), and the two small services beside them.

#include "device/effects/device_effect_table.h"
#include "device/buffers/effect_buffer.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "mesh/mesh_record.h"
#include "player/load/project_load.h"
#include "player/run/run_control.h"
#include "render/drawing/draw_device.h"
#include "render/frame/frame_backdrop.h"
#include "render/drawing/render_states.h"
#include "scene/scene_context.h"
#include "device_test_support.h"
#include "../render_test_support.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int32_t, int32_t>> states;
void recordState(int32_t kind, int32_t value) { states.emplace_back(kind, value); }

class FrameLayers : public RecordedDevice {
protected:
    void SetUp() override {
        RecordedDevice::SetUp();
        devConstructEffectTable(*dev);
        drawDeviceUse(dev.get());
        devViewportFull(*dev);
        guard = std::make_unique<SceneCameraGuard>();
        states.clear();
        renderStateObserver = recordState;
    }
    void TearDown() override {
        renderStateObserver = nullptr;
        guard.reset();
        drawDeviceUse(nullptr);  // releases the grid buffer made on this device
        RecordedDevice::TearDown();
    }

    // The y of vertex i of the grid's marker buffer.
    static float markerY(int32_t i) {
        const EffectBuffer* b = editorGridBuffer();
        float y;
        std::memcpy(&y, b->cpuVertices + size_t(i) * size_t(b->stride) + 4, 4);
        return y;
    }

    std::unique_ptr<SceneCameraGuard> guard;
};

using States = std::vector<std::pair<int32_t, int32_t>>;

}  // namespace

TEST_F(FrameLayers, BackdropStatesAroundItsQuad) {
    drawFrameBackdrop();
    EXPECT_EQ(states, (States{{1, 0}, {4, 5}, {6, 0}, {5, 0}, {27, 103}, {27, 103}, {1, 1}}));
    EXPECT_EQ(dev->stageSlots[0], 1023);
    backgroundTexture = 1092;
    drawFrameBackdrop();
    EXPECT_EQ(dev->stageSlots[0], 1092);
}

// 120 marker triangles at the grid's height: 0 while a project loads, else the highest maximum-y
// bound of the world objects and never below 0; nothing at all while setParam cell 4 is 0.
TEST_F(FrameLayers, GridHeightMarkersAndSwitch) {
    MeshPtr low = makeObject({0, 0, 0}), high = makeObject({0, 0, 0});
    low->worldBounds[3] = 2;
    high->worldBounds[3] = 5;
    const struct {
        const char* name;
        int32_t loading;
        float lowTop, highTop;
        float level;
    } rows[] = {
        {"while loading", 1, 2, 5, 0},
        {"the highest top", 0, 2, 5, 5},
        {"every top below 0", 0, -3, -1, 0},
    };
    setWorldObjects({&*low, &*high});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        projectLoading = row.loading;
        low->worldBounds[3] = row.lowTop;
        high->worldBounds[3] = row.highTop;
        states.clear();
        drawEditorGrid();
        const EffectBuffer* b = editorGridBuffer();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->vertexCount, 360);
        EXPECT_EQ(b->indexCount, 360);
        EXPECT_FLOAT_EQ(markerY(4), row.level);         // the first marker's tip (0, h, 4)
        EXPECT_FLOAT_EQ(markerY(0), row.level + 0.035f);
        ASSERT_GE(states.size(), 2u);
        EXPECT_EQ(states.back(), (std::pair{4, 5}));
        EXPECT_EQ(states[states.size() - 2], (std::pair{4, 1}));
    }
    playerParamSet(PARAM_SHOWGRID, 0);
    states.clear();
    drawEditorGrid();
    EXPECT_TRUE(states.empty());
    playerParamSet(PARAM_SHOWGRID, 1);
    drawEditorGrid();
    EXPECT_FALSE(states.empty());
}

TEST_F(FrameLayers, NavAddedObjectsAndDirectionYaw) {
    MeshPtr a = makeObject({0, 0, 0}), b = makeObject({0, 0, 0}), c = makeObject({0, 0, 0}), d = makeObject({0, 0, 0});
    std::strcpy(a->name, "NAVADD31");
    std::strcpy(b->name, "navadd3");
    std::strcpy(c->name, "NAVADD3");
    std::strcpy(d->name, "NAVADD-2");
    setAddedObjects({&*a, &*b, &*c, &*d});
    EXPECT_EQ(mainSceneFindNavAddedObject(3), 2);
    EXPECT_EQ(mainSceneFindNavAddedObject(-2), 3);
    EXPECT_EQ(mainSceneFindNavAddedObject(4), -1);
    SceneContext* other = currentScene;
    currentScene = nullptr;  // the main scene only, whichever scene is current
    EXPECT_EQ(mainSceneFindNavAddedObject(31), 0);
    currentScene = other;

    const float pi = 3.14159265f;
    const struct {
        Vec3 to;
        float yaw;
    } rows[] = {{{0, 0, 0}, pi / 2}, {{-1, 0, 0}, pi}, {{0, 0, -1}, -pi / 2}, {{1, 5, 1}, pi / 4}, {{-1, 0, -1}, -3 * pi / 4}};
    for (const auto& row : rows) EXPECT_NEAR(directionYaw({0, 0, 0}, row.to), row.yaw, 1e-5f) << row.to.x << " " << row.to.z;
}
