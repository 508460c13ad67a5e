// What start-up makes before any project, on the program's device on llvmpipe: the built-in textures
// read back through staging copies, the dome, arrow and lightning buffers, the replicate source; the
// loading screen read back from the back buffer; the environment textures from the background loader.

#include "../player_fixture.h"

#include "device/effects/device_effect_table.h"
#include "device/buffers/effect_storage.h"
#include "device/render_device.h"
#include "device/textures/texture_slots.h"
#include "device/textures/texture_store.h"
#include "device/d3d11/device_d3d11.h"
#include "effect_test_kit.h"
#include "foundation/maths/table_random.h"
#include "gui/fonts/bitmap_font.h"
#include "gui/gui_install.h"
#include "gui/images/environment_image.h"
#include "gui/images/tiled_j2k.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "player/startup/builtin_textures.h"
#include "player/frame/frame_hooks.h"
#include "player/image_record.h"
#include "player/startup/loading_screen.h"
#include "player/player_run.h"
#include "player/startup/startup_meshes.h"
#include "player/window/view_camera.h"
#include "scene/objects/model_objects.h"
#include "scene/scene_image_hooks.h"
#include "shader/effect_script.h"
#include "shader/translator.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <fstream>
#include <set>
#include <string>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Pixel = std::array<uint8_t, 4>;

// A CPU copy of one texture level with four bytes per pixel and no padding between rows. A default
// Level has zero size and no pixels, which is how a failed read shows itself.
struct Level {
    std::vector<uint8_t> pixels;
    int32_t width = 0, height = 0;
    // Does no bounds check, so callers confirm the size first or rely on a known one. With width
    // 4, at(1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    Pixel at(int32_t x, int32_t y) const {
        const uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Looks in the device's current store at the time of the call. Null means the slot holds no
// texture, which the environment checks use as their sign that nothing has been made yet.
const DeviceTexture* texture(int32_t slot) { return devTextureGet(*renderDevice().currentStore, slot); }

// Level 0 of a texture slot as the GPU holds it, through a staging copy.
Level readTexture(int32_t slot) {
    // Each failure on the way returns an empty Level instead of failing the test here, so the
    // caller's size check is what reports it.
    const DeviceTexture* record = texture(slot);
    if (!record || !textureD3D11(*record).texture) return {};
    RenderDevice& dev = renderDevice();
    D3D11Texture2D* source = textureD3D11(*record).texture.get();
    D3D11_TEXTURE2D_DESC desc{};
    source->GetDesc(&desc);
    D3D11Ref<D3D11Texture2D> readable;
    readable.share(source);
    // A dynamic texture goes through a default-usage copy first. Direct3D 11 allows no CPU access
    // flags on default usage, so they are cleared; the remaining fields stay equal because
    // CopyResource needs matching textures.
    if (desc.Usage == D3D11_USAGE_DYNAMIC) {
        D3D11_TEXTURE2D_DESC onGpu = desc;
        onGpu.Usage = D3D11_USAGE_DEFAULT;
        onGpu.CPUAccessFlags = 0;
        D3D11Ref<D3D11Texture2D> copy;
        if (FAILED(dev.backend->device->CreateTexture2D(&onGpu, nullptr, copy.put()))) return {};
        dev.backend->context->CopyResource(copy.get(), source);
        readable = copy;
    }
    // A staging texture may have no bind flags and is the kind the CPU can map for reading. The
    // rest of the description is kept so that CopyResource accepts the pair.
    desc.Usage = D3D11_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    D3D11Ref<D3D11Texture2D> staging;
    if (FAILED(dev.backend->device->CreateTexture2D(&desc, nullptr, staging.put()))) return {};
    dev.backend->context->CopyResource(staging.get(), readable.get());
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // Subresource 0 is the top mip level. Mapping for read without the do-not-wait flag blocks
    // until the copy has finished.
    if (FAILED(dev.backend->context->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped))) return {};
    Level level;
    level.width = int32_t(desc.Width);
    level.height = int32_t(desc.Height);
    level.pixels.resize(size_t(level.width) * level.height * 4);
    // Copies row by row because the driver's RowPitch can be larger than width * 4; one single
    // copy would take the padding for pixels.
    for (int32_t y = 0; y < level.height; ++y)
        std::memcpy(&level.pixels[size_t(y) * level.width * 4],
                    static_cast<const uint8_t*>(mapped.pData) + size_t(y) * mapped.RowPitch, size_t(level.width) * 4);
    dev.backend->context->Unmap(staging.get(), 0);
    return level;
}

// Distance from a pixel to the point (c, c), the centre of the square textures checked below.
float distanceFrom(int32_t x, int32_t y, int32_t c) { return std::hypot(float(x - c), float(y - c)); }

// recordCompile takes the place of the hook that gives a buffer its effect. It compiles nothing
// and keeps only the latest call, so the dome's must be the last one made when the checks run.
const char* compiledText = nullptr;
const EffectBuffer* compiledBuffer = nullptr;
char* recordCompile(EffectBuffer& buffer, const char* text) {
    compiledText = text;
    compiledBuffer = &buffer;
    return nullptr;
}
// Puts the random table back at position 0, so that the lightning values can be compared with
// tableRandomAt from index 0 onwards.
void rewindRandom() { tableRandomSetPosition(0); }

// A failed ASSERT leaves only this function. checkAtOpen still goes on to checkStartupMeshes, so
// one run can report faults in both.
void checkBuiltinTextures() {
    struct Made {
        int32_t slot, size;
        bool mipmapped;
        const char* owner;
    };
    // Expected slot, width, mipmap state and owner for each built-in texture. Of the solid colours
    // only 1090 is listed; the loop at the end reads 1090 to 1095.
    const Made made[] = {{1023, 32, true, "USEFULL"},   {999, 256, false, "USEFULL"},  {1024, 32, false, "USEFULL"},
                         {1022, 128, false, "USEFULL"}, {1029, 64, false, "USEFULL"},  {1026, 256, false, "USEFULL"},
                         {1027, 256, false, "USEFULL"}, {1025, 128, false, "USEFULL"}, {1021, 8, false, "USEFULL"},
                         {1020, 8, false, "USEFULL"},   {998, 256, false, "USEFULL"},  {1090, 16, false, "USEFULL2"}};
    for (const Made& m : made) {
        SCOPED_TRACE(m.slot);
        const DeviceTexture* record = texture(m.slot);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->width, m.size);
        EXPECT_EQ(record->mipmapped != 0, m.mipmapped);
        EXPECT_STREQ(record->ownerName, m.owner);
    }

    const Level spot = readTexture(1022);
    ASSERT_EQ(spot.width, 128);
    EXPECT_EQ(spot.at(64, 64), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(spot.at(0, 0), (Pixel{0, 0, 0, 0}));
    // Pixel 96 is 32 from the centre at 64, half of the radius. Colour is 0.5 * 255 = 127.5, cut
    // to 127, and alpha is 0.25 * 255 = 63.75, cut to 63, so alpha falls off with the square.
    EXPECT_EQ(spot.at(96, 64), (Pixel{127, 127, 127, 63}));  // half way out: v = 0.5

    const Level disc = readTexture(1029);
    ASSERT_EQ(disc.width, 64);
    // The colour is white everywhere and only alpha draws the disc. On row 32, x = 51 is 19 away
    // and gets 178, while x = 52 is 20 away and gets 0.
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            ASSERT_EQ(disc.at(x, y), (Pixel{255, 255, 255, uint8_t(distanceFrom(x, y, 32) <= 19.2f ? 178 : 0)}))
                << x << ", " << y;

    const Level hard = readTexture(1026);
    ASSERT_EQ(hard.width, 256);
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 256; ++x) {
            // The edge is exclusive: on row 128, x = 191 is 63 away and gives 255, while x = 192
            // is exactly 64 away and gives 0. All four channels carry the same value.
            const uint8_t c = distanceFrom(x, y, 128) < 64.0f ? 255 : 0;
            ASSERT_EQ(hard.at(x, y), (Pixel{c, c, c, c})) << x << ", " << y;
        }

    const Level glowLevel = readTexture(1027);
    EXPECT_EQ(glowLevel.at(128, 128), (Pixel{255, 255, 255, 255}));
    // 96 of 128 pixels out leaves e = 1 - 0.75 = 0.25. Alpha is e squared, 0.0625 * 255 = 15.9,
    // cut to 15, and the colour is already black at this distance.
    EXPECT_EQ(glowLevel.at(128 + 96, 128), (Pixel{0, 0, 0, 15}));  // e = 0.25

    const Level checker = readTexture(1025);
    // Cells are 32 pixels wide, and the darker grey belongs to cells whose column and row numbers
    // add up to an even number: (31, 31) is in cell (0, 0), (32, 0) in cell (1, 0), (32, 32) in
    // cell (1, 1).
    EXPECT_EQ(checker.at(0, 0), (Pixel{100, 100, 100, 255}));
    EXPECT_EQ(checker.at(31, 31), (Pixel{100, 100, 100, 255}));
    EXPECT_EQ(checker.at(32, 0), (Pixel{170, 170, 170, 255}));
    EXPECT_EQ(checker.at(32, 32), (Pixel{100, 100, 100, 255}));

    const Level normal = readTexture(998);
    // The centre encodes a normal pointing straight along z: 128 stands for zero in x and y, and
    // 255 for full z.
    EXPECT_EQ(normal.at(128, 128), (Pixel{128, 128, 255, 255}));
    EXPECT_GT(normal.at(0, 128)[0], 200);  // column 0 leans towards +x

    const Level noise = readTexture(999);
    // The size must match before the memcmp, which would otherwise read past the end of an empty
    // or smaller level.
    ASSERT_EQ(noise.pixels.size(), size_t(NOISE_BYTES));
    EXPECT_EQ(std::memcmp(noise.pixels.data(), noisePixels, NOISE_BYTES), 0);

    EXPECT_EQ(readTexture(1023).at(5, 5), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(readTexture(1024).at(5, 5), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(readTexture(1021).at(0, 0), (Pixel{155, 40, 155, 255}));
    EXPECT_EQ(readTexture(1020).at(7, 7), (Pixel{128, 128, 128, 128}));
    const Pixel colours[6] = {{255, 0, 0, 255},   {0, 255, 0, 255},     {0, 0, 255, 255},
                              {255, 0, 255, 255}, {255, 128, 255, 255}, {255, 255, 255, 255}};
    // Reads the last pixel of each 16 x 16 texture, so a fill that stopped early would show.
    for (int32_t i = 0; i < 6; ++i) {
        const Level solid = readTexture(1090 + i);
        ASSERT_EQ(solid.width, 16) << 1090 + i;
        EXPECT_EQ(solid.at(15, 15), colours[i]) << 1090 + i;
    }
}

// Runs inside OPEN, after start-up has filled the buffers. The dome and arrow are checked against
// meshes built again here with the same builders, so the expected counts follow the builders
// instead of being written out.
void checkStartupMeshes() {
    EXPECT_EQ(compiledBuffer, &environmentDomeBuffer);
    // Compares addresses, not characters: the hook must have been handed this very constant.
    EXPECT_EQ(compiledText, DOME_EFFECT_TEXT);
    MeshObject sphere;
    meshObjectInit(&sphere);
    meshBuildSkySphere(&sphere, 500.0f, 32, 0);
    EXPECT_EQ(environmentDomeBuffer.vertexCount, sphere.vertexCount);
    EXPECT_EQ(environmentDomeBuffer.indexCount, 3 * sphere.faceCount);
    // Only the low 24 bits are compared; whatever the top byte holds is left out of the check.
    EXPECT_EQ(environmentDomeBuffer.formatFlags & 0xFFFFFF, STARTUP_MESH_FORMAT);
    // The same mesh object is used again for the arrow, so the sphere's data is released first.
    meshFree(&sphere);
    meshBuildArrow(&sphere, 1.5f, 0.025f, 8);
    EXPECT_EQ(gizmoArrowBuffer.vertexCount, sphere.vertexCount);
    EXPECT_EQ(gizmoArrowBuffer.indexCount, 3 * sphere.faceCount);
    meshFree(&sphere);
    meshPhysicsBodyRelease(&sphere);

    // The strip: 24 vertices, 132 indices, each segment's two triangles followed by the same two
    // wound the other way.
    EXPECT_EQ(lightningRibbonBuffer.vertexCount, 24);
    ASSERT_EQ(lightningRibbonBuffer.indexCount, 132);
    EXPECT_EQ(lightningRibbonBuffer.formatFlags, LIGHTNING_RIBBON_FORMAT);
    const int32_t* idx = lightningRibbonBuffer.cpuIndices;
    ASSERT_NE(idx, nullptr);
    for (int32_t segment = 0; segment < 11; ++segment) {
        SCOPED_TRACE(segment);
        // Twelve indices per segment, 11 * 12 = 132 in all. Vertices come in pairs across the
        // strip, so segment 1 has k = 2 and gives 2 3 5, 2 5 4, then 3 2 4, 3 4 5 for the back.
        const int32_t* t = idx + segment * 12;
        const int32_t k = 2 * segment;
        EXPECT_EQ(std::vector<int32_t>(t, t + 6), (std::vector<int32_t>{k, k + 1, k + 3, k, k + 3, k + 2}));
        EXPECT_EQ(std::vector<int32_t>(t + 6, t + 12), (std::vector<int32_t>{k + 1, k, k + 2, k + 1, k + 2, k + 3}));
    }
    // Vertices 22 and 23 are the last pair of the strip.
    EXPECT_FLOAT_EQ(lightningRibbonMesh.vertices[22].uv.y, 1.0f / 3.0f);
    EXPECT_EQ(lightningRibbonMesh.vertices[23].uv.x, 1.0f);
    EXPECT_EQ(lightningRibbonMesh.vertices[5].colour.w, 1.0f);
    // Holds only because the test replaced the rewind hook with rewindRandom; the table is
    // expected to be the first values of the sequence, in order.
    for (int32_t i = 0; i < LIGHTNING_RANDOM_COUNT; ++i) ASSERT_EQ(lightningRandomTable[i], tableRandomAt(i)) << i;

    ASSERT_NE(replicateSource, nullptr);
    EXPECT_STREQ(replicateSource->name, "OBJ");
    EXPECT_EQ(replicateSource->vertexCount, 24);
    EXPECT_EQ(replicateSource->faceCount, 12);
    EXPECT_EQ(viewCamera.yaw, 512);
    EXPECT_EQ(viewCamera.pitch, -128);
}

// Set when the checks are reached. Without it, a run that never got to OPEN would pass with
// nothing checked.
bool checkedAtOpen = false;
// Called for every script entry, but acts only on OPEN. The textures and buffers have to be
// examined while playerRun is still going, since reading them back needs the running device.
void checkAtOpen(ScriptEntry entry, int) {
    if (entry != SCRIPT_ENTRY_OPEN) return;
    checkedAtOpen = true;
    checkBuiltinTextures();
    checkStartupMeshes();
}

}  // namespace

TEST_F(PlayerRun, StartupMakesTheBuiltinTexturesAndMeshes) {
    writeConf("main.yub");
    writePack("main.yub", "main loop-stop 1");
    // The hooks are global, so the whole set is copied and put back after the run; later tests
    // then see the ones they expect.
    const FrameHooks saved = frameHooks;
    frameHooks.bufferSetEffect = recordCompile;
    frameHooks.genRandomRewind = rewindRandom;
    fakeHost.draw = checkAtOpen;
    checkedAtOpen = false;
    EXPECT_EQ(playerRun(), 0);
    frameHooks = saved;
    EXPECT_TRUE(checkedAtOpen);
    // Without a decoder there is no environment image and nothing to free.
    EXPECT_EQ(loaderImagePixels, nullptr);
}

namespace {

// The vertex script passes v5 on as the colour and v7 as the texture coordinate; the pixel script
// multiplies the sampled texture by that colour.
constexpr const char* QUAD_VERTEX = "o.p0 = mul(float4(i.v0.xyz, 1.0), PROJ);\no.v0 = i.v5;\no.t0 = float4(i.v7, 0.0, 0.0);";
constexpr const char* QUAD_PIXEL = "o.Out = Tex.Sample(smp, i.t0.xy) * i.v0;";

// The rows a plain quad batch draws with, compiled from the kit until the device compiles its own.
constexpr int32_t QUAD_ROWS[] = {ROW_QUADS, ROW_QUADSBLEND};

// Frees the row's buffer and constructs it again in place, leaving an empty buffer that can be
// attached anew. It is used before compiling a row and again to clear up after the loading frames.
void freeRow(RenderDevice& dev, int32_t row) {
    devBufferFree(dev.effectTable.buffers[row]);
    constructEffectBuffer(&dev.effectTable.buffers[row]);
}

// Order matters: the row is emptied, the buffer attached to the device, and only then is the
// effect compiled into it. A failure here is fatal only to this function, so the caller asks
// HasFatalFailure before drawing.
void compileQuadRow(RenderDevice& dev, int32_t row) {
    freeRow(dev, row);
    EffectBuffer& buffer = dev.effectTable.buffers[row];
    devBufferAttach(buffer, dev);
    KitTranslator t = kitTranslator();
    // PROJ and Tex are the names the two script texts use, so both are declared before the
    // translator is moved into kitAttachEffect and is gone from here.
    kitVertexConstant(*t, "PROJ", 1);
    kitTexture(*t, 0, "Tex");
    ASSERT_EQ(kitAttachEffect(buffer, std::move(t), QUAD_VERTEX, QUAD_PIXEL), 0);
}

std::filesystem::path capturePath;
std::vector<std::set<std::vector<uint8_t>>> loadingFrames;  // the distinct RGB pixels of each capture
// Starts at -1, which no skipped frame can produce, so the final comparison with 0 fails if the
// refused frame was never tried.
int32_t presentsWhileRefused = -1;

// Reads a binary PPM with exactly three header lines; after the third, the stream stands on the
// first pixel byte. Duplicates collapse in the set, so a frame of one flat colour gives one
// element, and a file that cannot be opened gives none.
std::set<std::vector<uint8_t>> capturedPixels(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string header;
    std::getline(in, header);  // P6
    std::string size;
    std::getline(in, size);
    std::getline(in, header);  // 255
    std::set<std::vector<uint8_t>> seen;
    std::vector<uint8_t> rgb(3);
    while (in.read(reinterpret_cast<char*>(rgb.data()), 3)) seen.insert(rgb);
    return seen;
}

// In OPEN, on the running device: the quad row compiled, a loading frame drawn at each progress and
// captured before its present, then one while the device refuses frames.
void drawLoadingFrames(ScriptEntry entry, int) {
    if (entry != SCRIPT_ENTRY_OPEN) return;
    RenderDevice& dev = renderDevice();
    for (int32_t row : QUAD_ROWS) compileQuadRow(dev, row);
    if (::testing::Test::HasFatalFailure()) return;

    for (float progress : {0.0f, 0.35f, 1.0f}) {
        // Removes the previous capture, so a frame that was not written cannot be mistaken for the
        // last one; it would give an empty set.
        std::filesystem::remove(capturePath);
        // Asks for the very next present by number. The file is read straight after
        // drawLoadingScreen, so that call has to do the presenting itself.
        frameCapture.frames = {{frameCapture.presented + 1, capturePath.string()}};
        drawLoadingScreen("textures", progress);
        loadingFrames.push_back(capturedPixels(capturePath));
    }
    frameCapture.frames.clear();
    // A window that cannot be drawn in (minimised) gets no frame and no present.
    const int32_t before = frameCapture.presented;
    // Makes the device refuse frames for one call. The flag is cleared straight afterwards, since
    // the rest of the run still has to draw.
    dev.resizeFailed = 1;
    drawLoadingScreen("textures", 0.5f);
    dev.resizeFailed = 0;
    presentsWhileRefused = frameCapture.presented - before;

    // Empties the borrowed rows again, so that the kit's effects do not stay in the device's table
    // for the rest of the run.
    for (int32_t row : QUAD_ROWS) freeRow(dev, row);
}

}  // namespace

TEST_F(PlayerRun, LoadingScreenBrightensWithProgressAndSkipsRefusedFrames) {
    writeConf("main.yub");
    writePack("main.yub", "main loop-stop 1");
    capturePath = folder / "loading.ppm";
    loadingFrames.clear();
    fakeHost.draw = drawLoadingFrames;
    EXPECT_EQ(playerRun(), 0);
    // Guards the indexing below: if the quad rows failed to compile, no frame was captured and the
    // list is empty.
    ASSERT_EQ(loadingFrames.size(), 3u);
    EXPECT_EQ(loadingFrames[0], (std::set<std::vector<uint8_t>>{{0, 0, 0}}));
    ASSERT_EQ(loadingFrames[1].size(), 1u);
    // 0.35 * 255 = 89.25, so each channel should be 89, with one step allowed for rounding on the
    // way through the device.
    for (uint8_t c : *loadingFrames[1].begin()) EXPECT_NEAR(c, 89, 1);
    EXPECT_EQ(loadingFrames[2], (std::set<std::vector<uint8_t>>{{255, 255, 255}}));
    EXPECT_EQ(presentsWhileRefused, 0);
}

namespace {

// Atomic because the script callback opens it while the loader's thread is polling it.
std::atomic<bool> decoderGate{false};

// Holds the loader until the script lets it go, then gives a 2 x 1 image.
bool gatedDecoder(ImageRecord* out) {
    // Gives up after 10000 sleeps of at least a millisecond, so a run whose script never opens the
    // gate still ends instead of hanging.
    for (int i = 0; i < 10000 && !decoderGate.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    out->width = 2;
    out->height = 1;
    // The buffer comes from malloc and passes to the player, which the test later expects to have
    // released it.
    out->pixels = static_cast<uint8_t*>(std::malloc(8));
    const uint8_t pixels[8] = {255, 128, 64, 7, 10, 20, 30, 40};
    std::memcpy(out->pixels, pixels, 8);
    return true;
}

// What the script callback saw, kept until the run is over. The defaults for nextFrame, state and
// owner are values the test rejects, so a callback that never came cannot pass.
struct EnvironmentSeen {
    bool before = false, afterFinishSameFrame = false, nextFrame = false;
    Pixel image{}, dark{};
    int32_t state = -1;
    const char* owner = nullptr;
};
EnvironmentSeen environmentSeen;

// In frame 1 the gate is still closed, so no texture may exist. The callback opens it, waits for
// state 1 and looks again: the texture must still be missing, because making it is left to the
// next frame. Frame 2 then reads both textures.
void watchEnvironment(ScriptEntry entry, int n) {
    if (entry != SCRIPT_ENTRY_LOOP) return;
    if (n == 1) {
        environmentSeen.before = texture(TEXTURE_ENVIRONMENT) != nullptr;
        decoderGate.store(true);
        // Bounded as well. If the time runs out, the later checks decide the result.
        for (int i = 0; i < 5000 && imageLoaderState.load() != 1; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        environmentSeen.afterFinishSameFrame = texture(TEXTURE_ENVIRONMENT) != nullptr;
    } else if (n == 2) {
        environmentSeen.nextFrame = texture(TEXTURE_ENVIRONMENT) && texture(TEXTURE_ENVIRONMENT_DARK);
        // Leaves before the reads and the ownerName access below, which would go through a null
        // record if the dark texture were missing.
        if (!environmentSeen.nextFrame) return;
        environmentSeen.image = readTexture(TEXTURE_ENVIRONMENT).at(0, 0);
        environmentSeen.dark = readTexture(TEXTURE_ENVIRONMENT_DARK).at(0, 0);
        environmentSeen.state = imageLoaderState.load();
        environmentSeen.owner = texture(TEXTURE_ENVIRONMENT_DARK)->ownerName;
    }
}

}  // namespace

// However long the decode takes, the textures appear in the first frame after the loader finished.
TEST_F(PlayerRun, EnvironmentTexturesAppearInTheFrameAfterTheLoaderFinishes) {
    writeConf("main.yub");
    writePack("main.yub", "main loop-stop 3");
    const FrameHooks saved = frameHooks;
    frameHooks.environmentImageDecode = gatedDecoder;
    // Closed again before every run, because the gate is a global and stays open after a run that
    // used it.
    decoderGate.store(false);
    environmentSeen = EnvironmentSeen{};
    fakeHost.draw = watchEnvironment;
    EXPECT_EQ(playerRun(), 0);
    frameHooks = saved;
    EXPECT_FALSE(environmentSeen.before);
    EXPECT_FALSE(environmentSeen.afterFinishSameFrame);
    ASSERT_TRUE(environmentSeen.nextFrame);
    EXPECT_EQ(environmentSeen.image, (Pixel{255, 128, 64, 7}));
    // Darkening cubes each channel as a fraction of 255: 128 gives about 32.2 and becomes 32, 64
    // gives about 4.03 and becomes 4. Alpha 7 is replaced by 255.
    EXPECT_EQ(environmentSeen.dark, (Pixel{253, 32, 4, 255}));
    // State 1 means the decode has finished and 2 that the frame has taken the image up.
    EXPECT_EQ(environmentSeen.state, 2);
    EXPECT_STREQ(environmentSeen.owner, "ENVIRO");
    // The clean-up waited for the thread and freed both buffers.
    EXPECT_EQ(loaderImagePixels, nullptr);
    EXPECT_EQ(loaderDarkPixels, nullptr);
}

namespace {

struct CentreSeen {
    bool made = false;
    int32_t width = 0, height = 0;
    Pixel image{}, dark{};
};
// Cleared before the run and read after it, since the textures can only be sampled from inside a
// frame.
CentreSeen centreSeen;

// Frame 1 waits for the loader (the decode of 2,048 x 2,048 pixels); frame 2 reads both textures.
void watchEnvironmentCentre(ScriptEntry entry, int n) {
    if (entry != SCRIPT_ENTRY_LOOP) return;
    if (n == 1) {
        // Joins the loader; the frame after it finished makes the textures. Polling for state 1 could
        // miss it: a fast decode is already taken up (state 2) before this frame's LOOP.
        imageLoaderWait(120000);
    } else if (n == 2) {
        const Level image = readTexture(TEXTURE_ENVIRONMENT), dark = readTexture(TEXTURE_ENVIRONMENT_DARK);
        // A missing texture reads as an empty Level of width 0, so this one test covers both
        // absence and a dark copy of the wrong size, and it protects the at() calls below.
        centreSeen.made = image.width > 0 && dark.width == image.width && dark.height == image.height;
        if (!centreSeen.made) return;
        centreSeen.width = image.width;
        centreSeen.height = image.height;
        centreSeen.image = image.at(image.width / 2, image.height / 2);
        centreSeen.dark = dark.at(dark.width / 2, dark.height / 2);
    }
}

}  // namespace

// With the interface library's decoder, 1100 holds the generated sky and 1101 its darkened copy.
TEST_F(PlayerRun, EnvironmentTexturesHoldTheGeneratedImage) {
    writeConf("main.yub");
    writePack("main.yub", "main loop-stop 3");
    const FrameHooks saved = frameHooks;
    const SceneImageHooks savedImages = sceneImageHooks;
    const ModelPngLoadFn savedModelLoader = modelPngLoad;
    // Installs the interface library's hooks, the real decoder among them. The three sets copied
    // above are put back after the run.
    guiInstall();
    centreSeen = CentreSeen{};
    fakeHost.draw = watchEnvironmentCentre;
    EXPECT_EQ(playerRun(), 0);
    frameHooks = saved;
    sceneImageHooks = savedImages;
    modelPngLoad = savedModelLoader;
    ASSERT_TRUE(centreSeen.made);
    ASSERT_EQ(centreSeen.width, 2048);
    ASSERT_EQ(centreSeen.height, 2048);
    ImageRecord sky;
    // Decodes the same embedded image a second time, independently of the loader, to get the
    // expected pixel.
    imgDecodeTiledJ2k(environmentImage, environmentImageSize, &sky, 0);
    ASSERT_NE(sky.pixels, nullptr);
    Pixel centre;
    // The centre pixel (1024, 1024) begins at byte (1024 * 2048 + 1024) * 4 = 8,392,704.
    std::memcpy(centre.data(), sky.pixels + (size_t(1024) * 2048 + 1024) * 4, 4);
    std::free(sky.pixels);
    EXPECT_EQ(centreSeen.image, centre);
    // Darkens the expected pixel in place, so the comparison with the undarkened image has to come
    // first.
    imageDarken(centre.data(), 1);
    EXPECT_EQ(centreSeen.dark, centre);
}

namespace {

// Font facts copied out during OPEN, so the test does not have to read the fonts after playerRun
// has returned.
struct FontsSeen {
    bool pages[3] = {};
    int32_t widthOfA = 0, textHeight = 0, interfaceHeight = 0, interfaceWidthOfA = 0;
    RenderDevice* device = nullptr;
};
FontsSeen fontsSeen;

void watchFonts(ScriptEntry entry, int) {
    if (entry != SCRIPT_ENTRY_OPEN) return;
    // Only the first texture slot of each font is looked at.
    const int32_t slots[3] = {TEXT_FONT_FIRST_TEXTURE, INTERFACE_FONT_FIRST_TEXTURE, INTERFACE_FONT_LIGHT_FIRST_TEXTURE};
    for (int i = 0; i < 3; ++i) fontsSeen.pages[i] = texture(slots[i]) != nullptr;
    // fontGlyphIndex turns the character into an index for this font's glyph table, so each font
    // has to be asked with itself.
    fontsSeen.widthOfA = textFont.glyphs[fontGlyphIndex(textFont, 'A')].width;
    fontsSeen.textHeight = textFont.stripHeight;
    fontsSeen.interfaceHeight = interfaceFont.stripHeight;
    fontsSeen.interfaceWidthOfA = interfaceFontLight.glyphs[fontGlyphIndex(interfaceFontLight, 'A')].width;
    fontsSeen.device = textFont.device;
}

}  // namespace

// With the interface library's hooks, start-up makes the text font (1014) and the two interface fonts
// (2013, 2023) on the program's device.
TEST_F(PlayerRun, StartupBuildsTheFonts) {
    writeConf("main.yub");
    writePack("main.yub", "main loop-stop 1");
    const FrameHooks saved = frameHooks;
    const SceneImageHooks savedImages = sceneImageHooks;
    const ModelPngLoadFn savedModelLoader = modelPngLoad;
    guiInstall();
    fontsSeen = FontsSeen{};
    fakeHost.draw = watchFonts;
    EXPECT_EQ(playerRun(), 0);
    frameHooks = saved;
    sceneImageHooks = savedImages;
    modelPngLoad = savedModelLoader;
    EXPECT_TRUE(fontsSeen.pages[0]);
    EXPECT_TRUE(fontsSeen.pages[1]);
    EXPECT_TRUE(fontsSeen.pages[2]);
    EXPECT_GT(fontsSeen.widthOfA, 0);
    EXPECT_GT(fontsSeen.textHeight, 20);
    EXPECT_EQ(fontsSeen.interfaceHeight, 14);
    EXPECT_GT(fontsSeen.interfaceWidthOfA, 0);
    // Compares addresses: the text font must have been built on the one device the player runs
    // with.
    EXPECT_EQ(fontsSeen.device, &renderDevice());
}

// The dome's script as start-up hands it to the compiler translates cleanly (the compile itself is the
// device's).
TEST(DomeEffect, TheScriptTranslatesWithoutErrors) {
    // The holder owns the new translator and frees it at the end of the test. No device or
    // playerRun is needed here.
    KitTranslator translator(new ShaderTranslator());
    shtInitTranslator(*translator, -1);
    // On failure the translator's own error text is printed with the result.
    EXPECT_TRUE(shtTranslateEffectScript(*translator, DOME_EFFECT_TEXT)) << translator->errorText;
}
