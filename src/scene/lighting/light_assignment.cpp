/*
 * Decides which lights reach each object and picks up to three of them at draw time. The full
 * assignment finds the zone of each light, spreads it along the zone links, and ranks lights by
 * hop count for world objects and by distance for added ones. Added objects then copy the leading
 * lights of the world object they stand in, so world lists must be filled first. Per frame, the
 * visible lights are gathered and sorted from the camera, and the selection falls back on them
 * where a list has gaps. The fields zoneMark and worldUnder serve as scratch marks along the way.
 */
#include "scene/lighting/light_assignment.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "device/render_device.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "scene/frame/visibility.h"
#include "scene/lighting/zone_links.h"
#include "scene/objects/location_queries.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "scene/vec_ops.h"

namespace {

constexpr int32_t CANDIDATES = SCENE_LIGHT_CANDIDATES;
constexpr float FAR_AWAY = 10000000.0f;

int32_t addedCount(const SceneContext* s) { return s->addedCount < SCENE_OBJECTS ? s->addedCount : SCENE_OBJECTS; }

// Bounds the device's counter to the slot array, so loops over its result can index lights
// directly; without a device there are none.
int32_t lightSlots(const SceneContext* s)
{
    if (s->device == nullptr)
        return 0;
    const int32_t n = s->device->lightCounter;
    return n < 0 ? 0 : (n > LIGHT_SLOT_COUNT ? LIGHT_SLOT_COUNT : n);
}

float distanceSq(const Vec3& a, const Vec3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// The centre is copied last, after meshComputeBounds has run on the object.
void radiusAndSphere(MeshObject* o)
{
    o->boundingRadius = meshGetRadius(o);
    o->sphereRadius = meshComputeBounds(o);
    o->sphereCentre = o->boundsCentre;
}

// An object whose source slot is out of range or empty counts as an ordinary one and is measured
// by itself.
bool isClone(const SceneContext* s, const MeshObject* o)
{
    return o->cloneSource >= 0 && o->cloneSource < SCENE_OBJECTS && s->addedObjects[o->cloneSource] != nullptr;
}

// Step 4 of the assignment for added object i.
void addedShape(SceneContext* s, int32_t i)
{
    MeshObject* o = s->addedObjects[i];
    if (o == nullptr)
        return;
    if (!isClone(s, o)) {
        radiusAndSphere(o);
        return;
    }
    const int32_t src = o->cloneSource;
    const MeshObject* source = s->addedObjects[src];
    // The source's values are copied as they stand now, so the source must have been measured
    // already. In the ascending loops that call this, that holds when its index is lower than the
    // clone's.
    o->boundingRadius = source->boundingRadius;
    o->sphereRadius = source->sphereRadius;
    o->sphereCentre = source->sphereCentre;
    o->shadowMode = source->shadowMode;
    o->flags = source->flags;
    o->objectStatus = source->objectStatus;
    s->addedBuffers[i] = s->addedBuffers[src];
    s->addedEdgeBuffers[i] = s->addedEdgeBuffers[src];
}

// Appends a light to a row. A full row ignores further lights, and as callers go through the slots
// in ascending order, the lower slots keep their places. Keys are capped to fit 16 bits: 40000 is
// stored as 32767.
void addCandidate(SceneContext* s, int32_t row, int32_t light, int32_t key)
{
    int8_t& count = s->lightCandidateCounts[row];
    if (count >= CANDIDATES)
        return;
    s->lightCandidates[row][count] = int16_t(light);
    s->lightCandidateKeys[row][count] = int16_t(key > 32767 ? 32767 : key);
    ++count;
}

// The row's 15-entry list sorted by key (-1 keys as 100) with the exchange sort.
void sortedCandidates(const SceneContext* s, int32_t row, int32_t lights[CANDIDATES])
{
    int32_t keys[CANDIDATES];
    for (int32_t k = 0; k < CANDIDATES; ++k) {
        const bool used = k < s->lightCandidateCounts[row];
        lights[k] = used ? s->lightCandidates[row][k] : -1;
        keys[k] = used ? s->lightCandidateKeys[row][k] : -1;
        // Unreachable lights and empty entries share the key 100. Hop counts are at most 5, so in
        // world rows they fall behind each reachable light. In added rows the key is a distance:
        // with lights at 40 and 250, the first leads, thirteen empty entries follow, and the
        // second comes last, past the six that fillList takes.
        if (keys[k] == -1)
            keys[k] = 100;
    }
    for (int32_t a = 0; a < CANDIDATES; ++a)
        for (int32_t b = a + 1; b < CANDIDATES; ++b)
            if (keys[b] < keys[a]) {
                std::swap(keys[a], keys[b]);
                std::swap(lights[a], lights[b]);
            }
}

// Writes the first six entries of a list and leaves the rest alone. With the sun in front, there
// is room for five candidates.
void fillList(int32_t* list, const int32_t lights[CANDIDATES], bool sunFirst)
{
    if (sunFirst) {
        list[0] = LIGHT_SUN;
        for (int32_t k = 1; k < 6; ++k)
            list[k] = lights[k - 1];
    } else {
        for (int32_t k = 0; k < 6; ++k)
            list[k] = lights[k];
    }
}

// Runs in two passes because a clone's box is its source's box shifted, so sources must be done
// first. Candidate counts are cleared here for clones as well, which addedDistanceCandidates
// relies on to start from empty rows.
void addedBoundsAndClones(SceneContext* s, int32_t from)
{
    const int32_t n = addedCount(s);
    for (int32_t i = from; i < n; ++i) {
        s->lightCandidateCounts[i] = 0;
        MeshObject* o = s->addedObjects[i];
        if (o != nullptr && !isClone(s, o)) {
            meshUpdateWorldCoords(o);
            sceneComputeWorldBounds(o);
        }
    }
    for (int32_t i = from; i < n; ++i) {
        MeshObject* o = s->addedObjects[i];
        if (o == nullptr || !isClone(s, o))
            continue;
        const MeshObject* source = s->addedObjects[o->cloneSource];
        const float d[3] = {o->position.x - source->position.x, o->position.y - source->position.y,
                            o->position.z - source->position.z};
        // Bounds are stored as pairs per axis, so k / 2 picks the axis. A source at x = 12
        // spanning 10 to 14 gives a clone at x = 20 the span 18 to 22. Just the offset is applied;
        // a difference in rotation does not change the box.
        for (int k = 0; k < 6; ++k)
            o->worldBounds[k] = source->worldBounds[k] + d[k / 2];
        s->addedShadingClass[i] = s->addedShadingClass[o->cloneSource];
    }
}

void addedDistanceCandidates(SceneContext* s, int32_t from)
{
    const int32_t lights = lightSlots(s);
    for (int32_t l = 0; l < lights; ++l) {
        const Vec3& p = s->device->lights[l].position;
        for (int32_t i = from; i < addedCount(s); ++i) {
            const MeshObject* o = s->addedObjects[i];
            if (o == nullptr || s->lightCandidateCounts[i] >= CANDIDATES)
                continue;
            const float d = std::sqrt(distanceSq(p, o->position));
            // The test comes before the conversion because turning a float too large for the
            // integer type into one is undefined. Fractions are dropped, so 12.9 and 12.1 rank as
            // equal.
            addCandidate(s, i, l, d < 32767.0f ? int32_t(d) : 32767);
        }
    }
}

// Gives an object the three leading lights of the world object it stands in, the same three that
// the selection functions read. Where nothing is found, or the holder slot is empty, zoneLights
// keeps its earlier contents.
void takeHolderLights(SceneContext* s, MeshObject* o)
{
    o->worldUnder = sceneFindWorldObjectAt(s, o->position);
    if (o->worldUnder < 0)
        return;
    const MeshObject* holder = s->worldObjects[o->worldUnder];
    if (holder != nullptr)
        for (int32_t k = 0; k < 3; ++k)
            o->zoneLights[k] = holder->zoneLights[k];
}

// The zone of a light: a kind-0 room holding it, else a kind-2 zone that holds it and opens onto a
// rigid kind-0 object, else the nearest object by position.
int32_t lightZone(const SceneContext* s, const Vec3& p)
{
    const int32_t n = sceneWorldCount(s);
    // World bounds must be current here. The first match in index order wins, so among overlapping
    // rooms the lowest index holds the light. Objects with a bone tree are passed over in this
    // pass and the next, though not in the fallback.
    for (int32_t k = 0; k < n; ++k) {
        const MeshObject* o = s->worldObjects[k];
        if (o != nullptr && o->faceCount > 0 && o->renderFlags0 == 0 && s->worldBoneTrees[k] == nullptr &&
            sv::strictlyInside(o->worldBounds, p))
            return k;
    }
    for (int32_t k = 0; k < n; ++k) {
        const MeshObject* o = s->worldObjects[k];
        if (o == nullptr || o->faceCount <= 0 || o->renderFlags0 != 2 || s->worldBoneTrees[k] != nullptr ||
            s->zoneLinks[k].count <= 0 || !sv::strictlyInside(o->worldBounds, p))
            continue;
        const ZoneLinks& links = s->zoneLinks[k];
        for (int32_t l = 0; l < links.count; ++l) {
            const int32_t t = links.objects[l];
            const MeshObject* other = t >= 0 && t < n ? s->worldObjects[t] : nullptr;
            if (other != nullptr && other->renderFlags0 == 0 && other->morphKeyCount == 0)
                return k;
        }
    }
    // The fallback goes by object origins, not boxes. It yields -1 when there is no object nearer
    // than FAR_AWAY, and a tie keeps the lower index.
    int32_t best = -1;
    float bestDistance = FAR_AWAY;
    for (int32_t k = 0; k < n; ++k) {
        const MeshObject* o = s->worldObjects[k];
        if (o == nullptr)
            continue;
        const float d = std::sqrt(distanceSq(o->position, p));
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

// The hop count's walk, memoised per goal on (previous, origin, depth): the result depends on
// nothing else, so the work stays bounded where the links branch widely.
struct HopWalk {
    SceneContext* s;
    int32_t goal;
    std::unordered_map<uint64_t, int32_t> memo;

    // Returns the depth at which the goal is met, or -1 if it is not met by depth 5. The depth
    // grows with each call, so cycles among the links end too.
    int32_t hops(int32_t previous, int32_t origin, int32_t depth)
    {
        if (depth > 5)
            return -1;
        if (origin == goal)
            return depth;
        // Depth is at most 5 here and fits the low three bits. Previous is raised by one so that
        // -1 becomes 0: previous 4, origin 7, depth 2 pack as 5 in the high word and 58 in the low
        // one.
        const uint64_t key = (uint64_t(uint32_t(previous + 1)) << 32) | (uint64_t(uint32_t(origin)) << 3) | uint64_t(depth);
        const auto found = memo.find(key);
        if (found != memo.end())
            return found->second;
        int32_t result = -1;
        if (origin >= 0 && origin < SCENE_OBJECTS) {
            const ZoneLinks& links = s->zoneLinks[origin];
            for (int32_t l = 0; l < links.count && l < SCENE_ZONE_LINKS; ++l) {
                const int32_t next = links.objects[l];
                if (next == previous || next < 0)
                    continue;
                const int32_t r = hops(origin, next, depth + 1);
                // The last link that reaches the goal decides, not the shortest: if one link
                // returns 2 and a later one returns 3, the result is 3.
                if (r != -1)
                    result = r;
            }
        }
        memo.emplace(key, result);
        return result;
    }
};

// Tested both ways round, since a large zone enclosing a small one may pass in one direction
// alone.
bool markedKindTwoOverlap(SceneContext* s, MeshObject* a, MeshObject* b)
{
    return sceneIsInsideObjectBox(s, a, b, 1.0f) || sceneIsInsideObjectBox(s, b, a, 1.0f);
}

// Every unmarked kind-2 object overlapping c (either way) is marked.
void markKindTwoAround(SceneContext* s, int32_t c)
{
    MeshObject* zone = s->worldObjects[c];
    if (zone == nullptr || zone->renderFlags0 != 2)
        return;
    // Objects marked here are not searched around in turn, so the marking spreads one overlap step
    // from c.
    for (int32_t j = 0; j < sceneWorldCount(s); ++j) {
        MeshObject* o = s->worldObjects[j];
        if (o != nullptr && o->zoneMark == 0 && o->renderFlags0 == 2 && markedKindTwoOverlap(s, o, zone))
            o->zoneMark = 1;
    }
}

void sunTint(SceneContext* s, MeshObject* o)
{
    o->sunTint = 0;
    for (int32_t k = 0; k < o->faceCount; ++k) {
        const int32_t t = o->faces[k].texture;
        // The range test must come first, as face textures may lie outside the slot array. One
        // matching face is enough to set the tint.
        if (t >= 0 && t < SCENE_TEXTURE_SLOTS && s->textureSlots[t].inUse == 1 && s->textureSlots[t].slotTag == 2) {
            o->sunTint = 1;
            return;
        }
    }
}

} // namespace

// Each call starts with an empty memo, because stored results hold for a single goal. Code that
// asks many times for one goal should keep its own HopWalk, as sceneAssignLights does.
int32_t sceneZoneHopCount(SceneContext* s, int32_t previous, int32_t origin, int32_t goal, int32_t depth)
{
    HopWalk walk{s, goal, {}};
    return walk.hops(previous, origin, depth);
}

void sceneMarkZoneNeighbourhood(SceneContext* s, int32_t previous, int32_t zone, int32_t depth, int32_t limit)
{
    const int32_t n = sceneWorldCount(s);
    if (n <= 0 || zone < 0 || zone >= n || s->worldObjects[zone] == nullptr)
        return;
    // Old marks are cleared just for a walk starting at depth 0; a call with a greater depth adds
    // to the marks already there.
    if (depth == 0) {
        for (int32_t k = 0; k < n; ++k)
            if (s->worldObjects[k] != nullptr)
                s->worldObjects[k]->zoneMark = 0;
        s->worldObjects[zone]->zoneMark = 1;
        markKindTwoAround(s, zone);
    }
    // The walk keeps its own frames so the stack does not grow with the chain of zones.
    struct Frame {
        int32_t zone, depth;
        std::vector<int32_t> collected;
        size_t next;
    };
    std::vector<Frame> frames;
    auto enter = [&](int32_t prev, int32_t z, int32_t d) {
        // A zone at the limit is marked but not expanded. Starting from depth 0 with limit 4,
        // zones up to four links away can be marked.
        if (d >= limit)
            return;
        Frame f{z, d, {}, 0};
        const ZoneLinks& links = s->zoneLinks[z];
        for (int32_t l = 0; l < links.count && l < SCENE_ZONE_LINKS; ++l) {
            const int32_t t = links.objects[l];
            if (t == prev || t < 0 || t >= n || s->worldObjects[t] == nullptr || s->worldObjects[t]->zoneMark != 0)
                continue;
            // Marking on collection keeps a zone from being collected twice, which also ends the
            // walk on cyclic links. All links of a zone are marked before the walk descends into
            // the first of them.
            s->worldObjects[t]->zoneMark = 1;
            f.collected.push_back(t);
        }
        // Overlapping kind-2 objects get a mark but no entry in the collected list, so their own
        // links are not followed from here.
        for (int32_t c : f.collected)
            markKindTwoAround(s, c);
        frames.push_back(std::move(f));
    };
    enter(previous, zone, depth);
    while (!frames.empty()) {
        Frame& top = frames.back();
        if (top.next >= top.collected.size()) {
            frames.pop_back();
            continue;
        }
        const int32_t c = top.collected[top.next++];
        // Copied out before the call, because enter may push a frame, and the vector's
        // reallocation would leave top dangling.
        const int32_t z = top.zone, d = top.depth;
        enter(z, c, d + 1);
    }
}

// Turns the marks into worldUnder flags, 1 for objects near the light and 0 for others. The field
// is borrowed for this: sceneAssignLights clears it afterwards, and takeHolderLights later stores
// an object index in it.
void sceneMarkZonesNearLight(SceneContext* s, int32_t zone, int32_t limit)
{
    const int32_t n = sceneWorldCount(s);
    if (n <= 0)
        return;
    for (int32_t k = 0; k < n; ++k)
        if (s->worldObjects[k] != nullptr)
            s->worldObjects[k]->worldUnder = 0;
    sceneMarkZoneNeighbourhood(s, -1, zone, 0, limit);
    for (int32_t k = 0; k < n; ++k)
        if (s->worldObjects[k] != nullptr && s->worldObjects[k]->zoneMark != 0)
            s->worldObjects[k]->worldUnder = 1;
}

// Rebuilds all light lists from nothing. The order matters: shapes and world bounds come before
// the zone search that reads them, world lists before the added objects that copy them. The second
// argument has no effect.
void sceneAssignLights(SceneContext* s, int32_t /*start*/)
{
    const int32_t nw = sceneWorldCount(s), na = addedCount(s);
    for (int32_t k = 0; k < nw; ++k)
        if (MeshObject* o = s->worldObjects[k])
            for (int32_t e = 0; e < 16; ++e)
                o->zoneLights[e] = o->nearLights[e] = -1;
    for (int32_t k = 0; k < na; ++k)
        if (MeshObject* o = s->addedObjects[k])
            for (int32_t e = 0; e < 16; ++e)
                o->zoneLights[e] = o->nearLights[e] = -1;
    sceneReleaseBuilder(s->lightGeometry[0]);
    for (int32_t k = 0; k < nw; ++k)
        if (MeshObject* o = s->worldObjects[k])
            radiusAndSphere(o);
    for (int32_t k = 0; k < na; ++k)
        addedShape(s, k);
    for (int32_t k = 0; k < nw; ++k) {
        s->lightCandidateCounts[k] = 0;
        if (MeshObject* o = s->worldObjects[k]) {
            meshUpdateWorldCoords(o);
            sceneComputeWorldBounds(o);
            sunTint(s, o);
        }
    }
    const int32_t lights = lightSlots(s);
    for (int32_t l = 0; l < lights; ++l) {
        const int32_t zone = lightZone(s, s->device->lights[l].position);
        if (zone < 0)
            continue;
        sceneMarkZonesNearLight(s, zone, 4);
        HopWalk walk{s, zone, {}};
        for (int32_t k = 0; k < nw; ++k) {
            const MeshObject* o = s->worldObjects[k];
            if (o == nullptr || o->faceCount <= 0 || o->worldUnder == 0 || s->lightCandidateCounts[k] >= CANDIDATES)
                continue;
            // Stays -1 when the object is marked but no link leads to the light's zone, as can
            // happen for a kind-2 object marked through overlap. The light is still recorded, and
            // sorting puts it behind the reachable ones.
            int32_t key = -1;
            if (k == zone) {
                key = 0;
            } else {
                const ZoneLinks& links = s->zoneLinks[k];
                for (int32_t e = 0; e < links.count && e < SCENE_ZONE_LINKS; ++e) {
                    if (links.objects[e] == -1)
                        continue;
                    // The walk starts at depth 1 on the linked object, so a direct neighbour of
                    // the light's zone gets key 1 and the zone itself 0. Passing k as previous
                    // stops the walk from stepping straight back.
                    const int32_t r = walk.hops(k, links.objects[e], 1);
                    if (r != -1)
                        key = r;
                }
            }
            addCandidate(s, k, l, key);
        }
    }
    int32_t sorted[CANDIDATES];
    for (int32_t k = 0; k < nw; ++k) {
        MeshObject* o = s->worldObjects[k];
        if (o == nullptr)
            continue;
        sortedCandidates(s, k, sorted);
        // Kind-2 objects and those without faces start with the sun; the others hold candidates
        // alone.
        fillList(o->zoneLights, sorted, o->renderFlags0 == 2 || o->faceCount == 0);
        o->worldUnder = 0;
    }
    addedBoundsAndClones(s, 0);
    addedDistanceCandidates(s, 0);
    bool sunLitAdded = false, bigAdded = false, zones = false;
    for (int32_t k = 0; k < na; ++k)
        if (const MeshObject* o = s->addedObjects[k]) {
            // The status word the pack stores (2 by default): low bits 2, lit by the sun.
            sunLitAdded = sunLitAdded || (o->objectStatus & 3) == 2;
            bigAdded = bigAdded || o->boundingRadius > 32.0f;
        }
    for (int32_t k = 0; k < nw; ++k)
        zones = zones || (s->worldObjects[k] != nullptr && s->worldObjects[k]->renderFlags0 == 2);
    // One decision covers all added objects. The sun leads if the world has a kind-2 object, or if
    // some added object is sunlit and either the world is empty or some added object has a radius
    // above 32. The sunlit one and the big one need not be the same.
    const bool sunFirst = (sunLitAdded && s->worldCount == 0) || zones || (sunLitAdded && bigAdded);
    for (int32_t k = 0; k < na; ++k)
        if (MeshObject* o = s->addedObjects[k]) {
            sortedCandidates(s, k, sorted);
            fillList(o->nearLights, sorted, sunFirst);
        }
    // Kept alive to the end of the function so that it spans both loops of position lookups below.
    const SceneWorldLookupScope lookups(s);
    for (int32_t k = 0; k < na; ++k)
        if (MeshObject* o = s->addedObjects[k])
            takeHolderLights(s, o);
    // World objects with a bone tree take the lights of the object they stand in, replacing the
    // first three entries found by hop count.
    for (int32_t k = 0; k < nw; ++k)
        if (MeshObject* o = s->worldObjects[k]; o != nullptr && s->worldBoneTrees[k] != nullptr)
            takeHolderLights(s, o);
}

void sceneAssignAllLights(SceneContext* s) { sceneAssignLights(s, -1); }

// Updates added objects from index upward, without touching world lists, which must already be
// assigned since they are copied at the end. A negative index means all. Unlike in the full
// assignment, the sun leads nearLights just when the world is empty.
void sceneRefreshAddedFrom(SceneContext* s, int32_t index)
{
    const int32_t na = addedCount(s);
    if (index < 0)
        index = 0;
    for (int32_t k = index; k < na; ++k)
        addedShape(s, k);
    addedBoundsAndClones(s, index);
    addedDistanceCandidates(s, index);
    int32_t sorted[CANDIDATES];
    for (int32_t k = index; k < na; ++k)
        if (MeshObject* o = s->addedObjects[k]) {
            sortedCandidates(s, k, sorted);
            fillList(o->nearLights, sorted, s->worldCount == 0);
        }
    const SceneWorldLookupScope lookups(s);
    for (int32_t k = index; k < na; ++k)
        if (MeshObject* o = s->addedObjects[k])
            takeHolderLights(s, o);
}

void sceneCollectVisibleLights(SceneContext* s)
{
    s->visibleLightCount = 0;
    if (s->device == nullptr)
        return;
    float keys[SCENE_LIGHTS];
    const int32_t n = s->lightCount < SCENE_LIGHTS ? s->lightCount : SCENE_LIGHTS;
    for (int32_t i = 0; i < n; ++i) {
        const LightSlot& light = s->device->lights[i];
        // The sphere is tested a tenth larger than the light's range, so a light just outside the
        // view is still collected.
        if (!sceneTestSphereVisible(s, light.position, light.range * 1.1f))
            continue;
        const int32_t e = s->visibleLightCount++;
        s->visibleLightEntries[e][0] = light.position.x;
        s->visibleLightEntries[e][1] = light.position.y;
        s->visibleLightEntries[e][2] = light.position.z;
        // Holds a squared reach for comparing with squared distances: range 10 stores 120, a reach
        // of about 10.95.
        s->visibleLightEntries[e][3] = (light.range * 1.2f) * light.range;
        s->visibleLightIndices[e] = i;
        keys[e] = distanceSq(s->cameraEye, light.position);
    }
    for (int32_t a = 0; a < s->visibleLightCount; ++a)
        for (int32_t b = a + 1; b < s->visibleLightCount; ++b)
            if (keys[a] > keys[b]) {
                // Key, index and entry describe one light and must move together; the result runs
                // from nearest to farthest from the camera.
                std::swap(keys[a], keys[b]);
                std::swap(s->visibleLightIndices[a], s->visibleLightIndices[b]);
                for (int c = 0; c < 4; ++c)
                    std::swap(s->visibleLightEntries[a][c], s->visibleLightEntries[b][c]);
            }
}

namespace {

// An index outside the slots, such as the empty -1, counts as extremely far, so it loses against
// real lights in the ordering.
float lightDistanceSq(const SceneContext* s, int32_t light, const Vec3& point)
{
    if (light < 0 || light >= LIGHT_SLOT_COUNT || s->device == nullptr)
        return FAR_AWAY * FAR_AWAY;
    return distanceSq(s->device->lights[light].position, point);
}

// The nearest visible light other than the excluded ones that reaches the point; -1 when none.
int32_t nearestVisible(const SceneContext* s, const Vec3& point, int32_t excludeA, int32_t excludeB)
{
    int32_t chosen = -1;
    // Compared with squared distances, so besides each light's own reach there is a limit of about
    // 3162 units. On a tie the entry nearer the camera stays.
    float best = FAR_AWAY;
    for (int32_t e = 0; e < s->visibleLightCount; ++e) {
        const int32_t light = s->visibleLightIndices[e];
        if (light == excludeA || light == excludeB)
            continue;
        const float* entry = s->visibleLightEntries[e];
        const float d = distanceSq({entry[0], entry[1], entry[2]}, point);
        if (d < entry[3] && d < best) {
            best = d;
            chosen = light;
        }
    }
    return chosen;
}

} // namespace

// Picks three lights for a point. A holder's first three are reordered by distance to the point, a
// negative index takes the object's own list in its stored order, and otherwise the sun stands
// alone; gaps are then filled from the visible lights. The holder comes from holderScene, while
// light positions come from s.
void sceneSelectObjectLights(SceneContext* s, const MeshObject* object, const Vec3& point, int32_t index,
                             int32_t* first, int32_t* second, int32_t* third, SceneContext* holderScene)
{
    int32_t a = LIGHT_SUN, b = -1, c = -1;
    const MeshObject* holder = nullptr;
    if (index >= 0 && holderScene != nullptr && index < SCENE_OBJECTS)
        holder = holderScene->worldObjects[index];
    if (holder != nullptr) {
        const int32_t z0 = holder->zoneLights[0], z1 = holder->zoneLights[1], z2 = holder->zoneLights[2];
        const float d0 = lightDistanceSq(s, z0, point), d1 = lightDistanceSq(s, z1, point),
                    d2 = lightDistanceSq(s, z2, point);
        // A leading sun keeps its place, and just the other two are ordered by distance.
        if (z0 == LIGHT_SUN) {
            a = LIGHT_SUN;
            b = d1 <= d2 ? z1 : z2;
            c = d1 <= d2 ? z2 : z1;
        } else {
            // Orders three squared distances. With d0 = 9, d1 = 4 and d2 = 6, z1 is nearer and z0
            // farther; 6 is not below 4 but is below 9, so the order is z1, z2, z0.
            const bool zeroNearer = d0 <= d1;
            const int32_t nearer = zeroNearer ? z0 : z1, farther = zeroNearer ? z1 : z0;
            const float dn = zeroNearer ? d0 : d1, df = zeroNearer ? d1 : d0;
            if (d2 < dn) {
                a = z2;
                // When z0 and z1 are equally far, z1 goes ahead of z0, the reverse of what nearer
                // and farther hold on a tie.
                if (d0 != d1) {
                    b = nearer;
                    c = farther;
                } else {
                    b = z1;
                    c = z0;
                }
            } else {
                a = nearer;
                if (d2 >= df) {
                    b = farther;
                    c = z2;
                } else {
                    b = z2;
                    c = farther;
                }
            }
        }
    } else if (index < 0 && object != nullptr) {
        a = object->zoneLights[0];
        b = object->zoneLights[1];
        c = object->zoneLights[2];
    }
    if (b == -1) {
        b = nearestVisible(s, point, a, a);
        // The third is searched after the second so that it can exclude it. If no second was
        // found, a further search would find nothing either.
        if (b != -1 && c == -1)
            c = nearestVisible(s, point, a, b);
    } else if (c == -1) {
        c = nearestVisible(s, point, a, b);
    }
    *first = a;
    *second = b;
    *third = c;
}

void sceneSelectObjectLightOnly(SceneContext* s, const MeshObject* object, const Vec3&, int32_t index,
                                int32_t* first, int32_t* second, int32_t* third, SceneContext* holderScene)
{
    (void)s;
    // Same choice of holder as in sceneSelectObjectLights, but with no distance ordering: the
    // first stored light is taken as it is, and the sun serves when neither holder nor object
    // applies.
    const MeshObject* holder = index >= 0 && holderScene != nullptr && index < SCENE_OBJECTS
                                   ? holderScene->worldObjects[index]
                                   : nullptr;
    *first = holder != nullptr ? holder->zoneLights[0] : (object != nullptr && index < 0 ? object->zoneLights[0] : LIGHT_SUN);
    *second = -1;
    *third = -1;
}
