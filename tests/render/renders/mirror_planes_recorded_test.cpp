// The second and third stages of the shadowed whole-scene renders on the recording double: mirror
// planes merged with their reversed twins, facing away only joining, none without mirrors, at most
// 128; the added objects' order (first, by clone source largest first, last); the light-mapped pass
// and its switches; the glow shift and the cleared zone marks; the mirror pre-pass's one clear of the
// reflection target, its blur, its switches, the emptied lists and the water constants.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "device/device_options.h"
#include "device/draw/draw_selection.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device_test_support.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "../passes_test_support.h"
#include "render/renders/mirror_planes.h"
#include "render/renders/mirror_prepass.h"
#include "scene/builtin_effects.h"
#include "render/passes/material_hooks.h"
#include "scene/scene_context.h"

namespace {

// Runs single stages of a shadowed scene render on small hand-built scenes and reads the results
// back from the scene record, the device's fields, its call log and the constants sent to probe
// effects. The scene keeps plain pointers into the fixture's arrays, so objects are registered by
// address and can still be changed through the reference addWorld returns. Tests that need mirrors
// call collect first, because the later stages work from the plane records and object lists it
// leaves in the scene. The derived fixture adds the effects, hook tables and secondary targets
// used when the pre-pass runs.
class MirrorPlanes : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        scene = makeSceneRecord(*dev);
        for (EffectBuffer& b : buffers) b.vertexCount = 3;
        dev->drawCalls = 0;
    }
    void TearDown() override
    {
        // The scene was made from the device, so it goes before the base class takes the device
        // down. hookTextureBase outlives the fixture, and a shift left in it would reach the next
        // test.
        scene.reset();
        hookTextureBase = 0;
        dev->sceneTextureBase = 0;
        RecordedDevice::TearDown();
    }
    MeshObject& addWorld(int32_t i, std::vector<Plane> planes = {})
    {
        MeshObject& o = worlds[size_t(i)];
        mat4Identity(o.worldMatrix);
        o.zoneMark = 1;
        o.planeCount = int32_t(planes.size());
        for (size_t j = 0; j < planes.size(); ++j) {
            o.planes[j] = planes[j];
            // Step counts differ from plane to plane, so a record's blurCount tells which object
            // supplied it: object 0's first plane gives 0, object 1's gives 10. This holds for up
            // to ten planes an object.
            o.reflectionSteps[j] = int32_t(10 * i + int32_t(j));
            o.reflectionStepSizes[j] = 0.5f;
        }
        scene->worldObjects[i] = &o;
        scene->worldBuffers[i] = &buffers[size_t(i % 8)];
        // The count is raised to cover slot i, not incremented, so adding a slot again leaves it
        // unchanged.
        scene->worldCount = std::max(scene->worldCount, i + 1);
        return o;
    }
    void collect(bool withMirrors = true) { renderCollectMirrorPlanes(scene.get(), eye, {0, 0, 0}, withMirrors); }
    // Values come back in list order, so the tests' comparisons check the order of joining as well
    // as membership.
    std::vector<int32_t> objectsOf(int32_t k) const
    {
        std::vector<int32_t> out;
        for (const IntListNode* n = scene->mirrorPlanes[k].objects.first; n != nullptr; n = n->next) out.push_back(n->value);
        return out;
    }

    const Vec3 eye{0, -5, -20};  // looking along +z, a little down (y grows downwards)
    SceneRecord scene;
    std::array<MeshObject, 32> worlds{};
    std::array<EffectBuffer, 8> buffers{};
};

TEST_F(MirrorPlanes, AReversedTwinJoinsTheRecordWhichKeepsTheFirstPlaneAndBlur)
{
    // The normal has length 2, so the record must hold the plane scaled to unit length: (0, -2, 0,
    // 4) becomes (0, -1, 0, 2). Object 1's plane negated gives the same four numbers.
    addWorld(0, {{0, -2, 0, 4}});
    addWorld(1, {{0, 1, 0, -2}});  // the same plane, the normal reversed
    addWorld(2, {{0, -1, 0, 3}});  // another height
    collect();
    ASSERT_EQ(scene->mirrorPlaneCount, 2);
    EXPECT_EQ(objectsOf(0), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(objectsOf(1), (std::vector<int32_t>{2}));
    const Plane& p = scene->mirrorPlanes[0].plane;
    EXPECT_FLOAT_EQ(p.b, -1);
    EXPECT_FLOAT_EQ(p.d, 2);
    // Zero is object 0's step count; had the twin replaced the blur, this would be 10.
    EXPECT_EQ(scene->mirrorPlanes[0].blurCount, 0);
    EXPECT_FLOAT_EQ(scene->mirrorPlanes[0].blurStep, 0.5f);
}

TEST_F(MirrorPlanes, APlaneFacingAwayOnlyJoinsAndNoneAreTakenWithoutMirrors)
{
    // The order of the objects matters. Object 0 comes before a record of this plane exists and is
    // dropped, while object 2 has the same numbers but follows object 1, whose record it can join.
    addWorld(0, {{0, 0, 1, -5}});   // along the view: no record of its own
    addWorld(1, {{0, 0, -1, 5}});   // facing the camera
    addWorld(2, {{0, 0, 1, -5}});   // facing away, but the same plane
    addWorld(3, {{0, -1, 0, 0}}).renderFlags0 = 2;  // only render kind 0 takes part
    addWorld(4, {{0, -1, 0, 1}}).zoneMark = 0;       // nor an invisible object
    collect();
    ASSERT_EQ(scene->mirrorPlaneCount, 1);
    EXPECT_EQ(objectsOf(0), (std::vector<int32_t>{1, 2}));
    for (MirrorPlane& m : scene->mirrorPlanes) listFreeAllNodes(m.objects);
    // The objects are unchanged, so the zero comes from the switch alone, and it shows that the
    // earlier count is not kept.
    collect(false);
    EXPECT_EQ(scene->mirrorPlaneCount, 0);
}

TEST_F(MirrorPlanes, NoMoreThan128PlanesAreRecorded)
{
    // 22 objects with 6 planes make 132, at distances 0 to 131, so no two merge. Record 127
    // holding distance 127 shows that the first 128 are kept in order and the last four dropped.
    for (int32_t i = 0; i < 22; ++i) {
        std::vector<Plane> planes;
        for (int32_t j = 0; j < 6; ++j) planes.push_back({0, -1, 0, float(6 * i + j)});
        addWorld(i, planes);
    }
    collect();
    EXPECT_EQ(scene->mirrorPlaneCount, SCENE_MIRROR_PLANES);
    EXPECT_FLOAT_EQ(scene->mirrorPlanes[127].plane.d, 127);
}

TEST_F(MirrorPlanes, AddedObjectsDrawFirstByCloneSourceThenLast)
{
    // Among objects of order 0 the key is 16 plus the clone source, or plus the object's own index
    // when it has none. Clones 2 and 4 and their source 5 all get 16 + 5 = 21, and object 0 gets
    // 16.
    std::array<MeshObject, 7> added{};
    const int16_t orders[7] = {0, -1, 0, 1, 0, 0, 2};
    const int32_t sources[7] = {-1, -1, 5, -1, 5, -1, -1};
    for (int32_t j = 0; j < 7; ++j) {
        added[size_t(j)].drawOrder = orders[j];
        added[size_t(j)].cloneSource = sources[j];
        scene->addedObjects[j] = &added[size_t(j)];
    }
    scene->addedCount = 7;
    renderOrderAddedObjects(scene.get());
    ASSERT_EQ(scene->addedDrawCount, 6);  // order 2 is not listed
    EXPECT_EQ(scene->addedDrawList[0].index, 1);
    std::vector<int32_t> clones;
    for (int32_t k = 1; k <= 3; ++k) {
        EXPECT_FLOAT_EQ(scene->addedDrawList[k].key, 21);
        clones.push_back(scene->addedDrawList[k].index);
    }
    // The three keys are equal, so the test sorts the indices and does not depend on their order
    // within the group.
    std::sort(clones.begin(), clones.end());
    EXPECT_EQ(clones, (std::vector<int32_t>{2, 4, 5}));
    EXPECT_EQ(scene->addedDrawList[4].index, 0);
    EXPECT_FLOAT_EQ(scene->addedDrawList[4].key, 16);
    EXPECT_EQ(scene->addedDrawList[5].index, 3);
}

TEST_F(MirrorPlanes, TheLightMappedPassDrawsVisibleLightMappedKind0ObjectsUnlessSwitchedOff)
{
    addWorld(0);                                // drawn
    addWorld(1).renderFlags0 = 2;               // placed, not drawn
    addWorld(2);
    scene->worldObjectLocked[2] = 1;            // lit per pixel
    addWorld(3).zoneMark = 0;
    addWorld(4);
    // The address is not that of a real BoneTree; it only makes the slot non-null, and it is taken
    // out again straight after the pass.
    scene->worldBoneTrees[4] = reinterpret_cast<BoneTree*>(&buffers[0]);  // skinned: not here
    renderLightMappedPass(scene.get());
    scene->worldBoneTrees[4] = nullptr;
    EXPECT_EQ(dev->drawCalls, 1);
    // One switch is set at a time, so either alone must stop the pass. Objects 0 and 4 could both
    // be drawn by now, the latter having lost its bone tree.
    for (auto [option, flag] : {std::pair{1, 0}, {0, 1}}) {
        scene->renderOptionWord2 = option;
        scene->reflectionPlaneFlag = flag;
        dev->drawCalls = 0;
        renderLightMappedPass(scene.get());
        EXPECT_EQ(dev->drawCalls, 0);
    }
}

TEST_F(MirrorPlanes, TheStageHandsTheGlowShiftOnAndClearsTheZoneMarks)
{
    addWorld(0).neighbourMark = 3;
    renderMirrorPlanesStage(scene.get(), eye, {0, 0, 0}, true, 2048);
    EXPECT_EQ(hookTextureBase, 2048);
    EXPECT_EQ(dev->sceneTextureBase, 2048);
    EXPECT_EQ(worlds[0].neighbourMark, 0);
}

class MirrorPrepass : public MirrorPlanes {
protected:
    void SetUp() override
    {
        MirrorPlanes::SetUp();
        for (int32_t i = 5; i <= 8; ++i) ASSERT_TRUE(devSetupSecondary(*dev, i, 64, 32));
        probes = std::make_unique<ProbeEffects>(*dev);
        // Filling the owned slots with probes lets a test read back the constants sent to
        // whichever of these effects a stage picks.
        for (int32_t k = 0; k < BUILTIN_OWNED_SLOTS; ++k) scene->builtinEffects[k] = probes->make();
        for (int32_t k = 0; k < 7; ++k) scene->drawHookTables[k] = &tables[size_t(k)];
        scene->currentClone = -1;
        scene->reflectionEffectMode = 1;
        scene->waterDetailPair[0] = -6;
        scene->waterDetailPair[1] = 50043;
        mat4Identity(scene->sceneView);
        dev->stencilEnabled = 1;
        const int32_t clip[4] = {-2000, -2000, 2000, 2000};
        std::copy_n(clip, 4, dev->clipRect);
    }
    void TearDown() override
    {
        // The tables belong to this fixture, so the scene lets go of them before it is reset.
        for (DrawHookTable*& t : scene->drawHookTables) t = nullptr;
        MirrorPlanes::TearDown();
        probes.reset();
    }
    void run(bool flags = true) { renderMirrorPrepass(scene.get(), 3, 64, 64, flags, flags); }
    EffectBuffer& effect(int32_t k) { return *scene->builtinEffects[k]; }

    std::unique_ptr<ProbeEffects> probes;
    std::array<DrawHookTable, 7> tables{};
};

TEST_F(MirrorPrepass, Mode1ClearsTheTargetOnceAndBlursAPlaneWithRings)
{
    addWorld(0, {{0, -1, 0, 0}});
    addWorld(1, {{0, -1, 0, 5}});
    // Set before collect, which copies the step count into the plane's record. Object 0 keeps 0
    // steps, so only the second plane has rings to blur.
    worlds[1].reflectionSteps[0] = 4;
    collect();
    ASSERT_EQ(scene->mirrorPlaneCount, 2);
    // Drops the calls logged during set-up, so the single clear counted below belongs to the
    // pre-pass, although it handles two planes.
    log.clear();
    run();
    EXPECT_EQ(count("ClearRenderTargetView"), 1);
    // The images wait for the opaque and light passes, which draw the planes' objects again: nothing
    // is laid over the frame yet and the plane lists are kept for the marks.
    EXPECT_EQ(constantOf(effect(EFFECT_SCRIPT_SHADER_DOF), "PARAMS"), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_NE(scene->mirrorPlanes[0].objects.first, nullptr);
    renderMirrorCovers(scene.get(), 3, 64, 64);
    EXPECT_EQ(constantOf(effect(EFFECT_SCRIPT_SHADER_DOF), "PARAMS"), (std::vector<float>{0, 0.5f, 1, 0.25f}));
    EXPECT_EQ(devOption(*dev, OPTION_TARGET), 13);
    // Mirroring in a horizontal plane makes this element -1, so 1 shows that the device is not
    // left with a mirrored matrix.
    EXPECT_FLOAT_EQ(dev->reflection.m[5], 1);
    EXPECT_EQ(scene->mirrorPlanes[0].objects.first, nullptr);  // the lists emptied
    EXPECT_EQ(scene->mirrorPlanes[1].objects.first, nullptr);
}

TEST_F(MirrorPrepass, NothingIsMirroredWithoutTheFlagsAStencilOrUnderAReflection)
{
    addWorld(0, {{0, -1, 0, 0}});
    // Each round turns off one condition and leaves the other two favourable: the flags, then the
    // stencil, then the reflection view.
    for (int32_t c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        // Collected anew each round because the pre-pass empties the lists itself when it mirrors
        // nothing; otherwise later rounds would start without a plane to refuse.
        collect();
        dev->stencilEnabled = c == 1 ? 0 : 1;
        scene->reflectionPlaneFlag = c == 2 ? 1 : 0;
        log.clear();
        run(c != 0);
        EXPECT_EQ(count("ClearDepthStencilView"), 0);
        EXPECT_EQ(scene->mirrorPlanes[0].objects.first, nullptr);
    }
}

TEST_F(MirrorPrepass, TheWaterConstantsGoOutOnlyWithTheWaterEffect)
{
    // The values 1 to 12 are all different, so a constant taken from the wrong place would show.
    // Running with the mirror flags off also shows that the water constants do not depend on them.
    for (int32_t k = 0; k < 12; ++k) scene->waterValues[k] = float(k + 1);
    scene->waterAspect = {1, 2, 3};
    run(false);
    EXPECT_FALSE(wasSent(effect(EFFECT_SCRIPT_WATER_BASIC), "PARAMS"));
    scene->waterEffect[0] = 1;
    run(false);
    EXPECT_EQ(constantOf(effect(EFFECT_SCRIPT_WATER_BASIC), "PARAMS"), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(constantOf(effect(EFFECT_SCRIPT_WATER_ONE_SOFT_BUMP), "PARAMS")[0], 1);  // level 3 takes the soft ones
}

}  // namespace
