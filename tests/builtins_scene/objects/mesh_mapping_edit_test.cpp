// Texture mapping rows on added objects, the texel under the last hit, and the mesh editing rows on
// the selected object and on added objects.

#include "../scene_object_fixture.h"
#include "apps/player_setup.h"
#include "host/main_thread_rows.h"

#include "builtins/modelling/builtins_modelling.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/textures/mapping_info.h"
#include "host/builtin_table.h"
#include "scene/scene_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using MeshMapping = SceneObjects;
using MeshEditing = SceneObjects;

constexpr float TWO_PI = 6.28318530718f;

// A point on the unit circle about y at texture u (angle from +z towards +x).
Vec3 atU(float u, float y = 0) { return {std::sin(u * TWO_PI), y, std::cos(u * TWO_PI)}; }

float edgeLength(const MeshObject* o, int32_t a, int32_t b) {
    const Vec3 p = o->vertices[a].position, q = o->vertices[b].position;
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
}

// Every row of the mapping, mesh editing, selection reader, decal and setting families has its
// handler: the five lists (13 + 21 + 35 + 12 + 5 rows), the formula surface of the modelling library
// and the two world precalculations of the world coordinate rows, 89 in all.
TEST(MappingEditRegistration, EveryRowIsTaken) {
    ASSERT_TRUE(playerStaticSetup());
    int32_t rows = 0;
    // ASSERT_NE leaves only this lambda, so a declaration missing from the table skips the count
    // below and the final total comes out short as well.
    auto taken = [&rows](const char* declaration, bool isFloat) {
        const BuiltinRow* r = builtinRowOf(declaration);
        ASSERT_NE(r, nullptr) << declaration;
        // The pending test takes a row number, obtained here as the distance of the row from row 0
        // of the table.
        EXPECT_FALSE(builtinRowPending(int32_t(r - builtinFunctionRow(0)))) << declaration;
        EXPECT_TRUE(isFloat ? r->floatHandler != nullptr : r->intHandler != nullptr) << declaration;
        ++rows;
    };
    for (const BuiltinRowList& list : {mappingBuiltinRows(), meshEditBuiltinRows(), selectionReaderBuiltinRows(),
                                       decalBuiltinRows(), engineSettingBuiltinRows()}) {
        for (int32_t i = 0; i < list.intCount; ++i) {
            taken(list.intRows[i].declaration, false);
            // The table's handler is resolved through builtinGuardTarget before it is compared
            // with the handler in the list, so this checks which function the row ends in, not
            // merely that it has one.
            EXPECT_EQ(builtinGuardTarget(builtinRowOf(list.intRows[i].declaration)->intHandler), list.intRows[i].handler);
        }
        for (int32_t i = 0; i < list.floatCount; ++i) {
            taken(list.floatRows[i].declaration, true);
            EXPECT_EQ(builtinGuardTarget(builtinRowOf(list.floatRows[i].declaration)->floatHandler), list.floatRows[i].handler);
        }
    }
    for (const char* d : {"int createSurfaceAdded(int add,int coef1,int coef2,int nt,int ntenv,char *scriptfn,char *scriptmisc)",
                          "int setWorldPrecalc(int wo)", "int setWorldPrecalcCalc(int wo)"})
        taken(d, false);
    // The lists give 13 + 21 + 35 + 12 + 5 = 86 rows and the loop above adds 3. A row dropped from
    // a list would pass unnoticed in the loops, and only this total would show it.
    EXPECT_EQ(rows, 89);
}

TEST_F(MeshMapping, EditsOfTheCoordinates) {
    MeshObject* o = triangles("o", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    const int32_t n = addAdded(o);
    // The values fit a quarter turn of the form (u, v) to (v, 1 - u): vertex 0 goes from (0.25,
    // 0.75) to (0.75, 0.75).
    o->vertices[0].uv = {0.25f, 0.75f};
    o->vertices[1].uv = {0.5f, 0.1f};
    o->faces[0].mark = 1;  // a stale selection: the rows map the whole object anyway
    o->faces[0].tag = 7;
    // Cleared after the setup so that the 1 expected below can only come from the mapping row.
    o->changed = 0;
    EXPECT_EQ(callInt("int mappingRotateLeft(int wo)", BuiltinArgs().i(0, n)), 0);
    EXPECT_FLOAT_EQ(o->vertices[0].uv.x, 0.75f);
    EXPECT_FLOAT_EQ(o->vertices[0].uv.y, 0.75f);
    EXPECT_EQ(o->changed, 1);
    EXPECT_EQ(o->faces[0].mark, 0);
    // The right turn has to undo the left one. Vertex 1 is checked too, because its u and v differ
    // after both turns and would expose a swapped or mirrored axis.
    EXPECT_EQ(callInt("int mappingRotateRight(int wo)", BuiltinArgs().i(0, n)), 0);
    EXPECT_FLOAT_EQ(o->vertices[0].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(o->vertices[0].uv.y, 0.75f);
    EXPECT_FLOAT_EQ(o->vertices[1].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(o->vertices[1].uv.y, 0.1f);

    // Each flag mirrors its own axis: x set gives 1 - 0.25 = 0.75 for u, y set gives 1 - 0.75 =
    // 0.25 for v. The case without flags stays last, since it leaves (0.25, 0.75) behind for the
    // scale check.
    struct Case { int32_t x, y; float u, v; } cases[] = {{1, 1, 0.75f, 0.25f}, {1, 0, 0.75f, 0.75f}, {0, 0, 0.25f, 0.75f}};
    for (const Case& c : cases) {
        // The row edits the coordinates in place, so each case has to start again from the same
        // pair.
        o->vertices[0].uv = {0.25f, 0.75f};
        EXPECT_EQ(callInt("int mappingInvert(int wo,int x,int y)", BuiltinArgs().i(0, n).i(1, c.x).i(2, c.y)), 0);
        EXPECT_FLOAT_EQ(o->vertices[0].uv.x, c.u) << c.x << c.y;
        EXPECT_FLOAT_EQ(o->vertices[0].uv.y, c.v) << c.x << c.y;
    }
    // Scaling multiplies from the origin: 0.25 x 2 = 0.5 and 0.75 x 4 = 3. The result may leave 0
    // .. 1 and is not wrapped back.
    EXPECT_EQ(callInt("int mappingScale(int wo,float sx,float sy)", BuiltinArgs().i(0, n).f(1, 2).f(2, 4)), 0);
    EXPECT_FLOAT_EQ(o->vertices[0].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(o->vertices[0].uv.y, 3.0f);

    // An index that holds no added object is answered with -1 by the projections and the edits
    // alike.
    for (const char* row : {"int mappingPlanar(int wo)", "int mappingRotateLeft(int wo)", "int mappingSpherical(int wo)"})
        EXPECT_EQ(callInt(row, BuiltinArgs().i(0, n + 5)), -1) << row;
}

// The modelling language's unfolding of the whole object: a stale selection cleared first, the
// coordinates (a layout seen from above to start from) relaxed and fitted into the unit square.
TEST_F(MeshMapping, ParadizeUnfoldsIntoTheUnitSquare) {
    // Two unit quads that meet at a right angle along edge 0-1: an upright one at z = 0 and a flat
    // one at y = 0.
    MeshObject* o = triangles("box", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}},
                              {{0, 1, 2}, {0, 2, 3}, {0, 4, 5}, {0, 5, 1}});
    const int32_t n = addAdded(o);
    for (int32_t f = 0; f < o->faceCount; ++f) o->faces[f].tag = 3, o->faces[f].mark = 1;
    for (int32_t v = 0; v < o->vertexCount; ++v) {
        const Vec3 p = o->vertices[v].position;
        // The 0.1 * y term keeps the upright quad open. Seen straight from above, vertices 3 and 2
        // would share the texture points of 0 and 1, and the two upright triangles would start
        // without area.
        o->vertices[v].uv = {p.x * 0.5f, p.z * 0.5f + 0.1f * p.y};
    }
    o->changed = 0;
    EXPECT_EQ(callInt("int mappingParadize(int add)", BuiltinArgs().i(0, n)), 0);
    EXPECT_EQ(o->changed, 1);
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (int32_t v = 0; v < o->vertexCount; ++v) {
        const float t[2] = {o->vertices[v].uv.x, o->vertices[v].uv.y};
        for (int32_t k = 0; k < 2; ++k) lo[k] = std::min(lo[k], t[k]), hi[k] = std::max(hi[k], t[k]);
    }
    // Both axes have to reach 0 and 1, so the layout must fill the square in u and in v. Merely
    // lying inside it is not enough.
    for (int32_t k = 0; k < 2; ++k) {
        EXPECT_NEAR(lo[k], 0.0f, 1e-5f) << k;
        EXPECT_NEAR(hi[k], 1.0f, 1e-5f) << k;
    }
    // The sum checks two things at once: the selection in mark and the tag value 3 are both gone
    // from every face.
    for (int32_t f = 0; f < o->faceCount; ++f) EXPECT_EQ(o->faces[f].mark + o->faces[f].tag, 0) << f;
    for (int32_t bad : {n + 1, -1}) EXPECT_EQ(callInt("int mappingParadize(int add)", BuiltinArgs().i(0, bad)), -1);
}

TEST_F(MeshMapping, RadialProjectionsAndTheSeam) {
    // Vertex 0 lies on +z, where the angle about y starts, so u is 0, and at y = 0 it is halfway
    // up, so v is 0.5. Vertex 1 on +x is a quarter turn further, u 0.25. Vertex 2 is on the axis,
    // where the angle has no meaning, so its u is not checked.
    MeshObject* s = triangles("s", {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    const int32_t ns = addAdded(s);
    EXPECT_EQ(callInt("int mappingSpherical(int wo)", BuiltinArgs().i(0, ns)), 0);
    EXPECT_NEAR(s->vertices[0].uv.x, 0.0f, 1e-6f);
    EXPECT_NEAR(s->vertices[0].uv.y, 0.5f, 1e-6f);
    EXPECT_NEAR(s->vertices[1].uv.x, 0.25f, 1e-6f);

    // The face crosses the seam where the angle jumps from 1 back to 0. Vertex 2 at 0.05 has to
    // come out as 1.05, so that the face spans 0.9 .. 1.05. Left at 0.05 it would stretch the
    // texture backwards over most of the turn.
    MeshObject* c = triangles("c", {atU(0.9f), atU(0.95f), atU(0.05f, 1)}, {{0, 1, 2}});
    const int32_t nc = addAdded(c);
    EXPECT_EQ(callInt("int mappingCylindrical(int wo)", BuiltinArgs().i(0, nc)), 0);
    EXPECT_NEAR(c->vertices[0].uv.x, 0.9f, 1e-5f);
    EXPECT_NEAR(c->vertices[1].uv.x, 0.95f, 1e-5f);
    EXPECT_NEAR(c->vertices[2].uv.x, 1.05f, 1e-5f);
    EXPECT_EQ(c->changed, 1);
}

TEST_F(MeshMapping, PlanarBoxInWorldPositions) {
    MeshObject* o = triangles("o", {{0, 0, 0}, {2, 0, 0}, {0, 0, 4}}, {{0, 1, 2}});
    o->position = {10, 0, 0};
    const int32_t n = addAdded(o);
    // The box is given in world space and encloses the object at its position x = 10. Its sides
    // are 2, 1 and 4 long, so y is the axis projected away.
    float mini[3] = {10, -0.5f, 0}, maxi[3] = {12, 0.5f, 4};
    EXPECT_EQ(callInt("int mappingPlanarBoundsXYZ(int wo,vector mini,vector maxi)",
                      BuiltinArgs().i(0, n).vec(1, mini).vec(2, maxi)), 0);
    EXPECT_FLOAT_EQ(o->vertices[1].worldPosition.x, 12.0f);  // world coordinates first
    // y thinnest: (X, 1 - Z).
    EXPECT_FLOAT_EQ(o->vertices[1].uv.x, 1.0f);
    // Vertex 1 is at world (12, 0, 0): u = (12 - 10) / 2 = 1 and v = 1 - 0 / 4 = 1. Vertex 2 at
    // (10, 0, 4) gives u = 0 and v = 1 - 4 / 4 = 0. Local positions would put u of vertex 1 at (2
    // - 10) / 2 = -4.
    EXPECT_FLOAT_EQ(o->vertices[1].uv.y, 1.0f);
    EXPECT_FLOAT_EQ(o->vertices[2].uv.x, 0.0f);
    EXPECT_FLOAT_EQ(o->vertices[2].uv.y, 0.0f);
}

// Lends texture slot 3 of mainScene a small 4 x 2 image with four bytes per texel for the length
// of a test. The slot is shared state, so its former content is kept in saved and put back
// afterwards.
class MappingInfos : public SceneObjects {
protected:
    void SetUp() override {
        SceneObjects::SetUp();
        saved = mainScene.textureSlots[3];
        TextureSlot& t = mainScene.textureSlots[3];
        t.inUse = 1;
        t.width = 4, t.height = 2;
        t.pixels = static_cast<uint8_t*>(std::malloc(4 * 2 * 4));
        // Byte k of texel i holds 10 * i + k, so a colour read back tells both the texel and the
        // channel. The largest value is 73, which fits a byte.
        for (int32_t i = 0; i < 8; ++i)
            for (int32_t k = 0; k < 4; ++k) t.pixels[i * 4 + k] = uint8_t(10 * i + k);
    }
    void TearDown() override {
        // The pixels have to be freed before the slot is restored, because the restore overwrites
        // the only pointer to them.
        std::free(mainScene.textureSlots[3].pixels);
        mainScene.textureSlots[3] = saved;
        SceneObjects::TearDown();
    }
    // A face off the origin (so its corner matrix is not singular) with uv (0,0), (1,0), (0,1).
    MeshObject* face() {
        MeshObject* o = triangles("f", {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}, {{0, 1, 2}});
        o->vertices[1].uv = {1, 0};
        o->vertices[2].uv = {0, 1};
        // Slot 3 is the one SetUp fills, so a hit on this face finds real pixels.
        o->faces[0].texture = 3;
        return o;
    }
    TextureSlot saved;
};

TEST_F(MappingInfos, TexelUnderTheHit) {
    MeshObject* o = face();
    const int32_t n = addWorld(o);
    // The texture coordinates of the face equal x and y of its corners, so the interpolated u and
    // v are simply x and y of the hit point.
    struct Case { Vec3 hit; float u, v; int32_t texel; } cases[] = {
        {{0.6f, 0.3f, 5}, 0.6f, 0.3f, 2},   // column int(4 x 0.6) = 2, row 0
        {{0, 0.6f, 5}, 0, 0.6f, 3 + 4 * 1},  // u exactly 0: the last column
    };
    for (const Case& c : cases) {
        o->lastHitFace = 0;
        o->lastHitPoint = c.hit;
        EXPECT_EQ(callInt("int getMappingInfos(int wo)", BuiltinArgs().i(0, n)), 1);
        EXPECT_NEAR(mappingInfo.u, c.u, 1e-5f);
        EXPECT_NEAR(mappingInfo.v, c.v, 1e-5f);
        // For the second case the row is int(2 x 0.6) = 1, so the texel is 3 + 4 = 7, with 70 in r
        // and 73 in a.
        EXPECT_EQ(mappingInfo.r, 10 * c.texel);
        EXPECT_EQ(mappingInfo.a, 10 * c.texel + 3);
    }
    const MappingInfo before = mappingInfo;
    // With no face hit the row answers 0 and leaves mappingInfo alone. The comparison is exact
    // because the old values must still be there, not values computed anew.
    o->lastHitFace = -1;
    EXPECT_EQ(callInt("int getMappingInfos(int wo)", BuiltinArgs().i(0, n)), 0);
    EXPECT_EQ(mappingInfo.u, before.u);
    EXPECT_EQ(mappingInfo.r, before.r);

    // An unused slot keeps the texel; the added form reads added objects.
    MeshObject* a = face();
    a->faces[0].texture = 4;
    a->lastHitFace = 0;
    a->lastHitPoint = {0.25f, 0.25f, 5};
    const int32_t na = addAdded(a);
    // The row still succeeds and updates u and v. Only the colour stays, here the 70 of texel 7
    // from the second case.
    EXPECT_EQ(callInt("int getMappingInfosAdded(int add)", BuiltinArgs().i(0, na)), 1);
    EXPECT_NEAR(mappingInfo.u, 0.25f, 1e-5f);
    EXPECT_EQ(mappingInfo.r, before.r);
    // A missing object gives 0 here, the same answer as a missing hit, whereas the editing rows
    // use -1.
    EXPECT_EQ(callInt("int getMappingInfosAdded(int add)", BuiltinArgs().i(0, na + 1)), 0);

    // Corners through the origin in one plane: a singular corner matrix.
    MeshObject* d = triangles("d", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    // All three corners have z = 0, so the determinant is 0 and no corner weights can be solved
    // for the hit, although it lies inside the face.
    d->lastHitFace = 0;
    d->lastHitPoint = {0.2f, 0.2f, 0};
    EXPECT_EQ(callInt("int getMappingInfos(int wo)", BuiltinArgs().i(0, addWorld(d))), 0);
}

TEST_F(MeshEditing, WritersOnTheSelection) {
    // Runs before anything is selected: the rows that work on the selection have to refuse with
    // -1.
    EXPECT_EQ(callInt("int setCoo(float x,float y,float z)", BuiltinArgs().f(0, 1).f(1, 2).f(2, 3)), -1);
    MeshObject* o = triangles("o", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    const int32_t n = addAdded(o);
    // The selection consists of three globals that have to agree: the object, and its index in
    // either the added or the world table, with the other index at -1.
    selectedObject = o, selectedAddedIndex = n, selectedWorldIndex = -1;
    float p[3] = {7, 8, 9};
    // The object has vertices 0 .. 2, so 3 is the first index past the end.
    EXPECT_EQ(callInt("int setVertex(int n,vector v)", BuiltinArgs().i(0, 3).vec(1, p)), -1);
    EXPECT_EQ(callInt("int setVertice(int n,vector v)", BuiltinArgs().i(0, 2).vec(1, p)), 0);
    EXPECT_FLOAT_EQ(o->vertices[2].position.y, 8.0f);
    EXPECT_EQ(callInt("int setVertexMap(int n,float u,float v)", BuiltinArgs().i(0, 1).f(1, 0.5f).f(2, 0.25f)), 0);
    EXPECT_FLOAT_EQ(o->vertices[1].uv.y, 0.25f);
    // The reference wraps at 256: 257 is stored as 257 - 256 = 1, and the call still reports
    // success.
    EXPECT_EQ(callInt("int setFaceRef(int n,int ref)", BuiltinArgs().i(0, 0).i(1, 257)), 0);
    EXPECT_EQ(o->faces[0].ref, 1);
    EXPECT_EQ(callInt("int setFaceTag(int n,int tag)", BuiltinArgs().i(0, 1).i(1, 5)), -1);
    // One corner index out of range refuses the whole face. The valid call that follows shows the
    // same row accepting 0 as the third corner.
    EXPECT_EQ(callInt("int setFace(int n,int i0,int i1,int i2)", BuiltinArgs().i(0, 0).i(1, 2).i(2, 1).i(3, 3)), -1);
    EXPECT_EQ(callInt("int setFace(int n,int i0,int i1,int i2)", BuiltinArgs().i(0, 0).i(1, 2).i(2, 1).i(3, 0)), 0);
    // A face holds its corners both as indices and as pointers. The row has to refresh the
    // pointers too, or p0 would still name vertex 0.
    EXPECT_EQ(o->faces[0].p0, &o->vertices[2]);
    // No morph keys were set up on this object, so even key 0 is out of range.
    EXPECT_EQ(callInt("int setVertexKey(int n,int k,vector v)", BuiltinArgs().i(0, 0).i(1, 0).vec(2, p)), -1);
    EXPECT_EQ(callInt("int setCoo(float x,float y,float z)", BuiltinArgs().f(0, 1).f(1, 2).f(2, 3)), 0);
    // The row moves the object's position and takes its three values as floats, not as a vector.
    EXPECT_FLOAT_EQ(o->position.z, 3.0f);
    // The selection is global and would otherwise still point at this test's object when the next
    // test starts.
    selectedObject = nullptr, selectedAddedIndex = -1;
}

TEST_F(MeshEditing, CoplanarFills) {
    // Two coplanar triangles sharing an edge, a third folded up.
    MeshObject* o = triangles("o", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}},
                              {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}});
    selectedObject = o, selectedAddedIndex = addAdded(o);
    // The fill starts at face 0 and crosses edge 0-2 into face 1, which lies in the same plane.
    // Face 2 shares edge 0-3 with face 1 but lies in the plane x = 0, so the fill stops there.
    EXPECT_EQ(callInt("int tagCoplanar(int nf,int tag)", BuiltinArgs().i(0, 0).i(1, 4)), 0);
    EXPECT_EQ(o->faces[0].tag, 4);
    EXPECT_EQ(o->faces[1].tag, 4);
    EXPECT_EQ(o->faces[2].tag, 0);
    // Unlike tagCoplanar this row writes its value to mark. Started on the folded face it finds no
    // coplanar neighbour, so face 0 keeps mark 0.
    EXPECT_EQ(callInt("int tagRecurs(int nf,int tag)", BuiltinArgs().i(0, 2).i(1, 9)), 0);
    EXPECT_EQ(o->faces[2].mark, 9);
    EXPECT_EQ(o->faces[0].mark, 0);
    EXPECT_EQ(callInt("int tagRecurs(int nf,int tag)", BuiltinArgs().i(0, 3).i(1, 9)), -1);
    selectedObject = nullptr, selectedAddedIndex = -1;
}

TEST_F(MeshEditing, TesselateReplacesTheAddedSelection) {
    MeshObject* w = triangles("w", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    selectedObject = w, selectedWorldIndex = addWorld(w), selectedAddedIndex = -1;
    // A selected world object is refused with a code of its own, -666, and its mesh stays as it
    // was. Having no selection at all gives -1, as checked at the end.
    EXPECT_EQ(callInt("int tesselate()"), -666);
    EXPECT_EQ(w->faceCount, 1);

    MeshObject* a = triangles("a", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    const int32_t n = addAdded(a);
    selectedObject = a, selectedAddedIndex = n, selectedWorldIndex = -1;
    EXPECT_EQ(callInt("int tesselate()"), 0);
    // The row may put a new object into the table, so the result is read through the table and not
    // through a. The selection must follow to whatever now stands there.
    ASSERT_NE(scene->addedObjects[n], nullptr);
    EXPECT_EQ(scene->addedObjects[n]->faceCount, 4);
    EXPECT_EQ(selectedObject, scene->addedObjects[n]);
    // The tag argument 0 matches all four faces here, so each is split in four again: 4 x 4 = 16.
    EXPECT_EQ(callInt("int tesselateSelected(int tag)", BuiltinArgs().i(0, 0)), 0);
    EXPECT_EQ(scene->addedObjects[n]->faceCount, 16);
    selectedObject = nullptr, selectedAddedIndex = -1, selectedWorldIndex = -1;
    EXPECT_EQ(callInt("int tesselate()"), -1);
}

TEST_F(MeshEditing, Relaxations) {
    // Edges 3 long: an equilateral triangle of side 3.
    const float h = 3 * std::sqrt(3.0f) / 2;
    MeshObject* o = triangles("o", {{0, 0, 0}, {3, 0, 0}, {1.5f, h, 0}}, {{0, 1, 2}});
    selectedObject = o, selectedAddedIndex = addAdded(o);
    // One pass does not reach the wanted length 1. It takes away half of the excess: 3 - (3 - 1) /
    // 2 = 2.
    EXPECT_EQ(callInt("int relaxation(int N,float len)", BuiltinArgs().i(0, 1).f(1, 1)), 0);
    EXPECT_NEAR(edgeLength(o, 2, 0), 2.0f, 1e-5f);

    MeshObject* m = triangles("m", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0, 1, 2}});
    selectedObject = m, selectedAddedIndex = addAdded(m);
    // The call with -1 comes before any vertex is moved, because the later passes measure against
    // the edge lengths of this shape: 2 for 0-1 and 2-0, 2 x sqrt(2) for 1-2.
    EXPECT_EQ(callInt("int relaxationMeshMelt(int N)", BuiltinArgs().i(0, -1)), 0);
    m->vertices[2].position = {0, 4, 0};  // out: edges 1-2 and 2-0 stretched, 0-1 not
    EXPECT_EQ(callInt("int relaxationMeshMelt(int N)", BuiltinArgs().i(0, 1)), 0);
    // Edge 1-2 pulled to its rest length about its midpoint (1, 2, 0): vertex 1 moved there last.
    const float k = 1 / std::sqrt(10.0f);
    // Half the rest length, sqrt(2), along the direction (1, -2) / sqrt(5) from the midpoint gives
    // the offset (2k, -4k), so vertex 1 lands near (1.632, 0.735).
    EXPECT_NEAR(m->vertices[1].position.x, 1 + 2 * k, 1e-5f);
    EXPECT_NEAR(m->vertices[1].position.y, 2 - 4 * k, 1e-5f);
    // Edge 2-0 is corrected after 1-2, so it ends exactly at its rest length.
    EXPECT_NEAR(edgeLength(m, 2, 0), 2.0f, 1e-5f);
    m->vertices[0].position = {0, 0, 0};
    // Every edge is now shorter than its rest length, for example 1 against 2 for 0-1. The pass
    // only pulls stretched edges in and never pushes short ones out, so the vertices stay put.
    m->vertices[1].position = {1, 0, 0};  // in: nothing is stretched
    m->vertices[2].position = {0, 1, 0};
    EXPECT_EQ(callInt("int relaxationMeshMelt(int N)", BuiltinArgs().i(0, 1)), 0);
    EXPECT_FLOAT_EQ(m->vertices[1].position.x, 1.0f);
    EXPECT_FLOAT_EQ(m->vertices[2].position.y, 1.0f);
    EXPECT_EQ(callInt("int relaxationMesh(int N)", BuiltinArgs().i(0, 0)), 0);
    selectedObject = nullptr, selectedAddedIndex = -1;
}

// A unit cube of 6 separate quads (24 vertices), each side mapped (0,0) .. (1,1).
MeshObject* separateCube() {
    MeshObject* o = meshObjectInit(new MeshObject);
    meshAllocArrays(o, 24, 12);
    const Vec3 c[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    // Each side lists its corners so that the normal points out of the cube by the right-hand
    // rule.
    const int32_t sides[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Side s owns vertices 4s .. 4s + 3 and faces 2s and 2s + 1. Side 2, for example, fills
    // vertices 8 .. 11 and faces 4 and 5, as (8, 9, 10) and (8, 10, 11).
    for (int32_t s = 0; s < 6; ++s) {
        for (int32_t k = 0; k < 4; ++k) {
            o->vertices[4 * s + k].position = c[sides[s][k]];
            o->vertices[4 * s + k].uv = uv[k];
        }
        MeshFace* f = &o->faces[2 * s];
        f[0].v0 = 4 * s, f[0].v1 = 4 * s + 1, f[0].v2 = 4 * s + 2;
        f[1].v0 = 4 * s, f[1].v1 = 4 * s + 2, f[1].v2 = 4 * s + 3;
    }
    // The loop writes only the corner indices, so the faces' vertex pointers have to be linked
    // once all of them are in place.
    meshRelinkFaceVertices(o);
    return o;
}

TEST_F(MeshEditing, AddedObjectOperations) {
    // Two cubes are needed because each row welds its object in place.
    const int32_t a = addAdded(separateCube()), b = addAdded(separateCube());
    EXPECT_EQ(callInt("int meshLinear(int wo)", BuiltinArgs().i(0, a)), 0);
    EXPECT_EQ(callInt("int meshLinearFull(int wo)", BuiltinArgs().i(0, b)), 0);
    // Every cube corner exists three times, mostly with different texture coordinates: corner 3
    // has (1, 0), (0, 0) and (0, 1) on its three sides. meshLinear must keep some of these copies
    // apart, while meshLinearFull welds down to the 8 positions.
    EXPECT_GT(scene->addedObjects[a]->vertexCount, 8);
    EXPECT_EQ(scene->addedObjects[b]->vertexCount, 8);
    EXPECT_EQ(scene->addedObjects[b]->changed, 1);

    EXPECT_EQ(callInt("int meshSetRef(int wo,int ref)", BuiltinArgs().i(0, b).i(1, 258)), 0);
    // Face 5 stands for the whole mesh, and the value wraps as in setFaceRef: 258 - 256 = 2.
    EXPECT_EQ(scene->addedObjects[b]->faces[5].ref, 2);
    EXPECT_EQ(callInt("int meshSetRef(int wo,int ref)", BuiltinArgs().i(0, b + 1).i(1, 1)), -1);
}

TEST_F(MeshEditing, MeshApplyReadsTheScriptMatrix) {
    MeshObject* o = triangles("o", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    const int32_t n = addAdded(o);
    // Deliberately wrong for a triangle in the plane z = 0, so the check below fails if the
    // normals are not rebuilt.
    o->vertices[1].normal = {1, 0, 0};
    // Script layout: the translation in elements 3, 7 and 11.
    float m[16] = {2, 0, 0, 5, 0, 1, 0, -1, 0, 0, 1, 0, 0, 0, 0, 1};
    o->faces[0].tag = 3;
    EXPECT_EQ(callInt("int meshApply(int wo,matrix m)", BuiltinArgs().i(0, n).vec(1, m)), 0);
    // x = 2 x 1 + 5 = 7 and y = 0 - 1 = -1. Read in the transposed layout, the translation would
    // be lost and x would be 2.
    EXPECT_NEAR(o->vertices[1].position.x, 7.0f, 1e-5f);
    EXPECT_NEAR(o->vertices[1].position.y, -1.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(o->vertices[1].normal.z), 1.0f, 1e-5f);  // recomputed from the faces
    EXPECT_EQ(o->faces[0].tag, 0);
    EXPECT_EQ(o->changed, 1);
}

}  // namespace
