/*
 * Edits a mesh with the help of its footprint in x and z and its height in y. The border smoothing
 * and the hidden-face removal both fit a box around the points, map x and z to the cells of a
 * square grid, and draw the triangles into it before anything is read back. The view command only
 * builds a matrix and hands over to the hidden-face removal. The grid snap uses no raster: it
 * sorts vertices and faces so that partners can be sought in a window of indices. Marks, tags and
 * aux serve as work space, so their earlier values are lost.
 */
#include "reduvizuz/surfaces/raster_surface.h"

#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/topology/face_adjacency.h"
#include "mesh/topology/spatial_sort.h"
#include "player/window/view_camera.h"
#include "reduvizuz/passes/raster.h"
#include "reduvizuz/rz_vec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Starts inside out, so the first point added sets both ends; with no point added, lo stays above
// hi.
struct Box {
    Vec3 lo{1e7f, 1e7f, 1e7f}, hi{-1e7f, -1e7f, -1e7f};
    void add(const Vec3& p)
    {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
};

// (value - lo) x cells / (hi - lo); 0 on an axis without extent.
float cellOf(float value, float lo, float hi, float cells)
{
    const float extent = hi - lo;
    return extent != 0.0f ? (value - lo) * cells / extent : 0.0f;
}

// The negated test also sends NaN to 0, and the upper test comes before the cast, so no value
// outside the int range is converted. With size 512, 510.9 gives 510 and anything from 511 up
// gives 511.
int32_t truncatedCell(float value, int32_t size)
{
    if (!(value >= 0.0f))
        return 0;
    return value >= float(size - 1) ? size - 1 : int32_t(value);
}

// Null when the allocation fails; the caller releases the grid with std::free.
float* newGrid(size_t cells, float fill)
{
    float* grid = static_cast<float*>(std::malloc(cells * sizeof(float)));
    if (grid != nullptr)
        std::fill(grid, grid + cells, fill);
    return grid;
}

// Squared, so the limits it is compared with are squared distances too.
float lengthSq(const Vec3& d) { return d.x * d.x + d.y * d.y + d.z * d.z; }

} // namespace

void genBorderSmooth(MeshObject* o, float s)
{
    if (o == nullptr || o->faceCount <= 0)
        return;
    int32_t selected = 0;
    for (int32_t f = 0; f < o->faceCount; ++f)
        selected += o->faces[f].mark != 0 ? 1 : 0;
    const bool all = selected == 0 || selected == o->faceCount;
    auto takesPart = [&](const MeshFace& f) { return all || f.mark != 0; };
    // From here a vertex mark of 1 means that a face taking part uses the vertex; the box and the
    // final move both go by it.
    for (int32_t i = 0; i < o->vertexCount; ++i)
        o->vertices[i].mark = 0;
    for (int32_t f = 0; f < o->faceCount; ++f)
        if (takesPart(o->faces[f]))
            o->vertices[o->faces[f].v0].mark = o->vertices[o->faces[f].v1].mark = o->vertices[o->faces[f].v2].mark = 1;
    Box box;
    for (int32_t i = 0; i < o->vertexCount; ++i)
        if (o->vertices[i].mark != 0)
            box.add(o->vertices[i].position);
    constexpr int32_t N = GEN_BORDER_GRID;
    // Cells that no triangle covers keep the largest y of the part.
    float* H = newGrid(size_t(N) * N, box.hi.y);
    if (H == nullptr)
        return;
    // Column from x, row from z; y is carried along unscaled as the height to draw.
    auto corner = [&](int32_t v) {
        const Vec3& p = o->vertices[v].position;
        return Vec3{cellOf(p.x, box.lo.x, box.hi.x, float(N - 1)), cellOf(p.z, box.lo.z, box.hi.z, float(N - 1)), p.y};
    };
    for (int32_t f = 0; f < o->faceCount; ++f) {
        const MeshFace& face = o->faces[f];
        if (!takesPart(face))
            continue;
        const Vec3 a = corner(face.v0), b = corner(face.v1), c = corner(face.v2);
        genRasterTriangle(&a, &b, &c, H, N, 0, s);
    }
    // The smoothed field is only read near the border: each cell's value is worked out once, when a
    // vertex first asks for it.
    std::vector<float> S(size_t(N) * N, 0.0f);
    std::vector<uint8_t> known(size_t(N) * N, 0);
    auto smoothed = [&](int32_t col, int32_t row) {
        const size_t at = size_t(col) + size_t(N) * size_t(row);
        if (known[at] == 0) {
            S[at] = genGridFilter(H, col, row, 24, 24, N, N);
            known[at] = 1;
        }
        return S[at];
    };
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        MeshVertex& v = o->vertices[i];
        if (v.mark == 0)
            continue;
        const Vec3 cell = corner(i);
        // The cell depends on x and z alone, so changing y never moves a vertex to another cell.
        const int32_t col = truncatedCell(cell.x, N), row = truncatedCell(cell.y, N);
        // A vertex in the outer 4 cells also passes the next test and is drawn in twice: from
        // height 0 towards a smoothed 3 it goes to 2, then to 2.67. One 10 cells in stops at 2.
        // Both steps read the field drawn before any vertex moved, so vertex order has no effect.
        if (col < 4 || row < 4 || col > N - 5 || row > N - 5)
            v.position.y = (2.0f * smoothed(col, row) + v.position.y) / 3.0f;
        if (col < 24 || row < 24 || col > N - 25 || row > N - 25)
            v.position.y = (2.0f * smoothed(col, row) + v.position.y) / 3.0f;
    }
    std::free(H);
    o->changed = 1;
}

// F turns the y axis onto the viewing direction; its inverse expresses the object in that frame,
// where y is the depth that the raster compares.
void genRemoveUnseen(MeshObject* o, float s)
{
    Vec3 d = rzSub(viewCamera.target, viewCamera.eye);
    vec3Normalize(d);
    Mat4 F, V;
    mat4InitIdentity(F);
    mat4OrientYToDir(F, Vec3{0, 0, 0}, d);
    mat4Inverse(V, F);
    genRemoveHiddenFaces(o, V, s);
}

void genRemoveHiddenFaces(MeshObject* o, const Mat4& V, float s)
{
    if (o == nullptr || o->faceCount <= 0)
        return;
    constexpr int32_t N = GEN_UNSEEN_GRID;
    const float* m = V.m;
    Box box;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        MeshVertex& v = o->vertices[i];
        const Vec3& p = v.position;
        // The translation sits in elements 12 to 14. The result goes to worldPosition, which is
        // work space here, and the local positions stay untouched.
        v.worldPosition = {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                           p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
        box.add(v.worldPosition);
    }
    // Starts at the greatest depth of the object. At 4096 x 4096 floats it takes 64 MiB, which is
    // why it is freed before the faces are extracted.
    float* grid = newGrid(size_t(N) * N, box.hi.y);
    if (grid == nullptr)
        return;
    for (int32_t f = 0; f < o->faceCount; ++f)
        o->faces[f].tag = 1;
    auto corner = [&](int32_t v) {
        const Vec3& p = o->vertices[v].worldPosition;
        return Vec3{cellOf(p.x, box.lo.x, box.hi.x, float(N - 1)), cellOf(p.z, box.lo.z, box.hi.z, float(N - 1)), p.y};
    };
    for (int32_t f = 0; f < o->faceCount; ++f) {
        const MeshFace& face = o->faces[f];
        const Vec3 a = corner(face.v0), b = corner(face.v1), c = corner(face.v2);
        genRasterTriangle(&a, &b, &c, grid, N, 0, s);
    }
    // A second pass over the faces, because a face drawn late may cover one drawn early: no face
    // can be judged until the whole depth grid is complete.
    for (int32_t f = 0; f < o->faceCount; ++f) {
        MeshFace& face = o->faces[f];
        const Vec3 a = corner(face.v0), b = corner(face.v1), c = corner(face.v2);
        if (!genRasterTriangle(&a, &b, &c, grid, N, 1, s))
            face.tag = 0;
        // Faces the rasteriser skips for their winding get the same tag as hidden ones; an s of
        // practically 0 turns this test off.
        if (std::fabs(s) > 1e-5f && float(genRasterWinding(&a, &b, &c)) * s > 0.0f)
            face.tag = 0;
    }
    std::free(grid);
    MeshObject* kept = meshExtractByTag(o, 0);
    if (kept == nullptr)
        return;
    meshTakeGeometry(o, kept);
    o->changed = 1;
}

bool genSnapToGrid(MeshObject* o)
{
    if (o == nullptr || o->faceCount <= 0)
        return false;
    // The step first: a step of 0 leaves the object as it is, vertex order included.
    double sum = 0.0;
    // Sums the smallest absolute component of each edge, so an edge (3, 1, 2) counts 1 and one
    // parallel to an axis counts 0. An edge shared by two faces counts twice.
    for (int32_t f = 0; f < o->faceCount; ++f) {
        const MeshFace& face = o->faces[f];
        const int32_t c[3] = {face.v0, face.v1, face.v2};
        for (int k = 0; k < 3; ++k) {
            const Vec3 e = rzSub(o->vertices[c[(k + 1) % 3]].position, o->vertices[c[k]].position);
            sum += std::min({std::fabs(e.x), std::fabs(e.y), std::fabs(e.z)});
        }
    }
    const float d = float(sum / (3.0 * double(o->faceCount)));
    // The reciprocal is tested as well, since a minute step can be finite while its inverse
    // overflows. All of this precedes the first write, so a false return leaves the object
    // untouched.
    const float inv = 1.0f / d;
    if (!(d > 0.0f) || !std::isfinite(d) || !std::isfinite(inv))
        return false;
    // The sort renumbers the vertices, so it must come before any index is remembered. B scales
    // the search window below.
    const int32_t B = meshSpatialSortVertices(o);
    // Truncation pulls towards zero on both sides: with a step of 0.5, 1.3 becomes 1.0 and -1.3
    // becomes -1.0.
    auto snap = [&](float value) { return std::trunc(inv * value) * d; };
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        Vec3& p = o->vertices[i].position;
        p = {snap(p.x), snap(p.y), snap(p.z)};
    }

    // The outline on a welded copy's neighbours.
    meshComputeFaceNeighboursWelded(o);
    const int32_t n = o->vertexCount;
    for (int32_t i = 0; i < n; ++i) {
        o->vertices[i].mark = 0;
        o->vertices[i].aux = 0;
        o->vertices[i].group = 0;
    }
    for (int32_t f = 0; f < o->faceCount; ++f) {
        const MeshFace& face = o->faces[f];
        const int32_t c[3] = {face.v0, face.v1, face.v2};
        // Edge k runs from corner k to the next; a negative neighbour means that no face lies
        // across it, so both ends belong to the outline.
        for (int k = 0; k < 3; ++k)
            if (faceNeighbour(face, k) < 0)
                o->vertices[c[k]].mark = o->vertices[c[(k + 1) % 3]].mark = 1;
    }
    // 64 bits, so that adding the window to an index cannot overflow.
    const int64_t window = 4 * int64_t(B);
    // Joins each outline vertex to the nearest vertex in its window, whether or not that one is on
    // the outline. The limit of 10000 is squared, so partners lie less than 100 units away.
    // Positions change at once and later vertices see them, so the result depends on the sorted
    // order.
    for (int32_t l = 0; l < n; ++l) {
        if (o->vertices[l].mark == 0)
            continue;
        const Vec3 pl = o->vertices[l].position;
        float best = 10000.0f;
        int32_t found = -1;
        const int32_t first = int32_t(std::max<int64_t>(0, l - window)), end = int32_t(std::min<int64_t>(n, l + window));
        for (int32_t b = first; b < end; ++b) {
            if (b == l)
                continue;
            const float dist = lengthSq(rzSub(o->vertices[b].position, pl));
            if (dist < best) {
                best = dist;
                found = b;
            }
        }
        if (found < 0)
            continue;
        const Vec3 pb = o->vertices[found].position;
        // The midpoint is snapped again to stay on the grid: with a step of 0.5, 1.0 and 1.5 meet
        // at 1.25, which becomes 1.0.
        const Vec3 mid{snap((pl.x + pb.x) / 2.0f), snap((pl.y + pb.y) / 2.0f), snap((pl.z + pb.z) / 2.0f)};
        o->vertices[l].position = o->vertices[found].position = mid;
    }

    auto corner = [o](const MeshFace& f, int k) {
        return o->vertices[k == 0 ? f.v0 : k == 1 ? f.v1 : f.v2].position;
    };
    for (int32_t f = 0; f < o->faceCount; ++f) {
        MeshFace& face = o->faces[f];
        const Vec3 p0 = corner(face, 0), e1 = rzSub(corner(face, 1), p0), e2 = rzSub(corner(face, 2), p0);
        const Vec3 x{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        // Compares the winding after the snap with the normal stored on the face, so normals must
        // not be renewed before this point. 2 means the side was kept, 0 that the face turned
        // over; a face without area gives 0 in the product and counts as kept.
        face.mark = x.x * face.normal.x + x.y * face.normal.y + x.z * face.normal.z >= 0.0f ? 2 : 0;
    }
    // The face sort moves the faces with their neighbour words, which still name the old indices
    // (origin0 holds each face's index from the welded neighbour pass): they are read through the map.
    const int32_t G = meshSpatialSortFaces(o);
    const int32_t F = o->faceCount;
    std::vector<int32_t> now(static_cast<size_t>(F), -1);
    for (int32_t f = 0; f < F; ++f)
        if (o->faces[f].origin0 >= 0 && o->faces[f].origin0 < F)
            now[size_t(o->faces[f].origin0)] = f;
    auto neighbour = [&](int32_t f, int k) {
        const int32_t old = faceNeighbour(o->faces[f], k);
        return old >= 0 && old < F ? now[size_t(old)] : -1;
    };
    // True when m is reached from l by crossing two edges.
    auto neighbourOfNeighbour = [&](int32_t l, int32_t m) {
        for (int k = 0; k < 3; ++k) {
            const int32_t a = neighbour(l, k);
            if (a < 0)
                continue;
            for (int j = 0; j < 3; ++j)
                if (neighbour(a, j) == m)
                    return true;
        }
        return false;
    };
    const float eps = tolFine();
    // Looks for a partner of each turned-over face among the other turned-over ones. a counts
    // edges that coincide in the same direction: three suffice, two need the faces to be two steps
    // apart. Only l is marked, and it no longer counts as a partner when the turn of m comes.
    for (int32_t l = 0; l < F; ++l) {
        if (o->faces[l].mark != 0)
            continue;
        const int32_t first = int32_t(std::max<int64_t>(0, l - 2 * int64_t(G)));
        const int32_t end = int32_t(std::min<int64_t>(F, l + 2 * int64_t(G)));
        for (int32_t m = first; m < end; ++m) {
            if (m == l || o->faces[m].mark != 0)
                continue;
            int32_t a = 0;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    if (lengthSq(rzSub(corner(o->faces[l], i), corner(o->faces[m], j))) < eps &&
                        lengthSq(rzSub(corner(o->faces[l], (i + 1) % 3), corner(o->faces[m], (j + 1) % 3))) < eps)
                        ++a;
            if (a == 3 || (a == 2 && neighbourOfNeighbour(l, m))) {
                o->faces[l].mark = 1;
                break;
            }
        }
    }
    // Reduces the marks to a plain selection of 0 or 1. Faces with a collapsed side are selected
    // too; what stays at 0 is a turned-over face without partner or collapsed side.
    for (int32_t f = 0; f < F; ++f) {
        MeshFace& face = o->faces[f];
        if (face.mark == 2)
            face.mark = 1;
        for (int k = 0; k < 3; ++k)
            if (lengthSq(rzSub(corner(face, (k + 1) % 3), corner(face, k))) < eps)
                face.mark = 1;
    }
    o->changed = 1;
    return true;
}
