// The camera, view, target and picking built-ins on the recording device: the placements and their
// orbit, the focal distance formulas, the matrices handed out, the target steps and the box tests.

#include "../scene_object_fixture.h"

#include "builtins/scene/camera/camera_view.h"
#include "builtins/scene/scene_handlers.h"
#include "host/builtin_table.h"
#include "device/render_device.h"
#include "device/view_matrices.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"
#include "physics/physics_probes.h"
#include "player/frame/frame_drive.h"
#include "player/window/input_state.h"
#include "player/window/view_camera.h"
#include "player/window/view_input.h"
#include "render/camera.h"
#include "render/drawing/draw_device.h"
#include "render/editing_state.h"
#include "render/effects/builtin_effect_table.h"
#include "render/effects/builtin_effect_texts.h"
#include "render/effects/effect_creation.h"
#include "render/effects/effect_registry.h"
#include "render/frame/frame_backdrop.h"
#include "render/frame/whole_frame.h"
#include "scene/builtin_effects.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Args = BuiltinArgs;

// Fixture that runs the camera built-ins against a RenderDevice made through the recording
// creator, with a view of 1024 by 768. The camera state lives in globals, so SetUp puts it in a
// known state before each test and the tests read the same globals to see what a built-in did.
class CameraScene : public SceneObjects {
protected:
    void SetUp() override {
        SceneObjects::SetUp();
        // The creator has to be switched before devCreateOrResize runs, so that the device's
        // creation goes through the recorder instead of the real one.
        useRecordingCreator(&log);
        dev = std::make_unique<RenderDevice>();
        ASSERT_EQ(devCreateOrResize(*dev, 1024, 768), 1);
        drawDeviceUse(dev.get());
        // The view size is global and outlives the test, so the old values are kept here for
        // TearDown. Several expected values below follow from 1024 by 768, such as the screen
        // centre 512, 384.
        keptWidth = viewWidth;
        keptHeight = viewHeight;
        viewWidth = 1024;
        viewHeight = 768;
        // Placement, view camera, modes, view matrix and pick are all reset, so a test cannot pass
        // or fail on what an earlier one left behind.
        cameraPlacement = cameraPlacementDefaults();
        viewCamera = ViewCamera{};
        cameraPositionMode = 0;
        addedSelectionMode = 0;
        mat4Identity(viewMatrix);
        pointerPick = PointerPick{};
    }
    // The order matters: the main scene and the drawing code drop their pointers to the device
    // before it is destroyed, and the real creator returns only after the recorded device is gone.
    // The base fixture is torn down last, mirroring SetUp.
    void TearDown() override {
        watchStates(false);
        mainScene.device = nullptr;
        drawDeviceUse(nullptr);
        dev.reset();
        useRealCreator();
        viewWidth = keptWidth;
        viewHeight = keptHeight;
        cameraPlacement = cameraPlacementDefaults();
        SceneObjects::TearDown();
    }

    // Places an added object by both its position and its world matrix, so code that reads either
    // one finds the same point. Returns the number the built-ins take as n.
    int32_t addedAt(Vec3 p) {
        MeshObject* o = object("a");
        o->position = p;
        mat4Identity(o->worldMatrix);
        mat4AddTranslation(o->worldMatrix, p.x, p.y, p.z);
        return addAdded(o);
    }
    // The camera placed at eye looking at target, with the screen's viewport and projection.
    void look(Vec3 eye, Vec3 target) {
        callInt("int renderSettings()");
        // The first number given to each Args call is the argument's place in the declaration,
        // counted from 0, so x, y and z go to 0, 1 and 2.
        callInt("int setCamera(float x,float y,float z)", Args().f(0, eye.x).f(1, eye.y).f(2, eye.z));
        callInt("int setTarget(float x,float y,float z)", Args().f(0, target.x).f(1, target.y).f(2, target.z));
    }

    // Declared before dev, so it is also destroyed after it: the recorder is handed this log's
    // address and the device must not outlive it.
    D3D11CallLog log;
    std::unique_ptr<RenderDevice> dev;
    int32_t keptWidth = 0, keptHeight = 0;
};

// The default tolerance of 0.01 suits expected values written with two decimals; pass a smaller
// one where the expected value is computed.
void expectVec(const Vec3& v, float x, float y, float z, float tol = 0.01f) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

TEST_F(CameraScene, ViewUpdatePlacesTheEyeOnTheOrbitAroundTheFocus) {
    const int32_t n = addedAt(Vec3{1, 2, 3});
    ASSERT_EQ(callInt("int focusAdded(int n)", Args().i(0, n)), 0);
    callInt("int camera(int xdep,int ydep,int zoom)", Args().i(0, 512).i(1, -128).i(2, 15));
    EXPECT_FLOAT_EQ(callFloat("float getZoomCamera()"), 15.0f);
    callInt("int cameraViewUpdate()");
    // The offsets fit a distance of 15 at 45 degrees around and 11.25 degrees up: 15 * cos(11.25)
    // * sin(45) = 10.40 along x and z, and 15 * sin(11.25) = 2.93 along y. The negative y offset
    // is upward, because the world's y points down. The focus (1, 2, 3) is then added.
    expectVec(viewCamera.eye, 1 + 10.40f, 2 - 2.93f, 3 + 10.40f);
    expectVec(viewCamera.target, 1, 2, 3);
    expectVec(cameraPlacement.cameraEyeCopy, 11.40f, -0.93f, 13.40f);
    // The view reached the device, built from eye and target.
    Mat4 expected;
    cameraBuildView(expected, viewCamera.eye, viewCamera.target, 0.0f, true);
    for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(dev->cameraView.m[k], expected.m[k]) << k;

    // A zoom below 0.5 is raised and stored.
    callInt("int setZoom(float zoom)", Args().f(0, 0.1f));
    // The zoom is read back only after the update, so this holds for the pair of calls and does
    // not tell which of the two raises 0.1 to 0.5.
    callInt("int cameraViewUpdate()");
    EXPECT_FLOAT_EQ(callFloat("float getZoomCamera()"), 0.5f);

    // Position mode: theta 90 puts the eye 10 along x from the target.
    callInt("int cameraPosition(float theta,float phi,float zoom,float roll)", Args().f(0, 90).f(1, 0).f(2, 10).f(3, 0));
    callInt("int cameraViewUpdate()");
    expectVec(viewCamera.eye, 11, 2, 3);
    callInt("int unSetCameraPosition()");
}

// Checks which target wins when several are set. The track offset (0, 5, 0) stays in force
// throughout, so in the cases that check the eye it is the target plus 5 in y.
TEST_F(CameraScene, FocusPointTrackAndCloneTargets) {
    const int32_t n = addedAt(Vec3{4, 0, 0});
    callInt("int focusAdded(int n)", Args().i(0, n));
    callInt("int cameraTrack(float x,float y,float z)", Args().f(0, 0).f(1, 5).f(2, 0));
    // The point is set after the object at (4, 0, 0) and takes its place as target: the eye
    // becomes (1, 2 + 5, 3).
    callInt("int focusXYZ(float x,float y,float z)", Args().f(0, 1).f(1, 2).f(2, 3));
    callInt("int cameraViewUpdate()");
    expectVec(viewCamera.target, 1, 2, 3);
    expectVec(viewCamera.eye, 1, 7, 3);

    // -2 targets clone 0 (eye at the track offset from it); -1 goes back to the focus object.
    scene->cloneSlots[0].position[0] = 9;
    scene->cloneSlots[0].position[1] = 8;
    scene->cloneSlots[0].position[2] = 7;
    ASSERT_EQ(callInt("int targetAdded(int n)", Args().i(0, -2)), 0);
    // The view camera is checked only after this call, since targetAdded chooses the target and
    // this one brings the view camera to it.
    callInt("int resetCameraTargetVIEW()");
    expectVec(viewCamera.target, 9, 8, 7);
    expectVec(viewCamera.eye, 9, 13, 7);
    callInt("int targetAdded(int n)", Args().i(0, -1));
    callInt("int resetCameraTargetVIEW()");
    // The target is the object from focusAdded at (4, 0, 0), not the point (1, 2, 3) that focusXYZ
    // set later.
    expectVec(viewCamera.target, 4, 0, 0);
}

// Covers two separate ways back: setCameraV is undone by retrieveCameraTarget2, and setOwnView by
// retrieveCameraTarget. Both must return to the eye (1, 1, 1) set by look.
TEST_F(CameraScene, SavedAndLastViewsComeBack) {
    look(Vec3{1, 1, 1}, Vec3{0, 0, 0});
    Floats v(0);
    v.f[0] = 5;
    ASSERT_EQ(callInt("int setCameraV(vector camera)", Args().vec(0, v.f)), 0);
    EXPECT_EQ(cameraPlacement.cameraMode, 666);
    EXPECT_FLOAT_EQ(scene->cameraEye.x, 5);
    // The view camera gets a position that is neither the old eye nor the new one, so finding (1,
    // 1, 1) afterwards proves that the saved view was written back.
    viewCamera.eye = Vec3{-3, -3, -3};
    callInt("int retrieveCameraTarget2()");
    expectVec(viewCamera.eye, 1, 1, 1);
    EXPECT_EQ(cameraPlacement.cameraMode, 0);

    // setOwnView keeps the view it replaces for retrieveCameraTarget.
    Floats c(0), t(0);
    c.f[2] = -20;
    ASSERT_EQ(callInt("int setOwnView(vector camera,vector target,float roll)", Args().vec(0, c.f).vec(1, t.f).f(2, 0)), 0);
    expectVec(viewCamera.eye, 0, 0, -20);
    callInt("int retrieveCameraTarget()");
    expectVec(viewCamera.eye, 1, 1, 1);
    // The scene keeps its own eye beside the view camera's, and the restore has to bring back
    // both.
    expectVec(scene->cameraEye, 1, 1, 1);
}

TEST_F(CameraScene, AddedAxisRowsTrackBehindTheObjectAndCheckTheNumber) {
    MeshObject* o = object("turned");
    o->rotation = Vec3{0, 90, 0};
    const int32_t n = addAdded(o);
    ASSERT_EQ(callInt("int camerAddedZ(int add)", Args().i(0, n)), 0);
    Mat4 r;
    mat4Identity(r);
    mat4RotateEulerDeg(r, 0, 90, 0);
    // The third row of the rotation is the object's own z axis in world space, and its negative
    // puts the camera on the opposite side. The expected values come from the same rotation
    // routine, so the test does not fix the sense of rotation itself.
    expectVec(cameraPlacement.followOffset, -r.m[8], -r.m[9], -r.m[10], 1e-5f);
    EXPECT_EQ(cameraPlacement.cameraMode, 1);
    EXPECT_EQ(scene->selectedObject, n);
    Floats dir;
    ASSERT_EQ(callInt("int cameraObjectX(int add,vector dir)", Args().i(0, n).vec(1, dir.f)), 0);
    EXPECT_NEAR(dir.f[0], r.m[0], 1e-6);

    // Numbers that name no object change nothing.
    const CameraPlacement before = cameraPlacement;
    // The numbers 5, 7 and 3 lie past the one added object, and focus gets 0 while this test adds
    // no world object. For targetAdded, -1 and -2 have meanings of their own; -16386 is 16384
    // below -2, which names clone 0, and is refused. focusAdded refuses -1, which targetAdded
    // accepts.
    const struct {
        const char* declaration;
        int32_t n;
    } refused[] = {{"int camerAddedX(int add)", 5},   {"int focusAdded(int n)", -1},
                   {"int focus(int n)", 0},           {"int cameraAdded(int n)", 7},
                   {"int targetAdded(int n)", -16386}, {"int targetAdded(int n)", 3}};
    for (const auto& c : refused) EXPECT_EQ(callInt(c.declaration, Args().i(0, c.n)), -1) << c.declaration << c.n;
    // Built without a fill value, so untouched() can tell whether the refused call wrote to the
    // script's vector.
    Floats untouched;
    EXPECT_EQ(callInt("int cameraObjectY(int add,vector dir)", Args().i(0, 9).vec(1, untouched.f)), -1);
    EXPECT_TRUE(untouched.untouched());
    EXPECT_EQ(std::memcmp(&before, &cameraPlacement, sizeof before), 0);
}

// The setFov results equal half the view height divided by the tangent of half the angle: 384 /
// tan(45) = 384 and 384 / tan(30) = 665.1. setDistanceToScreen stores its value as given.
TEST_F(CameraScene, FocalDistanceFormulas) {
    const struct {
        const char* declaration;
        float value;
        int32_t width;
        float focal;
    } cases[] = {
        {"int setFov(float fov)", 90, 1024, 384.0f},
        {"int setFov(float fov)", 60, 1024, 665.1f},
        {"int setDistancePerspective(float d)", -1, 1920, 768.0f},
        {"int setDistancePerspective(float d)", 960, 960, 480.0f},
        {"int setDistanceToScreen(float dist)", 123, 1024, 123.0f},
    };
    for (const auto& c : cases) {
        // Only the width changes between cases, while the height stays 768. It is set before the
        // call so that a formula using the width sees the new value; TearDown restores the global.
        viewWidth = c.width;
        callInt(c.declaration, Args().f(0, c.value));
        EXPECT_NEAR(callFloat("float getDistanceToScreen()"), c.focal, 0.05f) << c.declaration << " " << c.value;
    }
    callInt("int setNearFar(float near,float far)", Args().f(0, 0.5f).f(1, 900));
    EXPECT_FLOAT_EQ(callFloat("float near()"), 0.5f);
    EXPECT_FLOAT_EQ(callFloat("float far()"), 900.0f);
}

TEST_F(CameraScene, MatricesGoOutTransposedAndRoundTrip) {
    look(Vec3{3, -4, -10}, Vec3{0, 0, 0});
    Floats a, b;
    callInt("int getView(matrix m)", Args().vec(0, a.f));
    callInt("int loadView(matrix m)", Args().vec(0, b.f));
    for (int k = 0; k < 16; ++k) EXPECT_EQ(a.f[k], b.f[k]);
    // One element off the diagonal shows the transposition: index 1 in the script's matrix is row
    // 0, column 1, which the engine keeps at index 4.
    EXPECT_FLOAT_EQ(a.f[1], dev->cameraView.m[4]);
    callInt("int getViewport(matrix m)", Args().vec(0, a.f));
    callInt("int loadViewport(matrix m)", Args().vec(0, b.f));
    for (int k = 0; k < 16; ++k) EXPECT_EQ(a.f[k], b.f[k]);

    // A view handed in comes back out unchanged.
    Floats in(0);
    // The pattern is not symmetric: index 1 holds -0.5 and index 4 holds 2.5, so a transposition
    // done on only one of the two ways would show. The values are multiples of 0.5, exact in a
    // float, which allows the strict comparison.
    for (int k = 0; k < 16; ++k) in.f[k] = float(k % 5) - 1.5f;
    callInt("int setMatrixViewForRendering(matrix m)", Args().vec(0, in.f));
    callInt("int setCameraTargetView()");
    Floats out;
    callInt("int getView(matrix m)", Args().vec(0, out.f));
    for (int k = 0; k < 16; ++k) EXPECT_EQ(out.f[k], in.f[k]) << k;
    // The backup taken first puts the camera's view back.
    callInt("int resetViewForRendering()");
    expectVec(viewCamera.eye, 3, -4, -10);
    Mat4 expected;
    cameraBuildView(expected, viewCamera.eye, viewCamera.target, 0.0f, true);
    for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(viewMatrix.m[k], expected.m[k]);
}

TEST_F(CameraScene, ProjectedPointsLandOnTheScreen) {
    look(Vec3{0, 0, -10}, Vec3{0, 0, 0});
    // The point is the camera's target, so it must land in the middle of the view, at 1024 / 2 and
    // 768 / 2.
    const Args centre = Args().f(0, 0).f(1, 0).f(2, 0);
    EXPECT_NEAR(callFloat("float xProj(float x,float y,float z)", centre), 512.0f, 0.01f);
    EXPECT_NEAR(callFloat("float yProj(float x,float y,float z)", centre), 384.0f, 0.01f);
    // The world's y points down: a point above the target (smaller y) is higher on the screen.
    EXPECT_LT(callFloat("float yProj(float x,float y,float z)", Args().f(0, 0).f(1, -1).f(2, 0)), 384.0f);
    // A point in the eye's plane divides by 0: an IEEE result, no trap.
    EXPECT_FALSE(std::isfinite(callFloat("float xProj(float x,float y,float z)", Args().f(0, 1).f(1, 0).f(2, -10))));
}

TEST_F(CameraScene, PlanarProjectionPutsPointsOnThePlane) {
    Floats base(0), m;
    base.f[1] = -10;  // a light above the ground plane y = 0
    ASSERT_EQ(callInt("int planeMatrixProjection(vector base,float a,float b,float c,float d,matrix result)",
                      Args().vec(0, base.f).f(1, 0).f(2, 1).f(3, 0).f(4, 0).vec(5, m.f)),
              0);
    // Script matrices are transposed: a row-vector point q maps to sum_c q[c] * engine[c][r] = script[r][c].
    const float q[4] = {2, -5, 3, 1};
    float p[4];
    for (int r = 0; r < 4; ++r) p[r] = m.f[4 * r] * q[0] + m.f[4 * r + 1] * q[1] + m.f[4 * r + 2] * q[2] + m.f[4 * r + 3] * q[3];
    // The result is homogeneous, so it has to be divided by its fourth component before it can be
    // compared with a point.
    EXPECT_NEAR(p[1] / p[3], 0.0f, 1e-5);
    EXPECT_NEAR(p[0] / p[3], 4.0f, 1e-5);  // along the line from the light through q
}

TEST_F(CameraScene, WorldVectorRowsHandTheObjectBackToItsPlacement) {
    MeshObject* o = object("w");
    // Starts from a mode other than 0, so the check after the call shows that setting the vector
    // resets it.
    o->transformMode = 512;
    const int32_t n = addWorld(o);
    Floats v(0);
    v.f[0] = 6;
    ASSERT_EQ(callInt("int setWorldVectorXYZ(int n,vector v)", Args().i(0, n).vec(1, v.f)), 0);
    EXPECT_EQ(o->transformMode, 0);
    EXPECT_FLOAT_EQ(o->position.x, 6);
    // The number after the only world object just added names nothing, so the call is refused with
    // -1.
    EXPECT_EQ(callInt("int setWorldVectorRXYZ(int n,vector v)", Args().i(0, n + 1).vec(1, v.f)), -1);
    Floats m(0);
    m.f[0] = m.f[5] = m.f[10] = m.f[15] = 1;
    m.f[3] = 7;  // the script's translation x
    ASSERT_EQ(callInt("int setWorldMatrix(int wo,matrix m)", Args().i(0, n).vec(1, m.f)), 0);
    // The script's index 3 is row 0, column 3; transposed it becomes row 3, column 0, which is the
    // engine's index 12. The translation goes to worldMatrix only, and matrixA stays without it.
    EXPECT_FLOAT_EQ(o->worldMatrix.m[12], 7);
    EXPECT_FLOAT_EQ(o->matrixA.m[12], 0);
}

TEST_F(CameraScene, RenderTargetStepsAndSurfaceNumbers) {
    mainScene.device = dev.get();
    watchStates(true);
    const struct {
        int32_t scale;
        // The states are compared as one string, so their order counts as much as their values.
        // The two scales differ only in the third pair, 8,37 against 8,36.
        const char* states;
    } cases[] = {{0, "1,1 9,50038 8,37 1,1"}, {2, "1,1 9,50038 8,36 1,1"}};
    for (const auto& c : cases) {
        // Empties the record first, so that the string read after the call holds only the states
        // of this call.
        takeStates();
        ASSERT_EQ(callInt("int setRenderTarget(int secondary,int scale)", Args().i(0, 50038).i(1, c.scale)), 0);
        EXPECT_EQ(takeStates(), c.states) << c.scale;
    }
    // Scale 2 keeps the screen's aspect, scale 0 the square surface's.
    callInt("int setRenderTargetNoClear(int secondary,int scale)", Args().i(0, 50038).i(1, 0));
    // In a perspective projection the ratio of these two diagonal elements is height over width.
    // For the 1024 by 768 screen that is 0.75, the value scale 2 must give.
    const float square = dev->projection.m[0] / dev->projection.m[5];
    callInt("int setRenderTargetNoClear(int secondary,int scale)", Args().i(0, 50038).i(1, 2));
    EXPECT_NEAR(dev->projection.m[0] / dev->projection.m[5], 768.0f / 1024.0f, 1e-4);
    EXPECT_NE(square, dev->projection.m[0] / dev->projection.m[5]);
    EXPECT_EQ(callInt("int setRenderTarget(int secondary,int scale)", Args().i(0, 50062).i(1, 0)), -1);
    callInt("int restoreRenderTarget()");
    // 13 is the target number in force after a restore; further down, setupSecondarySurface
    // refuses that same number.
    EXPECT_EQ(dev->currentTarget, 13);

    EXPECT_EQ(callInt("int getSurfaceSize(int surf)", Args().i(0, 50038)), dev->secondarySize[0]);
    EXPECT_EQ(callInt("int getSurfaceSize(int surf)", Args().i(0, 50055)), 0);
    // Width and height differ on purpose, so a mix-up of the two shows in the separate queries
    // below.
    ASSERT_EQ(callInt("int setupSecondarySurface(int nt,int w,int h)", Args().i(0, 50040).i(1, 64).i(2, 32)), 0);
    EXPECT_EQ(callInt("int getSecondarySurfaceWidth(int nt)", Args().i(0, 50040)), 64);
    EXPECT_EQ(callInt("int getSecondarySurfaceHeight(int nt)", Args().i(0, 50040)), 32);
    // One rule is broken at a time: a number outside the accepted ones, a width of 0, a height one
    // above 8192, and the number 13.
    const int32_t refused[][3] = {{50062, 64, 64}, {50040, 0, 64}, {50040, 64, 8193}, {13, 64, 64}};
    for (const auto& r : refused)
        EXPECT_EQ(callInt("int setupSecondarySurface(int nt,int w,int h)", Args().i(0, r[0]).i(1, r[1]).i(2, r[2])), -1);
    // The refused calls included two with the valid number 50040, and the size set before them
    // must still stand.
    EXPECT_EQ(callInt("int getSecondarySurfaceWidth(int nt)", Args().i(0, 50040)), 64);
    EXPECT_EQ(callInt("int getSecondarySurfaceWidth(int nt)", Args().i(0, 12)), -1);
}

TEST_F(CameraScene, FrameSwitchesAreStoredAndReset) {
    // The rows depend on their order: renderSkipDraw is first set to 1 and then given 2, which is
    // stored as 0, so the switch is off again when the loop ends. setBackground stores its number
    // unchanged.
    const struct {
        const char* declaration;
        int32_t value;
        const int32_t* cell;
        int32_t stored;
    } cases[] = {
        {"int renderSkipDraw(int toggle)", 1, &renderSkipDraw, 1},
        {"int renderSkipDraw(int toggle)", 2, &renderSkipDraw, 0},
        {"int setBackground(int nt)", 17, &backgroundTexture, 17},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(callInt(c.declaration, Args().i(0, c.value)), 0);
        EXPECT_EQ(*c.cell, c.stored) << c.declaration << " " << c.value;
    }
    // The fixture does not reset this global, so the test puts it back to -1 itself.
    backgroundTexture = -1;
    callInt("int setClipping(float clip)", Args().f(0, 2.5f));
    EXPECT_FLOAT_EQ(scene->clipping, 2.5f);
}

// The edge-buffer rows act on the main scene only once a scene is loaded: before, creating builds
// nothing and deleting frees nothing.
TEST_F(CameraScene, EdgeBufferRowsWaitForALoadedScene) {
    SceneContext& s = mainScene;
    // These rows work on the global main scene, not on the fixture's scene, so each field changed
    // below is kept here and put back at the end.
    const uint8_t keptLoaded = s.sceneLoaded;
    const int32_t keptHighQuality = s.highQualityMode, keptAdded = s.addedCount, keptWorlds = s.worldCount;
    MeshObject* keptObject = s.addedObjects[0];
    EffectBuffer* keptEdges = s.addedEdgeBuffers[0];
    RenderDevice* keptDevice = s.device;
    s.device = dev.get();
    // The stencil, the quality mode and an added object with geometry are all in place, so the
    // loaded flag is the only thing that changes between the calls that do nothing and those that
    // act.
    dev->stencilEnabled = 1;
    s.highQualityMode = 1;
    s.worldCount = 0;
    MeshObject* box = object("box", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    addAdded(box);  // the fixture's scene frees it
    // The same object now stands in two scenes. The main scene only borrows it, and its slot must
    // get the old pointer back before the fixture frees the box.
    s.addedObjects[0] = box;
    s.addedCount = 1;
    s.addedEdgeBuffers[0] = nullptr;

    s.sceneLoaded = 0;
    EXPECT_EQ(callInt("int renderDrawCreateEdgesBuffers()"), 0);
    EXPECT_EQ(s.addedEdgeBuffers[0], nullptr);
    s.sceneLoaded = 1;
    callInt("int renderDrawCreateEdgesBuffers()");
    EffectBuffer* edges = s.addedEdgeBuffers[0];
    ASSERT_NE(edges, nullptr);
    s.sceneLoaded = 0;
    EXPECT_EQ(callInt("int renderDrawDeleteEdgesBuffers()"), 0);
    // The pointer must be the very same one, which shows that the buffer was neither freed nor
    // built anew while the scene was not loaded.
    EXPECT_EQ(s.addedEdgeBuffers[0], edges);
    s.sceneLoaded = 1;
    callInt("int renderDrawDeleteEdgesBuffers()");
    EXPECT_EQ(s.addedEdgeBuffers[0], nullptr);

    s.sceneLoaded = keptLoaded;
    s.highQualityMode = keptHighQuality;
    s.addedCount = keptAdded;
    s.worldCount = keptWorlds;
    s.addedObjects[0] = keptObject;
    s.addedEdgeBuffers[0] = keptEdges;
    s.device = keptDevice;
}

// renderDrawInitializeShaders makes the main scene's whole set whatever its level, leaves the level
// as it was and shares the set with a registered secondary scene.
TEST_F(CameraScene, InitializeShadersMakesEveryLevelAndSharesIt) {
    SceneContext& s = mainScene;
    // The test needs a main scene whose set is not yet complete; otherwise the check for 1 after
    // the call would prove nothing.
    ASSERT_EQ(s.builtinEffectsComplete, 0);
    RenderDevice* keptDevice = s.device;
    const int32_t keptLevel = s.lightingLevel;
    s.device = dev.get();
    // Level 1 is below the level of the effect checked later, so finding that effect shows that
    // the call does not stop at the current level.
    s.lightingLevel = 1;
    ScenePtr secondary = makeScene();
    secondary->isSecondary = 1;
    // The record points to the secondary scene without owning it, and the main scene is given the
    // record's address. Both are locals, so the record has to be unregistered before this test
    // returns.
    SecondaryScene record{};
    record.scene = secondary.get();
    sceneRegisterSecondary(&s, &record);
    // Only which effects exist matters here: every batch effect gets the small FLAT text.
    effectsTextOverride = [](int32_t slot) {
        // Slots in BUILTIN_GROUP_S get null from the override, and the other slots share the one
        // FLAT text.
        return BUILTIN_EFFECT_TABLE[slot].group == BUILTIN_GROUP_S ? nullptr : builtinEffectText(EFFECT_SCRIPT_FLAT);
    };

    EXPECT_EQ(callInt("int renderDrawInitializeShaders()"), 0);
    EXPECT_EQ(s.builtinEffectsComplete, 1);
    EXPECT_EQ(s.lightingLevel, 1);
    ASSERT_NE(s.builtinEffects[EFFECT_SCRIPT_BUMPWO_ONE_SOFT], nullptr);  // a level-3 effect
    // The pointers are equal: the secondary scene uses the main scene's effect and has no copy of
    // its own.
    EXPECT_EQ(secondary->builtinEffects[EFFECT_SCRIPT_BUMPWO_ONE_SOFT], s.builtinEffects[EFFECT_SCRIPT_BUMPWO_ONE_SOFT]);

    // The override is global, so it is cleared as soon as the effects are made. The effects are
    // then deleted while the secondary scene is still registered, because its slots have to be
    // cleared too, as the check further down expects.
    effectsTextOverride = nullptr;
    effectsDeleteBuiltIns(&s);
    // The probe buffers the creation built: freed for real, not just recorded by the fixture's hook.
    auto* const recordFree = sceneHooks.devBufferFree;
    sceneHooks.devBufferFree = nullptr;
    sceneDestroyExtras(&s);
    sceneHooks.devBufferFree = recordFree;
    EXPECT_EQ(secondary->builtinEffects[EFFECT_SCRIPT_BUMPWO_ONE_SOFT], nullptr);
    sceneUnregisterSecondary(&s, &record);
    s.lightingLevel = keptLevel;
    s.device = keptDevice;
}

// Nothing is added to the scene here, so the pointer vector hits nothing. The old number 5 and the
// old point survive the miss, while the face becomes -1 and both kind queries answer 0; a script
// must therefore test the face or kind, not the number, to detect a hit.
TEST_F(CameraScene, AMissKeepsTheObjectAndPoint) {
    pointerPick = PointerPick{5, 3, 2, Vec3{1, 2, 3}};
    look(Vec3{0, 0, -10}, Vec3{0, 0, 0});
    Floats u(0);
    u.f[2] = 1;
    EXPECT_EQ(callInt("int setPointerVector(vector u)", Args().vec(0, u.f)), 0);
    EXPECT_EQ(callInt("int getPointerNum()"), 5);
    EXPECT_EQ(callInt("int getPointerNumFace()"), -1);
    EXPECT_EQ(callInt("int isPointerWorld()"), 0);
    EXPECT_EQ(callInt("int isPointerAdded()"), 0);
    Floats p;
    callInt("int getPointerVector(vector res)", Args().vec(0, p.f));
    EXPECT_FLOAT_EQ(p.f[2], 3);
    // The pick vector runs from the eye through the mouse: the screen centre looks at the target.
    inputState.mouseX = 512;
    inputState.mouseY = 384;
    Floats d;
    callInt("int getPickVector(vector pick)", Args().vec(0, d.f));
    // From the eye (0, 0, -10) to the target at the origin the direction is (0, 0, 1), so a z of 1
    // also shows that the vector has unit length.
    EXPECT_NEAR(d.f[2], 1.0f, 1e-4);
}

TEST_F(CameraScene, DisplayEmulationFollowsMouseAndCamera) {
    inputState.leftButton = 0;
    inputState.rightButton = 1;
    // Only the right button is down, and it reads as finger 2 of hand 0; finger 1 of hand 1 reads
    // 0.
    EXPECT_EQ(callInt("int getVRHandsInfos(int hand,int finger)", Args().i(0, 0).i(1, 2)), 1);
    EXPECT_EQ(callInt("int getVRHandsInfos(int hand,int finger)", Args().i(0, 1).i(1, 1)), 0);
    inputState.rightButton = 0;
    scene->cameraEye = Vec3{0, 0, 0};
    scene->cameraTarget = Vec3{0, 0, 5};
    Floats e;
    callInt("int getVRHandEulers(int hand,vector v)", Args().i(0, 0).vec(1, e.f));
    // Looking along +z gives 90 for the second angle, so that angle is not counted from the z
    // axis.
    EXPECT_NEAR(e.f[1], 90.0f, 1e-3);
    // A hand only when an added object is within 2 of the eye; finger 3 is the eye.
    Floats p;
    addedAt(Vec3{0, 0, 1.5f});
    callInt("int getVRHandsPosition(int hand,int finger,vector pos)", Args().i(0, 0).i(1, 1).vec(2, p.f));
    // The object is 1.5 from the eye, within reach, so the hand sits one unit ahead of the eye, at
    // z = 1.
    EXPECT_FLOAT_EQ(p.f[2], 1.0f);
    scene->cameraEye = Vec3{0, 0, -4};
    callInt("int getVRHandsPosition(int hand,int finger,vector pos)", Args().i(0, 0).i(1, 1).vec(2, p.f));
    // With the eye moved to z = -4 the object is 5.5 away. No hand is found, and the position
    // comes back as 0 instead of keeping the previous 1.
    EXPECT_FLOAT_EQ(p.f[2], 0.0f);
    callInt("int getVRHandsPosition(int hand,int finger,vector pos)", Args().i(0, 0).i(1, 3).vec(2, p.f));
    EXPECT_FLOAT_EQ(p.f[2], -4.0f);
    Floats m;
    callInt("int getVRHandMatrixOrientation(int hand,matrix m)", Args().i(0, 0).vec(1, m.f));
    EXPECT_EQ(m.f[12], 0.0f);
    EXPECT_EQ(m.f[15], 1.0f);
    callInt("int getVRHandMatrix(int hand,matrix m)", Args().i(0, 0).vec(1, m.f));
    // Index 11 is the z translation in the script's layout: -4 + 1 = -3. The matrix places the
    // hand even though no object is within reach, unlike the position query above.
    EXPECT_FLOAT_EQ(m.f[11], -3.0f);  // placed one unit ahead of the eye
}

TEST_F(CameraScene, BoxVisibility) {
    look(Vec3{0, 0, 0}, Vec3{0, 0, 10});
    // The two tests differ in the last two rows. isBoxVisible rejects a box that lies wholly
    // outside one side plane, so it drops the box far to the side. isBoxVisiblePlane looks only at
    // whether the box reaches in front of the eye, so it keeps that one and drops the wide box
    // behind.
    const struct {
        Vec3 lo, hi;
        int32_t visible, visiblePlane;
    } cases[] = {
        {{-1, -1, -1}, {1, 1, 1}, 1, 1},              // surrounds the eye
        {{-1, -1, 5}, {1, 1, 6}, 1, 1},               // straight ahead
        {{-1, -1, -6}, {1, 1, -5}, 0, 0},             // small, behind
        {{-500, -500, -6}, {500, 500, -5}, 1, 0},     // wide, behind: no side plane has it all
        {{200, -1, 5}, {210, 1, 6}, 0, 1},            // far off to the side
    };
    for (const auto& c : cases) {
        Floats lo(0), hi(0);
        lo.f[0] = c.lo.x, lo.f[1] = c.lo.y, lo.f[2] = c.lo.z;
        hi.f[0] = c.hi.x, hi.f[1] = c.hi.y, hi.f[2] = c.hi.z;
        EXPECT_EQ(callInt("int isBoxVisible(vector mini,vector maxi)", Args().vec(0, lo.f).vec(1, hi.f)), c.visible)
            << c.lo.x << " " << c.lo.z;
        EXPECT_EQ(callInt("int isBoxVisiblePlane(vector mini,vector maxi)", Args().vec(0, lo.f).vec(1, hi.f)),
                  c.visiblePlane)
            << c.lo.x << " " << c.lo.z;
    }
    Floats pos(0), lo(0), hi(0);
    // The position is added to both corners: -100 + 105 = 5 and -100 + 106 = 6, which puts the box
    // straight ahead at the depth of the second case above.
    pos.f[2] = -100;
    lo.f[2] = 105;
    hi.f[0] = hi.f[1] = 1;
    hi.f[2] = 106;
    EXPECT_EQ(callInt("int isBoxPositionVisible(vector pos,vector mini,vector maxi)",
                      Args().vec(0, pos.f).vec(1, lo.f).vec(2, hi.f)),
              1);
}

}  // namespace

namespace {

// Walks the camera, view, target and pick lists and checks that the host table holds the same
// handler for each declaration. The declaration text is the key, so a list row whose text does not
// match a table row fails here.
TEST(CameraViewRegistration, EveryRowIsTaken) {
    for (const BuiltinRowList& list : {cameraBuiltinRows(), viewBuiltinRows(), targetBuiltinRows(), pickBuiltinRows()}) {
        for (int32_t i = 0; i < list.intCount; ++i) {
            const BuiltinRow* r = builtinRowOf(list.intRows[i].declaration);
            // Stops the test on an unknown declaration, because the lines below read through the
            // pointer.
            ASSERT_NE(r, nullptr) << list.intRows[i].declaration;
            // builtinRowPending takes a row number, which is worked out as the distance from the
            // table's first row.
            EXPECT_FALSE(builtinRowPending(int32_t(r - builtinFunctionRow(0)))) << list.intRows[i].declaration;
            EXPECT_EQ(r->intHandler, list.intRows[i].handler) << list.intRows[i].declaration;
        }
        for (int32_t i = 0; i < list.floatCount; ++i) {
            const BuiltinRow* r = builtinRowOf(list.floatRows[i].declaration);
            ASSERT_NE(r, nullptr) << list.floatRows[i].declaration;
            EXPECT_EQ(r->floatHandler, list.floatRows[i].handler) << list.floatRows[i].declaration;
        }
    }
}

}  // namespace
