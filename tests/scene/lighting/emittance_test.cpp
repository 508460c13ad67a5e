// Emittance: emitter light baked into lit copies of the receivers, the slot emittance textures and
// the plant light box.

#include <gtest/gtest.h>

#include <cstring>

#include "../pass_fixtures.h"
#include "device/textures/texture_slots.h"
#include "device/textures/texture_store.h"
#include "mesh/mesh_normals.h"
#include "mesh/tolerances.h"
#include "scene/lighting/emittance.h"
#include "scene/lighting/zone_links.h"

namespace {

// Each helper takes the world index it fills, and the same index picks the lit buffer read back in
// scene->mergedLitBuffers. Kind and name are plain fields on the object, so a test can change them
// between two builds without making the mesh again.
class Emittance : public PassTest {
protected:
    // A floor square of half-size 4 at y = 0 facing up.
    MeshObject* floor(int32_t i, const char* name)
    {
        // Four vertices and two faces. The triangles 0 1 2 and 0 2 3 share the diagonal from
        // corner 0 to corner 2.
        MeshObject* o = worldObject(i, 4, 2);
        const Vec3 corners[4] = {{-4, 0, -4}, {4, 0, -4}, {4, 0, 4}, {-4, 0, 4}};
        for (int v = 0; v < 4; ++v) o->vertices[v].position = corners[v];
        const int f[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (int k = 0; k < 2; ++k) faceSetVertexIndices(o->faces[k], f[k][0], f[k][1], f[k][2]);
        finish(o);
        std::strcpy(o->name, name);
        return o;
    }
    // An emitter triangle facing down at height 2 over x; its light stands one unit above it.
    MeshObject* emitter(int32_t i, float x)
    {
        MeshObject* o = worldObject(i, 3, 1);
        o->vertices[0].position = {-0.5f, 0, -0.5f};
        o->vertices[1].position = {0, 0, 0.5f};
        o->vertices[2].position = {0.5f, 0, -0.5f};
        faceSetVertexIndices(o->faces[0], 0, 1, 2);
        o->position = {x, 2, 0};
        o->renderFlags0 = EMITTER_KIND;
        finish(o);
        return o;
    }
    // Comes after positions and indices are set: the faces are first linked to their vertices,
    // then the normals are worked out from that geometry.
    static void finish(MeshObject* o)
    {
        meshRelinkFaceVertices(o);
        meshCalculateNormals(o, -1);
    }
    // Three indices make one triangle. -1 means that the object has no lit buffer at all, which
    // keeps a skipped object apart from a buffer holding 0 triangles.
    int32_t triangles(int32_t i) const
    {
        return scene->mergedLitBuffers[i] != nullptr ? scene->mergedLitBuffers[i]->indexCount / 3 : -1;
    }
    // The loop variable is a reference to the pointer, so the release works on the scene's own
    // entry and not on a copy of it.
    void releaseLit()
    {
        for (EffectBuffer*& b : scene->mergedLitBuffers) sceneReleaseBuffer(b);
    }
};

TEST_F(Emittance, ReceiversAreEveryObjectButEmittersAndExactNoEmitance)
{
    floor(0, "ground");
    floor(1, "NOEMITANCE");
    floor(2, "MY NOEMITANCE ROOM");
    emitter(3, 0);
    sceneBuildEmittance(scene.get());
    EXPECT_GT(triangles(0), 0);
    EXPECT_EQ(triangles(1), -1);
    // The name only contains the word. Just the exact name of object 1 takes an object out, so
    // this floor still receives.
    EXPECT_GT(triangles(2), 0);
    EXPECT_EQ(triangles(3), -1);  // an emitter never receives
    EXPECT_EQ(device->dynamicBuffer, &device->dynamicBuffers[2]);
    releaseLit();
}

TEST_F(Emittance, EveryEmitterAddsToOneBufferStartedByTheFirst)
{
    floor(0, "ground");
    MeshObject* a = emitter(1, -2);
    MeshObject* b = emitter(2, 2);
    int32_t counts[2];
    // Round 0 leaves only a emitting and round 1 only b, which gives the floor's count for each
    // emitter alone. The one switched off gets kind 0 and may own a lit buffer too, so releaseLit
    // goes over the whole array before the next round.
    for (int k = 0; k < 2; ++k) {
        (k == 0 ? b : a)->renderFlags0 = 0;  // one emitter at a time (the other becomes a receiver)
        (k == 0 ? a : b)->renderFlags0 = EMITTER_KIND;
        sceneBuildEmittance(scene.get());
        counts[k] = triangles(0);
        releaseLit();
    }
    a->renderFlags0 = b->renderFlags0 = EMITTER_KIND;
    sceneBuildEmittance(scene.get());
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[1], 0);
    // The floor's buffer holds the triangles of both emitters one after the other: neither
    // replaces the other's, and none are merged.
    EXPECT_EQ(triangles(0), counts[0] + counts[1]);
    sceneBuildEmittance(scene.get());  // built again over the first: the same, the old buffer freed
    EXPECT_EQ(triangles(0), counts[0] + counts[1]);
    releaseLit();
}

TEST_F(Emittance, PrecisionIsPutBackWithOrWithoutEmitters)
{
    floor(0, "ground");
    // The order matters: the emitter added in the second round stays in the scene, so the round
    // without one must come first.
    for (bool withEmitter : {false, true}) {
        if (withEmitter) emitter(1, 0);
        // Set again before each build, so a build that left another precision behind shows up in
        // its own round.
        sceneSetGeometryPrecision(scene.get(), 1);
        sceneBuildEmittance(scene.get());
        EXPECT_EQ(scene->finePrecision, 1);
        EXPECT_FLOAT_EQ(tolFine(), 1e-6f);
        EXPECT_FLOAT_EQ(tolMedium(), 1e-5f);
        EXPECT_EQ(triangles(0) > 0, withEmitter);
        releaseLit();
    }
    sceneSetGeometryPrecision(scene.get(), 0);
    // Precision 0 has a fine tolerance of 1e-5, ten times the 1e-6 of precision 1.
    EXPECT_FLOAT_EQ(tolFine(), 1e-5f);
    EXPECT_EQ(scene->finePrecision, 0);
}

// Slot 0 is a white 2 x 2 texture with flat heights, so the result depends only on the sun
// direction and the scene colour. The pixels live in the fixture and the slot merely points at
// them.
class SlotEmittance : public PassTest {
protected:
    void SetUp() override
    {
        PassTest::SetUp();
        scene->plantCount = 1;
        scene->emittanceEnabled = 1;
        TextureSlot& c = scene->textureSlots[0];
        c.pixels = colour;
        c.width = c.height = 2;
        std::memset(colour, 255, sizeof colour);
        std::memset(heights, 0, sizeof heights);
        scene->sceneColour[0] = 0.5f;
        scene->sceneColour[1] = 0.25f;
        scene->sceneColour[2] = 1.0f;
    }
    void TearDown() override
    {
        // Cleared before the base teardown, which then never meets a pointer into the fixture's
        // own array.
        scene->textureSlots[0].pixels = nullptr;
        PassTest::TearDown();
    }
    // Null when no texture was made. The bytes belong to the store's texture, so the pointer is
    // good only until that texture is released.
    const uint8_t* made()
    {
        DeviceTexture* t = device->currentStore->slots[EMITTANCE_TEXTURE_BASE];
        return t != nullptr ? t->pixels.get() : nullptr;
    }
    // Four pixels of four bytes; heights has one byte for each pixel.
    uint8_t colour[16];
    uint8_t heights[4];
};

TEST_F(SlotEmittance, FlatBumpFacingTheLightGivesTheSceneColour)
{
    scene->sunDirection = {0, -0.5f, 0};  // light straight along the flat normal
    sceneBuildSlotEmittance(scene.get(), 0, heights, 2, 2);
    const uint8_t* p = made();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 128);  // min(1 x 1 x 2, 1) x 0.5 -> 256 x 0.5
    EXPECT_EQ(p[1], 64);
    // 1.0 x 256 would be 256, one more than a byte holds, so full colour ends at 255.
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[3], 255);
}

TEST_F(SlotEmittance, SunStraightDownIsBlackAndTheSwitchesSkip)
{
    // Same direction as the test above but twice as long, and the result goes from full brightness
    // to black: the length of sunDirection counts, not just where it points.
    scene->sunDirection = {0, -1, 0};
    sceneBuildSlotEmittance(scene.get(), 0, heights, 2, 2);
    const uint8_t* p = made();
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 16; i += 4) EXPECT_EQ(p[i] + p[i + 1] + p[i + 2], 0);
    // No plants, emittance off, or no heights: no texture is made.
    devTextureRelease(*device, EMITTANCE_TEXTURE_BASE);
    // The texture made above is gone by now, so the single check at the end covers all three
    // calls. Each switch is put back before the next is tried, so one condition at a time causes
    // the skip.
    scene->plantCount = 0;
    sceneBuildSlotEmittance(scene.get(), 0, heights, 2, 2);
    scene->plantCount = 1;
    scene->emittanceEnabled = 0;
    sceneBuildSlotEmittance(scene.get(), 0, heights, 2, 2);
    scene->emittanceEnabled = 1;
    sceneBuildSlotEmittance(scene.get(), 0, heights, 0, 0);
    EXPECT_FALSE(devTextureExists(*device, EMITTANCE_TEXTURE_BASE));
}

TEST(PlantLightBox, ScaledVerticesAroundThePositionAndTheEmptyBox)
{
    // Static because the describe lambda captures nothing and can reach only variables of static
    // storage.
    static MeshObject level;
    static PlantLightBox box;
    static int32_t levels;
    meshAllocArrays(&level, 2, 0);
    level.vertices[0].position = {-1, 0, 2};
    level.vertices[1].position = {1, 4, -2};
    scenePlantHooks.describe = [](SceneContext*, int32_t, PlantView* out) {
        out->position = {10, 0, 0};
        out->levels = levels;
        out->levelMeshes[0] = &level;
        out->lightBox = &box;
        return true;
    };
    ScenePtr scene = makeScene();
    // levels is the last level's index, not a count: 0 still measures mesh 0, while -1 below
    // measures none.
    levels = 0;
    scenePlantLightBox(scene.get(), 0);
    // Vertices are scaled by 1.5 and then moved to the position: 10 - 1 x 1.5 = 8.5, and for the
    // top 0 + 4 x 1.5 = 6.
    EXPECT_EQ(box.min.x, 8.5f);
    EXPECT_EQ(box.max.y, 6.0f);
    EXPECT_EQ(box.min.z, -3.0f);
    EXPECT_EQ(box.centre.x, 10.0f);
    EXPECT_EQ(box.ready, 1);
    box = {};
    levels = -1;
    scenePlantLightBox(scene.get(), 0);
    // With no vertex measured the box keeps its starting values, min above max, and is still
    // marked ready. A reader of the box can't take ready to mean that it has a volume.
    EXPECT_EQ(box.min.x, 10000000.0f);
    EXPECT_EQ(box.max.x, -10000000.0f);
    EXPECT_EQ(box.ready, 1);
    // The hook is global and hands out pointers to level, so it goes before the mesh arrays are
    // freed.
    scenePlantHooks.describe = nullptr;
    meshFree(&level);
}

}  // namespace
