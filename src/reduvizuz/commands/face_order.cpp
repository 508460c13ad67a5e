// Face ordering commands: the focused object's faces (and its level-of-detail mesh's) reordered by a
// key measured from the marked faces, nearest first (SORTING), nearest first disturbed by a wave
// (SORTING ALEA), or outermost ring first (SORTING RECURS). The vertex array is not touched.

#include "reduvizuz/families.h"

#include "mesh/mesh_object.h"
#include "mesh/mesh_swap.h"
#include "mesh/topology/face_adjacency.h"
#include "reduvizuz/mapping/uv_variation.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/rz_vec.h"
#include "reduvizuz/shared_ops.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// Reorders a mesh's face array by giving each face a float key and sorting the keys in descending
// order. The entry points differ only in the order they pass to sorting, which finds the marked
// centre, treats the level-of-detail mesh first and then the focused mesh. The marks are the
// input: without a marked face nothing is reordered. The distance and wave keys come from face
// centroids, the ring key from tags grown outwards from the marks.
enum class Order { Distance, Wave, Ring };

constexpr double THREE_PI = 9.424778;
constexpr float WAVE_AMPLITUDE = 0.2f;

Vec3 centroid(const MeshObject* o, const MeshFace& f)
{
    // A vertex index outside the array counts as the origin, so a bad face still gets a centroid.
    auto at = [&](int32_t v) { return v >= 0 && v < o->vertexCount ? o->vertices[v].position : Vec3{0, 0, 0}; };
    const Vec3 s = rzAdd(rzAdd(at(f.v0), at(f.v1)), at(f.v2));
    return {s.x * 0.33333334f, s.y * 0.33333334f, s.z * 0.33333334f};
}

// The mean centroid of the marked faces; false when none is marked.
bool markedCentre(const MeshObject* o, Vec3& c)
{
    double sx = 0, sy = 0, sz = 0;
    int64_t n = 0;
    for (int32_t f = 0; f < o->faceCount; ++f)
        if (o->faces[f].mark != 0) {
            const Vec3 p = centroid(o, o->faces[f]);
            sx += p.x, sy += p.y, sz += p.z;
            ++n;
        }
    if (n == 0)
        return false;
    c = {float(sx / double(n)), float(sy / double(n)), float(sz / double(n))};
    return true;
}

// A key the sort can order: NaN goes last.
float ordered(float key) { return std::isnan(key) ? -FLT_MAX : key; }

// Pairs must hold one entry per face, each with a different face index as its value. Faces are
// copied whole, so their marks and tags travel with them, and the old array is freed only after
// the copy.
void rebuild(MeshObject* o, std::vector<GenPair>& pairs)
{
    const int32_t count = o->faceCount;
    genSortPairsByKey(pairs.data(), count, 0, count - 1);
    MeshFace* faces = new MeshFace[size_t(count)];
    for (int32_t k = 0; k < count; ++k)
        faces[k] = o->faces[pairs[size_t(k)].value];
    delete[] o->faces;
    o->faces = faces;
    o->changed = 1;
}

void byDistance(MeshObject* o, bool wave)
{
    const int32_t count = o->faceCount;
    std::vector<Vec3> centres(static_cast<size_t>(count));
    for (int32_t f = 0; f < count; ++f) {
        centres[size_t(f)] = centroid(o, o->faces[f]);
        // The collision centres are stored before the check for marks, so they are refreshed even
        // when the order stays as it is.
        faceSetCollisionCentre(o->faces[f], centres[size_t(f)]);
    }
    Vec3 c;
    if (!markedCentre(o, c))
        return;
    std::vector<float> d2(static_cast<size_t>(count));
    float D = 0.0f;
    for (int32_t f = 0; f < count; ++f) {
        d2[size_t(f)] = vec3LengthSq(rzSub(centres[size_t(f)], c));
        D = std::max(D, d2[size_t(f)]);
    }
    Vec3 lo{10000000.0f, 10000000.0f, 10000000.0f}, hi{-10000000.0f, -10000000.0f, -10000000.0f};
    if (wave) {
        meshWakeIfSwapped(o);
        for (int32_t i = 0; i < o->vertexCount; ++i) {
            const Vec3& p = o->vertices[i].position;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    const double ex = double(hi.x) - lo.x, ez = double(hi.z) - lo.z;
    // Without an x or z extent the wave has no phase: its term is 0.
    const bool waved = wave && ex > 0.0 && ez > 0.0 && std::isfinite(ex) && std::isfinite(ez);
    std::vector<GenPair> pairs(static_cast<size_t>(count));
    for (int32_t f = 0; f < count; ++f) {
        // Subtracting from the greatest squared distance makes the nearest face the largest key:
        // squared distances 1, 4 and 9 give 8, 5 and 0.
        float key = D - d2[size_t(f)];
        if (waved) {
            const Vec3& p = centres[size_t(f)];
            // Each axis adds up to three pi, so the phase runs from 0 at the low x and z corner to
            // six pi at the opposite one. The wave shifts a key by at most a fifth of D: with D =
            // 9, a key of 5 ends between 3.2 and 6.8.
            const double phase = THREE_PI * (p.x - lo.x) / ex + THREE_PI * (p.z - lo.z) / ez;
            key = float(double(WAVE_AMPLITUDE * D) * std::sin(phase)) + key;
        }
        pairs[size_t(f)] = {ordered(key), f};
    }
    rebuild(o, pairs);
}

void byRing(MeshObject* o)
{
    meshComputeFaceNeighboursWelded(o);
    bool any = false;
    for (int32_t f = 0; f < o->faceCount; ++f) {
        // The marks seed the tags, which genGrowFaceRings then spreads; the neighbours have to be
        // computed before that.
        o->faces[f].tag = o->faces[f].mark;
        any = any || o->faces[f].tag != 0;
    }
    if (!any)
        return;
    const int32_t a = genGrowFaceRings(o);
    std::vector<GenPair> pairs(static_cast<size_t>(o->faceCount));
    // Dividing by a + 1 scales the keys without changing their order: for a = 3, tags 1 and 3 give
    // 0.25 and 0.75, and the face with tag 3 comes first.
    for (int32_t f = 0; f < o->faceCount; ++f)
        pairs[size_t(f)] = {ordered(float(o->faces[f].tag) / float(a + 1)), f};
    rebuild(o, pairs);
}

void pass(MeshObject* o, Order order)
{
    // The key builders and the sort rely on at least one face being present.
    if (o->faceCount <= 0 || o->faces == nullptr)
        return;
    if (order == Order::Ring)
        byRing(o);
    else
        byDistance(o, order == Order::Wave);
}

bool sorting(RzLine& line, Order order)
{
    MeshObject* o = selectionMode == 0 ? genFocused(line.scene) : nullptr;
    Vec3 c;
    if (o == nullptr || !markedCentre(o, c))
        return true;
    MeshObject* lod = o->lodMesh;
    if (lod != nullptr && lod->faceCount > 0 && lod->faces != nullptr) {
        // The level-of-detail mesh gets exactly one marked face: the one nearest the marked centre.
        float best = 1000000.0f;
        int32_t nearest = -1;
        for (int32_t f = 0; f < lod->faceCount; ++f) {
            lod->faces[f].mark = 0;
            const float d = vec3LengthSq(rzSub(centroid(lod, lod->faces[f]), c));
            if (d < best) {
                best = d;
                nearest = f;
            }
        }
        if (nearest >= 0) {
            lod->faces[nearest].mark = 1;
            pass(lod, order);
        }
    }
    // The focused mesh keeps its own marks; only those of the level-of-detail mesh were replaced.
    pass(o, order);
    return true;
}

} // namespace

bool rzSortingRecurs(RzLine& line) { return sorting(line, Order::Ring); }
bool rzSortingAlea(RzLine& line) { return sorting(line, Order::Wave); }
bool rzSorting(RzLine& line) { return sorting(line, Order::Distance); }
