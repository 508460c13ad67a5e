// The function-surface rows: a sphere field of the calling program, or a formula of x, y and z,
// becomes a new object turned inside out, or takes the place of one; unknown functions, formulas
// that do not compile, empty surfaces and bad numbers make nothing.

#include "apps/player_setup.h"
#include "scene_object_fixture.h"

#include "../mesh/manifold_check.h"

#include "builtins/modelling/builtins_modelling.h"
#include "builtins/scene/scene_access.h"
#include "mesh/mesh_bounds.h"
#include "modelling/script_surface.h"
#include "physics/bodies/physics_bodies.h"
#include "physics/bodies/physics_props.h"
#include "physics/collision/obb_tree.h"
#include "physics/physics_world.h"
#include "scene/scene_hooks.h"
#include "script/current_function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

class SurfaceRows : public SceneObjects {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(playerStaticSetup()); }
    void SetUp() override {
        SceneObjects::SetUp();
        mainProgramText = "void field()\n{\nNURB=9-(X*X+Y*Y+Z*Z);\n}\nvoid OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
        setCurrentFunction(mainProgram->openFn);
    }
    void TearDown() override {
        setCurrentFunction(nullptr);
        dropMainProgram();
        mainProgramText.clear();
        selectedObject = nullptr;
        SceneObjects::TearDown();
    }
    int32_t newNurbs(float div, float level, std::string name) {
        return callInt("int newNurbs(float div,float sl,char *_fn)",
                       BuiltinArgs().f(0, div).f(1, level).text(2, name.data(), int32_t(name.size() + 1)));
    }
    // scriptfn and scriptmisc as char arrays of the script (ended inside their storage).
    int32_t createSurface(int32_t add, int32_t coef1, int32_t coef2, int32_t nt, int32_t ntenv, std::string formula,
                          std::string misc = "") {
        return callInt("int createSurfaceAdded(int add,int coef1,int coef2,int nt,int ntenv,char *scriptfn,char *scriptmisc)",
                       BuiltinArgs().i(0, add).i(1, coef1).i(2, coef2).i(3, nt).i(4, ntenv)
                           .text(5, formula.data(), int32_t(formula.size() + 1)).text(6, misc.data(), int32_t(misc.size() + 1)));
    }
    int32_t modifyNurbs(int32_t add, float div, float level, std::string name) {
        return callInt("int modifyNurbs(int add,float div,float sl,char *_fn)",
                       BuiltinArgs().i(0, add).f(1, div).f(2, level).text(3, name.data(), int32_t(name.size() + 1)));
    }
};

TEST_F(SurfaceRows, NewAndModifiedSurfaces) {
    addAdded(object("first", {{0, 0, 0}}));
    const int32_t n = newNurbs(0.1f, 0.0f, "field");
    ASSERT_EQ(n, 1);
    MeshObject* o = scene->addedObjects[n];
    EXPECT_STREQ(o->name, "Surfaces");
    EXPECT_EQ(o->changed, 1);
    ASSERT_GT(o->faceCount, 0);
    // Turned inside out: the faces look towards the sphere's centre.
    const MeshFace& f = o->faces[0];
    const Vec3 p = f.p0->position;
    const Vec3 centre{-o->position.x, -o->position.y, -o->position.z};
    EXPECT_GT(f.normal.x * (centre.x - p.x) + f.normal.y * (centre.y - p.y) + f.normal.z * (centre.z - p.z), 0.0f);
    EXPECT_EQ(scriptSurfaceMain->function, nullptr) << "no reference kept";
    EXPECT_EQ(scriptSurfaceMain->meshMade, 0) << "the scratch mesh freed";

    // A small box keeps the fine cells few: the sphere of radius 0.32 at level 8.9 lies inside it.
    scriptSurfaceSetBoxMin(scriptSurfaceMain, {-1, -1, -1});
    scriptSurfaceSetBoxMax(scriptSurfaceMain, {1, 1, 1});
    EXPECT_EQ(newNurbs(0.01f, 8.9f, "field"), 2);
    EXPECT_FLOAT_EQ(scriptSurfaceMain->cellSize, 0.1f) << "div 0.01 gives cells of 0.1, not 0.07";
    scriptSurfaceSetBoxMin(scriptSurfaceMain, {-4, -4, -4});
    scriptSurfaceSetBoxMax(scriptSurfaceMain, {4, 4, 4});

    for (auto [div, level, name] : {std::tuple{0.1f, 0.0f, "missing"}, {0.1f, 100.0f, "field"}}) {
        EXPECT_EQ(newNurbs(div, level, name), -1) << name << " " << level;
        EXPECT_EQ(scene->addedCount, 3);
    }

    selectedObject = scene->addedObjects[0];
    EXPECT_EQ(modifyNurbs(3, 0.1f, 0.0f, "field"), -1) << "at the count";
    EXPECT_EQ(modifyNurbs(0, 0.1f, 0.0f, "missing"), -1);
    EXPECT_STREQ(scene->addedObjects[0]->name, "first");
    EXPECT_EQ(modifyNurbs(0, 0.1f, 0.0f, "field"), 0);
    EXPECT_STREQ(scene->addedObjects[0]->name, "Surfaces");
    EXPECT_EQ(selectedObject, nullptr) << "the old object's selection goes with it";
    EXPECT_EQ(scene->addedCount, 3);
}

Vec3 world(const MeshObject* o, Vec3 p) { return {p.x + o->position.x, p.y + o->position.y, p.z + o->position.z}; }

// coef1 -10 gives cells of 0.5 (not -0.25); coef2 0 the level 0: the sphere of radius 5, welded and
// turned inside out, appended at the count with the listed fields.
TEST_F(SurfaceRows, FormulaSphereAppendedAtTheCount) {
    addAdded(object("first", {{0, 0, 0}}));
    scene->genCurrentLayer = 3;
    ASSERT_EQ(createSurface(1, -10, 0, 7, 9, "r*r-25", "float r;"), -1) << "scriptmisc's r is 0 everywhere: no surface";
    ASSERT_EQ(createSurface(1, -10, 0, 7, 9, "x*x+y*y+z*z-25"), 0);
    ASSERT_EQ(scene->addedCount, 2);
    MeshObject* o = scene->addedObjects[1];
    ASSERT_NE(o, nullptr);
    ASSERT_GT(o->faceCount, 0);
    EXPECT_EQ(o->flags, 2);
    EXPECT_EQ(o->envMapped, 1);
    EXPECT_EQ(o->sceneId, 3);
    EXPECT_EQ(o->changed, 1);
    EXPECT_EQ(o->rotation.x, 0.0f);
    // Cells of 0.5 over -16 .. 16 put the vertices on the sphere.
    for (int32_t v = 0; v < o->vertexCount; ++v) {
        const Vec3 p = world(o, o->vertices[v].position);
        ASSERT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 5.0f, 0.02f) << v;
    }
    // The field grows outward, so the builder's faces look inward; turned inside out, they look out.
    int32_t outward = 0;
    for (int32_t f = 0; f < o->faceCount; ++f) {
        const MeshFace& face = o->faces[f];
        EXPECT_EQ(face.texture, 7);
        EXPECT_EQ(face.texture2, 9);
        EXPECT_EQ(face.tag, 0);
        const Vec3 p = world(o, face.p0->position);
        if (face.normal.x * p.x + face.normal.y * p.y + face.normal.z * p.z > 0) ++outward;
    }
    EXPECT_EQ(outward, o->faceCount);

    // ntenv 0 leaves the second-material flag clear; a bigger cell (coef1 10: 1.25) gives fewer faces.
    // At level 0.1 (coef2 10) no sample lies on the surface, and the welded surface is closed.
    const int32_t fine = o->faceCount;
    ASSERT_EQ(createSurface(1, 10, 10, 2, 0, "x*x+y*y+z*z-25"), 0);
    EXPECT_EQ(scene->addedCount, 2) << "replaced in place";
    o = scene->addedObjects[1];
    EXPECT_EQ(o->envMapped, 0);
    EXPECT_LT(o->faceCount, fine);
    const ManifoldReport report = checkManifold(o);
    EXPECT_TRUE(report.closed) << report.problem;
    EXPECT_EQ(report.euler, 2);
}

TEST_F(SurfaceRows, FormulaSurfaceRefusals) {
    addAdded(object("first", {{0, 0, 0}}));
    struct Case {
        const char* why;
        int32_t add;
        const char* formula;
    } cases[] = {
        {"beyond the count", 2, "x*x+y*y+z*z-25"},
        {"negative", -1, "x*x+y*y+z*z-25"},
        {"does not compile", 1, "x*x+"},
        {"an unknown name", 1, "w*w-25"},
        {"never crosses the level", 1, "x*x+y*y+z*z+1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(createSurface(c.add, 0, 0, 0, 0, c.formula), -1) << c.why;
        EXPECT_EQ(scene->addedCount, 1) << c.why;
        EXPECT_STREQ(scene->addedObjects[0]->name, "first") << c.why;
    }
    std::string formula = "x*x+y*y+z*z-25";
    EXPECT_EQ(callInt("int createSurfaceAdded(int add,int coef1,int coef2,int nt,int ntenv,char *scriptfn,char *scriptmisc)",
                      BuiltinArgs().i(0, 1).text(5, formula.data(), int32_t(formula.size() + 1))),
              -1)
        << "scriptmisc is no text";
    // A full table: the count is the table's size.
    const int32_t count = scene->addedCount;
    scene->addedCount = SCENE_OBJECTS;
    EXPECT_EQ(createSurface(SCENE_OBJECTS, 0, 0, 0, 0, "x*x+y*y+z*z-25"), -1);
    scene->addedCount = count;
}

// The object it replaces goes first: its prop body leaves the environment and the selection forgets
// it.
TEST_F(SurfaceRows, FormulaSurfaceReleasesTheReplacedObject) {
    physicsRegisterMeshHooks();
    physicsRegisterSceneHooks();
    PhysicsWorld* w = physicsCreateWorld();
    scene->physicsWorlds[0] = w;
    MeshObject* old = triangles("old", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    old->boundingRadius = 1;
    const int32_t n = addAdded(old);
    ASSERT_TRUE(physicsCreatePropBody(scene.get(), 0, n));
    ASSERT_TRUE(physicsWorldHasBody(w, scene->propBodies[n]));
    selectedObject = old;
    ASSERT_EQ(createSurface(n, 40, 0, 0, 0, "x*x+y*y+z*z-25"), 0);
    EXPECT_EQ(w->bodyCount, 0);
    EXPECT_EQ(scene->propBodies[n], nullptr);
    EXPECT_EQ(selectedObject, nullptr);
    EXPECT_STREQ(scene->addedObjects[n]->name, "Surfaces");
    scene->physicsWorlds[0] = nullptr;
    physicsDestroyWorld(w, 1);
}

}  // namespace
