/*
 * Finds the world object at a point, either by scanning all objects or through a temporary grid
 * over x and z. While a SceneWorldLookupScope lives, sceneFindWorldObjectAt visits only the
 * objects listed for the point's cell plus the wide ones; otherwise it visits them all. Both ways
 * run the same selection code in rising index order, so ties fall alike. The grid is a snapshot:
 * bounds must not change and objects must not be added while a scope is open.
 * sceneFindClosestWorldObject does not use it.
 */
#include "scene/objects/location_queries.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "foundation/maths/triangle.h"
#include "mesh/collision/segment_hits.h"
#include "mesh/mesh_object.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

namespace {

// worldBounds: minX, maxX, minY, maxY, minZ, maxZ.
bool between(float v, float low, float high) { return low < v && v < high; }

bool insideXZ(const float* b, const Vec3& p, float grow)
{
    return between(p.x, b[0] - grow, b[1] + grow) && between(p.z, b[4] - grow, b[5] + grow);
}

int32_t worldLimit(const SceneContext* scene)
{
    return scene->worldCount < SCENE_OBJECTS ? (scene->worldCount > 0 ? scene->worldCount : 0) : SCENE_OBJECTS;
}

// Asked when the grid is built and again at each visit, so an entry that has become null or gained
// a bone tree since then is skipped.
bool takesPart(const SceneContext* scene, int32_t i)
{
    const MeshObject* o = scene->worldObjects[i];
    return o != nullptr && o->morphKeyCount == 0 && o->faceCount > 0 && scene->worldBoneTrees[i] == nullptr;
}

// Distance from the point to the first hit beyond it on the segment to the reference; 10000 none.
float hitDistance(MeshObject* mesh, const Vec3& point, const Vec3& reference)
{
    if (!meshSegmentHitBeyond(mesh, point, reference, point))
        return 10000.0f;
    return sv::distance(mesh->lastHitPoint, point);
}


// The selection widens boxes by 0, 2.5 and 6. A wider test there needs this raised too, or the
// grid would miss objects.
constexpr float LOOKUP_GROW = 6.0f;  // the widest a box is widened by on x and z
// An object over 16 by 16 cells is still listed by cell; one over 17 by 16, which is 272, goes to
// the wide list.
constexpr int64_t LOOKUP_MAX_CELLS_PER_OBJECT = 256;
constexpr int64_t LOOKUP_MAX_SIDE = 4096;

}  // namespace

// The world objects taking part in the look-up, by cells of a grid over x and z: each object is
// listed in every cell its widened box meets, or among the wide objects when it meets too many.
struct SceneWorldLookup {
    float minX = 0, minZ = 0, cell = 1;
    int64_t sideX = 0, sideZ = 0;
    std::vector<std::pair<int64_t, int32_t>> cells;  // (cell, object), sorted
    std::vector<int32_t> wide;                        // sorted
    // Reused by each search to save allocations, so one index serves one search at a time and a
    // visitor must not start another on it.
    std::vector<int32_t> scratch;

    // Monotone in the coordinate, so a point strictly inside a box lies in one of the box's cells.
    int64_t column(float v, float lo, int64_t side) const
    {
        // With lo -10 and cell 5, the coordinate 3 gives floor(2.6) = 2. Coordinates beyond the
        // grid fall into the first or last column, for boxes and points alike, and the comparison
        // is made in float so that a huge value is not converted to an integer.
        const float k = std::floor((v - lo) / cell);
        return k <= 0 ? 0 : k >= float(side - 1) ? side - 1 : int64_t(k);
    }
};

namespace {

// Calls visit with each candidate index in rising order until it returns false. Candidates may
// still lie outside their boxes; the visitor does the exact test.
template <class Visit>
void eachCandidate(SceneWorldLookup& lookup, const Vec3& p, Visit visit)
{
    std::vector<int32_t>& list = lookup.scratch;
    list.clear();
    if (std::isfinite(p.x) && std::isfinite(p.z) && lookup.sideX > 0) {
        // Cells are numbered column by column: with sideZ 10, column 3 and row 4 give 34.
        const int64_t key = lookup.column(p.x, lookup.minX, lookup.sideX) * lookup.sideZ +
                            lookup.column(p.z, lookup.minZ, lookup.sideZ);
        // Object indices start at 0, so a pair with -1 sorts before every entry of this cell and
        // the search lands on its first one.
        auto at = std::lower_bound(lookup.cells.begin(), lookup.cells.end(), std::pair<int64_t, int32_t>(key, -1));
        for (; at != lookup.cells.end() && at->first == key; ++at)
            list.push_back(at->second);
    }
    // A point that is not finite lies strictly inside no box; the wide objects are tested anyway.
    const size_t narrow = list.size();
    list.insert(list.end(), lookup.wide.begin(), lookup.wide.end());
    // Both parts are sorted already, and an object is in a cell or in the wide list, not both. The
    // merge thus gives rising order without duplicates.
    std::inplace_merge(list.begin(), list.begin() + ptrdiff_t(narrow), list.end());
    for (int32_t i : list)
        if (!visit(i))
            return;
}

// The look-up over the objects `each` visits, in index order: every object whose box, widened by 6
// on x and z, holds the point must be among them.
template <class Each>
int32_t findWorldObjectAt(SceneContext* scene, const Vec3& p, Each each)
{
    // `each` may be called twice, so it has to deliver the same objects both times.
    MeshObject* const* objects = scene->worldObjects;
    int32_t room = -1, ground = -1;
    float roomBottom = 0, groundDistance = 0;
    each([&](int32_t i) {
        if (!takesPart(scene, i))
            return true;
        const MeshObject* o = objects[i];
        const float* b = o->worldBounds;
        if (o->renderFlags0 != 2) {
            // Shifts the accepted heights up by a twentieth of the box: from 10 to 20 they become
            // 10.5 to 20.5, so a point right at the floor falls outside.
            const float h = (b[3] - b[2]) * 0.05f;
            if (insideXZ(b, p, 0) && between(p.y, b[2] + h, b[3] + h) && (room < 0 || b[3] > roomBottom)) {
                room = i;
                roomBottom = b[3];
            }
        } else if (insideXZ(b, p, 2.5f) && between(p.y, b[2] - 2.5f, b[3] + 2.5f)) {
            // Grounds compete by the distance to their position, not to their box; a tie keeps the
            // lower index.
            const float d = sv::distance(o->position, p);
            if (ground < 0 || d < groundDistance) {
                ground = i;
                groundDistance = d;
            }
        }
        // The best candidate may come last, so this pass does not stop early.
        return true;
    });
    if (room < 0) {
        if (ground >= 0)
            return ground;
        int32_t found = -1;
        // Here the first match is enough, and returning false ends the visit. Height is not
        // tested.
        each([&](int32_t i) {
            if (takesPart(scene, i) && objects[i]->renderFlags0 == 2 && insideXZ(objects[i]->worldBounds, p, 6))
                found = i;
            return found < 0;
        });
        return found;
    }
    if (ground < 0)
        return room;

    MeshObject* roomMesh = objects[room];
    MeshObject* groundMesh = objects[ground];
    // The nearer object's position is what the probes aim at; on equal distances it is the
    // ground's.
    const bool groundNearer = groundDistance <= sv::distance(roomMesh->position, p);
    const MeshObject* nearer = groundNearer ? groundMesh : roomMesh;
    const Vec3 reference = nearer->position;
    const float E = hitDistance(roomMesh, p, reference), F = hitDistance(groundMesh, p, reference);
    // A miss counts as 10000, so this asks for a hit on both meshes within 1000 of the point.
    if (E <= 1000 && F <= 1000)
        return E > F ? ground : room;
    const float* b = nearer->worldBounds;
    // Stops short of the box side: from 0 towards a bound of 10 it gives 8.5.
    auto towards = [](float bound, float from) { return 0.85f * bound + 0.15f * from; };
    // NaN marks an axis the trial leaves as it is.
    const float trials[8][2] = {{b[0], b[4]}, {b[1], b[4]}, {b[0], b[5]}, {b[1], b[5]},
                                {b[0], NAN},  {b[1], NAN},  {NAN, b[4]},  {NAN, b[5]}};
    for (const auto& trial : trials) {
        Vec3 r = reference;
        if (trial[0] == trial[0])
            r.x = towards(trial[0], reference.x);
        if (trial[1] == trial[1])
            r.z = towards(trial[1], reference.z);
        const float e = hitDistance(roomMesh, p, r), f = hitDistance(groundMesh, p, r);
        if (e <= 1000 && f <= 1000 && e > f)
            return ground;
    }
    // No trial put the ground in front of the room, so the room keeps the point.
    return room;
}

}  // namespace

int32_t sceneFindClosestWorldObject(SceneContext* scene, const Vec3& p)
{
    const int32_t n = worldLimit(scene);
    if (n == 0)
        return -1;
    MeshObject* const* objects = scene->worldObjects;
    // Three box passes from strict to loose; in each the lowest index wins, even if a later object
    // fits more tightly.
    for (int32_t i = 0; i < n; ++i) {
        const MeshObject* o = objects[i];
        if (o != nullptr && o->renderFlags0 != 2 && insideXZ(o->worldBounds, p, 0) &&
            between(p.y, o->worldBounds[2], o->worldBounds[3]))
            return i;
    }
    for (int32_t i = 0; i < n; ++i) {
        const MeshObject* o = objects[i];
        if (o != nullptr && o->renderFlags0 == 2 && insideXZ(o->worldBounds, p, 0) &&
            between(p.y, o->worldBounds[2] - 4, o->worldBounds[3]))
            return i;
    }
    for (int32_t i = 0; i < n; ++i) {
        const MeshObject* o = objects[i];
        if (o != nullptr && o->renderFlags0 != 2 && insideXZ(o->worldBounds, p, 0) && o->worldBounds[2] < p.y)
            return i;
    }
    // Reached when no box accepted the point: the nearest position decides, for objects of either
    // kind.
    int32_t best = -1;
    float bestDistance = 10000000.0f;
    for (int32_t i = 0; i < n; ++i) {
        if (objects[i] == nullptr)
            continue;
        const float d = sv::distance(objects[i]->position, p);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

int32_t sceneFindWorldObjectAt(SceneContext* scene, const Vec3& p)
{
    // The visitor is handed on unchanged, so its stop signal works the same with the grid and with
    // the plain loop below.
    if (scene->worldLookup != nullptr)
        return findWorldObjectAt(scene, p, [&](auto visit) { eachCandidate(*scene->worldLookup, p, visit); });
    const int32_t n = worldLimit(scene);
    return findWorldObjectAt(scene, p, [&](auto visit) {
        for (int32_t i = 0; i < n; ++i)
            if (!visit(i))
                return;
    });
}

SceneWorldLookupScope::SceneWorldLookupScope(SceneContext* scene) : scene_(scene)
{
    // Only the outermost scope builds and owns the index. A null scene_ tells the destructor of an
    // inner one to leave it alone, so the outer scope must outlive the inner ones.
    if (scene->worldLookup != nullptr) {
        scene_ = nullptr;  // an outer scope's index serves
        return;
    }
    auto* lookup = new SceneWorldLookup;
    struct Box {
        float lo[2], hi[2];
        int32_t index;
    };
    std::vector<Box> boxes;
    const int32_t n = worldLimit(scene);
    for (int32_t i = 0; i < n; ++i) {
        if (!takesPart(scene, i))
            continue;
        const float* b = scene->worldObjects[i]->worldBounds;
        const Box box{{b[0] - LOOKUP_GROW, b[4] - LOOKUP_GROW}, {b[1] + LOOKUP_GROW, b[5] + LOOKUP_GROW}, i};
        // A box that holds no point strictly (inverted, empty or not a number) can be left out.
        if (!(box.lo[0] < box.hi[0]) || !(box.lo[1] < box.hi[1]))
            continue;
        // An infinite side has no column, so such an object becomes a candidate for every search.
        if (!std::isfinite(box.lo[0]) || !std::isfinite(box.lo[1]) || !std::isfinite(box.hi[0]) ||
            !std::isfinite(box.hi[1])) {
            lookup->wide.push_back(i);
            continue;
        }
        boxes.push_back(box);
    }
    if (!boxes.empty()) {
        float lo[2] = {boxes[0].lo[0], boxes[0].lo[1]}, hi[2] = {boxes[0].hi[0], boxes[0].hi[1]};
        std::vector<float> widths;
        for (const Box& box : boxes) {
            for (int a = 0; a < 2; ++a) {
                lo[a] = std::min(lo[a], box.lo[a]);
                hi[a] = std::max(hi[a], box.hi[a]);
            }
            // The longer side of the box, already widened by 6 on each side.
            widths.push_back(std::max(box.hi[0] - box.lo[0], box.hi[1] - box.lo[1]));
        }
        // Cells about as wide as a typical box, and not so small that the grid outgrows its side.
        std::nth_element(widths.begin(), widths.begin() + ptrdiff_t(widths.size() / 2), widths.end());
        const float extent = std::max(hi[0] - lo[0], hi[1] - lo[1]);
        // With a median of 14 and an extent of 81920 the second term wins: 81920 / 4096 = 20,
        // which keeps the grid within 4096 cells a side.
        lookup->cell = std::max({widths[widths.size() / 2], extent / float(LOOKUP_MAX_SIDE), 1e-3f});
        lookup->minX = lo[0];
        lookup->minZ = lo[1];
        // The added one gives the far edge a column: an extent of 50 with cell 15 makes 3 + 1 = 4.
        lookup->sideX = std::min<int64_t>(int64_t((hi[0] - lo[0]) / lookup->cell) + 1, LOOKUP_MAX_SIDE);
        lookup->sideZ = std::min<int64_t>(int64_t((hi[1] - lo[1]) / lookup->cell) + 1, LOOKUP_MAX_SIDE);
        for (const Box& box : boxes) {
            const int64_t x0 = lookup->column(box.lo[0], lookup->minX, lookup->sideX);
            const int64_t x1 = lookup->column(box.hi[0], lookup->minX, lookup->sideX);
            const int64_t z0 = lookup->column(box.lo[1], lookup->minZ, lookup->sideZ);
            const int64_t z1 = lookup->column(box.hi[1], lookup->minZ, lookup->sideZ);
            // Large objects are kept out of the cells so that the list stays short; the price is
            // one more candidate in every search.
            if ((x1 - x0 + 1) * (z1 - z0 + 1) > LOOKUP_MAX_CELLS_PER_OBJECT) {
                lookup->wide.push_back(box.index);
                continue;
            }
            for (int64_t x = x0; x <= x1; ++x)
                for (int64_t z = z0; z <= z1; ++z)
                    lookup->cells.emplace_back(x * lookup->sideZ + z, box.index);
        }
        // Sorting by cell, then object, is what lets eachCandidate use a binary search and read
        // indices in order.
        std::sort(lookup->cells.begin(), lookup->cells.end());
    }
    // Done even when no box went into the grid, since the wide list can be filled on its own;
    // sideX then stays 0 and the cell search is skipped.
    std::sort(lookup->wide.begin(), lookup->wide.end());
    // Set last, once the lists are sorted, because searches use the index as soon as it is not
    // null.
    scene->worldLookup = lookup;
}

SceneWorldLookupScope::~SceneWorldLookupScope()
{
    if (scene_ == nullptr)
        return;
    delete scene_->worldLookup;
    // Cleared so that later searches go back to the full scan and a new scope can build a fresh
    // index.
    scene_->worldLookup = nullptr;
}

bool sceneSegmentHitsFace(SceneContext* scene, const Vec3& start, const Vec3& end, const MeshFace& face)
{
    // Works on the face's world positions and world normal, so these must match the object's
    // current placement.
    return segmentHitsTriangle(start, end, face.p0->worldPosition, face.p1->worldPosition, face.p2->worldPosition,
                               face.worldNormal, scene->segmentHitPoint);
}
