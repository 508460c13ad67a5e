#include "scene/lighting/zone_links.h"

#include "mesh/bsp/bsp_list.h"
#include "mesh/collision/mesh_contact.h"
#include "mesh/collision/segment_hits.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "scene/lighting/merged_geometry.h"
#include "scene/pack/scene_pack_parse.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

ScenePlantHooks scenePlantHooks;

namespace {

Vec3 centre(const MeshObject* o)
{
    const float* b = o->worldBounds;
    return {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
}

// Appends b to a's record and a to b's, only when both have room (a self-link takes two entries).
void link(SceneContext* s, int32_t a, int32_t b)
{
    ZoneLinks& la = s->zoneLinks[a];
    ZoneLinks& lb = s->zoneLinks[b];
    if (a == b ? la.count > SCENE_ZONE_LINKS - 2 : (la.count >= SCENE_ZONE_LINKS || lb.count >= SCENE_ZONE_LINKS))
        return;
    la.objects[la.count++] = int16_t(b);
    lb.objects[lb.count++] = int16_t(a);
}

bool hasFloor(MeshObject* o, const Vec3& c, float a) { return meshSegmentHitBeyond(o, c, {c.x, c.y + a, c.z}, c); }

bool finiteVertices(const MeshObject* o)
{
    for (int32_t v = 0; v < o->vertexCount; ++v) {
        const Vec3& p = o->vertices[v].worldPosition;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    }
    return true;
}

// The pairs (j < i, in the order j then i) the pair step must look at. Two objects of finite vertices
// whose boxes stay further apart than the contact distance on some axis can neither touch (every
// vertex pair is at least that far apart) nor hold each other's centre, so a sweep over the widened
// boxes drops them; an object with a vertex that is not finite pairs with every object, as
// its distances count as close, and so does one without vertices.
std::vector<std::pair<int32_t, int32_t>> candidatePairs(const SceneContext* s, int32_t n)
{
    // Widened a little past the contact distance so float rounding of a difference cannot matter.
    const float margin = MESH_CONTACT_DISTANCE * 1.01f;
    struct Entry {
        float lo[3], hi[3];
        int32_t index;
    };
    std::vector<Entry> boxed;
    std::vector<int32_t> unboxed;
    for (int32_t k = 0; k < n; ++k) {
        const MeshObject* o = s->worldObjects[k];
        if (o == nullptr)
            continue;
        // No vertices: an inverted box, whose centre (the origin) may still lie in another's box.
        if (o->vertexCount == 0 || !finiteVertices(o)) {
            unboxed.push_back(k);
            continue;
        }
        const float* b = o->worldBounds;
        Entry e{{b[0] - margin, b[2] - margin, b[4] - margin}, {b[1] + margin, b[3] + margin, b[5] + margin}, k};
        boxed.push_back(e);
    }
    // The sweep runs along the axis the boxes spread furthest on, so a scene laid out along z or in
    // a grid does not leave most boxes overlapping the sweep's window.
    int sweep = 0;
    float widest = -1.0f;
    for (int axis = 0; axis < 3 && !boxed.empty(); ++axis) {
        float lo = boxed[0].lo[axis], hi = lo;
        for (const Entry& e : boxed) {
            lo = std::min(lo, e.lo[axis]);
            hi = std::max(hi, e.lo[axis]);
        }
        if (hi - lo > widest) {
            widest = hi - lo;
            sweep = axis;
        }
    }
    const int other1 = (sweep + 1) % 3, other2 = (sweep + 2) % 3;
    std::sort(boxed.begin(), boxed.end(), [sweep](const Entry& a, const Entry& b) { return a.lo[sweep] < b.lo[sweep]; });
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (size_t x = 0; x < boxed.size(); ++x) {
        const Entry& a = boxed[x];
        for (size_t y = x + 1; y < boxed.size() && boxed[y].lo[sweep] <= a.hi[sweep]; ++y) {
            const Entry& b = boxed[y];
            if (b.lo[other1] > a.hi[other1] || a.lo[other1] > b.hi[other1] || b.lo[other2] > a.hi[other2] ||
                a.lo[other2] > b.hi[other2])
                continue;
            pairs.emplace_back(std::min(a.index, b.index), std::max(a.index, b.index));
        }
    }
    for (int32_t u : unboxed)
        for (int32_t k = 0; k < n; ++k)
            if (k != u && s->worldObjects[k] != nullptr)
                pairs.emplace_back(std::min(u, k), std::max(u, k));
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

} // namespace

int32_t scenePlantShadowAt(SceneContext* s, int32_t plant, const Vec3& point, float size)
{
    return scenePlantHooks.shadowAt != nullptr ? scenePlantHooks.shadowAt(s, plant, point, size)
                                               : scenePlantShadowAtBuiltIn(s, plant, point, size);
}

int32_t scenePlantBoxBlocksSun(SceneContext* s, int32_t plant, const Vec3& point, float size)
{
    return scenePlantHooks.boxBlocksSun != nullptr ? scenePlantHooks.boxBlocksSun(s, plant, point, size)
                                                   : scenePlantBoxBlocksSunBuiltIn(s, plant, point);
}

void sceneComputeWorldBounds(MeshObject* o)
{
    float* b = o->worldBounds;
    b[0] = b[2] = b[4] = 10000000.0f;
    b[1] = b[3] = b[5] = -10000000.0f;
    for (int32_t v = 0; v < o->vertexCount; ++v) {
        const Vec3& p = o->vertices[v].worldPosition;
        const float c[3] = {p.x, p.y, p.z};
        for (int axis = 0; axis < 3; ++axis) {
            b[2 * axis] = c[axis] < b[2 * axis] ? c[axis] : b[2 * axis];
            b[2 * axis + 1] = c[axis] > b[2 * axis + 1] ? c[axis] : b[2 * axis + 1];
        }
    }
}

void sceneBuildBoundsAndLinks(SceneContext* s)
{
    const int32_t n = sceneWorldCount(s);
    for (int32_t k = 0; k < n; ++k)
        if (s->worldObjects[k] != nullptr)
            sceneComputeWorldBounds(s->worldObjects[k]);
    for (int32_t k = 0; k < n; ++k) {
        s->zoneLinks[k].count = 0;
        if (s->worldObjects[k] != nullptr)
            s->worldObjects[k]->boundingRadius = meshGetRadius(s->worldObjects[k]);
    }
    const std::vector<std::pair<int32_t, int32_t>> pairs = candidatePairs(s, n);
    size_t done = 0;
    for (const auto& [j, i] : pairs) {
        // A load the user ends leaves the links unfinished: the scene is not used any more.
        if ((++done & 255) == 0) {
            if (scenePackLoadWatch != nullptr)
                scenePackLoadWatch(float(double(done) / double(pairs.size())));
            if (scenePackLoadStopped())
                return;
        }
        MeshObject* a = s->worldObjects[j];
        MeshObject* b = s->worldObjects[i];
        if (a->faceCount < 512 && b->faceCount < 512 && meshTouchesMesh(a, b)) {
            if (sceneZonesConnected(s, j, i))
                link(s, j, i);
            continue;
        }
        if ((a->renderFlags0 == ZONE_KIND) != (b->renderFlags0 == ZONE_KIND))
            continue;
        if (sv::strictlyInside(a->worldBounds, centre(b)))
            link(s, j, i);
    }
    // An object left without links is linked to every box holding its centre, in index order. A box
    // holding the centre meets the object's own box, so only the object itself and its candidate
    // pairs can hold it.
    std::vector<std::vector<int32_t>> near(static_cast<size_t>(n));
    for (const auto& [j, i] : pairs) {
        near[size_t(j)].push_back(i);
        near[size_t(i)].push_back(j);
    }
    for (int32_t j = 0; j < n; ++j) {
        MeshObject* a = s->worldObjects[j];
        if (a == nullptr || s->zoneLinks[j].count != 0)
            continue;
        std::vector<int32_t>& around = near[size_t(j)];
        around.push_back(j);
        std::sort(around.begin(), around.end());
        const Vec3 c = centre(a);
        for (int32_t k : around) {
            const MeshObject* o = s->worldObjects[k];
            if (o->renderFlags0 != 1 && sv::strictlyInside(o->worldBounds, c))
                link(s, k, j);
        }
    }
}

bool sceneZonesConnected(SceneContext* s, int32_t j, int32_t i)
{
    MeshObject* a = s->worldObjects[j];
    MeshObject* b = s->worldObjects[i];
    if (a == nullptr || b == nullptr || a->renderFlags0 != ZONE_KIND || b->renderFlags0 != ZONE_KIND)
        return true;
    const Vec3 ca = centre(a), cb = centre(b);
    const Vec3 cj{ca.x, a->worldBounds[2] - 1.0f, ca.z};
    const Vec3 ci{cb.x, b->worldBounds[2] - 1.0f, cb.z};
    const float ha = a->worldBounds[3] - a->worldBounds[2], hb = b->worldBounds[3] - b->worldBounds[2];
    const float height = ha > hb ? ha : hb;
    if (!hasFloor(a, cj, height) || !hasFloor(b, ci, height))
        return true;
    bool connected = true;
    for (int32_t step = 0; step < 16; ++step) {
        const float t = float(step) / 16.0f;
        const Vec3 p{cj.x + (ci.x - cj.x) * t, cj.y + (ci.y - cj.y) * t, cj.z + (ci.z - cj.z) * t};
        const bool floorA = hasFloor(a, p, height);
        const bool floorB = hasFloor(b, p, height);
        if (!floorA && !floorB)
            connected = false;
    }
    return connected;
}

int32_t sceneTestPointLit(SceneContext* s, const Vec3& point)
{
    if (s->worldCount <= 0 || s->sunOccluders == nullptr)
        return 1;
    if (s->plantCount <= 0)
        return bspListContainsPoint(s->sunOccluders, point) ? 1 : 0;
    if (s->sunOccluders->trees.count == 0)
        return 1;
    if (!bspListContainsPoint(s->sunOccluders, point))
        return 0;
    for (int32_t p = 0; p < s->plantCount && p < SCENE_OBJECTS; ++p) {
        Vec3 at;
        if (scenePlantHooks.position == nullptr || !scenePlantHooks.position(s, p, &at))
            continue;
        const float dx = at.x - point.x, dy = at.y - point.y, dz = at.z - point.z;
        if (dx * dx + dy * dy + dz * dz >= 400.0f)
            continue;
        const int32_t shadowed =
            s->plantTestMode != 0 ? scenePlantBoxBlocksSun(s, p, point, 3.0f) : scenePlantShadowAt(s, p, point, 3.0f);
        if (shadowed != 0)
            return 0;
    }
    return 1;
}

int32_t segmentCrossesQuad(SceneContext*, const Vec3& P, const Vec3& Q, const Vec3& V0, const Vec3& V1, const Vec3& V2,
                           const Vec3& V3, const Vec3& N)
{
    const float w0 = vec3Dot(N, V0);
    const float a = vec3Dot(N, Q) - w0;
    const float b = vec3Dot(N, P) - w0;
    if (a * b >= 0.0f)
        return 0;
    const float t = b / (b - a);
    const Vec3 X{P.x + (Q.x - P.x) * t, P.y + (Q.y - P.y) * t, P.z + (Q.z - P.z) * t};
    const Vec3* corners[4] = {&V0, &V1, &V2, &V3};
    const float e = tolFine();
    for (int k = 0; k < 4; ++k) {
        const Vec3& A = *corners[k];
        const Vec3& B = *corners[(k + 1) % 4];
        Vec3 cross;
        vec3Cross(cross, Vec3{X.x - A.x, X.y - A.y, X.z - A.z}, Vec3{B.x - A.x, B.y - A.y, B.z - A.z});
        if (vec3Dot(cross, N) < -e)
            return 0;
    }
    return 1;
}
