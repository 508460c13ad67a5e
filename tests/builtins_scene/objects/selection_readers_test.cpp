// The selected object's readers, last-hit and MappingInfo readers, projections and the windows of
// texture coordinates.

#include "../scene_object_fixture.h"

#include "builtins/scene/scene_access.h"
#include "builtins/scene/textures/mapping_info.h"
#include "device/render_device.h"
#include "render/drawing/draw_device.h"

#include <gtest/gtest.h>

namespace {

using SelectionReaders = SceneObjects;

// Spreads uv.x in steps of 0.1 so that a window can pick out single vertices. The normals have
// length 2, which shows whether a reader normalises, and the local ones point along z and the
// world ones along y, which shows which set was read.
MeshObject* mapped(MeshObject* o) {
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        o->vertices[i].uv = {0.1f * float(i + 1), 0.5f};
        o->vertices[i].normal = {0, 0, 2};
        o->vertices[i].worldNormal = {0, 2, 0};
    }
    return o;
}

TEST_F(SelectionReaders, NothingSelected) {
    selectedObject = nullptr;
    // A start value that no call here should be taken to produce; the vertex row is refused with
    // -1.
    float v[3] = {4, 4, 4};
    EXPECT_EQ(callInt("int getnbVertices()"), -1);
    EXPECT_EQ(callInt("int getnbFaces()"), -1);
    EXPECT_EQ(callInt("int getVertex(int n,vector v)", BuiltinArgs().i(0, 0).vec(1, v)), -1);
    EXPECT_EQ(callInt("int getTag(int n)", BuiltinArgs().i(0, 0)), -1);
    EXPECT_EQ(callInt("int resetTag()"), -1);
}

TEST_F(SelectionReaders, SelectedObjectReaders) {
    MeshObject* o = triangles("o", {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, {{0, 1, 2}});
    mapped(o);
    o->faces[0].tag = 6;
    // The selection consists of a pointer and an index into the added table, and both are set
    // together and cleared together at the end.
    selectedObject = o, selectedAddedIndex = addAdded(o);
    float v[3] = {4, 4, 4};
    EXPECT_EQ(callInt("int getnbVertices()"), 3);
    EXPECT_EQ(callInt("int getnbFaces()"), 1);
    // Vertex 3 of three is refused, and the 4 checked next shows that the vector was left alone.
    EXPECT_EQ(callInt("int getVertex(int n,vector v)", BuiltinArgs().i(0, 3).vec(1, v)), -1);
    EXPECT_EQ(v[0], 4);
    EXPECT_EQ(callInt("int getVertex(int n,vector v)", BuiltinArgs().i(0, 1).vec(1, v)), 0);
    EXPECT_EQ(v[0], 3);
    EXPECT_EQ(callInt("int getFaceV2(int n)", BuiltinArgs().i(0, 0)), 2);
    EXPECT_EQ(callInt("int getFaceV0(int n)", BuiltinArgs().i(0, 1)), -1);
    EXPECT_EQ(callInt("int getTag(int n)", BuiltinArgs().i(0, 0)), 6);
    EXPECT_EQ(callInt("int getTag(int n)", BuiltinArgs().i(0, 1)), -1);
    EXPECT_EQ(callInt("int resetTag()"), 0);
    EXPECT_EQ(o->faces[0].tag, 0);

    // getVertexMap takes the names of script variables and writes into them, so x and y are
    // declared as script globals. The undeclared "nope" and vertex 3 of three are both refused.
    const std::vector<float> out = runOpen(
        "out[0] = getVertexMap(1, \"x\", \"y\");\nout[1] = x;\nout[2] = y;\n"
        "out[3] = getVertexMap(1, \"x\", \"nope\");\nout[4] = getVertexMap(3, \"x\", \"y\");\n",
        "float x;\nfloat y;\n");
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], 0);
    EXPECT_FLOAT_EQ(out[1], 0.2f);
    EXPECT_FLOAT_EQ(out[2], 0.5f);
    EXPECT_EQ(out[3], -1);
    EXPECT_EQ(out[4], -1);
    selectedObject = nullptr, selectedAddedIndex = -1;
}

TEST_F(SelectionReaders, HitsAndMappingInfo) {
    MeshObject* o = object("o", {{0, 0, 0}});
    o->lastHitPoint = {1, 2, 3};
    o->lastHitNormal = {0, 1, 0};
    const int32_t w = addWorld(o);
    float v[3] = {};
    EXPECT_EQ(callInt("int getNormalI(int n,vector v)", BuiltinArgs().i(0, w).vec(1, v)), 0);
    EXPECT_EQ(v[1], 1);
    EXPECT_EQ(callFloat("float getIZ(int n)", BuiltinArgs().i(0, w)), 3);
    // No added object exists in this test, so index 0 is refused.
    EXPECT_EQ(callInt("int getIAdded(int n,vector v)", BuiltinArgs().i(0, 0).vec(1, v)), -1);

    const MappingInfo saved = mappingInfo;
    for (int32_t alpha : {255, 0}) {
        // The last four numbers are a colour and its alpha in 0..255. The float readers divide by
        // 255, so 51 comes back as 0.2, while getValueMIA returns alpha as it is stored.
        mappingInfo = {0.25f, 0.5f, 255, 0, 51, alpha};
        EXPECT_FLOAT_EQ(callFloat("float getValueMIAlpha()"), alpha == 255 ? 1.0f : 0.0f);
        EXPECT_EQ(callInt("int getValueMIA()"), alpha);
    }
    EXPECT_EQ(callInt("int getValueMIColor(vector rgb)", BuiltinArgs().vec(0, v)), 0);
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    EXPECT_FLOAT_EQ(v[2], 0.2f);
    EXPECT_EQ(callInt("int getValueMICoord(vector map)", BuiltinArgs().vec(0, v)), 0);
    EXPECT_FLOAT_EQ(v[1], 0.5f);
    // The coordinate has two parts, and the third float is set to 0: it still held 0.2 from the
    // colour read.
    EXPECT_EQ(v[2], 0);
    mappingInfo = saved;
}

TEST_F(SelectionReaders, ProjectionOfTheFaceCentre) {
    MeshObject* o = triangles("o", {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, {{0, 1, 2}});
    o->position = {100, 0, 0};  // placement is not applied
    const int32_t w = addWorld(o);
    RenderDevice& d = drawDevice();
    // The draw device is shared, so its camera matrix is saved here and put back at the end.
    const Mat4 view = d.cameraView;
    mat4InitIdentity(d.cameraView);
    d.cameraView.m[14] = 5;  // translation row: z + 5
    float v[3] = {};
    EXPECT_EQ(callInt("int getVectorObjectFace(int nobj,int nf,vector v)", BuiltinArgs().i(0, w).i(1, 0).vec(2, v)), 0);
    // The centre is the mean of the corners, (0 + 3 + 0) / 3 = 1 in x and y, and the view adds 5
    // to z. Had the placement counted, x would be 101.
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    EXPECT_FLOAT_EQ(v[1], 1.0f);
    EXPECT_FLOAT_EQ(v[2], 5.0f);
    d.cameraView.m[15] = 2;  // divided by w
    EXPECT_EQ(callInt("int getVectorObject(int nobj,int nv,vector v)", BuiltinArgs().i(0, w).i(1, 1).vec(2, v)), 0);
    // Vertex 1 is (3, 0, 0) and becomes (3, 0, 5) with w = 2, so dividing gives x = 1.5 and z =
    // 2.5.
    EXPECT_FLOAT_EQ(v[0], 1.5f);
    EXPECT_FLOAT_EQ(v[2], 2.5f);
    EXPECT_EQ(callInt("int getVectorObjectFace(int nobj,int nf,vector v)", BuiltinArgs().i(0, w).i(1, 1).vec(2, v)), -1);
    d.cameraView = view;
}

TEST_F(SelectionReaders, TextureWindows) {
    // uv.x of the vertices: 0.1, 0.2, 0.3.
    MeshObject* o = mapped(object("o", {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}));
    // The world positions run along y and the local ones along x, so the result shows which of the
    // two was averaged.
    o->vertices[1].worldPosition = {0, 10, 0};
    o->vertices[2].worldPosition = {0, 20, 0};
    const int32_t a = addAdded(o);
    const char* decl = "int getLocalAdded(int add,float x1,float y1,float x2,float y2,vector G,vector N)";
    const char* calc = "int getLocalAddedCalc(int add,float x1,float y1,float x2,float y2,vector G,vector N)";
    float g[3] = {9, 9, 9}, n[3] = {9, 9, 9};
    // The window's edge at 0.1: vertex 0 not counted.
    EXPECT_EQ(callInt(decl, BuiltinArgs().i(0, a).f(1, 0.1f).f(2, 0).f(3, 0.35f).f(4, 1).vec(5, g).vec(6, n)), 1);
    // Vertices 1 and 2 lie inside the window, and their local x values 2 and 4 average to 3.
    // Counting vertex 0 would have given 2.
    EXPECT_FLOAT_EQ(g[0], 3.0f);
    EXPECT_FLOAT_EQ(n[2], 1.0f);
    // This window takes in all three vertices: world y 0, 10 and 20 average to 10, and the normal
    // along y comes back with length 1.
    EXPECT_EQ(callInt(calc, BuiltinArgs().i(0, a).f(1, 0).f(2, 0).f(3, 1).f(4, 1).vec(5, g).vec(6, n)), 1);
    EXPECT_FLOAT_EQ(g[1], 10.0f);
    EXPECT_FLOAT_EQ(n[1], 1.0f);
    float g2[3] = {9, 9, 9}, n2[3] = {9, 9, 9};
    // No uv.x lies between 0.5 and 0.9. With nothing to average the call answers 0 and leaves both
    // vectors as they were.
    EXPECT_EQ(callInt(decl, BuiltinArgs().i(0, a).f(1, 0.5f).f(2, 0).f(3, 0.9f).f(4, 1).vec(5, g2).vec(6, n2)), 0);
    EXPECT_EQ(g2[0], 9);
    EXPECT_EQ(n2[0], 9);
    // A missing object answers 0 as an empty window does, not the -1 of the other readers.
    EXPECT_EQ(callInt(decl, BuiltinArgs().i(0, a + 1).f(1, 0).f(2, 0).f(3, 1).f(4, 1).vec(5, g2).vec(6, n2)), 0);
}

}  // namespace
