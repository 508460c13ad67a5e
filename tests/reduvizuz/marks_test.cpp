// Face and vertex marks and edits, face ordering, tessellation and surface commands through genRunLine.

#include "rz_fixture.h"
#include "rz_mesh_fixture.h"

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/primitives/primitives.h"
#include "mesh/topology/face_adjacency.h"
#include "reduvizuz/marks.h"
#include "reduvizuz/surfaces/tessellation.h"
#include "script/run/run_stop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

// Any non-zero mark counts, and the indices come out in ascending order, so the tests can compare
// the result directly with a sorted list.
std::vector<int32_t> markedFaces(const MeshObject* o)
{
    std::vector<int32_t> out;
    for (int32_t f = 0; f < o->faceCount; ++f)
        if (o->faces[f].mark != 0) out.push_back(f);
    return out;
}

// A vertex's selection flag is its aux field, not its mark. The result is ascending, like that of
// markedFaces.
std::vector<int32_t> taggedVertices(const MeshObject* o)
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i < o->vertexCount; ++i)
        if (o->vertices[i].aux != 0) out.push_back(i);
    return out;
}

// Works on local positions, so an object's placement and rotation do not enter into it.
Vec3 centroidOf(const MeshObject* o, const MeshFace& f)
{
    const Vec3 &a = o->vertices[f.v0].position, &b = o->vertices[f.v1].position, &c = o->vertices[f.v2].position;
    return {(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
}

// Squared distance, with no root taken. The coordinates are widened to double before the
// subtraction, so small differences are not rounded in float first.
double dist2(const Vec3& a, const Vec3& b)
{
    const double x = double(a.x) - b.x, y = double(a.y) - b.y, z = double(a.z) - b.z;
    return x * x + y * y + z * z;
}

// Two separate squares side by side: faces 0, 1 on vertices 0..3, faces 2, 3 on vertices 4..7.
MeshObject* twoSquares()
{
    // The squares lie in the plane y = 0 with a gap from x = 1 to x = 3, so neither shared indices
    // nor welding equal positions can join them. The caller owns the mesh until it passes it to
    // put.
    return rzMeshOf({{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 0, 1, 1, 1}, {0, 0, 1, 0, 1},
                     {3, 0, 0, 0, 0}, {4, 0, 0, 1, 0}, {4, 0, 1, 1, 1}, {3, 0, 1, 0, 1}},
                    {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
}

} // namespace

class RzMarks : public RzTest {
protected:
    // Both mode flags start at 0, so a test that needs face or vertex mode has to switch it on
    // itself.
    void SetUp() override
    {
        RzTest::SetUp();
        scene->genFacesMarked = 0;
        scene->genVertexSelectMode = 0;
    }
    // Appends the object to the scene and selects it. The post-increment gives selectedObject the
    // index just filled, so until another object is added the newest one sits at worldCount - 1,
    // which the tests use to index selectionMarks.
    MeshObject* put(MeshObject* o)
    {
        o->changed = 0;
        scene->worldObjects[scene->worldCount] = o;
        scene->selectedObject = scene->worldCount++;
        return o;
    }
    // The cube has 12 faces and 24 vertices, four for each side, because the sides share none. The
    // default size gives a volume of 2 x 2 x 2 = 8.
    MeshObject* cube(float size = 2.0f)
    {
        MeshObject* o = new MeshObject;
        meshBuildCube(o, size, size, size);
        return put(o);
    }
    // A flat 2 by 2 sheet at y = 0; n sets how finely it is divided.
    MeshObject* grid(int32_t n)
    {
        MeshObject* o = new MeshObject;
        meshBuildGrid(o, 2.0f, 2.0f, n);
        return put(o);
    }
    // Reads the slot afresh on each call. Many commands build a new mesh and put it in the same
    // slot, so a pointer taken before run may no longer be the selected object; comparing the two
    // shows whether the command replaced it.
    MeshObject* focused() { return scene->worldObjects[scene->selectedObject]; }
};

TEST_F(RzMarks, SelectionWordsHandTheSelectionAcross)
{
    MeshObject* o = cube();
    o->faces[4].mark = 1;
    scene->genFacesMarked = 1;
    EXPECT_TRUE(run("VERTICES SELECT"));
    const MeshFace& f = o->faces[4];
    // Sorted because taggedVertices returns ascending indices, while a face lists its corners in
    // winding order.
    std::vector<int32_t> want = {f.v0, f.v1, f.v2};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(taggedVertices(o), want);
    EXPECT_EQ(scene->genVertexSelectMode, 1);
    EXPECT_EQ(scene->genFacesMarked, 0);
    // Back to faces: every face with a tagged corner is marked, vertex mode off.
    EXPECT_TRUE(run("FACES SELECT"));
    EXPECT_EQ(scene->genFacesMarked, 1);
    EXPECT_EQ(scene->genVertexSelectMode, 0);
    for (int32_t g = 0; g < o->faceCount; ++g) {
        const MeshFace& face = o->faces[g];
        const bool touches = o->vertices[face.v0].aux || o->vertices[face.v1].aux || o->vertices[face.v2].aux;
        EXPECT_EQ(face.mark != 0, touches) << g;
    }
    // With both modes off VERTICES SELECT only turns vertex mode on.
    scene->genFacesMarked = 0;
    // The flags left by the first half are still set, so this would catch a command that cleared
    // or rebuilt them.
    const std::vector<int32_t> before = taggedVertices(o);
    EXPECT_TRUE(run("VERTICES SELECT"));
    EXPECT_EQ(taggedVertices(o), before);
    EXPECT_EQ(scene->genVertexSelectMode, 1);
}

TEST_F(RzMarks, TagUntagTagAllAndReset)
{
    MeshObject* o = cube();
    scene->genVertexSelectMode = 1;
    // Of the five arguments only 3 and 7 name vertices of the cube: 99 is past the 24, -1 is
    // negative and x is no number. If x were read as 0, vertex 0 would show up in the result.
    EXPECT_TRUE(run("TAG 3 7 99 -1 x"));
    EXPECT_EQ(taggedVertices(o), (std::vector<int32_t>{3, 7}));
    EXPECT_TRUE(markedFaces(o).empty());
    // Vertex mode stays on here as well, so the next TAG shows that face mode decides what gets
    // marked when both are set.
    scene->genFacesMarked = 1;
    EXPECT_TRUE(run("TAG 3 7"));
    EXPECT_EQ(markedFaces(o), (std::vector<int32_t>{3, 7}));
    // UNTAG in vertex mode alone changes nothing; with face mode it unmarks faces only.
    scene->genFacesMarked = 0;
    EXPECT_TRUE(run("UNTAG 3 7"));
    EXPECT_EQ(markedFaces(o), (std::vector<int32_t>{3, 7}));
    scene->genFacesMarked = 1;
    EXPECT_TRUE(run("UNTAG 3"));
    EXPECT_EQ(markedFaces(o), (std::vector<int32_t>{7}));
    EXPECT_EQ(taggedVertices(o), (std::vector<int32_t>{3, 7}));
    // With both modes on, the line marks all 12 faces and tags all 24 vertices.
    EXPECT_TRUE(run("TAGALL"));
    EXPECT_EQ(int32_t(markedFaces(o).size()), 12);
    EXPECT_EQ(int32_t(taggedVertices(o).size()), 24);
    // The added object is outside the world list; its mark has to survive TAGS with another word
    // and go only with RESET, which clears both lists.
    MeshObject* added = addAdded();
    added->faces[0].mark = 1;
    EXPECT_TRUE(run("TAGS OTHER"));
    EXPECT_EQ(added->faces[0].mark, 1);
    EXPECT_TRUE(run("TAGS RESET"));
    EXPECT_TRUE(markedFaces(o).empty());
    EXPECT_TRUE(taggedVertices(o).empty());
    EXPECT_EQ(added->faces[0].mark, 0);
}

TEST_F(RzMarks, TagCloseFloodsPartsAndSeams)
{
    MeshObject* o = put(twoSquares());
    // Faces 0 and 1 share the edge between vertices 0 and 2, so the flood from face 0 reaches face
    // 1 and ends there.
    EXPECT_TRUE(run("TAGCLOSE 0"));
    EXPECT_EQ(markedFaces(o), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(o->faces[0].savedTag, 1);
    // A face of the other part already tagged 1 brings its part in; another tag stops the flood.
    MeshObject* p = put(twoSquares());
    // Tag 1 is the value the flood itself writes, so face 3 acts as a second start and pulls in
    // face 2.
    p->faces[3].tag = 1;
    EXPECT_TRUE(run("TAGCLOSE 0"));
    EXPECT_EQ(markedFaces(p), (std::vector<int32_t>{0, 1, 2, 3}));
    MeshObject* q = put(twoSquares());
    // Face 1 keeps its 5 and still ends up marked, so the marks are not limited to the faces the
    // flood tagged 1.
    q->faces[1].tag = 5;
    EXPECT_TRUE(run("TAGCLOSE 0"));
    EXPECT_EQ(markedFaces(q), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(q->faces[1].tag, 5);
    // A start that is no face index tags nothing new.
    MeshObject* r = put(twoSquares());
    EXPECT_TRUE(run("TAGCLOSE 40"));
    EXPECT_TRUE(markedFaces(r).empty());

    // The cube's sides have vertices of their own: the plain flood stops at the seams, the welded one
    // crosses them.
    MeshObject* c = cube();
    // With the tags left at 1 every face would count as a start, and both floods would mark the
    // whole cube whatever the seams did.
    for (int32_t f = 0; f < c->faceCount; ++f) c->faces[f].tag = 0;  // the builder tags its faces 1
    EXPECT_TRUE(run("TAGCLOSE 0"));
    EXPECT_EQ(markedFaces(c), (std::vector<int32_t>{0, 1}));
    MeshObject* d = cube();
    for (int32_t f = 0; f < d->faceCount; ++f) d->faces[f].tag = 0;
    EXPECT_TRUE(run("FULLTAGCLOSE 0"));
    EXPECT_EQ(int32_t(markedFaces(d).size()), 12);
    // The welded flood keeps tags the faces had.
    MeshObject* e = put(twoSquares());
    // The gap between the squares cannot be welded, so the second one can only come in through the
    // tag face 2 already had.
    e->faces[2].tag = 1;
    EXPECT_TRUE(run("FULLTAGCLOSE 0"));
    EXPECT_EQ(int32_t(markedFaces(e).size()), 4);
}

TEST_F(RzMarks, VertexEditsMergeDuplicateAndFaceDelete)
{
    MeshObject* o = cube();
    // Placement, rotation and render flags are given values other than zero so that the checks
    // below can tell whether the merged mesh took them over.
    o->position = {1, 2, 3};
    o->rotation = {0, 30, 0};
    o->renderFlags0 = 2;
    // Copied by value, since the command puts a new mesh in the slot.
    const MeshFace f = o->faces[0];
    o->vertices[f.v0].aux = o->vertices[f.v1].aux = o->vertices[f.v2].aux = 1;
    EXPECT_TRUE(run("VERTICES MERGE"));
    MeshObject* merged = focused();
    ASSERT_NE(merged, o);
    // Face 0 loses its area when its three corners become one, and it is the only face dropped: 12
    // - 1 = 11.
    EXPECT_EQ(merged->faceCount, 11);
    EXPECT_EQ(merged->position.y, 2.0f);
    EXPECT_EQ(merged->rotation.y, 30.0f);
    EXPECT_EQ(merged->renderFlags0, 2);
    // Nothing tagged, or everything: nothing happens.
    EXPECT_TRUE(run("VERTICES MERGE"));
    EXPECT_EQ(focused(), merged);

    MeshObject* k = cube();
    // A morph key holds one entry for each vertex, so duplicating vertices has to lengthen it too.
    k->morphKeyCount = 1;
    k->morphKeys[0] = new MorphKeyEntry[size_t(k->vertexCount)];
    // The x of each entry is its vertex index, so a copied entry shows where it came from: new
    // vertex 24 must read 5 and new vertex 25 must read 9.
    for (int32_t i = 0; i < k->vertexCount; ++i) k->morphKeys[0][i] = {{float(i), 0, 0}, {0, 1, 0}};
    k->vertices[5].aux = k->vertices[9].aux = 1;
    k->vertices[9].mark = 4;
    EXPECT_TRUE(run("VERTICES DUPLICATE"));
    ASSERT_EQ(k->vertexCount, 26);
    EXPECT_EQ(k->faceCount, 12);
    // The selection moves to the copies. So does the mark: vertex 25 takes the 4 and its source,
    // vertex 9, drops to 0.
    EXPECT_EQ(taggedVertices(k), (std::vector<int32_t>{24, 25}));
    EXPECT_EQ(k->vertices[9].mark, 0);
    EXPECT_EQ(k->vertices[25].mark, 4);
    EXPECT_EQ(k->morphKeys[0][24].position.x, 5.0f);
    EXPECT_EQ(k->morphKeys[0][25].position.x, 9.0f);
    // Faces hold pointers to their corners as well as indices. When the vertex array grows, those
    // pointers must be set again or they would point into the old array.
    EXPECT_EQ(k->faces[3].p0, &k->vertices[k->faces[3].v0]);

    // FACES DEL: nothing marked gives an unchanged copy; marked faces go; all marked leaves no face.
    MeshObject* d = cube();
    d->position = {4, 0, 0};
    EXPECT_TRUE(run("FACES DEL"));
    ASSERT_NE(focused(), d);
    EXPECT_EQ(focused()->faceCount, 12);
    EXPECT_EQ(focused()->position.x, 4.0f);
    focused()->faces[2].mark = focused()->faces[5].mark = 1;
    EXPECT_TRUE(run("FACES DEL"));
    EXPECT_EQ(focused()->faceCount, 10);
    // The loop asks focused() each time because the FACES DEL before it replaced the object.
    for (int32_t g = 0; g < focused()->faceCount; ++g) focused()->faces[g].mark = 1;
    EXPECT_TRUE(run("FACES DEL"));
    EXPECT_EQ(focused()->faceCount, 0);
    EXPECT_EQ(focused()->position.x, 4.0f);
    EXPECT_FALSE(run("FACES NOTHING"));

    // VERTICES SPLIT: the edges between tagged vertices are split.
    MeshObject* s = put(twoSquares());
    // The edge from 0 to 1 belongs to face 0 alone, so the split adds one vertex (8 to 9) and one
    // face (4 to 5).
    s->vertices[0].aux = s->vertices[1].aux = 1;
    EXPECT_TRUE(run("VERTICES SPLIT"));
    EXPECT_EQ(focused()->vertexCount, 9);
    EXPECT_EQ(focused()->faceCount, 5);
    (void)s;
}

TEST_F(RzMarks, DoubleDispatchOrientationTextureReflect)
{
    MeshObject* o = cube();
    o->faces[0].mark = 1;
    // Only with vertex mode on and selection off; the line goes on either way.
    EXPECT_FALSE(run("DOUBLE"));
    EXPECT_EQ(focused(), o);
    scene->genVertexSelectMode = 1;
    EXPECT_FALSE(run("DOUBLE"));
    // Only the marked face is doubled: 12 + 1 = 13.
    EXPECT_EQ(focused()->faceCount, 13);
    focused()->vertices[0].aux = 1;
    EXPECT_FALSE(run("DISPATCHVERTICES"));
    EXPECT_GT(focused()->vertexCount, 27);
    scene->genVertexSelectMode = 0;
    EXPECT_FALSE(run("ORIENTATION PLANE2"));
    EXPECT_TRUE(run("ORIENTATION VERTICAL"));

    EXPECT_TRUE(run("TEXTURE 70000"));
    // The face field is 16 bits wide, so the number wraps: 70000 - 65536 = 4464. Without a number
    // the texture becomes 0.
    EXPECT_EQ(focused()->faces[3].texture, int16_t(70000));
    EXPECT_TRUE(run("TEXTURE"));
    EXPECT_EQ(focused()->faces[3].texture, 0);
    EXPECT_TRUE(run("TEXTUREENV 12"));
    EXPECT_EQ(focused()->faces[3].texture2, 12);
    // One number sets the steps for all six entries, and the step size falls back to 0.01.
    EXPECT_TRUE(run("REFLECTALL 2"));
    for (int32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(focused()->reflectionSteps[k], 2);
        EXPECT_FLOAT_EQ(focused()->reflectionStepSizes[k], 0.01f);
    }
    // With the added objects selected, the line must leave the world object alone, so its steps
    // stay at 2 rather than 5.
    addedSelectionMode = 1;
    EXPECT_TRUE(run("REFLECTALL 5 0.5"));
    addedSelectionMode = 0;
    EXPECT_EQ(focused()->reflectionSteps[0], 2);
}

TEST_F(RzMarks, MarkersAddMarksAndGoOn)
{
    MeshObject* box = cube();
    EXPECT_FALSE(run("COOXPOS"));
    const std::vector<int32_t> marked = markedFaces(box);
    // A face is marked as soon as one corner is not on the minus X side. Only the two faces of
    // that side have all three corners at x < 0, so 12 - 2 = 10.
    EXPECT_EQ(int32_t(marked.size()), 10);
    for (int32_t f = 0; f < box->faceCount; ++f) {
        const MeshFace& face = box->faces[f];
        const bool minusX = box->vertices[face.v0].position.x < 0 && box->vertices[face.v1].position.x < 0 &&
                            box->vertices[face.v2].position.x < 0;
        EXPECT_EQ(face.mark == 0, minusX) << f;
    }
    EXPECT_EQ(scene->genFacesMarked, 1);
    // CLEAR TAG FACES keeps face mode on.
    EXPECT_TRUE(run("CLEAR TAG FACES"));
    EXPECT_TRUE(markedFaces(box).empty());
    EXPECT_EQ(scene->genFacesMarked, 1);

    MeshObject* g = grid(4);
    // Rebuilds the expected marks from the uvs: one corner past the middle is enough, and a corner
    // within 1e-5 of 0.5 counts for neither side. The break keeps a face from being listed twice.
    auto expected = [&](bool below) {
        std::vector<int32_t> out;
        for (int32_t f = 0; f < g->faceCount; ++f)
            for (int32_t v : {g->faces[f].v0, g->faces[f].v1, g->faces[f].v2}) {
                const float u = g->vertices[v].uv.x;
                if (below ? u < 0.5f - 1e-5f : u > 0.5f + 1e-5f) {
                    out.push_back(f);
                    break;
                }
            }
        return out;
    };
    const std::vector<int32_t> inf = expected(true), sup = expected(false);
    EXPECT_FALSE(run("MAPXINF05"));
    EXPECT_EQ(markedFaces(g), inf);
    EXPECT_FALSE(run("MAPXSUP05"));
    // The second marker adds to the marks of the first, so the result is the union. The set
    // removes duplicates and gives the ascending order markedFaces uses.
    std::set<int32_t> both(inf.begin(), inf.end());
    both.insert(sup.begin(), sup.end());
    EXPECT_EQ(markedFaces(g), std::vector<int32_t>(both.begin(), both.end()));
    // Guards the test itself: if the first marker covered the whole grid, the union would prove
    // nothing about the second.
    EXPECT_LT(inf.size(), size_t(g->faceCount));
    // Selection mode: nothing, face mode not set.
    scene->genFacesMarked = 0;
    selectionMode = 1;
    EXPECT_FALSE(run("COOYNEG"));
    EXPECT_EQ(scene->genFacesMarked, 0);
    selectionMode = 0;
    g->vertices[0].aux = 1;
    EXPECT_TRUE(run("CLEAR TAG VERTICES"));
    EXPECT_TRUE(taggedVertices(g).empty());
}

TEST_F(RzMarks, DispatchMapSetToCalcAndMapCoord)
{
    MeshObject* o = cube();
    o->faces[0].mark = 1;
    // No face has texture 7 yet, so the object stays, but its marks are cleared all the same.
    EXPECT_FALSE(run("DISPATCHMAP 7"));
    EXPECT_EQ(focused(), o);
    EXPECT_TRUE(markedFaces(o).empty());
    o->faces[3].texture = 7;
    EXPECT_FALSE(run("DISPATCHMAP 7"));
    EXPECT_NE(focused(), o);
    EXPECT_EQ(focused()->faceCount, 12);
    MeshObject* p = focused();
    p->faces[1].mark = 1;
    // A word that is no number matches no face and leaves the object in place, while the bare
    // command below replaces it.
    EXPECT_FALSE(run("DISPATCHMAP seven"));
    EXPECT_EQ(focused(), p);
    EXPECT_TRUE(markedFaces(p).empty());
    EXPECT_FALSE(run("DISPATCHMAP"));
    EXPECT_NE(focused(), p);

    // SET TO CALC with selection on bakes each selected object's placement.
    MeshObject* a = cube();
    a->position = {1, 2, 3};
    a->rotation = {10, 20, 30};
    // worldPosition is a stored result, so it has to be refreshed before it is read here, and
    // again after the command has changed the local positions.
    meshUpdateWorldCoords(a);
    std::vector<Vec3> before;
    for (int32_t i = 0; i < a->vertexCount; ++i) before.push_back(a->vertices[i].worldPosition);
    selectionMode = 1;
    selectionMarks[scene->worldCount - 1] = 1;
    EXPECT_TRUE(run("SET TO CALC"));
    selectionMode = 0;
    EXPECT_EQ(a->position.x, 0.0f);
    EXPECT_EQ(a->rotation.y, 0.0f);
    meshUpdateWorldCoords(a);
    // Baking moves the placement into the vertices: position and rotation go to zero and the world
    // positions stay. The limit is on a squared distance, so 1e-10 allows an error of 1e-5.
    for (int32_t i = 0; i < a->vertexCount; ++i) EXPECT_LT(dist2(a->vertices[i].worldPosition, before[size_t(i)]), 1e-10);

    const Vec2 uv = a->vertices[0].uv;
    // Neither W nor XY is a valid axis, so the uvs must stay as they are.
    EXPECT_FALSE(run("MAPCOORD SPHERE W"));
    EXPECT_FALSE(run("MAPCOORD SPHERE XY"));
    EXPECT_EQ(a->vertices[0].uv.x, uv.x);
    EXPECT_FALSE(run("MAPCOORD SPHERE Y"));
    EXPECT_TRUE(run("SMOOTHNORMALS"));
}

TEST_F(RzMarks, VerticesCloseFacesEqualsAnAllPairsSearch)
{
    for (const int32_t n : {6, 10}) {
        SCOPED_TRACE(n);
        MeshObject* g = grid(n);
        for (int32_t f = 0; f < g->faceCount; f += 7) g->faces[f].mark = 1;
        // The search as the test reads it: every pair, the same limit.
        double sum = 10000.0;
        // First pass: store each centroid and add up the distances from it to the face's corners,
        // on top of the fixed start value. The sum has to be complete before the limit can be
        // worked out.
        std::vector<Vec3> c(static_cast<size_t>(g->faceCount));
        for (int32_t f = 0; f < g->faceCount; ++f) {
            c[size_t(f)] = centroidOf(g, g->faces[f]);
            for (int32_t v : {g->faces[f].v0, g->faces[f].v1, g->faces[f].v2})
                sum += std::sqrt(dist2(c[size_t(f)], g->vertices[v].position));
        }
        // The mean distance, squared, because the search compares squared distances and needs no
        // root for each pair.
        const double b = std::pow(sum / (3.0 * g->faceCount), 2);
        std::vector<int32_t> wantTag(static_cast<size_t>(g->vertexCount), 0), wantMark(static_cast<size_t>(g->vertexCount), 0);
        // Corners of a marked face get mark, while corners of an unmarked face near a marked one
        // get aux. A vertex shared by both kinds of face gets both.
        for (int32_t k = 0; k < g->faceCount; ++k) {
            const MeshFace& face = g->faces[k];
            for (int32_t v : {face.v0, face.v1, face.v2})
                if (face.mark != 0) wantMark[size_t(v)] = 1;
            if (face.mark != 0) continue;
            for (int32_t m = 0; m < g->faceCount; ++m)
                if (g->faces[m].mark != 0 && dist2(c[size_t(k)], c[size_t(m)]) < b * 2.0) {
                    for (int32_t v : {face.v0, face.v1, face.v2}) wantTag[size_t(v)] = 1;
                    break;
                }
        }
        EXPECT_TRUE(run("VERTICES CLOSE FACES"));
        for (int32_t i = 0; i < g->vertexCount; ++i) {
            EXPECT_EQ(g->vertices[i].aux, wantTag[size_t(i)]) << i;
            EXPECT_EQ(g->vertices[i].mark, wantMark[size_t(i)]) << i;
        }
    }
}

TEST_F(RzMarks, SortingByDistanceRingsAndWave)
{
    MeshObject* g = grid(6);
    g->faces[20].mark = 1;
    // Taken before the sort, since index 20 will hold some other face afterwards.
    const Vec3 c = centroidOf(g, g->faces[20]);
    MeshVertex* vertices = g->vertices;
    EXPECT_TRUE(run("SORTING"));
    // Only the faces change places; the vertex array must not be rebuilt.
    EXPECT_EQ(g->vertices, vertices);
    EXPECT_EQ(g->faces[0].mark, 1);
    for (int32_t f = 1; f < g->faceCount; ++f)
        EXPECT_LE(dist2(centroidOf(g, g->faces[f - 1]), c), dist2(centroidOf(g, g->faces[f]), c) + 1e-6) << f;
    // The same sort again keeps every face's key.
    std::vector<double> keys;
    // Keys are compared instead of faces because faces at equal distance may swap places in the
    // second sort. The centre is the same, as the marked face now stands at index 0.
    for (int32_t f = 0; f < g->faceCount; ++f) keys.push_back(dist2(centroidOf(g, g->faces[f]), c));
    EXPECT_TRUE(run("SORTING X"));
    for (int32_t f = 0; f < g->faceCount; ++f) EXPECT_NEAR(dist2(centroidOf(g, g->faces[f]), c), keys[size_t(f)], 1e-6);

    // RECURS: the part without marks comes last.
    MeshObject* two = put(twoSquares());
    two->faces[0].mark = 1;
    EXPECT_TRUE(run("SORTING RECURS"));
    // Vertex indices tell the squares apart even after reordering: 4 and up belongs to the second
    // one.
    EXPECT_GE(two->faces[2].v0, 4);
    EXPECT_GE(two->faces[3].v0, 4);
    EXPECT_LT(two->faces[0].v0, 4);
    EXPECT_LT(two->faces[1].v0, 4);
    EXPECT_EQ(two->faces[1].mark, 1);  // the marked ring after the ring around it

    // ALEA: the wave moves each key by at most 0.2 D.
    MeshObject* w = grid(8);
    w->faces[5].mark = 1;
    const Vec3 cw = centroidOf(w, w->faces[5]);
    EXPECT_TRUE(run("SORTING ALEA"));
    double D = 0;
    for (int32_t f = 0; f < w->faceCount; ++f) D = std::max(D, dist2(centroidOf(w, w->faces[f]), cw));
    // If an earlier face's key dropped by 0.2 D and a later one's rose by 0.2 D, the pair can be
    // out of order by up to 0.4 D, so every pair is checked against that.
    for (int32_t i = 0; i < w->faceCount; ++i)
        for (int32_t j = i + 1; j < w->faceCount; ++j)
            EXPECT_LE(dist2(centroidOf(w, w->faces[i]), cw) - dist2(centroidOf(w, w->faces[j]), cw), 0.4 * D + 1e-5);
    // Nothing marked or selection on: no change; the level-of-detail mesh keeps one marked face.
    MeshObject* lodOwner = cube();
    lodOwner->lodMesh = new MeshObject;
    meshBuildCube(lodOwner->lodMesh, 2, 2, 2);
    lodOwner->lodMesh->faces[0].mark = 1;
    lodOwner->lodMesh->faces[1].mark = 1;
    // The first corner of face 0 serves as a witness that the faces were not reordered. Marks on
    // the level-of-detail mesh alone do not start a sort.
    const int32_t first = lodOwner->faces[0].v0;
    EXPECT_TRUE(run("SORTING"));
    EXPECT_EQ(lodOwner->faces[0].v0, first);
    lodOwner->faces[7].mark = 1;
    EXPECT_TRUE(run("SORTING ALEA"));
    EXPECT_EQ(lodOwner->faces[0].mark, 1);
    EXPECT_EQ(int32_t(markedFaces(lodOwner->lodMesh).size()), 1);
    EXPECT_EQ(lodOwner->lodMesh->faces[0].mark, 1);
}

// Twelve TESSELATE lines on a cube under a 16 MB budget: each line that would pass it is refused
// with a line naming the command, and the object stays as the last line that fitted left it.
TEST_F(RzMarks, TessellationsPastTheMemoryBudgetAreRefused)
{
    const char* saved = std::getenv("YUB_PACK_MEMORY_MB");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::string keep = saved ? saved : "";
    setenv("YUB_PACK_MEMORY_MB", "16", 1);
    cube();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(run("TESSELATE"));
    const std::string err = testing::internal::GetCapturedStderr();
    if (saved)
        setenv("YUB_PACK_MEMORY_MB", keep.c_str(), 1);
    else
        unsetenv("YUB_PACK_MEMORY_MB");
    // 12 faces become 48, 192, ...: 12 x 4^5 = 12,288 fit (beside their source), 49,152 do not.
    EXPECT_EQ(focused()->faceCount, 12 * 1024);
    EXPECT_NE(err.find("RedUvizuz: TESSELATE refused"), std::string::npos) << err;
}

// Under a 1 MB budget a line whose result would pass it is refused with a line naming the command:
// the sphere keeps its faces (ADD makes an empty object); with the budget back, the same line works.
TEST_F(RzMarks, CommandsPastTheMemoryBudgetAreRefusedByName)
{
    struct Case {
        const char* line;
        const char* refused;
    };
    const Case cases[] = {{"NURBS", "RedUvizuz: NURBS refused"},
                          {"COMPLETE X", "RedUvizuz: COMPLETE refused"},
                          {"ADD SPHERE 1 100", "RedUvizuz: ADD refused"}};
    const char* saved = std::getenv("YUB_PACK_MEMORY_MB");
    const std::string keep = saved ? saved : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The sphere is built before the budget is lowered, so only the command itself runs under
        // 1 MB.
        MeshObject* o = new MeshObject;
        meshBuildUvSphere(o, 1.0f, 40);
        put(o);
        const int32_t faces = o->faceCount, objects = scene->worldCount;
        setenv("YUB_PACK_MEMORY_MB", "1", 1);
        testing::internal::CaptureStderr();
        run(c.line);
        const std::string err = testing::internal::GetCapturedStderr();
        if (saved)
            setenv("YUB_PACK_MEMORY_MB", keep.c_str(), 1);
        else
            unsetenv("YUB_PACK_MEMORY_MB");
        EXPECT_NE(err.find(c.refused), std::string::npos) << err;
        // ADD puts its object in the scene even when the budget refuses its mesh, so a higher
        // count means the last object is the new, empty one; otherwise it is still the sphere.
        const bool adds = scene->worldCount > objects;
        EXPECT_EQ(scene->worldObjects[scene->worldCount - 1]->faceCount, adds ? 0 : faces);
        run(c.line);
        EXPECT_GT(adds ? scene->worldObjects[scene->worldCount - 1]->faceCount : focused()->faceCount, adds ? 0 : faces);
    }
}

TEST_F(RzMarks, PlainTessellationsKeepTheCubeVolume)
{
    const char* lines[] = {"TESSELATE", "TESSELATELENGTH", "TESSELATELENGTH 0.5", "FACES TESSELATE"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        cube();
        EXPECT_TRUE(run(line));
        // Splitting flat sides leaves the surface where it is, so the volume stays 8. A lost,
        // doubled or turned face would change it.
        EXPECT_NEAR(rzSignedVolume(focused()), 8.0, 1e-5);
        EXPECT_GT(focused()->faceCount, 12);
    }
    // Three marked faces: only those split (three more faces each), tags of the split faces kept.
    MeshObject* o = cube();
    o->renderFlags0 = 2;
    o->faces[0].mark = o->faces[4].mark = o->faces[9].mark = 1;
    EXPECT_TRUE(run("TESSELATE"));
    // A split face gives way to four, a gain of three for each of the three marked ones: 12 + 9 =
    // 21.
    EXPECT_EQ(focused()->faceCount, 12 + 9);
    EXPECT_EQ(focused()->renderFlags0, 2);
    EXPECT_NEAR(rzSignedVolume(focused()), 8.0, 1e-5);
    // Added objects get kind 0.
    MeshObject* added = addAdded();
    added->renderFlags0 = 2;
    addedSelectionMode = 1;
    scene->selectedObject = 0;
    EXPECT_TRUE(run("TESSELATEROUND 0.5"));
    EXPECT_EQ(scene->addedObjects[0]->renderFlags0, 0);
    EXPECT_EQ(scene->addedObjects[0]->faceCount, 48);
    addedSelectionMode = 0;
    // Past the size cap the object stays.
    MeshObject* big = cube();
    // The cap is a global, so it is put back before the last RTPATCH, which then works on the same
    // cube and shows that the cap was what held it back.
    const int64_t cap = genSizeCap;
    genSizeCap = 40;
    EXPECT_TRUE(run("TESSELATE"));
    EXPECT_TRUE(run("RTPATCH"));
    EXPECT_TRUE(run("TESSELATECOOMAP"));
    EXPECT_TRUE(run("TESSELATEBUMP 3 10"));
    genSizeCap = cap;
    EXPECT_EQ(focused(), big);
    EXPECT_TRUE(run("RTPATCH"));
    EXPECT_GT(focused()->faceCount, 12);
}

TEST_F(RzMarks, CooMapInvNormalsNormalize)
{
    cube();
    focused()->position = {1, 2, 3};
    focused()->sceneId = 4;
    EXPECT_TRUE(run("TESSELATECOOMAP"));
    MeshObject* r = focused();
    // Each face has three vertices of its own. The uses count below confirms it, as every vertex
    // must turn up exactly once.
    EXPECT_EQ(r->vertexCount, 3 * r->faceCount);
    EXPECT_EQ(r->position.z, 3.0f);
    EXPECT_EQ(r->sceneId, 4);
    std::vector<int32_t> uses(static_cast<size_t>(r->vertexCount), 0);
    for (int32_t f = 0; f < r->faceCount; ++f) {
        const MeshFace& face = r->faces[f];
        float umin = 1e9f, vmin = 1e9f;
        for (int32_t v : {face.v0, face.v1, face.v2}) {
            ++uses[size_t(v)];
            umin = std::min(umin, r->vertices[v].uv.x);
            vmin = std::min(vmin, r->vertices[v].uv.y);
        }
        // The smallest u and v of a face must lie from -1 up to but not including 0.
        EXPECT_TRUE(umin >= -1.0f && umin < 0.0f) << umin;
        EXPECT_TRUE(vmin >= -1.0f && vmin < 0.0f) << vmin;
    }
    for (int32_t u : uses) EXPECT_EQ(u, 1);

    MeshObject* o = cube();
    o->faces[2].mark = o->faces[6].mark = 1;
    // INVNORMALS edits the faces in place, so the old corners have to be copied first. Swapping v1
    // and v2 is what turns a face.
    std::vector<MeshFace> before(o->faces, o->faces + o->faceCount);
    EXPECT_TRUE(run("INVNORMALS"));
    for (int32_t f = 0; f < o->faceCount; ++f) {
        const bool turned = f == 2 || f == 6;
        EXPECT_EQ(o->faces[f].v1, turned ? before[size_t(f)].v2 : before[size_t(f)].v1);
    }
    selectionMode = 1;
    selectionMarks[scene->worldCount - 1] = 1;
    // Measured rather than taken as 8, because faces 2 and 6 are already turned. With selection on
    // the whole object must turn; turning just those two again would give 8, not the negated
    // volume.
    const double volume = rzSignedVolume(o);
    EXPECT_TRUE(run("INVNORMALS"));
    EXPECT_NEAR(rzSignedVolume(o), -volume, 1e-5);
    selectionMode = 0;

    // NORMALIZE: a vertex at half the radius moves out to it; the line goes on.
    MeshObject* s = put(rzMeshOf({{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 0.5f, 0, 0}, {0, 0, -1, 0, 0}},
                                 {0, 1, 2, 0, 3, 1}));
    EXPECT_FALSE(run("NORMALIZE"));
    ASSERT_NE(focused(), s);
    // The farthest vertices are at distance 1, so the one at 0.5 moves out to 1 and those already
    // there stay.
    EXPECT_NEAR(focused()->vertices[2].position.z, 1.0f, 1e-5);
    EXPECT_NEAR(focused()->vertices[0].position.x, 1.0f, 1e-5);
}

TEST_F(RzMarks, BumpReliefMovesVerticesByTheirTexels)
{
    // Bump slot 3 of the main scene: an 8 x 8 ramp, texel (i, j) = 20 i + 3 j.
    TextureSlot& slot = mainScene.bumpSlots[3];
    // The slot belongs to the main scene and will point at the local pixels array, so the saved
    // copy has to go back before the test ends.
    const TextureSlot saved = slot;
    uint8_t pixels[64];
    // The largest texel is 20 x 7 + 3 x 7 = 161, so the ramp fits in a byte.
    for (int32_t j = 0; j < 8; ++j)
        for (int32_t i = 0; i < 8; ++i) pixels[i + 8 * j] = uint8_t(20 * i + 3 * j);
    slot.inUse = 1;
    slot.width = slot.height = 8;
    slot.pixels = pixels;

    MeshObject* g = grid(4);
    for (int32_t f = 0; f < g->faceCount; ++f) g->faces[f].texture = 3;
    // The relief moves vertices along smoothed normals, so the reference is a smoothed clone made
    // before the command runs.
    MeshObject* smoothed = meshClone(g);
    meshSmoothNormals(smoothed);
    const float R = meshGetRadius(g);
    meshComputeFaceNeighbours(smoothed);
    std::vector<bool> border(static_cast<size_t>(g->vertexCount), false);
    for (int32_t f = 0; f < smoothed->faceCount; ++f) {
        const MeshFace& face = smoothed->faces[f];
        const int32_t corners[3] = {face.v0, face.v1, face.v2};
        // Edge k runs from corner k to the next corner, and a negative neighbour means it is open.
        // Both its ends are then border vertices, which the relief must not move.
        for (int k = 0; k < 3; ++k)
            if (faceNeighbour(face, k) < 0) border[size_t(corners[k])] = border[size_t(corners[(k + 1) % 3])] = true;
    }
    EXPECT_TRUE(run("TESSELATEBUMP 1 50"));
    MeshObject* r = focused();
    ASSERT_NE(r, g);
    ASSERT_EQ(r->vertexCount, smoothed->vertexCount);
    const float x = -0.5f, b = -0.2f * R;
    int32_t moved = 0;
    for (int32_t v = 0; v < r->vertexCount; ++v) {
        const MeshVertex& src = smoothed->vertices[v];
        float s = 0.0f;
        if (!border[size_t(v)]) {
            // Picks the texel by truncation and wraps it: u = 0.25 gives column 2, and u = 1 gives
            // 8, which wraps to column 0.
            const int32_t i = int32_t(std::trunc(8.0f * src.uv.x)) % 8, j = int32_t(std::trunc(8.0f * src.uv.y)) % 8;
            s = float(pixels[i + 8 * j]) * 0.003921569f;
        }
        // x * b is 0.1 R. Texel (2, 1) is 43, so s is about 0.169 and the vertex moves about
        // 0.0169 R along its normal.
        const float along = x * b * s;
        EXPECT_NEAR(r->vertices[v].position.x, src.position.x + src.normal.x * along, 1e-5) << v;
        EXPECT_NEAR(r->vertices[v].position.y, src.position.y + src.normal.y * along, 1e-5) << v;
        EXPECT_NEAR(r->vertices[v].position.z, src.position.z + src.normal.z * along, 1e-5) << v;
        moved += along != 0.0f ? 1 : 0;
    }
    // Without this the loop would also pass if every expected shift were zero.
    EXPECT_GT(moved, 0);
    meshDelete(smoothed);
    for (int32_t f = 0; f < r->faceCount; ++f) EXPECT_EQ(r->faces[f].tag, 0);

    // TESSELATEBUMP 2 0: one split of every (tagged) face and no relief.
    MeshObject* flat = grid(4);
    for (int32_t f = 0; f < flat->faceCount; ++f) flat->faces[f].texture = 3;
    const int32_t faces = flat->faceCount;
    EXPECT_TRUE(run("TESSELATEBUMP 2 0"));
    EXPECT_EQ(focused()->faceCount, 4 * faces);
    // A stop request (the run is ending) ends the levels before the next split: the object stays.
    scriptRequestStop(STOP_FOR_WAIT);
    EXPECT_TRUE(run("TESSELATEBUMP 2 0"));
    scriptClearStop(STOP_FOR_WAIT);
    EXPECT_EQ(focused()->faceCount, 4 * faces);
    // The grid lies at y = 0, so any relief would show up as a height other than zero.
    for (int32_t v = 0; v < focused()->vertexCount; ++v) EXPECT_EQ(focused()->vertices[v].position.y, 0.0f);

    // Bump slots out of range, empty or without pixels move nothing.
    for (const int16_t texture : {int16_t(-1), int16_t(447), int16_t(448), int16_t(4000)}) {
        MeshObject* h = grid(2);
        for (int32_t f = 0; f < h->faceCount; ++f) h->faces[f].texture = texture;
        EXPECT_TRUE(run("TESSELATEBUMP 1 0"));
        for (int32_t v = 0; v < focused()->vertexCount; ++v) EXPECT_EQ(focused()->vertices[v].position.y, 0.0f);
    }
    slot = saved;
}

TEST_F(RzMarks, CountTaggedFacesAndTagCloseBodies)
{
    // Never put into the scene, as the two functions are called directly, so the test deletes the
    // mesh itself.
    MeshObject* o = twoSquares();
    o->faces[1].mark = 3;
    EXPECT_EQ(genCountTaggedFaces(o), 1);
    // Counting also copies each face's mark into its tag, here the 3.
    EXPECT_EQ(o->faces[1].tag, 3);
    EXPECT_EQ(genTagClose(o, 2, true), 4);
    EXPECT_EQ(o->faces[2].tag, 1);
    EXPECT_EQ(o->faces[3].tag, 1);
    // The flood from face 2 stays in its own square. Face 1 has tag 3, but only tag 1 spreads, so
    // face 0 next to it stays at 0.
    EXPECT_EQ(o->faces[0].tag, 0);
    meshDelete(o);
}
