// The voxel-object built-ins: height fields from a byte array and from a script function, kept or
// only appended to the static geometry, updated in place (inside a region), copied to the water
// surface, and replaced while an environment holds the object as its water.

#include "builtins/simulation/volumes/voxel_objects.h"
#include "physics/bodies/physics_fixed_objects.h"
#include "builtins/scene/effects/script_effects.h"
#include "sim_environment_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr const char* ADD_BYTES = "int addVoxelObjectFromCharPtr(char *sptr,int dimx,int dimz,vector mini,vector maxi)";
constexpr const char* ADD_FUNCTION = "int addVoxelObjectFromFunction(char *sfn,int dimx,int dimz,vector mini,vector maxi)";
constexpr const char* SETUP_BYTES = "int setupVoxelObjectFromCharPtr(char *sptr,int dimx,int dimz,vector mini,vector maxi)";
constexpr const char* SETUP_FUNCTION = "int setupVoxelObjectFromFunction(char *sfn,int dimx,int dimz,vector mini,vector maxi)";
constexpr const char* UPDATE_BYTES = "int updateVoxelObjectFromCharPtr(char *sptr,int dimx,int dimz,vector mini,vector maxi)";
constexpr const char* UPDATE_FUNCTION = "int updateVoxelObjectFromFunction(char *sfn,int dimx,int dimz,vector mini,vector maxi)";
constexpr const char* PARTIAL = "int updateVoxelObjectPartial(int onoff,float x1,float z1,float x2,float z2)";
constexpr const char* PHYSIC = "int updateVoxelObjectPhysic()";
constexpr const char* KEEP = "int keepVoxelObject(int onoff)";

// The program holds a 9-byte height array h, a 3-byte one s and the function height(x, z) = x + 2 z.
class SimVoxelObjects : public SimEnvironmentTest {
protected:
    void SetUp() override {
        SimEnvironmentTest::SetUp();
        mainProgramText =
            "char h[9];\nchar s[3];\nfloat height(float x,float z)\n{\n    return x + 2.0 * z;\n}\nvoid OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        ASSERT_TRUE(compileMainProgram(1));
        heights = global("h");
        ASSERT_NE(heights, nullptr);
        voxelKeepFlag = 0;
        voxelPartialRegion = {};
    }
    void TearDown() override {
        voxelKeepFlag = 0;
        voxelPartialRegion = {};
        SimEnvironmentTest::TearDown();
    }
    static ScriptVariable* global(const char* name) {
        CompiledFunction* f = mainProgram->openFn;
        for (int32_t i = 0; i < f->globalCount; ++i)
            if (f->globals[i].name != nullptr && std::strcmp(f->globals[i].name, name) == 0) return &f->globals[i];
        return nullptr;
    }
    // A build or update row over the named source, dims and the box (0, 10, 0) .. (4, 20, 8).
    int32_t grid(const char* declaration, const char* name, int32_t dimx, int32_t dimz) {
        std::snprintf(nameText, sizeof nameText, "%s", name);
        return call(declaration,
                    BuiltinArgs().text(0, nameText, 16).i(1, dimx).i(2, dimz).vec(3, mini).vec(4, maxi));
    }
    static int32_t call(const char* declaration, BuiltinArgs args) {
        const BuiltinRow* row = builtinRowOf(declaration);
        EXPECT_NE(row, nullptr) << declaration;
        return row ? row->intHandler(args.v, nullptr, nullptr) : -12345;
    }
    ScriptVariable* heights = nullptr;
    char nameText[16] = {};
    float mini[3] = {0, 10, 0}, maxi[3] = {4, 20, 8};
};

}  // namespace

TEST_F(SimVoxelObjects, BytesSpanTheBoxAndAddsOnlyAppendUnlessKept) {
    std::memset(heights->text, 0, 9);
    heights->text[3] = char(255);  // grid point j 1, i 1 of a 2 x 2 grid
    const int32_t appended = physicsFixedObjects()->vertexCount;
    EXPECT_EQ(grid(ADD_BYTES, "h", 2, 2), 0);
    EXPECT_EQ(physicsFixedObjects()->vertexCount, appended + 4);
    EXPECT_EQ(scene->voxelMesh, nullptr);  // not kept
    EXPECT_EQ(grid(SETUP_BYTES, "h", 2, 2), 0);
    MeshObject* o = scene->voxelMesh;
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->vertexCount, 4);
    EXPECT_EQ(o->faceCount, 2);
    EXPECT_EQ(o->vertices[0].position.y, 10.0f);  // byte 0 on mini.y
    EXPECT_FLOAT_EQ(o->vertices[3].position.y, 20.0f);  // byte 255 on maxi.y
    EXPECT_EQ(o->vertices[3].position.x, 4.0f);
    EXPECT_EQ(o->vertices[3].position.z, 8.0f);
    EXPECT_EQ(o->vertices[1].position.z, 8.0f);  // v = Z j + i: i walks z
    EXPECT_EQ(o->faces[0].v1, 1);
    EXPECT_EQ(o->faces[0].v2, 3);
    EXPECT_EQ(o->faces[1].v2, 2);
    // Centre and radius of face 0 from its corners.
    const Vec3 c = faceCentre(o->faces[0]);
    EXPECT_FLOAT_EQ(c.x, 4.0f / 3);  // corners 0, 1 and 3
    EXPECT_GT(o->faces[0].radius, 0.0f);
    // keep 0: an add leaves the object; keep 1: the add replaces it.
    EXPECT_EQ(grid(ADD_FUNCTION, "height", 2, 2), 0);
    EXPECT_EQ(scene->voxelMesh, o);
    EXPECT_EQ(call(KEEP, BuiltinArgs().i(0, 5)), 0);
    EXPECT_EQ(voxelKeepFlag, 1);
    EXPECT_EQ(grid(ADD_FUNCTION, "height", 2, 2), 0);
    ASSERT_NE(scene->voxelMesh, nullptr);
    EXPECT_EQ(scene->voxelMesh->vertexCount, 9);
    EXPECT_EQ(scene->voxelMesh->faceCount, 8);
}

TEST_F(SimVoxelObjects, FunctionsGiveTheHeightsOfTheirCells) {
    EXPECT_EQ(grid(SETUP_FUNCTION, "height", 2, 4), 0);
    MeshObject* o = scene->voxelMesh;
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->vertexCount, 15);
    for (int32_t i = 0; i <= 2; ++i)
        for (int32_t j = 0; j <= 4; ++j) {
            const Vec3& p = o->vertices[5 * i + j].position;
            EXPECT_FLOAT_EQ(p.x, 2.0f * float(i));
            EXPECT_FLOAT_EQ(p.z, 2.0f * float(j));
            EXPECT_FLOAT_EQ(p.y, p.x + 2 * p.z);  // mini.y and maxi.y play no part
        }
}

TEST_F(SimVoxelObjects, RefusalsChangeNothing) {
    struct Case {
        const char* declaration;
        const char* name;
        int32_t dimx, dimz;
    } refused[] = {{SETUP_BYTES, "none", 2, 2},   {SETUP_BYTES, "h", 1, 2},   {SETUP_BYTES, "h", 4, 3},
                   {SETUP_BYTES, "s", 2, 2},      {SETUP_FUNCTION, "none", 2, 2}, {SETUP_FUNCTION, "height", 0, 2},
                   {SETUP_BYTES, "h", 5000, 5000}, {UPDATE_BYTES, "h", 2, 2}};
    for (const Case& c : refused) {
        EXPECT_EQ(grid(c.declaration, c.name, c.dimx, c.dimz), -1) << c.name << " " << c.dimx << " x " << c.dimz;
        EXPECT_EQ(scene->voxelMesh, nullptr);
    }
    EXPECT_EQ(call(PHYSIC, BuiltinArgs()), -1);  // no object
    ASSERT_EQ(grid(SETUP_BYTES, "h", 3, 3), 0);
    EXPECT_EQ(grid(UPDATE_BYTES, "h", 2, 2), -1);      // another grid
    EXPECT_EQ(grid(UPDATE_FUNCTION, "height", 2, 2), -1);  // another kind
    EXPECT_EQ(grid(UPDATE_BYTES, "h", 3, 3), 0);
}

TEST_F(SimVoxelObjects, UpdatesChangeHeightsInsideTheRegionAndRecomputeTheRest) {
    std::memset(heights->text, 0, 9);
    ASSERT_EQ(grid(SETUP_BYTES, "h", 3, 3), 0);
    MeshObject* o = scene->voxelMesh;
    std::memset(heights->text, 51, 9);  // 0.2 of the way up
    // A region holding no grid point: no height changes, but normals and radii are recomputed.
    EXPECT_EQ(call(PARTIAL, BuiltinArgs().i(0, 1).f(1, 0.5f).f(2, 0.5f).f(3, 1.5f).f(4, 3.5f)), 0);
    o->vertices[4].normal = {5, 5, 5};
    o->faces[0].radius = 0;
    EXPECT_EQ(grid(UPDATE_BYTES, "h", 3, 3), 0);
    for (int32_t v = 0; v < 9; ++v) EXPECT_EQ(o->vertices[v].position.y, 10.0f) << v;
    EXPECT_NEAR(o->vertices[4].normal.y, -1.0f, 1e-5f);
    EXPECT_GT(o->faces[0].radius, 0.0f);
    // The region from x 2 to 4 and z 0 to 4, bounds included: points j 1..2, i 0..1.
    EXPECT_EQ(call(PARTIAL, BuiltinArgs().i(0, 1).f(1, 2).f(2, 0).f(3, 4).f(4, 4)), 0);
    EXPECT_EQ(grid(UPDATE_BYTES, "h", 3, 3), 0);
    for (int32_t j = 0; j < 3; ++j)
        for (int32_t i = 0; i < 3; ++i) {
            const bool inside = j >= 1 && i <= 1;
            EXPECT_FLOAT_EQ(o->vertices[3 * j + i].position.y, inside ? 12.0f : 10.0f) << j << " " << i;
        }
    // Off again: every point.
    EXPECT_EQ(call(PARTIAL, BuiltinArgs().i(0, 2)), 0);
    EXPECT_EQ(grid(UPDATE_BYTES, "h", 3, 3), 0);
    EXPECT_FLOAT_EQ(o->vertices[0].position.y, 12.0f);
}

TEST_F(SimVoxelObjects, WaterSurfacesAndTheDirectWaterOfAnEnvironment) {
    ASSERT_EQ(grid(SETUP_BYTES, "h", 3, 3), 0);
    // A water surface of another size is left alone; one of the same size takes the object's data.
    MeshObject* water = new MeshObject;
    meshBuildCube(water, 1, 1, 1);
    scene->waterVoxelPhysics = water;
    const Vec3 kept = water->vertices[0].position;
    EXPECT_EQ(call(PHYSIC, BuiltinArgs()), 0);
    EXPECT_EQ(water->vertices[0].position.x, kept.x);
    sceneReleaseMesh(scene->waterVoxelPhysics);
    scene->waterVoxelPhysics = meshClone(scene->voxelMesh);
    scene->voxelMesh->vertices[4].position.y = 30;
    EXPECT_EQ(call(PHYSIC, BuiltinArgs()), 0);
    EXPECT_EQ(scene->waterVoxelPhysics->vertices[4].position.y, 30.0f);
    sceneReleaseMesh(scene->waterVoxelPhysics);
    // An environment takes the object itself as its water; a setup replaces the object while the
    // world still lists the old one, which stays alive with the environment.
    ASSERT_EQ(call(CREATE_VOID, BuiltinArgs().i(0, 0)), 0);
    ASSERT_EQ(call("int addWaterVoxelDirectToEnvPhysic(int wo,float visco)", BuiltinArgs().i(0, 0).f(1, 0.5f)), 0);
    MeshObject* old = scene->voxelMesh;
    ASSERT_EQ(scene->waterVoxelPhysics, old);
    EXPECT_EQ(grid(SETUP_FUNCTION, "height", 2, 2), 0);
    EXPECT_NE(scene->voxelMesh, old);
    EXPECT_EQ(scene->waterVoxelPhysics, nullptr);
    EXPECT_EQ(old->vertexCount, 9);  // still alive: the world reads it
    EXPECT_EQ(call("int deleteEnvPhysic(int env)", BuiltinArgs().i(0, 0)), 0);
}

TEST_F(SimVoxelObjects, DrawSelectionsNameTheVoxelObject) {
    immediateDrawState.worldMode = 1;
    EXPECT_EQ(call("int drawAddedSetVoxel()", BuiltinArgs()), 0);
    EXPECT_EQ(immediateDrawState.objectIndex, 123456);
    EXPECT_EQ(immediateDrawState.sceneSelector, -1);
    EXPECT_EQ(immediateDrawState.worldMode, 0);
    EXPECT_EQ(call("int drawMainSceneAddedSetVoxel()", BuiltinArgs()), 0);
    EXPECT_EQ(immediateDrawState.sceneSelector, -666);
    immediateDrawState = ImmediateDrawState{};
}
