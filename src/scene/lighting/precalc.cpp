/*
 * Prepares static lighting in steps: shadow volumes for the sun and for each light, then light
 * maps, then drawing buffers per object. A volume starts as world-space faces collected in the
 * shared builder lightGeometry[0]; faces tagged 0 are grouped into patches, cut into chunks, and
 * each chunk's outline is stretched away from the light and stored as a BSP tree. The builder and
 * the occluderEdges list are scratch state shared by all these functions, so volumes are built one
 * at a time. scenePrecalcStep drives the work in small portions after sceneResetLighting has set
 * the counter to zero.
 */
#include "scene/lighting/precalc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "device/lights/light_map_atlas.h"
#include "device/render_device.h"
#include "mesh/bsp/bsp_list.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_object.h"
#include "scene/lighting/light_assignment.h"
#include "scene/lighting/light_split.h"
#include "scene/lighting/object_lighting.h"
#include "scene/lighting/zone_links.h"
#include "scene/objects/object_buffers.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "scene/vec_ops.h"

namespace {

constexpr int32_t CHUNK_FACES = 6;
// Tags 0 and 1 are taken by the facing test (0 to be processed, 1 left out), so patch numbers
// start above them.
constexpr int32_t FIRST_PATCH = 2;
constexpr int32_t GATHER_DEPTH = 7;
constexpr float ZONE_WIDENING = 0.3f;
constexpr float HEIGHT_BAND = 0.65f;
constexpr float NO_DISTANCE = 10000000.0f;
constexpr int32_t KIND_ROOM = 2;

int32_t lightCount(const SceneContext* s)
{
    if (s->device == nullptr)
        return 0;
    const int32_t n = s->device->lightCounter;
    // Clamped to the number of occluder lists, since the result bounds the light index used by the
    // steps.
    return n < 0 ? 0 : (n > SCENE_LIGHT_OCCLUDERS ? SCENE_LIGHT_OCCLUDERS : n);
}

// Looks only at the links stored with from; a link recorded the other way round does not count.
bool linked(const SceneContext* s, int32_t from, int32_t to)
{
    const ZoneLinks& links = s->zoneLinks[from];
    for (int32_t l = 0; l < links.count && l < SCENE_ZONE_LINKS; ++l)
        if (links.objects[l] == to)
            return true;
    return false;
}

// The shared precalculation builder, made when missing, emptied.
MeshBuilder* emptyBuilder(SceneContext* s)
{
    MeshBuilder*& b = s->lightGeometry[0];
    if (b == nullptr)
        b = meshBuilderInitDefault(new MeshBuilder);
    // Only the counts are reset; the builder itself is kept for the next use.
    b->vertexCount = 0;
    b->faceCount = 0;
    return b;
}

// A placed copy of o (turned inside out when asked) in world space.
void appendCopy(MeshBuilder* b, const MeshObject* o, bool inverted)
{
    MeshObject* copy = inverted ? meshCloneInverted(o) : meshClone(o);
    copy->rotation = o->rotation;
    copy->position = o->position;
    meshUpdateWorldCoords(copy);
    meshBuilderAppendWorld(b, copy);
    meshDelete(copy);
}

// Objects with bones or morph keys change shape, so they cast no precalculated shadow. True also
// guarantees a non-null object, which callers rely on when they dereference it afterwards.
bool occludes(const SceneContext* s, int32_t k)
{
    const MeshObject* o = s->worldObjects[k];
    return o != nullptr && o->faceCount > 0 && s->worldBoneTrees[k] == nullptr && o->morphKeyCount == 0;
}

void appendEdge(SceneContext* s, const MeshBuilder* b, int32_t face, int32_t e, int32_t across)
{
    const MeshFace& f = b->faces[face];
    const int32_t corners[3] = {f.v0, f.v1, f.v2};
    // Edge e runs from corner e to the next, so edge 2 closes the triangle from v2 to v0. Keeping
    // the face's winding is what lets edges chain end to start.
    const int32_t a = corners[e], c = corners[(e + 1) % 3];
    // The list holds owning pointers, which sceneClearOccluderEdges deletes.
    listAppend(s->occluderEdges, new OccluderEdge{b->vertices[a].position, b->vertices[c].position, across, a, c, 0, 0});
}

// The closed loops of the edge list, each as its points in order.
std::vector<std::vector<Vec3>> edgeLoops(SceneContext* s)
{
    std::vector<OccluderEdge*> edges;
    for (ListNode<OccluderEdge*>* n = s->occluderEdges.first; n != nullptr; n = n->next)
        edges.push_back(n->value);
    std::vector<std::vector<Vec3>> loops;
    for (OccluderEdge* e : edges) {
        if (e->used != 0)
            continue;
        // Follows the chain from e until no unused edge continues it or e comes round again. Edges
        // 0-1, 1-2 and 2-0 give the three start points and a closed loop.
        std::vector<Vec3> points{e->start};
        const OccluderEdge* current = e;
        bool closed = false;
        for (;;) {
            OccluderEdge* next = nullptr;
            for (OccluderEdge* x : edges)
                if (x->used == 0 && x->startVertex == current->endVertex) {
                    next = x;
                    break;
                }
            if (next == nullptr)
                break;
            // e is not marked used until the chain ends, which is why it can be found here as the
            // closing edge.
            if (next == e) {
                closed = true;
                break;
            }
            next->used = 1;
            points.push_back(next->start);
            current = next;
        }
        // An open chain is used up as well and yields nothing. As the flags stay set on the edges,
        // a second call on the same list returns no loops.
        e->used = 1;
        if (closed && points.size() >= 3)
            loops.push_back(std::move(points));
    }
    return loops;
}

void appendGroup(LinkedList<BspPolygonGroup>& groups, const BspTriangle (&triangles)[2], Vec3 normal, const Vec3& point)
{
    vec3Normalize(normal);
    ListNode<BspPolygonGroup>* node = listAppend(groups, BspPolygonGroup{});
    for (const BspTriangle& t : triangles)
        triangleListAppend(node->value.triangles, t);
    node->value.normal = normal;
    node->value.point = point;
    // Sides carry attribute 1, the cap made in chunkVolume carries 0.
    node->value.attribute = 1;
}

void freeGroups(LinkedList<BspPolygonGroup>& groups)
{
    // The triangle lists hang off the group nodes, so they are emptied before the nodes go.
    for (ListNode<BspPolygonGroup>* n = groups.first; n != nullptr; n = n->next)
        listFreeAllNodes(n->value.triangles);
    listFreeAllNodes(groups);
}

// One chunk's volume: its sides, then its faces as the cap.
void chunkVolume(SceneContext* s, BspList* list, const MeshBuilder* b, const std::vector<int32_t>& chunk, bool sun,
                 const Vec3& light, bool addTree)
{
    LinkedList<BspPolygonGroup> groups;
    if (sun)
        occluderSidesSun(s, groups);
    else
        occluderSidesPoint(s, groups, light);
    // A closed loop has at least three edges and so three sides; fewer means the outline did not
    // close.
    if (groups.count >= 3) {
        bool kept = false;
        Vec3 normal = {0, 0, 0};
        for (int32_t f : chunk)
            if (vec3Length(b->faces[f].normal) > 0.5f) {
                normal = b->faces[f].normal;
                kept = true;
            }
        ListNode<BspPolygonGroup>* cap = listAppend(groups, BspPolygonGroup{});
        for (int32_t f : chunk) {
            const MeshFace& face = b->faces[f];
            triangleListAppend(cap->value.triangles, BspTriangle{{b->vertices[face.v0].position,
                                                                  b->vertices[face.v1].position,
                                                                  b->vertices[face.v2].position}});
        }
        cap->value.normal = normal;
        // Relies on a non-empty chunk, which buildVolumes ensures by leaving its loop on an empty
        // one.
        cap->value.point = b->vertices[b->faces[chunk[0]].v0].position;
        cap->value.attribute = 0;
        if (kept && addTree)
            bspListAddTree(list, groups);
    }
    freeGroups(groups);
    // Has to happen for rejected chunks too, or their edges would join the next chunk's outline.
    sceneClearOccluderEdges(s);
}

// Patches of coplanar connected faces with tag 0, cut into chunks of at most six faces in index order;
// each chunk whose outline closes gives one volume.
void buildVolumes(SceneContext* s, BspList* list, MeshBuilder* b, bool sun, const Vec3& light, bool addTrees)
{
    using NeighbourFinder = int32_t (*)(const MeshBuilder*, int32_t);
    static const NeighbourFinder across[3] = {meshBuilderNeighbourEdge0, meshBuilderNeighbourEdge1,
                                              meshBuilderNeighbourEdge2};
    int32_t patch = FIRST_PATCH;
    int32_t seed = 0;
    for (;;) {
        // The seed only moves forward, because faces already passed never return to tag 0.
        while (seed < b->faceCount && b->faces[seed].tag != 0)
            ++seed;
        if (seed >= b->faceCount)
            break;
        meshBuilderFloodTag(b, seed, seed, patch);
        // Sets the seed's tag explicitly, so the outer loop advances whatever the flood fill did
        // with it.
        b->faces[seed].tag = patch;
        // Chunk numbers restart at 1 for each patch, so marks of the previous patch would
        // otherwise pass for this one's.
        for (int32_t f = 0; f < b->faceCount; ++f)
            b->faces[f].mark = 0;
        for (int32_t chunkNumber = 1;; ++chunkNumber) {
            std::vector<int32_t> chunk;
            // Takes the first unmarked faces of the patch: 14 faces become chunks of 6, 6 and 2.
            // Faces of a chunk need not touch each other, so its outline may consist of several
            // loops.
            for (int32_t f = 0; f < b->faceCount && int32_t(chunk.size()) < CHUNK_FACES; ++f)
                if (b->faces[f].tag == patch && b->faces[f].mark == 0) {
                    b->faces[f].mark = int16_t(chunkNumber);
                    chunk.push_back(f);
                }
            if (chunk.empty())
                break;
            for (int32_t f : chunk)
                for (int32_t e = 0; e < 3; ++e) {
                    const int32_t other = across[e](b, f);
                    // An edge belongs to the outline when nothing lies across it or the neighbour
                    // is in another chunk. Faces of other patches have mark 0 and never match.
                    if (other < 0 || b->faces[other].mark != int16_t(chunkNumber))
                        appendEdge(s, b, f, e, other);
                }
            chunkVolume(s, list, b, chunk, sun, light, addTrees);
        }
        ++patch;
    }
}

// Box corner c of the bounds (minX, maxX, minY, maxY, minZ, maxZ).
Vec3 boxCorner(const float* b, int32_t c)
{
    // Corners 0 to 3 go round the maxZ side and 4 to 7 round the minZ side; corner 0 is (minX,
    // maxY, maxZ) and corner 6 (maxX, minY, minZ). The edge table in nearLight depends on this
    // numbering.
    static const bool maxX[8] = {false, true, true, false, false, true, true, false};
    static const bool maxY[8] = {true, true, false, false, true, true, false, false};
    static const bool maxZ[8] = {true, true, true, true, false, false, false, false};
    return {maxX[c] ? b[1] : b[0], maxY[c] ? b[3] : b[2], maxZ[c] ? b[5] : b[4]};
}

// One unit along d; nothing for a corner on the light itself.
Vec3 awayFrom(const Vec3& d)
{
    const float length = vec3Length(d);
    return length > 0.0f ? sv::scale(d, 1.0f / length) : Vec3{0, 0, 0};
}

// Whether some corner pair or point along the box's edges lies within the radius and height band.
bool nearLight(const SceneContext* s, const MeshObject* o, const Vec3& light, float radius)
{
    static const int32_t edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {5, 6}, {6, 7},
                                         {7, 4}, {4, 5}, {6, 2}, {5, 1}, {4, 0}, {7, 3}};
    // A separate limit on height: with a margin of 10, points must lie within 6.5 above or below
    // the light.
    const float band = HEIGHT_BAND * s->lightMargin;
    for (const auto& edge : edges) {
        const Vec3 c = boxCorner(o->worldBounds, edge[0]), e = boxCorner(o->worldBounds, edge[1]);
        // One end within the radius is enough, but both ends must be inside the height band.
        if ((sv::distance(c, light) <= radius || sv::distance(e, light) <= radius) && std::fabs(c.y - light.y) < band &&
            std::fabs(e.y - light.y) < band)
            return true;
        // Fifteen points between the ends catch long edges that pass the light while both corners
        // are far off. Only the edges are sampled, not the faces or the interior.
        for (int32_t k = 1; k < 16; ++k) {
            const Vec3 p = sv::add(c, sv::scale(sv::sub(e, c), float(k) / 16.0f));
            if (sv::distance(p, light) < radius && std::fabs(p.y - light.y) < band)
                return true;
        }
    }
    return false;
}

// The world object that holds the light.
int32_t zoneObjectOf(const SceneContext* s, const Vec3& p)
{
    // Tries three rules in turn: an object of kind 0 whose bounds contain the point, then a room
    // that contains it and links to such an object, then the nearest object with faces. Returns -1
    // when none of them finds one.
    const int32_t n = sceneWorldCount(s);
    for (int32_t k = 0; k < n; ++k) {
        const MeshObject* o = s->worldObjects[k];
        // Strictly inside, so a point on the boundary does not count. The first match in index
        // order wins where bounds overlap.
        if (o != nullptr && o->renderFlags0 == 0 && sv::strictlyInside(o->worldBounds, p))
            return k;
    }
    for (int32_t k = 0; k < n; ++k) {
        const MeshObject* o = s->worldObjects[k];
        if (o == nullptr || o->renderFlags0 != KIND_ROOM || o->faceCount <= 0 || !sv::strictlyInside(o->worldBounds, p))
            continue;
        const ZoneLinks& links = s->zoneLinks[k];
        for (int32_t l = 0; l < links.count && l < SCENE_ZONE_LINKS; ++l) {
            const int32_t t = links.objects[l];
            if (t >= 0 && t < n && s->worldObjects[t] != nullptr && s->worldObjects[t]->renderFlags0 == 0)
                return k;
        }
    }
    int32_t best = -1;
    float bestDistance = NO_DISTANCE;
    for (int32_t k = 0; k < n; ++k) {
        const MeshObject* o = s->worldObjects[k];
        if (o == nullptr || o->faceCount <= 0)
            continue;
        const float d = sv::distance(o->position, p);
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

}  // namespace

void sceneClearOccluderEdges(SceneContext* scene)
{
    // The edges go first, since freeing the nodes would lose the only pointers to them.
    for (ListNode<OccluderEdge*>* n = scene->occluderEdges.first; n != nullptr; n = n->next)
        delete n->value;
    listFreeAllNodes(scene->occluderEdges);
}

// Turns each outline edge into a quad of two triangles, shifted along the sun direction by that
// vector's own length. All sides are parallel to the light.
void occluderSidesSun(SceneContext* scene, LinkedList<BspPolygonGroup>& groups)
{
    const Vec3 d = scene->sunDirection;
    for (const std::vector<Vec3>& loop : edgeLoops(scene))
        for (size_t j = 0; j < loop.size(); ++j) {
            // The modulo joins the last point to the first, so the loop is closed without a
            // repeated point.
            const Vec3 a = loop[j], b = loop[(j + 1) % loop.size()];
            Vec3 normal;
            vec3Cross(normal, sv::sub(b, a), d);
            appendGroup(groups, {{{a, sv::add(a, d), sv::add(b, d)}}, {{a, sv::add(b, d), b}}}, normal, a);
        }
}

// Like the sun version, but each corner moves one unit along its own ray from the light, so the
// sides spread: with the light at the origin, a corner at (0, 0, 4) goes to (0, 0, 5).
void occluderSidesPoint(SceneContext* scene, LinkedList<BspPolygonGroup>& groups, const Vec3& light)
{
    for (const std::vector<Vec3>& loop : edgeLoops(scene))
        for (size_t j = 0; j < loop.size(); ++j) {
            const Vec3 a = loop[j], b = loop[(j + 1) % loop.size()];
            const Vec3 da = sv::sub(a, light), db = sv::sub(b, light);
            const Vec3 a2 = sv::add(a, awayFrom(da)), b2 = sv::add(b, awayFrom(db));
            Vec3 normal;
            // Both vectors start at the light, so each side's plane passes through it.
            vec3Cross(normal, db, da);
            appendGroup(groups, {{{a, a2, b2}}, {{a, b2, b}}}, normal, a);
        }
}

void sceneBuildOccluders(SceneContext* scene)
{
    SceneContext* s = scene;
    if (s->sunOccluders == nullptr)
        s->sunOccluders = bspListInit(new BspList);
    bspListFree(s->sunOccluders);
    MeshBuilder* b = emptyBuilder(s);
    const int32_t n = sceneWorldCount(s);
    // worldUnder marks the objects that occlude; it is cleared for all before the rooms set it, so
    // no mark survives from an earlier build.
    for (int32_t k = 0; k < n; ++k)
        if (s->worldObjects[k] != nullptr)
            s->worldObjects[k]->worldUnder = 0;
    // Rooms occlude from inside; what stands in a room (or in a room linked to it) occludes too.
    for (int32_t k = 0; k < n; ++k) {
        const MeshObject* room = s->worldObjects[k];
        // Rooms with a sunTint are left out, and so is whatever only they would have marked.
        if (!occludes(s, k) || room->renderFlags0 != KIND_ROOM || room->sunTint != 0)
            continue;
        for (int32_t l = 0; l < n; ++l) {
            MeshObject* o = s->worldObjects[l];
            if (o == nullptr || o->renderFlags0 >= KIND_ROOM)
                continue;
            // Tests the object's position, not its extent, against the room's bounds.
            if (sv::strictlyInside(room->worldBounds, o->position))
                o->worldUnder = 1;
            if (linked(s, k, l)) {
                // A linked object counts even outside the room's box, and so do the objects it
                // links to in turn, one level further.
                o->worldUnder = 1;
                const ZoneLinks& links = s->zoneLinks[l];
                for (int32_t m = 0; m < links.count && m < SCENE_ZONE_LINKS; ++m)
                    if (links.objects[m] >= 0 && links.objects[m] < n && s->worldObjects[links.objects[m]] != nullptr)
                        s->worldObjects[links.objects[m]]->worldUnder = 1;
            }
        }
        appendCopy(b, room, true);
    }
    // A separate pass, because an object may be marked by a room with a higher index. Kind 1 goes
    // in inverted, as the rooms do.
    for (int32_t k = 0; k < n; ++k) {
        const MeshObject* o = s->worldObjects[k];
        if (occludes(s, k) && o->worldUnder != 0 && (o->renderFlags0 == 0 || o->renderFlags0 == 1))
            appendCopy(b, o, o->renderFlags0 == 1);
    }
    // The plants' meshes, placed where the plant stands (they keep that placement).
    if (s->plantShadowMode == 0 && scenePlantHooks.sunOccluderMeshes != nullptr)
        for (int32_t p = 0; p < std::min(s->plantCount, SCENE_OBJECTS); ++p) {
            MeshObject* meshes[PLANT_LEVELS];
            Vec3 at{};
            const int32_t count = scenePlantHooks.sunOccluderMeshes(s, p, meshes, &at);
            for (int32_t m = 0; m < count; ++m) {
                meshes[m]->rotation = Vec3{0, 0, 0};
                meshes[m]->position = at;
                meshUpdateWorldCoords(meshes[m]);
                meshBuilderAppendWorld(b, meshes[m]);
            }
        }
    // The faces turned away from the sun become the caps.
    meshBuilderRelinkFaceVertices(b);
    // A positive product means the face looks the way the light travels, away from the sun. Those
    // get 0 and become caps; 1 keeps the rest out of buildVolumes.
    for (int32_t f = 0; f < b->faceCount; ++f)
        b->faces[f].tag = vec3Dot(b->faces[f].normal, s->sunDirection) > 0.0f ? 0 : 1;
    meshBuilderComputeNeighbours(b);
    buildVolumes(s, s->sunOccluders, b, true, Vec3{0, 0, 0}, true);
    sceneReleaseBuilder(s->lightGeometry[0]);
}

// Appends the faces of objects near the light to the shared builder. In zoneMark, positive means
// reached through the zone links, -1 standing over such an object, and 0 not gathered.
void sceneGatherLightGeometry(SceneContext* scene, int32_t zoneObject, const Vec3& light, float radius, int32_t depth)
{
    SceneContext* s = scene;
    const int32_t n = sceneWorldCount(s);
    for (int32_t k = 0; k < n; ++k)
        if (s->worldObjects[k] != nullptr) {
            s->worldObjects[k]->worldUnder = 0;
            if (zoneObject < 0)
                s->worldObjects[k]->zoneMark = 0;  // no zone: nothing is gathered
        }
    // Without a zone every mark was cleared above, so the function adds no faces.
    if (zoneObject >= 0)
        sceneMarkZoneNeighbourhood(s, -1, zoneObject, 0, depth);
    // Objects standing over a marked object's floor plan (widened a little) join as a second rank.
    for (int32_t k = 0; k < n; ++k) {
        const MeshObject* o = s->worldObjects[k];
        // Only objects reached through links pull in others; second-rank objects have -1 and are
        // skipped, so the set does not keep growing.
        if (o == nullptr || o->faceCount <= 0 || o->zoneMark <= 0 || s->worldBoneTrees[k] != nullptr)
            continue;
        for (int32_t j = 0; j < n; ++j) {
            MeshObject* other = s->worldObjects[j];
            if (j == k || other == nullptr || other->zoneMark != 0)
                continue;
            const Vec3& p = other->position;
            // Compares X and Z only, so objects at any height above or below the floor plan join.
            if (p.x > o->worldBounds[0] - ZONE_WIDENING && p.x < o->worldBounds[1] + ZONE_WIDENING &&
                p.z > o->worldBounds[4] - ZONE_WIDENING && p.z < o->worldBounds[5] + ZONE_WIDENING)
                other->zoneMark = -1;
        }
    }
    // An existing builder is not emptied here; what it holds stays and new faces are added, so the
    // caller empties it first.
    MeshBuilder* b = s->lightGeometry[0] != nullptr ? s->lightGeometry[0] : emptyBuilder(s);
    for (int32_t k = 0; k < n; ++k) {
        MeshObject* o = s->worldObjects[k];
        if (!occludes(s, k) || o->zoneMark == 0 || !nearLight(s, o, light, radius))
            continue;
        // Kinds 1 and 2 are added inverted through a temporary copy; kind 0 is added directly once
        // its world coordinates are fresh. Other kinds add nothing.
        if (o->renderFlags0 == 1 || o->renderFlags0 == KIND_ROOM) {
            appendCopy(b, o, true);
        } else if (o->renderFlags0 == 0) {
            meshUpdateWorldCoords(o);
            meshBuilderAppendWorld(b, o);
        }
    }
}

// Builds the volumes of one light. With keep at 0 or below the geometry is still processed, but
// the light's stored list and its zoneObject remain as they were.
void sceneBuildLightOccluders(SceneContext* scene, int32_t light, float keep, float rangeScale)
{
    SceneContext* s = scene;
    if (light < 0 || light >= SCENE_LIGHT_OCCLUDERS || s->device == nullptr)
        return;
    const Vec3 p = s->device->lights[light].position;
    BspList*& list = s->lightOccluders[light];
    if (list == nullptr)
        list = bspListInit(new BspList);
    MeshBuilder* b = emptyBuilder(s);
    const int32_t zone = zoneObjectOf(s, p);
    if (keep > 0) {
        bspListFree(list);
        list->zoneObject = zone;
    }
    // The radius is twice the light margin times rangeScale: a margin of 10 and a scale of 1
    // gather up to 20 units away.
    sceneGatherLightGeometry(s, zone, p, 2.0f * s->lightMargin * rangeScale, GATHER_DEPTH);
    // The faces turned away from the light become the caps; faces without a normal join them.
    meshBuilderRelinkFaceVertices(b);
    for (int32_t f = 0; f < b->faceCount; ++f) {
        MeshFace& face = b->faces[f];
        int32_t facing = 0;
        if (vec3Length(face.normal) >= 0.5f)
            for (const MeshVertex* corner : {face.p0, face.p1, face.p2})
                facing = facing || vec3Dot(sv::sub(p, corner->position), face.normal) > 0.0f;
        face.tag = facing;
    }
    meshBuilderComputeNeighbours(b);
    buildVolumes(s, list, b, false, p, keep > 0);
    sceneReleaseBuilder(s->lightGeometry[0]);
}

void sceneBuildLightOccludersDefault(SceneContext* scene, int32_t light) { sceneBuildLightOccluders(scene, light, 1.0f, 1.0f); }

// Does one portion per call and returns true when finished. With 3 lights and 5 objects, steps 0
// to 2 build light volumes, 3 to 7 light maps, 8 to 12 buffers, and step 13 returns true.
bool scenePrecalcStep(SceneContext* scene)
{
    const int32_t step = scene->precalcStep;
    scene->precalcStep = step + 1;
    // Shares the first call with step 0 of the ranges below, so in high quality mode that call
    // also does the first light or object.
    if (step == 0)
        sceneBuildOccluders(scene);
    // Other quality modes need only the sun volumes and are done after the first call.
    if (scene->highQualityMode != 1)
        return true;
    // Both counts are read again at each step, so lights and objects must not be added or removed
    // until it returns true, or the ranges shift.
    const int32_t lights = lightCount(scene);
    const int32_t objects = sceneWorldCount(scene);
    if (step < lights) {
        sceneBuildLightOccluders(scene, step, 1.0f, 1.0f);
        return false;
    }
    if (step < lights + objects) {
        sceneLightObjectDirect(scene, step - lights);
        return false;
    }
    if (step >= lights + 2 * objects)
        return true;
    scenePrecalcObjectBuffers(scene, step - lights - objects);
    return false;
}

// Chooses the buffer builder by object type: bones take precedence over morph keys, and the rest
// is split as static geometry. The index is not checked here.
void scenePrecalcObjectBuffers(SceneContext* scene, int32_t i)
{
    // An object that already has nodes is left alone, so a repeated call does not build it twice.
    if (scene->worldNodeCount[i] != 0)
        return;
    if (scene->worldBoneTrees[i] != nullptr)
        sceneBuildWorldObjectBuffers(scene, i);
    else if (scene->worldObjects[i] != nullptr && scene->worldObjects[i]->morphKeyCount != 0)
        sceneBuildMorphBuffers(scene, i);
    else
        sceneSplitWorldObject(scene, i);
}

// Puts the scene back to the state before the first precalculation step.
void sceneResetLighting(SceneContext* scene)
{
    scene->precalcStep = 0;
    if (scene->device != nullptr) {
        devAtlasFree(*scene->device);
        // Follows the release directly, so the default maps are made in the emptied atlas.
        sceneCreateDefaultLightmaps(scene);
    }
    for (int32_t k = 0; k < sceneWorldCount(scene); ++k)
        if (scene->worldObjects[k] != nullptr)
            meshUpdateWorldCoords(scene->worldObjects[k]);
    // Runs after the world coordinates are refreshed and before the lights are assigned; keep this
    // order, since each stage builds on the placement data before it.
    sceneBuildBoundsAndLinks(scene);
    sceneAssignLights(scene, -1);
}
