// Volume morphs on llvmpipe: the per-voxel rules, the rebuilt draw buffer against the polygoniser's
// own mesh, the stepwise state machine, the draw read back from the back buffer and the upload.
//
// The camera looks along +z from the origin (identity view) with focal distance 160 on the 320 x 240
// back buffer: (x, y, z) lands on pixel (160 + 160 x / z, 120 - 160 y / z).

#include "../device_d3d11/device_test_support.h"
#include "../host/builtin_call_args.h"
#include "apps/player_setup.h"
#include "builtins/simulation/volumes/volume_state.h"
#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/face_group.h"
#include "device/buffers/mesh_buffers.h"
#include "device/buffers/vertex_formats.h"
#include "device/effects/effect_compile.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "modelling/voxel_volume.h"
#include "player/window/view_camera.h"
#include "render/drawing/draw_device.h"
#include "render/effects/builtin_effect_table.h"
#include "render/effects/builtin_effect_texts.h"
#include "scene/builtin_effects.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// These strings are lookup keys as well as signatures: the call helper finds a builtin by its
// declaration text, so each must match the table's spelling exactly. Both take the same five
// arguments, with t or step first.
const char* const INTERPOL = "int volumInterpol(int t,int k1,int k2,float division,int nt)";
const char* const STEP = "int volumIncrementDecrementOne(int step,int k1,int k2,float division,int nt)";
constexpr int32_t TEX = 210, ENV = 211;

// Finds the builtin's row by its declaration and calls its integer handler directly with the
// packed arguments. A declaration that isn't in the table records a failure and returns -12345,
// which no expectation here accepts, instead of calling through a null row.
int32_t mcall(const char* declaration, BuiltinArgs args = BuiltinArgs()) {
    const BuiltinRow* row = builtinRowOf(declaration);
    EXPECT_NE(row, nullptr) << declaration;
    return row ? row->intHandler(args.v, nullptr, nullptr) : -12345;
}
// Serves both morph builtins because their arguments have the same types and order; t is the
// position for one and the step size for the other.
int32_t morph(const char* decl, int32_t t, int32_t k1, int32_t k2, float division = 1.0f, int32_t nt = TEX) {
    return mcall(decl, BuiltinArgs().i(0, t).i(1, k1).i(2, k2).f(3, division).i(4, nt));
}
void sphere(int32_t n, float x, float y, float z, int32_t r, int32_t val) {
    float c[3] = {x, y, z};
    mcall("int volumSphere(int n,vector a,int R,int val)", BuiltinArgs().i(0, n).vec(1, c).i(2, r).i(3, val));
}
// Sets the box that the grid of slot n is stretched over. A voxel's size on an axis is the box
// length divided by the grid side, so the two corners decide both placement and scale.
void box(int32_t n, Vec3 lo, Vec3 hi) {
    mcall("int volumSetMin(int zph,float x,float y,float z)", BuiltinArgs().i(0, n).f(1, lo.x).f(2, lo.y).f(3, lo.z));
    mcall("int volumSetMax(int zph,float x,float y,float z)", BuiltinArgs().i(0, n).f(1, hi.x).f(2, hi.y).f(3, hi.z));
}
// The stride is in bytes, so the offset is applied before the cast to float. The first three
// floats are the position.
const float* bufferVertex(const EffectBuffer& b, int32_t i) {
    return reinterpret_cast<const float*>(b.cpuVertices + size_t(i) * size_t(b.stride));
}

class SimVolumeMorph : public GlDevice {
protected:
    // The device has to exist before it is handed to the drawing layer. volumInit fills the
    // transfer table that the morphs read; with a zero table each morph would give the smaller
    // voxel of the two.
    void SetUp() override {
        GlDevice::SetUp();
        ASSERT_TRUE(playerStaticSetup());
        drawDeviceUse(dev);
        mcall("int volumInit()");
        scene = sceneConstruct(sceneAllocate());
        keptScene = currentScene;
        currentScene = scene;
    }
    // The volume state is global and outlives the fixture, so slots, level, step counters and
    // table are put back by hand. The previous scene becomes current again before this one is
    // destroyed, so the global never points at a freed scene.
    void TearDown() override {
        mcall("int volumFree()");
        for (int32_t i = 0; i < VOLUME_SLOTS; ++i) volumeFamily.slots[i] = VolumeSlot{};
        volumeFamily.isoLevel = 15.1f;
        volumeFamily.stepTotal = volumeFamily.stepRange = 0;
        std::memset(volumeFamily.table, 0, sizeof volumeFamily.table);
        currentScene = keptScene;
        sceneClear(scene);
        sceneFreeObjects(scene, 1);
        sceneDestroyExtras(scene);
        delete scene;
        drawDeviceUse(nullptr);
    }
    SceneContext* scene = nullptr;
    SceneContext* keptScene = nullptr;
};

// The expected morphs fit the smaller value plus a quadratic share of the difference. From 0 to
// 255 at t = 128 that is 255 * 128 * 128 / (255 * 255) = 64.25, so 64. A falling pair mirrors t:
// 255 to 0 at 128 uses 127 and gives 63.25, so 63, not 255 - 64 = 191.
TEST_F(SimVolumeMorph, VoxelRulesFollowTheTableAndTheStep) {
    struct Row {
        int32_t a, b, t, morphed;
    };
    const Row quadratic[] = {
        {0, 255, 0, 0},   {0, 255, 255, 255}, {255, 0, 0, 255}, {255, 0, 255, 0},
        {0, 255, 128, 64}, {255, 0, 128, 63}, {40, 40, 77, 40}, {100, 200, 255, 200},
    };
    for (const Row& r : quadratic) EXPECT_EQ(volumeMorphVoxel(r.a, r.b, r.t), r.morphed) << r.a << " " << r.b << " " << r.t;
    // Before any init the table is zero: every t gives the smaller of the two.
    std::memset(volumeFamily.table, 0, sizeof volumeFamily.table);
    for (int32_t t : {0, 100, 255}) {
        EXPECT_EQ(volumeMorphVoxel(10, 200, t), 10);
        EXPECT_EQ(volumeMorphVoxel(200, 10, t), 10);
    }
    struct Step {
        int32_t w, h, step, moved;
    };
    // A step moves w towards h and stops there. 250 + 16 would be 266, which a byte would wrap to
    // 10, but the result is 255; 10 - 16 stops at 0, and equal values stay put.
    const Step steps[] = {{0, 255, 16, 16}, {250, 255, 16, 255}, {255, 0, 16, 239}, {10, 0, 16, 0},
                          {16, 0, 16, 0},  {17, 0, 16, 1},     {90, 90, 16, 90}};
    for (const Step& s : steps) EXPECT_EQ(volumeStepVoxel(s.w, s.h, s.step), s.moved) << s.w << " " << s.h;
}

// The buffer holds the polygoniser's mesh of the same grid, placed in the box, centred on its centroid
// and scaled; one group of all faces with texture nt and its bump map.
TEST_F(SimVolumeMorph, RebuildWritesThePolygonisedMeshInItsBox) {
    ASSERT_EQ(mcall("int volumNew(int zph,int rez)", BuiltinArgs().i(0, 0).i(1, 12)), 0);
    sphere(0, 6, 6, 6, 3, 255);
    // With 12 voxels a side, this box makes a voxel 1 unit wide, 2 high and 3 deep. Three
    // different sizes expose any swap of axes.
    box(0, {0, 0, 0}, {12, 24, 36});
    mcall("int volumScaleXYZ(float x,float y,float z)", BuiltinArgs().f(0, 2).f(1, 1).f(2, 1));
    // The reference mesh comes from the same voxels and the same iso level as the builtin's, so
    // vertices and faces can be compared index by index. raw refers into own, so own is reset only
    // after the last comparison.
    VoxelVolume own;
    volumeConstruct(&own);
    volumeSetData(&own, volumeFamily.slots[0].voxels.get(), 12);
    volumeSetLevels(&own, volumeFamily.isoLevel, 1e-4f);
    volumePolygonize(&own);
    const MeshObject& raw = own.mesh;
    ASSERT_GT(raw.faceCount, 0);

    // Morphing slot 0 into itself gives its own grid, so the result depends on the polygoniser and
    // the placement alone.
    ASSERT_EQ(morph(INTERPOL, 0, 0, 0, 1.0f, 7), 0);
    const EffectBuffer* b = volumeFamily.buffer;
    ASSERT_NE(b, nullptr);
    // The ready bit is masked out so that the comparison covers the vertex format only, whether or
    // not an effect has been set.
    EXPECT_EQ(b->formatFlags & ~FORMAT_EFFECT_READY, 0xA1008D);
    EXPECT_EQ(b->vertexCount, raw.vertexCount);
    EXPECT_EQ(b->indexCount, 3 * raw.faceCount);
    EXPECT_EQ(b->groups.count, 1);
    const FaceGroup g = faceGroupRead(b->groups.first->value);
    EXPECT_EQ(g.firstIndex, 0);
    EXPECT_EQ(g.endIndex, 3 * raw.faceCount);
    EXPECT_EQ(g.texture, 7);
    EXPECT_EQ(g.secondTexture, 7 + 448);
    // Index 3 is the first corner of the second face, which shows that the indices are stored
    // three to a face in the mesh's own face order.
    EXPECT_EQ(b->cpuIndices[3], raw.faces[1].v0);
    EXPECT_EQ(volumeFamily.work, nullptr);  // the one-call morph frees its grid
    // Voxel units 1, 2, 3 per axis; centred on the placed mesh's centroid, then x doubled.
    Vec3 c{0, 0, 0};
    // The centroid is the mean of the vertices after placement in the box but before the x scale.
    // Including the scale would double c.x and no longer match the stored position.
    for (int32_t i = 0; i < raw.vertexCount; ++i) {
        const Vec3& p = raw.vertices[i].position;
        c = {c.x + p.x, c.y + 2 * p.y, c.z + 3 * p.z};
    }
    c = {c.x / raw.vertexCount, c.y / raw.vertexCount, c.z / raw.vertexCount};
    EXPECT_NEAR(volumeFamily.position.x, c.x, 1e-3f);
    EXPECT_NEAR(volumeFamily.position.z, c.z, 1e-3f);
    EXPECT_NEAR(c.z, 18.0f, 0.5f);  // the sphere's centre, voxel 6 of 12 in a box 36 deep
    // A sample of every seventh vertex. Each axis is placed first, then centred, then scaled: the
    // factor 2 on x covers the whole difference, while the 2 and 3 on y and z are voxel sizes and
    // apply to p alone.
    for (int32_t i = 0; i < raw.vertexCount; i += 7) {
        const Vec3& p = raw.vertices[i].position;
        const float* v = bufferVertex(*b, i);
        EXPECT_NEAR(v[0], 2 * (p.x - c.x), 1e-3f);
        EXPECT_NEAR(v[1], 2 * p.y - c.y, 1e-3f);
        EXPECT_NEAR(v[2], 3 * p.z - c.z, 1e-3f);
    }
    volumeReset(&own);
}

// Both boxes are 16 units wide for 16 voxels, so a sphere centred on voxel 8 lies at x = 8 in the
// first and x = 108 in the second. The position therefore tells which box was used, and the mesh
// size tells which sphere.
TEST_F(SimVolumeMorph, EndsOfTheMorphAreTheTwoVolumesInTheirBoxes) {
    ASSERT_EQ(mcall("int volumNew(int zph,int rez)", BuiltinArgs().i(0, 0).i(1, 16)), 0);
    ASSERT_EQ(mcall("int volumNew(int zph,int rez)", BuiltinArgs().i(0, 1).i(1, 16)), 0);
    sphere(0, 8, 8, 8, 3, 255);
    sphere(1, 8, 8, 8, 6, 255);
    box(0, {0, 0, 0}, {16, 16, 16});
    box(1, {100, 0, 0}, {116, 16, 16});
    // Vertex and index counts identify a mesh here, since radius 3 and radius 6 give different
    // ones. The lambda reads the family's buffer at each call, so it describes the latest rebuild.
    auto counts = [] { return std::vector<int32_t>{volumeFamily.buffer->vertexCount, volumeFamily.buffer->indexCount}; };
    ASSERT_EQ(morph(INTERPOL, 0, 0, 0), 0);
    const auto small = counts();
    ASSERT_EQ(morph(INTERPOL, 0, 1, 1), 0);
    const auto large = counts();
    EXPECT_NE(small, large);
    ASSERT_EQ(morph(INTERPOL, 0, 0, 1), 0);
    EXPECT_EQ(counts(), small);
    EXPECT_NEAR(volumeFamily.position.x, 8.0f, 0.25f);
    ASSERT_EQ(morph(INTERPOL, 255, 0, 1), 0);
    EXPECT_EQ(counts(), large);
    EXPECT_NEAR(volumeFamily.position.x, 108.0f, 0.25f);
    // Refusals: no grid, t outside 0..255, a slot of another side; nothing changes.
    EffectBuffer* kept = volumeFamily.buffer;
    float lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    // volumCreate can make a grid whose side differs from the common one, which volumNew refuses.
    // Slot 3 is thus filled but unusable with the 16-voxel slots, while slot 2 has no grid at all.
    mcall("int volumCreate(int n,int rez,vector mini,vector maxi)", BuiltinArgs().i(0, 3).i(1, 8).vec(2, lo).vec(3, hi));
    EXPECT_EQ(morph(INTERPOL, 0, 0, 2), -1);
    EXPECT_EQ(morph(INTERPOL, 256, 0, 1), -1);
    EXPECT_EQ(morph(INTERPOL, 0, 0, 3), -1);
    EXPECT_EQ(morph(STEP, -1, 0, 1), -1);
    EXPECT_EQ(morph(STEP, 0, 3, 1), -1);
    EXPECT_EQ(volumeFamily.buffer, kept);
}

// Slot 0 stays empty and slot 1 holds a cube of value 40. A step of 0 copies k1 into the work grid
// and measures the range, and later calls move that grid towards k2. The result is 1 while there
// is still movement and 0 once a call changes nothing.
TEST_F(SimVolumeMorph, StepsMoveTheWorkGridUntilNothingChanges) {
    ASSERT_EQ(mcall("int volumNew(int zph,int rez)", BuiltinArgs().i(0, 0).i(1, 8)), 0);
    ASSERT_EQ(mcall("int volumNew(int zph,int rez)", BuiltinArgs().i(0, 1).i(1, 8)), 0);
    float a[3] = {2, 2, 2}, c[3] = {6, 6, 6};
    mcall("int volumCube(int n,vector a,vector b,int val)", BuiltinArgs().i(0, 1).vec(1, a).vec(2, c).i(3, 40));
    EXPECT_EQ(morph(STEP, 0, 0, 1), 1);
    EXPECT_EQ(volumeFamily.stepRange, 40);
    EXPECT_EQ(volumeFamily.buffer->indexCount, 0);  // k1 is empty
    EXPECT_EQ(volumeFamily.buffer->formatFlags & ~FORMAT_EFFECT_READY, 0x81008D);
    // This pointer is read again after later calls, which works only because the steps reuse one
    // work grid; the comparison further down checks that.
    const uint8_t* w = volumeFamily.work.get();
    // Voxels are stored with x fastest, then y, then z, so (3, 3, 3) on a side of 8 is index 219.
    // It lies inside the cube, which covers 2 to 5 on each axis.
    const int64_t inside = 3 + 8 * (3 + 8 * 3);
    // The voxel goes 16, 32, then 40, because the third step would reach 48 and stops at the
    // target. The fourth call finds nothing to move and returns 0, yet its step still counts: the
    // total is 4 * 16 = 64.
    EXPECT_EQ(morph(STEP, 16, 0, 1), 1);
    EXPECT_EQ(w[inside], 16);
    EXPECT_EQ(morph(STEP, 16, 0, 1), 1);
    EXPECT_EQ(morph(STEP, 16, 0, 1), 1);
    EXPECT_EQ(w[inside], 40);
    EXPECT_GT(volumeFamily.buffer->indexCount, 0);
    EXPECT_EQ(morph(STEP, 16, 0, 1), 0);
    EXPECT_EQ(volumeFamily.stepTotal, 64);
    EXPECT_EQ(volumeFamily.work.get(), w);  // kept between calls
    // 255 jumps to k2 and leaves the total.
    EXPECT_EQ(morph(STEP, 0, 1, 0), 1);
    EXPECT_EQ(volumeFamily.work.get()[inside], 40);
    EXPECT_EQ(morph(STEP, 255, 1, 0), 0);
    EXPECT_EQ(volumeFamily.work.get()[inside], 0);
    EXPECT_EQ(volumeFamily.stepTotal, 0);
    // Identical grids have no range: the box is k1's, then k2's.
    box(0, {0, 0, 0}, {8, 8, 8});
    box(1, {50, 0, 0}, {58, 8, 8});
    // Slot 0 now gets the same cube as slot 1, so both ends have the same mesh and the same
    // centroid within their boxes. The position can then change only by the offset between the
    // boxes, 50 on x.
    mcall("int volumCube(int n,vector a,vector b,int val)", BuiltinArgs().i(0, 0).vec(1, a).vec(2, c).i(3, 40));
    EXPECT_EQ(morph(STEP, 0, 0, 1), 1);
    const float start = volumeFamily.position.x;
    EXPECT_EQ(morph(STEP, 16, 0, 1), 0);
    EXPECT_NEAR(volumeFamily.position.x - start, 50.0f, 1e-3f);  // the same mesh, 50 along
}

TEST_F(SimVolumeMorph, DrawPutsTheVolumeOnTheTarget) {
    // Nothing to draw before a rebuild.
    EXPECT_EQ(mcall("int volumDraw(int env)", BuiltinArgs().i(0, ENV)), 0);
    EXPECT_EQ(mcall("int volumDrawShader(int env,int shd)", BuiltinArgs().i(0, ENV).i(1, 3)), 0);

    // The effect is built by hand and lent to the scene's table, where the draw looks for it. The
    // test keeps ownership and clears the table entry before deleting the buffer, so that the
    // scene's teardown doesn't meet a freed pointer.
    EffectBuffer* effect = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*effect, *dev);
    devBufferUnitMesh(*effect);
    const char* text = builtinEffectText(builtinEffectSlotOfNumber(EFFECT_SCRIPT_BUMP_ENVMAP_BASIC));
    ASSERT_NE(text, nullptr);
    // A non-null result is an error text that the caller has to free; null means that the effect
    // compiled.
    if (char* error = devBufferSetEffect(*effect, text)) {
        ADD_FAILURE() << error;
        std::free(error);
    }
    scene->builtinEffects[EFFECT_SCRIPT_BUMP_ENVMAP_BASIC] = effect;
    const std::vector<uint8_t> white(16 * 4, 255);
    // The draw needs three textures: the colour map, its bump map 448 slots further on, and the
    // environment map. All are plain white, so covered pixels can't be taken for the blue
    // background.
    for (int32_t slot : {TEX, TEX + 448, ENV}) devTextureSet(*dev, slot, 4, 4, white.data(), 4, 4, 0);

    // A sphere of radius 5 voxels in a 16-voxel box 2 wide at depth 5: 0.625 across, 20 pixels.
    ASSERT_EQ(mcall("int volumNew(int zph,int rez)", BuiltinArgs().i(0, 0).i(1, 16)), 0);
    sphere(0, 8, 8, 8, 5, 255);
    box(0, {-1, -1, 4}, {1, 1, 6});
    ASSERT_EQ(morph(INTERPOL, 255, 0, 0), 0);
    const float keptFocal = dev->focal;
    dev->focal = 160.0f;
    devViewportFull(*dev);
    devSetProjection(*dev, 320, 240);
    Mat4 identity;
    mat4Identity(identity);
    devSetView(*dev, identity);
    const Vec3 keptEye = viewCamera.eye;
    viewCamera.eye = {0, 0, 0};
    // Opaque blue is the background that isClear recognises, with a tolerance of 8 levels per
    // channel.
    devClearRgba(*dev, 0, 0, 1, 1);
    devClearDepth(*dev);
    EXPECT_EQ(mcall("int volumDraw(int env)", BuiltinArgs().i(0, ENV)), 0);
    devFrameEndFlush(*dev);
    int32_t w = 0, h = 0;
    uint8_t* pixels = devReadBackBuffer(*dev, &w, &h);
    ASSERT_NE(pixels, nullptr);
    auto isClear = [&](int32_t x, int32_t y) {
        const uint8_t* p = pixels + (size_t(y) * size_t(w) + size_t(x)) * 4;
        return p[0] < 8 && p[1] < 8 && p[2] > 247;
    };
    // The sphere's edge is about 20 pixels from the centre. Probes at 14 must be covered and
    // probes at 26 must be background, which leaves 6 pixels either way for perspective and the
    // polygonised outline.
    EXPECT_FALSE(isClear(160, 120));
    EXPECT_FALSE(isClear(160 + 14, 120));
    EXPECT_FALSE(isClear(160, 120 - 14));
    EXPECT_TRUE(isClear(160 + 26, 120));
    EXPECT_TRUE(isClear(160, 120 + 26));
    EXPECT_TRUE(isClear(5, 5));
    std::free(pixels);
    // The samplers are named back for the scene's other users of the effect.
    EXPECT_STREQ(effect->samplerNames[2], "Env");
    EXPECT_EQ(effect->samplerNames[6], nullptr);

    dev->focal = keptFocal;
    viewCamera.eye = keptEye;
    for (int32_t slot : {TEX, TEX + 448, ENV}) devTextureRelease(*dev, slot);
    devBindStage0(*dev, 0);
    scene->builtinEffects[EFFECT_SCRIPT_BUMP_ENVMAP_BASIC] = nullptr;
    devBufferDelete(effect);
}

// An upload adds the built mesh to the scene at index addedCount and returns that index. Starting
// from 2, two uploads return 2 and 3 and leave the count at 4.
TEST_F(SimVolumeMorph, UploadsAddConsecutiveObjects) {
    EXPECT_EQ(mcall("int volumUploadAdded(int nt,int env)", BuiltinArgs().i(0, 4).i(1, 9)), -1);  // nothing built
    ASSERT_EQ(mcall("int volumNew(int zph,int rez)", BuiltinArgs().i(0, 0).i(1, 12)), 0);
    sphere(0, 6, 6, 6, 4, 255);
    mcall("int volumRXYZ(float x,float y,float z)", BuiltinArgs().f(0, 0).f(1, 90).f(2, 0));
    ASSERT_EQ(morph(INTERPOL, 0, 0, 0), 0);
    const int32_t faces = volumeFamily.buffer->indexCount / 3;
    scene->addedCount = 2;
    EXPECT_EQ(mcall("int volumUploadAdded(int nt,int env)", BuiltinArgs().i(0, 4).i(1, 9)), 2);
    EXPECT_EQ(mcall("int volumUploadAdded(int nt,int env)", BuiltinArgs().i(0, 4).i(1, 9)), 3);
    EXPECT_EQ(scene->addedCount, 4);
    const MeshObject* o = scene->addedObjects[3];
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->faceCount, faces);
    EXPECT_EQ(o->changed, 1);
    // The rotation set before the morph and the position found by the rebuild are carried over to
    // the object, so it stands where the volume would be drawn.
    EXPECT_EQ(o->rotation.y, 90.0f);
    EXPECT_EQ(o->position.x, volumeFamily.position.x);
    for (int32_t f = 0; f < o->faceCount; f += 5) {
        EXPECT_EQ(o->faces[f].texture, 4);
        EXPECT_EQ(o->faces[f].texture2, 9);
        EXPECT_EQ(o->faces[f].tag, 0);
    }
    scene->addedCount = SCENE_OBJECTS;
    EXPECT_EQ(mcall("int volumUploadAdded(int nt,int env)", BuiltinArgs().i(0, 4).i(1, 9)), -1);  // full
    // The count goes back to the real one, since teardown would otherwise run with a count that
    // covers objects never made.
    scene->addedCount = 4;
}

}  // namespace
