// The scene draw, the probe and reflection captures, the realtime panorama probes, the added-object
// snapshot and the volumetric balls, drawn on llvmpipe and read back: the lighting renders are fakes
// that record how they were asked for, and each view's "scene" is a script function faked to clear
// the target to the colour of the axis it looks along (a room whose six walls have six colours).

#include "device/lights/device_lights.h"
#include "device/device_options.h"
#include "device/effects/effect_compile.h"
#include "device/render_device.h"
#include "device/draw/quad_batches.h"
#include "device/textures/render_targets.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/primitives/primitives.h"
#include "player/window/input_state.h"
#include "player/frame/frame_drive.h"
#include "player/run/run_control.h"
#include "player/run/script_host_ops.h"
#include "player/window/view_camera.h"
#include "player/window/view_input.h"
#include "render/drawing/draw_device.h"
#include "device/textures/texture_slots.h"
#include "render/frame/frame_helpers.h"
#include "render/frame/plain_display.h"
#include "render/light_settings.h"
#include "render/main_scene_tables.h"
#include "render/probes/probe_capture.h"
#include "render/probes/realtime_probe.h"
#include "render/probes/snapshot.h"
#include "render/features/quickballs.h"
#include "device/buffers/vertex_formats.h"
#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "render/frame/scene_draw.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/textures/slot_uploads.h"
#include "device_test_support.h"
#include "effect_test_kit.h"
#include "../render_test_support.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t BACK_SIZE = 64;
constexpr int32_t CAPTURE_SIZE = 16;

using Rgb = std::array<uint8_t, 3>;

// The wall colours by view axis: +x, -x, +y, -y, +z, -z.
constexpr Rgb WALLS[6] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};

int32_t axisOf(const Vec3& d) {
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (ax >= ay && ax >= az) return d.x >= 0 ? 0 : 1;
    if (ay >= az) return d.y >= 0 ? 2 : 3;
    return d.z >= 0 ? 4 : 5;
}
Rgb wallFor(const Vec3& d) { return WALLS[axisOf(d)]; }

bool allPixelsAre(const uint8_t* pixels, int32_t w, int32_t h, const uint8_t rgba[4]) {
    for (int32_t i = 0; i < w * h; ++i)
        if (std::memcmp(pixels + size_t(i) * 4, rgba, 4) != 0) return false;
    return w * h > 0;
}

RenderDevice* device = nullptr;
int32_t created = 0;

// What the faked owner saw: the directions of its views, and the hook run after each clear.
std::vector<Vec3> viewsSeen;
void (*afterClear)() = nullptr;
int ownerToken = 0;
CompiledFunction* const OWNER = reinterpret_cast<CompiledFunction*>(&ownerToken);

void paintWall(CompiledFunction*) {
    const Vec3 d = vecSub(viewCamera.target, viewCamera.eye);
    viewsSeen.push_back(d);
    const Rgb c = wallFor(d);
    devClearRgba(*device, c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f);
    if (afterClear) afterClear();
}

// The lighting renders as a fake: each call recorded with the scene fields it reads.
struct LevelCall {
    uint8_t mirrors, shadows, reflections;
    int32_t level;
    float farDistance, ambient;
    int32_t reflectionFlag;
};
std::vector<LevelCall> levelCalls;
void fakeLevel(SceneContext* s, Vec3*, Vec3*, float, float, int32_t, uint8_t, uint8_t mirrors, uint8_t shadows,
               uint8_t reflections, int32_t level) {
    levelCalls.push_back({mirrors, shadows, reflections, level, s->zfarDistance, s->sceneColour[0],
                          s->reflectionPlaneFlag});
}

class CaptureGl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("LP_NUM_THREADS", "0", 0);
        useRealCreator();
        device = new RenderDevice();
        devSetSecondarySize(*device, 50038, CAPTURE_SIZE, CAPTURE_SIZE);    // realtime work surface
        devSetSecondarySize(*device, 50039, 64, 32);                          // panorama
        devSetSecondarySize(*device, 50043, CAPTURE_SIZE, CAPTURE_SIZE);    // capture surface
        devSetSecondarySize(*device, 50040, 1920, 1080);                      // ball frame
        devSetSecondarySize(*device, 50044, 1920, 1080);                      // density map
        devSetState(*device, 8, 50058);
        created = devCreateOrResize(*device, BACK_SIZE, BACK_SIZE);
        if (created != 1) return;
        devLoadEffectTable(*device);
        std::vector<uint8_t> white(16 * 4, 255);
        devTextureSet(*device, WHITE_TEXTURE, 4, 4, white.data(), 4, 4, 0);
        devTextureSet(*device, SOFT_SPOT_TEXTURE, 4, 4, white.data(), 4, 4, 0);
    }
    static void TearDownTestSuite() {
        drawDeviceUse(nullptr);
        renderReleaseDeviceBuffers();
        delete device;
        device = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(created, 1) << d3d11LastCreateError();
        drawDeviceUse(device);
        guard = std::make_unique<SceneCameraGuard>();
        SceneContext& s = mainScene;
        kept.hooks = sceneRenderHooks;
        kept.run = scriptHostOps.runFunction;
        kept.device = s.device;
        kept.level = s.lightingLevel;
        kept.highQuality = s.highQualityMode;
        kept.far = s.zfarDistance;
        kept.glowFar = glowDistance;
        std::copy_n(s.sceneColour, 4, kept.ambient);
        kept.aspect = s.aspectVector;
        kept.viewMatrix = viewMatrix;
        kept.shadows = shadowMode;
        kept.fog = fogMode;
        kept.viewHeight = viewHeight;
        kept.sun = s.sunDirection;
        s.device = device;
        s.lightingLevel = 1;
        for (auto& hook : sceneRenderHooks.renderSceneLevel) hook = fakeLevel;
        scriptHostOps.runFunction = paintWall;
        playerParamSet(PARAM_DRAWENV, 0);
        playerParamSet(PARAM_LIGHTS, 0);
        fogMode = 0;
        levelCalls.clear();
        viewsSeen.clear();
        afterClear = nullptr;
        device->lightCounter = 0;
        devSetState(*device, 9, 13);
        devViewportFull(*device);
    }
    void TearDown() override {
        SceneContext& s = mainScene;
        for (int32_t slot : slotsMade) sceneFreeTextureSlot(&s, slot);
        sceneRenderHooks = kept.hooks;
        scriptHostOps.runFunction = kept.run;
        s.device = kept.device;
        s.lightingLevel = kept.level;
        s.highQualityMode = kept.highQuality;
        s.zfarDistance = kept.far;
        glowDistance = kept.glowFar;
        std::copy_n(kept.ambient, 4, s.sceneColour);
        s.aspectVector = kept.aspect;
        viewMatrix = kept.viewMatrix;
        shadowMode = kept.shadows;
        fogMode = kept.fog;
        viewHeight = kept.viewHeight;
        s.sunDirection = kept.sun;
        reflectionPlaneActive = 0;
        captureActive = 0;
        device->projectionWidth = device->projectionHeight = -1;
        guard.reset();
    }

    struct Kept {
        SceneRenderHooks hooks;
        void (*run)(CompiledFunction*);
        RenderDevice* device;
        int32_t level, highQuality, shadows, fog, viewHeight;
        float far, glowFar, ambient[4];
        Vec3 aspect, sun;
        Mat4 viewMatrix;
    } kept{};
    std::unique_ptr<SceneCameraGuard> guard;
    std::vector<int32_t> slotsMade;
};

}  // namespace

// --- the scene draw

// The four cases of the objects stage as the lighting render sees them; the reduced draw runs at the
// zfar distance with halved ambient and puts both back; a scene not in high-quality mode reaches no
// lighting render at all.
TEST_F(CaptureGl, SceneDrawCases) {
    MeshPtr added = makeObject({0, 0, 0});
    setAddedObjects({added.get()});
    SceneContext& s = mainScene;
    s.zfarDistance = 500.0f;
    glowDistance = 40.0f;
    s.sceneColour[0] = 0.8f;
    shadowMode = 2;

    s.highQualityMode = 0;
    renderCurrentScene(1);
    EXPECT_TRUE(levelCalls.empty());

    s.highQualityMode = 1;
    renderCurrentScene(1);
    ASSERT_EQ(levelCalls.size(), 1u);
    EXPECT_EQ(levelCalls[0].mirrors, 1);
    EXPECT_EQ(levelCalls[0].shadows, 1);
    EXPECT_EQ(levelCalls[0].reflections, 1);
    EXPECT_EQ(levelCalls[0].level, 2);
    EXPECT_EQ(levelCalls[0].reflectionFlag, 0);

    levelCalls.clear();
    renderCurrentScene(0);
    ASSERT_EQ(levelCalls.size(), 1u);
    EXPECT_EQ(levelCalls[0].level, -1);
    EXPECT_FLOAT_EQ(levelCalls[0].farDistance, 40.0f);
    EXPECT_FLOAT_EQ(levelCalls[0].ambient, 0.4f);
    EXPECT_FLOAT_EQ(s.zfarDistance, 500.0f);
    EXPECT_FLOAT_EQ(s.sceneColour[0], 0.8f);

    // The script reflection plane: the reflected view only, no mirrors or reflections, and the flag
    // left at 1.
    levelCalls.clear();
    reflectionPlaneActive = 1;
    renderCurrentScene(1);
    ASSERT_EQ(levelCalls.size(), 1u);
    EXPECT_EQ(levelCalls[0].mirrors, 0);
    EXPECT_EQ(levelCalls[0].reflections, 0);
    EXPECT_EQ(levelCalls[0].reflectionFlag, 1);
    EXPECT_EQ(s.reflectionPlaneFlag, 1);
    // The reduced draw ignores the plane.
    levelCalls.clear();
    renderCurrentScene(0);
    ASSERT_EQ(levelCalls.size(), 1u);
    EXPECT_EQ(levelCalls[0].reflectionFlag, 0);
}

// One light in front of the camera: with LIGHTS 0 its flare shows only while a capture runs.
TEST_F(CaptureGl, FlaresOnlyDuringCaptureWithLightsOff) {
    // The camera at the origin looking along +z; the light 10 units ahead.
    viewCamera.eye = {0, 0, 0};
    viewCamera.target = {0, 0, 1};
    mat4Identity(viewMatrix);
    mat4ViewFromDir(viewMatrix, viewCamera.eye, {0, 0, 1}, 0.0f);
    device->focal = 32.0f;
    device->lightCounter = 1;
    device->lights[0].position = {0, 0, 10};
    for (const uint8_t capture : {0, 1}) {
        SCOPED_TRACE(int(capture));
        devSetState(*device, 9, 13);
        devViewportFull(*device);
        devClearRgba(*device, 0, 0, 0, 1);
        devClearDepth(*device);
        captureActive = capture;
        renderCurrentScene(1);
        devFlushBatches(*device);
        int32_t w = 0, h = 0;
        uint8_t* pixels = devReadBackBuffer(*device, &w, &h);
        ASSERT_NE(pixels, nullptr);
        const uint8_t* centre = pixels + (size_t(h / 2) * w + w / 2) * 4;
        EXPECT_EQ(centre[0] > 100, capture == 1);
        std::free(pixels);
    }
}

// --- probe and reflection captures

namespace {

// The tile a direction of the map selects, by the strict-largest table (x, y, z on ties); computed
// here from the squared components.
std::pair<int32_t, int32_t> tileOf(double x, double y, double z) {
    const double xx = x * x, yy = y * y, zz = z * z;
    if (xx >= yy && xx >= zz) return {1, x >= 0 ? 1 : 3};
    if (yy >= zz) return {y >= 0 ? 0 : 2, 1};
    return {1, z >= 0 ? 0 : 2};
}
// The map pixel (column k, row j) of an n x n map: its direction's tile.
std::pair<int32_t, int32_t> tileAt(int32_t k, int32_t j, int32_t n) {
    const double pi = std::acos(-1.0);
    const double lat = pi / 2 - pi * j / n, lon = n > 1 ? 2 * pi * k / (n - 1) : 0.0;
    return tileOf(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
}
// The wall colour the probe face of a tile looks at.
Rgb wallOfTile(std::pair<int32_t, int32_t> tile) {
    for (const ProbeFace& f : probeFaces)
        if (f.tileColumn == tile.first && f.tileRow == tile.second) return wallFor(f.direction);
    return {0, 0, 0};
}
Rgb rgbAt(const uint8_t* pixels, int32_t width, int32_t x, int32_t y) {
    const uint8_t* p = pixels + (size_t(y) * width + x) * 4;
    return {p[0], p[1], p[2]};
}

}  // namespace

// A synthetic cross whose six tiles have six colours (tile size 8, not a multiple the offsets round):
// every map pixel has its direction's tile colour, alpha 255; sizes outside 1-8192 and a missing
// cross give nothing, and a map one pixel wide samples longitude 0.
TEST_F(CaptureGl, EnvMapFromCrossTakesEachDirectionsTile) {
    EXPECT_EQ(probeEnvMapFromCross(16), nullptr);  // no cross
    const int32_t T = 8;
    probeCross.width = 3 * T;
    probeCross.height = 4 * T;
    probeCross.pixels = static_cast<uint8_t*>(std::calloc(size_t(12 * T * T), 4));
    auto tileColour = [](int32_t column, int32_t row) -> Rgb {
        return {uint8_t(40 * column + 1), uint8_t(50 * row + 2), 99};
    };
    for (int32_t y = 0; y < 4 * T; ++y)
        for (int32_t x = 0; x < 3 * T; ++x) {
            const Rgb c = tileColour(x / T, y / T);
            std::memcpy(probeCross.pixels + (size_t(y) * 3 * T + x) * 4, c.data(), 3);
        }
    for (const int32_t n : {1, 2, 37, 64}) {
        SCOPED_TRACE(n);
        uint8_t* map = probeEnvMapFromCross(n);
        ASSERT_NE(map, nullptr);
        for (int32_t j = 0; j < n; ++j)
            for (int32_t k = 0; k < n; ++k) {
                const auto tile = tileAt(k, j, n);
                ASSERT_EQ(rgbAt(map, n, k, j), tileColour(tile.first, tile.second)) << k << "," << j;
                ASSERT_EQ(map[(size_t(j) * n + k) * 4 + 3], 255);
            }
        // Both edge columns show longitude 0.
        for (int32_t j = 0; j < n; ++j) EXPECT_EQ(rgbAt(map, n, 0, j), rgbAt(map, n, n - 1, j));
        std::free(map);
    }
    EXPECT_EQ(probeEnvMapFromCross(0), nullptr);
    EXPECT_EQ(probeEnvMapFromCross(8193), nullptr);
    std::free(probeCross.pixels);
    probeCross = {};
}

// A probe in the six-colour room: a new 2048 x 2048 slot holding the map turned by 180 degrees,
// each face's wall in its tile (face 1 mirrored both ways), and the camera state put back exactly.
TEST_F(CaptureGl, ProbeCaptureMakesTheTurnedMapAndRestoresTheCamera) {
    viewCamera.eye = {1, 2, 3};
    viewCamera.target = {4, 5, 6};
    cameraPlacement.cameraRoll = 12.0f;
    device->focal = 321.0f;
    mainScene.aspectVector = {0.5f, 0.25f, 7.0f};
    Mat4 view;
    mat4Identity(view);
    mat4RotateEulerDeg(view, 10, 20, 30);
    devSetView(*device, view);
    devSetState(*device, 9, 50039);

    // While face 2 is drawn the cross holds faces 0 and 1: face 1's marked corner (the view's top
    // left) sits at the bottom right of its tile.
    std::vector<uint8_t> crossSeen;
    afterClear = [] {
        if (viewsSeen.size() == 2) {
            devSetState(*device, 1, 0);
            devBindStage0(*device, WHITE_TEXTURE);
            devQuadRgb(*device, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1);
            devFlushBatches(*device);
        }
    };
    static std::vector<uint8_t>* seenCross;
    seenCross = &crossSeen;
    scriptHostOps.runFunction = [](CompiledFunction* f) {
        if (viewsSeen.size() == 2 && probeCross.pixels)
            seenCross->assign(probeCross.pixels, probeCross.pixels + size_t(probeCross.width) * probeCross.height * 4);
        paintWall(f);
    };
    const int32_t slot = captureProbe(-1, {0, 0, 0}, OWNER);
    ASSERT_GE(slot, 0);
    slotsMade.push_back(slot);
    ASSERT_EQ(viewsSeen.size(), 6u);
    for (size_t f = 0; f < 6; ++f) EXPECT_EQ(axisOf(viewsSeen[f]), axisOf(probeFaces[f].direction));

    const int32_t b = CAPTURE_SIZE;
    ASSERT_EQ(crossSeen.size(), size_t(3 * b) * 4 * b * 4);
    const Rgb white{255, 255, 255};
    EXPECT_EQ(rgbAt(crossSeen.data(), 3 * b, 2 * b - 1, 4 * b - 1), white);  // tile (1, 3), bottom right
    EXPECT_EQ(rgbAt(crossSeen.data(), 3 * b, b, 3 * b), wallFor(probeFaces[1].direction));

    const TextureSlot& t = mainScene.textureSlots[slot];
    ASSERT_EQ(t.width, PROBE_TEXTURE_SIZE);
    ASSERT_EQ(t.height, PROBE_TEXTURE_SIZE);
    const int32_t n = PROBE_TEXTURE_SIZE;
    for (const auto& [k, j] : std::vector<std::pair<int32_t, int32_t>>{{0, n / 2}, {n / 4, n / 2}, {n / 2, n / 2},
                                                                       {3 * n / 4, n / 2}, {n / 3, 3}, {n / 3, n - 3}}) {
        SCOPED_TRACE(testing::Message() << k << "," << j);
        EXPECT_EQ(rgbAt(t.pixels, n, n - 1 - k, n - 1 - j), wallOfTile(tileAt(k, j, n)));
    }
    EXPECT_EQ(t.pixels[3], 255);

    EXPECT_FLOAT_EQ(viewCamera.eye.x, 1);
    EXPECT_FLOAT_EQ(viewCamera.target.z, 6);
    EXPECT_FLOAT_EQ(cameraPlacement.cameraRoll, 12.0f);
    EXPECT_FLOAT_EQ(device->focal, 321.0f);
    EXPECT_FLOAT_EQ(mainScene.aspectVector.y, 0.25f);
    EXPECT_EQ(std::memcmp(&device->cameraView, &view, sizeof view), 0);
    EXPECT_EQ(devOption(*device, OPTION_TARGET), 50039);
    EXPECT_EQ(device->projectionWidth, CAPTURE_SIZE);
    EXPECT_EQ(device->projectionHeight, CAPTURE_SIZE);
    EXPECT_EQ(captureActive, 0);
    EXPECT_EQ(probeCross.pixels, nullptr);
}

// Modify captures: the probe builds its map at the slot's width (a 32 x 8 slot keeps the rows both
// hold), the reflection is resized to the slot; both set the slot's upload request. A non-unit
// direction looks the same way as the unit one. Slots out of range or unused, and a create with no
// free slot, write nothing.
TEST_F(CaptureGl, ModifyCapturesAndRefusedSlots) {
    SceneContext& s = mainScene;
    std::vector<uint8_t> grey(32 * 8 * 4, 7);
    const int32_t slot = 0;
    ASSERT_FALSE(s.textureSlots[slot].inUse);
    sceneSetTexturePixels(&s, slot, grey.data(), 32, 8);
    slotsMade.push_back(slot);
    s.slotPendingRequests[slot][0] = 0;
    EXPECT_EQ(captureProbe(slot, {0, 0, 0}, OWNER), slot);
    EXPECT_EQ(s.slotPendingRequests[slot][0], 1);
    const TextureSlot& t = s.textureSlots[slot];
    EXPECT_EQ(t.width, 32);
    // Row 2 of the turned 32 x 32 map is row 29 of the map.
    EXPECT_EQ(rgbAt(t.pixels, 32, 31 - 5, 2), wallOfTile(tileAt(5, 29, 32)));

    s.slotPendingRequests[slot][0] = 0;
    EXPECT_EQ(captureReflectionTexture(slot, {0, 0, 0}, {0, 0, -5}, OWNER), slot);
    EXPECT_EQ(s.slotPendingRequests[slot][0], 1);
    EXPECT_EQ(rgbAt(t.pixels, 32, 31, 7), wallFor({0, 0, -1}));
    EXPECT_EQ(t.pixels[3], 255);

    const int32_t made = captureReflectionTexture(-1, {0, 0, 0}, {0.5f, 0, 0}, OWNER);
    ASSERT_GT(made, slot);
    slotsMade.push_back(made);
    EXPECT_EQ(s.textureSlots[made].width, CAPTURE_SIZE);
    EXPECT_EQ(rgbAt(s.textureSlots[made].pixels, CAPTURE_SIZE, 3, 3), wallFor({1, 0, 0}));
    EXPECT_EQ(devOption(*device, OPTION_TARGET), 13);

    viewsSeen.clear();
    for (const int32_t bad : {448, 5000, made + 1}) {
        EXPECT_EQ(captureProbe(bad, {0, 0, 0}, OWNER), -1);
        EXPECT_EQ(captureReflectionTexture(bad, {0, 0, 0}, {1, 0, 0}, OWNER), -1);
    }
    std::vector<uint8_t> used(SCENE_TEXTURE_SLOTS);
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        used[i] = s.textureSlots[i].inUse;
        s.textureSlots[i].inUse = 1;
    }
    EXPECT_EQ(captureProbe(-1, {0, 0, 0}, OWNER), -1);
    EXPECT_EQ(captureReflectionTexture(-1, {0, 0, 0}, {1, 0, 0}, OWNER), -1);
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) s.textureSlots[i].inUse = used[i];
    EXPECT_TRUE(viewsSeen.empty());
}

// The face texts of setViewWithProbe, and a face's camera.
TEST_F(CaptureGl, ProbeFaceTextsAndView) {
    const std::pair<const char*, int32_t> rows[] = {{"+z", 0}, {"-Z", 1}, {"+x", 2}, {"-x", 3}, {"+Y", 4},
                                                    {"-y", 5}, {"z", 0},  {"+w", 0}, {"", 0},   {"*y", 0}};
    for (const auto& [text, face] : rows) EXPECT_EQ(probeFaceFromText(text), face) << text;
    const ProbeFaceCamera c = probeFaceView({1, 2, 3}, 3);
    EXPECT_FLOAT_EQ(c.target.x, 0.0f);
    EXPECT_FLOAT_EQ(c.target.y, 2.0f);
    Mat4 expected;
    mat4Identity(expected);
    mat4ViewFromDir(expected, {1, 2, 3}, {-1, 0, 0}, 0.0f);
    EXPECT_EQ(std::memcmp(&c.view, &expected, sizeof expected), 0);
}

// --- realtime panorama probes

namespace {

// The (x, y) of the vertex of face f's triangles whose (u, v) is given.
bool placeOf(int32_t f, float u, float v, float* x, float* y) {
    const CubePanoramaTable& t = cubePanoramaTable();
    for (const PanoramaTriangle& tri : t.triangles) {
        if (tri.face != f) continue;
        for (const int32_t k : {tri.a, tri.b, tri.c}) {
            const PanoramaVertex& p = t.vertices[size_t(k)];
            if (std::fabs(p.u - u) < 1e-6f && std::fabs(p.v - v) < 1e-6f && p.x >= 0.0f) {
                *x = p.x;
                *y = p.y;
                return true;
            }
        }
    }
    return false;
}

std::vector<uint8_t> readSurface(int32_t code, int32_t* w, int32_t* h) {
    uint8_t* pixels = nullptr;
    devReadSecondary(*device, code, &pixels, w, h);
    std::vector<uint8_t> out;
    if (pixels) out.assign(pixels, pixels + size_t(*w) * *h * 4);
    std::free(pixels);
    return out;
}

}  // namespace

// The table's counts, its seam copies and its telling rows.
TEST_F(CaptureGl, CubePanoramaTableCountsAndRows) {
    const CubePanoramaTable& t = cubePanoramaTable();
    EXPECT_EQ(t.triangles.size(), 4876u);
    EXPECT_EQ(t.vertices.size(), 14628u);
    int32_t perFace[6] = {}, copies[6] = {};
    for (size_t i = 0; i < t.triangles.size(); ++i) {
        const PanoramaTriangle& tri = t.triangles[i];
        ASSERT_EQ(tri.a, int32_t(3 * i));
        ++perFace[tri.face];
        if (t.vertices[size_t(tri.a)].x < 0 || t.vertices[size_t(tri.b)].x < 0 || t.vertices[size_t(tri.c)].x < 0) {
            ++copies[tri.face];
            // A copy follows its original, every x lowered by 1.
            ASSERT_GT(i, 0u);
            EXPECT_FLOAT_EQ(t.vertices[size_t(tri.a)].x + 1.0f, t.vertices[size_t(tri.a) - 3].x);
            EXPECT_FLOAT_EQ(t.vertices[size_t(tri.c)].u, t.vertices[size_t(tri.c) - 3].u);
        }
    }
    const int32_t expectedCopies[6] = {0, 0, 40, 0, 18, 18};
    for (int32_t f = 0; f < 6; ++f) {
        EXPECT_EQ(copies[f], expectedCopies[f]) << f;
        EXPECT_EQ(perFace[f], 800 + expectedCopies[f]) << f;
    }
    const float first[3][4] = {{0.625f, 0.3041f, 0, 0}, {0.6166f, 0.3123f, 0.05f, 0.05f}, {0.6166f, 0.2965f, 0.05f, 0}};
    for (int32_t k = 0; k < 3; ++k) {
        const PanoramaVertex& v = t.vertices[size_t(k)];
        EXPECT_NEAR(v.x, first[k][0], 1e-4f);
        EXPECT_NEAR(v.y, first[k][1], 1e-4f);
        EXPECT_NEAR(v.u, first[k][2], 1e-6f);
        EXPECT_NEAR(v.v, first[k][3], 1e-6f);
    }
    const float rows[][5] = {{0, 0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 0.625f, 0.3041f}, {0, 1, 1, 0.375f, 0.6959f},
                             {0, 0.5f, 0, 0.5f, 0.25f},   {4, 0.5f, 0.5f, 0.5f, 1.0f}, {4, 0.5f, 0, 0.5f, 0.75f}};
    for (const auto& r : rows) {
        float x = 0, y = 0;
        ASSERT_TRUE(placeOf(int32_t(r[0]), r[1], r[2], &x, &y)) << r[0] << " " << r[1] << "," << r[2];
        EXPECT_NEAR(x, r[3], 1e-4f);
        EXPECT_NEAR(y, r[4], 1e-4f);
    }
}

// A cube probe in the six-colour room: each wall at its face centre on the panorama, the view along
// +y mirrored both ways (its top-left quarter shows where the bottom-right one would), the camera
// state put back and the stored projection size the work surface's.
TEST_F(CaptureGl, CubeProbePanoramaInTheRoom) {
    viewCamera.eye = {7, 8, 9};
    cameraPlacement.cameraRoll = 3.0f;
    device->focal = 111.0f;
    devSetState(*device, 9, 13);
    afterClear = [] {
        const Vec3 d = vecSub(viewCamera.target, viewCamera.eye);
        if (axisOf(d) != 2) return;
        const float half = CAPTURE_SIZE / 2.0f;
        devSetState(*device, 1, 0);
        devBindStage0(*device, WHITE_TEXTURE);
        devQuadRgb(*device, 0, 0, half, half, 0, 0, 1, 1, 0.2f, 0.2f, 0.2f);        // top left
        devQuadRgb(*device, half, half, half, half, 0, 0, 1, 1, 0.6f, 0.6f, 0.6f);  // bottom right
        devFlushBatches(*device);
    };
    realtimeCubeProbe(50039, 50038, {0, 0, 0}, OWNER);
    ASSERT_EQ(viewsSeen.size(), 6u);
    int32_t w = 0, h = 0;
    const std::vector<uint8_t> pano = readSurface(50039, &w, &h);
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 32);
    auto at = [&](float x, float y) {
        return rgbAt(pano.data(), w, std::min(int32_t(x * w), w - 1), std::min(int32_t(y * h), h - 1));
    };
    EXPECT_EQ(at(0.5f, 0.5f), wallFor({0, 0, -1}));
    EXPECT_EQ(at(0.75f, 0.5f), wallFor({1, 0, 0}));
    EXPECT_EQ(at(0.0f, 0.5f), wallFor({0, 0, 1}));
    EXPECT_EQ(at(1.0f, 0.5f), wallFor({0, 0, 1}));
    EXPECT_EQ(at(0.25f, 0.5f), wallFor({-1, 0, 0}));
    EXPECT_EQ(at(0.5f, 0.0f), wallFor({0, -1, 0}));
    // Up at (0.7, 0.85) the mesh samples the view's top-left quarter; mirrored, the bottom right.
    EXPECT_EQ(at(0.7f, 0.85f), (Rgb{153, 153, 153}));
    EXPECT_EQ(pano[(size_t(h / 2) * w + w / 2) * 4 + 3], 255);

    EXPECT_FLOAT_EQ(viewCamera.eye.x, 7);
    EXPECT_FLOAT_EQ(cameraPlacement.cameraRoll, 3.0f);
    EXPECT_FLOAT_EQ(device->focal, 111.0f);
    EXPECT_EQ(devOption(*device, OPTION_TARGET), 13);
    EXPECT_EQ(device->projectionWidth, CAPTURE_SIZE);
    EXPECT_EQ(device->projectionHeight, CAPTURE_SIZE);
}

// The destination is cleared first: a tetrahedral probe of a scene without its meshes leaves it
// transparent black after four views; codes that are not two different secondary surfaces do nothing.
TEST_F(CaptureGl, TetraProbeWithoutMeshesAndRefusedCodes) {
    ASSERT_EQ(mainScene.probeFaceBuffers[0], nullptr);
    devSetState(*device, 9, 50039);
    devClearRgba(*device, 1, 1, 1, 1);
    realtimeTetraProbe(50039, 50038, {0, 0, 0}, OWNER);
    EXPECT_EQ(viewsSeen.size(), 4u);
    int32_t w = 0, h = 0;
    const std::vector<uint8_t> pano = readSurface(50039, &w, &h);
    const uint8_t clear[4] = {0, 0, 0, 0};
    EXPECT_TRUE(allPixelsAre(pano.data(), w, h, clear));

    viewsSeen.clear();
    for (const auto& [to, from] : std::vector<std::pair<int32_t, int32_t>>{{50039, 50039}, {13, 50038}, {50039, 13},
                                                                           {50062, 50038}}) {
        realtimeCubeProbe(to, from, {0, 0, 0}, OWNER);
        realtimeTetraProbe(to, from, {0, 0, 0}, OWNER);
    }
    EXPECT_TRUE(viewsSeen.empty());
}

// --- the added-object snapshot

namespace {

// A cube of side 2 at position whose faces carry texture `texture`.
MeshPtr texturedCube(const Vec3& position, int32_t texture) {
    MeshPtr o(meshObjectInit(new MeshObject()));
    meshBuildCube(o.get(), 2, 2, 2);
    for (int32_t f = 0; f < o->faceCount; ++f) o->faces[f].texture = int16_t(texture);
    o->position = position;
    return o;
}

constexpr int32_t HALF_ALPHA_TEXTURE = 1094;

}  // namespace

// A box framed by the bound camera: transparent black around it, opaque and fully lit (the sun
// straight into the face seen) on it; the same picture from 100 times farther; the camera put back.
// A texture of alpha 0.5 fails the colour pass: nothing shows unless W is held, when the mask pass
// leaves opaque black.
TEST_F(CaptureGl, SnapshotOfABox) {
    mainScene.sunDirection = {0, 0, 1};
    MeshPtr box = texturedCube({3, 0, 0}, WHITE_TEXTURE);
    viewCamera.eye = {1, 1, 1};
    device->focal = 55.0f;
    const int32_t n = CAPTURE_SIZE;
    auto pixel = [n](const ImageRecord& image, int32_t x, int32_t y) {
        const uint8_t* p = image.pixels + (size_t(y) * n + x) * 4;
        return std::vector<uint8_t>(p, p + 4);
    };
    const std::vector<uint8_t> clear{0, 0, 0, 0}, lit{255, 255, 255, 255};
    // The focal length is 768 / frame height x 16 = 16: the face 4 units away spans 8 pixels.
    viewHeight = 768;
    ImageRecord plain;
    renderAddedSnapshot(*box, plain, {3, 0, -5}, {3, 0, 0}, 1, 0);
    ASSERT_NE(plain.pixels, nullptr);
    ASSERT_EQ(plain.width, n);
    ASSERT_EQ(plain.height, n);
    EXPECT_EQ(plain.hasAlpha, 1);
    EXPECT_EQ(pixel(plain, 0, 0), clear);
    EXPECT_EQ(pixel(plain, 2, n / 2), clear);
    EXPECT_EQ(pixel(plain, n / 2, n / 2), lit);
    EXPECT_EQ(pixel(plain, n / 2 + 2, n / 2 - 2), lit);
    std::free(plain.pixels);

    // Bound: only the direction from tgt to cam counts.
    viewHeight = BACK_SIZE;
    ImageRecord near, far;
    renderAddedSnapshot(*box, near, {0, 0, -10}, {0, 0, 0}, 1, 1);
    renderAddedSnapshot(*box, far, {0, 0, -1000}, {0, 0, 0}, 1, 1);
    EXPECT_EQ(pixel(near, n / 2, n / 2), lit);
    EXPECT_EQ(std::memcmp(near.pixels, far.pixels, size_t(n) * n * 4), 0);
    // The shading stays in the vertex colours.
    EXPECT_FLOAT_EQ(box->vertices[0].colour.w, 1.0f);
    EXPECT_FLOAT_EQ(viewCamera.eye.x, 1.0f);
    EXPECT_FLOAT_EQ(device->focal, 55.0f);
    EXPECT_EQ(captureActive, 0);
    std::free(near.pixels);
    std::free(far.pixels);

    std::vector<uint8_t> half(16 * 4, 255);
    for (int32_t i = 0; i < 16; ++i) half[4 * i + 3] = 128;
    devTextureSet(*device, HALF_ALPHA_TEXTURE, 4, 4, half.data(), 4, 4, 0);
    MeshPtr faint = texturedCube({0, 0, 0}, HALF_ALPHA_TEXTURE);
    for (const int32_t held : {0, 1}) {
        SCOPED_TRACE(held);
        inputState.keys[87] = held;
        ImageRecord image;
        renderAddedSnapshot(*faint, image, {0, 0, -10}, {0, 0, 0}, 1, 1);
        const uint8_t* p = image.pixels + (size_t(n / 2) * n + n / 2) * 4;
        EXPECT_EQ(std::vector<uint8_t>(p, p + 4), (std::vector<uint8_t>{0, 0, 0, uint8_t(held ? 255 : 0)}));
        std::free(image.pixels);
    }
    inputState.keys[87] = 0;
}

// The box resize: the same size averages each pixel with its right and lower neighbours (the last
// row and column with themselves); a side of 1 reads column or row 0; 0 or less leaves the image.
TEST_F(CaptureGl, ImageResizeBox) {
    ImageRecord grey;
    grey.isGrey = 1;
    grey.width = 3;
    grey.height = 2;
    grey.pixels = static_cast<uint8_t*>(std::malloc(6));
    const uint8_t values[6] = {0, 40, 80, 120, 160, 200};
    std::memcpy(grey.pixels, values, 6);
    imageResizeBox(grey, 3, 2);
    const uint8_t same[6] = {80, 120, 140, 140, 180, 200};
    EXPECT_EQ(std::memcmp(grey.pixels, same, 6), 0);
    imageResizeBox(grey, 1, 1);
    EXPECT_EQ(grey.width, 1);
    EXPECT_EQ(grey.pixels[0], (80 + 120 + 140 + 180) >> 2);
    for (const auto& [w, h] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 0}, {-3, 2}}) {
        imageResizeBox(grey, w, h);
        EXPECT_EQ(grey.width, 1);
        EXPECT_EQ(grey.height, 1);
    }
    std::free(grey.pixels);

    ImageRecord rgba;
    rgba.width = 2;
    rgba.height = 2;
    rgba.pixels = static_cast<uint8_t*>(std::malloc(16));
    for (int32_t i = 0; i < 16; ++i) rgba.pixels[i] = uint8_t(i * 10);
    imageResizeBox(rgba, 4, 1);
    ASSERT_EQ(rgba.width, 4);
    // Output column 3 reads source column 1 (the last: its own right neighbour), row 0 and 1.
    EXPECT_EQ(rgba.pixels[12], (40 + 40 + 120 + 120) >> 2);
    EXPECT_EQ(rgba.pixels[0], (0 + 40 + 80 + 120) >> 2);
    std::free(rgba.pixels);
}

// --- volumetric balls

namespace {

std::vector<int32_t> ballDraws;
void watchBallDraw(int32_t quads) { ballDraws.push_back(quads); }

constexpr int32_t BALL_FRAME = 50040;
constexpr int32_t BALL_COLOUR_TEXTURE = 1093;

class BallsGl : public CaptureGl {
protected:
    void SetUp() override {
        CaptureGl::SetUp();
        keptSettings = quickballSettings;
        keptCount = quickballCount;
        keptMin = quickballBoundsMin;
        keptMax = quickballBoundsMax;
        keptTarget = {currentTargetCode, secondaryTargetActive, viewWidth};
        quickballDrawObserver = watchBallDraw;
        ballDraws.clear();
        quickballCreateEffects();
        quickballReset();
        currentTargetCode = BALL_FRAME;
        secondaryTargetActive = 0;
        viewWidth = 1920;
        viewHeight = 1080;
        viewCamera.eye = {0, 0, 0};
        viewCamera.target = {0, 0, 1};
        mat4Identity(viewMatrix);
        mat4ViewFromDir(viewMatrix, {0, 0, 0}, {0, 0, 1}, 0.0f);
        device->focal = 960.0f;
        devSetState(*device, 9, BALL_FRAME);
        devSetState(*device, 8, 37);
        devClearRgba(*device, 0, 0, 0, 1);
    }
    void TearDown() override {
        quickballDrawObserver = nullptr;
        quickballSettings = keptSettings;
        quickballCount = keptCount;
        quickballBoundsMin = keptMin;
        quickballBoundsMax = keptMax;
        currentTargetCode = keptTarget[0];
        secondaryTargetActive = keptTarget[1];
        viewWidth = keptTarget[2];
        CaptureGl::TearDown();
    }
    // The colour of vertex i of the quad buffer.
    static std::array<uint8_t, 4> vertexColour(int32_t i) {
        const EffectBuffer* b = quickballQuadBuffer();
        const int32_t code = devFormatCode(b->formatFlags);
        const uint8_t* p = b->cpuVertices + size_t(i) * devFormatStride(code) + devFieldPosition(code % 16, FIELD_COLOUR);
        return {p[0], p[1], p[2], p[3]};
    }
    QuickballSettings keptSettings;
    int32_t keptCount = 0;
    Vec3 keptMin, keptMax;
    std::array<int32_t, 3> keptTarget{};
};

}  // namespace

// The table: a full table refuses the next ball (both appends), the bounds follow the plain adds
// only, and right after a reset no added object is near the balls.
TEST_F(BallsGl, TableBoundsAndLimit) {
    MeshPtr added = makeObject({0, 0, 0});
    added->boundingRadius = 3.0f;
    setAddedObjects({added.get()});
    EXPECT_FALSE(quickballObjectNearBalls(0));
    EXPECT_EQ(quickballAdd(1, 2, 3, 1), 0);
    EXPECT_TRUE(quickballAppendParticle({-50, 0, 0}, 1));
    EXPECT_FLOAT_EQ(quickballBoundsMin.x, 1.0f);
    EXPECT_FLOAT_EQ(quickballBoundsMax.z, 3.0f);
    EXPECT_TRUE(quickballObjectNearBalls(0));
    added->worldMatrix.m[12] = 5.0f;
    EXPECT_FALSE(quickballObjectNearBalls(0));
    quickballCount = QUICKBALL_CAPACITY - 1;
    EXPECT_EQ(quickballAddV({0, 0, 0}, 1), 0);
    EXPECT_EQ(quickballAdd(0, 0, 0, 1), -1);
    EXPECT_FALSE(quickballAppendParticle({0, 0, 0}, 1));
    EXPECT_EQ(quickballCount, QUICKBALL_CAPACITY);
    quickballResetAndMore(4.0f);
    EXPECT_EQ(quickballCount, 0);
    EXPECT_FLOAT_EQ(quickballSettings.param, 4.0f);
    EXPECT_FLOAT_EQ(quickballBoundsMin.x, 0.0f);  // kept by the second reset
    EXPECT_FLOAT_EQ(quickballBoundsMax.z, 3.0f);
}

// Draws counted by the quads each final draw holds: none gives one empty draw (and the density map
// cleared), 130 give 64, 64 and 2; a ball not beyond the near distance is left out of both passes,
// and the visible list comes out nearest first.
TEST_F(BallsGl, DrawCountsAndVisibleOrder) {
    devSetState(*device, 9, DENSITY_TARGET);
    devClearRgba(*device, 1, 1, 1, 1);
    devSetState(*device, 9, BALL_FRAME);
    renderQuickballs(BALL_COLOUR_TEXTURE, 1.0f, {0, 0, 1});
    EXPECT_EQ(ballDraws, (std::vector<int32_t>{0}));
    int32_t w = 0, h = 0;
    const std::vector<uint8_t> density = readSurface(DENSITY_TARGET, &w, &h);
    ASSERT_FALSE(density.empty());
    EXPECT_EQ(density[0], 0);
    EXPECT_EQ(density[(size_t(h / 2) * w + w / 2) * 4], 0);

    const float depths[] = {5, 3, 9, 3, 7, 1, 8, 2, 6, 4};
    for (int32_t i = 0; i < 130; ++i) quickballAdd(float(i % 13) * 0.01f, 0, depths[i % 10] + 0.001f * i, 0.01f);
    quickballAdd(0, 0, device->nearPlane * 0.5f, 0.01f);
    quickballAdd(0, 0, -4, 0.01f);
    for (const uint8_t silhouette : {1, 0}) {
        SCOPED_TRACE(int(silhouette));
        quickballSettings.silhouette = silhouette;
        ballDraws.clear();
        renderQuickballs(BALL_COLOUR_TEXTURE, 1.0f, {0, 0, 1});
        EXPECT_EQ(ballDraws, (std::vector<int32_t>{64, 64, 2}));
        ASSERT_EQ(quickballVisibleCount(), 130);
        std::vector<int32_t> seen;
        for (int32_t i = 0; i < 130; ++i) {
            const int32_t k = quickballVisibleIndices()[i];
            seen.push_back(k);
            EXPECT_FLOAT_EQ(quickballVisibleDepths()[i], quickballTable[k].z);
            if (i > 0) {
                EXPECT_LE(quickballVisibleDepths()[i - 1], quickballVisibleDepths()[i]);
            }
        }
        std::sort(seen.begin(), seen.end());
        for (int32_t i = 0; i < 130; ++i) EXPECT_EQ(seen[size_t(i)], i);
    }
}

// The alpha is written into the vertices only when it changes (a NaN never); the diffuse corner
// colours stay in the vertices until it does.
TEST_F(BallsGl, AlphaRefreshAndDiffuseCorners) {
    quickballAdd(0, 0, 10, 0.01f);
    renderQuickballs(BALL_COLOUR_TEXTURE, 0.5f, {0, 0, 1});
    EXPECT_FLOAT_EQ(quickballLastAlpha(), 0.5f);
    EXPECT_EQ(vertexColour(200), (std::array<uint8_t, 4>{255, 255, 255, 127}));
    quickballSettings.diffuse = 1;
    renderQuickballs(BALL_COLOUR_TEXTURE, 0.5f, {0, 0, 1});
    EXPECT_EQ(vertexColour(1), (std::array<uint8_t, 4>{255, 0, 255, 127}));
    quickballSettings.diffuse = 0;
    for (const float alpha : {0.5f, std::nanf("")}) {
        renderQuickballs(BALL_COLOUR_TEXTURE, alpha, {0, 0, 1});
        EXPECT_EQ(vertexColour(1), (std::array<uint8_t, 4>{255, 0, 255, 127}));
        EXPECT_FLOAT_EQ(quickballLastAlpha(), 0.5f);
    }
    renderQuickballs(BALL_COLOUR_TEXTURE, 1.0f, {0, 0, 1});
    EXPECT_EQ(vertexColour(1), (std::array<uint8_t, 4>{255, 255, 255, 255}));
}

// The owner draw refuses a shader outside 0-63 and draws nothing for an empty slot.
TEST_F(BallsGl, OwnerDrawRefusals) {
    quickballAdd(0, 0, 10, 0.01f);
    ASSERT_EQ(mainScene.registeredEffects[5], nullptr);
    EXPECT_EQ(quickballOwnerDraw(BALL_COLOUR_TEXTURE, {0, 0, 1}, 1.0f, 64), -1);
    EXPECT_EQ(quickballOwnerDraw(BALL_COLOUR_TEXTURE, {0, 0, 1}, 1.0f, -1), -1);
    EXPECT_EQ(quickballOwnerDraw(BALL_COLOUR_TEXTURE, {0, 0, 1}, 1.0f, 5), 0);
    EXPECT_TRUE(ballDraws.empty());
    EXPECT_EQ(quickballDrawMode(0, BALL_COLOUR_TEXTURE, {0, 0, 1}, 1.0f), 0);
    EXPECT_EQ(ballDraws, (std::vector<int32_t>{1}));
}

// One ball at the centre of the frame with derivate 0: the gradient is (0, 0, 0.5), so inside its
// circle every pixel is the colour texture at (0.5, 0.5) x s x 2 with s the light's view z; outside
// the circle (still inside its quad) and away from it the background stays.
TEST_F(BallsGl, OneBallWithFlatGradient) {
    std::vector<uint8_t> colour(16 * 4);
    for (int32_t i = 0; i < 16; ++i) {
        colour[4 * i] = 64;
        colour[4 * i + 1] = 100;
        colour[4 * i + 2] = 32;
        colour[4 * i + 3] = 255;
    }
    devTextureSet(*device, BALL_COLOUR_TEXTURE, 4, 4, colour.data(), 4, 4, 0);
    quickballSetup(0.0f, 0.35f);
    quickballSettings.lum = 1.0f;
    quickballAdd(0, 0, 10, 0.05f);  // 33.6 pixels in both passes
    const Vec3 light{0, 0, 1};
    quickballDrawMode(0, BALL_COLOUR_TEXTURE, light, 1.0f);
    EXPECT_EQ(ballDraws, (std::vector<int32_t>{1}));
    int32_t w = 0, h = 0;
    const std::vector<uint8_t> frame = readSurface(BALL_FRAME, &w, &h);
    ASSERT_EQ(w, 1920);
    const float* m = device->cameraView.m;
    const float s = std::clamp(light.x * m[2] + light.y * m[6] + light.z * m[10], 0.1f, 1.0f);
    auto scaled = [s](int32_t c) { return uint8_t(std::min(255.0f, std::round(c * s * 2.0f))); };
    const Rgb inside{scaled(64), scaled(100), scaled(32)}, background{0, 0, 0};
    auto near = [](const Rgb& a, const Rgb& b) {
        for (int32_t c = 0; c < 3; ++c)
            if (std::abs(int32_t(a[c]) - int32_t(b[c])) > 2) return false;
        return true;
    };
    for (const auto& [dx, dy] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {5, 0}, {0, -5}, {-3, 3}})
        EXPECT_TRUE(near(rgbAt(frame.data(), w, w / 2 + dx, h / 2 + dy), inside)) << dx << "," << dy;
    for (const auto& [dx, dy] : std::vector<std::pair<int32_t, int32_t>>{{28, 28}, {-30, 25}, {200, 0}, {0, -300}})
        EXPECT_EQ(rgbAt(frame.data(), w, w / 2 + dx, h / 2 + dy), background) << dx << "," << dy;
}

// Every effect text written here compiles on the device.
TEST_F(BallsGl, EffectTextsCompile) {
    for (const char* text : {QUICKBALL_PLAIN_EFFECT, QUICKBALL_SMOKE_EFFECT, QUICKBALL_CLOUD_EFFECT,
                             QUICKBALL_BLACK_EFFECT, QUICKBALL_BLACK_MORPH_EFFECT, SNAPSHOT_MASK_EFFECT,
                             SNAPSHOT_COLOUR_EFFECT, FACE_WARP_EFFECT})
        EXPECT_EQ(kitEffectCompileError(*device, text), "") << text;
}

// The z-fight variant's density: the red channel collects the balls in front of the black objects
// (here none, so every ball), the blue channel all balls, the green channel nothing. Derivate 0: no
// border, the ball's splat centred on the frame's centre.
TEST_F(BallsGl, ZFightDensityChannels) {
    quickballSetup(0.0f, 0.35f);
    quickballSettings.zFight = 1;
    quickballSettings.lum = 0.5f;
    quickballAdd(0, 0, 10, 0.05f);
    renderQuickballs(BALL_COLOUR_TEXTURE, 1.0f, {0, 0, 1});
    int32_t w = 0, h = 0;
    const std::vector<uint8_t> density = readSurface(DENSITY_TARGET, &w, &h);
    ASSERT_EQ(w, 1920);
    const uint8_t* centre = &density[(size_t(h / 2) * w + w / 2) * 4];
    // Half the sprite's (filtered) peak in red and blue alike.
    EXPECT_GT(centre[0], 96);
    EXPECT_LE(centre[0], 128);
    EXPECT_EQ(centre[1], 0);
    EXPECT_EQ(centre[2], centre[0]);
    EXPECT_EQ(density[0], 0);
}
