// The frame's carried lights, their reflection form, the mirror pass, the water-plane pre-pass and
// the reflection blur on the recording double: which lights are taken (the always bit, zones, the
// reflection's nearness and holders), how they are recorded and drawn between the script's
// callbacks, what the mirror draws by side, zone and radius, the glare quads, the pre-pass's choice
// of plane and its branches, and the blur's rings and restores.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "../passes_test_support.h"
#include "device/device_options.h"
#include "device/draw/draw_selection.h"
#include "device/effects/effect_params.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/view_matrices.h"
#include "device_test_support.h"
#include "foundation/maths/mat4.h"
#include "host/main_program.h"
#include "mesh/mesh_record.h"
#include "render/light_settings.h"
#include "render/passes/lights/dynamic_lights.h"
#include "render/passes/material_hooks.h"
#include "render/passes/reflections/mirror_pass.h"
#include "render/passes/reflections/water_prepass.h"
#include "scene/builtin_effects.h"
#include "scene/frame/frame_setup.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

// The bit is passed as the detail argument of light(). On an object's first light it lifts the
// view and zone tests; on a second light it has no such effect, which the tests below check with
// both lights carrying it.
constexpr int32_t ALWAYS = 8;

// One fixture serves the light, mirror and water tests. The scene holds plain pointers into the
// fixture's arrays, so a reference returned by addAdded or addWorld stays valid for the whole
// test, and a second call with the same index reuses the same object.
class CarriedLightPasses : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        for (int32_t i = 5; i <= 8; ++i) ASSERT_TRUE(devSetupSecondary(*dev, i, 64, 32));
        probes = std::make_unique<ProbeEffects>(*dev);
        scene = makeSceneRecord(*dev);
        SceneContext& s = *scene;
        // Each owned slot gets its own probe, so whichever effect a pass picks can be read back
        // without mixing its constants with another's. The role slot set next shares the
        // BUMPWO_BASIC probe, so what is sent through the role is read under that script number.
        for (int32_t k = 0; k < BUILTIN_OWNED_SLOTS; ++k) s.builtinEffects[k] = probes->make();
        s.builtinEffects[ROLE_LIGHT_PASS_EFFECT] = s.builtinEffects[EFFECT_SCRIPT_BUMPWO_BASIC];
        // An index of -1 means no object here; 0 would name the first one.
        s.currentClone = -1;
        s.lodDistance = -1;
        s.shadowOnlyObject = -1;
        s.lightingLevelOverride = -1;
        s.lightDrawThreshold = 4.9f;
        s.clipping = 1;
        // The tests count on these distances. Half of 100 is the height limit of the water planes,
        // and 100 over the divisor 2 is their distance limit. A light 60 from the eye is past the
        // shadow distance of 50 and loses its shadow.
        s.zfarDistance = 100;
        s.zfarShadowDistance = 50;
        s.dynamicLightsOn = 1;
        s.zoneDepth = 2;
        s.lightingLevel = s.lightingLevelCopyA = s.lightingLevelCopyB = 2;
        s.waterDetailPair[0] = -6;
        s.waterDetailPair[1] = 50043;
        for (int32_t k = 0; k < 7; ++k) s.drawHookTables[k] = &tables[size_t(k)];
        // Looking along +z from (0, 0, -20).
        s.cameraEye = {0, 0, -20};
        s.cameraTarget = {0, 0, 0};
        devSetProjection(*dev, 128, 128);
        // The device's view and the scene's are built once from the same eye and target. Tests
        // that move cameraEye or cameraTarget later change only the scene's fields; the device
        // keeps this view.
        mat4ViewFromDir(view, s.cameraEye, sv::sub(s.cameraTarget, s.cameraEye), 0.0f);
        devSetView(*dev, view);
        s.sceneView = view;
        mat4Identity(s.viewTransform);
        for (EffectBuffer& b : buffers) b.vertexCount = 3;
        // Slots 0 and 1 count as used, so the first light a pass takes goes into slot 2. The slot
        // numbers and return values expected below start from here.
        dev->lightCounter = 2;
        dev->drawCalls = 0;
        log.clear();
    }
    void TearDown() override
    {
        // The tables are members of the fixture, so the scene must drop its pointers to them
        // before it is released.
        for (DrawHookTable*& t : scene->drawHookTables) t = nullptr;
        scene.reset();
        probes.reset();
        RecordedDevice::TearDown();
    }
    // The matrix translation and the position must agree. With no rotation, a light's world
    // position is simply the object's position plus the light's offset: an object at (250, 0, -5)
    // with offset (0, -1, 0) puts the light at (250, -1, -5).
    static void place(MeshObject& o, Vec3 p)
    {
        mat4Identity(o.worldMatrix);
        o.worldMatrix.m[12] = p.x;
        o.worldMatrix.m[13] = p.y;
        o.worldMatrix.m[14] = p.z;
        o.position = p;
    }
    // Index j runs from 0 to 7 and picks both the object and its buffer. A repeated call sets the
    // fields below again but leaves others, such as renderFlags0, as the last use left them. The
    // defaults make an object that is in view, has no holder and carries no light.
    MeshObject& addAdded(int32_t j, Vec3 p, float radius = 1)
    {
        MeshObject& o = added[size_t(j)];
        place(o, p);
        o.boundingRadius = radius;
        o.noLodDraw = -1;
        o.zoneMark = o.nearView = 1;
        o.worldUnder = -1;
        for (int32_t k = 0; k < 3; ++k) o.zoneLights[k] = -1;
        for (ObjectLight& l : o.lights) l.attenuation = -1;
        scene->addedObjects[j] = &o;
        scene->addedBuffers[j] = &buffers[size_t(j)];
        scene->objectFlagsA[j] = 1;
        // The count only grows. Using index 3 alone gives a count of 4 with the lower entries
        // unset, so a test that wants a fresh list sets it to 0 first.
        scene->addedCount = std::max(scene->addedCount, j + 1);
        return o;
    }
    // A box object from lo to hi.
    MeshObject& addWorld(int32_t i, Vec3 lo, Vec3 hi)
    {
        MeshObject& o = worlds[size_t(i)];
        place(o, sv::scale(sv::add(lo, hi), 0.5f));
        // The order is min and max per axis, not the low corner followed by the high one. The
        // radius is half the diagonal: a box of 20 by 10 by 20 has a diagonal of 30 and a radius
        // of 15.
        const float bounds[6] = {lo.x, hi.x, lo.y, hi.y, lo.z, hi.z};
        std::copy_n(bounds, 6, o.worldBounds);
        o.boundingRadius = 0.5f * vec3Length(sv::sub(hi, lo));
        o.noLodDraw = -1;
        o.faceCount = 12;
        o.zoneMark = 1;
        o.worldUnder = -1;
        for (int32_t k = 0; k < 3; ++k) o.zoneLights[k] = -1;
        scene->worldObjects[i] = &o;
        // World objects take buffers 8 to 15, so they never share one with the added objects' 0 to
        // 7.
        scene->worldBuffers[i] = &buffers[size_t(8 + i)];
        scene->objectFlagsB[i] = 1;
        scene->worldCount = std::max(scene->worldCount, i + 1);
        return o;
    }
    // Starts from an empty light, so nothing from an earlier use of the same slot remains. A
    // positive attenuation is what switches the light on. The mode goes into kind and the option
    // bits into detail; the two are easily confused, because a collected light's own kind field
    // comes from detail.
    static ObjectLight& light(MeshObject& o, int32_t w, Vec3 offset, int32_t mode = 0, uint8_t detail = 0)
    {
        ObjectLight& l = o.lights[w];
        l = {};
        l.attenuation = 0.05f;
        l.position = offset;
        l.colour = {1, 0.5f, 0.25f, 1};
        l.range = 5;
        l.kind = mode;
        l.detail = detail;
        l.penumbra = 0.042f;
        l.mapScale = 2;
        l.lightsOwnObject = 0;
        return l;
    }

    Mat4 view;
    std::unique_ptr<ProbeEffects> probes;
    SceneRecord scene;
    std::array<DrawHookTable, 7> tables{};
    std::array<MeshObject, 8> added{}, worlds{};
    std::array<EffectBuffer, 16> buffers{};
};

using DynamicLights = CarriedLightPasses;
using ReflectionLights = CarriedLightPasses;
using MirrorPass = CarriedLightPasses;

TEST_F(DynamicLights, NoLightTakenLeavesPassKindMultiAndTheLightCountUntouched)
{
    // 7 and 9 are marks: a pass that takes a light ends with passKind 0, so finding 7 afterwards
    // shows that the state was never touched.
    scene->passKind = 7;
    multiVector = {9, 9, 9};
    addAdded(0, {0, 0, 0});  // no light
    // Zero is the border case beside the helper's -1: neither counts as a light.
    light(addAdded(1, {0, 0, 0}), 0, {}).attenuation = 0;
    renderFrameDynamicLights(scene.get(), true);
    // Switched off, a light in view changes nothing either.
    scene->dynamicLightsOn = 0;
    light(added[0], 0, {});
    renderFrameDynamicLights(scene.get(), true);
    EXPECT_EQ(scene->passKind, 7);
    EXPECT_FLOAT_EQ(multiVector.x, 9);
    EXPECT_EQ(dev->lightCounter, 2);
    EXPECT_EQ(dev->drawCalls, 0);
    EXPECT_EQ(scene->currentLightSlot, 0);
}

TEST_F(DynamicLights, AnAlwaysFirstLightIsTakenOutsideViewAndZonesASecondNever)
{
    // The camera's room and a room beyond the view range, neither linked nor overlapping.
    addWorld(0, {-30, -30, -30}, {30, 30, 30});
    // The room starts at x = 200, well past the far distance of 100, so only the always bit can
    // bring in a light from there.
    MeshObject& farRoom = addWorld(1, {200, -10, -10}, {300, 10, 10});
    MeshObject& o = addAdded(0, {250, 0, -5});
    o.worldUnder = 1;
    light(o, 0, {0, -1, 0}, 0, ALWAYS);
    light(o, 1, {0, -2, 0}, 0, ALWAYS);
    MeshObject& plain = addAdded(1, {260, 0, 0});
    plain.worldUnder = 1;
    light(plain, 0, {}, 0, 0);
    (void)farRoom;
    renderFrameDynamicLights(scene.get(), false);
    EXPECT_EQ(scene->currentLightSlot, 2);  // the one light taken, in the first free slot
    EXPECT_FLOAT_EQ(dev->lights[2].position.y, -1);
    EXPECT_FLOAT_EQ(dev->lights[2].position.x, 250);
    EXPECT_FLOAT_EQ(dev->lights[3].position.x, 0);  // neither the second light nor the plain one
    // The pass borrows the slots: light 2 was written, yet the counter is back at 2, so the next
    // pass starts from the same slot.
    EXPECT_EQ(dev->lightCounter, 2);
    EXPECT_EQ(scene->passKind, 0);
    EXPECT_EQ(dev->lightingEnabled, 0);
    // Without the zones the plain light of the far room is taken too (the sphere test holds near).
    scene->zonesOff = 1;
    // The object keeps the far room as its holder and only its position moves into view. Slot 2
    // goes to the always light again and slot 3 to this one, while the far object's second light
    // is still left out.
    place(plain, {0, 0, 0});
    renderFrameDynamicLights(scene.get(), false);
    EXPECT_EQ(scene->currentLightSlot, 3);
}

TEST_F(DynamicLights, TakenLightsAreRecordedByModeOwnerAndShadowDistance)
{
    struct Case {
        int32_t mode, which;
        uint8_t detached;
        int32_t flags;
        float z;  // distance from the eye is z + 20
        int32_t owner, caster, type, shadow;
    };
    // Object 3 is used throughout. Modes 0, 1 and 666 give types 2, 3 and 4, whatever the sign.
    // For the last two the caster is the index plus one with the mode's sign, so 3 becomes 4 or
    // -4; mode 0 gives 0 for the first light and -1 for the second. A detached light has owner -1,
    // or -666 with flag 8.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 3, 0, 2, 1},          {0, 1, 0, 0, 0, 3, -1, 2, 1},
        {1, 0, 0, 0, 0, 3, 4, 3, 1},          {-1, 0, 1, 0, 0, -1, -4, 3, 1},
        {666, 0, 1, 8, 0, -666, 4, 4, 1},     {-666, 0, 0, 0, 40, 3, -4, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.which << " " << c.z);
        scene->addedCount = 0;
        MeshObject& o = addAdded(3, {0, 0, c.z});
        o.renderFlags1 = c.flags;
        for (int32_t w = 0; w <= c.which; ++w) {
            ObjectLight& l = light(o, w, {}, c.mode, 2);
            l.lightsOwnObject = c.detached;
            l.castsShadow = 1;
        }
        // When the second light is under test the first is switched off, so exactly one light is
        // collected and taken[0] is the one meant.
        o.lights[0].attenuation = c.which == 0 ? 0.05f : -1;
        std::vector<CarriedLight> taken;
        // The slot number goes in and out: the first light taken gets 5, and afterwards it stands
        // one past the last slot used.
        int32_t next = 5;
        carried::collect(scene.get(), scene.get(), {100, false, true, false}, nullptr, taken, next);
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].slot, 5);
        EXPECT_EQ(next, 6);
        EXPECT_EQ(taken[0].owner, c.owner);
        EXPECT_EQ(taken[0].caster, c.caster);
        EXPECT_EQ(taken[0].type, c.type);
        EXPECT_EQ(taken[0].shadow, c.shadow);
        EXPECT_EQ(taken[0].kind, 2);
    }
}

TEST_F(DynamicLights, NoSlotPast1023IsUsed)
{
    light(addAdded(0, {0, 0, 0}), 0, {});
    std::vector<CarriedLight> taken;
    // The light itself would qualify, so only the lack of a slot stops it. The number must also
    // stay where it was and not run on past the end.
    int32_t next = LIGHT_SLOT_COUNT;
    carried::collect(scene.get(), scene.get(), {100, false, true, false}, nullptr, taken, next);
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(next, LIGHT_SLOT_COUNT);
}

// The callbacks are counted by a real compiled script: pre and post each add one to a global,
// which the test reads back by name.
class DynamicLightScripts : public CarriedLightPasses {
protected:
    void SetUp() override
    {
        CarriedLightPasses::SetUp();
        mainProgramText =
            "int before;\nint after;\nvoid pre()\n{\nbefore = before + 1;\n}\n"
            "void post()\n{\nafter = after + 1;\n}\nvoid OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
    }
    void TearDown() override
    {
        // The program and its text are globals that outlive the fixture, so they are dropped here
        // to keep them from reaching the next test.
        dropMainProgram();
        mainProgramText.clear();
        CarriedLightPasses::TearDown();
    }
    CompiledFunction* function(const char* name)
    {
        // Entries of the index may be null and are passed over. A name that is not found records a
        // failure and returns null without stopping the test.
        for (int32_t i = 0; i < mainProgram->functionIndexCount; ++i)
            if (CompiledFunction* f = mainProgram->functionIndex[i]; f != nullptr && std::strcmp(f->name, name) == 0)
                return f;
        ADD_FAILURE() << name;
        return nullptr;
    }
    int32_t global(const char* name)
    {
        for (int32_t i = 0; i < mainProgram->globalCount; ++i)
            if (std::strcmp(mainProgram->globals[i].name, name) == 0) return mainProgram->globals[i].intValue;
        ADD_FAILURE() << name;
        return -1;
    }
};

TEST_F(DynamicLightScripts, EachLightIsDrawnBetweenTheCallbacksAndTheFrameStateComesBack)
{
    scene->scriptPreShaderDynamic = function("pre");
    scene->scriptAfterShaderDynamic = function("post");
    multiVector = {0.5f, 0.25f, 0.125f};
    scene->zonesOff = 1;
    MeshObject& o = addAdded(0, {0, 0, 0});
    light(o, 0, {}, 0);
    light(o, 1, {1, 0, 0}, 666);  // a spot map as the second light
    // Differs from the helper's 0.042, so a fall-off of 0.3 read back can only have come from this
    // second light.
    o.lights[1].penumbra = 0.3f;
    EffectBuffer* soft = scene->builtinEffects[EFFECT_SCRIPT_BUMPWO_FOURTY_SOFT];
    renderFrameDynamicLights(scene.get(), true);
    EXPECT_EQ(global("before"), 2);
    EXPECT_EQ(global("after"), 2);
    EXPECT_EQ(scene->currentLightSlot, 3);
    EXPECT_EQ(scene->currentLightType, 4);
    EXPECT_EQ(scene->currentLightOwner, 0);
    EXPECT_FLOAT_EQ(constantOf(*soft, "FALLOFF")[0], 0.3f);  // the last light's fall-off below level 3
    EXPECT_FLOAT_EQ(multiVector.x, 0.5f);
    EXPECT_FLOAT_EQ(multiVector.z, 0.125f);
    EXPECT_EQ(scene->shadowOnlyObject, -1);
    EXPECT_EQ(scene->passKind, 0);
    EXPECT_EQ(dev->lightCounter, 2);
    EXPECT_GT(dev->drawCalls, 0);
}

TEST_F(ReflectionLights, OnlyObjectsNearerThanFocalOver30AndHeldInMarkedZonesCarryLights)
{
    // 600 / 30 = 20. With the eye at z = -20, the object at z = -2 is 18 away and passes, while
    // the one at z = 0.5 is 20.5 away and fails.
    dev->focal = 600;  // lights within 20 of the eye
    MeshObject& room = addWorld(0, {-50, -50, -50}, {50, 50, 50});
    room.neighbourMark = 1;
    MeshObject& held = addAdded(0, {0, 0, -2});  // 18 from the eye
    held.worldUnder = 0;
    light(held, 0, {});
    light(held, 1, {0, -1, 0});
    MeshObject& far = addAdded(1, {0, 0, 0.5f});  // 20.5, even with the always bit
    far.worldUnder = 0;
    light(far, 0, {}, 0, ALWAYS);
    MeshObject& loose = addAdded(2, {0, 0, -10});  // no holder: only the always first light
    light(loose, 0, {0, 0, 1}, 0, ALWAYS);
    light(loose, 1, {}, 0, ALWAYS);
    // The result is one past the last slot used. Starting at 2, the held object's lights take
    // slots 2 and 3 and the loose one's first light takes 4, which gives 5. Each light lost below
    // lowers the result by one.
    EXPECT_EQ(renderReflectionDynamicLights(scene.get(), 0, 0, 0, 0), 5);
    EXPECT_EQ(dev->lightCounter, 2);
    // The slots keep the lights for the glare quads.
    EXPECT_FLOAT_EQ(dev->lights[3].position.y, -1);
    EXPECT_FLOAT_EQ(dev->lights[4].position.z, -9);
    // The second light of the held object needs nearView.
    held.nearView = 0;
    EXPECT_EQ(renderReflectionDynamicLights(scene.get(), 0, 0, 0, 0), 4);
    room.neighbourMark = 0;
    EXPECT_EQ(renderReflectionDynamicLights(scene.get(), 0, 0, 0, 0), 3);
}

TEST_F(ReflectionLights, TheLightPassesSendTheMirrorsReflection)
{
    dev->focal = 600;
    Mat4 r;
    mat4Identity(r);
    // For the normal (0, -1, 0), reflecting turns y into -y, so element 5 of the matrix is 1 - 2 x
    // 1 = -1. That is the value looked for in the constant sent to the light effect.
    mat4SetReflection(r, 0, -1, 0, 0);
    devSetReflectionPlane(*dev, r);
    MeshObject& room = addWorld(0, {-50, -50, -50}, {50, 50, 50});
    room.neighbourMark = 1;
    scene->worldObjectLocked[0] = 1;
    MeshObject& o = addAdded(0, {0, 0, -2});
    o.worldUnder = 0;
    light(o, 0, {}, 1);  // a spot light: drawn by the point pass
    EffectBuffer* lit = scene->builtinEffects[EFFECT_SCRIPT_BUMPWO_BASIC];
    EXPECT_EQ(renderReflectionDynamicLights(scene.get(), 0, 0, 0, 0), 3);
    EXPECT_EQ(constantOf(*lit, "REFLEC")[5], -1.0f);
    EXPECT_GE(dev->drawCalls, 1);  // the marked room
}

TEST_F(MirrorPass, WorldObjectsDrawByTheirRaisedTestPointInFrontOfThePlane)
{
    // The floor y = 0 faces -y (up): in front means y < 0.
    const Plane floor{0, -1, 0, 0};
    struct Case {
        float top, bottom;
        int32_t kind;
        int32_t drawn;
    };
    // The test point is at 0.75 x max y + 0.25 x min y.
    const Case cases[] = {{-2, 0, 0, 1}, {0, 0, 0, 0}, {-2, 0, 2, 0}, {-1, 4, 0, 0}, {-8, 2, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << " " << c.bottom << " " << c.kind);
        MeshObject& w = addWorld(0, {-1, c.top, -1}, {1, c.bottom, 1});
        w.neighbourMark = 1;
        w.renderFlags0 = c.kind;
        dev->drawCalls = 0;
        renderObjectsFrontOfPlane(scene.get(), floor, sv::identity(), 128, 128);
        EXPECT_EQ(dev->drawCalls, c.drawn);
    }
}

TEST_F(MirrorPass, AddedObjectsBelow13TimesTheLargestRadiusGlassWithoutTheBoxTest)
{
    static std::vector<int32_t> drawn;
    drawn.clear();
    const auto kept = sceneRenderHooks.renderObjectOwnEffect;
    // The hook records indices in place of drawing. The lambda captures nothing and reaches the
    // list because it is static, which is also why the list is cleared at the start.
    sceneRenderHooks.renderObjectOwnEffect = [](SceneContext*, int32_t index, Vec3*, const Mat4*, const Mat4*, int32_t,
                                                int32_t, int32_t, int32_t, int32_t, SceneContext*) {
        drawn.push_back(index);
    };
    MeshObject& room = addWorld(0, {-10, -10, -10}, {10, 0, 10});  // radius about 15
    room.neighbourMark = 1;
    // 1.3 x 15 = 19.5. The limit is strict: a radius of 19.49 is drawn and one of exactly 19.5 is
    // not.
    const float reach = 1.3f * room.boundingRadius;
    addAdded(0, {0, -2, 0}, reach - 0.01f).worldUnder = 0;         // drawn
    addAdded(1, {0, -2, 0}, reach).worldUnder = 0;                 // too large
    addAdded(2, {0, -2, 0}, 1).worldUnder = -1;                    // inside the marked room
    addAdded(3, {40, -2, 0}, 1).worldUnder = 0;                    // outside its holder's box
    MeshObject& glass = addAdded(4, {40, -2, 0}, 1);               // glass: the holder's mark alone
    glass.worldUnder = 0;
    glass.renderFlags0 = 4;
    addAdded(5, {0, 2, 0}, 1).worldUnder = 0;                      // behind the plane
    renderObjectsFrontOfPlane(scene.get(), {0, -1, 0, 0}, sv::identity(), 128, 128);
    EXPECT_EQ(drawn, (std::vector<int32_t>{0, 2, 4}));
    // Nothing in front of the plane among the world objects: no added object either.
    drawn.clear();
    room.neighbourMark = 0;
    renderObjectsFrontOfPlane(scene.get(), {0, -1, 0, 0}, sv::identity(), 128, 128);
    EXPECT_TRUE(drawn.empty());
    // The hook table is global, so the kept hook must go back. The checks above are EXPECT and not
    // ASSERT so that a failure still reaches this line.
    sceneRenderHooks.renderObjectOwnEffect = kept;
}

TEST_F(MirrorPass, GlareQuadsOnlyForLightsInFrontOfThePlaneAndTheCamera)
{
    scene->reflectionsWithDynamicLights = 0;
    const Plane floor{0, -1, 0, 0};
    devSetLight(*dev, 0, {0, -3, 0}, 1, 1, 1, 1, 10);   // in front
    devSetLight(*dev, 1, {0, 0, 0}, 1, 1, 1, 1, 10);    // on the plane
    devSetLight(*dev, 2, {0, -3, -30}, 1, 1, 1, 1, 10); // behind the camera
    // Makes slots 0 to 2 the lights in use; each one that passes both tests adds a quad of four
    // vertices.
    dev->lightCounter = 3;
    const int32_t clip[4] = {-2000, -2000, 2000, 2000};
    std::copy_n(clip, 4, dev->clipRect);
    dev->drawnVertices = 0;
    renderObjectsFrontOfPlane(scene.get(), floor, sv::identity(), 128, 128);
    EXPECT_EQ(dev->drawnVertices, 4);  // one quad
    EXPECT_EQ(dev->stageSlots[0], 1022);
    devSetLight(*dev, 2, {0, -3, 5}, 1, 1, 1, 1, 10);
    dev->drawnVertices = 0;
    renderObjectsFrontOfPlane(scene.get(), floor, sv::identity(), 128, 128);
    EXPECT_EQ(dev->drawnVertices, 8);
}

class WaterPlanes : public CarriedLightPasses {
protected:
    void SetUp() override
    {
        CarriedLightPasses::SetUp();
        // The divisor is a global, so it is kept here and put back in TearDown.
        keptDivisor = waterDistanceDivisor;
        waterDistanceDivisor = 2;  // planes within 50 + 0.7 radius of the target
        scene->reflectionOcclusion = 1;
        dev->stencilEnabled = 1;
        const int32_t clip[4] = {-2000, -2000, 2000, 2000};
        std::copy_n(clip, 4, dev->clipRect);
        addWorld(0, {-5, -5, -5}, {5, 5, 5});  // not a water plane
    }
    void TearDown() override
    {
        waterDistanceDivisor = keptDivisor;
        CarriedLightPasses::TearDown();
    }
    // A water plane y = 0 (its normal +y, scaled by 2) of radius 0 around p.
    MeshObject& addWater(int32_t i, Vec3 p)
    {
        MeshObject& o = addWorld(i, sv::sub(p, {1, 0.1f, 1}), sv::add(p, {1, 0.1f, 1}));
        // Replaces the half diagonal of about 1.42 set by addWorld. Otherwise 0.7 of it would
        // widen the distance limit by almost 1, and the cases at exactly 50 would pass.
        o.boundingRadius = 0;
        o.renderFlags0 = 2;
        o.planeCount = 1;
        // The plane is y = 0 wherever the object is placed. Its length of 2 lets a test see that
        // the stored reflection plane has been normalised.
        o.planes[0] = {0, 2, 0, 0};
        return o;
    }
    int32_t option(int32_t cell) const { return devOption(*dev, cell); }

    float keptDivisor = 1.5f;
};

using PlanePrepass = WaterPlanes;
using DepthOfField = WaterPlanes;

TEST_F(PlanePrepass, ExteriorReflectionsOffChangesNothingNotEvenTheHookTables)
{
    addWater(1, {0, 0, 0});
    scene->exteriorReflectionsOff = 1;
    EXPECT_FALSE(renderPlaneObjectsPrepass(scene.get()));
    // The callback of table 4 tells whether the hook tables were installed: the switch is tested
    // before the installation, the search for a plane comes after it.
    EXPECT_EQ(tables[4].drawCallback, nullptr);
    EXPECT_EQ(dev->drawCalls, 0);
    // Without a qualifying plane only the tables are installed.
    scene->exteriorReflectionsOff = 0;
    worlds[1].zoneMark = 0;
    EXPECT_FALSE(renderPlaneObjectsPrepass(scene.get()));
    EXPECT_EQ(tables[4].drawCallback, bindMaterialTextures);
    EXPECT_EQ(dev->drawCalls, 0);
}

TEST_F(PlanePrepass, TheFirstPlaneStrictlyWithinHeightAndDistanceIsTaken)
{
    struct Case {
        Vec3 target, first, second;
        int32_t taken;  // -1 none
    };
    // The device's view stays on the planes; the tests read the scene's target.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, 1},
        {{0, -50, 0}, {0, 0, 0}, {0, -0.1f, 0}, 2},  // exactly half of zfar below the target: not taken
        {{0, 0, 0}, {0, 0, 50}, {0, 0, 49.9f}, 2},   // exactly at the distance limit: not taken
        {{0, 0, 0}, {0, 0, 50}, {0, 0, 60}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taken);
        scene->cameraTarget = c.target;
        // Radius 10 reaches the target 50 away in the height case.
        addWater(1, c.first).boundingRadius = c.target.y != 0 ? 10.0f : 0.0f;
        addWater(2, c.second).boundingRadius = c.target.y != 0 ? 10.0f : 0.0f;
        // Set back on each round, so an index left by the round before cannot pass for a new
        // choice.
        scene->reflectingObject = -1;
        const bool prepared = renderPlaneObjectsPrepass(scene.get());
        EXPECT_EQ(prepared, c.taken >= 0);
        EXPECT_EQ(scene->reflectingObject, c.taken);
    }
    // The last case takes no plane and leaves the reflection alone, so these values come from the
    // third case: (0, 2, 0) has become (0, 1, 0).
    EXPECT_FLOAT_EQ(scene->reflectionPlane[1], 1);  // normalised
    EXPECT_FLOAT_EQ(dev->reflection.m[5], -1);
}

TEST_F(PlanePrepass, TheEyeOnThePlaneReflectsInFrontOfItTheWaterIsDrawnPlainly)
{
    addWater(1, {0, 0, 0});
    MeshObject& unseen = addWater(2, {0, 0, 500});
    unseen.zoneMark = 0;
    scene->cameraEye = {0, 0, -20};  // on the plane
    EXPECT_TRUE(renderPlaneObjectsPrepass(scene.get()));
    EXPECT_EQ(option(OPTION_PASS_PRESET), 21);
    // The stencil marking drew both water objects, the unseen one too, then the far-depth quad.
    EXPECT_GE(dev->drawCalls, 2);
    // At y = 1 the eye is on the side the normal points to. The reflection goes back to identity,
    // where element 5 is 1, and both water objects are drawn, including the one with no zone mark.
    scene->cameraEye = {0, 1, -20};  // in front: no reflection, every water object drawn
    dev->drawCalls = 0;
    EXPECT_FALSE(renderPlaneObjectsPrepass(scene.get()));
    EXPECT_EQ(dev->drawCalls, 2);
    EXPECT_FLOAT_EQ(dev->reflection.m[5], 1);
    EXPECT_EQ(option(OPTION_PASS_PRESET), 20);
}

TEST_F(PlanePrepass, WaterReflectionsDrawIntoTheReflectionSurfaceAndSaveTheTarget)
{
    addWater(1, {0, 0, 0});
    scene->waterEffect[0] = 1;
    EXPECT_EQ(option(OPTION_TARGET), 13);
    EXPECT_TRUE(renderPlaneObjectsPrepass(scene.get()));
    EXPECT_EQ(scene->savedTarget, 13);
    // 50043 is the second entry of waterDetailPair from the fixture. The target in use before, 13,
    // is saved so that the blur pass can go back to it.
    EXPECT_EQ(option(OPTION_TARGET), 50043);
    EXPECT_EQ(dev->drawCalls, 0);  // no stencil marking
    // Without a stencil buffer the reflection alone is installed.
    sceneSetRenderTarget(scene.get(), 13);
    dev->stencilEnabled = 0;
    scene->waterEffect[0] = 0;
    EXPECT_TRUE(renderPlaneObjectsPrepass(scene.get()));
    EXPECT_EQ(option(OPTION_TARGET), 13);
    EXPECT_EQ(dev->drawCalls, 0);
}

TEST_F(DepthOfField, TheRingsSetParamsAndTheTargetComesBackAlsoWithoutRings)
{
    EffectBuffer* blur = scene->builtinEffects[EFFECT_SCRIPT_SHADER_DOF];
    addWater(1, {0, 0, 0}).reflectionStepSizes[0] = 0.5f;
    scene->reflectingObject = 1;
    scene->waterEffect[0] = 1;
    scene->savedTarget = 13;
    struct Case {
        int32_t rings;
        float w;
        int32_t vertices;
    };
    // The last value is one over the ring count, and the count stops at 256: 4 rings give 0.25 and
    // 100000 give 1 / 256. With no rings nothing is drawn and the parameters are not sent, but the
    // target must still come back.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 8}, Case{4, 0.25f, 8}, Case{100000, 1.0f / 256, 8}}) {
        SCOPED_TRACE(c.rings);
        worlds[1].reflectionSteps[0] = c.rings;
        // Cleared on each round; without this, the case with no rings could show constants left
        // from an earlier one.
        devBufferSetVector4f(*blur, "PARAMS", 0, 0, 0, 0);
        sceneSetRenderTarget(scene.get(), 50043);
        dev->drawnVertices = 0;
        renderDepthOfFieldPass(scene.get());
        EXPECT_EQ(dev->drawnVertices, c.vertices);  // the blur and the copy back
        EXPECT_EQ(constantOf(*blur, "PARAMS"), (std::vector<float>{0, c.rings > 0 ? 0.5f : 0, c.rings > 0 ? 1.0f : 0, c.w}));
        EXPECT_EQ(option(OPTION_TARGET), 13);
        EXPECT_EQ(option(OPTION_PASS_PRESET), 20);
        EXPECT_EQ(tables[6].drawCallback, bindMaterialTextures);
    }
}

TEST_F(DepthOfField, DepthAndStencilAreClearedOnlyForAFlaggedPlaneWithoutWaterReflections)
{
    struct Case {
        int32_t flag;
        uint8_t water;
        int32_t clears;
    };
    // The flag alone leads to two clear calls. Water reflections cancel them even with the flag
    // set, as the third case shows.
    for (const Case& c : {Case{1, 0, 2}, Case{0, 0, 0}, Case{1, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.flag << " " << int(c.water));
        scene->reflectionPlaneFlag = c.flag;
        scene->waterEffect[0] = c.water;
        scene->savedTarget = 13;
        // Emptied on each round, so the count covers this call of the pass alone.
        log.clear();
        renderDepthOfFieldPass(scene.get());
        EXPECT_EQ(count("ClearDepthStencilView"), c.clears);
    }
}

}  // namespace
