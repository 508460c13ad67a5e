/*
 * Merges flat neighbouring faces of a mesh into larger polygons and triangulates those again with
 * fewer triangles. A region grows from a seed face, its face edges are toggled into a pair list,
 * the pairs left are walked into outlines, and the outlines are triangulated into staging arrays
 * that buildResult turns into a new mesh. meshSimplifyCoplanar keeps the own faces of a region it
 * cannot triangulate, while meshSimplifyCoplanarByTag gives up the whole result. The repeated
 * variants alternate welding and simplifying on a private clone. Tags, marks, radii and the region
 * range in the input mesh serve as working state, so the simplifiers write to the mesh they are
 * given.
 */
#include "mesh/topology/coplanar_simplify.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "foundation/lists/pair_list.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_hooks.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/topology/face_adjacency.h"
#include "mesh/topology/polygon_triangulate.h"
#include "mesh/topology/searched_neighbours.h"
#include "mesh/topology/vertex_weld.h"

namespace {

// An open walk holds at most the seed's point plus this many more, 251 in all.
constexpr int32_t OPEN_WALK_STEPS = 250;
// Caps how many continuations of one pair are compared; those later in the list are not looked at
// in that step.
constexpr size_t CONTINUATION_LIMIT = 8192;

Vec3 coplanarSimplifySub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 coplanarSimplifyUnit(Vec3 v)
{
    vec3Normalize(v);
    return v;
}

// A face copied unchanged into the staging arrays (one-face regions, failed regions).
void stageFaceCopy(const MeshObject* mesh, const MeshFace& f, TriangulationOutput& out)
{
    // The face gets three vertices of its own, shared with no other staged face. World positions
    // are not filled in, because the one caller builds its result with byTag false, which never
    // reads them.
    const int32_t base = int32_t(out.vertices.size());
    for (int32_t v : {f.v0, f.v1, f.v2}) {
        const MeshVertex& s = mesh->vertices[v];
        MeshVertex w{};
        w.position = s.position;
        w.uv = s.uv;
        w.colour = s.colour;
        std::memcpy(w.blendIndices, s.blendIndices, sizeof(w.blendIndices));
        out.vertices.push_back(w);
    }
    out.triangles.push_back({base, base + 1, base + 2, f.texture, f.texture2, f.origin0, 0, 0, f.ref});
}

// Hands the point nodes over to the outline list. Each source entry is reset, so the nodes have a
// single owner and outlineListClear is what releases them.
void appendOutlines(OutlineList& list, std::vector<IntList>& outlines)
{
    for (IntList& o : outlines) {
        Outline* outline = outlineListAppendNew(list);
        outline->points = o;
        o = IntList{};
    }
    outlines.clear();
}

// The result mesh over the staging arrays; fields per simplifier.
MeshObject* buildResult(const MeshObject* mesh, const TriangulationOutput& out, bool byTag, bool keepSecondPair)
{
    MeshObject* result = new MeshObject;
    meshAllocArrays(result, int32_t(out.vertices.size()), int32_t(out.triangles.size()));
    for (size_t i = 0; i < out.vertices.size(); ++i) {
        const MeshVertex& s = out.vertices[i];
        MeshVertex& w = result->vertices[i];
        w.position = s.position;
        w.uv = s.uv;
        std::memcpy(w.blendIndices, s.blendIndices, sizeof(w.blendIndices));
        if (byTag)
            w.worldPosition = s.worldPosition;
        // With keepSecondPair the staged colour is not taken over, and the vertex keeps what the
        // allocation gave it.
        if (!keepSecondPair)
            w.colour = s.colour;
    }
    for (size_t i = 0; i < out.triangles.size(); ++i) {
        const TriangleRecord& t = out.triangles[i];
        MeshFace& f = result->faces[i];
        faceSetVertexIndices(f, t.i0, t.i1, t.i2);
        f.texture = t.texture;
        f.texture2 = t.texture2;
        f.origin0 = t.origin0;
        f.ref = t.ref;
        // Only the per-tag simplifier stages a meaningful origin1 and tag; otherwise both stay as
        // allocated.
        if (byTag) {
            f.origin1 = t.origin1;
            f.tag = t.tag;
        }
    }
    meshCarryHeader(result, mesh);
    meshRelinkFaceVertices(result);
    meshCalculateNormals(result, -1);
    result->packWordB = mesh->packWordB;
    meshCopyName(result, mesh);
    return result;
}

// Called for each face of a region on the same list, this leaves the pairs that the boundary walks
// follow. The pairs are entered in the face's own corner order, which gives each its direction.
void toggleFaceEdges(PairList12& pairs, const MeshFace& f)
{
    pairList12Toggle(pairs, f.v0, f.v1);
    pairList12Toggle(pairs, f.v1, f.v2);
    pairList12Toggle(pairs, f.v2, f.v0);
}

// Searches from the start each time. The walks end because every round leaves at least its seed
// pair flagged for good.
int32_t firstUnflagged(const PairList12& pairs)
{
    for (int32_t i = 0; i < pairs.count; ++i)
        if (pairs.items[i].flag == 0)
            return i;
    return -1;
}

} // namespace

// Chains pairs end to start into outlines, taking the first continuation found at each point, and
// keeps a chain even if it never returns to its seed. Returns true when the step bound ended at
// least one chain. A ring of 300 pairs gives a first outline of 251 points, the remaining 49 pairs
// start another, and the result is true.
bool meshWalkBoundaryOpen(PairList12& pairs, std::vector<IntList>& outlines)
{
    bool cut = false;
    for (int32_t s = firstUnflagged(pairs); s >= 0; s = firstUnflagged(pairs)) {
        outlines.emplace_back();
        IntList& o = outlines.back();
        PairItem12* items = pairs.items;
        intListAppend(o, items[s].a);
        items[s].flag = 1;
        int32_t next = pairList12FindFirst(pairs, items[s].b);
        // The seed is flagged only for the first lookup. It must be open again during the walk so
        // that the chain can come back to it and close.
        items[s].flag = 0;
        int32_t step = 0;
        for (; step < OPEN_WALK_STEPS && next >= 0; ++step) {
            items[next].flag = 1;
            intListAppend(o, items[next].a);
            next = pairList12FindFirst(pairs, items[next].b);
            if (next == s)
                break;
        }
        // A chain that closes breaks out before step is raised, so it never reaches the bound; one
        // that runs out of continuations has next below zero. Neither counts as cut.
        cut = cut || (step == OPEN_WALK_STEPS && next >= 0 && next != s);
        items[s].flag = 1;
    }
    return cut;
}

namespace {

// The turn from the incoming direction to a candidate, 0 .. 2 pi; the smallest is taken.
float turnAngle(const Vec3& dIn, const Vec3& dOut, const Vec3& n, float fine)
{
    Vec3 a, b;
    vec3Cross(a, dOut, n);
    vec3Cross(b, dIn, n);
    const float q = vec3Dot(dIn, dOut);
    const float v = vec3Dot(coplanarSimplifyUnit(a), coplanarSimplifyUnit(b));
    const float pi = 3.14159265f;
    if (q > fine) {
        const float angle = std::atan(v / q);
        return angle < 0.0f ? 2.0f * pi - angle : angle;
    }
    if (q < -fine)
        return pi - std::atan(-v / q);
    return v > 0.0f ? pi / 2.0f : 3.0f * pi / 2.0f;
}

} // namespace

// Like the open walk, but with no step bound, and where several pairs leave a point the one with
// the smallest turnAngle value is followed. Only chains that return to their seed become outlines.
// The vertices and the normal are used just for that choice, so a boundary without branching
// points depends on the pairs alone.
void meshWalkBoundaryClosed(PairList12& pairs, const MeshVertex* vertices, const Vec3& n, std::vector<IntList>& outlines)
{
    const float fine = tolFine();
    std::vector<int32_t> candidates;
    for (int32_t s = firstUnflagged(pairs); s >= 0; s = firstUnflagged(pairs)) {
        PairItem12* items = pairs.items;
        IntList walk{};
        intListAppend(walk, items[s].a);
        items[s].flag = 1;
        int32_t cur = pairList12FindFirst(pairs, items[s].b);
        // The candidate scan takes unflagged pairs only, so the seed has to be open here or a
        // chain could not be seen to close.
        items[s].flag = 0;
        while (cur >= 0 && cur != s) {
            items[cur].flag = 1;
            intListAppend(walk, items[cur].a);
            candidates.clear();
            for (int32_t i = 0; i < pairs.count && candidates.size() < CONTINUATION_LIMIT; ++i)
                if (items[i].flag == 0 && items[i].a == items[cur].b)
                    candidates.push_back(i);
            if (candidates.empty()) {
                cur = -1;
                break;
            }
            int32_t next = candidates[0];
            if (candidates.size() > 1) {
                // Both directions start at the shared point: this one looks back along the pair
                // just walked, the candidate's looks ahead along the pair that may follow.
                const Vec3 dIn = coplanarSimplifyUnit(coplanarSimplifySub(vertices[items[cur].a].position, vertices[items[cur].b].position));
                float best = 0.0f;
                for (size_t k = 0; k < candidates.size(); ++k) {
                    const PairItem12& c = items[candidates[k]];
                    const float angle =
                        turnAngle(dIn, coplanarSimplifyUnit(coplanarSimplifySub(vertices[c.b].position, vertices[c.a].position)), n, fine);
                    // The first candidate always sets the best value, and a tie keeps the one
                    // earlier in the list.
                    if (k == 0 || angle < best) {
                        best = angle;
                        next = candidates[k];
                    }
                }
            }
            cur = next;
        }
        items[s].flag = 1;
        // A chain that ran dry bounds nothing, so its nodes are freed here. Its pairs stay flagged
        // and are not tried again from another seed.
        if (cur == s)
            outlines.push_back(walk);
        else
            listFreeAllNodes(walk);
    }
}

namespace {

// Tells a usable face normal from that of a degenerate face without a square root: a unit normal
// gives 1 and passes, a zero normal fails, and so does a length of exactly 0.5.
bool longerThanHalf(const Vec3& n) { return vec3LengthSq(n) > 0.25f; }

void clearTagAndMark(MeshObject* mesh)
{
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        mesh->faces[i].tag = 0;
        mesh->faces[i].mark = 0;
    }
}

bool hasFaces(const MeshObject* m) { return m != nullptr && m->faceCount > 0; }

// Weld and per-tag simplification until the face count stops falling; null when a weld left no face.
MeshObject* simplifyLoop(MeshObject* mesh)
{
    // Works on a clone because welding and simplifying overwrite fields of their input; the
    // caller's mesh keeps its tags and marks.
    MeshObject* current = meshClone(mesh);
    int32_t last = current->faceCount;
    for (;;) {
        clearTagAndMark(current);
        MeshObject* welded = meshWeldVertices(current, tolFine(), tolMedium());
        meshDelete(current);
        if (!hasFaces(welded)) {
            meshDelete(welded);
            return nullptr;
        }
        // The call below handles one tag, 0. A face with another tag would never seed a region and
        // would be missing from the result.
        clearTagAndMark(welded);
        MeshObject* next = meshSimplifyCoplanarByTag(welded, 1, 0);
        // A failed or growing simplification is replaced by the welded mesh itself, so the round
        // still keeps what the weld gained.
        if (next == nullptr || next->faceCount > last) {
            meshDelete(next);
            next = meshClone(welded);
        }
        meshDelete(welded);
        current = next;
        // Each further round needs a strictly smaller face count, which guarantees an end: counts
        // of 100, 60 and 60 return after the second round.
        if (current->faceCount >= last)
            return current;
        last = current->faceCount;
    }
}

} // namespace

// Removes points that do not shape the outline: those closer than the fine tolerance to their
// successor, and those whose two neighbours lie on one line with them. The outline can shrink to
// nothing, so callers test for at least three points afterwards. With points at 0, 1 and 2 on a
// line, the first goes as collinear, then the second, and the last is its own neighbour at
// distance zero and goes too.
void meshCleanOutline(IntList& outline, const MeshVertex* vertices)
{
    if (outline.count < 3)
        return;
    const float fine = tolFine();
    int32_t i = 0;
    while (i < outline.count) {
        IntListNode* node = listNodeAt(outline, i);
        // The outline is a ring, so the ends of the list wrap round to each other.
        const IntListNode* prev = node->prev != nullptr ? node->prev : outline.last;
        const IntListNode* next = node->next != nullptr ? node->next : outline.first;
        const Vec3 p = vertices[node->value].position;
        const Vec3 toNext = coplanarSimplifySub(vertices[next->value].position, p);
        const Vec3 toPrev = coplanarSimplifySub(vertices[prev->value].position, p);
        bool remove = vec3Length(toNext) < fine;
        if (!remove && vec3Length(toPrev) > fine) {
            const float cosine = vec3Dot(coplanarSimplifyUnit(toNext), coplanarSimplifyUnit(toPrev));
            // The absolute value catches both cases: a point in the middle of a straight run has a
            // cosine near -1, the tip of a spike that folds back has one near 1. A right-angled
            // corner has 0 and stays.
            remove = std::fabs(cosine) > 1.0f - fine;
        }
        // After a removal the index stays, because the following point has moved into this place
        // and must be tested against its new predecessor.
        if (remove)
            intListRemoveNode(outline, node);
        else
            ++i;
    }
}

// Gives a new mesh and leaves region numbers in the tags of the input's faces. Faces with a short
// normal cannot start a region; they reach the result only through a region that takes them in.
MeshObject* meshSimplifyCoplanar(MeshObject* mesh)
{
    meshUpdateWorldCoords(mesh);
    TriangulationOutput out;
    const OutlineSource source{mesh->vertices, mesh->vertexCount};
    MeshFace* faces = mesh->faces;
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        faces[i].tag = 0;
    const SearchedNeighbours neighbours(mesh);
    int32_t seedFrom = 0;
    // Region numbers start at 1 because tag 0 means that a face belongs to no region yet.
    for (int32_t r = 1;; ++r) {
        int32_t seed = -1;
        for (int32_t i = seedFrom; i < mesh->faceCount && seed < 0; ++i)
            if (faces[i].tag == 0 && longerThanHalf(faces[i].normal))
                seed = i;
        if (seed < 0)
            break;
        seedFrom = seed; // tags only ever leave 0, so no earlier face can seed again
        // A run that must stop simplifies no further: each face left is copied, as a region of one.
        if (r % 256 == 0 && meshWorkMustStop()) {
            for (int32_t i = seed; i < mesh->faceCount; ++i)
                if (faces[i].tag == 0 && longerThanHalf(faces[i].normal))
                    stageFaceCopy(mesh, faces[i], out);
            break;
        }
        // The region is what the fill tagged, and the seed (tagged whether or not it passed); degenerate
        // faces before the seed may have joined, so it is sorted into index order.
        std::vector<int32_t> region;
        meshTagCoplanarRegion(mesh, seed, seed, r, &neighbours, &region);
        if (faces[seed].tag != r)
            region.push_back(seed);
        faces[seed].tag = r;
        std::sort(region.begin(), region.end());
        // The last region face in index order with a usable normal decides. The seed has one, so
        // the value is always usable.
        Vec3 normal = faces[seed].normal;
        for (int32_t i : region)
            if (longerThanHalf(faces[i].normal))
                normal = faces[i].normal;
        const MeshFace& s = faces[seed];
        if (region.size() == 1) {
            stageFaceCopy(mesh, s, out);
            continue;
        }
        PairList12 pairs;
        pairList12Alloc(pairs, int32_t(6 * region.size()));
        for (int32_t f : region)
            toggleFaceEdges(pairs, faces[f]);
        std::vector<IntList> outlines;
        const bool cut = meshWalkBoundaryOpen(pairs, outlines);
        std::vector<IntList> kept;
        for (IntList& o : outlines) {
            IntList copy{};
            intListCopy(copy, o);
            // Cleaning is only a test here. The copy decides whether the outline has an area to
            // fill, but the uncleaned outline goes to the triangulation, so points on straight
            // edges are still passed on.
            meshCleanOutline(copy, mesh->vertices);
            if (copy.count >= 3)
                kept.push_back(o);
            else
                listFreeAllNodes(o);
            listFreeAllNodes(copy);
        }
        outlines.clear();
        if (!kept.empty()) {
            // Remembers where this region's output begins, so that a failed attempt can be taken
            // back without touching earlier regions. The dropped-hole count runs on across regions
            // and is therefore compared with its value from just before.
            const size_t vertexMark = out.vertices.size(), triangleMark = out.triangles.size();
            const int32_t dropped = out.holesDropped;
            OutlineList list{};
            appendOutlines(list, kept);
            // A fan triangle turned against the region, a hole that could not be bridged (the outer
            // triangles would cover it), or a boundary cut into pieces by the step bound (the pieces
            // do not bound the region): the region keeps its own faces.
            if (polygonTriangulate(source, list, normal, out, s.texture, s.texture2, s.origin0, s.ref) == 0 ||
                out.holesDropped != dropped || cut) {
                // Removes whatever the failed attempt staged before the original faces go in;
                // otherwise the region would be covered twice.
                out.vertices.resize(vertexMark);
                out.triangles.resize(triangleMark);
                for (int32_t f : region)
                    stageFaceCopy(mesh, faces[f], out);
            }
            outlineListClear(list);
        }
    }
    return buildResult(mesh, out, false, false);
}

// Simplifies the faces of tags 0 to tagCount - 1, each tag on its own, so no region spans two
// tags. Returns null if the triangulation of any region fails, and the caller then has to fall
// back on its own mesh. Faces with other tags never seed a region.
MeshObject* meshSimplifyCoplanarByTag(MeshObject* mesh, int32_t tagCount, uint8_t keepSecondPair)
{
    meshComputeFaceNeighbours(mesh);
    MeshFace* faces = mesh->faces;
    // The radius field serves as a cache for the squared normal length; its former value is lost.
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        faces[i].radius = vec3LengthSq(faces[i].normal);
    TriangulationOutput out;
    const OutlineSource source{mesh->vertices, mesh->vertexCount};
    bool success = true;
    for (int32_t t = 0; t < tagCount; ++t) {
        // During a tag's pass a mark of 0 means not reached, a negative one means in the current
        // region, and 1 means finished.
        for (int32_t i = 0; i < mesh->faceCount; ++i)
            faces[i].mark = 0;
        int32_t scan = 0;
        for (;;) {
            int32_t seed = -1;
            for (int32_t i = scan; i < mesh->faceCount && seed < 0; ++i)
                if (faces[i].mark == 0 && faces[i].tag == t && faces[i].radius > 0.25f)
                    seed = i;
            if (seed < 0)
                break;
            scan = seed;
            // The range restarts at the seed for every region. The loops below visit only faces
            // inside it and pick out the members by their negative mark.
            mesh->regionFirstFace = mesh->regionLastFace = seed;
            meshMarkCoplanarRegionInTag(mesh, seed, seed, -1, t);
            // A seed whose normal is not of coplanarSimplifyUnit length can fail its own test; it still belongs to
            // its region (else the scan would find it again forever).
            faces[seed].mark = -1;
            int32_t count = 0;
            Vec3 normal = faces[seed].normal;
            for (int32_t i = mesh->regionFirstFace; i <= mesh->regionLastFace; ++i)
                if (faces[i].mark < 0) {
                    ++count;
                    if (faces[i].radius > 0.25f)
                        normal = faces[i].normal;
                }
            PairList12 pairs;
            // Each face toggles three edges, so three pairs per face are enough room.
            pairList12Alloc(pairs, 3 * count);
            for (int32_t i = mesh->regionFirstFace; i <= mesh->regionLastFace; ++i)
                if (faces[i].mark < 0)
                    toggleFaceEdges(pairs, faces[i]);
            std::vector<IntList> outlines;
            meshWalkBoundaryClosed(pairs, mesh->vertices, normal, outlines);
            std::vector<IntList> kept;
            for (IntList& o : outlines) {
                // The outline itself is cleaned here, not a copy, so the triangulation gets it
                // without its collinear points.
                meshCleanOutline(o, mesh->vertices);
                if (o.count >= 3)
                    kept.push_back(o);
                else
                    listFreeAllNodes(o);
            }
            outlines.clear();
            // A region whose outlines all cleaned away adds no triangles, and that does not count
            // as a failure.
            if (!kept.empty()) {
                const MeshFace& s = faces[seed];
                OutlineList list{};
                appendOutlines(list, kept);
                const int32_t dropped = out.holesDropped;
                // A hole left unbridged would be covered by the outer triangles: a failure too.
                if (polygonTriangulateTagged(source, list, normal, out, s.texture, s.texture2, s.origin0, s.ref,
                                             s.origin1, int16_t(t)) == 0 ||
                    out.holesDropped != dropped)
                    success = false;
                outlineListClear(list);
            }
            // Members must leave the negative state before the next fill, or they would be counted
            // into the next region whose range covers them.
            for (int32_t i = mesh->regionFirstFace; i <= mesh->regionLastFace; ++i)
                if (faces[i].mark < 0)
                    faces[i].mark = 1;
        }
    }
    // Failures are collected rather than undone one by one, since one failed region discards the
    // whole staging output.
    if (!success)
        return nullptr;
    MeshObject* result = buildResult(mesh, out, true, keepSecondPair != 0);
    return result;
}

// The welded mesh is a temporary that is deleted once the result is built. packWordB and
// renderFlagByte are set from the original mesh last, so its values win over whatever came through
// the two steps.
MeshObject* meshWeldAndSimplify(MeshObject* mesh)
{
    MeshObject* welded = meshWeldVerticesScaled(mesh, 1.0f);
    MeshObject* result = meshSimplifyCoplanar(welded);
    meshDelete(welded);
    result->packWordB = mesh->packWordB;
    result->renderFlagByte = mesh->renderFlagByte;
    return result;
}

// The caller gets a new mesh in either case: the simplified one, or a plain clone when a weld left
// no faces.
MeshObject* meshSimplifyRepeated(MeshObject* mesh)
{
    MeshObject* current = simplifyLoop(mesh);
    if (current == nullptr)
        current = meshClone(mesh);
    current->packWordB = mesh->packWordB;
    return current;
}

// Simplifies as above and then welds once more, this time with origin0 as the tag. Vertices of
// faces with different origin0 are not merged by that last weld, only moved together.
MeshObject* meshSimplifyRepeatedKeepParts(MeshObject* mesh)
{
    MeshObject* current = simplifyLoop(mesh);
    if (current == nullptr) {
        current = meshClone(mesh);
        current->packWordB = mesh->packWordB;
        return current;
    }
    for (int32_t i = 0; i < current->faceCount; ++i) {
        current->faces[i].tag = current->faces[i].origin0;
        current->faces[i].mark = 0;
    }
    MeshObject* result = meshWeldVerticesByKey(current, tolFine(), tolMedium());
    meshDelete(current);
    result->packWordB = mesh->packWordB;
    return result;
}

// Builds a new mesh in which vertices of equal tag that lie within both tolerances are one. It
// overwrites marks, aux values and some positions of the source and takes its text away, so the
// source is fit for little more than deletion afterwards.
MeshObject* meshWeldVerticesByKey(MeshObject* source, float positionTolerance, float uvTolerance)
{
    const int32_t nv = source->vertexCount;
    MeshVertex* v = source->vertices;
    for (int32_t i = 0; i < nv; ++i)
        v[i].mark = 0;
    // A vertex used by several faces takes the tag of the last one: tags 2 and then 5 leave mark
    // 5. A vertex used by no face keeps 0.
    for (int32_t i = 0; i < source->faceCount; ++i) {
        const MeshFace& f = source->faces[i];
        for (int32_t k : {f.v0, f.v1, f.v2})
            if (k >= 0 && k < nv)
                v[k].mark = f.tag;
    }
    float largest = 0.0f;
    for (int32_t i = 0; i < nv; ++i) {
        const float d = vec3LengthSq(v[i].position);
        if (d > largest)
            largest = d;
    }
    // All vertices at the origin (or an unbounded mesh) share key 0's cell; a non-finite position
    // gets a key of its own kind and never matches (its distances are not numbers).
    const float s = largest > 0.0f && std::isfinite(largest) ? 256.0f / std::sqrt(largest) : 0.0f;
    // Maps a coordinate to 0 .. 512 across the mesh. If the farthest vertex is 2 from the origin,
    // s is 128, and -2, 0 and 2 become 0, 256 and 512. The value 512 carries into the next axis,
    // so two cells can share a key; that only adds comparisons, as the distances are still tested.
    auto axis = [s](float x) { return int32_t(s * x + 256.0f); };
    for (int32_t i = 0; i < nv; ++i) {
        const Vec3 p = v[i].position;
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
            v[i].aux = (axis(p.z) * 512 + axis(p.y)) * 512 + axis(p.x);
        else
            v[i].aux = -1;
    }
    const float pos2 = positionTolerance * positionTolerance, uv2 = uvTolerance * uvTolerance;
    // Holds the earlier vertex that each one merges into, or -1 for a vertex that is kept.
    std::vector<int32_t> target(size_t(nv), -1);
    // Earlier vertices by key, in index order: the same comparisons as a scan of all earlier ones.
    std::unordered_map<int32_t, std::vector<int32_t>> byKey;
    for (int32_t j = 0; j < nv; ++j) {
        std::vector<int32_t>& same = byKey[v[j].aux];
        // Read before the search, because the first match overwrites the mark while later
        // comparisons still need the tag.
        const int32_t m = v[j].mark;
        if (m >= 0)
            for (size_t k = 0; k < same.size() && target[size_t(j)] < 0; ++k) {
                const int32_t l = same[k];
                const Vec3 d = coplanarSimplifySub(v[j].position, v[l].position);
                const float du = v[j].uv.x - v[l].uv.x, dv = v[j].uv.y - v[l].uv.y;
                // Written as a negated test so that a distance that is not a number counts as no
                // match.
                if (!(vec3LengthSq(d) < pos2 && du * du + dv * dv < uv2))
                    continue;
                // A matched vertex can no longer be a merge target, since its mark never equals a
                // tag of 0 or more. Targets are therefore always kept vertices, and no chains
                // arise.
                v[j].mark = -1;
                // With equal tags the vertex merges and the search ends. With different tags it
                // only takes over the position and the search goes on from there, so the two parts
                // meet exactly without sharing a vertex.
                if (v[l].mark == m)
                    target[size_t(j)] = l;
                else
                    v[j].position = v[l].position;
            }
        same.push_back(j);
    }
    MeshObject* result = new MeshObject;
    int32_t kept = 0;
    for (int32_t j = 0; j < nv; ++j)
        if (target[size_t(j)] < 0)
            ++kept;
    std::vector<int32_t> newIndex(size_t(nv), -1);
    auto mapped = [&](int32_t k) {
        if (k < 0 || k >= nv)
            return -1;
        // One step through target is enough, because a target is itself never merged.
        return newIndex[size_t(target[size_t(k)] < 0 ? k : target[size_t(k)])];
    };
    std::vector<MeshFace> kf;
    // Only vertices are allocated here; the number of faces is known once the collapsed ones have
    // been dropped.
    meshAllocArrays(result, kept, 0);
    int32_t at = 0;
    for (int32_t j = 0; j < nv; ++j) {
        if (target[size_t(j)] >= 0)
            continue;
        MeshVertex& w = result->vertices[at];
        w.position = v[j].position;
        w.normal = v[j].normal;
        w.uv = v[j].uv;
        w.colour = v[j].colour;
        std::memcpy(w.blendIndices, v[j].blendIndices, sizeof(w.blendIndices));
        v[j].aux = at;
        newIndex[size_t(j)] = at++;
    }
    for (int32_t i = 0; i < source->faceCount; ++i) {
        const MeshFace& f = source->faces[i];
        const int32_t a = mapped(f.v0), b = mapped(f.v1), c = mapped(f.v2);
        // Drops faces with an index outside the vertex array and faces that lost an edge because
        // two of their corners merged.
        if (a < 0 || b < 0 || c < 0 || a == b || b == c || a == c)
            continue;
        MeshFace g{};
        faceSetVertexIndices(g, a, b, c);
        g.normal = f.normal;
        g.tag = f.tag;
        g.ref = f.ref;
        g.faceByte = f.faceByte;
        g.texture = f.texture;
        g.texture2 = f.texture2;
        g.origin0 = f.origin0;
        kf.push_back(g);
    }
    if (!kf.empty()) {
        result->faces = new MeshFace[kf.size()];
        std::memcpy(static_cast<void*>(result->faces), kf.data(), kf.size() * sizeof(MeshFace));
        result->faceCount = int32_t(kf.size());
    }
    meshRelinkFaceVertices(result);
    meshCalculateNormals(result, -1);
    meshCarryHeader(result, source);
    result->packWordA = 0;
    std::memcpy(result->name, source->name, sizeof(result->name));
    result->packWordB = source->packWordB;
    // The text changes owner. Clearing the source's pointer keeps the two meshes from both holding
    // it when the source is deleted.
    result->text = source->text;
    source->text = nullptr;
    return result;
}
