// The orbit camera: the orbit offset, the wheel zoom and its inertia, the follow rules, the overrides
// of the full update with the view and derived matrices it leaves on the device; the side-plane test;
// a scene's stored view and reflection flag.

#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "player/window/input_state.h"
#include "player/run/run_control.h"
#include "player/window/view_camera.h"
#include "player/window/view_input.h"
#include "render/camera.h"
#include "render/drawing/draw_device.h"
#include "render/editing_state.h"
#include "render/scene_view.h"
#include "scene/scene_context.h"
#include "device_test_support.h"
#include "render_test_support.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

void expectVec(const Vec3& v, float x, float y, float z, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-3f) << what;
    EXPECT_NEAR(v.y, y, 1e-3f) << what;
    EXPECT_NEAR(v.z, z, 1e-3f) << what;
}

void expectMat(const Mat4& a, const Mat4& b, const char* what) {
    for (int32_t k = 0; k < 16; ++k) EXPECT_NEAR(a.m[k], b.m[k], 1e-5f) << what << " element " << k;
}

class Camera : public RecordedDevice {
protected:
    void SetUp() override {
        RecordedDevice::SetUp();
        drawDeviceUse(dev.get());
        devViewportFull(*dev);
        devSetProjection(*dev, 640, 480);
        guard = std::make_unique<SceneCameraGuard>();
        viewCamera = ViewCamera{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 10.0f, 0, 0};
        cameraPlacement = cameraPlacementDefaults();
        cameraZoomInertia = 0.0f;
        inputState.scroll = 0;
        runControl.running = 0;
        addedSelectionMode = 0;
        cameraPositionMode = 0;
        timeDt() = 1.0f;
    }
    void TearDown() override {
        guard.reset();
        drawDeviceUse(nullptr);
        RecordedDevice::TearDown();
    }
    std::unique_ptr<SceneCameraGuard> guard;
};

}  // namespace

// The cases of the camera's contract, each from a fresh camera (yaw 0, pitch 0, zoom 10, target and
// offset at the origin, no selection, dt 1).
TEST_F(Camera, EdgeCases) {
    MeshPtr w0 = makeObject({1, 2, 3}), w1 = makeObject({4, 5, 6}), w2 = makeObject({7, 8, 9});
    MeshPtr a0 = makeObject({-1, 0, 0}), a1 = makeObject({-2, 0, 0});
    const struct Row {
        const char* name;
        std::function<void()> run;
    } rows[] = {
        {"yaw 512 is 45 degrees",
         [] {
             viewCamera.yaw = 512;
             cameraComputeDirection();
             expectVec(viewCamera.eye, 7.071f, 0, 7.071f, "eye");
         }},
        {"pitch 1024 is a quarter turn up",
         [] {
             viewCamera.pitch = 1024;
             cameraComputeDirection();
             expectVec(viewCamera.eye, 0, 10, 0, "eye");
         }},
        {"a distance below 0.5 is raised and stored back",
         [] {
             viewCamera.zoom = 0.2f;
             cameraComputeDirection();
             EXPECT_FLOAT_EQ(viewCamera.zoom, 0.5f);
             expectVec(viewCamera.eye, 0, 0, 0.5f, "eye");
         }},
        {"position mode raises the main distance but uses its own unchanged",
         [] {
             viewCamera.zoom = 0.2f;
             cameraPositionMode = 1;
             cameraTheta = 1024;  // a quarter turn toward +X
             cameraPhi = 0;
             cameraPositionZoom = 0.2f;
             cameraComputeDirection();
             EXPECT_FLOAT_EQ(viewCamera.zoom, 0.5f);
             expectVec(viewCamera.eye, 0.2f, 0, 0, "eye");
         }},
        {"the wheel adds 0.4 at dt 1, then the inertia decays by 0.8",
         [] {
             inputState.scroll = 1;
             cameraFollowTarget();
             EXPECT_EQ(inputState.scroll, 0);
             EXPECT_FLOAT_EQ(cameraZoomInertia, 0.32f);
             EXPECT_FLOAT_EQ(viewCamera.zoom, 10.4f);
             cameraFollowTarget();
             EXPECT_FLOAT_EQ(viewCamera.zoom, 10.72f);
             inputState.scroll = -1;
             cameraFollowTarget();  // 0.256 - 0.4: nearer
             EXPECT_NEAR(viewCamera.zoom, 10.72f - 0.144f, 1e-5f);
         }},
        {"CAMERA 1 during a run zooms but does not follow",
         [&] {
             setWorldObjects({&*w0});
             runControl.running = 1;
             playerParamSet(PARAM_CAMERA, 1);
             viewCamera.eye = {1, 1, 1};
             viewCamera.target = {5, 5, 5};
             inputState.scroll = 1;
             cameraFollowTarget();
             EXPECT_FLOAT_EQ(viewCamera.zoom, 10.4f);
             expectVec(viewCamera.target, 5, 5, 5, "target");
             expectVec(viewCamera.eye, 1, 1, 1, "eye");
             playerParamSet(PARAM_CAMERA, 0);  // the viewer follows again
             cameraFollowTarget();
             expectVec(viewCamera.target, 1, 2, 3, "target");
         }},
        {"world selection 5 of three objects becomes 0",
         [&] {
             setWorldObjects({&*w0, &*w1, &*w2});
             mainScene.selectedObject = 5;
             viewCamera.targetOffset = {0, 1, 0};
             viewCamera.eye = {0, 0, 10};
             cameraFollowTarget();
             EXPECT_EQ(mainScene.selectedObject, 0);
             expectVec(viewCamera.target, 1, 3, 3, "target");
             expectVec(viewCamera.eye, 1, 3, 13, "eye");
         }},
        {"added selection equal to the count targets the offset",
         [&] {
             setAddedObjects({&*a0, &*a1});
             addedSelectionMode = 1;
             mainScene.selectedObject = 2;
             viewCamera.targetOffset = {0, 1, 0};
             cameraFollowTarget();
             EXPECT_EQ(mainScene.selectedObject, 2);
             expectVec(viewCamera.target, 0, 1, 0, "target");
             mainScene.selectedObject = 1;
             cameraFollowTarget();
             expectVec(viewCamera.target, -2, 1, 0, "target");
             mainScene.selectedObject = 3;  // beyond the count: back to 0, world object 0 when one exists
             cameraFollowTarget();
             EXPECT_EQ(mainScene.selectedObject, 0);
             expectVec(viewCamera.target, 0, 1, 0, "target");
         }},
        {"without objects the kept target gets the offset again on every call",
         [] {
             viewCamera.target = {1, 0, 0};
             viewCamera.targetOffset = {0, 1, 0};
             cameraFollowTarget();
             cameraFollowTarget();
             expectVec(viewCamera.target, 1, 2, 0, "target");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SceneCameraGuard each;
        viewCamera = ViewCamera{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 10.0f, 0, 0};
        row.run();
    }
}

// While a secondary scene is current the follow zooms and follows in that scene's record, and the
// orbit still reads the main scene's angles and distance.
TEST_F(Camera, SecondarySceneKeepsItsOwnZoomAndSelection) {
    std::unique_ptr<SceneContext> other(sceneAllocate());
    MeshPtr mine = makeObject({0, 0, 9});
    other->worldObjects[0] = &*mine;
    other->worldCount = 1;
    other->selectedObject = 4;
    other->cameraZoom = 3;
    mainScene.selectedObject = 7;
    currentScene = other.get();
    EXPECT_EQ(cameraOrbitOf(other.get()).zoom, &other->cameraZoom);
    EXPECT_EQ(cameraOrbitOf(&mainScene).zoom, &viewCamera.zoom);
    inputState.scroll = 1;
    cameraComputeDirection();
    cameraFollowTarget();
    EXPECT_FLOAT_EQ(other->cameraZoom, 3.4f);
    EXPECT_FLOAT_EQ(viewCamera.zoom, 10.0f);
    EXPECT_EQ(other->selectedObject, 0);
    EXPECT_EQ(mainScene.selectedObject, 7);
    expectVec(viewCamera.target, 0, 0, 9, "target");
    expectVec(viewCamera.eye, 0, 0, 19, "eye");  // the main scene's orbit (zoom 10) around it
    currentScene = &mainScene;
}

TEST_F(Camera, FullUpdateOverridesStoreTheCameraAndSetTheMatrices) {
    MeshPtr a0 = makeObject({3, 0, 0}), a1 = makeObject({0, 4, 0});
    setAddedObjects({&*a0, &*a1});
    addedSelectionMode = 1;
    mainScene.selectedObject = 2;  // the count: the follow targets the origin, no added target
    mainScene.cloneSlots[3].position[0] = 7;
    mainScene.cloneSlots[3].position[1] = 8;
    mainScene.cloneSlots[3].position[2] = 9;
    cameraPlacement.followOffset = {0, 0, 5};

    // A clone target: focusClone 3 stores -5; the eye sits at the clone plus the offset.
    cameraPlacement.focusObject = -5;
    cameraApplySettings();
    expectVec(viewCamera.target, 7, 8, 9, "clone target");
    expectVec(viewCamera.eye, 7, 8, 14, "clone eye");
    expectVec(mainScene.cameraEye, 7, 8, 14, "stored eye");
    expectVec(mainScene.cameraTarget, 7, 8, 9, "stored target");
    expectVec(cameraPlacement.cameraEyeCopy, 7, 8, 14, "applied eye");
    // A clone number of 16384 or more is ignored: the orbit eye (zoom 10 on +Z) stays.
    cameraPlacement.focusObject = -2 - 16384;
    cameraApplySettings();
    expectVec(viewCamera.target, 0, 0, 0, "far clone target");
    expectVec(viewCamera.eye, 0, 0, 10, "far clone eye");

    // The selection names an added object: it is the target whatever the selection mode says.
    cameraPlacement.focusObject = -1;
    addedSelectionMode = 0;
    mainScene.selectedObject = 1;
    cameraApplySettings();
    expectVec(viewCamera.target, 0, 4, 0, "selected added");

    // Track 666: the scene's stored camera, written back as it was.
    cameraPlacement.cameraMode = CAMERA_MODE_SCENE;
    mainScene.cameraEye = {1, 2, 3};
    mainScene.cameraTarget = {4, 5, 6};
    cameraApplySettings();
    expectVec(viewCamera.eye, 1, 2, 3, "stored eye");
    expectVec(viewCamera.target, 4, 5, 6, "stored target");
    expectVec(mainScene.cameraEye, 1, 2, 3, "written eye");

    // The view and the five derived matrices from the device's kept matrices.
    Mat4 view;
    mat4ViewFromDir(view, {1, 2, 3}, {3, 3, 3}, cameraPlacement.cameraRoll);
    expectMat(viewMatrix, view, "viewMatrix");
    expectMat(dev->cameraView, view, "device view");
    Mat4 wv, wvp, wvps, vp, vps;
    mat4Multiply(wv, dev->objectMatrix, view);
    mat4Multiply(wvp, wv, dev->mainProjection);
    mat4Multiply(wvps, wvp, dev->screenMap);
    mat4Multiply(vp, view, dev->mainProjection);
    mat4Multiply(vps, vp, dev->screenMap);
    expectMat(matWorldView, wv, "matWorldView");
    expectMat(matWorldViewProj, wvp, "matWorldViewProj");
    expectMat(matWorldViewProjViewport, wvps, "matWorldViewProjViewport");
    expectMat(matViewProj, vp, "matViewProj");
    expectMat(matViewProjViewport, vps, "matViewProjViewport");
}

TEST_F(Camera, SidePlanesOfTheViewPyramid) {
    devSetView(*dev, Mat4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}});
    std::unique_ptr<Vec3[]> corners(devFrustumPoints(*dev));
    // The centre of view is in front of every side plane; a point far off to one side is behind one.
    int32_t behind = 0;
    for (int32_t face = 0; face < 4; ++face) {
        EXPECT_FALSE(testPointBehindFacePlane(face, {0, 0, 5}, corners.get())) << face;
        behind += testPointBehindFacePlane(face, {100, 0, 5}, corners.get());
    }
    EXPECT_EQ(behind, 1);
    // A point on a side plane (a frustum corner pushed along its ray) counts as behind that plane.
    const Vec3 c1 = corners[1];
    const Vec3 onPlane{c1.x * 4, c1.y * 4, c1.z * 4};
    EXPECT_TRUE(testPointBehindFacePlane(0, onPlane, corners.get()));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(testPointBehindFacePlane(1, {nan, 0, 5}, corners.get()));
    corners[2] = corners[1];  // a degenerate face: every point behind
    EXPECT_TRUE(testPointBehindFacePlane(0, {0, 0, 5}, corners.get()));
    EXPECT_FALSE(testPointBehindFacePlane(4, {100, 0, 5}, corners.get()));
}

TEST_F(Camera, SceneViewMatricesAndReflectionFlag) {
    SceneContext& s = mainScene;
    setSceneViewMatrices(&s, {1, 2, 3}, {4, 2, 3});
    Mat4 lookAt;
    mat4ViewFromDir(lookAt, {1, 2, 3}, {3, 0, 0}, 0.0f);
    expectMat(s.sceneView, lookAt, "identity transform");
    expectVec(s.cameraEye, 1, 2, 3, "stored eye");
    expectVec(s.cameraTarget, 4, 2, 3, "stored target");
    mat4AddTranslation(s.viewTransform, 0, 0, 7);
    setSceneViewMatrices(&s, {1, 2, 3}, {4, 2, 3});
    Mat4 moved;
    mat4Multiply(moved, lookAt, s.viewTransform);
    expectMat(s.sceneView, moved, "look-at x transform");

    for (const auto& [value, stored] : {std::pair{257, 1}, {256, 0}, {1, 1}, {-1, 255}}) {
        setReflectionPlaneFlag(&s, value);
        EXPECT_EQ(s.reflectionPlaneFlag, stored) << value;
    }
}
