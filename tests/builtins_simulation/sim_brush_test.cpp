// The brush built-ins over a test camera, with a recorder in place of the brush engine: the face
// under a screen point, the face nearest a world point, the settings and their resets.

#include "builtins/simulation/pattern/pattern_brush.h"
#include "device/render_device.h"
#include "modelling/brush.h"
#include "render/drawing/draw_device.h"
#include "sim_probe_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Application {
    int32_t object, face;
    Vec3 p;
};
std::vector<Application> applications;

void recordApplication(SceneContext*, int32_t object, int32_t face, Vec3 p) { applications.push_back({object, face, p}); }

// The camera at eye looking along +z with unit projection: the centre pixel's ray runs straight
// ahead, and a world point (x, y, z) in front of the origin lies at fractions ((x / z + 1) / 2,
// (y / z + 1) / 2) of the device's size.
class SimBrush : public SimProbeTest {
protected:
    void SetUp() override {
        SimProbeTest::SetUp();
        RenderDevice& d = drawDevice();
        keptView = d.view, keptCamera = d.cameraView, keptProjection = d.projection;
        mat4Identity(d.projection);
        eye({0, 0, 0});
        keptState = brushState;
        keptPick = brushPick;
        brushEngine = recordApplication;
        applications.clear();
    }
    void TearDown() override {
        RenderDevice& d = drawDevice();
        d.view = keptView, d.cameraView = keptCamera, d.projection = keptProjection;
        brushState = keptState;
        brushPick = keptPick;
        brushEngine = brushApplyToAdded;
        SimProbeTest::TearDown();
    }
    static void eye(Vec3 e) {
        RenderDevice& d = drawDevice();
        mat4Identity(d.cameraView);
        d.cameraView.m[12] = -e.x, d.cameraView.m[13] = -e.y, d.cameraView.m[14] = -e.z;
        d.view = d.cameraView;
        for (int i : {1, 5, 9, 13}) d.view.m[i] = -d.view.m[i];
    }
    static int32_t at(const char* declaration, float x, float y) {
        return call(declaration, BuiltinArgs().f(0, x).f(1, y));
    }
    Mat4 keptView{}, keptCamera{}, keptProjection{};
    BrushState keptState;
    BrushPick keptPick;
};

constexpr const char* CALC = "int brushCalc2D(float x,float y)";
constexpr const char* APPLY_2D = "int brushApply2D(float x,float y)";
const Vec3 TOWARD_CAMERA{0, 0, -1};

}  // namespace

TEST_F(SimBrush, ScreenPicksTakeTheNearestFrontFace) {
    // Faces 0 and 1 form a square at z 5 looking at the camera; face 2 lies nearer (z 3) over all of
    // it but looks away.
    added(2, {{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, TOWARD_CAMERA},
              {{-1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, TOWARD_CAMERA},
              {{-3, -3, -2}, {3, -3, -2}, {0, 3, -2}, {0, 0, 1}}},
          {0, 0, 5});
    EXPECT_EQ(at(CALC, 0.5f, 0.5f), 0);  // no object yet
    EXPECT_EQ(call("int brushSet(int add)", BuiltinArgs().i(0, 2)), 0);
    // Face 0's centroid (1/3, -1/3, 5).
    const float x = (1.0f / 15 + 1) / 2, y = (-1.0f / 15 + 1) / 2;
    EXPECT_EQ(at(CALC, x, y), 1);
    EXPECT_EQ(call("int brushGetFace()", BuiltinArgs()), 0);
    EXPECT_NEAR(brushPick.pointer.x, 1.0f / 3, 1e-4f);
    EXPECT_NEAR(brushPick.pointer.y, -1.0f / 3, 1e-4f);
    EXPECT_NEAR(brushPick.pointer.z, 5.0f, 1e-4f);
    EXPECT_TRUE(applications.empty());  // calc only records
    float p[3] = {};
    EXPECT_EQ(call("int brushGetPointer(vector p)", BuiltinArgs().vec(0, p)), 0);
    EXPECT_NEAR(p[2], 5.0f, 1e-4f);
    // Face 1 through apply, which hands it to the engine.
    EXPECT_EQ(at(APPLY_2D, (-1.0f / 15 + 1) / 2, (1.0f / 15 + 1) / 2), 1);
    ASSERT_EQ(applications.size(), 1u);
    EXPECT_EQ(applications[0].object, 2);
    EXPECT_EQ(applications[0].face, 1);
    EXPECT_EQ(call("int brushGetFace()", BuiltinArgs()), 1);
    // Beside the square but inside the bounding sphere: no face, nothing changes.
    EXPECT_EQ(at(APPLY_2D, (1.2f / 5 + 1) / 2, 0.5f), 0);
    EXPECT_EQ(call("int brushGetFace()", BuiltinArgs()), 1);
    EXPECT_EQ(applications.size(), 1u);
}

TEST_F(SimBrush, TheBoundingSphereItsSurfaceIncludedMisses) {
    // One triangle whose farthest corners lie exactly 1 from its origin: radius 1.
    added(0, {{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, TOWARD_CAMERA}}, {0, 0, 5});
    ASSERT_EQ(call("int brushSet(int add)", BuiltinArgs().i(0, 0)), 0);
    eye({0.5f, 0.2f, 0});
    EXPECT_EQ(at(CALC, 0.5f, 0.5f), 1);
    eye({1, 0, 0});  // the centre ray passes exactly 1 from the origin
    EXPECT_EQ(at(CALC, 0.5f, 0.5f), 0);
    EXPECT_EQ(call("int brushGetFace()", BuiltinArgs()), 0);
}

TEST_F(SimBrush, ApplyTakesTheFirstOfTheNearestCentroids) {
    // Faces 1 and 2 share their centroid (0, 0, 0); face 0 lies farther from p.
    added(1, {{{4, 4, 0}, {6, 4, 0}, {5, 6, 0}, TOWARD_CAMERA},
              {{-1, -1, 0}, {1, -1, 0}, {0, 2, 0}, TOWARD_CAMERA},
              {{1, 1, 0}, {-1, 1, 0}, {0, -2, 0}, TOWARD_CAMERA}});
    float p[3] = {0.5f, 0, 0};
    EXPECT_EQ(call("int brushApply(vector p)", BuiltinArgs().vec(0, p)), 0);  // no object
    EXPECT_TRUE(applications.empty());
    ASSERT_EQ(call("int brushSet(int add)", BuiltinArgs().i(0, 1)), 0);
    brushPick = {7, {1, 2, 3}};
    EXPECT_EQ(call("int brushApply(vector p)", BuiltinArgs().vec(0, p)), 0);
    ASSERT_EQ(applications.size(), 1u);
    EXPECT_EQ(applications[0].face, 1);
    EXPECT_EQ(applications[0].p.x, 0.5f);
    EXPECT_EQ(brushPick.face, 7);  // face and pointer unchanged
    // brushApplyFace records its face and point; a face the object lacks does nothing.
    EXPECT_EQ(call("int brushApplyFace(int FACE,vector p)", BuiltinArgs().i(0, 2).vec(1, p)), 0);
    EXPECT_EQ(applications.back().face, 2);
    EXPECT_EQ(call("int brushGetFace()", BuiltinArgs()), 2);
    EXPECT_EQ(call("int brushApplyFace(int FACE,vector p)", BuiltinArgs().i(0, 3).vec(1, p)), 0);
    EXPECT_EQ(applications.size(), 2u);
}

TEST_F(SimBrush, SetResetsTheObjectsWorkingFields) {
    MeshObject* o = added(0, {{{1, 0, 0}, {-1, 0, 0}, {0, 3, 0}, TOWARD_CAMERA}});
    MeshFace& f = o->faces[0];
    f.tag = 4, f.radius = 2, f.mark = 1;
    faceSetNeighbour(f, 0, 9);
    o->vertices[1].mark = 3, o->vertices[1].aux = 5;
    o->boundingRadius = 0.5f;
    brushState.objectSize = 8;
    EXPECT_EQ(call("int brushSet(int add)", BuiltinArgs().i(0, 5)), -1);  // no added object 5
    EXPECT_EQ(f.tag, 4);
    EXPECT_EQ(brushState.objectSize, 8.0f);
    EXPECT_EQ(call("int brushSet(int add)", BuiltinArgs().i(0, 0)), 0);
    EXPECT_EQ(brushState.target, 0);
    EXPECT_EQ(brushState.objectSize, -1.0f);
    EXPECT_EQ(f.tag, 0);
    EXPECT_EQ(f.radius, -1.0f);
    EXPECT_EQ(f.mark, 0);
    float first;
    std::memcpy(&first, f.corner, 4);
    EXPECT_EQ(first, -1.0f);
    EXPECT_EQ(o->vertices[1].mark, 0);
    EXPECT_EQ(o->vertices[1].aux, 0);
    EXPECT_EQ(o->boundingRadius, 3.0f);
}

TEST_F(SimBrush, SettingsAndTheRunStartRestore) {
    call("int brushSetForce(float f)", BuiltinArgs().f(0, 0.5f));
    call("int brushSetScale(float sc)", BuiltinArgs().f(0, 2));
    call("int brushSetKoef(float val)", BuiltinArgs().f(0, 3));
    call("int brushSetMethod(int tag)", BuiltinArgs().i(0, 1));
    call("int brushEnablePointer(int onoff)", BuiltinArgs().i(0, 1));
    const BuiltinRow* force = builtinRowOf("float brushForce()");
    const BuiltinRow* scale = builtinRowOf("float brushScale()");
    ASSERT_NE(force, nullptr);
    ASSERT_NE(scale, nullptr);
    BuiltinArgs none;
    EXPECT_EQ(force->floatHandler(none.v, nullptr, nullptr), 0.5f);
    EXPECT_EQ(scale->floatHandler(none.v, nullptr, nullptr), 2.0f);
    brushState.target = 3, brushState.objectSize = 4;
    brushPick = {6, {1, 1, 1}};
    brushResetSettings();
    EXPECT_EQ(brushState.scale, 0.4f);
    EXPECT_EQ(brushState.force, 0.02f);
    EXPECT_EQ(brushState.objectSize, -1.0f);
    EXPECT_EQ(brushState.target, -1);
    EXPECT_EQ(brushState.koef, 3.0f);
    EXPECT_EQ(brushState.method, 1);
    EXPECT_EQ(brushState.showPointer, 1);
    EXPECT_EQ(brushPick.face, 6);
    EXPECT_EQ(brushPick.pointer.x, 1.0f);
}
