/*
 * Cuts a working copy of one mesh with the faces of another, comparing them in world space. For
 * each source face, bounding boxes and then a double-precision triangle test pick the cutter faces
 * that meet it; the face and its pieces are split by those planes in turn. New pieces are appended
 * to the copy, and tag 1 marks what is to be kept. At the end the tagged faces are extracted into
 * the result. World coordinates, face links and the cutter's neighbours must be ready before the
 * tests run.
 */
#include "reduvizuz/passes/cut.h"

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/tolerances.h"
#include "mesh/topology/face_adjacency.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/bodies/join_split.h"
#include "reduvizuz/reduvizuz_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

struct D3 {
    double x, y, z;
};

D3 d3(const Vec3& v) { return {v.x, v.y, v.z}; }
D3 sub(const D3& a, const D3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 cross(const D3& a, const D3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

using Tri = std::array<D3, 3>;

// Reads through the face's vertex pointers, so the face must be linked and its world positions
// current.
Tri corners(const MeshFace& f) { return {d3(f.p0->worldPosition), d3(f.p1->worldPosition), d3(f.p2->worldPosition)}; }

// Signed distances of t's corners to the plane of u, exact zeros kept for corners within eps.
std::array<double, 3> distances(const Tri& t, const Tri& u, double eps)
{
    // The normal is left at its full length, so the results are true distances times twice the
    // area of u. Callers use just their signs, zeros and ratios, which the scale does not alter.
    const D3 n = cross(sub(u[1], u[0]), sub(u[2], u[0]));
    std::array<double, 3> d{};
    for (int i = 0; i < 3; ++i) {
        d[i] = dot(n, sub(t[i], u[0]));
        if (std::fabs(d[i]) <= eps)
            d[i] = 0.0;
    }
    return d;
}

// A corner snapped to zero makes this false, so triangles that merely touch the plane go on to the
// finer tests.
bool oneSide(const std::array<double, 3>& d)
{
    return (d[0] > 0 && d[1] > 0 && d[2] > 0) || (d[0] < 0 && d[1] < 0 && d[2] < 0);
}

// The interval that t's crossing of the other plane covers along axis.
void interval(const Tri& t, const std::array<double, 3>& d, const D3& axis, double& lo, double& hi)
{
    // Starts inverted: if nothing is taken, lo stays above hi, which the caller reads as no
    // crossing.
    lo = 1e300;
    hi = -1e300;
    auto take = [&](const D3& p) {
        const double s = dot(axis, p);
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    };
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        if (d[i] == 0.0)
            take(t[i]);
        if ((d[i] < 0 && d[j] > 0) || (d[i] > 0 && d[j] < 0)) {
            // Distances of -1 and 3 give f = -1 / (-1 - 3) = 0.25, a quarter of the way from
            // corner i to j. The signs are strictly opposite here, so the divisor is never zero.
            const double f = d[i] / (d[i] - d[j]);
            take({t[i].x + (t[j].x - t[i].x) * f, t[i].y + (t[j].y - t[i].y) * f, t[i].z + (t[j].z - t[i].z) * f});
        }
    }
}

struct P2 {
    double x, y;
};

// Twice the signed area of abc: zero when the points are collinear, and its sign tells on which
// side of ab the point c lies.
double orient(const P2& a, const P2& b, const P2& c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// First a proper crossing, where each segment's ends lie strictly on opposite sides of the other.
// Otherwise an end must lie on the other segment, which also covers shared ends and collinear
// overlap.
bool segmentsMeet(const P2& a, const P2& b, const P2& c, const P2& d)
{
    const double o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
        return true;
    auto on = [](const P2& p, const P2& q, const P2& r, double o) {
        return o == 0.0 && std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    return on(a, b, c, o1) || on(a, b, d, o2) || on(c, d, a, o3) || on(c, d, b, o4);
}

// Either winding is accepted, since the projection may reverse it; zeros let points on the border
// count as inside.
bool inside(const std::array<P2, 3>& t, const P2& p)
{
    const double a = orient(t[0], t[1], p), b = orient(t[1], t[2], p), c = orient(t[2], t[0], p);
    return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
}

// Both triangles in one plane (normal n): projected on the plane of n's largest axis.
bool coplanarMeet(const Tri& a, const Tri& b, const D3& n)
{
    // Dropping the axis where the normal is largest keeps the flattened triangles from collapsing
    // into a line.
    const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    auto flat = [&](const D3& p) -> P2 {
        if (ax >= ay && ax >= az)
            return {p.y, p.z};
        if (ay >= az)
            return {p.x, p.z};
        return {p.x, p.y};
    };
    const std::array<P2, 3> s = {flat(a[0]), flat(a[1]), flat(a[2])}, t = {flat(b[0]), flat(b[1]), flat(b[2])};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (segmentsMeet(s[i], s[(i + 1) % 3], t[j], t[(j + 1) % 3]))
                return true;
    // With no edges meeting, the triangles are either apart or one holds the other whole, so one
    // corner of each is enough to tell.
    return inside(t, s[0]) || inside(s, t[0]);
}

// The comparisons are inclusive, so boxes that only touch still reach the exact test.
bool overlaps(const FaceBox& a, const FaceBox& b)
{
    return a.max.x >= b.min.x && b.max.x >= a.min.x && a.max.y >= b.min.y && b.max.y >= a.min.y &&
           a.max.z >= b.min.z && b.max.z >= a.min.z;
}

// True when none of the three edges is open. The neighbours must have been computed on this mesh
// beforehand.
bool closed(const MeshFace& f)
{
    return faceNeighbour(f, 0) != -1 && faceNeighbour(f, 1) != -1 && faceNeighbour(f, 2) != -1;
}

// Room for one more split (2 vertices, 3 faces): the arrays double when full. False at the cap.
bool roomForSplit(MeshObject* copy, int64_t& vertexRoom, int64_t& faceRoom)
{
    if (copy->vertexCount + 2 <= vertexRoom && copy->faceCount + 3 <= faceRoom)
        return true;
    // Grows by at least 64: a copy with 10 vertices gets room for 74, one with 100 gets room for
    // 200.
    const int32_t extraV = std::max(copy->vertexCount, 64), extraF = std::max(copy->faceCount, 64);
    if (!meshReserveSplits(copy, extraV, extraF))
        return false;
    vertexRoom = int64_t(copy->vertexCount) + extraV;
    faceRoom = int64_t(copy->faceCount) + extraF;
    return true;
}

} // namespace

FaceBox faceWorldBounds(const MeshFace& face)
{
    // The box starts inverted and only widens. Past the starting limits it becomes larger than the
    // face but still contains it: corners all at x = 20000 give 10000 to 20000.
    FaceBox box{{10000.0f, 10000.0f, 10000.0f}, {-10000.0f, -10000.0f, -10000.0f}};
    for (const MeshVertex* v : {face.p0, face.p1, face.p2}) {
        const Vec3& p = v->worldPosition;
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
    }
    return box;
}

bool faceTriangleIntersect(const MeshFace& fa, const MeshFace& fb)
{
    const Tri a = corners(fa), b = corners(fb);
    const D3 na = cross(sub(a[1], a[0]), sub(a[2], a[0])), nb = cross(sub(b[1], b[0]), sub(b[2], b[0]));
    // Distances scale with the normal's length: the zero band follows the triangles' size.
    const double eps = 1e-9 * (std::sqrt(dot(na, na)) + std::sqrt(dot(nb, nb)) + 1e-30);
    // The distances carry the length of nb, so the band is multiplied by it too and stands for a
    // plain distance of eps. For two right triangles with legs of 1, eps is about 2e-9.
    const std::array<double, 3> da = distances(a, b, eps * std::sqrt(dot(nb, nb)));
    if (oneSide(da))
        return false;
    const std::array<double, 3> db = distances(b, a, eps * std::sqrt(dot(na, na)));
    if (oneSide(db))
        return false;
    // All of a lies in b's plane, so the planes have no single crossing line to measure along and
    // the flat test decides.
    if (da[0] == 0 && da[1] == 0 && da[2] == 0)
        return coplanarMeet(a, b, nb);
    if (db[0] == 0 && db[1] == 0 && db[2] == 0)
        return coplanarMeet(a, b, na);
    // The direction of the line shared by both planes. Each triangle covers an interval of it, and
    // they meet when the intervals overlap, a common end point included.
    const D3 axis = cross(na, nb);
    double alo, ahi, blo, bhi;
    interval(a, da, axis, alo, ahi);
    interval(b, db, axis, blo, bhi);
    return alo <= ahi && blo <= bhi && ahi >= blo && bhi >= alo;
}

MeshObject* meshCutByMesh(MeshObject* mesh, MeshObject* cutter)
{
    meshUpdateWorldCoords(mesh);
    meshUpdateWorldCoords(cutter);
    MeshObject* copy = meshClone(mesh);
    // The copy's faces must point at its own vertices before its world positions are read through
    // them.
    meshRelinkFaceVertices(copy);
    meshUpdateWorldCoords(copy);
    // No spare room is assumed, so the first split always reserves some.
    int64_t vertexRoom = copy->vertexCount, faceRoom = copy->faceCount;
    meshComputeFaceNeighbours(cutter);
    std::vector<FaceBox> boxes(size_t(cutter->faceCount));
    for (int32_t m = 0; m < cutter->faceCount; ++m)
        boxes[size_t(m)] = faceWorldBounds(cutter->faces[m]);
    const float tolerance = toleranceFine.load();
    // A cutter of non-zero kind is stored wound as a room of its shape: its outside lies behind its
    // stored normals, as the light split's clip takes it.
    const float side = cutter->renderFlags0 != 0 ? -1.0f : 1.0f;

    // Fixed before the loop because the copy's face count grows; appended pieces are handled with
    // the face they came from.
    const int32_t sourceFaces = mesh->faceCount;
    std::vector<int32_t> candidates;
    bool full = false;
    for (int32_t k = 0; k < sourceFaces && !full; ++k) {
        // A face without candidates keeps this tag and so stays whole.
        copy->faces[k].tag = 1;
        const FaceBox box = faceWorldBounds(copy->faces[k]);
        candidates.clear();
        for (int32_t m = 0; m < cutter->faceCount; ++m)
            if (closed(cutter->faces[m]) && overlaps(boxes[size_t(m)], box) &&
                faceTriangleIntersect(copy->faces[k], cutter->faces[m]))
                candidates.push_back(m);
        if (candidates.empty())
            continue;
        // Pieces of face k start at this index, which separates them from those of earlier faces.
        const int32_t b = copy->faceCount;
        auto split = [&](int32_t f, int32_t m) {
            if (!roomForSplit(copy, vertexRoom, faceRoom)) {
                full = true;
                return;
            }
            // The pieces' new corners get world positions and linked faces from the split itself.
            meshSplitFaceByPlane(copy, f, cutter, m, -1.0f);
        };
        for (const int32_t m : candidates) {
            if (copy->faces[k].tag == 1)
                split(k, m);
            // The face count is read again on each pass, so pieces appended by this same cutter
            // face are visited too.
            for (int32_t f = b; f < copy->faceCount && !full; ++f)
                if (copy->faces[f].tag == 1)
                    split(f, m);
            if (full)
                break;
        }
        // A piece stays when all its corners are in front of at least one candidate's plane. With
        // a tolerance of 0.01, heights 0, 0.5 and 2 pass; a corner at -0.3 fails that plane, and
        // the next candidate is tried.
        for (int32_t f = b; f < copy->faceCount; ++f) {
            MeshFace& face = copy->faces[f];
            if (face.tag != 1)
                continue;
            bool front = false;
            for (const int32_t m : candidates) {
                const MeshFace& c = cutter->faces[m];
                const Vec3 n{c.worldNormal.x * side, c.worldNormal.y * side, c.worldNormal.z * side};
                const float p0 = vec3Dot(n, c.p0->worldPosition);
                bool all = true;
                // Corners made by the cut lie on the plane itself, so rounding may put them
                // slightly behind it; the tolerance absorbs that.
                for (const MeshVertex* v : {face.p0, face.p1, face.p2})
                    all = all && vec3Dot(n, v->worldPosition) - p0 > -tolerance;
                if (all) {
                    front = true;
                    break;
                }
            }
            face.tag = front ? 1 : 0;
        }
    }

    MeshObject* result = meshExtractByTag(copy, 1);
    if (result == nullptr)
        return copy;
    // The extracted mesh replaces the working copy, so just one of the two is ever handed to the
    // caller.
    meshDelete(copy);
    meshRelinkFaceVertices(result);
    meshCalculateNormals(result, -1);
    result->changed = 1;
    meshCarryHeader(result, mesh);
    result->renderFlags1 = mesh->renderFlags1;
    result->sceneByte0 = mesh->sceneByte0;
    result->envMapped = mesh->envMapped;
    result->sceneId = mesh->sceneId;
    return result;
}
