// The frame-light lists of the shadowed whole-scene renders on the recording double: which lights get
// a list entry per rank and which world objects each entry draws, the sun fallback, scenes without
// world objects and of clones only, and the walk that runs each light and empties each rank.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../passes_test_support.h"
#include "device/render_device.h"
#include "device_test_support.h"
#include "foundation/lists/linked_list.h"
#include "mesh/mesh_record.h"
#include "render/renders/frame_lights.h"
#include "scene/lighting/light_assignment.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"

namespace {

class FrameLights : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        scene = makeSceneRecord(*dev);
        scene->dayLightEnabled = scene->lightPassEnabled = 1;
        dev->lightCounter = 4;
    }
    void TearDown() override
    {
        for (int32_t r = 0; r < 3; ++r) renderFreeFrameLights(scene.get(), r);
        scene.reset();
        RecordedDevice::TearDown();
    }
    static void lights(MeshObject& o, int32_t l0, int32_t l1 = -1, int32_t l2 = -1)
    {
        o.zoneLights[0] = l0;
        o.zoneLights[1] = l1;
        o.zoneLights[2] = l2;
    }
    MeshObject& world(int32_t i, int32_t l0, int32_t l1 = -1, int32_t l2 = -1)
    {
        MeshObject& o = worlds[size_t(i)];
        o.zoneMark = 1;
        o.shadowMode = 1;
        o.faceCount = 1;
        o.boundingRadius = 1;
        lights(o, l0, l1, l2);
        scene->worldObjects[i] = &o;
        scene->worldCount = std::max(scene->worldCount, i + 1);
        return o;
    }
    MeshObject& added(int32_t j, int32_t l0, int32_t l1 = -1, int32_t l2 = -1)
    {
        MeshObject& o = addeds[size_t(j)];
        o.zoneMark = 1;
        o.worldUnder = -1;
        o.nearLights[1] = -1;
        lights(o, l0, l1, l2);
        scene->addedObjects[j] = &o;
        scene->addedCount = std::max(scene->addedCount, j + 1);
        return o;
    }
    void build(int32_t level = 3, int32_t shadowLevel = 2) { renderBuildFrameLights(scene.get(), level, shadowLevel); }
    // Each rank's lights in order, each with its objects: {light, object, object, ...}.
    std::vector<std::vector<int32_t>> rank(int32_t r) const
    {
        std::vector<std::vector<int32_t>> out;
        const FrameLightList& list = scene->frameLights[r];
        int32_t n = 0;
        for (const FrameLight* f = list.first; f != nullptr; f = f->next, ++n) {
            std::vector<int32_t> row{f->light};
            for (const IntListNode* k = f->objects.first; k != nullptr; k = k->next) row.push_back(k->value);
            EXPECT_EQ(int32_t(row.size()) - 1, f->objects.count);
            EXPECT_EQ(f->next == nullptr, f == list.last);
            out.push_back(row);
        }
        EXPECT_EQ(n, list.count);
        return out;
    }
    using Rows = std::vector<std::vector<int32_t>>;

    SceneRecord scene;
    std::array<MeshObject, 8> worlds{};
    std::array<MeshObject, 8> addeds{};
};

TEST_F(FrameLights, LightsQualifyByTheirSwitches)
{
    EXPECT_TRUE(renderFrameLightQualifies(scene.get(), LIGHT_SUN));
    EXPECT_TRUE(renderFrameLightQualifies(scene.get(), 3));
    EXPECT_FALSE(renderFrameLightQualifies(scene.get(), -1));
    EXPECT_FALSE(renderFrameLightQualifies(scene.get(), LIGHT_SLOT_COUNT));
    dev->lights[3].castsShadows = 0;
    EXPECT_FALSE(renderFrameLightQualifies(scene.get(), 3));
    scene->dayLightEnabled = 0;
    EXPECT_FALSE(renderFrameLightQualifies(scene.get(), LIGHT_SUN));
    scene->lightPassEnabled = 0;
    EXPECT_FALSE(renderFrameLightQualifies(scene.get(), 2));
}

TEST_F(FrameLights, WorldObjectsBringTheirLightsAndEveryObjectTheyReach)
{
    world(0, 2, 5);
    world(1, 5, 2);                      // light 2 at two ranks: in both ranks' entries
    world(2, 2).zoneMark = 0;            // out of view and small: starts nothing, still reached by 2
    world(3, 7).shadowMode = 0;          // takes no part in shadows
    world(4, 3, 2);
    scene->worldBoneTrees[4] = reinterpret_cast<BoneTree*>(this);  // only its presence is read
    world(5, 2).drawnSkinned = 1;        // drawn skinned: neither starts nor is reached
    world(6, 1).zoneMark = 0;            // out of view but large: starts light 1
    worlds[6].boundingRadius = 40;
    scene->dayLightEnabled = 0;          // no sun fallback for the empty rank 2
    build();
    EXPECT_EQ(rank(0), (Rows{{2, 0, 1, 2, 4}, {5, 1, 0}, {1, 6}}));
    EXPECT_EQ(rank(1), (Rows{{5, 0, 1}, {2, 1, 0, 2, 4}}));
    EXPECT_EQ(rank(2), Rows{});
    EXPECT_EQ(scene->useAssignedLights, 1);
    EXPECT_EQ(scene->stencilCleared, 1);
    EXPECT_EQ(count("ClearDepthStencilView"), 0);
}

TEST_F(FrameLights, AddedObjectsBringEmptyEntriesOnly)
{
    world(0, 2);
    added(0, 3, 2);
    added(1, 4).zoneMark = 0;            // not held by a world object: still counts
    added(2, 6).worldUnder = 0;          // held, out of view and small: skipped
    addeds[2].zoneMark = 0;
    dev->lights[1].castsShadows = 0;
    added(3, 1);
    build();
    EXPECT_EQ(rank(0), (Rows{{2, 0}, {3}, {4}}));
    EXPECT_EQ(rank(1), (Rows{{2}}));  // world object 0 has no light at rank 1
}

TEST_F(FrameLights, SunFallbackAndItsStop)
{
    struct Case {
        const char* name;
        int32_t sunWanted;
        uint8_t skinned;
        int32_t faces;
        Rows rank0, rank1;
    };
    const Case cases[] = {
        {"shadow wanted: sun and stop", 1, 0, 1, {{LIGHT_SUN}}, {}},
        {"not wanted: nothing", 0, 0, 1, {}, {{4, 1}}},
        {"an object drawn skinned: sun, build goes on", 1, 1, 1, {{LIGHT_SUN}}, {{4, 1}}},
        {"an object without faces: sun, build goes on", 0, 0, 0, {{LIGHT_SUN}}, {{4, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t r = 0; r < 3; ++r) renderFreeFrameLights(scene.get(), r);
        scene->sunShadowWanted = c.sunWanted;
        world(0, -1).drawnSkinned = c.skinned;
        worlds[0].faceCount = c.faces;
        world(1, -1, 4);  // only its second light qualifies
        build();
        EXPECT_EQ(rank(0), c.rank0);
        EXPECT_EQ(rank(1), c.rank1);
    }
}

TEST_F(FrameLights, ScenesWithoutWorldObjects)
{
    scene->sunShadowWanted = 0;
    added(0, -1).renderFlags1 = 2;              // sun-lit kind: the sun in list 0
    added(1, -1).nearLights[1] = 6;
    added(2, -1).nearLights[1] = 6;
    added(3, -1).nearLights[1] = 2;
    build();
    EXPECT_EQ(rank(0), (Rows{{LIGHT_SUN}}));
    EXPECT_EQ(rank(1), (Rows{{6}, {2}}));
    EXPECT_EQ(rank(2), Rows{});
}

TEST_F(FrameLights, CloneOnlyScenesTakeTheVisibleLights)
{
    scene->cloneCount = 2;
    scene->visibleLightCount = 3;
    scene->visibleLightIndices[0] = 1;
    scene->visibleLightIndices[1] = 3;
    scene->visibleLightIndices[2] = 0;
    build();
    EXPECT_EQ(rank(0), (Rows{{1}}));
    EXPECT_EQ(rank(1), (Rows{{3}, {0}}));
    for (int32_t r = 0; r < 3; ++r) renderFreeFrameLights(scene.get(), r);
    MeshObject& o = added(0, -1);
    o.nearLights[1] = 3;  // already in list 1: not taken again
    o.renderFlags1 = 0;   // not lit by the sun
    build();
    EXPECT_EQ(rank(0), (Rows{{1}}));
    EXPECT_EQ(rank(1), (Rows{{3}, {0}}));
}

TEST_F(FrameLights, LevelOneClearsTheStencilAndNoDeviceLightsLeaveAssignedLightsOff)
{
    dev->stencilEnabled = 1;
    dev->lightCounter = 0;
    log.clear();
    build(1, 2);
    EXPECT_EQ(count("ClearDepthStencilView"), 1);
    EXPECT_EQ(scene->useAssignedLights, 0);
    dev->lightCounter = 1;
    build(3, 1);
    EXPECT_EQ(scene->useAssignedLights, 0);
}

struct Walked {
    std::vector<std::pair<int32_t, int32_t>> maps;  // (light, marks left set when it started)
    std::vector<int32_t> passes;
};

bool mapsOf(SceneContext* s, int32_t, int32_t, FrameLight* f, void* data)
{
    Walked& w = *static_cast<Walked*>(data);
    int32_t marked = 0;
    for (int32_t i = 0; i < s->worldCount; ++i) marked += s->worldObjects[i]->neighbourMark;
    w.maps.push_back({f->light, marked});
    multiVector = {9, 9, 9};  // a light's maps change the shared vector
    return f->light != 3;     // light 3 casts nothing
}

void passesOf(SceneContext* s, int32_t, int32_t, FrameLight* f, void* data)
{
    static_cast<Walked*>(data)->passes.push_back(f->light);
    for (const IntListNode* k = f->objects.first; k != nullptr; k = k->next) s->worldObjects[k->value]->neighbourMark = 1;
}

TEST_F(FrameLights, WalkRunsEachLightAndEmptiesEveryRank)
{
    const Vec3 kept = multiVector;
    for (int32_t level : {3, 1}) {
        SCOPED_TRACE(level);
        world(0, 2, 3, 1);
        world(1, 3, 2);
        build(level);
        const Vec3 before{1, 2, 3};
        multiVector = before;
        Walked w;
        renderWalkFrameLights(scene.get(), level, {mapsOf, passesOf, &w});
        using Maps = std::vector<std::pair<int32_t, int32_t>>;
        if (level == 3) {
            EXPECT_EQ(w.maps, (Maps{{2, 0}, {3, 0}, {3, 0}, {2, 0}, {1, 0}}));
            EXPECT_EQ(w.passes, (std::vector<int32_t>{2, 2, 1}));
        } else {
            EXPECT_EQ(w.maps, (Maps{{2, 0}, {3, 0}, {3, 0}, {2, 0}}));  // rank 2 is left undrawn
            EXPECT_EQ(w.passes, (std::vector<int32_t>{2, 2}));
        }
        EXPECT_FLOAT_EQ(multiVector.x, before.x);
        EXPECT_FLOAT_EQ(multiVector.z, before.z);
        for (int32_t r = 0; r < 3; ++r) {
            EXPECT_EQ(scene->frameLights[r].first, nullptr);
            EXPECT_EQ(scene->frameLights[r].count, 0);
        }
    }
    multiVector = kept;
}

}  // namespace
