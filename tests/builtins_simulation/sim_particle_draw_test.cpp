// Particle systems drawn on llvmpipe and read back from the back buffer, and baked into their
// buffers of texture groups, and the two builders of baked systems.
//
// The camera looks along +z from the origin (identity view) with focal distance 160 on the 320 x 240
// back buffer: (x, y, z) lands on pixel (160 + 160 x / z, 120 + 160 y / z), and the dynamic size factor
// S is 160 x 1.5 x 240 / 1080 x 1919.9999 / 320 = 320 times the size scale.

#include "../device_d3d11/device_test_support.h"
#include "builtins/scene/effects/script_effects.h"
#include "apps/player_setup.h"
#include "builtins/simulation/particles/petals_draw.h"
#include "builtins/simulation/particles/petals_emitters.h"
#include "builtins/simulation/particles/petals_static.h"
#include "builtins/simulation/particles/petals_system.h"
#include "device/effects/device_effect_table.h"
#include "device/draw/draw_selection.h"
#include "device/buffers/effect_buffer.h"
#include "device/effects/effect_compile.h"
#include "device/buffers/face_group.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "foundation/maths/table_random.h"
#include "gui/images/png_codec.h"
#include "host/main_program.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "player/data_folders.h"
#include "render/drawing/draw_device.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/lighting/zone_links.h"
#include "../host/builtin_call_args.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int32_t TEX_RED = 200, TEX_GREEN = 201, TEX_WHITE = 202, TEX_SPLIT = 203;
const Vec3 DRAW_WHITE{1, 1, 1};
const Vec3 DRAW_EYE{0, 0, 0};
constexpr float DRAW_FAR = 1000.0f;

class ParticleGl : public GlDevice {
protected:
    void SetUp() override {
        GlDevice::SetUp();
        ASSERT_TRUE(playerStaticSetup());
        drawDeviceUse(dev);
        petalsDisposeAll();
        petalsSlots = petalsBanks[petalsBankIndex = 0];
        if (!dev->effectTable.rows[0].name) devConstructEffectTable(*dev);
        for (int32_t row : {ROW_QUADS, ROW_QUADS_SECOND, ROW_QUADSAT, ROW_QUADSBLEND})
            devEnsureBuiltinEffect(*dev, dev->effectTable.buffers[row]);
        devSetState(*dev, 9, 13);
        devViewportFull(*dev);
        keptFocal = dev->focal;
        dev->focal = 160.0f;
        devSetProjection(*dev, 320, 240);
        Mat4 identity;
        mat4Identity(identity);
        devSetView(*dev, identity);
        texture(TEX_RED, {255, 0, 0, 255}, {255, 0, 0, 255});
        texture(TEX_GREEN, {0, 255, 0, 255}, {0, 255, 0, 255});
        texture(TEX_WHITE, {255, 255, 255, 255}, {255, 255, 255, 255});
        texture(TEX_SPLIT, {255, 0, 0, 255}, {0, 0, 255, 255});
        clear(0, 0, 0);
    }
    void TearDown() override {
        petalsDisposeAll();
        devFlushBatches(*dev);
        devSetQuadEffect(*dev, nullptr);
        for (int32_t slot : {TEX_RED, TEX_GREEN, TEX_WHITE, TEX_SPLIT}) devTextureRelease(*dev, slot);
        devBindStage0(*dev, 0);
        petalsSizeScale = 1.0f;
        dev->focal = keptFocal;
        particleSpriteEffectsRelease();
        drawDeviceUse(nullptr);
    }
    // A 4 x 4 texture whose left two columns hold one colour and the right two the other.
    void texture(int32_t slot, std::vector<uint8_t> left, std::vector<uint8_t> right) {
        std::vector<uint8_t> rgba;
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x) rgba.insert(rgba.end(), x < 2 ? left.begin() : right.begin(), x < 2 ? left.end() : right.end());
        devTextureSet(*dev, slot, 4, 4, rgba.data(), 4, 4, 0);
    }
    void clear(float r, float g, float b) {
        devClearRgba(*dev, r, g, b, 1);
        devClearDepth(*dev);
    }
    std::vector<uint8_t> read() {
        devFrameEndFlush(*dev);
        uint8_t* pixels = devReadBackBuffer(*dev, &width, &height);
        std::vector<uint8_t> out(pixels, pixels + size_t(width) * size_t(height) * 4);
        std::free(pixels);
        return out;
    }
    std::vector<int> at(const std::vector<uint8_t>& image, int32_t x, int32_t y) const {
        const uint8_t* p = &image[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    static bool near(const std::vector<int>& got, std::vector<int> expected) {
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(got[c] - expected[c]) > 3) return false;
        return true;
    }
    static int32_t call(const char* declaration, BuiltinArgs args) {
        const BuiltinRow* row = builtinRowOf(declaration);
        EXPECT_NE(row, nullptr) << declaration;
        return row && row->intHandler ? row->intHandler(args.v, nullptr, nullptr) : -12345;
    }
    static PetalsSystem* make(int32_t slot, int32_t capacity) {
        petalsSlots[slot] = petalsInitSystem(capacity);
        petalsSlots[slot]->particleAlpha = 1.0f;
        return petalsSlots[slot];
    }

    float keptFocal = 0.0f;
    int32_t width = 0, height = 0;
};

class SimParticleDraw : public ParticleGl {
protected:
    void TearDown() override {
        ParticleGl::TearDown();
        for (int32_t& flag : petalsDrawFlags) flag = 1;
        dropMainProgram();
        mainProgramText.clear();
    }
    // A system of the given capacity in slot n of the current bank, through petalsInit.
    static PetalsSystem* system(int32_t n, int32_t capacity) {
        EXPECT_EQ(call("int petalsInit(int cnt,int nb)", BuiltinArgs().i(0, n).i(1, capacity)), n);
        return petalsAt(n);
    }
    // The particle indices listed in cell (i, j), in list order.
    static std::vector<int32_t> cell(const PetalsSystem* s, int32_t i, int32_t j) {
        std::vector<int32_t> out;
        for (const PetalsGridNode* n = s->grid[i * PETALS_GRID + j].head; n != nullptr; n = n->next) out.push_back(n->particle);
        return out;
    }
};
using SimParticleBake = ParticleGl;

std::string show(const std::vector<int>& c) { return std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]); }

}  // namespace

TEST_F(SimParticleDraw, TheGridIsASnapshotOfIndicesByCell) {
    PetalsSystem* s = system(0, 8);
    const Vec3 white{1, 1, 1};
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{160, 5, 320}, Vec3{80, 0, 160}, Vec3{0.5f, 0, 1}, Vec3{160, 0, 0}})
        petalsEmitFixed(s, p, white, 1.0f, 0);
    EXPECT_EQ(call("int petalsOrtho(int cnt,int toggle)", BuiltinArgs().i(0, 0).i(1, 1)), 0);
    ASSERT_EQ(s->gridValid, 1);
    EXPECT_EQ(s->gridMin.z, 0.0f);
    EXPECT_EQ(s->gridMax.x, 160.0f);
    EXPECT_FLOAT_EQ(s->gridCellSize, std::sqrt((160.0f * 160.0f + 320.0f * 320.0f) / 25600.0f));
    EXPECT_EQ(cell(s, 0, 0), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(cell(s, 159, 159), (std::vector<int32_t>{1}));
    EXPECT_EQ(cell(s, 79, 79), (std::vector<int32_t>{2}));  // 80 x 159 / 160 = 79.5
    EXPECT_EQ(cell(s, 159, 0), (std::vector<int32_t>{4}));
    EXPECT_EQ(s->grid[0].count, 2);
    EXPECT_EQ(s->grid[0].tail->previous, s->grid[0].head);
    EXPECT_FLOAT_EQ(s->gridCentres[1 * PETALS_GRID + 2].x, 1.5f);
    EXPECT_FLOAT_EQ(s->gridCentres[1 * PETALS_GRID + 2].z, 5.0f);
    // Removals afterwards leave the stored indices as they were.
    s->count = 2;
    EXPECT_EQ(cell(s, 159, 0), (std::vector<int32_t>{4}));
    call("int petalsOrtho(int cnt,int toggle)", BuiltinArgs().i(0, 0).i(1, 0));
    EXPECT_EQ(s->gridValid, 0);
    EXPECT_EQ(s->grid[0].head, nullptr);
    EXPECT_EQ(s->grid[0].count, 0);
}

TEST_F(SimParticleDraw, AGridOverOneXOrOneParticleMapsThatAxisToCellZero) {
    PetalsSystem* s = system(0, 4);
    for (float z : {0.0f, 10.0f, 20.0f}) petalsEmitFixed(s, Vec3{3, 0, z}, Vec3{1, 1, 1}, 1.0f, 0);
    petalsBuildGrid(s);
    EXPECT_EQ(cell(s, 0, 0), (std::vector<int32_t>{0}));
    EXPECT_EQ(cell(s, 0, 79), (std::vector<int32_t>{1}));
    EXPECT_EQ(cell(s, 0, 159), (std::vector<int32_t>{2}));
    s->count = 1;
    petalsBuildGrid(s);  // built again: the old nodes go
    EXPECT_EQ(cell(s, 0, 0), (std::vector<int32_t>{0}));
    EXPECT_EQ(cell(s, 0, 79), (std::vector<int32_t>{}));
}

TEST_F(SimParticleDraw, DrawSettingsOfTheSlotsAndTheSystems) {
    EXPECT_EQ(call("int petalsToggleDraw(int n,int onoff)", BuiltinArgs().i(0, 5).i(1, 0)), 0);
    EXPECT_EQ(petalsDrawFlags[5], 0);
    call("int petalsToggleDraw(int n,int onoff)", BuiltinArgs().i(0, 5).i(1, 7));
    EXPECT_EQ(petalsDrawFlags[5], 7);  // any int; shared by the banks
    for (int32_t n : {-1, 128}) EXPECT_EQ(call("int petalsToggleDraw(int n,int onoff)", BuiltinArgs().i(0, n).i(1, 0)), -1);
    call("int petalsScale(float sc)", BuiltinArgs().f(0, 2.5f));
    EXPECT_EQ(petalsSizeScale, 2.5f);

    PetalsSystem* s = system(0, 1);
    EffectBuffer* effect = reinterpret_cast<EffectBuffer*>(&s->count);  // a stand-in the rows only store
    mainScene.registeredEffects[3] = effect;
    currentScene = &mainScene;
    call("int petalsShader(int cnt,int ns)", BuiltinArgs().i(0, 0).i(1, 3));
    EXPECT_EQ(s->quadEffect, effect);
    call("int petalsShader(int cnt,int ns)", BuiltinArgs().i(0, 0).i(1, 64));
    EXPECT_EQ(s->quadEffect, effect);
    call("int petalsShader(int cnt,int ns)", BuiltinArgs().i(0, 0).i(1, -1));
    EXPECT_EQ(s->quadEffect, nullptr);
    mainScene.registeredEffects[3] = nullptr;

    mainProgramText = "int tint()\n{\n    return 1;\n}\nvoid OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    ASSERT_TRUE(compileMainProgram(1));
    char name[16] = "tint";
    call("int petalsSetShaderFunction(int cnt,char *fn)", BuiltinArgs().i(0, 0).text(1, name, sizeof name));
    EXPECT_GE(s->shaderFunction, 0);
    std::snprintf(name, sizeof name, "none");
    call("int petalsSetShaderFunction(int cnt,char *fn)", BuiltinArgs().i(0, 0).text(1, name, sizeof name));
    EXPECT_EQ(s->shaderFunction, -1);
}

// A script effect freed while a system draws with it leaves the system without one, not with a
// freed record.
TEST_F(SimParticleDraw, AFreedScriptEffectLeavesNoSystemDrawingWithIt) {
    PetalsSystem* s = system(0, 1);
    currentScene = &mainScene;
    // The failed compile's log goes into a folder of the test's own.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("petals_effect_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    char savedProject[sizeof dataFolders.projectFolder];
    std::memcpy(savedProject, dataFolders.projectFolder, sizeof savedProject);
    std::snprintf(dataFolders.projectFolder, sizeof dataFolders.projectFolder, "%s", folder.c_str());
    char text[] = "no effect";
    call("int createShaderFromString(int n,char *_script)", BuiltinArgs().i(0, 3).text(1, text, sizeof text));
    ASSERT_NE(scriptEffectAt(&mainScene, 3), nullptr);
    call("int petalsShader(int cnt,int ns)", BuiltinArgs().i(0, 0).i(1, 3));
    EXPECT_EQ(s->quadEffect, scriptEffectAt(&mainScene, 3));
    EXPECT_EQ(call("int freeShader(int n)", BuiltinArgs().i(0, 3)), 0);
    EXPECT_EQ(s->quadEffect, nullptr);
    std::memcpy(dataFolders.projectFolder, savedProject, sizeof savedProject);
    std::filesystem::remove_all(folder);
}

// A first particle of kind 12 draws the whole system alpha-blended with each particle's own texture:
// over grey 100 a red quad at alpha 0.5 gives red 177 (additive would give 228) and the kind-3
// particle after it shows its own green.
TEST_F(SimParticleDraw, AFirstParticleOfKind12DrawsAllAlphaBlendedWithTheirTextures) {
    PetalsSystem* s = make(0, 2);
    petalsEmitFixedBlend(s, {-1, 0, 10}, DRAW_WHITE, 1.0f, TEX_RED);
    petalsEmitFixed(s, {1, 0, 10}, DRAW_WHITE, 1.0f, TEX_GREEN);
    ASSERT_EQ(s->particles[0].kind, 12);
    ASSERT_EQ(s->particles[1].kind, 3);
    s->alpha = 0.5f;
    clear(100.0f / 255.0f, 100.0f / 255.0f, 100.0f / 255.0f);
    petalsRenderSystem(s, 320, 240, DRAW_EYE, DRAW_FAR);
    const std::vector<uint8_t> image = read();
    EXPECT_TRUE(near(at(image, 144, 120), {177, 50, 50})) << show(at(image, 144, 120));
    EXPECT_TRUE(near(at(image, 176, 120), {50, 177, 50})) << show(at(image, 176, 120));
    EXPECT_TRUE(near(at(image, 160, 60), {100, 100, 100}));
    // The draw leaves the world at identity and no quad effect.
    EXPECT_EQ(dev->quadEffect, nullptr);
    EXPECT_EQ(dev->objectMatrix.m[0], 1.0f);
}

// With the eye at x -5 and a far distance of 6, a particle at x 1 is exactly that far and is not
// drawn, one at 0.99 is; a particle at the near plane's depth is not drawn.
TEST_F(SimParticleDraw, TheFarDistanceInXAndTheNearPlaneCullParticles) {
    PetalsSystem* s = make(0, 3);
    s->radius = 0.5f;  // size 0.2: half sides of 12.8 pixels at depth 5
    petalsEmitParticule(s, {1, -1, 5}, {}, DRAW_WHITE, TEX_WHITE);
    petalsEmitParticule(s, {0.99f, 1, 5}, {}, DRAW_WHITE, TEX_WHITE);
    petalsEmitParticule(s, {-0.5f, 0, dev->nearPlane}, {}, DRAW_WHITE, TEX_WHITE);
    petalsRenderSystem(s, 320, 240, Vec3{-5, 0, 0}, 6.0f);
    const std::vector<uint8_t> image = read();
    EXPECT_TRUE(near(at(image, 192, 88), {0, 0, 0})) << show(at(image, 192, 88));
    EXPECT_FALSE(near(at(image, 192, 152), {0, 0, 0}));
    for (int32_t x : {5, 100, 150}) EXPECT_TRUE(near(at(image, x, 120), {0, 0, 0})) << x;
}

// Forward flags 1 draw the texture as it is (red on the left); both 0 mirror it (blue on the left).
TEST_F(SimParticleDraw, BothForwardFlagsZeroMirrorTheTexture) {
    PetalsSystem* s = make(0, 2);
    s->radius = 1.0f;
    petalsEmitParticule(s, {-2, 0, 10}, {}, DRAW_WHITE, TEX_SPLIT);
    petalsEmitParticule(s, {2, 0, 10}, {}, DRAW_WHITE, TEX_SPLIT);
    s->particles[1].uForward = s->particles[1].vForward = 0;
    petalsRenderSystem(s, 320, 240, DRAW_EYE, DRAW_FAR);
    const std::vector<uint8_t> image = read();
    // Quads of half side 0.4 x 320 / 10 = 12.8 around x 128 and 192.
    EXPECT_TRUE(near(at(image, 122, 120), {255, 0, 0})) << show(at(image, 122, 120));
    EXPECT_TRUE(near(at(image, 134, 120), {0, 0, 255}));
    EXPECT_TRUE(near(at(image, 186, 120), {0, 0, 255})) << show(at(image, 186, 120));
    EXPECT_TRUE(near(at(image, 198, 120), {255, 0, 0}));
}

// An impostor of size 2 at depth 10 with S = 50 and A = 1 covers 10 x 20 pixels standing on its
// projected point (160, 120): columns 155..164, rows 100..119.
TEST_F(SimParticleDraw, AnImpostorStandsOnItsProjectedPoint) {
    PetalsSystem* s = make(0, 1);
    petalsEmitImpostor(s, {0, 0, 10}, DRAW_WHITE, TEX_WHITE);
    s->particles[0].size = 2.0f;
    petalsSizeScale = 50.0f / 320.0f;
    petalsRenderSystem(s, 320, 240, DRAW_EYE, DRAW_FAR);
    const std::vector<uint8_t> image = read();
    const std::vector<int> lit{255, 255, 255}, dark{0, 0, 0};
    for (auto [x, y] : {std::pair{155, 100}, {164, 100}, {155, 119}, {164, 119}, {160, 110}})
        EXPECT_TRUE(near(at(image, x, y), lit)) << x << "," << y << ": " << show(at(image, x, y));
    for (auto [x, y] : {std::pair{154, 110}, {165, 110}, {160, 99}, {160, 120}})
        EXPECT_TRUE(near(at(image, x, y), dark)) << x << "," << y << ": " << show(at(image, x, y));
}

// Additive particles drawn by a grid built before two of them were removed: the grid's stored
// indices are drawn all the same; without the grid only the live particle is.
TEST_F(SimParticleDraw, AGridBuiltBeforeRemovalsStillDrawsItsIndices) {
    PetalsSystem* s = make(0, 3);
    for (float x : {-3.0f, 0.0f, 3.0f}) petalsEmitFixed(s, {x, 0, 10}, DRAW_WHITE, 1.0f, TEX_WHITE);
    petalsBuildGrid(s);
    s->count = 1;
    petalsRenderSystem(s, 320, 240, DRAW_EYE, DRAW_FAR);
    std::vector<uint8_t> image = read();
    for (int32_t x : {112, 160, 208}) EXPECT_FALSE(near(at(image, x, 120), {0, 0, 0})) << x;
    clear(0, 0, 0);
    petalsClearGrid(s);
    petalsRenderSystem(s, 320, 240, DRAW_EYE, DRAW_FAR);
    image = read();
    EXPECT_FALSE(near(at(image, 112, 120), {0, 0, 0}));
    for (int32_t x : {160, 208}) EXPECT_TRUE(near(at(image, x, 120), {0, 0, 0})) << x;
}

namespace {

std::vector<FaceGroup> groupsOf(const EffectBuffer* b) {
    std::vector<FaceGroup> out;
    for (const ListNode<ListRecord48>* n = b->groups.first; n != nullptr; n = n->next) out.push_back(faceGroupRead(n->value));
    return out;
}

float floatAt(const EffectBuffer* b, int32_t vertex, int32_t offset) {
    float v;
    std::memcpy(&v, b->cpuVertices + size_t(vertex) * size_t(b->stride) + size_t(offset), 4);
    return v;
}

}  // namespace

// Textures 5, 9, 5 of kind 3 bake as 9, 5, 5 in two groups; class 0 quads are (w, w) with alpha 0.3.
TEST_F(SimParticleBake, TexturesBakeInDescendingGroups) {
    PetalsSystem* s = make(0, 3);
    for (int32_t t : {5, 9, 5}) petalsEmitFixed(s, {float(t), 0, 0}, DRAW_WHITE, 1.0f, t);
    petalsGenerateCore(s);
    ASSERT_NE(s->staticGeometry, nullptr);
    EXPECT_EQ(s->particles[0].texture, 9);
    EXPECT_EQ(s->particles[1].texture, 5);
    EXPECT_EQ(s->particles[2].texture, 5);
    const std::vector<FaceGroup> groups = groupsOf(s->staticGeometry);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].texture, 9);
    EXPECT_EQ(groups[0].firstIndex, 0);
    EXPECT_EQ(groups[0].endIndex, 6);
    EXPECT_EQ(groups[1].texture, 5);
    EXPECT_EQ(groups[1].endIndex, 18);
    EXPECT_EQ(s->alphaTest, 0);
    // Vertex 5 (corner 1 of the second quad): position, colour, TEX0 (1, -1), TEX1 (w, w).
    const EffectBuffer* b = s->staticGeometry;
    EXPECT_EQ(b->stride, 32);
    EXPECT_EQ(floatAt(b, 5, 0), 5.0f);
    EXPECT_EQ(floatAt(b, 5, 16), 1.0f);
    EXPECT_EQ(floatAt(b, 5, 20), -1.0f);
    EXPECT_FLOAT_EQ(floatAt(b, 5, 24), 0.4f);
    EXPECT_EQ(b->cpuVertices[5 * 32 + 15], 76);  // alpha 0.3
    EXPECT_EQ(b->cpuIndices[0], 0);
    EXPECT_EQ(b->cpuIndices[5], 3);
    // Baking again and releasing leave no buffer behind (the sanitizers see a leak).
    petalsGenerateCore(s);
    call("int petalsUnsetStatic(int cnt)", BuiltinArgs().i(0, 0));
    EXPECT_EQ(s->staticGeometry, nullptr);
}

// Impostors after the fixed particles of the same texture, in groups of their own, with the alpha
// test and their standing quads wound the other way.
TEST_F(SimParticleBake, ImpostorsFollowFixedParticlesInTheirOwnGroups) {
    PetalsSystem* s = make(0, 4);
    petalsEmitImpostor(s, {0, 0, 0}, DRAW_WHITE, 7);
    petalsEmitFixed(s, {1, 0, 0}, DRAW_WHITE, 1.0f, 7);
    petalsEmitImpostor(s, {2, 0, 0}, DRAW_WHITE, 8);
    petalsEmitFixed(s, {3, 0, 0}, DRAW_WHITE, 1.0f, 7);
    call("int petalsSetStatic(int cnt)", BuiltinArgs().i(0, 0));
    ASSERT_NE(s->staticGeometry, nullptr);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(s->particles[i].kind, i < 2 ? 3 : 4) << i;
    EXPECT_EQ(s->particles[2].texture, 8);
    const std::vector<FaceGroup> groups = groupsOf(s->staticGeometry);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].texture, 7);
    EXPECT_EQ(groups[0].endIndex, 12);
    EXPECT_EQ(groups[1].texture, 8);
    EXPECT_EQ(groups[2].texture, 7);
    EXPECT_EQ(groups[2].firstIndex, 18);
    EXPECT_EQ(s->alphaTest, 1);
    const EffectBuffer* b = s->staticGeometry;
    EXPECT_FLOAT_EQ(floatAt(b, 8, 24), 0.34f);   // w / 2 of size 0.68
    EXPECT_FLOAT_EQ(floatAt(b, 8, 28), -1.36f);  // -2 w
    EXPECT_EQ(b->cpuVertices[8 * 32 + 15], 255);
    EXPECT_EQ(b->cpuIndices[6 * 2 + 1], 10);  // (0, 2, 1)
    EXPECT_EQ(s->staticEffect, particleSpriteEffect(0));
    ASSERT_NE(s->staticEffect->samplerNames[1], nullptr);
    EXPECT_STREQ(s->staticEffect->samplerNames[1], "tex");
}

namespace {

// A density image of w x h RGBA pixels, every byte v, written as a PNG in a folder of its own.
class CloudImage {
public:
    CloudImage(int32_t w, int32_t h, uint8_t v) {
        folder = std::filesystem::temp_directory_path() / ("petals_clouds_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "density.png").string();
        std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, v);
        ImageRecord record{pixels.data(), w, h, 1, 0};
        imgSavePng(path.c_str(), record, 0);
        // The builders take the name with any extension.
        name = (folder / "density.jpg").string();
    }
    ~CloudImage() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    std::string path, name;
};

}  // namespace

// A density byte of 230 is refused (no cloud could be placed), 231 taken; a cloud's grey is the byte
// / 256; a short image is refused; a refusal leaves the slot as it was.
TEST_F(SimParticleBake, CloudsTakeBytesAbove230) {
    PetalsSystem* kept = make(3, 1);
    const auto clouds = [](const std::string& name) {
        std::vector<char> text(name.begin(), name.end());
        text.push_back('\0');
        return call("int petalsCreateClouds(int cnt,char *file_name,int nt,float dim,float high)",
                    BuiltinArgs().i(0, 3).text(1, text.data(), int32_t(text.size())).i(2, 11).f(3, 10.0f).f(4, -50.0f));
    };
    {
        const CloudImage dark(128, 128, 230);
        EXPECT_EQ(clouds(dark.name), -1);
        EXPECT_EQ(petalsAt(3), kept);
        const CloudImage small(64, 64, 255);
        EXPECT_EQ(clouds(small.name), -1);
        EXPECT_EQ(clouds(dark.folder.string() + "/missing.png"), -1);
        EXPECT_EQ(petalsAt(3), kept);
    }
    for (auto [byte, grey] : {std::pair{uint8_t(231), 231.0f / 256.0f}, {uint8_t(255), 0.99609375f}}) {
        const CloudImage image(128, 128, byte);
        tableRandomSetPosition(0);
        EXPECT_EQ(clouds(image.name), 0);
        PetalsSystem* s = petalsAt(3);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->count, 4096);
        EXPECT_EQ(s->additivePass, 1u);
        ASSERT_NE(s->staticGeometry, nullptr);
        const PetalsParticle& p = s->particles[0];
        EXPECT_EQ(p.colour.x, grey);
        EXPECT_EQ(p.kind, 5);
        EXPECT_EQ(p.texture, 11);
        EXPECT_EQ(p.position.y, -50.0f);
        EXPECT_LE(std::fabs(p.position.x), 80.0f);
        EXPECT_EQ(p.baseSize, 35.0f);
    }
}

namespace {

struct Corner3 {
    Vec3 a, b, c;
    int16_t texture;
};

// A world object of the given triangles, its world data made as a loaded scene has it.
MeshObject* worldObject(SceneContext* scene, int32_t n, const std::vector<Corner3>& tris) {
    MeshObject* m = new MeshObject;
    const int32_t count = int32_t(tris.size());
    meshAllocArrays(m, 3 * count, count);
    for (int32_t i = 0; i < count; ++i) {
        const Vec3 c[3] = {tris[size_t(i)].a, tris[size_t(i)].b, tris[size_t(i)].c};
        for (int32_t k = 0; k < 3; ++k) m->vertices[3 * i + k].position = c[k];
        faceSetVertexIndices(m->faces[i], 3 * i, 3 * i + 1, 3 * i + 2);
        m->faces[i].texture = tris[size_t(i)].texture;
        m->faces[i].normal = {0, -1, 0};
    }
    meshRelinkFaceVertices(m);
    meshUpdateWorldCoords(m);
    sceneComputeWorldBounds(m);
    scene->worldObjects[n] = m;
    scene->worldCount = std::max(scene->worldCount, n + 1);
    return m;
}

}  // namespace

// A 16 x 16 box gives N = (int)(256 x 0.048828125) = 12 samples on each face of texture 3, however
// small the face; a roof over it (another texture) covers every draw, so each face drops its
// samples after five draws; a roof of texture 3 covers nothing.
TEST_F(SimParticleBake, GrassFacesTakeTheSameSamplesUnlessCovered) {
    SceneContext* scene = sceneConstruct(sceneAllocate());
    currentScene = scene;
    worldObject(scene, 0,
                {{{0, 0, 0}, {16, 0, 0}, {0, 0, 16}, 3}, {{15, 0, 15}, {16, 0, 15}, {16, 0, 16}, 3},
                 {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 4}});
    const auto grass = [] {
        return call("int petalsCreateFurOrGrass(int cnt,int n,int nt,int ntgrass)", BuiltinArgs().i(0, 2).i(1, 0).i(2, 3).i(3, 21));
    };
    EXPECT_EQ(grass(), 0);
    PetalsSystem* s = petalsAt(2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->capacity, 24);
    EXPECT_EQ(s->count, 24);
    EXPECT_EQ(s->particles[0].kind, 4);
    EXPECT_EQ(s->particles[0].texture, 21);
    EXPECT_NE(s->staticGeometry, nullptr);
    int32_t onSmallFace = 0;
    for (int32_t i = 0; i < s->count; ++i) onSmallFace += s->particles[i].position.x >= 15.0f && s->particles[i].position.z >= 15.0f;
    EXPECT_EQ(onSmallFace, 12);

    MeshObject* roof = worldObject(scene, 1, {{{-1, -1, -1}, {40, -1, -1}, {-1, -1, 40}, 9}});
    tableRandomSetPosition(0);
    EXPECT_EQ(grass(), 0);
    EXPECT_EQ(petalsAt(2)->count, 0);
    const int32_t drawn = tableRandomPosition();
    EXPECT_EQ(drawn, 2 * 5 * 3);  // five draws of three table values on each face, then the face ends
    roof->faces[0].texture = 3;
    EXPECT_EQ(grass(), 0);
    EXPECT_EQ(petalsAt(2)->count, 24);
    // A world object that does not exist makes nothing and leaves the slot.
    PetalsSystem* before = petalsAt(2);
    EXPECT_EQ(call("int petalsCreateFurOrGrass(int cnt,int n,int nt,int ntgrass)", BuiltinArgs().i(0, 2).i(1, 7).i(2, 3).i(3, 21)), 0);
    EXPECT_EQ(petalsAt(2), before);
    petalsDisposeAll();
    currentScene = &mainScene;
    sceneClear(scene);
    sceneFreeObjects(scene, 1);
    sceneDestroyExtras(scene);
    delete scene;
}
