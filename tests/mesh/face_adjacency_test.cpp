/*
 * Checks face adjacency and the fills built on it, using tiny hand-indexed meshes whose expected
 * results can be worked out by eye. Neighbours are read in two ways, from the slots stored on each
 * face and by a fresh search per edge, and the tests pin down where the two differ. Later tests
 * spread tags, marks or part numbers across faces and compare them face by face, often planting a
 * value first so that a reset or a skip shows up. The last test runs the fills over a very long
 * strip on a thread with a small stack.
 */
#include "mesh/topology/face_adjacency.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <vector>

#include "mesh/mesh_bounds.h"
#include "mesh/primitives/primitives.h"
#include "mesh_fixtures.h"

namespace {

// Slots 0, 1 and 2 stand for edges v0-v1, v1-v2 and v2-v0; -1 means no neighbour. Stored
// neighbours must be computed before this is called.
std::vector<int32_t> stored(const MeshObject* m, int32_t f)
{
    return {faceNeighbour(m->faces[f], 0), faceNeighbour(m->faces[f], 1), faceNeighbour(m->faces[f], 2)};
}

// Uses the same edge order as stored(), so the two vectors can be compared directly.
std::vector<int32_t> searched(const MeshObject* m, int32_t f)
{
    return {meshFindNeighbourEdge01(m, f), meshFindNeighbourEdge12(m, f), meshFindNeighbourEdge20(m, f)};
}

TEST(FaceAdjacency, OppositeWindingAgreesSameWindingOnlyStored)
{
    MeshPtr opposite = makeQuad(); // (0,1,2) and (0,2,3): edge 0-2 run both ways
    meshComputeFaceNeighbours(opposite.get());
    EXPECT_EQ(opposite->navReady, 1);
    EXPECT_EQ(stored(opposite.get(), 0), (std::vector<int32_t>{-1, -1, 1}));
    EXPECT_EQ(stored(opposite.get(), 1), (std::vector<int32_t>{0, -1, -1}));
    EXPECT_EQ(searched(opposite.get(), 0), stored(opposite.get(), 0));
    EXPECT_EQ(searched(opposite.get(), 1), stored(opposite.get(), 1));

    // Face 1 is (0,3,2), so its last edge runs 2 to 0, the same direction as the last edge of face
    // 0. The stored slot accepts that pair, while the search wants the edge reversed and returns
    // -1.
    MeshPtr same = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 0, 3, 2});
    meshComputeFaceNeighbours(same.get());
    EXPECT_EQ(stored(same.get(), 0)[2], 1);
    EXPECT_EQ(searched(same.get(), 0)[2], -1);
    // With two faces, index 2 is the first one past the end; it and -1 both give -1.
    EXPECT_EQ(meshFindNeighbourEdge01(same.get(), 2), -1);
    EXPECT_EQ(meshFindNeighbourEdge01(same.get(), -1), -1);
}

TEST(FaceAdjacency, TextureSeamIsCrossedOnlyByWeldedNeighbours)
{
    // Face 1 uses copies (4, 5) of the seam vertices 0 and 2.
    MeshPtr seam = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, 1, 0}}, {0, 1, 2, 4, 5, 3});
    seam->vertices[4].uv = {0.5f, 0.5f};
    meshComputeFaceNeighbours(seam.get());
    EXPECT_EQ(stored(seam.get(), 0)[2], -1);
    // Stale values are planted here: the welded call has to clear the tag, write the part number
    // to origin0 and raise changed again.
    seam->faces[1].tag = 5;
    seam->changed = 0;
    meshComputeFaceNeighboursWelded(seam.get());
    EXPECT_EQ(stored(seam.get(), 0)[2], 1);
    EXPECT_EQ(stored(seam.get(), 1)[0], 0);
    EXPECT_EQ(seam->faces[1].tag, 0);
    EXPECT_EQ(seam->faces[1].origin0, 1);
    EXPECT_EQ(seam->changed, 1);
}

TEST(FaceAdjacency, ThreeFacesOnOneEdge)
{
    // All three faces have edge 0-1 in slot 0, but a slot holds one neighbour. Faces 0 and 1 point
    // at each other and face 2 points at face 0, so the link is one-way and labelling from face 0
    // never reaches face 2.
    MeshPtr m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {0.5f, -1, 0}, {0.5f, 0, 1}}, {0, 1, 2, 1, 0, 3, 0, 1, 4});
    meshComputeFaceNeighbours(m.get());
    EXPECT_EQ(stored(m.get(), 0)[0], 1);
    EXPECT_EQ(stored(m.get(), 1)[0], 0);
    EXPECT_EQ(stored(m.get(), 2)[0], 0);
    meshLabelConnectedParts(m.get());
    EXPECT_EQ(m->faces[0].origin0, 1);
    EXPECT_EQ(m->faces[1].origin0, 1);
    EXPECT_EQ(m->faces[2].origin0, 2); // nothing stores face 2
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m->faces[i].tag, 0);
}

MeshPtr box(float shift = 0.0f)
{
    MeshPtr m(new MeshObject);
    meshBuildBox(m.get(), 1, 1, 1);
    for (int32_t i = 0; i < m->vertexCount; ++i)
        m->vertices[i].position.x += shift;
    return m;
}

TEST(FaceAdjacency, ConnectedPartsOfBoxes)
{
    MeshPtr one = box();
    // Only the marked face gets a part number here; the other eleven stay at tag 0. The result is
    // one more than the last number given, hence 2 for one part, 3 for two boxes and 1 for an
    // empty mesh.
    one->faces[4].mark = 1;
    EXPECT_EQ(meshTagConnectedParts(one.get()), 2);
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(one->faces[i].tag, i == 4 ? 1 : 0) << i;

    MeshPtr two = box();
    MeshPtr other = box(3.0f);
    meshAppend(two.get(), other.get());
    EXPECT_EQ(meshTagConnectedPartsWelded(two.get()), 3);
    EXPECT_EQ(two->faces[0].tag, 1);
    EXPECT_EQ(two->faces[23].tag, 2);
    // The tags 1 and 2 from the previous call are still set; labelling moves the numbering to
    // origin0 and leaves the tags at 0.
    meshLabelConnectedParts(two.get());
    for (int32_t i = 0; i < 24; ++i) {
        EXPECT_EQ(two->faces[i].origin0, i < 12 ? 1 : 2) << i;
        EXPECT_EQ(two->faces[i].tag, 0);
    }
    MeshPtr empty(new MeshObject);
    EXPECT_EQ(meshTagConnectedParts(empty.get()), 1);
}

// A unit quad in z = 0 (faces 0, 1), a zero-area face on its edge 0-1 (face 2) and a steep face beyond
// that (face 3).
MeshPtr quadWithSliver()
{
    // Vertex 4 is the midpoint of edge 0-1, which gives face 2 no area. Face 3 shares edge 0-4
    // with face 2 and no edge with the quad, so a fill from face 0 can reach it only through face
    // 2.
    MeshPtr m = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0, 0}, {0.2f, -0.5f, 1}},
                         {0, 1, 2, 0, 2, 3, 1, 0, 4, 4, 0, 5});
    return m;
}

TEST(FaceAdjacency, CoplanarFillsAndTheirCriteria)
{
    MeshPtr side = box();
    meshTagCoplanarRegion(side.get(), 0, 0, 7); // the built-in tagCoplanar
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(side->faces[i].tag, i < 2 ? 7 : 0) << i;

    MeshPtr m = quadWithSliver();
    meshTagCoplanarRegion(m.get(), 0, 0, 3);
    EXPECT_EQ(m->faces[2].tag, 3); // degenerate faces join any region
    EXPECT_EQ(m->faces[3].tag, 0);
    EXPECT_EQ(m->faces[1].tag, 3);
    meshMarkCoplanarRegion(m.get(), 0, 0, 4); // the built-in tagRecurs: marks, no degenerate exception
    EXPECT_EQ(m->faces[1].mark, 4);
    EXPECT_EQ(m->faces[2].mark, 0);

    // Value 0 changes nothing and ends; bad face numbers do nothing.
    MeshPtr zero = quadWithSliver();
    meshTagCoplanarRegionFine(zero.get(), 0, 0, 0);
    meshTagCoplanarRegion(zero.get(), 99, 0, 1);
    meshMarkCoplanarRegion(zero.get(), 0, -3, 1);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(zero->faces[i].tag + zero->faces[i].mark, 0);

    MeshPtr surface = quadWithSliver();
    // Face 1 still lies in the plane of face 0, so the differing texture alone must stop the fill.
    surface->faces[1].texture = 2;
    meshTagCoplanarRegionSameSurface(surface.get(), 0, 0, 5);
    EXPECT_EQ(surface->faces[0].tag, 5);
    EXPECT_EQ(surface->faces[1].tag, 0);

    // Inside one tag through stored neighbours, widening the face range.
    MeshPtr tagged = quadWithSliver();
    meshComputeFaceNeighbours(tagged.get());
    for (int32_t i = 0; i < 4; ++i) {
        // Face 1 is coplanar but outside tag 9, and face 3 has the tag but is steep, so each
        // condition is tested separately.
        tagged->faces[i].tag = i == 1 ? 0 : 9;
        // Here radius holds the squared length of the face normal, not a distance.
        tagged->faces[i].radius = vec3LengthSq(tagged->faces[i].normal);
    }
    // The range starts as 2..2 and must grow to 0..2 once face 0 is marked.
    tagged->regionFirstFace = tagged->regionLastFace = 2;
    meshMarkCoplanarRegionInTag(tagged.get(), 2, 0, 6, 9);
    EXPECT_EQ(tagged->faces[0].mark, 6);
    EXPECT_EQ(tagged->faces[1].mark, 0);
    EXPECT_EQ(tagged->faces[2].mark, 6);
    EXPECT_EQ(tagged->faces[3].mark, 0);
    EXPECT_EQ(tagged->regionFirstFace, 0);
    EXPECT_EQ(tagged->regionLastFace, 2);
}

TEST(FaceAdjacency, CoplanarFacesFloorNotCeiling)
{
    // Two separate floor pieces at y = 0 and a ceiling above, all facing the same way as written.
    MeshPtr m = makeMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {5, 0, 5}, {5, 0, 6}, {6, 0, 5}, {0, 2, 0}, {0, 2, 1}, {1, 2, 0},
                          {0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
                         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    m->faces[1].mark = 3; // already marked faces keep their mark
    // Face 1 shares no vertex with face 0, so the match goes by plane, not by adjacency. Face 3
    // also lies at y = 0, but its winding gives a normal along -y.
    meshMarkCoplanarFaces(m.get(), 0, 2);
    EXPECT_EQ(m->faces[0].mark, 2);
    EXPECT_EQ(m->faces[1].mark, 3);
    EXPECT_EQ(m->faces[2].mark, 0); // ceiling
    EXPECT_EQ(m->faces[3].mark, 0); // facing the other way
    m->faces[1].mark = 0;
    meshMarkCoplanarFaces(m.get(), 0, 1);
    EXPECT_EQ(m->faces[1].mark, 1);
}

TEST(FaceAdjacency, DropUnusedVertices)
{
    // No face uses vertices 0 and 4. The survivors 1, 2, 3, 5, 6, 7 close up in order to 0..5, so
    // old index 5 becomes 3 and old 7 becomes 5.
    MeshPtr m = makeMesh({{9, 9, 9}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {8, 8, 8}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}},
                         {1, 2, 3, 1, 3, 5, 6, 7, 1});
    m->morphKeyCount = 1;
    m->morphKeys[0] = new MorphKeyEntry[8];
    // Each key's x holds its old vertex index, so reading 5 in slot 3 afterwards proves the keys
    // moved along with the vertices.
    for (int i = 0; i < 8; ++i)
        m->morphKeys[0][i] = {{float(i), 0, 0}, {0, 1, 0}};
    m->changed = 0;
    meshDropUnusedVertices(m.get());
    EXPECT_EQ(m->vertexCount, 6);
    EXPECT_EQ(m->changed, 1);
    EXPECT_EQ(m->faces[0].v0, 0);
    EXPECT_EQ(m->faces[1].v2, 3);
    EXPECT_EQ(m->faces[2].v1, 5);
    EXPECT_EQ(m->vertices[3].position.y, 1.0f);
    EXPECT_EQ(m->morphKeys[0][3].position.x, 5.0f);
}

// 100,000 quads in a row: 200,000 coplanar faces in one region, as deep as it is long.
MeshPtr longStrip(int32_t quads = 100000)
{
    const int32_t QUADS = quads;
    std::vector<Vec3> p;
    for (int32_t i = 0; i <= QUADS; ++i) {
        p.push_back({float(i), 0, 0});
        p.push_back({float(i), 0, 1});
    }
    std::vector<int32_t> idx;
    for (int32_t i = 0; i < QUADS; ++i) {
        // Quad 0 gives a=0, b=2, c=3, d=1. Its edge 2-3 is also the first edge of quad 1, so a
        // fill has to travel the strip quad by quad.
        const int32_t a = 2 * i, b = a + 2, c = a + 3, d = a + 1;
        idx.insert(idx.end(), {a, b, c, a, c, d});
    }
    return makeMesh(p, idx);
}

// Carries the meshes into the thread and the counts back out. The mesh pointers are borrowed; the
// test's own handles keep them alive until after the join.
struct StripRun {
    MeshObject* mesh;
    MeshObject* shortStrip; // the part labelling welds first, so a shorter strip keeps it quick
    int32_t tagged = 0, marked = 0, labelled = 0, parts = 0;
};

void* fillStrip(void* arg)
{
    StripRun& run = *static_cast<StripRun*>(arg);
    MeshObject* m = run.mesh;
    meshTagCoplanarRegion(m, 0, 0, 1);
    // The in-tag fill below follows stored neighbours and stays inside tag 1, so it needs both
    // this call and the tagging before it.
    meshComputeFaceNeighbours(m);
    meshMarkCoplanarRegionInTag(m, 0, 0, 2, 1);
    for (int32_t i = 0; i < m->faceCount; ++i) {
        run.tagged += m->faces[i].tag == 1;
        run.marked += m->faces[i].mark == 2;
        // Clears the first fill's tag so that the labelling below starts from untagged faces.
        m->faces[i].tag = 0;
    }
    meshLabelConnectedRegion(m, 0, 0, 4);
    for (int32_t i = 0; i < m->faceCount; ++i)
        run.labelled += m->faces[i].tag == 4;
    MeshObject* s = run.shortStrip;
    meshLabelConnectedParts(s);
    for (int32_t i = 0; i < s->faceCount; ++i)
        run.parts += s->faces[i].origin0 == 1;
    return nullptr;
}

TEST(FaceAdjacency, FillsOfALongStripRunOnASmallStack)
{
    MeshPtr strip = longStrip();
    MeshPtr shortStrip = longStrip(10000);
    StripRun run{strip.get(), shortStrip.get()};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // 256 KB for 200,000 faces is about 1.3 bytes per face, so a fill that recursed once per face
    // would overflow the stack.
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, fillStrip, &run), 0);
    // The counts may be read only after the join, which also keeps run alive while the thread uses
    // it.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(run.tagged, 200000);
    EXPECT_EQ(run.marked, 200000);
    EXPECT_EQ(run.labelled, 200000);
    EXPECT_EQ(run.parts, 20000);
}

} // namespace
