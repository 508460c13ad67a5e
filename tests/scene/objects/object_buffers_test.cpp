/*
 * Checks how a scene's objects get their vertex and edge buffers, and how those are rebuilt,
 * shared and released. The tests put boxes into the scene's world or added slots, set inputs such
 * as the bone tree, lighting level, stencil or quality mode, and then call a build, pass, restore
 * or release function. Results are read back from the scene's buffer tables, the CPU copy of the
 * vertices and the object's faces. Bone trees stay with the test, so entries pointing at them are
 * cleared before the trees are destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "../registered_scenes.h"
#include "../bone_fixtures.h"
#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "scene/builtin_slots.h"
#include "scene/objects/object_buffers.h"
#include "../scene_fixtures.h"
#include "../world_fixtures.h"

namespace {

// The position fills the first 12 bytes of a vertex and the blend floats follow it, so with a
// stride of 48, entry 1 of vertex 2 is read at byte 2 x 48 + 12 + 4 = 112. Neither index is
// checked. memcpy reads the float whatever its alignment in the byte buffer.
float blendAt(const EffectBuffer* b, int32_t vertex, int32_t k)
{
    float v;
    std::memcpy(&v, b->cpuVertices + size_t(vertex) * size_t(b->stride) + 12 + 4 * size_t(k), 4);
    return v;
}

// The format word a buffer keeps: the builder drops the shared-vertices bit, sharing adds 0x4000.
int32_t formatOf(const EffectBuffer* b) { return b->formatFlags & ~0x4000; }
int32_t kept(int32_t format) { return format & ~0x800000; }

// A sampler with no name reads as an empty string; building a std::string from a null pointer
// would be undefined.
std::string samplerAt(const EffectBuffer* b, int32_t k)
{
    return b->samplerNames[k] != nullptr ? b->samplerNames[k] : "";
}

// One key that repeats the current positions and normals makes the object count as morphing
// without changing its shape. The vertices must exist first.
void giveMorphKey(MeshObject* o)
{
    o->morphKeys[0] = new MorphKeyEntry[size_t(o->vertexCount)];
    for (int32_t v = 0; v < o->vertexCount; ++v)
        o->morphKeys[0][v] = {o->vertices[v].position, o->vertices[v].normal};
    o->morphKeyCount = 1;
}

// Each bone hangs from the one before it and bone 0 gets parent -1: three bones give the parents
// {-1, 0, 1}.
TreePtr chainOfBones(int n)
{
    std::vector<int> parents(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) parents[size_t(i)] = i - 1;
    return makeTree(parents);
}

// Buffers are really freed here (the scene's free hook stays empty); effect slots hold stand-in
// effects whose sharing the buffers record.
class ObjectBuffers : public DeviceSceneTest {
protected:
    void SetUp() override
    {
        DeviceSceneTest::SetUp();
        sceneHooks.devBufferFree = nullptr;
        for (int32_t k = 0; k < BUILTIN_OWNED_SLOTS + BUILTIN_ROLE_SLOTS; ++k) scene->builtinEffects[k] = &effects[k];
    }
    void TearDown() override
    {
        // The entries point into this fixture's own array, not at heap buffers, so they go before
        // the base teardown can act on them as the scene's.
        std::fill(std::begin(scene->builtinEffects), std::end(scene->builtinEffects), nullptr);
        DeviceSceneTest::TearDown();
    }
    const EffectBuffer* effect(int32_t slot) const { return &effects[slot]; }
    // Only the addresses count: a buffer's effectSource equal to &effects[slot] tells which slot
    // it shares from.
    EffectBuffer effects[BUILTIN_EFFECT_SLOTS];
};

// The build stores a blend entry as 2 x bone + weight. Without a tree and with 192 bones, entry 0
// is 2 x 3 + 0.5 = 6.5 and entry 1 is 2 x 1 + 0.25 = 2.25. With 193 bones the vertices go to bone
// 0 at full weight, 2 x 0 + 1 = 1, and entry 1 is 0. The cases sit on both sides of the limit, so
// a changed limit fails one of them.
TEST_F(ObjectBuffers, WorldObjectOverThePaletteIsBoundRigidlyAndKeepsItsWeightsAtThePaletteSize)
{
    struct Case {
        int bones;
        float blend0, blend1;  // 2 x bone + weight of entries 0 and 1 of vertex 0
    } cases[] = {{0, 6.5f, 2.25f}, {192, 6.5f, 2.25f}, {193, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        MeshObject* o = boxObject({0, 0, 0}, {1, 1, 1});
        for (int32_t v = 0; v < o->vertexCount; ++v) {
            // The colour carries the four blend weights; x and y pair with the bones 3 and 1
            // below.
            o->vertices[v].colour = Vec4{0.5f, 0.25f, 0.25f, 0.0f};
            const int16_t bones[4] = {3, 1, 0, 0};
            std::memcpy(o->vertices[v].blendIndices, bones, 8);
        }
        // The faces take the low 16 bits: 0x50007 arrives in texture2 as 7.
        o->secondTexture = 0x50007;
        const int32_t i = addWorldObject(scene.get(), o);
        TreePtr tree = c.bones > 0 ? chainOfBones(c.bones) : nullptr;
        // The tree has to be in place before the build, which chooses the binding by its bone
        // count.
        scene->worldBoneTrees[i] = tree.get();
        sceneBuildWorldObjectBuffers(scene.get(), i);
        const EffectBuffer* b = scene->worldBuffers[i];
        ASSERT_NE(b, nullptr) << c.bones;
        EXPECT_EQ(formatOf(b), kept(WORLD_MAIN_FORMAT));
        for (int32_t v = 0; v < o->vertexCount; ++v) {
            EXPECT_FLOAT_EQ(blendAt(b, v, 0), c.blend0) << c.bones << " vertex " << v;
            EXPECT_FLOAT_EQ(blendAt(b, v, 1), c.blend1) << c.bones << " vertex " << v;
        }
        EXPECT_EQ(b->effectSource, effect(WORLD_OBJECT_EFFECT));
        EXPECT_EQ(samplerAt(b, 1), "Tex");
        EXPECT_EQ(samplerAt(b, 5), "Bump");
        EXPECT_EQ(samplerAt(b, 2), "Env");
        for (int32_t f = 0; f < o->faceCount; ++f) EXPECT_EQ(o->faces[f].texture2, 7);
        // Level 0: the edge buffer, sharing the tree shadow effect.
        const EffectBuffer* e = scene->worldEdgeBuffers[i];
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->effectSource, effect(EFFECT_SCRIPT_SHADOWOBJTREE));
        EXPECT_GT(e->edgeCount + e->indexCount, 0);
        // The tree is destroyed at the end of this iteration, while the object stays in the scene
        // for the next case.
        scene->worldBoneTrees[i] = nullptr;
    }
}

// The address of a marker tells an untouched entry from one that was cleared or replaced. An
// object without faces leaves both entries as they were; at level 2 the main buffer is built and
// only the edge entry is left alone.
TEST_F(ObjectBuffers, WorldObjectWithoutFacesGetsNothingAndOtherLevelsKeepTheEdgeEntry)
{
    MeshObject* empty = new MeshObject;
    const int32_t e = addWorldObject(scene.get(), empty);
    EffectBuffer marker;
    scene->worldBuffers[e] = scene->worldEdgeBuffers[e] = &marker;
    sceneBuildWorldObjectBuffers(scene.get(), e);
    EXPECT_EQ(scene->worldBuffers[e], &marker);
    EXPECT_EQ(scene->worldEdgeBuffers[e], &marker);
    // The marker is a local that the scene must not free, so both entries are emptied here.
    scene->worldBuffers[e] = scene->worldEdgeBuffers[e] = nullptr;

    scene->lightingLevel = 2;
    const int32_t i = addWorldObject(scene.get(), boxObject({0, 0, 0}, {1, 1, 1}));
    scene->worldEdgeBuffers[i] = &marker;
    sceneBuildWorldObjectBuffers(scene.get(), i);
    EXPECT_NE(scene->worldBuffers[i], nullptr);
    EXPECT_EQ(scene->worldEdgeBuffers[i], &marker);
    scene->worldEdgeBuffers[i] = nullptr;
}

// The rebuild reads two sources: vertex data from the mesh passed in, and the bone count from the
// tree of the object in the slot. With 193 bones the result is the rigid value 2 x 0 + 1 = 1.
TEST_F(ObjectBuffers, RebuildFromAPosedCopyTakesTheCopysGeometryAndTheObjectsBinding)
{
    MeshObject* o = boxObject({0, 0, 0}, {1, 1, 1});
    const int32_t i = addWorldObject(scene.get(), o);
    TreePtr tree = chainOfBones(193);
    scene->worldBoneTrees[i] = tree.get();
    MeshObject* posed = meshClone(o);
    for (int32_t v = 0; v < posed->vertexCount; ++v) posed->vertices[v].position.y += 10.0f;
    scene->lightingLevel = 1;
    sceneRebuildWorldObjectBuffers(scene.get(), i, posed);
    const EffectBuffer* b = scene->worldBuffers[i];
    ASSERT_NE(b, nullptr);
    float y;
    std::memcpy(&y, b->cpuVertices + 4, 4);
    EXPECT_GE(y, 9.0f);                      // the copy's positions
    EXPECT_FLOAT_EQ(blendAt(b, 0, 0), 1.0f);  // the object's tree decides the rigid binding
    EXPECT_EQ(scene->worldEdgeBuffers[i], nullptr);
    // The copy remains the test's after the rebuild and is deleted here; the object stays with the
    // scene.
    meshDelete(posed);
    scene->worldBoneTrees[i] = nullptr;
}

TEST_F(ObjectBuffers, WorldObjectSmoothedByTextureGroupsNormalsPerTexture)
{
    // A flat two-triangle quad folded along its diagonal: one texture smooths the fold, two keep it.
    for (bool twoTextures : {false, true}) {
        MeshObject* o = new MeshObject;
        meshAllocArrays(o, 6, 2);
        // Vertices 0 and 3 coincide, as do 2 and 4, so the triangles meet along the diagonal
        // without sharing an index. Whether their normals merge then depends on position and
        // texture.
        const Vec3 p[6] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 0}, {1, 0, 1}, {0, 1, 1}};
        for (int v = 0; v < 6; ++v) o->vertices[v].position = p[v];
        faceSetVertexIndices(o->faces[0], 0, 2, 1);
        faceSetVertexIndices(o->faces[1], 3, 5, 4);
        o->faces[1].texture = twoTextures ? 1 : 0;
        meshRelinkFaceVertices(o);
        o->smoothByTexture = 1;
        const int32_t i = addWorldObject(scene.get(), o);
        sceneBuildWorldObjectBuffers(scene.get(), i);
        // Vertex 0 and 3 share a position: smoothed alike only within one texture.
        const Vec3 a = o->vertices[0].normal, b = o->vertices[3].normal;
        // The face normals are (0, 1, 0) and (1, 1, -1) / 1.732 up to a common sign, so unmerged
        // ones differ by 0.577 + 0.423 + 0.577 = 1.577 in this sum, far above the 1e-4 left for
        // rounding.
        const bool same = std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z) < 1e-4f;
        EXPECT_EQ(same, !twoTextures);
        for (int32_t f = 0; f < 2; ++f) EXPECT_EQ(o->faces[f].tag, 0);
    }
}

// One row per object, filled by position: a field added in the middle shifts all values after it
// in the table. extraTexture2 is read only for rows that have extraMesh set.
struct AddedCase {
    const char* name;
    int32_t kind;
    bool envMapped;
    bool flaggedFace;
    bool extraMesh;
    // Expectations: texture and second texture of face 0 (texture 3 before), shading class, shared
    // effect slot (-1 none), samplers 1, 2, 5, 6, extra mesh's second texture.
    int16_t texture, texture2;
    int16_t shading;
    int32_t effect;
    const char* s1;
    const char* s2;
    const char* s5;
    const char* s6;
    int16_t extraTexture2;
};

// Each row starts from the same face values and lets the name, the kind or a flag change the
// outcome. TAG and the name containing NAV_MESH turn both textures into 1023, while TAGS does not,
// so a name that merely starts with TAG is no match. Kind 4 takes its second texture from the
// scene, the env-mapped row keeps the 9 it started with, and the others get 451.
TEST_F(ObjectBuffers, AddedObjectsTakeTexturesEffectsAndSamplersByKindAndName)
{
    scene->enviroTexture = 77;
    const AddedCase cases[] = {
        {"BOX", 0, false, false, false, 3, 451, 0, EFFECT_SCRIPT_BUMP, "Tex", "", "Bump", "", 0},
        {"TAG", 0, false, false, false, 1023, 1023, 0, EFFECT_SCRIPT_BUMP, "Tex", "", "Bump", "", 0},
        {"TAGS", 0, false, false, false, 3, 451, 0, EFFECT_SCRIPT_BUMP, "Tex", "", "Bump", "", 0},
        {"MY_NAV_MESH", 0, false, false, false, 1023, 1023, 0, EFFECT_SCRIPT_BUMP, "Tex", "", "Bump", "", 0},
        {"GLASS", 6, false, false, false, 3, 451, 0, EFFECT_SCRIPT_BUMP, "Tex", "Bump", "", "", 0},
        {"ALPHA", 0, false, true, false, 3, 451, 1, EFFECT_SCRIPT_BUMP, "Tex", "", "Bump", "", 0},
        {"MIRROR", 4, false, false, true, 3, 77, -1, EFFECT_SCRIPT_REF, "Tex", "", "", "Phong", 77},
        {"CHROME", 0, true, false, false, 3, 9, -1, EFFECT_SCRIPT_BUMP_ENVMAP_BASIC, "Tex", "Env", "Bump", "", 0},
        {"LOD", 0, false, false, true, 3, 451, 0, EFFECT_SCRIPT_BUMP, "Tex", "", "Bump", "", 1023},
    };
    for (const AddedCase& c : cases) {
        MeshObject* o = boxObject({0, 0, 0}, {1, 1, 1}, c.kind);
        std::strcpy(o->name, c.name);
        o->envMapped = c.envMapped ? 1 : 0;
        // tag and mark start nonzero so that the later checks for 0 prove the build cleared them.
        for (int32_t f = 0; f < o->faceCount; ++f) {
            o->faces[f].texture = 3;
            o->faces[f].texture2 = 9;
            o->faces[f].tag = 5;
            o->faces[f].mark = 2;
        }
        // One flagged face that is not the first is enough for class 1, so looking at face 0 alone
        // would not do.
        o->faces[7].faceByte = c.flaggedFace ? 1 : 0;
        o->lights[0].attenuation = 0.5f;
        if (c.extraMesh) o->extraMesh = boxObject({0, 0, 0}, {0.5f, 0.5f, 0.5f});
        const int32_t i = addAddedObject(scene.get(), o);
        sceneBuildAddedBuffers(scene.get(), i);
        EXPECT_EQ(o->faces[0].texture, c.texture) << c.name;
        EXPECT_EQ(o->faces[0].texture2, c.texture2) << c.name;
        EXPECT_EQ(o->faces[0].tag, 0) << c.name;
        EXPECT_EQ(scene->addedShadingClass[i], c.shading) << c.name;
        EXPECT_LT(o->lights[0].attenuation, 0.0f) << c.name;
        const EffectBuffer* b = scene->addedBuffers[i];
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->effectSource, effect(c.effect)) << c.name;
        EXPECT_EQ(samplerAt(b, 1), c.s1) << c.name;
        EXPECT_EQ(samplerAt(b, 2), c.s2) << c.name;
        EXPECT_EQ(samplerAt(b, 5), c.s5) << c.name;
        EXPECT_EQ(samplerAt(b, 6), c.s6) << c.name;
        if (c.kind != 4) {
            EXPECT_EQ(o->faces[0].mark, 0) << c.name;
        }
        if (c.extraMesh) {
            EXPECT_EQ(o->extraMesh->faces[0].texture2, c.extraTexture2) << c.name;
            // The reflection build makes no alternate; the others draw the extra mesh as one.
            if (c.kind == 4) {
                EXPECT_EQ(b->lodAlternate, nullptr);
            } else {
                ASSERT_NE(b->lodAlternate, nullptr) << c.name;
                EXPECT_EQ(b->lodAlternate->effectSource, effect(EFFECT_SCRIPT_BUMP));
                EXPECT_EQ(samplerAt(b->lodAlternate, 5), "Bump");
                EXPECT_EQ(b->lodAlternate->vertexCount + b->lodAlternate->vertexCapacity > 0, true);
            }
        }
    }
}

// Morph keys, kind and mode choose the format word. The effect follows the kind, and morph keys
// change it for kind 4 only: a morphing object of kind 0 still shares EFFECT_SCRIPT_BUMP. The
// blend mode changes the format and not the effect.
TEST_F(ObjectBuffers, AddedFormatWordsFollowMorphKeysAndMode)
{
    struct Case {
        int32_t kind;
        bool morph;
        int32_t mode;
        int32_t format;
        int32_t effect;
    } cases[] = {
        {0, false, 0, ADDED_MAIN_FORMAT, EFFECT_SCRIPT_BUMP},
        {0, false, ADDED_BUFFERS_BLEND, ADDED_BLEND_FORMAT, EFFECT_SCRIPT_BUMP},
        {0, true, 0, ADDED_MORPH_FORMAT, EFFECT_SCRIPT_BUMP},
        {4, false, 0, ADDED_REF_FORMAT, EFFECT_SCRIPT_REF},
        {4, true, 0, ADDED_REF_MORPH_FORMAT, EFFECT_SCRIPT_REF_MORPH},
    };
    // Without a stencil buffer the build makes no edge buffer, and the null check on the edge
    // entry would stop the test.
    scene->device->stencilEnabled = 1;
    for (const Case& c : cases) {
        MeshObject* o = boxObject({0, 0, 0}, {1, 1, 1}, c.kind);
        if (c.morph) giveMorphKey(o);
        const int32_t i = addAddedObject(scene.get(), o);
        sceneBuildAddedBuffersEx(scene.get(), i, c.mode);
        ASSERT_NE(scene->addedBuffers[i], nullptr);
        EXPECT_EQ(formatOf(scene->addedBuffers[i]), kept(c.format)) << c.kind << c.morph << c.mode;
        EXPECT_EQ(scene->addedBuffers[i]->effectSource, effect(c.effect));
        const EffectBuffer* e = scene->addedEdgeBuffers[i];
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(formatOf(e), kept(c.morph ? MORPH_EDGE_FORMAT : ADDED_EDGE_FORMAT));
        // Only the morphing edge buffer shares an effect; the plain one has none.
        EXPECT_EQ(e->effectSource, c.morph ? effect(EFFECT_SCRIPT_SHADOW_MORPH) : nullptr);
        EXPECT_EQ(o->shadowCaster, o);
        // The object is turned back after the inside-out edge build.
        EXPECT_EQ(o->faces[0].v0, 0);
        EXPECT_EQ(o->faces[0].v1, 2);
    }
}

// An entry that already holds a buffer meets one of three outcomes. Level 0 with a stencil buffer
// replaces it, the no-shadow flag or level 1 or 3 empties it, and a missing stencil buffer at
// level 0 leaves it alone.
TEST_F(ObjectBuffers, AddedEdgeEntriesByShadowFlagStencilLevelAndClone)
{
    // The entry before the rebuild is a buffer of the scene's: one the rebuild replaces or empties is
    // released (the sanitizer tree sees one that is not), one it keeps stays.
    struct Case {
        const char* what;
        int32_t level;
        bool stencil;
        bool noShadow;
        bool keepsMarker;  // else null or a new buffer
        bool built;
    } cases[] = {
        {"casts at level 0 with a stencil", 0, true, false, false, true},
        {"no-shadow flag", 0, true, true, false, false},
        {"no stencil keeps the entry", 0, false, false, true, false},
        {"level 1 empties the entry", 1, true, false, false, false},
        {"level 3 empties the entry", 3, true, false, false, false},
    };
    for (const Case& c : cases) {
        scene->lightingLevel = c.level;
        scene->device->stencilEnabled = c.stencil ? 1 : 0;
        MeshObject* o = boxObject({0, 0, 0}, {1, 1, 1});
        // The value 8 is the no-shadow flag. shadowCaster is set beforehand so that the build's
        // clearing of it shows.
        o->flags = c.noShadow ? 8 : 0;
        o->shadowCaster = o;
        const int32_t i = addAddedObject(scene.get(), o);
        // On the heap, unlike the local marker of the earlier test, because the build frees it in
        // the cases that replace or empty the entry.
        EffectBuffer* marker = new EffectBuffer;
        scene->addedEdgeBuffers[i] = marker;
        sceneBuildAddedBuffers(scene.get(), i);
        EffectBuffer* e = scene->addedEdgeBuffers[i];
        if (c.keepsMarker) {
            EXPECT_EQ(e, marker) << c.what;
            scene->addedEdgeBuffers[i] = nullptr;
            delete marker;
        } else if (c.built) {
            EXPECT_NE(e, nullptr);
            EXPECT_NE(e, marker) << c.what;
            EXPECT_EQ(o->shadowCaster, o);
        } else {
            EXPECT_EQ(e, nullptr) << c.what;
        }
        if (c.noShadow) {
            EXPECT_EQ(o->shadowCaster, nullptr);
        }
    }
}

// The clone has no geometry here, only the index of its source. Its build copies the source's edge
// pointer, clears its own shadowCaster and leaves the main entry null; the later edge pass fills
// that in.
TEST_F(ObjectBuffers, ClonesShareTheirSourcesBuffersAfterTheEdgePass)
{
    scene->device->stencilEnabled = 1;
    scene->highQualityMode = 1;
    const int32_t source = addAddedObject(scene.get(), boxObject({0, 0, 0}, {1, 1, 1}));
    MeshObject* clone = new MeshObject;
    clone->cloneSource = source;
    clone->shadowCaster = clone;
    const int32_t c = addAddedObject(scene.get(), clone);
    // The source is built first, so that its edge buffer exists when the clone copies the pointer.
    sceneBuildAddedBuffers(scene.get(), source);
    sceneBuildAddedBuffers(scene.get(), c);
    EXPECT_EQ(scene->addedEdgeBuffers[c], scene->addedEdgeBuffers[source]);
    EXPECT_EQ(clone->shadowCaster, nullptr);
    EXPECT_EQ(scene->addedBuffers[c], nullptr);
    // The pass keeps an edge buffer the object already has, and links the clone.
    EffectBuffer* edges = scene->addedEdgeBuffers[source];
    sceneCreateEdgeBuffers(scene.get(), scene.get());
    EXPECT_EQ(scene->addedEdgeBuffers[source], edges);
    EXPECT_NE(scene->addedBuffers[source], nullptr);
    EXPECT_EQ(scene->addedBuffers[c], scene->addedBuffers[source]);
    EXPECT_EQ(scene->addedEdgeBuffers[c], edges);
    // Without a stencil buffer the pass releases it, and the clone follows.
    scene->device->stencilEnabled = 0;
    sceneHooks.devBufferFree = [](EffectBuffer* b) {
        freedBuffers().push_back(b);
        devBufferFree(*b);
    };
    sceneCreateEdgeBuffers(scene.get(), scene.get());
    // Source and clone held the same pointer; one release shows that the clone's entry was emptied
    // and not freed a second time.
    EXPECT_EQ(freedCount(edges), 1);
    EXPECT_EQ(scene->addedEdgeBuffers[source], nullptr);
    EXPECT_EQ(scene->addedEdgeBuffers[c], nullptr);
    sceneHooks.devBufferFree = nullptr;
}

// Of the four objects one morphs, one has a tree, one has neither and one is an added object. In
// high quality the pass gives edge buffers to the first two and to the added one; the plain world
// object gets none.
TEST_F(ObjectBuffers, EdgePassBuildsMissingEdgesAndReleaseFreesThemOnlyInHighQuality)
{
    scene->device->stencilEnabled = 1;
    scene->lightingLevel = 1;  // the builders made no edge buffers
    MeshObject* morph = boxObject({0, 0, 0}, {1, 1, 1});
    giveMorphKey(morph);
    const int32_t m = addWorldObject(scene.get(), morph);
    const int32_t t = addWorldObject(scene.get(), boxObject({5, 0, 0}, {1, 1, 1}));
    const int32_t plain = addWorldObject(scene.get(), boxObject({9, 0, 0}, {1, 1, 1}));
    TreePtr tree = chainOfBones(3);
    scene->worldBoneTrees[t] = tree.get();
    const int32_t a = addAddedObject(scene.get(), boxObject({0, 0, 5}, {1, 1, 1}));
    for (int32_t i = 0; i < 3; ++i) sceneBuildWorldObjectBuffers(scene.get(), i);
    sceneBuildAddedBuffers(scene.get(), a);
    EXPECT_EQ(scene->addedEdgeBuffers[a], nullptr);

    // Low quality runs first and must build nothing, so what the second round finds was made by
    // that round.
    for (int hq : {0, 1}) {
        scene->highQualityMode = hq;
        sceneCreateEdgeBuffers(scene.get(), scene.get());
        if (hq == 0) {
            EXPECT_EQ(scene->worldEdgeBuffers[m], nullptr);
            continue;
        }
        ASSERT_NE(scene->worldEdgeBuffers[m], nullptr);
        EXPECT_EQ(formatOf(scene->worldEdgeBuffers[m]), kept(MORPH_EDGE_FORMAT));
        EXPECT_EQ(scene->worldEdgeBuffers[m]->effectSource, effect(EFFECT_SCRIPT_SHADOW_MORPH));
        ASSERT_NE(scene->worldEdgeBuffers[t], nullptr);
        EXPECT_EQ(formatOf(scene->worldEdgeBuffers[t]), kept(WORLD_EDGE_FORMAT));
        EXPECT_EQ(scene->worldEdgeBuffers[t]->effectSource, effect(EFFECT_SCRIPT_SHADOWOBJTREE));
        EXPECT_EQ(scene->worldEdgeBuffers[plain], nullptr);
        ASSERT_NE(scene->addedEdgeBuffers[a], nullptr);
        // The pass uses its own format constant here, not the ADDED_EDGE_FORMAT of the builder.
        EXPECT_EQ(formatOf(scene->addedEdgeBuffers[a]), kept(ADDED_EDGE_PASS_FORMAT));
    }
    scene->highQualityMode = 0;
    sceneDeleteEdgeBuffers(scene.get());
    EXPECT_NE(scene->worldEdgeBuffers[m], nullptr);
    scene->highQualityMode = 1;
    sceneDeleteEdgeBuffers(scene.get());
    EXPECT_EQ(scene->worldEdgeBuffers[m], nullptr);
    EXPECT_EQ(scene->worldEdgeBuffers[t], nullptr);
    EXPECT_EQ(scene->addedEdgeBuffers[a], nullptr);
    EXPECT_NE(scene->worldBuffers[t], nullptr);
    // An edge entry that is the main buffer itself is dropped, the main buffer kept.
    scene->worldEdgeBuffers[t] = scene->worldBuffers[t];
    sceneDeleteEdgeBuffers(scene.get());
    EXPECT_EQ(scene->worldEdgeBuffers[t], nullptr);
    ASSERT_NE(scene->worldBuffers[t], nullptr);
    EXPECT_GT(scene->worldBuffers[t]->indexCount, 0);
    scene->worldBoneTrees[t] = nullptr;
}

// The main scene hands its effect references to the registered secondary scene in either mode,
// while edge buffers are built in high quality only. The references are shared pointers to the
// same effects, not copies of them.
TEST_F(ObjectBuffers, AllScenesCopyTheEffectReferencesEvenWithoutHighQuality)
{
    ScenePtr secondary = makeScene();
    secondary->device = device.get();
    secondary->isSecondary = 1;
    registerTestScene(scene.get(), secondary.get());
    const int32_t a = addAddedObject(secondary.get(), boxObject({0, 0, 0}, {1, 1, 1}));
    scene->device->stencilEnabled = 1;
    scene->highQualityMode = 0;
    sceneCreateAllEdgeBuffers(scene.get());
    EXPECT_EQ(secondary->addedEdgeBuffers[a], nullptr);
    // Slots that the copy leaves alone, so they stay null in the secondary scene. Inside this test
    // the name hides the kept() helper.
    const int32_t kept[] = {SHADOWMAPPINGS, SHADOWMAPPINGS_MORPH, SHADOWMAPPINGS_TREE, EFFECT_SCRIPT_BUMP_ENVMAP_AMB,
                            EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_AMB, ROLE_LIGHT_PASS_EFFECT_D_MIX,
                            ROLE_LIGHT_PASS_MORPH_EFFECT_D_MIX};
    for (int32_t slot = 0; slot < BUILTIN_EFFECT_SLOTS; ++slot) {
        const bool isKept = std::find(std::begin(kept), std::end(kept), slot) != std::end(kept) ||
                            slot >= BUILTIN_OWNED_SLOTS + BUILTIN_ROLE_SLOTS;
        EXPECT_EQ(secondary->builtinEffects[slot], isKept ? nullptr : effect(slot)) << slot;
    }
    // High quality: the secondary scene's edges too, sharing the main scene's effects.
    scene->highQualityMode = 1;
    sceneCreateAllEdgeBuffers(scene.get());
    ASSERT_NE(secondary->addedEdgeBuffers[a], nullptr);
    // Each scene's release asks its own high-quality mode.
    sceneDeleteAllEdgeBuffers(scene.get());
    EXPECT_NE(secondary->addedEdgeBuffers[a], nullptr);
    secondary->highQualityMode = 1;
    sceneDeleteAllEdgeBuffers(scene.get());
    EXPECT_EQ(secondary->addedEdgeBuffers[a], nullptr);
    // The copied references point into the fixture's array and are removed before the secondary
    // scene is destroyed. Unregistering has to come before that too, or the registration would
    // outlive the scene.
    std::fill(std::begin(secondary->builtinEffects), std::end(secondary->builtinEffects), nullptr);
    unregisterTestScenes(scene.get());
}

// Three objects: one whose current tree differs from the saved one, one where both are the same,
// and one with no saved tree. The first gets its placement and tree back and is rebound rigidly to
// bone 0; the second gets its placement back and keeps its weights; the third keeps the position
// it has.
TEST_F(ObjectBuffers, RestoringPlacementsRebindsObjectsWhoseTreeChanged)
{
    TreePtr saved = chainOfBones(2);
    TreePtr replaced = chainOfBones(2);
    MeshObject* changed = boxObject({0, 0, 0}, {1, 1, 1});
    MeshObject* same = boxObject({5, 0, 0}, {1, 1, 1});
    MeshObject* treeless = boxObject({9, 0, 0}, {1, 1, 1});
    for (MeshObject* o : {changed, same}) {
        for (int32_t v = 0; v < o->vertexCount; ++v) {
            o->vertices[v].colour = Vec4{0.5f, 0.5f, 0, 0};
            const int16_t bones[4] = {1, 1, 0, 0};
            std::memcpy(o->vertices[v].blendIndices, bones, 8);
        }
    }
    const int32_t c = addWorldObject(scene.get(), changed);
    const int32_t s = addWorldObject(scene.get(), same);
    const int32_t n = addWorldObject(scene.get(), treeless);
    // Built before a tree is attached, so the weights are kept and entry 0 starts at 2 x 1 + 0.5 =
    // 2.5 for both weighted objects.
    for (int32_t i = 0; i < 3; ++i) sceneBuildWorldObjectBuffers(scene.get(), i);
    scene->worldBoneTrees[c] = replaced.get();
    scene->savedBoneTrees[c] = saved.get();
    scene->worldBoneTrees[s] = scene->savedBoneTrees[s] = saved.get();
    for (int32_t i : {c, s}) {
        scene->savedPositions[i] = Vec3{1, 2, 3};
        scene->savedRotations[i] = Vec3{0, 90, 0};
    }
    treeless->position = Vec3{7, 7, 7};
    sceneRestoreWorldPlacements(scene.get());
    EXPECT_EQ(changed->position.y, 2.0f);
    EXPECT_EQ(same->rotation.y, 90.0f);
    EXPECT_EQ(treeless->position.x, 7.0f);
    EXPECT_EQ(scene->worldBoneTrees[c], saved.get());
    EXPECT_EQ(scene->savedBoneTrees[c], nullptr);
    EXPECT_EQ(scene->savedBoneTrees[s], nullptr);
    EXPECT_FLOAT_EQ(blendAt(scene->worldBuffers[c], 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(blendAt(scene->worldBuffers[c], 0, 1), 0.0f);
    EXPECT_FLOAT_EQ(blendAt(scene->worldBuffers[s], 0, 0), 2.5f);
    // The rebind changes the object's own vertices as well as the buffer.
    EXPECT_EQ(changed->vertices[0].blendIndices[0], 0);
    EXPECT_EQ(changed->vertices[0].colour.x, 1.0f);
    std::fill(std::begin(scene->worldBoneTrees), std::end(scene->worldBoneTrees), nullptr);
    (void)n;
}

}  // namespace
