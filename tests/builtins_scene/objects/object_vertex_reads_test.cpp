// Vertex, normal, face and morph-key reads: all 36 scalar rows on one object through a compiled
// script, the range tests of the scalar and corner rows against the object's own counts, the vector
// rows' refusals, impostor sources and the morph hand-over.

#include "../scene_object_fixture.h"

#include "builtins/scene/scene_access.h"
#include "scene/keyframe_anim.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using VertexReads = SceneObjects;

// The index into this array doubles as the w of numbered(), so the order has to match the values
// written there: entry 4 is FaceNormal because value(4) goes into the face normal.
const char* const WHATS[6] = {"", "Calc", "Normal", "NormalCalc", "FaceNormal", "FaceNormalCalc"};

// Vertex 1 and face 1 of the object hold 10 w + (1, 2, 3) for what w (0 position .. 5 face world
// normal), plus 100 on an added object; vertex and face 0 hold zeros.
MeshObject* numbered(MeshObject* o, float base) {
    // With base 100 and w 5 this gives (151, 152, 153), so a value read back tells the table, the
    // field and the component it came from.
    auto value = [&](int w) { return Vec3{base + 10.0f * w + 1, base + 10.0f * w + 2, base + 10.0f * w + 3}; };
    // Index 1 is written without a check, so the object passed in needs at least two vertices and
    // two faces.
    MeshVertex& v = o->vertices[1];
    v.position = value(0);
    v.worldPosition = value(1);
    v.normal = value(2);
    v.worldNormal = value(3);
    o->faces[1].normal = value(4);
    o->faces[1].worldNormal = value(5);
    return o;
}

TEST_F(VertexReads, AllScalarRowsThroughAScript) {
    // Both objects have three vertices but only two faces. The differing counts let a read at
    // index 2 tell whether a row tests against the faces or the vertices.
    const int32_t w = addWorld(numbered(triangles("w", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{0, 1, 2}, {2, 1, 0}}), 0));
    const int32_t a = addAdded(numbered(triangles("a", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{0, 1, 2}, {2, 1, 0}}), 100));
    ASSERT_EQ(w, 0);
    ASSERT_EQ(a, 0);
    // The loops write 6 x 2 x 3 = 36 assignments, numbered by what, then table, then component.
    // The checking loops below have to nest in the same order.
    std::string body;
    int slot = 0;
    for (const char* what : WHATS)
        for (const char* table : {"Wn", "WAddn"})
            for (const char* c : {"X", "Y", "Z"})
                body += "out[" + std::to_string(slot++) + "] = getObject" + std::string(what) + table + c + "(0, 1);\n";
    // Three more slots for refused indices: vertex 3 of three, face 2 of two and a negative
    // vertex. Each is the nearest index outside its range.
    body += "out[36] = getObjectWnX(0, 3);\nout[37] = getObjectFaceNormalWnX(0, 2);\nout[38] = getObjectWAddnZ(0, -1);\n";
    const std::vector<float> out = runOpen(body);
    ASSERT_EQ(out.size(), 64u);
    // Slot 10 as an example: what 1, base 100, component 1, so getObjectCalcWAddnY has to answer
    // 100 + 10 + 1 + 1 = 112.
    slot = 0;
    for (int what = 0; what < 6; ++what)
        for (float base : {0.0f, 100.0f})
            for (int c = 0; c < 3; ++c, ++slot)
                EXPECT_EQ(out[size_t(slot)], base + 10.0f * what + 1 + c) << "getObject" << WHATS[what] << " row " << slot;
    EXPECT_EQ(out[36], 0.0f);  // nv = vertex count
    EXPECT_EQ(out[37], 0.0f);  // nf = face count
    EXPECT_EQ(out[38], 0.0f);
}

TEST_F(VertexReads, VectorRowsRefuseWhatTheScalarRowsAnswerZeroFor) {
    const int32_t w = addWorld(numbered(triangles("w", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{0, 1, 2}, {2, 1, 0}}), 0));
    // One buffer serves the three refused calls, so a single check after them shows that none
    // wrote to it.
    Floats v;
    EXPECT_EQ(callInt("int getObjectWn(int n,int nv,vector v)", BuiltinArgs().i(0, w).i(1, 3).vec(2, v.f)), -1);
    // Index 2 is a valid vertex but not a valid face, so this refusal can only come from the face
    // count.
    EXPECT_EQ(callInt("int getObjectFaceNormalWn(int n,int nv,vector v)", BuiltinArgs().i(0, w).i(1, 2).vec(2, v.f)), -1);
    EXPECT_EQ(callInt("int getWorldVertex(int n,int nv,vector v)", BuiltinArgs().i(0, w).i(1, -1).vec(2, v.f)), -1);
    EXPECT_TRUE(v.untouched());
    EXPECT_EQ(callInt("int getWorldFaceNormalCalc(int n,int nv,vector v)", BuiltinArgs().i(0, w).i(1, 1).vec(2, v.f)), 0);
    // Face 1 holds value(5) with base 0, which is (51, 52, 53).
    EXPECT_EQ(v.f[0], 51);
    EXPECT_EQ(v.f[2], 53);
    EXPECT_EQ(v.f[3], 77);  // three floats only
    EXPECT_EQ(callInt("int getObjectWnv(int n)", BuiltinArgs().i(0, w)), 3);
    EXPECT_EQ(callInt("int getWorldnf(int n)", BuiltinArgs().i(0, w)), 2);
    EXPECT_EQ(callInt("int getObjectWnv(int n)", BuiltinArgs().i(0, 7)), 0);  // no object: 0
    EXPECT_EQ(callInt("int getAddednf(int n)", BuiltinArgs().i(0, -1)), 0);
}

TEST_F(VertexReads, FaceCornersAnswerZeroOutsideTheFaces) {
    const int32_t w = addWorld(triangles("w", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{2, 0, 1}}));
    // The corners differ from those of the world object, so a row that read the wrong table would
    // give another number: corner 0 is 1 here and 2 there.
    const int32_t a = addAdded(triangles("a", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 0}}));
    // A face outside the object answers 0, the same as a real corner 0, while a missing object
    // answers -1 (the last row). A caller can't tell a refused face from vertex 0 by the result
    // alone.
    struct Case {
        const char* row;
        int32_t n, nf, expected;
    } cases[] = {
        {"int getWFaceIndices0(int n,int nf)", w, 0, 2},
        {"int getWorldFaceIndices1(int n,int nf)", w, 0, 0},
        {"int getWFaceIndices2(int n,int nf)", w, 0, 1},
        {"int getWFaceIndices0(int n,int nf)", w, -1, 0},
        {"int getWFaceIndices0(int n,int nf)", w, 1, 0},
        {"int getAddedFaceIndices0(int n,int nf)", a, 0, 1},
        {"int getWAddFaceIndices2(int n,int nf)", a, 0, 0},
        {"int getAddedFaceIndices1(int n,int nf)", a, 0, 2},
        {"int getAddedFaceIndices1(int n,int nf)", 5, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(callInt(c.row, BuiltinArgs().i(0, c.n).i(1, c.nf)), c.expected) << c.row << " " << c.n << " " << c.nf;
}

// The impostor has no vertices of its own: the scalar rows test the own count (0.0 always), the
// vector rows and counts read the source.
TEST_F(VertexReads, ImpostorWithoutOwnVerticesReadsItsSource) {
    const int32_t src = addAdded(numbered(triangles("src", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{0, 1, 2}, {2, 1, 0}}), 100));
    // The impostor gets no vertices and no faces, so the counts of 3 and 2 expected below can only
    // come from the source.
    MeshObject* imp = object("imp");
    imp->impostorSourceIndex = src;
    const int32_t n = addAdded(imp);
    for (int32_t nv : {0, 1, 2})
        EXPECT_EQ(callFloat("float getObjectWAddnX(int n,int nv)", BuiltinArgs().i(0, n).i(1, nv)), 0.0f) << nv;
    EXPECT_EQ(callInt("int getAddednv(int n)", BuiltinArgs().i(0, n)), 3);
    EXPECT_EQ(callInt("int getObjectAnf(int n)", BuiltinArgs().i(0, n)), 2);
    Floats v;
    EXPECT_EQ(callInt("int getAddedVertex(int n,int nv,vector v)", BuiltinArgs().i(0, n).i(1, 1).vec(2, v.f)), 0);
    // 101 is value(0).x with base 100, the position that numbered() gave vertex 1 of the source.
    EXPECT_EQ(v.f[0], 101);
    EXPECT_EQ(callInt("int getAddedFaceIndices0(int n,int nf)", BuiltinArgs().i(0, n).i(1, 0)), 0);
    // The index is changed on the live object, so the calls below have to look the source up again
    // on each read.
    imp->impostorSourceIndex = 40;  // a source outside the table: refused
    EXPECT_EQ(callInt("int getAddedVertex(int n,int nv,vector v)", BuiltinArgs().i(0, n).i(1, 1).vec(2, v.f)), -1);
    EXPECT_EQ(callInt("int getAddednv(int n)", BuiltinArgs().i(0, n)), 0);
}

TEST_F(VertexReads, WorldSlotsAfterARefreshingBuiltin) {
    MeshObject* o = object("o", {{1, 2, 3}});
    // The stored world position starts at zero although the object is placed at x = 100. That
    // makes a stale slot differ from a refreshed one.
    o->vertices[0].worldPosition = {0, 0, 0};
    o->position = {100, 0, 0};
    const int32_t n = addWorld(o);
    // The Calc row returns the stored slot and computes nothing itself, hence 0 and not 101.
    EXPECT_EQ(callFloat("float getObjectCalcWnX(int n,int nv)", BuiltinArgs().i(0, n).i(1, 0)), 0.0f);
    Floats mini, maxi;
    ASSERT_EQ(callInt("int worldGetBounds(int add,vector mini,vector maxi)", BuiltinArgs().i(0, n).vec(1, mini.f).vec(2, maxi.f)), 0);
    // worldGetBounds has refreshed the slot as a side effect: local x 1 plus placement 100 is 101.
    EXPECT_FLOAT_EQ(callFloat("float getObjectCalcWnX(int n,int nv)", BuiltinArgs().i(0, n).i(1, 0)), 101);
}

// Gives each key its own array with one entry per vertex. Key k moves vertex i to x = 10k + i and
// has normal (0, k, 1), so key 1 at vertex 1 reads 11. The vertex count must be set before the
// call, as it sizes the arrays; with zero keys only the count is written.
MeshObject* withKeys(MeshObject* o, int32_t keys) {
    o->morphKeyCount = keys;
    for (int32_t k = 0; k < keys; ++k) {
        o->morphKeys[k] = new MorphKeyEntry[size_t(o->vertexCount)]();
        for (int32_t i = 0; i < o->vertexCount; ++i) {
            o->morphKeys[k][i].position = {float(10 * k + i), 0, 0};
            o->morphKeys[k][i].normal = {0, float(k), 1};
        }
    }
    return o;
}

struct MorphCall {
    MeshObject* object;
    int32_t key1, key2;
    float t;
};
// The morph hook receives no test object to report to, so the arguments of the last call are left
// in this global.
MorphCall lastMorph;
void recordMorph(SceneContext* scene, int32_t n, int32_t k1, int32_t k2, float t) {
    // The index is resolved to the object during the call, so the test can compare pointers and
    // not just numbers.
    lastMorph = {scene->addedObjects[n], k1, k2, t};
}

TEST_F(VertexReads, MorphKeysAndTheMorphHandOver) {
    const int32_t w = addWorld(withKeys(object("w", {{0, 0, 0}, {0, 0, 0}}), 2));
    const int32_t src = addAdded(withKeys(object("src", {{0, 0, 0}, {0, 0, 0}}), 3));
    // The clone has neither vertices nor keys, so a morph read on it can succeed only through its
    // source.
    MeshObject* clone = withKeys(object("clone"), 0);
    clone->impostorSourceIndex = src;
    const int32_t c = addAdded(clone);
    Floats v;
    const char* vertexRow = "int getWorldMorphVertex(int n,int key,int nv,vector v)";
    EXPECT_EQ(callInt(vertexRow, BuiltinArgs().i(0, w).i(1, 1).i(2, 1).vec(3, v.f)), 0);
    EXPECT_EQ(v.f[0], 11);
    // Key 2 exists on the source, which has three keys, but not on the world object, which has
    // two. Its normal has y = 2.
    EXPECT_EQ(callInt("int getAddedMorphNormal(int n,int key,int nv,vector v)", BuiltinArgs().i(0, c).i(1, 2).i(2, 0).vec(3, v.f)), 0);
    EXPECT_EQ(v.f[1], 2);
    Floats untouched;
    // Each pair breaks one limit and keeps the other index valid: key 2 of two, key -1, vertex 2
    // of two, vertex -1.
    for (auto [key, nv] : {std::pair{2, 0}, {-1, 0}, {0, 2}, {0, -1}})
        EXPECT_EQ(callInt(vertexRow, BuiltinArgs().i(0, w).i(1, key).i(2, nv).vec(3, untouched.f)), -1) << key << "," << nv;
    EXPECT_TRUE(untouched.untouched());
    EXPECT_EQ(callInt("int isAddedMorph(int add)", BuiltinArgs().i(0, c)), 0);  // its own count
    EXPECT_EQ(callInt("int isAddedMorph(int add)", BuiltinArgs().i(0, src)), 3);

    const char* setRow = "int setAddedMorph(int n,int key1,int key2,float t)";
    // The hook is global and is put back at the end. The checks in between are EXPECTs, which do
    // not leave the test, so the last line is reached even when one fails.
    const AddedApplyMorphFn saved = addedApplyMorph;
    addedApplyMorph = nullptr;
    // Valid arguments still answer -1 while no hook is installed.
    EXPECT_EQ(callInt(setRow, BuiltinArgs().i(0, src).i(1, 0).i(2, 1).f(3, 0.5f)), -1);
    addedApplyMorph = recordMorph;
    lastMorph = {};
    // Key 9 is beyond the source's three keys, yet the call succeeds and hands it on unchanged:
    // the builtin leaves the key range to the hook.
    EXPECT_EQ(callInt(setRow, BuiltinArgs().i(0, src).i(1, 0).i(2, 9).f(3, 0.25f)), 0);
    EXPECT_EQ(lastMorph.object, scene->addedObjects[src]);
    EXPECT_EQ(lastMorph.key2, 9);
    EXPECT_EQ(lastMorph.t, 0.25f);
    // With the hook installed, the object index is what gets refused here.
    EXPECT_EQ(callInt(setRow, BuiltinArgs().i(0, 99).i(1, 0).i(2, 1).f(3, 0.5f)), -1);
    addedApplyMorph = saved;
}

}  // namespace
