/*
 * Moves, splits and selects vertices of a mesh, with the selection held in the vertex aux word.
 * The randomize commands run one shared body over the addressed objects and differ only in their
 * factor. Other vertex words serve as scratch space between the steps of a method: mark for
 * vertices already dealt with, aux2 for rings and carried indices, worldNormal for borrowed face
 * normals. Randomizing writes lattice keys into aux, so a selection does not survive it. Methods
 * that move or duplicate vertices recompute normals last, because their loops still read the old
 * ones.
 */
#include "reduvizuz/bodies/vertex_bodies.h"
#include "reduvizuz/surfaces/tessellation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "foundation/maths/table_random.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/topology/face_adjacency.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/families.h"
#include "reduvizuz/near_vertices.h"
#include "reduvizuz/passes/regions.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/shape_random.h"

namespace {

bool validIndex(const MeshObject* o, int32_t v) { return v >= 0 && v < o->vertexCount; }

// trunc(c x + 256) as the lattice reads it; a non-finite value falls into cell 0.
int32_t latticeCell(float scale, float x)
{
    // With scale 256 / farthest the result runs from 0 to 512: for a farthest distance of 2 the
    // scale is 128, so x = 1 gives cell 384 and x = -2 gives cell 0. The range test comes before
    // the cast because converting an out-of-range float to an integer is undefined.
    const float t = scale * x + 256.0f;
    return std::isfinite(t) && std::fabs(t) < 1.0e9f ? int32_t(t) : 0;
}

void addScaled(Vec3& p, const Vec3& d, float s)
{
    p.x += d.x * s;
    p.y += d.y * s;
    p.z += d.z * s;
}

// The nudge of one vertex: (d, e, f) along (side axis, normal, second side axis) of normal n.
Vec3 frameStep(const Vec3& n, const Vec3& step)
{
    // The side axes are taken from the normal first and all three are then made unit length, so
    // each step component is a distance: (0, 0.25, 0) moves a quarter unit along the normal.
    Vec3 normal = n, a0, a1;
    vec3OrthoAxisFromDir(a0, normal, 0);
    vec3OrthoAxisFromDir(a1, normal, 1);
    vec3Normalize(a0);
    vec3Normalize(a1);
    vec3Normalize(normal);
    Vec3 out{0, 0, 0};
    addScaled(out, a0, step.x);
    addScaled(out, normal, step.y);
    addScaled(out, a1, step.z);
    return out;
}

} // namespace

// Groups vertices by lattice key so that each one searches only its own cell for coincident
// partners, instead of the whole mesh. The first vertex to reach a partner moves it, and mark
// keeps it from moving again.
void genRandomizeVertices(MeshObject* object, float factor)
{
    object->changed = 1;
    const int32_t n = object->vertexCount;
    if (n <= 0 || object->vertices == nullptr)
        return;
    MeshVertex* v = object->vertices;
    Vec3 lo, hi;
    meshGetBounds(object, lo, hi);
    const float ex = hi.x - lo.x, ey = hi.y - lo.y, ez = hi.z - lo.z;
    const float emax = std::max({ex, ey, ez}), emin = std::min({ex, ey, ez});
    // For a cube of side 2 and factor 1 this is 2/600000 + 2/300000 = 0.00001, so the largest
    // draw, 9999, pushes a vertex about 0.1. A flat mesh has a smallest extent of 0 and keeps just
    // the first term.
    const float amplitude = (emax * (1.0f / 600000.0f) + emin * (1.0f / 300000.0f)) * factor;

    float farthest = 0.0f;
    for (int32_t i = 0; i < n; ++i)
        farthest = std::max(farthest, vec3LengthSq(v[i].position));
    // Every vertex at the origin: one lattice cell for all.
    const float scale = farthest > 0.0f && std::isfinite(farthest) ? 256.0f / std::sqrt(farthest) : 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        const Vec3& p = v[i].position;
        // Cells reach 512, so two different cells can share a key. That does no harm, since the
        // distance test below still separates their vertices. The largest key, about 134 million,
        // fits in 32 bits.
        v[i].aux = (latticeCell(scale, p.y) + latticeCell(scale, p.z) * 512) * 512 + latticeCell(scale, p.x);
        v[i].mark = 0;
    }

    // Vertices of one key, in index order, side by side; positions as they were before any move.
    std::vector<int32_t> order(static_cast<size_t>(n)), rank(static_cast<size_t>(n));
    // order lists vertices by key, rank is its inverse, and groupStart gives the first slot of a
    // slot's key group. Keys 7, 3, 7 give order 1, 0, 2, rank 1, 0, 2 and groupStart 0, 1, 1. The
    // stable sort keeps index order inside a group.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [v](int32_t a, int32_t b) { return v[a].aux < v[b].aux; });
    std::vector<int32_t> groupStart(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        rank[size_t(order[size_t(k)])] = k;
        const bool same = k > 0 && v[order[size_t(k)]].aux == v[order[size_t(k) - 1]].aux;
        groupStart[size_t(k)] = same ? groupStart[size_t(k) - 1] : k;
    }
    std::vector<Vec3> before(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        before[size_t(i)] = v[i].position;
    const float tolerance = tolFine();
    for (int32_t j = 0; j < n; ++j) {
        // Drawn before any test, so a vertex that has already moved still uses up a draw and the
        // sequence depends on the vertex count alone.
        const float amount = float(tableRandom() % 10000) * amplitude;
        const Vec3 normal = v[j].normal;
        const Vec3 at = before[size_t(j)];
        // The scan starts at the head of the group, not at j, because an unmoved partner may have
        // a lower index.
        for (int32_t r = groupStart[size_t(rank[size_t(j)])]; r < n && v[order[size_t(r)]].aux == v[j].aux; ++r) {
            MeshVertex& k = v[order[size_t(r)]];
            const Vec3& q = before[size_t(order[size_t(r)])];
            const float dx = q.x - at.x, dy = q.y - at.y, dz = q.z - at.z;
            // Distances use the positions saved before the first move; otherwise a vertex already
            // pushed would no longer match its twins. The negated comparison also turns away a NaN
            // distance.
            if (k.mark != 0 || !(dx * dx + dy * dy + dz * dz < tolerance))
                continue;
            addScaled(k.position, normal, amount);
            k.mark = 1;
        }
    }
    meshCalculateNormals(object, -1);
}

// Counts the face corners that use each vertex, lays the copies out in consecutive slots, then
// hands them to the corners. For faces (0,1,2) and (2,1,3) with vertex 1 selected, first becomes
// 0, 1, 3, 4 and the total 5; the first face takes copy 1 and the second takes copy 2.
MeshObject* genDispatchVertices(const MeshObject* object)
{
    const int32_t nv = object->vertexCount, nf = object->faceCount;
    if (object->vertices == nullptr || nv <= 0)
        return nullptr;
    bool any = false;
    for (int32_t i = 0; i < nv && !any; ++i)
        any = object->vertices[i].aux != 0;
    if (!any)
        return nullptr;
    std::vector<int32_t> uses(size_t(nv), 0);
    for (int32_t f = 0; f < nf; ++f)
        for (const int32_t c : {object->faces[f].v0, object->faces[f].v1, object->faces[f].v2})
            if (validIndex(object, c))
                ++uses[size_t(c)];
    std::vector<int32_t> first(size_t(nv), -1);
    int64_t total = 0;
    for (int32_t i = 0; i < nv; ++i) {
        // The total is 64-bit and the stored slot is clamped, so a huge count cannot overflow
        // here. Such a total is rejected below before any slot is used.
        first[size_t(i)] = int32_t(std::min<int64_t>(total, INT32_MAX));
        total += object->vertices[i].aux != 0 ? uses[size_t(i)] : 1;
    }
    if (total > genSizeCap || total > INT32_MAX || !genFitsMemoryBudget(total, nf, "DISPATCHVERTICES"))
        return nullptr;

    MeshObject* out = new MeshObject;
    std::memcpy(out->name, "OBJ", 4);
    meshAllocArrays(out, int32_t(total), nf);
    const int32_t keys = std::clamp(object->morphKeyCount, 0, MESH_MAX_MORPH_KEYS);
    // The trailing parentheses zero the entries, so a key the source does not have reads as zeros.
    for (int32_t k = 0; k < keys; ++k)
        out->morphKeys[k] = new MorphKeyEntry[size_t(std::max<int64_t>(total, 1))]();
    out->morphKeyCount = keys;
    for (int32_t i = 0; i < nv; ++i) {
        const int32_t copies = object->vertices[i].aux != 0 ? uses[size_t(i)] : 1;
        for (int32_t c = 0; c < copies; ++c) {
            out->vertices[first[size_t(i)] + c] = object->vertices[i];
            for (int32_t k = 0; k < keys; ++k)
                if (object->morphKeys[k] != nullptr)
                    out->morphKeys[k][first[size_t(i)] + c] = object->morphKeys[k][i];
        }
    }
    // Copies already handed out per selected vertex.
    std::vector<int32_t> taken(size_t(nv), 0);
    // Uses the same validity test as the counting loop, so a selected vertex never hands out more
    // copies than were reserved for it. A corner with an invalid index becomes 0.
    auto corner = [&](int32_t c) {
        if (!validIndex(object, c))
            return 0;
        if (object->vertices[c].aux == 0)
            return first[size_t(c)];
        return first[size_t(c)] + taken[size_t(c)]++;
    };
    for (int32_t f = 0; f < nf; ++f) {
        MeshFace& g = out->faces[f];
        g = object->faces[f];
        // Separate declarations run from left to right, which fixes the order in which copies are
        // taken. Calls placed directly in an argument list would have no such order.
        const int32_t a = corner(g.v0), b = corner(g.v1), c = corner(g.v2);
        faceSetVertexIndices(g, a, b, c);
    }
    meshRelinkFaceVertices(out);
    meshCalculateNormals(out, -1);
    meshCopySettings(out, object);
    out->changed = 1;
    return out;
}

// Works in phases: find the ring around the selection, choose a normal for each vertex, then move.
// The choices must be complete before the first move, since coincident vertices are matched by
// their current positions.
void genNudgeSelectedVertices(MeshObject* object, const Vec3& step, bool leftShift)
{
    object->changed = 1;
    const int32_t nv = object->vertexCount;
    if (object->vertices == nullptr || nv <= 0)
        return;
    MeshVertex* v = object->vertices;
    const Vec3 p{step.x / 4.0f, step.y / 4.0f, step.z / 4.0f};
    auto selected = [v](int32_t i) { return v[i].aux != 0; };
    auto cornersOf = [](const MeshFace& f) { return std::array<int32_t, 3>{f.v0, f.v1, f.v2}; };

    // The ring around the selection.
    for (int32_t i = 0; i < nv; ++i)
        v[i].aux2 = 0;
    for (int32_t f = 0; f < object->faceCount; ++f) {
        const auto c = cornersOf(object->faces[f]);
        if (!validIndex(object, c[0]) || !validIndex(object, c[1]) || !validIndex(object, c[2]))
            continue;
        if (!selected(c[0]) && !selected(c[1]) && !selected(c[2]))
            continue;
        // A vertex enters the ring when it is unselected and shares a face with a selected one.
        // Ring and selection therefore never overlap, and no vertex is moved twice.
        for (const int32_t k : c)
            if (!selected(k))
                v[k].aux2 = 1;
    }
    for (int32_t i = 0; i < nv; ++i) {
        v[i].position2 = v[i].position;
        v[i].worldNormal = Vec3{0, 0, 0};
        v[i].mark = 0;
    }

    bool facesSelected = false;
    for (int32_t f = 0; f < object->faceCount; ++f) {
        const MeshFace& face = object->faces[f];
        if (face.mark == 0)
            continue;
        facesSelected = true;
        for (const int32_t k : cornersOf(face))
            if (validIndex(object, k)) {
                // Later faces overwrite earlier ones, so a corner shared by two selected faces
                // takes the normal of the one with the higher index.
                v[k].worldNormal = face.normal;
                v[k].mark = 1;
            }
    }
    if (facesSelected) {
        std::vector<int32_t> marked;
        for (int32_t i = 0; i < nv; ++i)
            if (v[i].mark != 0)
                marked.push_back(i);
        // Searches only corners of selected faces, so a selected vertex off those faces, such as
        // the twin across a seam, can borrow a normal and the seam moves as one.
        const GenNearVertices near(v, nv, tolFine(), &marked);
        for (int32_t i = 0; i < nv; ++i) {
            if (!selected(i) || v[i].mark != 0)
                continue;
            int32_t source = -1;
            // Taking the lowest index makes the result independent of the order in which the
            // neighbours are visited.
            near.forEachNear(v[i].position, [&](int32_t k) { source = source < 0 ? k : std::min(source, k); });
            if (source >= 0)
                v[i].worldNormal = v[source].worldNormal;
        }
    }

    const int32_t keys = std::clamp(object->morphKeyCount, 0, MESH_MAX_MORPH_KEYS);
    for (int32_t i = 0; i < nv; ++i) {
        if (!selected(i))
            continue;
        addScaled(v[i].position, frameStep(facesSelected ? v[i].worldNormal : v[i].normal, p), 1.0f);
        for (int32_t k = 0; k < keys; ++k) {
            MorphKeyEntry* key = object->morphKeys[k];
            if (key == nullptr || (leftShift && k != object->currentKey))
                continue;
            // Without selected faces each key steps along its own normal, since its shape may face
            // another way than the base mesh. With selected faces the base and the keys share one
            // frame.
            addScaled(key[i].position, frameStep(facesSelected ? v[i].worldNormal : key[i].normal, p), 1.0f);
        }
    }
    // A soft edge for meshes without morph keys: a step of 4 along the normal moves selected
    // vertices by 1 and ring vertices by 0.5.
    if (leftShift && keys == 0)
        for (int32_t i = 0; i < nv; ++i)
            if (v[i].aux2 == 1)
                addScaled(v[i].position, frameStep(facesSelected ? v[i].worldNormal : v[i].normal, p), 0.5f);
    meshCalculateNormals(object, -1);
}

// Welds a copy first so that faces meeting at split vertices count as neighbours, then carries the
// marks back through the indices stored in aux2. The old selection is replaced even when the weld
// yields nothing, which leaves it empty.
void genSelectContours(MeshObject* object)
{
    const int32_t nv = object->vertexCount;
    if (object->vertices == nullptr || nv <= 0)
        return;
    for (int32_t i = 0; i < nv; ++i)
        object->vertices[i].aux2 = uint32_t(i);
    // The weld sorts its source's vertices, so it works on a copy: the indices carried into the
    // welded vertices then still name the object's own vertices.
    MeshObject* copy = meshClone(object);
    MeshObject* welded = meshWeldMarkedVertices(copy, tolFine(), 100.0f, 1);
    meshDelete(copy);
    for (int32_t i = 0; i < nv; ++i)
        object->vertices[i].aux = 0;
    if (welded != nullptr) {
        meshComputeFaceNeighbours(welded);
        genMarkLargeSmoothRegions(welded);
        for (int32_t i = 0; i < welded->vertexCount; ++i)
            welded->vertices[i].mark = 0;
        // A vertex is marked as soon as one of its faces lies outside the regions, so vertices on
        // a region's border are selected too.
        for (int32_t f = 0; f < welded->faceCount; ++f) {
            const MeshFace& face = welded->faces[f];
            if (face.mark != 0)
                continue;
            for (const int32_t k : {face.v0, face.v1, face.v2})
                if (validIndex(welded, k))
                    welded->vertices[k].mark = 1;
        }
        for (int32_t i = 0; i < welded->vertexCount; ++i) {
            // A welded vertex holds a single index, so it selects at most one of the object's
            // vertices; the others it was merged from stay unselected. The range check guards the
            // write.
            const uint32_t own = welded->vertices[i].aux2;
            if (own < uint32_t(nv))
                object->vertices[own].aux = welded->vertices[i].mark;
        }
        meshDelete(welded);
    }
    for (int32_t i = 0; i < nv; ++i)
        object->vertices[i].aux2 = 0;
}

// The null test on the face array sits in the loop condition, so an object without faces still
// gets its bounds.
void genResetMarksAndBounds(MeshObject* object)
{
    object->changed = 1;
    for (int32_t f = 0; f < object->faceCount && object->faces != nullptr; ++f) {
        object->faces[f].tag = 0;
        object->faces[f].mark = 0;
    }
    meshGetBounds(object, object->boundsMin, object->boundsMax);
}

namespace {

bool randomize(RzLine& line, float factor)
{
    // Called once ahead of the loop and not for each object, so it does not restart anything
    // between two objects.
    genRandomRewind();
    genForEachAddressed(line.scene, [factor](int32_t, MeshObject* o) {
        genRandomizeVertices(o, factor);
        o->changed = 1;
    });
    return true;
}

} // namespace

bool rzRandomize(RzLine& line) { return randomize(line, 1.0f); }
bool rzRandomize2(RzLine& line) { return randomize(line, 2.0f); }
bool rzRandomize4(RzLine& line) { return randomize(line, 4.0f); }
bool rzRandomize05(RzLine& line) { return randomize(line, 0.5f); }
