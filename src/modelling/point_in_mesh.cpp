/*
 * Decides whether a point is inside a mesh by cutting the mesh with a long line along each axis in
 * turn. For one axis, faceAxisCrossing collects signed crossings from every face, the list is
 * sorted and reduced to alternating signs, and the point's coordinate is then looked up between
 * successive pairs. One axis that encloses the point is enough for a yes. The natives at the end
 * apply this to the main scene's object tables, either to one object or to all of them. Tests also
 * write the mesh's last-hit fields, so they are not free of side effects.
 */
#include "modelling/point_in_mesh.h"

#include <iterator>

#include "mesh/mesh_record.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

namespace {

// The segment runs between these fixed coordinates, not relative to the point, so geometry beyond
// a million units on the tested axis is not seen.
constexpr float SEGMENT_REACH = 1000000.0f;
// Being negative, it accepts hits slightly outside an edge, so a line through an edge shared by
// two faces is not lost between them. With a unit normal the tested value is edge length times
// distance: on an edge of length 2 it allows 0.05 outside.
constexpr double EDGE_TOLERANCE = -0.1; // fixed, not scaled by the face size
// Only an initial reservation; the lists still grow beyond it.
constexpr int32_t CROSSINGS_RESERVED = 8192;

float component(const Vec3& v, int32_t axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
void setComponent(Vec3& v, int32_t axis, float value) { (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value; }
struct DVec {
    double x, y, z;
};
DVec widen(const Vec3& v) { return {v.x, v.y, v.z}; }
double pointInMeshDot(const DVec& a, const DVec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
DVec sub(const DVec& a, const DVec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
DVec cross(const DVec& a, const DVec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Ascending by exchanges; equal coordinates keep their order.
void sortCrossings(CrossingList& list) {
    const int32_t n = list.count();
    for (int32_t k = 0; k < n; ++k)
        for (int32_t h = k + 1; h < n; ++h)
            if (list.coordinate[size_t(k)] > list.coordinate[size_t(h)]) {
                // Coordinate and sign must be swapped together, since equal indices in the two
                // lists describe one crossing.
                std::swap(list.coordinate[size_t(k)], list.coordinate[size_t(h)]);
                std::swap(list.sign[size_t(k)], list.sign[size_t(h)]);
            }
}

// Two of a kind in a row: the earlier of two exits goes, the later of two entries goes.
void cleanCrossings(CrossingList& list) {
    // Keeps the outermost crossings where shells overlap or a shared edge was hit twice. Entries
    // at 1 and 2 followed by exits at 5 and 6 lose the 2, then the 5, leaving one span from 1 to
    // 6. After a removal k stays put, so the new neighbour is compared too.
    size_t k = 0;
    while (k + 1 < list.coordinate.size()) {
        if (list.sign[k] * list.sign[k + 1] > 0) {
            const size_t drop = list.sign[k] < 0 ? k : k + 1;
            list.coordinate.erase(list.coordinate.begin() + std::ptrdiff_t(drop));
            list.sign.erase(list.sign.begin() + std::ptrdiff_t(drop));
        } else {
            ++k;
        }
    }
}

MeshObject* objectAt(MeshObject* const* table, int32_t count, int32_t n) {
    if (n < 0 || n >= count || n >= SCENE_OBJECTS) return nullptr;
    return table[n];
}

int32_t clampedCount(int32_t count) { return count < 0 ? 0 : count > SCENE_OBJECTS ? SCENE_OBJECTS : count; }

bool anyInside(MeshObject* const* table, int32_t count, float x, float y, float z, bool world) {
    bool inside = false;
    for (int32_t i = 0; i < clampedCount(count); ++i) {
        MeshObject* o = table[i];
        if (o == nullptr) continue;
        // Every object is tested, also after a hit (each writes its last-hit fields).
        if (meshContainsPoint(o, x, y, z, world && o->renderFlags0 == 0 ? 1 : 0)) inside = true;
    }
    return inside;
}

float oneOrAll(MeshObject* const* table, int32_t count, ScriptVariable* a, bool world) {
    const float x = a[0].floatValue, y = a[1].floatValue, z = a[2].floatValue;
    const int32_t n = a[3].intValue;
    // An index of -1 means all objects. Any other index outside the table, or an empty slot,
    // answers 0.
    if (n == -1) return anyInside(table, count, x, y, z, world) ? 1.0f : 0.0f;
    MeshObject* o = objectAt(table, count, n);
    if (o == nullptr) return 0.0f;
    return meshContainsPoint(o, x, y, z, world && o->renderFlags0 == 0 ? 1 : 0) ? 1.0f : 0.0f;
}

} // namespace

int32_t faceAxisCrossing(MeshObject* mesh, int32_t face, Vec3 start, Vec3 end, CrossingList& list, int32_t flip,
                         int32_t axis) {
    const MeshFace& f = mesh->faces[face];
    const Vec3 n = f.worldNormal;
    const Vec3 w0 = mesh->vertices[f.v0].worldPosition;
    const Vec3 w1 = mesh->vertices[f.v1].worldPosition;
    const Vec3 w2 = mesh->vertices[f.v2].worldPosition;
    // In double: the segment is two million long, so a float crossing point would be off by about
    // 0.1 along the axis, as much as the edge tolerance.
    const DVec n64 = widen(n), s64 = widen(start), e64 = widen(end);
    const double d = pointInMeshDot(n64, widen(w0));
    // Signed distances of the two segment ends from the face's plane, scaled by the normal's
    // length; opposite signs mean the segment passes through.
    const double ds = pointInMeshDot(n64, s64) - d, de = pointInMeshDot(n64, e64) - d;
    if (ds * de >= 0.0) return list.count(); // only touching the plane is no crossing
    // The test above guarantees opposite signs, so the divisor cannot be zero. With ds = 3 and de
    // = -1, t is 0.75, three quarters of the way along.
    const double t = ds / (ds - de);
    const DVec h{s64.x + (e64.x - s64.x) * t, s64.y + (e64.y - s64.y) * t, s64.z + (e64.z - s64.z) * t};
    const DVec a = widen(w0), b = widen(w1), c = widen(w2);
    // The hit must lie on the inner side of all three edges, judged against the face normal.
    // Written as a negated "all pass" so that a NaN from a degenerate face rejects the hit.
    if (!(pointInMeshDot(cross(sub(h, a), sub(b, a)), n64) >= EDGE_TOLERANCE &&
          pointInMeshDot(cross(sub(h, b), sub(c, b)), n64) >= EDGE_TOLERANCE &&
          pointInMeshDot(cross(sub(h, c), sub(a, c)), n64) >= EDGE_TOLERANCE))
        return list.count();
    const Vec3 hit{float(h.x), float(h.y), float(h.z)};
    // Each crossing overwrites the previous one, so these fields end up with the last face tested,
    // not the nearest hit.
    mesh->lastHitPoint = hit;
    mesh->lastHitNormal = n;
    const bool facing = component(n, axis) >= 0.0f;
    list.coordinate.push_back(component(hit, axis));
    // Without flip, a normal pointing along the axis marks where the line leaves the mesh: facing
    // is true, flip is 0, and the sign is -1, an exit. Flip 1 swaps the two.
    list.sign.push_back(facing == (flip != 0) ? 1 : -1);
    return list.count();
}

bool meshContainsPoint(MeshObject* mesh, float x, float y, float z, int32_t flip) {
    if (mesh == nullptr || mesh->faceCount <= 0 || mesh->faces == nullptr) return false;
    // Kept per thread so its memory is reused from call to call; it must therefore be cleared
    // before each axis.
    thread_local CrossingList list;
    list.coordinate.reserve(CROSSINGS_RESERVED);
    list.sign.reserve(CROSSINGS_RESERVED);
    const Vec3 point{x, y, z};
    for (int32_t axis = 0; axis < 3; ++axis) {
        Vec3 start = point, end = point;
        setComponent(start, axis, -SEGMENT_REACH);
        setComponent(end, axis, SEGMENT_REACH);
        list.clear();
        for (int32_t face = 0; face < mesh->faceCount; ++face) faceAxisCrossing(mesh, face, start, end, list, flip, axis);
        sortCrossings(list);
        cleanCrossings(list);
        const float c = component(point, axis);
        // Crossings are read in pairs, and an unpaired last one is ignored. With 1, 4, 6, 9 a
        // coordinate of 5 falls in the gap and 7 lies in the second pair. The comparisons are
        // strict, so a point exactly on a crossing does not count as inside on that axis.
        for (size_t m = 0; 2 * m + 1 < list.coordinate.size(); ++m)
            if (list.coordinate[2 * m] < c && c < list.coordinate[2 * m + 1]) return true;
    }
    return false;
}

float YUB_MSABI nativeAdded(ScriptVariable* a, int32_t*, const char*) {
    return oneOrAll(mainScene.addedObjects, mainScene.addedCount, a, false);
}

float YUB_MSABI nativeWorld(ScriptVariable* a, int32_t*, const char*) {
    return oneOrAll(mainScene.worldObjects, mainScene.worldCount, a, true);
}

float YUB_MSABI nativeScene(ScriptVariable* a, int32_t*, const char*) {
    const float x = a[0].floatValue, y = a[1].floatValue, z = a[2].floatValue;
    // Both tables are tested before the results are combined; joining the calls directly with ||
    // would skip the added objects, and their last-hit updates, after a world hit.
    const bool world = anyInside(mainScene.worldObjects, mainScene.worldCount, x, y, z, true);
    const bool added = anyInside(mainScene.addedObjects, mainScene.addedCount, x, y, z, false);
    return world || added ? 1.0f : 0.0f;
}

BuiltinRowList pointInMeshBuiltinRows() {
    // Static because the returned list only points at these rows.
    static const BuiltinFloatRow rows[] = {
        {"float Added(float x,float y,float z,int n)", nativeAdded},
        {"float Scene(float x,float y,float z)", nativeScene},
        {"float World(float x,float y,float z,int n)", nativeWorld},
    };
    return {nullptr, 0, rows, int32_t(std::size(rows))};
}
