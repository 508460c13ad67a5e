// The function-surface rows: a sphere field of the calling program becomes a new object turned
// inside out, or takes the place of one; unknown functions, empty surfaces and bad numbers make
// nothing.

#include "scene_object_fixture.h"

#include "builtins/modelling/builtins_modelling.h"
#include "builtins/scene/scene_access.h"
#include "mesh/mesh_bounds.h"
#include "modelling/script_surface.h"
#include "script/current_function.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class SurfaceRows : public SceneObjects {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(builtinsModellingRegister()); }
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

}  // namespace
