// The triangulation and the grid scattering through a script's named variables, the selected
// object's weights and winding, the base-project query, and the mouse rows: the double click,
// the cursor placed through the window layer's recorder, and picking spheres, clones and added
// objects under the pointer on the recording device.

#include "apps/player_setup.h"
#include "../../device_d3d11/device_test_support.h"
#include "builtins/scene/scene_access.h"
#include "device/view_matrices.h"
#include "foundation/maths/table_random.h"
#include "mesh/mesh_record.h"
#include "platform/window/cursor_position.h"
#include "platform/window/window_system.h"
#include "player/data_folders.h"
#include "player/window/display_state.h"
#include "player/frame/frame_drive.h"
#include "player/window/input_state.h"
#include "player/window/view_input.h"
#include "render/drawing/draw_device.h"
#include "../runtime_scene_fixture.h"
#include "../runtime_test_support.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "script/current_function.h"
#include "script/run/run_stop.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "world_fixtures.h"

namespace {

using Triple = std::array<int32_t, 3>;

class PointSets : public RuntimeScript {
protected:
    // The first `count` triangles of the global int array `name`.
    std::vector<Triple> triangles(const char* name, int32_t count) {
        const ScriptVariable& v = global(name);
        std::vector<Triple> out;
        for (int32_t t = 0; t < count; ++t) out.push_back({v.intData[3 * t], v.intData[3 * t + 1], v.intData[3 * t + 2]});
        return out;
    }
};

// "p[k] = v;" lines filling the float array p.
std::string pointLines(const std::vector<float>& values) {
    std::string s;
    for (size_t k = 0; k < values.size(); ++k) s += "p[" + std::to_string(k) + "] = " + std::to_string(values[k]) + ";\n";
    return s;
}

TEST_F(PointSets, DelaunayAddsTheSmallestAdmissibleTriangleEachPass) {
    struct Case {
        const char* what;
        std::vector<float> points;
        int32_t nb;
        std::vector<Triple> expected;
    };
    const Case cases[] = {
        {"three points, both windings", {0, 0, 0, 1, 0, 0, 0, 1, 0}, 3, {{0, 1, 2}, {0, 2, 1}}},
        {"unit square", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 4, {{0, 1, 2}, {0, 2, 1}}},
        {"collinear", {0, 0, 0, 1, 0, 0, 2, 0, 0}, 3, {}},
        {"two points", {0, 0, 0, 1, 0, 0, 0, 1, 0}, 2, {}},
        {"no points", {0, 0, 0}, 0, {}},
        {"too large to be chosen", {0, 0, 0, 1000, 0, 0, 0, 1000, 0}, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runOpen("float p[12];\nint t[30];\nint n;\n", "",
                pointLines(c.points) + "n = delaunayTrianglesFromPoints(" + std::to_string(c.nb) + ", \"p\", \"t\");\n");
        ASSERT_EQ(globalInt("n"), int32_t(c.expected.size()));
        EXPECT_EQ(triangles("t", globalInt("n")), c.expected);
        TearDown();
    }
}

TEST_F(PointSets, DelaunayChecksItsVariablesAndStops) {
    // Points beyond the float variable or names that name nothing refuse; a vector array holds its
    // points; triangles stop when the int variable is full.
    runOpen("float p[8];\nvector v[3];\nint t[3];\nint small;\nint missing;\nint vectors;\nint wide;\n", "",
            "v[1].x = 1; v[2].y = 1;\n"
            "small = delaunayTrianglesFromPoints(3, \"p\", \"t\");\n"
            "missing = delaunayTrianglesFromPoints(3, \"v\", \"nothing\");\n"
            "wide = delaunayTrianglesFromPoints(-1, \"v\", \"t\");\n"
            "vectors = delaunayTrianglesFromPoints(3, \"v\", \"t\");\n");
    EXPECT_EQ(globalInt("small"), -1);
    EXPECT_EQ(globalInt("missing"), -1);
    EXPECT_EQ(globalInt("wide"), -1);
    EXPECT_EQ(globalInt("vectors"), 1);
    EXPECT_EQ(triangles("t", 1), (std::vector<Triple>{{0, 1, 2}}));

    // With the run's stop request set the first pass is left unfinished: nothing is added.
    setCurrentFunction(mainProgram->openFn);
    std::string points = "v", indices = "t";
    BuiltinArgs a;
    a.i(0, 3).text(1, points.data(), 2).text(2, indices.data(), 2);
    const char* declaration = "int delaunayTrianglesFromPoints(int nb,char * varvectors,char * varindices)";
    scriptRequestStop(STOP_USER_QUIT);
    EXPECT_EQ(callRuntimeInt(declaration, a), 0);
    scriptClearStop(STOP_USER_QUIT);
    EXPECT_EQ(callRuntimeInt(declaration, a), 1);
    setCurrentFunction(nullptr);
}

TEST_F(PointSets, HasardPositionsShufflesACentredGrid) {
    const int32_t before = tableRandomPosition();
    runOpen("float p[6];\nfloat big[300];\nint r;\nint over;\nint beyond;\nint huge;\nint missing;\nint empty;\n", "",
            "r = hasardPositions(\"p\", 2, 1, 0, 0);\n"
            "over = hasardPositions(\"p\", 3, 1, 0, 0);\n"     // more than the two grid points
            "beyond = hasardPositions(\"p\", 3, 5, 0, 0);\n"   // more than p holds
            "huge = hasardPositions(\"big\", 1, 256, 255, 0);\n"  // 65,792 grid points
            "missing = hasardPositions(\"nothing\", 1, 1, 1, 1);\n"
            "empty = hasardPositions(\"p\", 0, -1, 3, 3);\n");
    EXPECT_EQ(globalInt("r"), 0);
    EXPECT_EQ((tableRandomPosition() - before) & 0xFFFF, 4);  // refusals draw nothing
    const float* p = global("p").floatData;
    const std::set<std::pair<float, float>> got{{p[0], p[1] + p[2]}, {p[3], p[4] + p[5]}};
    EXPECT_EQ(got, (std::set<std::pair<float, float>>{{-0.5f, 0.0f}, {0.5f, 0.0f}}));
    for (const char* refused : {"over", "beyond", "huge", "missing"}) EXPECT_EQ(globalInt(refused), -1) << refused;
    EXPECT_EQ(globalInt("empty"), 0);

}

// ---- The selected object and the base project ----

class SelectedGeometry : public RecordedDevice {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(playerStaticSetup()); }
    void TearDown() override {
        selectedObject = nullptr;
        currentScene = &mainScene;
        baseProgram = 0;
        RecordedDevice::TearDown();
    }
};

TEST_F(SelectedGeometry, WeightsAndWindingOfTheSelection) {
    BuiltinArgs get, set, none;
    get.i(0, 1).i(1, 2);
    set.i(0, 1).i(1, 2).f(2, 0.75f);
    EXPECT_EQ(callRuntimeFloat("float getWeight(int nv,int i)", get), -1.0f);
    EXPECT_EQ(callRuntimeInt("int setWeight(int nv,int i,float value)", set), -1);
    EXPECT_EQ(callRuntimeInt("int inverseOrientation()", none), -1);

    MeshObject* box = boxObject({0, 0, 0}, {1, 1, 1});
    selectedObject = box;
    EXPECT_EQ(callRuntimeInt("int setWeight(int nv,int i,float value)", set), 0);
    EXPECT_EQ(box->vertices[1].colour.z, 0.75f);
    EXPECT_EQ(callRuntimeFloat("float getWeight(int nv,int i)", get), 0.75f);
    for (auto [nv, i] : {std::pair{8, 0}, std::pair{-1, 0}, std::pair{0, 4}, std::pair{0, -1}}) {
        BuiltinArgs outside;
        outside.i(0, nv).i(1, i).f(2, 5.0f);
        EXPECT_EQ(callRuntimeFloat("float getWeight(int nv,int i)", outside), -1.0f);
        EXPECT_EQ(callRuntimeInt("int setWeight(int nv,int i,float value)", outside), -1);
    }
    const MeshFace first = box->faces[0];
    EXPECT_EQ(callRuntimeInt("int inverseOrientation()", none), 0);
    EXPECT_EQ(box->faces[0].v1, first.v2);
    EXPECT_EQ(box->faces[0].v2, first.v1);
    EXPECT_EQ(box->faces[0].normal.x, -first.normal.x);
    selectedObject = nullptr;
    meshDelete(box);
}

TEST_F(SelectedGeometry, BaseProjectOnlyInTheMainScene) {
    BuiltinArgs none;
    baseProgram = 1;
    EXPECT_EQ(callRuntimeInt("int isBaseYUB()", none), 1);
    SceneContext* secondary = sceneConstruct(sceneAllocate());
    currentScene = secondary;
    EXPECT_EQ(callRuntimeInt("int isBaseYUB()", none), 0);
    currentScene = &mainScene;
    baseProgram = 0;
    EXPECT_EQ(callRuntimeInt("int isBaseYUB()", none), 0);
    sceneDestroyExtras(secondary);
    delete secondary;
}

// ---- Mouse ----

// A camera at the origin looking down +z on the 640 x 480 recording device, the pointer at the
// centre.
class MousePicking : public RuntimeSceneOnDevice {
protected:
    void SetUp() override {
        RuntimeSceneOnDevice::SetUp();
        savedView = {viewWidth, viewHeight};
        viewWidth = 640;
        viewHeight = 480;
        devSetProjection(*dev, 640, 480);
        Mat4 view;
        mat4ViewFromDir(view, {0, 0, 0}, {0, 0, 1}, 0.0f);
        devSetView(*dev, view);
        scene->cameraEye = {0, 0, 0};
        pointerAt(320, 240);
    }
    void TearDown() override {
        viewWidth = savedView.first;
        viewHeight = savedView.second;
        inputState = InputState{};
        doubleClickFrames = 0;
        RuntimeSceneOnDevice::TearDown();
    }
    static void pointerAt(int32_t x, int32_t y) {
        inputState.mouseX = x;
        inputState.mouseY = y;
    }
    static int32_t sphereUnderPointer(float x, float y, float z, float r) {
        float centre[3] = {x, y, z};
        BuiltinArgs a;
        a.vec(0, centre).f(1, r);
        return callRuntimeInt("int testSphereMouseIntersect(vector O,float R)", a);
    }
    // A clone of `source` (an added object) at p.
    void addClone(int16_t source, const Vec3& p) {
        CloneSlot& c = scene->cloneSlots[scene->cloneCount++];
        c.source = source;
        c.sourceKind = 2;
        c.active = 1;
        c.position[0] = p.x;
        c.position[1] = p.y;
        c.position[2] = p.z;
    }
    static int32_t pickedClone() {
        BuiltinArgs none;
        return callRuntimeInt("int witchClonePickedMouse()", none);
    }

    std::pair<int32_t, int32_t> savedView;
};

TEST_F(MousePicking, DoubleClickLastsWhileTheCountdownRuns) {
    BuiltinArgs none;
    for (auto [frames, expected] : {std::pair{50, 1}, std::pair{1, 1}, std::pair{0, 0}, std::pair{-3, 0}}) {
        doubleClickFrames = frames;
        EXPECT_EQ(callRuntimeInt("int mouseButtonDoubleClic()", none), expected) << frames;
    }
}

TEST_F(MousePicking, SpheresOnThePickingLine) {
    EXPECT_EQ(sphereUnderPointer(0, 0, 10, 0.5f), 1);
    EXPECT_EQ(sphereUnderPointer(0, 0, -500, 0.5f), 1);  // the whole line: behind the camera too
    EXPECT_EQ(sphereUnderPointer(3, 0, 10, 0.5f), 0);
    // Away from the centre the line runs through the device's pick point.
    pointerAt(620, 40);
    Vec3 p;
    devPickRay(*dev, p, 620, 40, 640, 480);
    const float scale = 10.0f / p.z;
    EXPECT_EQ(sphereUnderPointer(p.x * scale, p.y * scale, 10, 0.1f), 1);
    EXPECT_EQ(sphereUnderPointer(p.x * scale, -p.y * scale, 10, 0.1f), 0);
    EXPECT_EQ(sphereUnderPointer(0, 0, 10, 0.5f), 0);
}

TEST_F(MousePicking, NearestPickedCloneWhateverItsIndex) {
    EXPECT_EQ(pickedClone(), -1);  // no clones
    MeshObject* ball = boxObject({0, 0, 0}, {1, 1, 1});
    ball->boundingRadius = 1.0f;
    addAddedObject(scene, ball);
    addClone(0, {0, 0, 20});
    addClone(0, {5, 0, 10});   // off the line
    addClone(0, {0, 0, 10});
    addClone(0, {0, 0, 10});   // a tie: the first found keeps it
    EXPECT_EQ(pickedClone(), 2);
    // Only squared distances below 10,000,000 count; a clone of a missing object is skipped.
    scene->cloneSlots[2].position[2] = 4000;
    scene->cloneSlots[3].position[2] = 4000;
    scene->cloneSlots[0].source = 7;
    EXPECT_EQ(pickedClone(), -1);
    scene->cloneSlots[0].source = 0;
    EXPECT_EQ(pickedClone(), 0);
}

TEST_F(MousePicking, AddedObjectUnderThePointer) {
    // A box drawn by its own matrix at (0, 0, 10); its position field says elsewhere.
    MeshObject* box = boxObject({0, 0, 0}, {1, 1, 1});
    box->position = {5, 0, 10};
    box->transformMode = 512;
    mat4Identity(box->worldMatrix);
    mat4AddTranslation(box->worldMatrix, 0, 0, 10);
    addAddedObject(scene, box);
    auto onAdded = [](int32_t n) {
        BuiltinArgs a;
        a.i(0, n);
        return callRuntimeInt("int isMouseOnAdded(int n)", a);
    };
    EXPECT_EQ(onAdded(0), 1);
    pointerAt(10, 10);
    EXPECT_EQ(onAdded(0), 0);
    // Placed by its position and rotation it lies off to the side of the centre.
    pointerAt(320, 240);
    box->transformMode = 0;
    EXPECT_EQ(onAdded(0), 0);
    EXPECT_EQ(onAdded(1), 0);
    EXPECT_EQ(onAdded(-1), 0);
}

// The cursor calls reach the window layer; its recorder stands in for the desktop.
TEST_F(MousePicking, CentringAndFixingTheCursor) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WinWindowClass windowClass{0, winDefWindowProc, nullptr, BLACK_BRUSH, "CursorTestClass"};
    winRegisterClass(windowClass);
    WinWindow* window = winCreateWindow("CursorTestClass", "cursor", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200);
    ASSERT_NE(window, nullptr);
    WinWindow* savedWindow = displayState.windowHandle;
    displayState.windowHandle = window;
    winCursorRecordStart(-5, -5);
    WinRect r{};
    ASSERT_TRUE(winGetWindowRect(window, &r));

    BuiltinArgs none;
    EXPECT_EQ(callRuntimeInt("int mouseCenter()", none), 0);
    EXPECT_EQ(inputState.mouseRecentred, 1);
    EXPECT_EQ(inputState.recentreAge, 0);
    ASSERT_EQ(winCursorRecordedMoves(), 1);
    WinPoint moved{};
    winCursorRecordedMove(0, &moved);
    EXPECT_EQ(moved.x, (r.left + r.right) / 2);
    EXPECT_EQ(moved.y, (r.top + r.bottom) / 2);
    WinPoint client = moved;
    ASSERT_TRUE(winScreenToClient(window, &client));
    EXPECT_EQ(inputState.mouseX, client.x);
    EXPECT_EQ(inputState.mouseY, client.y);

    BuiltinArgs at;
    at.i(0, 700).i(1, -20);
    EXPECT_EQ(callRuntimeInt("int fixMouse(int x,int y)", at), 0);
    ASSERT_EQ(winCursorRecordedMoves(), 2);
    winCursorRecordedMove(1, &moved);
    EXPECT_EQ(moved.x, 700);
    EXPECT_EQ(moved.y, -20);
    EXPECT_EQ(inputState.mouseX, client.x);  // the pointer follows with the next mouse message

    // Without the window's rectangle nothing moves, but the centring is still marked.
    displayState.windowHandle = nullptr;
    inputState.mouseRecentred = 0;
    callRuntimeInt("int mouseCenter()", none);
    EXPECT_EQ(inputState.mouseRecentred, 1);
    EXPECT_EQ(winCursorRecordedMoves(), 2);

    winCursorRecordStop();
    displayState.windowHandle = savedWindow;
    winPlatformShutdown();
}

}  // namespace
