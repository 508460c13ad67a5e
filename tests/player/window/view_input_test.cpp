// The viewer camera, the mouse bookkeeping and the frame's camera placement over a small scene of
// the test's own.

#include "../test_scene.h"

#include "player/frame/frame_drive.h"
#include "player/frame/selection_state.h"
#include "player/run/run_control.h"
#include "player/window/input_state.h"
#include "player/window/view_camera.h"
#include "player/window/view_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// The eye is set relative to the target, and the follow test expects the frame code to add the
// target afterwards: a target of (2.5, 0, 0) ends with the eye at (2.5, 0, -10).
constexpr Vec3 ORBIT = {0, 0, -10};
int32_t orbitCalls = 0;

// Stands in for the render layer's orbit: the eye becomes the orbit offset.
void orbit() {
    ++orbitCalls;
    viewCamera.eye = ORBIT;
}

void expectVec(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_FLOAT_EQ(a.x, b.x) << what;
    EXPECT_FLOAT_EQ(a.y, b.y) << what;
    EXPECT_FLOAT_EQ(a.z, b.z) << what;
}

Vec3 add(const Vec3& a, const Vec3& b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }

// p x M for a point (row vector, w = 1).
Vec3 transform(const Vec3& p, const Mat4& m) {
    const float* e = m.m;
    return Vec3{p.x * e[0] + p.y * e[4] + p.z * e[8] + e[12], p.x * e[1] + p.y * e[5] + p.z * e[9] + e[13],
                p.x * e[2] + p.y * e[6] + p.z * e[10] + e[14]};
}

// The code under test keeps its state in globals, so SetUp puts the ones used here back to known
// values; otherwise a drag or click left half done by one test would change the next.
class ViewInput : public ::testing::Test {
protected:
    void SetUp() override {
        inputState = InputState{};
        doubleClickFrames = clickCounter = lastLeftButton = 0;
        zoomSpeed = 0.0f;
        dragState = dragLastX = dragLastY = 0;
        viewCamera = ViewCamera{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 10.0f, 512, -128};
        cameraPlacement = cameraPlacementDefaults();
        currentObjectKind = 0;
        plantSelection = 0;
        runControl.running = 0;
        playerParamSet(PARAM_CAMERA, 0);
        timeDt() = 1.0f;
        savedOrbit = cameraComputeDirectionHook;
        cameraComputeDirectionHook = orbit;
        orbitCalls = 0;
        scene = installTestScene();
        TestScene::plants.clear();
        TestScene::clones.clear();
    }
    void TearDown() override {
        scene.reset();
        cameraComputeDirectionHook = savedOrbit;
        runControl.running = 0;
        playerParamSet(PARAM_CAMERA, 0);
        currentObjectKind = 0;
        plantSelection = 0;
    }
    // With present false the mesh is deleted and its slot set to null, which gives an index that
    // is taken but holds no object.
    int32_t world(Vec3 at, bool present = true) {
        const int32_t i = scene->addWorld("w");
        scene->world[i]->position = at;
        if (!present) {
            meshDelete(scene->world[i]);
            scene->world[i] = nullptr;
        }
        return i;
    }
    int32_t added(Vec3 at) {
        const int32_t i = scene->addAdded("a");
        scene->added[i]->position = at;
        return i;
    }
    CameraOrbitFn savedOrbit = nullptr;
    std::unique_ptr<TestScene> scene;
};

// Left-button transitions at the given frames; whether a double click was signalled.
bool doubleClicked(const std::vector<std::pair<int, int>>& transitions) {
    bool seen = false;
    size_t next = 0;
    // Sixty frames run past the latest transition used, at frame 35. The bookkeeping is called on
    // frames without a transition too, because time between presses passes through these calls.
    for (int frame = 0; frame < 60; ++frame) {
        // A transition is taken on an exact match and at most once per frame, so the list must be
        // in strictly rising frame order; a repeated or earlier frame would never match and would
        // block the entries after it.
        if (next < transitions.size() && transitions[next].first == frame) inputState.leftButton = transitions[next++].second;
        frameInputBookkeeping();
        seen = seen || doubleClickFrames == DOUBLE_CLICK_FRAMES;
    }
    return seen;
}

// Both the hold and the pause before the second press must be short: 10 frames pass, 20 do not. In
// the last row the hold from 0 to 20 is too long, but the presses at 25 and 35 still make a pair,
// so a failed attempt must not block the next.
TEST_F(ViewInput, PressReleasePressWithinTheWindowsIsADoubleClick) {
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> transitions;
        bool expected;
    } cases[] = {
        {"10 frames apart", {{0, 1}, {10, 0}, {20, 1}}, true},
        {"20 frames before the second press", {{0, 1}, {10, 0}, {30, 1}}, false},
        {"held past the window", {{0, 1}, {20, 0}, {25, 1}}, false},
        {"a second pair after a held press", {{0, 1}, {20, 0}, {25, 1}, {30, 0}, {35, 1}}, true},
    };
    for (const auto& c : cases) {
        doubleClickFrames = clickCounter = lastLeftButton = 0;
        inputState.leftButton = 0;
        EXPECT_EQ(doubleClicked(c.transitions), c.expected) << c.what;
    }
}

TEST_F(ViewInput, TheWheelGivesAZoomSpeedThatDecays) {
    inputState.scroll = 1;
    float zoom = viewCamera.zoom;
    // One notch gives 0.4 and every later frame keeps 0.8 of the speed, so 0.4 x 0.8 = 0.32. The
    // scroll count must be back at 0 after the first call, or the notch would be added again on
    // each frame.
    for (float speed : {0.4f, 0.32f, 0.256f, 0.2048f}) {
        frameInputBookkeeping();
        EXPECT_EQ(inputState.scroll, 0);
        EXPECT_FLOAT_EQ(zoomSpeed, speed);
        EXPECT_NEAR(viewCamera.zoom - zoom, speed, 1e-5f);
        zoom = viewCamera.zoom;
    }

    // Short steps do not damp.
    zoomSpeed = 0.0f;
    // At half a step the notch gives 0.4 x 0.5 = 0.2, the speed stays there, and the zoom moves by
    // 0.2 x 0.5 = 0.1 a frame.
    timeDt() = 0.5f;
    inputState.scroll = 1;
    for (int frame = 0; frame < 3; ++frame) {
        zoom = viewCamera.zoom;
        frameInputBookkeeping();
        EXPECT_FLOAT_EQ(zoomSpeed, 0.2f);
        EXPECT_NEAR(viewCamera.zoom - zoom, 0.1f, 1e-5f);
    }
}

TEST_F(ViewInput, ARightButtonDragTurnsFourUnitsPerPixel) {
    inputState.rightButton = 1;
    inputState.mouseX = 100;
    inputState.mouseY = 50;
    // The first frame with the button down takes 100, 50 as the start of the drag; turning from
    // the earlier 0, 0 would add 400 to the yaw. The next move, 10 and -3 pixels, gives 40 and
    // -12.
    frameInputBookkeeping();
    EXPECT_EQ(dragState, 1);
    inputState.mouseX = 110;
    inputState.mouseY = 47;
    frameInputBookkeeping();
    EXPECT_EQ(viewCamera.yaw, 512 + 40);
    EXPECT_EQ(viewCamera.pitch, -128 - 12);
    frameInputBookkeeping();  // no move, no turn
    EXPECT_EQ(viewCamera.yaw, 552);
    inputState.rightButton = 0;
    frameInputBookkeeping();
    EXPECT_EQ(dragState, 0);
}

// With CAMERA 1 during a run the script owns the camera: no orbit and no follow, but the wheel and
// the drag still act.
TEST_F(ViewInput, TheScriptsCameraStopsOrbitAndFollow) {
    world({5, 6, 7});
    scene->currentObject = 0;
    runControl.running = 1;
    playerParamSet(PARAM_CAMERA, 1);
    viewCamera.eye = {1, 2, 3};
    viewCamera.target = {4, 5, 6};
    inputState.scroll = -1;
    // The first call starts the drag at x 0 and the second sees 2 pixels, so the yaw becomes 512 +
    // 8 = 520.
    inputState.rightButton = 1;
    frameInputBookkeeping();
    inputState.mouseX = 2;
    frameInputBookkeeping();
    EXPECT_EQ(orbitCalls, 0);
    expectVec(viewCamera.eye, {1, 2, 3}, "eye");
    expectVec(viewCamera.target, {4, 5, 6}, "target");
    EXPECT_LT(viewCamera.zoom, 10.0f);
    EXPECT_EQ(viewCamera.yaw, 520);

    playerParamSet(PARAM_CAMERA, 0);
    frameInputBookkeeping();
    EXPECT_EQ(orbitCalls, 1);
    expectVec(viewCamera.target, {5, 6, 7}, "target after CAMERA 0");
}

// The rows show how an index out of range is treated. World index 7 with two objects is reset to
// 0, and so is a negative added index, which then aims at world object 0 or, with no world, at the
// origin. An added index equal to the count is kept and aims at the origin. With plants selected
// the index runs over the plants, and one past their end leaves index and target alone.
TEST_F(ViewInput, TheOrbitFollowsTheCurrentObject) {
    const Vec3 offset{0.5f, 0, 0};
    const Vec3 unchanged{100, 100, 100};
    const struct {
        const char* what;
        int32_t kind;
        int32_t current;
        bool worlds, emptyWorld0, addeds, plants;
        Vec3 target;  // before the offset; `unchanged` keeps the old target
        int32_t currentAfter;
    } cases[] = {
        {"world object", 0, 1, true, false, true, false, {2, 0, 0}, 1},
        {"world index beyond the count", 0, 7, true, false, false, false, {1, 0, 0}, 0},
        {"empty world slot", 0, 0, true, true, false, false, unchanged, 0},
        {"no objects", 0, 0, false, false, false, false, unchanged, 0},
        {"added object", 1, 1, true, false, true, false, {20, 0, 0}, 1},
        {"the added count", 1, 2, true, false, true, false, {0, 0, 0}, 2},
        {"negative added index", 1, -3, true, false, true, false, {1, 0, 0}, 0},
        {"negative added index, no world", 1, -3, false, false, true, false, {0, 0, 0}, 0},
        {"added kind, no added objects", 1, 0, true, false, false, false, unchanged, 0},
        {"plant", 0, 1, true, false, true, true, {0, 9, 0}, 1},
        {"plant beyond the list", 0, 2, true, false, true, true, unchanged, 2},
    };
    for (const auto& c : cases) {
        scene = installTestScene();
        TestScene::plants.clear();
        if (c.worlds) {
            world({1, 0, 0}, !c.emptyWorld0);
            world({2, 0, 0});
        }
        if (c.addeds) {
            added({10, 0, 0});
            added({20, 0, 0});
        }
        if (c.plants) {
            TestScene::plants = {{0, 8, 0}, {0, 9, 0}};
            scene->plantCount = 2;
        }
        plantSelection = c.plants;
        currentObjectKind = c.kind;
        scene->currentObject = c.current;
        viewCamera.targetOffset = offset;
        viewCamera.target = unchanged;
        frameInputBookkeeping();
        // The offset is expected where the target was set: (2, 0, 0) gives (2.5, 0, 0), while a
        // kept target stays at 100. Testing x alone is enough because no object sits at x 100.
        const Vec3 target = c.target.x == unchanged.x ? unchanged : add(c.target, offset);
        expectVec(viewCamera.target, target, c.what);
        expectVec(viewCamera.eye, add(ORBIT, target), c.what);
        EXPECT_EQ(scene->currentObject, c.currentAfter) << c.what;
    }
}

// Object numbers from 0 up index the added objects, and a focus number of -3 names the second
// clone. The scene mode wins over object numbers and focus point. With a clone, a focus point or
// the follow mode the eye is the target plus the follow offset: (0, 4, 0) + (0, 0, -5) = (0, 4,
// -5).
TEST_F(ViewInput, TheCameraIsPlacedFromTheScriptsSettings) {
    added({1, 0, 0});
    added({2, 0, 0});
    TestScene::clones = {{0, 3, 0}, {0, 4, 0}};
    scene->cameraEye = {7, 7, 7};
    scene->cameraTarget = {8, 8, 8};
    const Vec3 follow{0, 0, -5};
    const Vec3 startEye{50, 50, 50};
    const Vec3 startTarget{50, 50, 60};
    const struct {
        const char* what;
        int32_t mode, cameraObject, focusObject, focusPointSet;
        Vec3 eye, target;
    } cases[] = {
        {"the scene's camera", CAMERA_MODE_SCENE, 0, 0, 1, {7, 7, 7}, {8, 8, 8}},
        {"added objects", 0, 1, 0, 0, {2, 0, 0}, {1, 0, 0}},
        {"a clone", 0, -1, -3, 0, {0, 4, -5}, {0, 4, 0}},
        {"the focus point", 0, 0, -1, 1, {0, 0, 4}, {0, 0, 9}},
        {"following", CAMERA_MODE_FOLLOW, -1, 1, 0, {2, 0, -5}, {2, 0, 0}},
        {"numbers that name nothing", 0, 2, -10, 0, startEye, startTarget},
    };
    for (const auto& c : cases) {
        cameraPlacement = cameraPlacementDefaults();
        cameraPlacement.cameraMode = c.mode;
        cameraPlacement.cameraObject = c.cameraObject;
        cameraPlacement.focusObject = c.focusObject;
        cameraPlacement.focusPointSet = c.focusPointSet;
        cameraPlacement.focusPoint = {0, 0, 9};
        cameraPlacement.followOffset = follow;
        // These start values match no object, so the last row can show that numbers out of range
        // leave the camera as it was, with the copies still filled in.
        viewCamera.eye = startEye;
        viewCamera.target = startTarget;
        frameCameraPlacement();
        expectVec(viewCamera.eye, c.eye, c.what);
        expectVec(viewCamera.target, c.target, c.what);
        expectVec(cameraPlacement.cameraEyeCopy, c.eye, c.what);
        expectVec(cameraPlacement.cameraTargetCopy, c.target, c.what);
    }
}

// The view puts the eye at the origin and the target straight ahead at its distance; the scene's
// adjustment applies after it.
TEST_F(ViewInput, TheViewMatrixLooksFromTheEyeAtTheTarget) {
    // The eye comes out at (1, 2, 3) + (0, 0, -10) = (1, 2, -7), so the target lies 10 ahead along
    // positive z.
    cameraPlacement.focusPointSet = 1;
    cameraPlacement.focusPoint = {1, 2, 3};
    cameraPlacement.followOffset = {0, 0, -10};
    frameCameraPlacement();
    expectVec(transform({1, 2, -7}, viewMatrix), {0, 0, 0}, "eye");
    const Vec3 t = transform({1, 2, 3}, viewMatrix);
    EXPECT_NEAR(t.x, 0.0f, 1e-5f);
    EXPECT_NEAR(t.y, 0.0f, 1e-5f);
    EXPECT_NEAR(t.z, 10.0f, 1e-5f);

    // This doubles z and then adds 1, so 10 becomes 21. Applied before the view it would give 3 x
    // 2 + 1 + 7 = 14, so the check also proves the order.
    scene->viewAdjustment = Mat4{{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 1, 1}};
    frameCameraPlacement();
    EXPECT_NEAR(transform({1, 2, 3}, viewMatrix).z, 21.0f, 1e-5f);
}

}  // namespace
