// The modelling weld and the repair of non-finite values.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "../rz_mesh_fixture.h"
#include "mesh/mesh_object.h"
#include "mesh/topology/vertex_weld.h"

namespace {

// Checks the modelling weld and the repair pass by building small meshes from corner and index
// lists, calling one function, and comparing counts, indices and fields with hand-worked results.
// The weld returns a separate mesh, or null when no face is left, so a test owns both source and
// result and deletes both. The weld also writes its matches back into the source vertices, and one
// test reads them there. The last test replaces hand-worked results with a slow reference weld and
// compares the two over 500 seeded random meshes.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// Two triangles over the unit square, each with its own three vertices; uv of the second's
// duplicates moved by du.
std::vector<RzCorner> splitSquare(float du, float dx = 0.0f)
{
    // Corners 0 and 3 coincide, as do 2 and 4, so with du = 0 a full weld turns six vertices into
    // four. dx shifts the whole square along x, which lets two copies stand too far apart to weld
    // to each other.
    return {{dx, 0, 0, 0, 0},       {dx + 1, 0, 0, 1, 0},       {dx + 1, 0, 1, 1, 1},
            {dx, 0, 0, du, 0},      {dx + 1, 0, 1, 1 + du, 1},  {dx, 0, 1, 0, 1}};
}

TEST(RzWeld, EdgeCases)
{
    struct Row {
        const char* name;
        std::vector<RzCorner> corners;
        std::vector<int32_t> faces;
        std::vector<int16_t> marks;
        float texture;
        int32_t vertices, faceCount; // -1 faces: null
    };
    // The second square supplies vertices 6 to 11 and faces 2 and 3. With only those two faces
    // marked, the first square keeps its 6 vertices and the second shrinks to 4, hence the 10
    // expected below.
    std::vector<RzCorner> twoSquares = splitSquare(0.0f);
    for (const RzCorner& c : splitSquare(0.0f, 5.0f))
        twoSquares.push_back(c);
    // A vertex outlives its face: in the collapsing triangle, corners 3 to 5 merge into one vertex
    // that no face uses, yet it still counts, giving 3 + 1 = 4. Only when no face is left is the
    // result null.
    const std::vector<Row> rows = {
        {"shared edge through duplicates", splitSquare(0.0f), {0, 1, 2, 3, 4, 5}, {}, 0.001f, 4, 2},
        {"triangle collapsing to a point", {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {3, 3, 3, 0, 0},
                                            {3, 3, 3, 0, 0}, {3, 3, 3, 0, 0}},
         {0, 1, 2, 3, 4, 5}, {}, 0.001f, 4, 1},
        {"uv 0.5 apart stays apart", splitSquare(0.5f), {0, 1, 2, 3, 4, 5}, {}, 0.001f, 6, 2},
        {"uv ignored with a negative tolerance", splitSquare(0.5f), {0, 1, 2, 3, 4, 5}, {}, -1.0f, 4, 2},
        {"uv ignored with 100", splitSquare(0.5f), {0, 1, 2, 3, 4, 5}, {}, 100.0f, 4, 2},
        {"marked faces weld only their corners", twoSquares, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {0, 0, 1, 1},
         0.001f, 10, 4},
        {"all faces collapse", {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}, {0, 1, 2}, {}, 0.001f, 0, -1},
        {"no faces", {{0, 0, 0, 0, 0}}, {}, {}, 0.001f, 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MeshObject* m = rzMeshOf(row.corners, row.faces, row.marks);
        MeshObject* w = meshWeldMarkedVertices(m, 1e-5f, row.texture, 1);
        if (row.faceCount < 0) {
            EXPECT_EQ(w, nullptr);
        } else {
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->vertexCount, row.vertices);
            EXPECT_EQ(w->faceCount, row.faceCount);
        }
        // In the rows that expect no mesh w is null here, so the loop relies on meshDelete
        // accepting null.
        meshDelete(w);
        meshDelete(m);
    }
}

TEST(RzWeld, NonFiniteValuesAreRepairedFirst)
{
    std::vector<RzCorner> c = splitSquare(0.0f, 5.0f);
    // Corner 1 belongs to face 0 alone. A bad position costs the whole face, while the bad uv on
    // corner 4 is only set to zero, so face 1 survives with its three corners.
    c[1].x = NaN;         // its face leaves
    c[4].v = std::numeric_limits<float>::infinity();
    MeshObject* m = rzMeshOf(c, {0, 1, 2, 3, 4, 5});
    m->position.y = NaN;
    m->rotation.z = -std::numeric_limits<float>::infinity();
    std::strcpy(m->name, "rock");
    MeshObject* w = meshWeldDefault(m);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->faceCount, 1);
    EXPECT_EQ(w->vertexCount, 3);
    EXPECT_EQ(w->faces[0].origin0, 101); // part numbers kept
    // Corner 4 sits at x = 5 + 1 = 6 and is the only surviving corner there, so the position
    // identifies it whatever index the weld gave it.
    bool zeroed = false;
    for (int32_t i = 0; i < w->vertexCount; ++i)
        zeroed = zeroed || (w->vertices[i].position.x == 6.0f && w->vertices[i].uv.y == 0.0f);
    EXPECT_TRUE(zeroed);
    EXPECT_EQ(w->position.y, 0.0f);
    EXPECT_EQ(w->rotation.z, 0.0f);
    EXPECT_STREQ(w->name, "rock");
    meshDelete(w);
    meshDelete(m);
}

TEST(RzWeld, SanitizeReportsChanges)
{
    MeshObject* clean = rzMeshOf(splitSquare(0.0f), {0, 1, 2, 3, 4, 5});
    EXPECT_EQ(meshSanitize(clean), 0);
    EXPECT_EQ(clean->vertexCount, 6); // nothing dropped
    std::vector<RzCorner> c = splitSquare(0.0f);
    c[5].u = NaN;
    MeshObject* uv = rzMeshOf(c, {0, 1, 2, 3, 4, 5});
    EXPECT_EQ(meshSanitize(uv), 1);
    EXPECT_EQ(uv->faceCount, 2);
    EXPECT_EQ(uv->vertices[5].uv.x, 0.0f);
    // c still holds the NaN in corner 5's u, so this mesh has both faults. The position fault
    // drops face 0 and its corners 0 to 2, leaving the three vertices of face 1.
    c[0].z = NaN;
    MeshObject* bad = rzMeshOf(c, {0, 1, 2, 3, 4, 5});
    EXPECT_EQ(meshSanitize(bad), 1);
    EXPECT_EQ(bad->faceCount, 1);
    EXPECT_EQ(bad->vertexCount, 3);
    MeshObject* outside = rzMeshOf(splitSquare(0.0f), {0, 1, 2, 3, 4, 9});
    EXPECT_EQ(meshSanitize(outside), 1); // a corner past the vertices drops its face
    EXPECT_EQ(outside->faceCount, 1);
    for (MeshObject* m : {clean, uv, bad, outside})
        meshDelete(m);
}

TEST(RzWeld, KeepZeroNumbersFacesBySourceIndexAndSourceFieldsAreWritten)
{
    MeshObject* m = rzMeshOf(splitSquare(0.0f), {0, 1, 2, 3, 4, 5});
    // The weld later overwrites aux in the source with result indices, so the copies must carry
    // the 7 that was there before.
    for (int32_t i = 0; i < 6; ++i)
        m->vertices[i].aux = 7; // the vertex selection travels with the copies
    MeshObject* w = meshWeldMarkedVertices(m, 1e-5f, 0.001f, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->faces[0].origin0, 0);
    EXPECT_EQ(w->faces[1].origin0, 1);
    for (int32_t i = 0; i < w->vertexCount; ++i)
        EXPECT_EQ(w->vertices[i].aux, 7);
    // Source: duplicates 3 and 4 point at 0 and 2 and are no longer seekers; aux holds result indices.
    EXPECT_EQ(int32_t(m->vertices[3].aux2), 0);
    EXPECT_EQ(int32_t(m->vertices[4].aux2), 2);
    // -1 marks a vertex that was not merged into an earlier one.
    EXPECT_EQ(int32_t(m->vertices[0].aux2), -1);
    EXPECT_EQ(m->vertices[3].mark, 0);
    EXPECT_EQ(m->vertices[0].mark, 1);
    // Survivors 0, 1, 2 and 5 are numbered 0 to 3 in source order, so vertex 5 becomes 3, and
    // duplicate 3 takes the 0 of its representative.
    EXPECT_EQ(m->vertices[5].aux, 3);
    EXPECT_EQ(m->vertices[3].aux, 0);
    meshDelete(w);
    meshDelete(m);
}

// The all-pairs weld: every seeker takes the first earlier vertex within both tolerances.
struct Reference {
    int32_t vertices = 0;
    std::vector<int32_t> faces; // result indices, three per kept face
};

// Compares each seeking vertex with the ones before it, so the cost grows with the square of the
// vertex count. Survivors keep their source order and faces keep theirs, which allows an
// index-by-index comparison with the real weld.
Reference allPairsWeld(const MeshObject* m, float a, float b)
{
    const int32_t n = m->vertexCount;
    bool anyMark = false;
    for (int32_t i = 0; i < m->faceCount; ++i)
        anyMark = anyMark || m->faces[i].mark != 0;
    // Without marked faces every vertex seeks a match. With at least one, only corners of marked
    // faces seek, but they may still merge into an earlier vertex that does not.
    std::vector<bool> seeks(size_t(n), !anyMark);
    for (int32_t i = 0; i < m->faceCount && anyMark; ++i)
        if (m->faces[i].mark != 0)
            seeks[size_t(m->faces[i].v0)] = seeks[size_t(m->faces[i].v1)] = seeks[size_t(m->faces[i].v2)] = true;
    std::vector<int32_t> rep(size_t(n), -1);
    for (int32_t j = 0; j < n; ++j)
        for (int32_t k = 0; k < j && seeks[size_t(j)]; ++k) {
            const MeshVertex &p = m->vertices[j], &q = m->vertices[k];
            const float dx = p.position.x - q.position.x, dy = p.position.y - q.position.y,
                        dz = p.position.z - q.position.z, du = p.uv.x - q.uv.x, dv = p.uv.y - q.uv.y;
            // Both limits are strict and compare squared distances. A negative b stands for a
            // squared uv limit of 1e6, far beyond the 0.8 that the random uvs can differ by.
            if (dx * dx + dy * dy + dz * dz < a * a && du * du + dv * dv < (b < 0 ? 1e6f : b * b)) {
                // k is smaller than j, so its representative is already final. Storing that
                // instead of k keeps every entry one hop from a survivor, and the lookup for faces
                // below needs no loop.
                rep[size_t(j)] = rep[size_t(k)] >= 0 ? rep[size_t(k)] : k;
                break;
            }
        }
    Reference r;
    std::vector<int32_t> index(size_t(n), -1);
    for (int32_t j = 0; j < n; ++j)
        if (rep[size_t(j)] < 0)
            index[size_t(j)] = r.vertices++;
    for (int32_t i = 0; i < m->faceCount; ++i) {
        int32_t c[3];
        int32_t k = 0;
        for (int32_t v : {m->faces[i].v0, m->faces[i].v1, m->faces[i].v2})
            c[k++] = index[size_t(rep[size_t(v)] >= 0 ? rep[size_t(v)] : v)];
        // A face with two equal result indices has collapsed and is dropped. In the split square,
        // corners 0, 3 and 5 would map to 0, 0 and 3.
        if (c[0] != c[1] && c[1] != c[2] && c[0] != c[2])
            r.faces.insert(r.faces.end(), c, c + 3);
    }
    return r;
}

TEST(RzWeld, SmallMeshesMatchAnAllPairsWeld)
{
    std::mt19937 rng(139);
    for (int round = 0; round < 500; ++round) {
        SCOPED_TRACE(round);
        const int32_t n = 3 + int32_t(rng() % 250);
        const int32_t faces = 1 + int32_t(rng() % 200);
        std::vector<RzCorner> corners(static_cast<size_t>(n));
        // There are 4 * 3 * 2 = 24 positions. The u step of 0.0005 lies inside the 0.001 tolerance
        // and the v step of 0.4 outside it, so vertices at one place merge in some cases and stay
        // apart in others.
        for (RzCorner& c : corners) // a coarse grid, so that positions repeat
            c = {float(rng() % 4), float(rng() % 3), float(rng() % 2) * 0.5f, float(rng() % 2) * 0.0005f,
                 float(rng() % 3) * 0.4f};
        std::vector<int32_t> index(size_t(faces) * 3);
        for (int32_t& i : index)
            i = int32_t(rng() % uint32_t(n));
        std::vector<int16_t> marks(static_cast<size_t>(faces));
        // Odd rounds mark about a third of the faces. If none happens to be marked, the round
        // behaves like an even one and all vertices seek.
        const bool marking = round % 2 == 1;
        for (int16_t& k : marks)
            k = marking && rng() % 3 == 0 ? 1 : 0;
        // Every fifth round ignores uv. Since 5 is odd, these rounds alternate between the marked
        // and unmarked kind.
        const float texture = round % 5 == 0 ? -1.0f : 0.001f;
        MeshObject* m = rzMeshOf(corners, index, marks);
        // Taken before the weld runs, because the weld writes to the vertices of its source.
        const Reference want = allPairsWeld(m, 1e-5f, texture);
        MeshObject* w = meshWeldMarkedVertices(m, 1e-5f, texture, 1);
        if (want.faces.empty()) {
            EXPECT_EQ(w, nullptr);
        } else {
            ASSERT_NE(w, nullptr);
            // The sizes are asserted, not just expected, because the loop below would read past
            // the end of want.faces if the result had more faces.
            ASSERT_EQ(w->vertexCount, want.vertices);
            ASSERT_EQ(size_t(w->faceCount) * 3, want.faces.size());
            for (int32_t f = 0; f < w->faceCount; ++f) {
                EXPECT_EQ(w->faces[f].v0, want.faces[3 * size_t(f)]);
                EXPECT_EQ(w->faces[f].v1, want.faces[3 * size_t(f) + 1]);
                EXPECT_EQ(w->faces[f].v2, want.faces[3 * size_t(f) + 2]);
            }
        }
        meshDelete(w);
        meshDelete(m);
    }
}

} // namespace
