#pragma once

// The whole player (its entry, start-up, project load and run, as the program runs them) on SDL's
// dummy driver and llvmpipe, in a folder of its own, playing a pack made of one script and its
// embedded files. A function of the test runs after each presented frame (reading the toolkit's
// records, injecting input through the window layer); frames asked for are captured as PPM files.
// With GUI_SCENE_FRAMES set to a folder, the captures are also kept there to be looked at.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "../player/ppm_picture.h"
#include "apps/player_entry.h"
#include "device/device_log.h"
#include "gui/dialog_model.h"
#include "gui/windowing.h"
#include "platform/window/event_inject.h"
#include "player/frame/frame_hooks.h"
#include "player/frame/frame_present.h"
#include "scene/pack/scene_pack_writer.h"

// A rectangle of whole pixels: x, y inclusive, right and bottom exclusive.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    bool holds(float px, float py, float slack = 0) const {
        return px >= x - slack && px < x + w + slack && py >= y - slack && py < y + h + slack;
    }
};

// What a dialog's layout numbers give (the toolkit's sizes as the run set them): its body's top B
// and the screen rectangle of an item.
struct DialogLayout {
    float X = 0, B = 0, s = 1, ts = 1, dts = 1, fh = 0;
    Box item(const DialogItem* item) const {
        return {X + float(item->x), B + float(item->y), float(item->w), float(item->h)};
    }
};

inline DialogLayout dialogLayout(const bwDialog* d) {
    DialogLayout l;
    l.s = d->scale;
    l.ts = d->textScale;
    l.dts = windowManager.dialogTextScale;
    l.fh = float(windowManager.textFont.stripHeight);
    l.X = float(d->x);
    l.B = float(int32_t(float(d->y) + l.fh * l.s * l.dts));  // under the title bar, one text line tall
    return l;
}

// The bounding box of the pixels inside a box that pass a test.
struct Ink {
    int32_t left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
    bool any() const { return count > 0; }
};

template <typename Lit>
Ink inkIn(const Picture& p, const Box& box, Lit lit) {
    Ink ink;
    for (int32_t y = std::max(0, int32_t(box.y)); y < std::min(p.height, int32_t(box.y + box.h)); ++y)
        for (int32_t x = std::max(0, int32_t(box.x)); x < std::min(p.width, int32_t(box.x + box.w)); ++x)
            if (lit(p.at(x, y))) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// White text: the toolkit's text font is white; every other widget colour has a dark channel or is
// at most the frames' grey 0.75.
inline bool whiteInk(const std::array<int32_t, 3>& c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }

class GuiScene : public ::testing::Test {
protected:
    void SetUp() override {
        previousFolder = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() /
                 ("gui_scene_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "data");
        std::filesystem::create_directories(folder / "game");
        std::ofstream(folder / "data" / "player.conf") << "game/main.yub\n\nwindow\n";
        std::filesystem::current_path(folder);
        // The user folders and the swap folder go into the test's folder.
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(VARIABLES[i]);
            savedVariables[i] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        }
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        setenv("TMPDIR", folder.c_str(), 1);
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) {
            if (savedVariables[i])
                setenv(VARIABLES[i], savedVariables[i]->c_str(), 1);
            else
                unsetenv(VARIABLES[i]);
        }
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(folder);
        afterFrame() = nullptr;
    }

    void writePack(const std::string& script, const std::vector<PackEmbeddedFile>& files = {}) {
        ScenePackRecord record = scenePackProgramRecord(script);
        record.embeddedFiles = files;
        ScenePackSaveOptions options;
        options.flags = SCENE_PACK_PROGRAM_FLAGS;
        std::string error;
        ASSERT_TRUE(scenePackWriteRecord(record, (folder / "game" / "main.yub").c_str(), options, &error)) << error;
    }

    // Runs the player, calling `after` after each presented frame with its number (from 1), until
    // `after` answers false or `limit` frames were presented; then closes its window. Frames asked
    // for with captureAt (before they are presented) are captured. Answers the player's exit status.
    int run(std::function<bool(int32_t)> after, int32_t limit = 600) {
        afterFrame() = [this, limit, after](int32_t frame) {
            const bool more = after ? after(frame) : false;
            if (!more || frame >= limit) {
                if (!closing) winInjectClose();
                closing = true;
            }
            scheduleCapture(frame + 1);
        };
        closing = false;
        frameCapture = FrameCapture{};
        scheduleCapture(1);
        char name[] = "player";
        char* argv[] = {name, nullptr};
        PlayerProgramHooks hooks;
        hooks.install = [] {
            // After the audio's own hook, which stays first; a later run of the same test finds the
            // hook in place.
            if (frameHooks.soundFramePresented == afterPresented) return;
            previousPresented() = frameHooks.soundFramePresented;
            frameHooks.soundFramePresented = afterPresented;
        };
        const int status = playerMain(1, argv, hooks);
        frameCapture = FrameCapture{};
        afterFrame() = nullptr;
        return status;
    }
    void captureAt(int32_t frame) { captureList.push_back(frame); }

    std::string capturePath(int32_t frame) const { return (folder / ("frame" + std::to_string(frame) + ".ppm")).string(); }
    Picture captured(int32_t frame) const {
        const std::string path = capturePath(frame);
        if (const char* keep = std::getenv("GUI_SCENE_FRAMES")) {
            const std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                     "_frame" + std::to_string(frame) + ".ppm";
            std::error_code error;
            std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing, error);
        }
        return readPpm(path);
    }
    // The frame functions of the tests' scripts: LOOP runs the script's beforeFrame, then clears the
    // picture and draws the toolkit's pass.
    static constexpr const char* FRAME_FUNCTIONS =
        "void LOOP()\n{\n    beforeFrame();\n    renderBEGIN();\n    clearRenderRGBA(0.1, 0.1, 0.3, 1.0);\n"
        "    drawAndManageWindowing();\n    renderEND();\n}\nvoid CLOSE()\n{\n}\n";

    std::string log() const {
        std::ifstream in(folder / DEVICE_LOG_PATH);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Moves the mouse to (x, y) and presses or releases the left button there.
    static void press(float x, float y) {
        winInjectMouseMotion(int(x), int(y));
        winInjectMouseButton(1, true);
    }
    static void release() { winInjectMouseButton(1, false); }

    std::filesystem::path folder;

private:
    void scheduleCapture(int32_t frame) {
        for (int32_t c : captureList)
            if (c == frame) frameCapture.frames.push_back(FrameCaptureRequest{frame, capturePath(frame)});
    }
    static std::function<void(int32_t)>& afterFrame() {
        static std::function<void(int32_t)> f;
        return f;
    }
    static void afterPresented() {
        if (previousPresented()) previousPresented()();
        if (afterFrame()) afterFrame()(frameCapture.presented);
    }
    static void (*&previousPresented())() {
        static void (*f)() = nullptr;
        return f;
    }

    static constexpr const char* VARIABLES[3] = {"SDL_VIDEODRIVER", "XDG_DATA_HOME", "TMPDIR"};
    std::optional<std::string> savedVariables[3];
    std::vector<int32_t> captureList;
    bool closing = false;
    std::filesystem::path previousFolder;
};
