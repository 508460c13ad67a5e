// The skinned world-object draw on the recording double: the draws of each lightPassMode and draw
// kind (the device's draw counter), the palette against processor skinning at the 192-bone limit,
// the sun placed past the lights for a sunlit object, and the skinned effect chosen from the role slot
// and the object's shader contexts, read back from probe effects.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../passes_test_support.h"
#include "device/buffers/effect_storage.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "device_test_support.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "render/passes/flat_skinned_draw.h"
#include "render/passes/lights/lit_draw.h"
#include "scene/bones/bone_tree.h"
#include "scene/builtin_effects.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/object_effects.h"

namespace {

using SkinFloats = std::vector<float>;

// A tree of `count` bones (root 0, its children, then the children of bone 1) with identity matrices
// except bone 1, lifted by 10.
struct SkinTree {
    explicit SkinTree(int32_t count)
    {
        boneTreeInit(&tree);
        for (int32_t i = 0; i < count; ++i) {
            bones.push_back(std::make_unique<BoneNode>());
            BoneNode* parent = i == 0 ? nullptr : i < 128 ? bones[0].get() : bones[1].get();
            boneNodeInit(bones[i].get(), parent, i);
            if (parent != nullptr) parent->children[parent->childCount++] = bones[i].get();
        }
        tree.root = bones[0].get();
        matrices.resize(size_t(count));
        for (Mat4& m : matrices) mat4Identity(m);
        matrices[1].m[13] = 10;
        tree.matrices = matrices.data();
        tree.matrixCount = count;
        tree.enabled = 1;
    }
    BoneTree tree;
    std::vector<std::unique_ptr<BoneNode>> bones;
    std::vector<Mat4> matrices;
};

class SkinnedDraw : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        probes = std::make_unique<ProbeEffects>(*dev);
        scene = makeSceneRecord(*dev);
        scene->currentClone = -1;
        scene->zfarDistance = 1000;
        scene->sunDirection = {0, -1, 0};
        for (int32_t k : {EFFECT_SCRIPT_BUMP2_BASIC, EFFECT_SCRIPT_BUMP2_AMB, EFFECT_SCRIPT_BUMP2_ONE,
                          EFFECT_SCRIPT_BUMP2_FOURTY, EFFECT_SCRIPT_BUMP2_SPOTM})
            scene->builtinEffects[k] = probes->make();
        useRole(EFFECT_SCRIPT_BUMP2_BASIC);
        devSetLight(*dev, 3, {1, 0, 0}, 1, 1, 1, 0.5f, 10);
        devSetLight(*dev, 5, {5, 0, 0}, 1, 1, 1, 0.5f, 20);
        dev->lightCounter = 8;
        const int32_t held[3] = {3, 5, -1};
        std::copy_n(held, 3, holder.zoneLights);
        scene->worldObjects[1] = &holder;
        scene->worldObjects[0] = &object;
        scene->worldBuffers[0] = &buffer;
        scene->worldCount = 2;
        buffer.vertexCount = 3;
        setTree(2);
        mat4Identity(dev->world);
    }
    void TearDown() override
    {
        scene.reset();
        probes.reset();
        RecordedDevice::TearDown();
    }
    void useRole(int32_t k) { scene->builtinEffects[ROLE_BUMP2_EFFECT] = scene->builtinEffects[k]; }
    void setTree(int32_t bones)
    {
        skin = std::make_unique<SkinTree>(bones);
        scene->worldBoneTrees[0] = &skin->tree;
    }
    int32_t run(int32_t mode, int32_t kind, int32_t light, int32_t holderIndex = 1, int32_t matrixMode = 2)
    {
        scene->lightPassMode = mode;
        dev->drawCalls = 0;
        return renderSkinnedObject(scene.get(), light, 0, holderIndex, {0, 0, 0}, kind, matrixMode, scene.get());
    }
    EffectBuffer& slot(int32_t k) { return *scene->builtinEffects[k]; }

    std::unique_ptr<ProbeEffects> probes;
    SceneRecord scene;
    MeshObject object, holder;
    EffectBuffer buffer;
    std::unique_ptr<SkinTree> skin;
};

// Lights of the holder: L0 = 3, L1 = 5, L2 none.
TEST_F(SkinnedDraw, DrawsByLightPassModeAndDrawKind)
{
    scene->lightingLevel = 1;
    struct Case {
        int32_t mode, kind, light;
        int32_t draws, result;
    } const cases[] = {
        {-1, LIT_DRAW, -1, 3, 0},                 // ambient, L0, L1
        {0, LIT_DRAW, -1, 1, 0},                  // ambient only
        {2, LIT_DRAW, 5, 1, 0},                   // the given light is L1
        {2, LIT_DRAW, 3, 0, 0},                   // not L1: nothing drawn
        {3, LIT_DRAW, 5, 0, 0},
        {4, LIT_DRAW, 3, 0, 0},                   // other modes draw nothing
        {1, LIT_LIGHT_PASS, 5, 1, 0},             // one light, whichever
        {1, LIT_VOLUME_OWN_LIGHT, 3, 0, 1},       // L0 counts; no volume above level 0
        {1, LIT_VOLUME_OWN_LIGHT, 5, 0, 0},       // only L0 without multiLightShadows
        {1, LIT_VOLUME_GIVEN_LIGHT, 5, 0, 1},
        {1, LIT_VOLUME_GIVEN_LIGHT, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " kind " << c.kind << " light " << c.light);
        EXPECT_EQ(run(c.mode, c.kind, c.light), c.result);
        EXPECT_EQ(dev->drawCalls, c.draws);
        EXPECT_EQ(dev->drawEffect, nullptr);
    }
    // A given light that is not the mode's still sets the effect up.
    scene->builtinEffects[EFFECT_SCRIPT_BUMP2_BASIC] = probes->make();
    useRole(EFFECT_SCRIPT_BUMP2_BASIC);
    run(2, LIT_DRAW, 3);
    EXPECT_TRUE(wasSent(slot(EFFECT_SCRIPT_BUMP2_BASIC), "WORLD"));
    EXPECT_FALSE(wasSent(slot(EFFECT_SCRIPT_BUMP2_BASIC), "Light"));
    scene->multiLightShadows = 1;
    EXPECT_EQ(run(1, LIT_VOLUME_OWN_LIGHT, 5), 1);
    // The ambient number 666 removes the ambient draw only.
    object.shaderContextLights[OBJECT_EFFECT_AMBIENT] = 666;
    run(0, LIT_DRAW, -1);
    EXPECT_EQ(dev->drawCalls, 0);
    run(-1, LIT_DRAW, -1);
    EXPECT_EQ(dev->drawCalls, 2);
    // Beyond zfar, and for a tree not valid, nothing at all.
    scene->zfarDistance = -1;
    EXPECT_EQ(run(1, LIT_VOLUME_GIVEN_LIGHT, 5), 0);
    scene->zfarDistance = 1000;
    skin->tree.enabled = 0;
    EXPECT_EQ(run(-1, LIT_DRAW, -1), 0);
    EXPECT_EQ(dev->drawCalls, 0);
}

TEST_F(SkinnedDraw, ShadowVolumeAtLevelZeroForTheCountedLight)
{
    EffectBuffer edges;
    edges.vertexCount = 3;
    edges.indexCapacity = edges.indexCount = 30;
    edges.edgeCount = 2;
    scene->worldEdgeBuffers[0] = &edges;
    scene->lightingLevel = 0;
    EXPECT_EQ(run(1, LIT_VOLUME_OWN_LIGHT, 3), 1);
    EXPECT_EQ(dev->drawCalls, 1);
    EXPECT_EQ(edges.indexCount, 30);
    scene->worldEdgeBuffers[0] = nullptr;
}

// Up to 192 bones the palette carries bone x base; past it the vertices are skinned on the processor
// and the first 52 entries all hold the base.
TEST_F(SkinnedDraw, PaletteAtTheLimitProcessorSkinningPastIt)
{
    MeshObject& o = object;
    std::vector<MeshVertex> vertices(1);
    vertices[0].position = {1, 0, 0};
    vertices[0].blendIndices[0] = 1;
    vertices[0].blendIndices[1] = 1;
    o.vertices = vertices.data();
    o.vertexCount = 1;
    EffectBuffer skinned;
    devBufferAttach(skinned, *dev);
    skinned.formatFlags = 0x8;
    devBufferAlloc(skinned, 1, 0);
    scene->worldBuffers[0] = &skinned;
    dev->world.m[12] = 100;  // the base in matrix mode 2
    auto position = [&] {
        float p[3];
        std::memcpy(p, skinned.cpuVertices, sizeof p);
        return SkinFloats(p, p + 3);
    };
    for (int32_t bones : {192, 193}) {
        SCOPED_TRACE(bones);
        setTree(bones);
        EffectBuffer& e = *(scene->builtinEffects[EFFECT_SCRIPT_BUMP2_BASIC] = probes->make());
        useRole(EFFECT_SCRIPT_BUMP2_BASIC);
        devBufferMap(skinned);
        devBufferSetPosition(skinned, 0, 0, 0, 0);
        devBufferUnmap(skinned);
        run(1, LIT_LIGHT_PASS, 3);
        EXPECT_EQ(skin->tree.boneCountCache, bones);
        const SkinFloats palette = constantOf(e, "PALETTE");
        const bool processor = bones > 192;
        EXPECT_EQ(palette[16 + 12], 100.0f);                      // entry 1: base translation
        EXPECT_EQ(palette[16 + 13], processor ? 0.0f : 10.0f);    // bone 1's lift only in the palette
        EXPECT_EQ(palette[51 * 16 + 12], 100.0f);
        EXPECT_EQ(palette[52 * 16 + 12], processor ? 0.0f : 100.0f);
        EXPECT_EQ(position(), processor ? (SkinFloats{1, 10, 0}) : (SkinFloats{0, 0, 0}));
    }
    o.vertices = nullptr;
    scene->worldBuffers[0] = &buffer;
    devBufferFree(skinned);
}

TEST_F(SkinnedDraw, SunlitObjectTakesTheSunPastTheLightsForTheCall)
{
    holder.renderFlags0 = 2;  // sunlit
    const int32_t held[3] = {LIGHT_SUN, 5, -1};
    std::copy_n(held, 3, holder.zoneLights);
    std::copy_n(std::initializer_list<float>{0.4f, 0.5f, 0.6f}.begin(), 3, scene->dayLightColour);
    scene->sceneColour[0] = 0.25f;
    scene->sceneColour2[0] = 0.75f;
    EXPECT_EQ(run(1, LIT_DRAW, LIGHT_SUN), 0);
    EXPECT_EQ(dev->drawCalls, 1);
    EXPECT_EQ(dev->lightCounter, 8);
    const LightSlot& sun = dev->lights[8];
    EXPECT_EQ(sun.position.y, 100.0f);  // 100 against the sunlight from the object
    EXPECT_FLOAT_EQ(sun.attenuation, 0.01f);
    EXPECT_EQ(sun.range, 5000.0f);
    EffectBuffer& e = slot(EFFECT_SCRIPT_BUMP2_BASIC);
    EXPECT_EQ(constantOf(e, "Range"), (SkinFloats{1000, 992.4f, 0.277777f, 0}));
    EXPECT_EQ(constantOf(e, "Color"), (SkinFloats{0.4f, 0.5f, 0.6f, 0}));
    // The sunlit ambient is the scene colour, the other the second one.
    run(0, LIT_DRAW, -1);
    EXPECT_EQ(constantOf(slot(EFFECT_SCRIPT_BUMP2_AMB), "Ambient")[0], 0.25f);
    holder.renderFlags0 = 0;
    run(0, LIT_DRAW, -1);
    EXPECT_EQ(constantOf(slot(EFFECT_SCRIPT_BUMP2_AMB), "Ambient")[0], 0.75f);
    // No holder: the outdoor default (sunPassNeeded) decides.
    scene->sunPassNeeded = 1;
    run(0, LIT_DRAW, -1, -1);
    EXPECT_EQ(constantOf(slot(EFFECT_SCRIPT_BUMP2_AMB), "Ambient")[0], 0.25f);
    // No slot left past the lights: the sun is not drawn.
    holder.renderFlags0 = 2;
    dev->lightCounter = LIGHT_SLOT_COUNT;
    run(1, LIT_DRAW, LIGHT_SUN);
    EXPECT_EQ(dev->drawCalls, 0);
}

// The skinned effect of the pass: the role slot, replaced by the object's context of that role.
TEST_F(SkinnedDraw, EffectChoiceByRoleSlotAndContexts)
{
    holder.renderFlags0 = 2;
    const int32_t held[3] = {LIGHT_SUN, 5, -1};
    std::copy_n(held, 3, holder.zoneLights);
    enum Ctx { NONE = -1 };
    struct Case {
        int32_t role;
        int32_t context;   // the object's context set for the case, NONE for none
        int32_t mode;
        int32_t expected;  // the context slot whose effect is chosen, NONE for the role's effect
        bool daylight;
    } const cases[] = {
        {EFFECT_SCRIPT_BUMP2_BASIC, OBJECT_EFFECT_DAYLIGHT, -1, OBJECT_EFFECT_DAYLIGHT, true},
        {EFFECT_SCRIPT_BUMP2_BASIC, OBJECT_EFFECT_DAYLIGHT, 0, NONE, false},  // no light drawn: no daylight
        {EFFECT_SCRIPT_BUMP2_BASIC, OBJECT_EFFECT_LIGHT, 1, OBJECT_EFFECT_LIGHT, false},
        {EFFECT_SCRIPT_BUMP2_BASIC, NONE, 1, NONE, false},
        {EFFECT_SCRIPT_BUMP2_ONE, OBJECT_EFFECT_DAYLIGHT, -1, NONE, false},  // daylight only with the basic one
        {EFFECT_SCRIPT_BUMP2_ONE, OBJECT_EFFECT_LIGHT_SHADOW_ONE, 1, OBJECT_EFFECT_LIGHT_SHADOW_ONE, false},
        {EFFECT_SCRIPT_BUMP2_ONE, OBJECT_EFFECT_LIGHT_SHADOW_SPOTLIGHT, 1, OBJECT_EFFECT_LIGHT_SHADOW_SPOTLIGHT, false},
        {EFFECT_SCRIPT_BUMP2_FOURTY, OBJECT_EFFECT_LIGHT_SHADOW_FOURTY, 1, OBJECT_EFFECT_LIGHT_SHADOW_FOURTY, false},
        {EFFECT_SCRIPT_BUMP2_FOURTY, OBJECT_EFFECT_LIGHT_SHADOW_ONE, 1, NONE, false},
        {EFFECT_SCRIPT_BUMP2_SPOTM, OBJECT_EFFECT_LIGHT_SHADOW_SPOT, 1, OBJECT_EFFECT_LIGHT_SHADOW_SPOT, false},
        {EFFECT_SCRIPT_BUMP2_SPOTM, OBJECT_EFFECT_LIGHT_SHADOW_SPOTLIGHT, 1, NONE, false},
    };
    object.environmentFactor = 51;
    scene->cameraEye = {0, 0, -2};
    scene->sunDirection = {0, -1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "role " << c.role << " context " << c.context << " mode " << c.mode);
        scene->builtinEffects[c.role] = probes->make();
        useRole(c.role);
        EffectBuffer* context = probes->make();
        for (int32_t k = 0; k < OBJECT_EFFECT_SLOTS; ++k) objectSetEffect(&object, ObjectEffectSlot(k), nullptr);
        if (c.context != NONE) objectSetEffect(&object, ObjectEffectSlot(c.context), context);
        run(c.mode, LIT_DRAW, LIGHT_SUN);
        EffectBuffer& chosen = c.expected == NONE ? slot(c.role) : *context;
        EXPECT_EQ(constantOf(chosen, "Camera"), (SkinFloats{0, 0, -2, 0}));
        EXPECT_FLOAT_EQ(constantOf(chosen, "Factor")[0], 0.2f);
        EXPECT_EQ(wasSent(chosen, "LightDir"), c.daylight);
        if (c.expected == NONE) {
            EXPECT_FALSE(wasSent(*context, "Camera"));
        }
    }
}

}  // namespace
