/*
 * Splits world objects by the lights that reach their faces and checks the copies and buffers that
 * come out. A test adds a box, fills its zoneLights and calls sceneSplitWorldObject, which reads
 * entries 0 to 2 as lights and entries 10 to 12 as their full flags. The result is read from
 * worldObjectsAltA, where a face's tag is now its light mask and origin0 its light-map number, and
 * from the main, edge and shadow buffers at the same index. Lights, planes, flags and the lock
 * must therefore be set before the split. Locked, morphing and oversized objects take other paths,
 * tested last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "../scene_fixtures.h"
#include "../world_fixtures.h"
#include "device/buffers/effect_buffer.h"
#include "mesh/bsp/bsp_list.h"
#include "mesh/mesh_builder.h"
#include "scene/builtin_slots.h"
#include "scene/lighting/light_split.h"
#include "scene/objects/object_buffers.h"

namespace {

// Drops two flag bits before formats are compared. Expected values that may carry 0x800000 are
// masked the same way by the tests; an expected value with 0x4000 in it could never match.
int32_t formatOf(const EffectBuffer* b) { return b->formatFlags & ~0x4000 & ~0x800000; }

// Boxes are added to one scene and stay there, so a loop over cases gets a new index for each case
// and reads only that index.
class LightSplit : public DeviceSceneTest {
protected:
    void SetUp() override
    {
        DeviceSceneTest::SetUp();
        sceneHooks.devBufferFree = nullptr;
        // The limits in the near-light test, 30 away and 8.4 in height, belong to this margin and
        // have to change with it.
        scene->lightMargin = 12.0f;
    }
    // A light-mapped box at the origin whose faces carry light-map patch 8 (direction map 9).
    int32_t addBox(const Vec3& c = {0, 0, 0})
    {
        MeshObject* o = boxObject(c, {1, 1, 1});
        for (int32_t f = 0; f < o->faceCount; ++f) {
            o->faces[f].origin0 = 8;
            o->faces[f].origin1 = 9;
            // tag and mark start out non-zero so that the zeros found after a split prove that the
            // split wrote them.
            o->faces[f].tag = 3;
            o->faces[f].mark = 4;
        }
        // The loop also puts -1 into entries 10 to 12. Those are flags and not light numbers, so
        // they are set to 0 afterwards, meaning not full.
        for (int32_t e = 0; e < 16; ++e) o->zoneLights[e] = -1;
        o->zoneLights[10] = o->zoneLights[11] = o->zoneLights[12] = 0;
        const int32_t i = addWorldObject(scene.get(), o);
        scene->worldObjectLocked[i] = 0;
        return i;
    }
    void setLight(int32_t n, const Vec3& p) { scene->device->lights[n].position = p; }
    // The set of light-map numbers of the first copy's faces, and of their masks.
    std::set<int32_t> lightmaps(int32_t i) const
    {
        // A set folds equal numbers together, so a result with one member says that all faces of
        // the copy agree.
        std::set<int32_t> out;
        const MeshObject* a = scene->worldObjectsAltA[i];
        for (int32_t f = 0; f < a->faceCount; ++f) out.insert(a->faces[f].origin0);
        return out;
    }
    std::set<int32_t> masks(int32_t i) const
    {
        std::set<int32_t> out;
        const MeshObject* a = scene->worldObjectsAltA[i];
        for (int32_t f = 0; f < a->faceCount; ++f) out.insert(a->faces[f].tag);
        return out;
    }
};

TEST_F(LightSplit, WithoutLightsEveryFaceHasMaskZeroAndItsDirectionMapNext)
{
    const int32_t i = addBox();
    sceneSplitWorldObject(scene.get(), i);
    const MeshObject* a = scene->worldObjectsAltA[i];
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->faceCount, 12);
    for (int32_t f = 0; f < a->faceCount; ++f) {
        EXPECT_EQ(a->faces[f].tag, 0);
        // Mask 0 replaces patch 8 by light map 0, while the direction map 9 is kept.
        EXPECT_EQ(a->faces[f].origin0, 0);
        EXPECT_EQ(a->faces[f].origin1, 9);
    }
    for (int32_t v = 0; v < a->vertexCount; ++v) EXPECT_EQ(a->vertices[v].colour.y, 1.0f);
    // The object itself is left with tag and mark 0.
    EXPECT_EQ(scene->worldObjects[i]->faces[0].tag, 0);
    EXPECT_EQ(scene->worldObjects[i]->faces[0].mark, 0);
    ASSERT_NE(scene->worldBuffers[i], nullptr);
    // The format is compared with itself masked, which holds when it has no bit outside
    // splitMainFormat(0).
    EXPECT_EQ(formatOf(scene->worldBuffers[i]), formatOf(scene->worldBuffers[i]) & splitMainFormat(0));
    EXPECT_EQ(scene->worldEdgeBuffers[i], scene->worldBuffers[i]);  // no clip plane
    ASSERT_NE(scene->worldShadowBuffers[i], nullptr);
    EXPECT_EQ(scene->worldObjectsAltB[i], nullptr);
    // The shared builder stays, filled with the split geometry.
    ASSERT_NE(scene->lightGeometry[0], nullptr);
    EXPECT_EQ(scene->lightGeometry[0]->faceCount, 12);
}

// Entry e gives bit 1 << e of the mask. Mask 1 keeps patch 8 itself, while the larger masks here
// are added to it: entries 1 and 2 give 2 + 4 = 6 and map 8 + 6 = 14. Mask 0 gives map 0. The sun,
// -666, lights from entry 0 even without a full flag, but in entry 2 without one it adds nothing.
TEST_F(LightSplit, FullFlagsAndTheSunGiveMasksAndLightmapOffsets)
{
    scene->sunDirection = Vec3{0, -1, 0};  // sunlight falls straight down
    struct Case {
        const char* what;
        int32_t lights[3];
        int32_t full[3];
        std::set<int32_t> masks;
        std::set<int32_t> maps;
    } cases[] = {
        {"entry 0 full", {-1, -1, -1}, {1, 0, 0}, {1}, {8}},
        {"entries 1 and 2 full", {-1, -1, -1}, {0, 1, 1}, {6}, {14}},
        {"all full", {-1, -1, -1}, {1, 1, 1}, {7}, {15}},
        // The sun's list is empty: nothing is cut off it.
        {"the sun in entry 0", {-666, -1, -1}, {0, 0, 0}, {1}, {8}},
        {"the sun in entry 1 is a plain copy", {-1, -666, -1}, {0, 1, 0}, {2}, {10}},
        {"the sun in entry 2 without its flag", {-1, -1, -666}, {0, 0, 0}, {0}, {0}},
    };
    for (const Case& c : cases) {
        const int32_t i = addBox();
        MeshObject* o = scene->worldObjects[i];
        for (int e = 0; e < 3; ++e) {
            o->zoneLights[e] = c.lights[e];
            // The flag for light entry e sits ten places further on, at 10 + e.
            o->zoneLights[10 + e] = c.full[e];
        }
        sceneSplitWorldObject(scene.get(), i);
        EXPECT_EQ(masks(i), c.masks) << c.what;
        EXPECT_EQ(lightmaps(i), c.maps) << c.what;
    }
}

// Both limits are exclusive, and the height band runs the same way up and down. The last case
// passes both tests at once: sqrt(400 + 64 + 400) is about 29.4, below 30, and its height 8 is
// below 8.4.
TEST_F(LightSplit, ALightIsNearOnlyStrictlyInsideItsDistanceAndHeightBand)
{
    // lightMargin 12: near below 30 away and below 8.4 higher. A near light without volumes lights
    // every face; a far one (without its full flag) none.
    struct Case {
        Vec3 light;
        bool near;
    } cases[] = {
        {{29.9f, 0, 0}, true}, {{30.0f, 0, 0}, false}, {{0, 8.39f, 0}, true}, {{0, 8.4f, 0}, false},
        {{0, -8.4f, 0}, false}, {{20, 8.0f, 20}, true},
    };
    for (const Case& c : cases) {
        setLight(3, c.light);
        const int32_t i = addBox();
        // addBox left the full flag at 0, so bit 0 of the mask can come only from the light being
        // near.
        scene->worldObjects[i]->zoneLights[0] = 3;
        sceneSplitWorldObject(scene.get(), i);
        EXPECT_EQ(masks(i), (std::set<int32_t>{c.near ? 1 : 0})) << c.light.x << " " << c.light.y;
    }
}

// The box spans y from -1 to 1. With d = -100 a corner would need y above 100, so no face is left
// and the edge buffer is the main buffer itself. With d = -0.5 the top passes and the bottom
// doesn't.
TEST_F(LightSplit, APlaneLeavingNoFaceAboveFallsBackToTheMainBuffer)
{
    struct Case {
        float d;  // plane y + d > 0
        bool clipped;
    } cases[] = {{-100.0f, false}, {-0.5f, true}};
    for (const Case& c : cases) {
        const int32_t i = addBox();
        MeshObject* o = scene->worldObjects[i];
        o->planeCount = 1;
        o->planes[0] = Plane{0, 1, 0, c.d};
        sceneSplitWorldObject(scene.get(), i);
        // The flag on the copy tells whether the edge entry has a buffer of its own or is a second
        // pointer to the main one.
        EXPECT_EQ(scene->worldObjectsAltA[i]->hasClippedBuffer, c.clipped ? 1 : 0);
        ASSERT_NE(scene->worldEdgeBuffers[i], nullptr);
        if (!c.clipped) {
            EXPECT_EQ(scene->worldEdgeBuffers[i], scene->worldBuffers[i]);
        } else {
            // The faces with a corner above y = 0.5: the top and the four sides.
            EXPECT_NE(scene->worldEdgeBuffers[i], scene->worldBuffers[i]);
            // Five sides of two triangles each. A face with any corner above the plane is kept
            // whole, not cut at it, so the count is exactly 30 indices.
            EXPECT_EQ(scene->worldEdgeBuffers[i]->indexCount, 3 * 10);
            EXPECT_EQ(scene->worldBuffers[i]->indexCount, 3 * 12);
        }
    }
}

TEST_F(LightSplit, ExtraVertexFormatAddsBitsAndTheSecondCopy)
{
    MeshObject marker;
    for (int32_t v : {0, 1}) {
        scene->vertexFormatExtra = v;
        const int32_t i = addBox();
        // A marker in the second copy's place shows whether the split touched the entry: it stays
        // for 0 and is replaced for 1.
        scene->worldObjectsAltB[i] = &marker;
        sceneSplitWorldObject(scene.get(), i);
        const int32_t want = splitMainFormat(v);
        // For 1 this is 0x200687 + 0x8 + 0x40000 = 0x24068F.
        EXPECT_EQ(want, 0x200687 + 8 * v + 0x40000 * v);
        EXPECT_EQ(formatOf(scene->worldBuffers[i]), want & ~0x800000);
        if (v == 0) {
            EXPECT_EQ(scene->worldObjectsAltB[i], &marker);
            // The marker is a local variable, so the scene must not keep its address after the
            // test.
            scene->worldObjectsAltB[i] = nullptr;
        } else {
            ASSERT_NE(scene->worldObjectsAltB[i], &marker);
            EXPECT_EQ(scene->worldObjectsAltB[i]->faceCount, scene->worldObjectsAltA[i]->faceCount);
            EXPECT_EQ(scene->worldObjectsAltB[i]->vertices[0].colour.x, 1.0f);
        }
    }
}

TEST_F(LightSplit, LockedObjectsWeldPerPartAndGetNoFlatBuffer)
{
    const int32_t i = addBox();
    scene->worldObjectLocked[i] = 1;
    MeshObject* o = scene->worldObjects[i];
    o->renderFlags0 = 1;
    o->zoneLights[10] = 1;  // every face lit by entry 0
    EffectBuffer marker;
    // A non-null entry beforehand, so the null found later shows that the split cleared it.
    scene->worldShadowBuffers[i] = &marker;
    sceneSplitWorldObject(scene.get(), i);
    const MeshObject* a = scene->worldObjectsAltA[i];
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(masks(i), (std::set<int32_t>{1}));
    // Twelve triangles with three corners of their own would need 36 vertices; fewer means that
    // corners are shared.
    EXPECT_LT(a->vertexCount, 36);  // welded, one part
    EXPECT_EQ(formatOf(scene->worldBuffers[i]), SPLIT_LOCKED_FORMAT & ~0x800000);
    EXPECT_EQ(scene->worldShadowBuffers[i], nullptr);
    EXPECT_EQ(scene->worldObjectsAltB[i], nullptr);
    // Kind 1: turned inside out, so the normal of the face on z = -1 is the object's own reversed.
    const MeshFace& top = a->faces[0];
    const float z = (top.p0->position.z + top.p1->position.z + top.p2->position.z) / 3;
    // Makes sure that face 0 is on the same side in both meshes, since comparing the normals means
    // nothing otherwise. The three corners have equal z, so their average is exact.
    ASSERT_EQ(z, o->faces[0].p0->position.z);
    EXPECT_EQ(top.normal.z, -o->faces[0].normal.z);
}

TEST_F(LightSplit, MorphObjectsGetTheirOwnBuffersAndBigObjectsNothing)
{
    const int32_t m = addBox();
    MeshObject* o = scene->worldObjects[m];
    o->morphKeys[0] = new MorphKeyEntry[8];
    // One key entry for each of the box's eight vertices, equal to its resting position and
    // normal.
    for (int32_t v = 0; v < 8; ++v) o->morphKeys[0][v] = {o->vertices[v].position, o->vertices[v].normal};
    o->morphKeyCount = 1;
    o->faces[0].texture = 5;
    EffectBuffer shadowMorph;
    scene->builtinEffects[EFFECT_SCRIPT_SHADOW_MORPH] = &shadowMorph;
    sceneSplitWorldObject(scene.get(), m);
    EXPECT_EQ(o->faces[0].texture2, 5 + 448);
    // The morph path makes no split copy: the buffers are built for the object itself.
    EXPECT_EQ(scene->worldObjectsAltA[m], nullptr);
    ASSERT_NE(scene->worldBuffers[m], nullptr);
    EXPECT_EQ(formatOf(scene->worldBuffers[m]), ADDED_MORPH_FORMAT & ~0x800000);
    ASSERT_NE(scene->worldEdgeBuffers[m], nullptr);
    EXPECT_EQ(scene->worldEdgeBuffers[m]->effectSource, &shadowMorph);
    EXPECT_EQ(o->faces[0].v1, 2);  // turned back
    // shadowMorph is local to this test, so the effect table lets go of it before it goes out of
    // scope.
    scene->builtinEffects[EFFECT_SCRIPT_SHADOW_MORPH] = nullptr;

    MeshObject* big = new MeshObject;
    // One vertex over the limit is enough for the object to be passed over; the single face is
    // there to carry a tag.
    meshAllocArrays(big, LIGHT_SPLIT_LIMIT + 1, 1);
    faceSetVertexIndices(big->faces[0], 0, 1, 2);
    big->faces[0].tag = 5;
    const int32_t b = addWorldObject(scene.get(), big);
    sceneSplitWorldObject(scene.get(), b);
    EXPECT_EQ(scene->worldBuffers[b], nullptr);
    // The tag is still 5, where a split box has its tags set to 0: the size is checked before any
    // face is changed.
    EXPECT_EQ(big->faces[0].tag, 5);
}

}  // namespace
