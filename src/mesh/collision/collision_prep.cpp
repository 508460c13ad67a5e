/*
 * Derives the data a mesh carries into collision: face sizes and an edge list with owner flags in
 * meshPrepareCollision, a coarse cell lattice in meshBuildDeformLattice. The first refreshes world
 * coordinates, measures the faces, merges nearly coincident vertices, then walks the faces twice,
 * once to collect edges and once to flag which faces run along them in the stored direction. The
 * second works on local positions alone and leaves cell numbers in the vertices and faces. Both
 * modify the mesh; the edge list stays with it, while the lattice goes to the caller.
 */
#include "mesh/collision/collision_prep.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "foundation/lists/pair_list.h"
#include "mesh/collision/deform_lattice.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "mesh/tolerances.h"

namespace {

Vec3 collisionPrepSub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The larger index fills the upper half, so both directions of an edge share one key: (3, 7) and
// (7, 3) both give 7 << 32 | 3.
uint64_t undirectedKey(int32_t a, int32_t b)
{
    const uint32_t lo = uint32_t(std::min(a, b)), hi = uint32_t(std::max(a, b));
    return (uint64_t(hi) << 32) | lo;
}

// The radius comes from the local corners but the half extent from the world corners, so world
// positions must be current before this runs.
void faceSizes(MeshObject* mesh)
{
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        MeshFace& f = mesh->faces[i];
        const Vec3* local[3] = {&f.p0->position, &f.p1->position, &f.p2->position};
        const Vec3 mean = {(local[0]->x + local[1]->x + local[2]->x) * 0.33333334f,
                           (local[0]->y + local[1]->y + local[2]->y) * 0.33333334f,
                           (local[0]->z + local[1]->z + local[2]->z) * 0.33333334f};
        float best = 0.0f;
        for (const Vec3* p : local)
            best = std::max(best, vec3LengthSq(collisionPrepSub(*p, mean)));
        f.radius = std::sqrt(best);

        const Vec3* w[3] = {&f.p0->worldPosition, &f.p1->worldPosition, &f.p2->worldPosition};
        const float c[3] = {(w[0]->x + w[1]->x + w[2]->x) * 0.33333334f, (w[0]->y + w[1]->y + w[2]->y) * 0.33333334f,
                            (w[0]->z + w[1]->z + w[2]->z) * 0.33333334f};
        float half[3];
        for (int a = 0; a < 3; ++a) {
            float lo = 0, hi = 0;
            for (int k = 0; k < 3; ++k) {
                const float x = a == 0 ? w[k]->x : (a == 1 ? w[k]->y : w[k]->z);
                lo = k == 0 ? x : std::min(lo, x);
                hi = k == 0 ? x : std::max(hi, x);
            }
            // The centroid need not be the middle of the box, so the longer side counts: corners
            // at 0, 0 and 3 have their centroid at 1 and give 2, not 1.5.
            half[a] = std::max(c[a] - lo, hi - c[a]);
        }
        faceSetHalfExtent(f, {half[0], half[1], half[2]});
    }
}

// Compares each vertex with the earlier ones, newest first, and stops at the first match, so the
// cost can grow with the square of the vertex count.
std::vector<int32_t> canonicalVertices(const MeshObject* mesh)
{
    const float tol = tolFine();
    std::vector<int32_t> canon(size_t(mesh->vertexCount));
    for (int32_t k = 0; k < mesh->vertexCount; ++k) {
        canon[size_t(k)] = k;
        const Vec3& p = mesh->vertices[k].position;
        // Only vertices that stand for themselves are candidates, so one look-up in canon is final
        // and no chains form. If 1 maps to 0, a vertex 2 that is near 1 but not near 0 stays its
        // own.
        for (int32_t j = k - 1; j >= 0; --j)
            if (canon[size_t(j)] == j && vec3LengthSq(collisionPrepSub(mesh->vertices[j].position, p)) < tol) {
                canon[size_t(k)] = j;
                break;
            }
    }
    return canon;
}

// Drops the fraction and keeps the result in 1..4: 0.5 gives 1, 2.7 gives 2, 9 gives 4. When all
// vertices coincide, the caller's zero extent times an infinite scale arrives here as NaN.
int32_t clampCount(float f)
{
    if (!(f >= 1.0f))
        return 1; // also NaN
    return f >= 4.0f ? 4 : int32_t(f);
}

// Scales by n - 1, so the upper bound lands in the last cell: with n = 4 and extent 8, a point 5
// above lo gives 15 / 8, cell 1. A flat axis returns 0 before the division, and the range is
// checked before the cast because converting an out-of-range float is undefined.
int32_t latticeCoordinate(float n, float p, float lo, float extent)
{
    if (!(extent > 0.0f))
        return 0;
    const float f = (n - 1.0f) * (p - lo) / extent;
    if (!(f >= 0.0f))
        return 0;
    return f >= 3.0f ? 3 : int32_t(f);
}

} // namespace

void meshPrepareCollision(MeshObject* mesh)
{
    // Must come first, as faceSizes reads the world positions.
    meshUpdateWorldCoords(mesh);
    faceSizes(mesh);
    // Preparing a mesh again replaces its list; the contents are freed before the struct that
    // holds them.
    if (mesh->edgePairs != nullptr) {
        pairListFree(*mesh->edgePairs);
        delete mesh->edgePairs;
    }
    mesh->edgePairs = new PairList;
    PairList& list = *mesh->edgePairs;
    // A face adds at most three edges, so the unchecked appends below stay within this capacity.
    pairListAlloc(list, 3 * mesh->faceCount);

    const std::vector<int32_t> canon = canonicalVertices(mesh);
    // Each undirected edge once, in the direction it first appears; the map keeps the look-up linear.
    std::unordered_map<uint64_t, int32_t> firstFrom; // undirected edge -> its stored first end
    firstFrom.reserve(size_t(3 * mesh->faceCount));
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        const int32_t c[3] = {canon[size_t(f.v0)], canon[size_t(f.v1)], canon[size_t(f.v2)]};
        for (int k = 0; k < 3; ++k) {
            const int32_t a = c[k], b = c[(k + 1) % 3];
            // emplace inserts only when the key is new, so the first face to reach an edge fixes
            // its direction. Faces (0, 1, 2) and (2, 1, 3) store 0-1, 1-2, 2-0, 1-3 and 3-2; the
            // second face's 2-1 adds nothing and later gets owner flag 0.
            if (firstFrom.emplace(undirectedKey(a, b), a).second) {
                PairItem& item = list.items[list.count++];
                std::memset(&item, 0, sizeof(item));
                item.a = a;
                item.b = b;
            }
        }
    }
    // Uses the same canonical corners as the first pass, so at() finds every key.
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        MeshFace& f = mesh->faces[i];
        const int32_t c[3] = {canon[size_t(f.v0)], canon[size_t(f.v1)], canon[size_t(f.v2)]};
        for (int k = 0; k < 3; ++k) {
            const int32_t a = c[k], b = c[(k + 1) % 3];
            // An edge from a vertex to itself is stored as (a, a), which matches in its own direction.
            faceSetEdgeOwner(f, k, firstFrom.at(undirectedKey(a, b)) == a ? 1 : 0);
        }
    }
}

DeformLattice* meshBuildDeformLattice(MeshObject* mesh, int32_t cells)
{
    Vec3 lo = {10000000.0f, 10000000.0f, 10000000.0f};
    Vec3 hi = {-10000000.0f, -10000000.0f, -10000000.0f};
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        const Vec3& p = mesh->vertices[i].position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const Vec3 e = collisionPrepSub(hi, lo);
    // Cells per unit of length, set by the longest axis. Extents 8, 4 and 1 with cells = 4 give
    // 0.5, hence counts of 4, 2 and 1.
    const float s = float(cells) / std::max(e.x, std::max(e.y, e.z));
    // The parentheses zero the whole lattice, so cells beyond the counts keep used at 0.
    DeformLattice* lattice = new DeformLattice();
    lattice->nx = clampCount(e.x * s);
    lattice->ny = clampCount(e.y * s);
    lattice->nz = clampCount(e.z * s);
    const int32_t nx = lattice->nx, ny = lattice->ny, nz = lattice->nz;

    float sizeExtent = e.x;
    int32_t sizeCount = nx;
    if (ny > nx) {
        sizeExtent = e.y;
        sizeCount = ny;
    }
    if (nz > nx && nz > ny) {
        sizeExtent = e.z;
        sizeCount = nz;
    }
    // Twice the cell length on the axis with the most cells, x before y before z on a tie; 8 units
    // in 4 cells give 4.
    const float size = 2.0f * sizeExtent / float(sizeCount);
    for (int32_t k = 0; k < nz; ++k)
        for (int32_t j = 0; j < ny; ++j)
            for (int32_t i = 0; i < nx; ++i) {
                // The strides stay 4 and 16 whatever the counts are, and the vertex groups below
                // use the same numbering.
                LatticeCell& cell = lattice->cells[i + 4 * j + 16 * k];
                cell.cellLocalCentre = {(float(i) + 0.5f) * e.x / float(nx) + lo.x,
                                        (float(j) + 0.5f) * e.y / float(ny) + lo.y,
                                        (float(k) + 0.5f) * e.z / float(nz) + lo.z};
                cell.cellRadius = size;
                cell.used = 1;
            }
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        const Vec3& p = mesh->vertices[i].position;
        const int32_t cx = latticeCoordinate(float(nx), p.x, lo.x, e.x);
        const int32_t cy = latticeCoordinate(float(ny), p.y, lo.y, e.y);
        const int32_t cz = latticeCoordinate(float(nz), p.z, lo.z, e.z);
        mesh->vertices[i].group = int16_t((cz * 4 + cy) * 4 + cx);
    }
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        MeshFace& f = mesh->faces[i];
        const int16_t g0 = mesh->vertices[f.v0].group, g1 = mesh->vertices[f.v1].group, g2 = mesh->vertices[f.v2].group;
        // A cell shared by at least two corners wins, otherwise the first corner's: groups 5, 9, 9
        // give 9, and 5, 9, 7 give 5.
        f.cell = uint8_t(g2 == g0 || g2 == g1 ? g2 : (g0 == g1 ? g1 : g0));
    }
    return lattice;
}
