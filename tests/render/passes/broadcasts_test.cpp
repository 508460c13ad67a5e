// The effect parameter broadcasts, each constant read back by name from the probe effects put into
// the built-in slots and the script-effect registry of a scene and its secondary scenes.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../passes_test_support.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "mesh/mesh_record.h"
#include "render/passes/broadcasts.h"
#include "scene/builtin_effects.h"
#include "scene/objects/object_effects.h"
#include "scene/render_hooks.h"
#include "scene/secondary/secondary_scene.h"

namespace {

using Floats = std::vector<float>;

// A scene on a plain render device, with probe effects that remember the constants sent to them. A
// test puts probes into the built-in slots or the script registry, runs a broadcast and reads the
// constants back by name. Expected matrices come from viewProj(), computed from the same device
// matrices.
class Broadcasts : public ::testing::Test {
protected:
    void SetUp() override
    {
        dev = std::make_unique<RenderDevice>();
        // A view x projection that is not the identity, so matrices can be told from untouched ones.
        for (int k = 0; k < 16; ++k) {
            // Indices 0, 5, 10 and 15 are the diagonal, so the view scales by 2 and the projection
            // is the identity; their product equals the view.
            dev->view.m[k] = k % 5 == 0 ? 2.0f : 0.0f;
            dev->projection.m[k] = k % 5 == 0 ? 1.0f : 0.0f;
        }
        // One entry off the diagonal, so that a transposed matrix would also differ from the
        // expected one.
        dev->view.m[12] = 3.0f;
        // A value found in neither the view nor the projection, so REFLEC can be told from
        // VIEWPROJ by its first element.
        dev->reflection.m[0] = 5.0f;
        probes = std::make_unique<ProbeEffects>(*dev);
        scene = makeSceneRecord(*dev);
        // multiVector is a global that the tests overwrite freely; TearDown puts the kept value
        // back for whatever runs next.
        keptMulti = multiVector;
    }
    void TearDown() override
    {
        multiVector = keptMulti;
        // The scenes go before the probes their slots point to. The device is not reset here: as
        // the first member declared it is destroyed last.
        scene.reset();
        secondaries.clear();
        probes.reset();
    }

    // Every owned slot of the scene holds its own probe; `leftEmpty` stays null.
    void fillBuiltins(SceneContext* s, int32_t leftEmpty = -1)
    {
        // Each call puts new probes into the slots, which also wipes what earlier broadcasts had
        // sent. The default -1 matches no slot, so then none stays empty.
        for (int32_t k = 0; k < BUILTIN_OWNED_SLOTS; ++k) s->builtinEffects[k] = k == leftEmpty ? nullptr : probes->make();
    }
    EffectBuffer& slot(int32_t k) { return *scene->builtinEffects[k]; }
    // Script effect k: a probe with the given context kind and mark.
    EffectBuffer* scriptEffect(SceneContext* s, int32_t k, int32_t context, int32_t receives = 1)
    {
        // The context kind is stored in builtinId. The mark is set by hand and defaults to 1, so
        // tests that skip effectsPrepareLightPass still have an effect that receives lights.
        EffectBuffer* e = probes->make();
        e->builtinId = context;
        e->receivesLights = receives;
        s->registeredEffects[k] = e;
        return e;
    }
    SceneContext* addSecondary()
    {
        secondaries.push_back(makeSceneRecord(*dev));
        SceneContext* o = secondaries.back().get();
        o->isSecondary = 1;
        // The list keeps the address of this record, and appending to a deque leaves references to
        // its elements valid; a vector could move the records when a second scene is added.
        records.emplace_back();
        records.back().scene = o;
        listAppend(scene->secondaryScenes, &records.back());
        return o;
    }
    Floats viewProj() const
    {
        Mat4 p;
        mat4Multiply(p, dev->view, dev->projection);
        return Floats(p.m, p.m + 16);
    }

    std::unique_ptr<RenderDevice> dev;
    std::unique_ptr<ProbeEffects> probes;
    SceneRecord scene;
    std::vector<SceneRecord> secondaries;
    std::deque<SecondaryScene> records;
    Vec3 keptMulti{};
};

// Which constants effectsBroadcastMultiRadius leaves on representative members of each group, by
// the general lighting level (M MULTI, R Radius, F FALLOFF).
TEST_F(Broadcasts, MultiRadiusByLevel)
{
    fillBuiltins(scene.get(), EFFECT_SCRIPT_BUMP2_SPM);  // an empty slot is skipped
    struct Row {
        int32_t slot;
        // Indexed by the lighting level 0 to 3; each letter names a constant that must arrive, and
        // an empty string means none of the three. "MR" at level 2 expects MULTI and Radius but an
        // untouched FALLOFF.
        const char* byLevel[4];
    } const rows[] = {
        {EFFECT_SCRIPT_AMBIENT_ONE, {"", "", "M", "M"}},
        {EFFECT_SCRIPT_WATER_ONE_BASIC, {"", "", "M", "M"}},
        {EFFECT_SCRIPT_BUMPWO_D_MIX_MORPH_ONE, {"", "", "M", "M"}},
        {EFFECT_SCRIPT_AMBIENT_FOURTY, {"", "", "M", "M"}},  // never FALLOFF: ambient of FOURTY_SOFT
        {EFFECT_SCRIPT_MORPH_PLAIN_FOURTY, {"", "", "M", "M"}},
        {EFFECT_SCRIPT_BUMP_ENVMAP_FOURTY_SOFT, {"", "", "", "MF"}},
        {EFFECT_SCRIPT_WATER_ONE_SOFT_BASIC, {"", "", "", "M"}},
        {EFFECT_SCRIPT_BUMPWO_SPM, {"R", "R", "R", "R"}},
        {EFFECT_SCRIPT_MORPH_EMPTY_SPOT, {"", "", "M", "M"}},
        {EFFECT_SCRIPT_BUMPWO_SPOT_SOFT, {"", "", "", "MF"}},
        {EFFECT_SCRIPT_BUMPWO_SPOTM, {"", "", "MR", "MR"}},
        {EFFECT_SCRIPT_MORPH_PLAIN_SPOTM_SOFT, {"", "", "", "MRF"}},
        {EFFECT_SCRIPT_BUMP, {"", "", "", ""}},
    };
    multiVector = {0.25f, 3.0f, 0.5f};
    for (int32_t level = 0; level < 4; ++level) {
        // New probes per level, so a constant still at zero was not sent at this level, and one
        // sent at a lower level cannot linger.
        fillBuiltins(scene.get(), EFFECT_SCRIPT_BUMP2_SPM);
        scene->lightingLevel = level;
        // The copies run against the main level, 3 at level 0 and 0 at level 3, so a broadcast
        // reading a copy would produce the wrong column of the table.
        scene->lightingLevelCopyA = scene->lightingLevelCopyB = 3 - level;  // not read here
        effectsBroadcastMultiRadius(scene.get());
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << "level " << level << " slot " << row.slot);
            const std::string want = row.byLevel[level];
            EffectBuffer& e = slot(row.slot);
            // A constant that was not sent reads back as four zeros, which is what Floats(4)
            // holds.
            const auto expected = [&](char c, Floats sent) { return want.find(c) != std::string::npos ? sent : Floats(4); };
            EXPECT_EQ(constantOf(e, "MULTI"), expected('M', {0.25f, 3, 0.5f, 0}));
            EXPECT_EQ(constantOf(e, "Radius"), expected('R', {0.5f, -0.5f, 0, 0}));
            EXPECT_EQ(constantOf(e, "FALLOFF"), expected('F', {0.042f, 0.042f, 0.042f, 0}));
        }
    }
}

TEST_F(Broadcasts, UpdateMultiWritesXAndZAndKeepsY)
{
    fillBuiltins(scene.get());
    scene->lightingLevel = 2;
    // The 9s in x and z must be gone after the call, while the 10 in y must come through
    // unchanged.
    multiVector = {9, 10, 9};
    effectsUpdateMulti(scene.get(), 4);
    EXPECT_EQ(constantOf(slot(EFFECT_SCRIPT_AMBIENT_ONE), "MULTI"), (Floats{0.00125f, 10, 0.00025f, 0}));
    // setVarsLights (1, x, z), the penumbra changed meanwhile.
    scene->multiOverride = 1;
    // With the override on, x and z are sent exactly as given here instead of being worked out
    // from the argument 4. The y of 4 set next shows that the current multiVector.y is read at
    // each call.
    scene->multiOverrideX = 0.3f;
    scene->multiOverrideZ = 0.7f;
    multiVector.y = 4;
    effectsUpdateMulti(scene.get(), 4);
    EXPECT_EQ(constantOf(slot(EFFECT_SCRIPT_BUMPWO_SPOTM), "MULTI"), (Floats{0.3f, 4, 0.7f, 0}));
}

// The shadow-matrix operations by level: which built-in effects get the matrix and LIGHTPOS, which
// copy lands in the scene, and that the marked script effects get the matrix at every level.
TEST_F(Broadcasts, ShadowMatricesByLevel)
{
    const Vec3 light{1, 2, 3};
    const Floats lightPos{1, 2, 3, 0};
    struct Row {
        const char* what;
        int32_t level, passKind;
        // A plain function pointer: the broadcasts that already fit are named directly, and the
        // face-map one is wrapped in a lambda without captures that supplies the face index.
        void (*run)(SceneContext*, const Vec3&);
        const char* matrix;
        int32_t reached, missed;  // a member that gets the matrix, one that does not (-1 none)
        int32_t copyFrom;         // whose viewProj is copied, -1 none
        // Gives the address of the scene's stored copy to compare with viewProj(); null skips that
        // check.
        float* (*copy)(SceneContext*);
    } const rows[] = {
        {"face map, level 1", 1, 0, [](SceneContext* s, const Vec3& l) { effectsSetFaceMapMatrix(s, 1, l); }, "REF2", -1,
         EFFECT_SCRIPT_BUMPWO_FOURTY, -1, nullptr},
        {"face map, level 2 by the whole-scene cell", 0, 2,
         [](SceneContext* s, const Vec3& l) { effectsSetFaceMapMatrix(s, 1, l); }, "REF2", EFFECT_SCRIPT_BUMPWO_FOURTY,
         EFFECT_SCRIPT_BUMPWO_FOURTY_SOFT, EFFECT_SCRIPT_AMBIENT_FOURTY,
         [](SceneContext* s) { return s->faceMapViewProj[1].m; }},
        {"face map, level 3", 3, 0, [](SceneContext* s, const Vec3& l) { effectsSetFaceMapMatrix(s, 3, l); }, "REF4",
         EFFECT_SCRIPT_MORPH_PLAIN_FOURTY_SOFT, EFFECT_SCRIPT_MORPH_PLAIN_FOURTY, EFFECT_SCRIPT_AMBIENT_FOURTY,
         [](SceneContext* s) { return s->faceMapViewProj[3].m; }},
        {"one map, level 2", 2, 0, effectsSetOneShadowMatrix, "REF", EFFECT_SCRIPT_WATER_ONE_BUMP,
         EFFECT_SCRIPT_BUMP2_ONE_SOFT, EFFECT_SCRIPT_AMBIENT_ONE, [](SceneContext* s) { return s->shadowViewProj.m; }},
        {"one map, level 3", 3, 0, effectsSetOneShadowMatrix, "REF", EFFECT_SCRIPT_BUMP2_ONE_SOFT,
         EFFECT_SCRIPT_BUMP2_ONE, EFFECT_SCRIPT_AMBIENT_MORPH_ONE, [](SceneContext* s) { return s->shadowViewProj.m; }},
        {"spot, level 1", 1, 0, effectsSetSpotShadowMatrix, "REF", -1, EFFECT_SCRIPT_BUMPWO_SPOT, -1, nullptr},
        {"spot, level 3", 3, 0, effectsSetSpotShadowMatrix, "REF", EFFECT_SCRIPT_BUMPWO_SPOT_SOFT, -1,
         EFFECT_SCRIPT_MORPH_EMPTY_SPOT, [](SceneContext* s) { return s->faceMapViewProj[0].m; }},
        {"spot map, level 0", 0, 0, effectsSetSpotMapMatrix, "REF", EFFECT_SCRIPT_BUMP2_SPM, EFFECT_SCRIPT_BUMP2_SPOTM,
         EFFECT_SCRIPT_MORPH_EMPTY_SPM, [](SceneContext* s) { return s->faceMapViewProj[0].m; }},
        {"spot map, level 2", 2, 0, effectsSetSpotMapMatrix, "REF", EFFECT_SCRIPT_BUMP2_SPOTM,
         EFFECT_SCRIPT_BUMP2_SPOTM_SOFT, EFFECT_SCRIPT_MORPH_EMPTY_SPM,
         [](SceneContext* s) { return s->faceMapViewProj[0].m; }},
    };
    // The marked script effects get MULTI together with the shadow matrix, so it needs known
    // values.
    multiVector = {0.5f, 10, 0.25f};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts with a new scene and new probes, so a matrix sent or stored by an
        // earlier row cannot satisfy this one.
        scene = makeSceneRecord(*dev);
        fillBuiltins(scene.get());
        EffectBuffer* marked = scriptEffect(scene.get(), 3, 1);
        EffectBuffer* unmarked = scriptEffect(scene.get(), 4, 77, 0);
        scene->lightingLevel = scene->lightingLevelCopyA = row.level;
        // In this row the main level is 0 and copy A is 2, and the level-2 receivers are still
        // reached, so for this pass kind the level comes from copy A.
        if (row.passKind == 2) scene->lightingLevelCopyA = 2;
        scene->passKind = row.passKind;
        row.run(scene.get(), light);
        if (row.reached >= 0) {
            EXPECT_EQ(constantOf(slot(row.reached), row.matrix), viewProj());
            // The built-in receivers take the map's texel width in w, for their bias; the spot-map
            // members without a shadow test 0.
            const float texel = row.reached == EFFECT_SCRIPT_BUMP2_SPM ? 0.0f : shadowMapTexelWidth(*dev);
            EXPECT_EQ(constantOf(slot(row.reached), "LIGHTPOS"), (Floats{1, 2, 3, texel}));
        }
        // The missed member is the other side of the level's boundary: at level 2, for example,
        // the plain FOURTY effect receives while its SOFT partner must not.
        if (row.missed >= 0) {
            EXPECT_FALSE(wasSent(slot(row.missed), row.matrix));
            EXPECT_FALSE(wasSent(slot(row.missed), "LIGHTPOS"));
        }
        if (row.copy != nullptr) {
            const float* copied = row.copy(scene.get());
            EXPECT_EQ(Floats(copied, copied + 16), viewProj());
        }
        EXPECT_EQ(constantOf(*marked, row.matrix), viewProj());
        // Script effects get 0 in w, unlike the built-in receivers checked above, whose w carries
        // the texel width.
        EXPECT_EQ(constantOf(*marked, "LIGHTPOS"), lightPos);
        EXPECT_EQ(constantOf(*marked, "MULTI"), (Floats{0.5f, 10, 0.25f, 0}));
        for (const char* name : {row.matrix, "LIGHTPOS", "MULTI"}) EXPECT_FALSE(wasSent(*unmarked, name)) << name;
    }
}

// A map texel's width, from the projection and the target's side: per unit of depth under a
// perspective projection (positive), the width itself under an orthographic one (negative); the
// wider texels decide; 0 without a target.
TEST_F(Broadcasts, TheShadowMapTexelWidthFollowsTheProjectionAndTheTargetSide)
{
    // Overwrites the device's projection and target side and measures once. Nothing is restored
    // between calls because each one sets the whole projection again, and the device is made anew
    // for each test.
    const auto width = [&](float x, float y, float w, int32_t side) {
        for (int k = 0; k < 16; ++k) dev->projection.m[k] = 0;
        dev->projection.m[0] = x;
        dev->projection.m[5] = y;
        dev->projection.m[10] = 0.5f;
        // With w 0 the matrix is a perspective one: element 11 is 1 and element 15 is 0, so the
        // divisor is the depth. With w 1 the two swap, the divisor stays 1 and the projection is
        // orthographic.
        dev->projection.m[11] = w == 0 ? 1.0f : 0.0f;
        dev->projection.m[15] = w;
        dev->width = side;
        return shadowMapTexelWidth(*dev);
    };
    // A scale of 1 covers -1 to 1 at depth 1, so 2 units are spread over 512 texels.
    EXPECT_FLOAT_EQ(width(1, 1, 0, 512), 2.0f / 512);                // 90 degrees, 512 texels
    // The y axis covers only 2 / 2.414, about 0.83 units, over the same 256 texels; x with its 2
    // units has the larger texels and sets the result.
    EXPECT_FLOAT_EQ(width(1, 2.414f, 0, 256), 2.0f / 256);           // the wider axis's texels
    // A scale of 2/40 spans 40 units at any depth, so a texel is 40/1024 wide, and the minus sign
    // tells the caller that this is not per unit of depth.
    EXPECT_FLOAT_EQ(width(2.0f / 40, 2.0f / 40, 1, 1024), -40.0f / 1024);  // 40 units across
    EXPECT_EQ(width(1, 1, 0, 0), 0.0f);
}

// The light pass marks the script effects by their context kind: 77 (edges and depth) and negative
// kinds never receive light constants; context effects of objects and materials are marked too.
TEST_F(Broadcasts, PrepareLightPassMarksAndTheLightReachesOnlyMarkedEffects)
{
    scene->lightingLevel = 2;
    scene->sceneColour[0] = 0.2f;
    scene->sceneColour[1] = 0.3f;
    scene->sceneColour[2] = 0.4f;
    multiVector = {0.5f, 10, 0.25f};
    // The marks start as the opposite of what is expected, 0 here and 1 on the next two, so the
    // pass has to both set and clear them.
    EffectBuffer* light = scriptEffect(scene.get(), 0, 1, 0);
    EffectBuffer* edges = scriptEffect(scene.get(), 1, 77, 1);
    EffectBuffer* none = scriptEffect(scene.get(), 2, -666, 1);
    // Its builtinId is not set by the test; what earns it the mark is its place as the object's
    // light effect.
    EffectBuffer* context = probes->make();  // no kind, but an added object's light context
    EffectBuffer* ambient = probes->make();
    EffectBuffer* lightAndAmbient = probes->make();
    MeshObject added;
    added.renderFlags1 = 2;
    objectSetEffect(&added, OBJECT_EFFECT_LIGHT, context);
    objectSetEffect(&added, OBJECT_EFFECT_AMBIENT, ambient);
    objectSetEffect(&added, OBJECT_EFFECT_LIGHT_AND_AMBIENT, lightAndAmbient);
    scene->addedObjects[0] = &added;
    scene->addedCount = 1;
    scene->registeredEffects[5] = context;

    // Has to run before the light broadcasts below, because they go by the marks it sets.
    effectsPrepareLightPass(scene.get());
    EXPECT_EQ(light->receivesLights, 1);
    EXPECT_EQ(edges->receivesLights, 0);
    EXPECT_EQ(none->receivesLights, 0);
    EXPECT_EQ(context->receivesLights, 1);
    // The last-light value is reset on the unmarked effect as well, so the reset does not depend
    // on the mark.
    EXPECT_EQ(light->lastLight, -1234567);
    EXPECT_EQ(edges->lastLight, -1234567);
    EXPECT_EQ(constantOf(*light, "VIEWPROJ"), viewProj());
    EXPECT_EQ(constantOf(*light, "REFLEC")[0], 5.0f);
    EXPECT_EQ(constantOf(*light, "MULTI"), (Floats{0.5f, 10, 0.25f, 0}));
    EXPECT_EQ(constantOf(*ambient, "Ambient"), (Floats{0.2f, 0.3f, 0.4f, 0}));
    EXPECT_EQ(constantOf(*lightAndAmbient, "Ambient"), (Floats{0.2f, 0.3f, 0.4f, 0}));
    EXPECT_FALSE(wasSent(*edges, "VIEWPROJ"));

    // The values are chosen to be recognisable: position 1, 2, 3 and colour 0.5, 0.25, 1 arrive
    // unchanged, while 0.02 arrives as its reciprocal, 50, in three components of Attenuation.
    devSetLight(*dev, 7, {1, 2, 3}, 0.5f, 0.25f, 1, 0.02f, 10);
    effectsSetLightConstants(scene.get(), 7);
    const Vec3 falloff{0.1f, 0.2f, 0.3f};
    effectsBroadcastFalloff(scene.get(), &falloff);
    effectsSetOneShadowMatrix(scene.get(), {4, 5, 6});
    for (EffectBuffer* e : {light, context}) {
        EXPECT_EQ(constantOf(*e, "Light"), (Floats{1, 2, 3, 0}));
        EXPECT_EQ(constantOf(*e, "Color"), (Floats{0.5f, 0.25f, 1, 0}));
        EXPECT_EQ(constantOf(*e, "Attenuation"), (Floats{50, 50, 50, 0}));
        // The third component is the reciprocal of the span between the first two: 1 / (10 - 7), a
        // third.
        EXPECT_EQ(constantOf(*e, "Range"), (Floats{10, 7, 1 / (10 - 7.0f), 0}));
        EXPECT_EQ(constantOf(*e, "FALLOFF"), (Floats{0.1f, 0.2f, 0.3f, 0}));
        EXPECT_EQ(constantOf(*e, "REF"), viewProj());
    }
    // Both effects came in with a mark of 1, so nothing arriving here proves that clearing it took
    // effect for each of the broadcasts above.
    for (EffectBuffer* e : {edges, none})
        for (const char* name : {"Light", "FALLOFF", "REF", "LIGHTPOS", "MULTI"}) EXPECT_FALSE(wasSent(*e, name)) << name;
}

TEST_F(Broadcasts, SecondaryScenesReceiveFromTheMainSceneAndNeverForward)
{
    EffectBuffer* mine = scriptEffect(scene.get(), 0, 1);
    SceneContext* first = addSecondary();
    SceneContext* second = addSecondary();
    // Entry 63 with empty entries before it: the broadcast has to step over nulls instead of
    // stopping at the first one.
    EffectBuffer* inFirst = scriptEffect(first, 63, 1);
    EffectBuffer* inSecond = scriptEffect(second, 0, 1);
    const Vec3 falloff{0.1f, 0.2f, 0.3f};
    effectsBroadcastFalloff(scene.get(), &falloff);
    for (EffectBuffer* e : {mine, inFirst, inSecond}) EXPECT_TRUE(wasSent(*e, "FALLOFF"));

    // A secondary scene that has scenes registered on it still sends to itself only.
    SecondaryScene back{};
    // The lists now form a ring, main to first and first back to main, so a broadcast that
    // forwarded from a secondary scene would reach mine, and through the main scene inSecond.
    back.scene = scene.get();
    listAppend(first->secondaryScenes, &back);
    effectsBroadcastLightMatrix(first, "REF1", {1, 1, 1});
    EXPECT_TRUE(wasSent(*inFirst, "REF1"));
    EXPECT_FALSE(wasSent(*mine, "REF1"));
    EXPECT_FALSE(wasSent(*inSecond, "REF1"));
}

TEST_F(Broadcasts, ShadowMapSizeGoesOutOnlyWithANameAndAPositiveSize)
{
    EffectBuffer* mine = scriptEffect(scene.get(), 0, 1);
    SceneContext* other = addSecondary();
    EffectBuffer* theirs = scriptEffect(other, 0, 1);
    std::strcpy(other->shadowMapSizeName, "SMSIZE");
    other->shadowMapOneSize = 64;
    scene->shadowMapOneSize = 256;
    scene->shadowMapFourtySize = 512;
    // The secondary scene has both a name and a size of 64, yet nothing goes out and its size
    // stays 64: without a name on the main scene the call ends there for both.
    effectsBroadcastShadowMapSize(scene.get(), -1);  // the main scene names nothing
    EXPECT_FALSE(wasSent(*mine, "SMSIZE"));
    EXPECT_FALSE(wasSent(*theirs, "SMSIZE"));
    EXPECT_EQ(other->shadowMapOneSize, 64);

    std::strcpy(scene->shadowMapSizeName, "SMSIZE");
    // Zero and a negative size are both refused, so no reciprocal of zero can reach an effect.
    for (const int32_t size : {0, -1}) {
        scene->shadowMapFourtySize = size;
        effectsBroadcastShadowMapSize(scene.get(), 2);
        EXPECT_FALSE(wasSent(*mine, "SMSIZE"));
        EXPECT_FALSE(wasSent(*theirs, "SMSIZE"));
    }
    scene->shadowMapFourtySize = 512;
    // The argument 2 picks shadowMapFourtySize, 512, and the constant carries the size and its
    // reciprocal; the -1 further down picks shadowMapOneSize, 256.
    effectsBroadcastShadowMapSize(scene.get(), 2);
    EXPECT_EQ(constantOf(*mine, "SMSIZE"), (Floats{512, 1 / 512.0f, 0, 0}));
    EXPECT_EQ(constantOf(*theirs, "SMSIZE"), (Floats{512, 1 / 512.0f, 0, 0}));
    effectsBroadcastShadowMapSize(scene.get(), -1);
    EXPECT_EQ(constantOf(*theirs, "SMSIZE"), (Floats{256, 1 / 256.0f, 0, 0}));
    // The main scene's size is also written into the secondary scene, replacing its own 64.
    EXPECT_EQ(other->shadowMapOneSize, 256);
}

TEST_F(Broadcasts, SoftFalloffOnlyAtDynamicLevelThree)
{
    fillBuiltins(scene.get());
    EffectBuffer* marked = scriptEffect(scene.get(), 0, 1);
    scene->lightingLevel = 3;
    // The main level is 3 but copy B is 2, and nothing is sent, so copy B decides. That holds for
    // the marked script effect too, unlike the shadow matrices, which reach marked effects at
    // every level.
    scene->lightingLevelCopyB = 2;
    effectsSetSoftFalloff(scene.get(), 0.5f);
    EXPECT_FALSE(wasSent(slot(EFFECT_SCRIPT_BUMPWO_SPOTM_SOFT), "FALLOFF"));
    EXPECT_FALSE(wasSent(*marked, "FALLOFF"));
    scene->lightingLevelCopyB = 3;
    effectsSetSoftFalloff(scene.get(), 0.5f);
    const Floats f{0.5f, 0.5f, 0.5f, 0};
    for (int32_t k : {EFFECT_SCRIPT_BUMPWO_SPOTM_SOFT, EFFECT_SCRIPT_MORPH_PLAIN_SPOT_SOFT, EFFECT_SCRIPT_BUMP2_FOURTY_SOFT})
        EXPECT_EQ(constantOf(slot(k), "FALLOFF"), f) << k;
    // The second of these has a soft variant's name and gets FALLOFF from
    // effectsBroadcastMultiRadius at level 3, but this call passes it by; the two broadcasts do
    // not cover the same slots.
    for (int32_t k : {EFFECT_SCRIPT_AMBIENT_FOURTY, EFFECT_SCRIPT_BUMP_ENVMAP_FOURTY_SOFT, EFFECT_SCRIPT_BUMPWO_SPOTM})
        EXPECT_FALSE(wasSent(slot(k), "FALLOFF")) << k;
    EXPECT_EQ(constantOf(*marked, "FALLOFF"), f);
}

}  // namespace
