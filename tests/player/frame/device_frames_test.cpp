#include "../player_fixture.h"

#include "device/render_device.h"
#include "player/frame/frame_present.h"
#include "player/player_run.h"
#include "platform/window/sdl_session.h"
#include "player/frame/frame_drive.h"
#include "player/frame/frame_hooks.h"
#include "player/frame/scene_objects.h"
#include "player/startup/startup_device.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

// The distinct RGBA pixels of the back buffer as it stands.
std::set<uint32_t> backBufferPixels() {
    int32_t w = 0, h = 0;
    uint8_t* pixels = devReadBackBuffer(renderDevice(), &w, &h);
    std::set<uint32_t> seen;
    for (int32_t i = 0; pixels && i < w * h; ++i) {
        const uint8_t* p = pixels + size_t(i) * 4;
        seen.insert(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
    }
    std::free(pixels);
    return seen;
}

std::set<uint32_t> pixelsAtLoop1, pixelsAtClose;

// OPEN clears its frame to one colour, the first LOOP to another; each entry notes what it found.
void drawingScript(ScriptEntry entry, int n) {
    RenderDevice& device = renderDevice();
    if (entry == SCRIPT_ENTRY_OPEN) {
        devClearRgba(device, 0.2f, 0.4f, 0.6f, 1.0f);
    } else if (entry == SCRIPT_ENTRY_LOOP && n == 1) {
        pixelsAtLoop1 = backBufferPixels();
        devClearRgba(device, 1.0f, 0.0f, 0.0f, 1.0f);
    } else if (entry == SCRIPT_ENTRY_CLOSE) {
        pixelsAtClose = backBufferPixels();
    }
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// The run on the program's device: the device has the window's size; each frame starts cleared, so
// LOOP() and CLOSE() find none of the colour drawn before them. Presents are counted from start-up's
// restart: the second is run start's frame with what OPEN drew, the third the first LOOP's.
TEST_F(PlayerRun, FramesAreDrawnClearedPresentedAndCaptured) {
    writeConf("main.yub");
    const struct {
        int32_t frame;
        const char* rgb;
    } captures[] = {{2, "\x33\x66\x99"}, {3, "\xff\x00\x00"}};
    for (const auto& capture : captures) {
        SCOPED_TRACE(capture.frame);
        resetPlayerState();
        scriptHostOps = fakeScriptHostOps();
        writePack("main.yub", "main loop-stop 3");
        fakeHost.draw = drawingScript;
        pixelsAtLoop1.clear();
        pixelsAtClose.clear();
        frameCapture.frames = {{capture.frame, (folder / "frame.ppm").string()}};
        EXPECT_EQ(playerRun(), 0);
        fakeHost.draw = nullptr;
        frameCapture = FrameCapture{};

        EXPECT_EQ(pixelsAtLoop1, (std::set<uint32_t>{0}));
        EXPECT_EQ(pixelsAtClose, (std::set<uint32_t>{0}));
        const std::string ppm = readFile(folder / "frame.ppm");
        const std::string header = "P6\n640 480\n255\n";
        ASSERT_EQ(ppm.size(), header.size() + 640u * 480u * 3u);
        EXPECT_EQ(ppm.substr(0, header.size()), header);
        for (size_t i = header.size(); i < ppm.size(); i += 3)
            ASSERT_EQ(ppm.substr(i, 3), std::string(capture.rgb, 3)) << "at byte " << i;
    }

    const RenderDevice& device = renderDevice();
    EXPECT_EQ(device.created, 1);
    EXPECT_EQ(device.width, 640);
    EXPECT_EQ(device.height, 480);
    EXPECT_EQ(device.secondaryWidth[6], 1024);  // project load's square for a 640-wide window
    EXPECT_EQ(quickballSurfaceSize[0], 1024);
    EXPECT_EQ(secondarySurfaceSizes.width[7], 512);  // 50045 for a window up to 2048 wide
}

namespace {

int32_t sizeSeenAtLoop3[2];

// Resizes the window in the first LOOP; the third notes the drawing size and the back buffer's.
void resizingScript(ScriptEntry entry, int n) {
    if (entry != SCRIPT_ENTRY_LOOP) return;
    if (n == 1) SDL_SetWindowSize(static_cast<SDL_Window*>(winSdlWindow(displayState.windowHandle)), 320, 240);
    if (n == 3) {
        int32_t w = 0, h = 0;
        std::free(devReadBackBuffer(renderDevice(), &w, &h));
        sizeSeenAtLoop3[0] = viewWidth == w ? w : -1;
        sizeSeenAtLoop3[1] = viewHeight == h ? h : -1;
    }
}

}  // namespace

// A resized window gives the device its new client size in the next frame; in low resolution the
// device keeps its size.
TEST_F(PlayerRun, AResizedWindowResizesTheDeviceExceptInLowResolution) {
    writeConf("main.yub");
    writePack("main.yub", "main loop-stop 3");
    for (int lowResolution : {0, 1}) {
        SCOPED_TRACE(lowResolution);
        WinWindow* window = startHeadlessWindow();
        ASSERT_NE(window, nullptr);
        displayState.lowResolution = lowResolution;
        resetPlayerState();
        scriptHostOps = fakeScriptHostOps();
        fakeHost.draw = resizingScript;
        EXPECT_EQ(playerRun(), 0);
        fakeHost.draw = nullptr;
        if (lowResolution) {
            EXPECT_EQ(sizeSeenAtLoop3[0], 1024);
            EXPECT_EQ(sizeSeenAtLoop3[1], 768);  // trunc(1024 / (640 / 480))
        } else {
            EXPECT_EQ(sizeSeenAtLoop3[0], 320);
            EXPECT_EQ(sizeSeenAtLoop3[1], 240);
        }
        winPlatformShutdown();
    }
}

namespace {

std::vector<std::pair<int32_t, int32_t>> sceneRenders;  // (shadows, target) of each scene render
int32_t sceneDefaultGlow = 0;

void recordSceneRender(int32_t shadows) { sceneRenders.emplace_back(shadows, renderDevice().currentTarget); }
int32_t defaultGlow() { return sceneDefaultGlow; }

}  // namespace

// The glow source is the scene drawn a second time into surface 50039, unless a glow function is set,
// which draws it instead (only while the scene is in high-quality mode).
TEST_F(PlayerRun, GlowValueAndGlowFunctionChooseHowTheGlowSourceIsDrawn) {
    writeConf("main.yub");
    static int functionStandIn = 0;
    CompiledFunction* function = reinterpret_cast<CompiledFunction*>(&functionStandIn);
    const struct {
        int32_t size, sceneDefault;
        bool function;
        int32_t superRender;
        std::vector<std::pair<int32_t, int32_t>> renders;
        bool functionRuns;
    } cases[] = {
        {0, 3, false, 0, {{1, 13}}, false},
        {4, 0, false, 0, {{1, 13}, {0, 50039}}, false},
        {-1, 2, false, 0, {{1, 13}, {0, 50039}}, false},
        {-1, 0, false, 0, {{1, 13}}, false},
        {4, 0, true, 0, {{1, 13}}, false},
        {4, 0, true, 1, {{1, 13}}, true},
    };
    const FrameHooks savedHooks = frameHooks;
    frameHooks.renderWholeFrame = recordSceneRender;
    frameHooks.sceneDefaultGlow = defaultGlow;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "glow " << c.size << ", function " << c.function << ", superRender "
                                        << c.superRender);
        resetPlayerState();
        scriptHostOps = fakeScriptHostOps();
        writePack("main.yub", "main loop-stop 1");
        glowSettings = GlowSettings{};
        glowSettings.size = c.size;
        glowSettings.function = c.function ? function : nullptr;
        *sceneObjects.highQualityMode = c.superRender;
        sceneDefaultGlow = c.sceneDefault;
        sceneRenders.clear();
        EXPECT_EQ(playerRun(), 0);
        EXPECT_EQ(sceneRenders, c.renders);
        const bool ran = std::find(fakeHost.events.begin(), fakeHost.events.end(), "switch") != fakeHost.events.end();
        EXPECT_EQ(ran, c.functionRuns);
        EXPECT_EQ(renderDevice().currentTarget, 13);
    }
    frameHooks = savedHooks;
    glowSettings = GlowSettings{};
    *sceneObjects.highQualityMode = 0;
}

// Several captures are each written; one whose frame the run never presents is reported and makes
// the run incomplete; --quit-after ends the run after its frame as a stop request does: presents 1
// and 2 are start-up's and OPEN's, 3 to 5 the LOOPs, 6 the frame CLOSE() runs in.
TEST_F(PlayerRun, CapturesAndTheEndAfterAFrameCount) {
    const std::filesystem::path a = folder / "a.ppm", b = folder / "b.ppm", late = folder / "late.ppm";
    writeConf("main.yub");
    writePack("main.yub", "main loop-stop 50");
    frameCapture.frames = {{2, a.string()}, {4, b.string()}, {9, late.string()}};
    frameCapture.quitAfter = 5;
    EXPECT_EQ(playerRun(), 0);
    EXPECT_EQ(foldedEvents(), (std::vector<std::string>{"compile main", "globals", "OPEN main", "LOOP x3",
                                                          "CLOSE main", "drop main"}));
    EXPECT_EQ(frameCapture.presented, 6);
    EXPECT_TRUE(std::filesystem::exists(a));
    EXPECT_TRUE(std::filesystem::exists(b));
    EXPECT_FALSE(std::filesystem::exists(late));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(frameCapturesComplete());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Frame 9 was not captured to " + late.string() + ": the run ended after 6 presented frames\n");
    frameCapture.frames.pop_back();
    EXPECT_TRUE(frameCapturesComplete());
    frameCapture = FrameCapture{};
}
