/*
 * Closes an open surface piece into a cushion by adding a raised, inverted copy of it. genComplete
 * welds the piece, lets genInflateAlongAxis append the copy, welds again, rebuilds the faces and
 * hands the geometry back to the caller's mesh. The height grows ring by ring from the outline
 * inwards: markOutline sets ring 1 in the vertex marks, markNextRing adds the following rings, and
 * aux2 carries the height as raw float bits. Several vertex and face fields of the copy serve as
 * scratch space during this, so the face values that must survive are saved first and put back at
 * the end.
 */
#include "reduvizuz/bodies/inflate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/mapping/texture_projection.h"
#include "mesh/tolerances.h"
#include "mesh/topology/face_adjacency.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/near_vertices.h"
#include "reduvizuz/passes/regions.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/rz_mesh.h"
#include "reduvizuz/rz_vec.h"
#include "reduvizuz/surfaces/tessellation.h"

namespace {

// Copies the bits without converting them, so the integer field aux2 can hold a height exactly:
// 1.0f travels as 0x3F800000. A plain cast would cut off the fraction.
float asFloat(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}
uint32_t asBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof(bits));
    return bits;
}

// The faces using each vertex by index, in face order.
std::vector<std::vector<int32_t>> facesUsing(const MeshObject* m)
{
    std::vector<std::vector<int32_t>> uses(size_t(std::max(m->vertexCount, 0)));
    for (int32_t f = 0; f < m->faceCount; ++f) {
        const MeshFace& face = m->faces[f];
        if (!rzValidCorners(m, face))
            continue;
        uses[size_t(face.v0)].push_back(f);
        // The comparisons keep a face with repeated corners from being listed twice for the same
        // vertex.
        if (face.v1 != face.v0)
            uses[size_t(face.v1)].push_back(f);
        if (face.v2 != face.v0 && face.v2 != face.v1)
            uses[size_t(face.v2)].push_back(f);
    }
    return uses;
}

// What the ring walk needs of a mesh whose positions stay put: the faces of each vertex and which
// vertices lie within the tolerance of each other.
struct RingWalk {
    // Holds for the positions at the time of the call, so a walk must not be used again after
    // vertices have moved.
    explicit RingWalk(const MeshObject* m) : uses(facesUsing(m)), near(m->vertices, m->vertexCount, tolFine()) {}
    std::vector<std::vector<int32_t>> uses;
    GenNearVertices near;
};

// Gives mark k + 1 to unmarked vertices that share a face with ring k and returns how many there
// were; 0 means the walk is over. Faces are found by position as well as by index, so the walk
// crosses seams where vertices are doubled.
int32_t markNextRing(MeshObject* m, int32_t k, const RingWalk& walk)
{
    const float tolerance = tolFine();
    MeshVertex* v = m->vertices;
    std::vector<int32_t> ring;
    for (int32_t i = 0; i < m->vertexCount; ++i)
        if (v[i].mark == k)
            ring.push_back(i);
    int32_t marked = 0;
    std::vector<int32_t> faces;
    for (const int32_t i : ring) {
        // The faces with a corner near vertex i: those of the vertices near it.
        faces.clear();
        walk.near.forEachNear(v[i].position, [&](int32_t w) {
            faces.insert(faces.end(), walk.uses[size_t(w)].begin(), walk.uses[size_t(w)].end());
        });
        // A face turns up once for each of its corners near vertex i, so duplicates are removed
        // before the faces are examined.
        std::sort(faces.begin(), faces.end());
        faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
        for (const int32_t f : faces) {
            const MeshFace& face = m->faces[f];
            const std::array<int32_t, 3> c{face.v0, face.v1, face.v2};
            int hit = -1;
            for (int e = 0; e < 3; ++e) {
                const Vec3& p = v[c[size_t(e)]].position;
                const float dx = p.x - v[i].position.x, dy = p.y - v[i].position.y, dz = p.z - v[i].position.z;
                if (dx * dx + dy * dy + dz * dz < tolerance)
                    hit = e;
            }
            if (hit < 0)
                continue;
            // The corner at vertex i is left out and the others join the next ring. Vertices that
            // already have a mark keep it, so each holds the smallest number of steps from the
            // outline.
            for (int e = 0; e < 3; ++e)
                if (e != hit && v[c[size_t(e)]].mark == 0) {
                    v[c[size_t(e)]].mark = k + 1;
                    ++marked;
                }
        }
    }
    return marked;
}

// Vertex mark 1 on both ends of every edge without a neighbour; every other mark 0.
void markOutline(MeshObject* q)
{
    for (int32_t i = 0; i < q->vertexCount; ++i)
        q->vertices[i].mark = 0;
    for (int32_t f = 0; f < q->faceCount; ++f) {
        const MeshFace& face = q->faces[f];
        if (!rzValidCorners(q, face))
            continue;
        const std::array<int32_t, 3> c{face.v0, face.v1, face.v2};
        // Edge e runs from corner e to corner (e + 1) % 3, so edge 2 joins corners 2 and 0. The
        // face neighbours must have been computed before this is called.
        for (int e = 0; e < 3; ++e)
            if (!rzValidFace(q, faceNeighbour(face, e))) {
                q->vertices[c[size_t(e)]].mark = 1;
                q->vertices[c[size_t(e + 1) % 3]].mark = 1;
            }
    }
}

} // namespace

// Builds the lookup anew for a single ring. A loop over many rings should share one RingWalk, as
// genInflateAlongAxis does.
int32_t genMarkNextRing(MeshObject* mesh, int32_t k)
{
    if (mesh->vertices == nullptr || mesh->vertexCount <= 0)
        return 0;
    const RingWalk walk(mesh);
    return markNextRing(mesh, k, walk);
}

void genInflateAlongAxis(MeshObject* mesh, int32_t axis)
{
    if (axis < 0 || axis > 2 || mesh->vertices == nullptr || mesh->faceCount <= 0)
        return;
    // A majority vote decides the side: 3 negative normals of 4 give 6 > 4 and so -1, while a tie
    // of 2 of 4 gives +1. The doubling is done in 64 bits so that it cannot overflow.
    int32_t negative = 0;
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        negative += rzComponent(mesh->vertices[i].normal, axis) < 0.0f ? 1 : 0;
    // The cushion grows on the side the piece's normals point to: with this mesh convention (face
    // normal (c - a) x (b - a)) that side lies behind the visible face, so the closed result is wound
    // outwards like every built solid. Growing on the other side would turn it inside out.
    const float s = 2 * int64_t(negative) > mesh->vertexCount ? -1.0f : 1.0f;

    MeshObject* q = meshCloneInverted(mesh);
    // The neighbours and centres share the corner block with the corner texture coordinates, which
    // the finished copy must keep: they are put back at the end.
    std::vector<std::array<unsigned char, sizeof(MeshFace::corner)>> corners(size_t(q->faceCount));
    for (int32_t f = 0; f < q->faceCount; ++f)
        std::memcpy(corners[size_t(f)].data(), q->faces[f].corner, sizeof(MeshFace::corner));
    // Put back together with the corner block, so the finished copy has its source's values
    // whatever the steps in between write there.
    std::vector<int32_t> origins(size_t(q->faceCount)), tags(size_t(q->faceCount));
    for (int32_t f = 0; f < q->faceCount; ++f) {
        origins[size_t(f)] = q->faces[f].origin0;
        tags[size_t(f)] = q->faces[f].tag;
    }
    // Has to come first, since an outline edge is recognised by its missing neighbour.
    meshComputeFaceNeighboursWelded(q);
    markOutline(q);
    const RingWalk walk(q);
    // Counts the rings until one comes out empty. In a piece whose middle is ring 3, the call with
    // k = 3 marks nothing, so rings is 4 and the last pass below finds no vertices. A closed piece
    // has no outline, so all its heights stay 0.
    int32_t k = 1;
    while (markNextRing(q, k, walk) != 0)
        ++k;
    const int32_t rings = k + 1;

    MeshVertex* v = q->vertices;
    for (int32_t i = 0; i < q->vertexCount; ++i) {
        v[i].aux2 = asBits(0.0f);
        v[i].group = 0;
    }
    for (int32_t f = 0; f < q->faceCount; ++f) {
        MeshFace& face = q->faces[f];
        if (!rzValidCorners(q, face))
            continue;
        const Vec3 &a = v[face.v0].position, &b = v[face.v1].position, &c = v[face.v2].position;
        faceSetCentre(face, Vec3{(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f, (a.z + b.z + c.z) / 3.0f});
        const Vec3 ab{b.x - a.x, b.y - a.y, b.z - a.z}, bc{c.x - b.x, c.y - b.y, c.z - b.z},
            ca{a.x - c.x, a.y - c.y, a.z - c.z};
        // Half the longest squared edge, not a length: a 3-4-5 triangle gives 12.5. It serves
        // below as the reach of the vertex search and as the limit on a step.
        face.radius = 0.5f * std::max({vec3LengthSq(ab), vec3LengthSq(bc), vec3LengthSq(ca)});
    }

    Vec3 u{0, 0, 0};
    (axis == 0 ? u.x : axis == 1 ? u.y : u.z) = s;
    std::vector<int32_t> ringVertices, touched;
    // Rings go in rising order because ring j builds on the finished heights of ring j - 1.
    // Starting at 2 leaves the outline at height 0.
    for (int32_t j = 2; j <= rings; ++j) {
        ringVertices.clear();
        for (int32_t i = 0; i < q->vertexCount; ++i)
            if (v[i].mark == j)
                ringVertices.push_back(i);
        for (const int32_t kv : ringVertices) {
            // Only corners of the faces around kv and of their neighbours' neighbours can take a
            // group mark, so only those are looked at and cleared again.
            touched.clear();
            float value = 0.0f;
            for (const int32_t f : walk.uses[size_t(kv)]) {
                const MeshFace& face = q->faces[f];
                for (const int32_t c : {face.v0, face.v1, face.v2}) {
                    v[c].group = 1;
                    touched.push_back(c);
                }
                value = face.radius;
                const std::array<int32_t, 4> spread{f, faceNeighbour(face, 0), faceNeighbour(face, 1),
                                                    faceNeighbour(face, 2)};
                for (const int32_t g : spread) {
                    if (!rzValidFace(q, g))
                        continue;
                    genMarkVerticesNearFace(q, g, value);
                    const MeshFace& near = q->faces[g];
                    for (int e = 0; e < 3; ++e) {
                        const int32_t h = faceNeighbour(near, e);
                        if (rzValidFace(q, h))
                            for (const int32_t c : {q->faces[h].v0, q->faces[h].v1, q->faces[h].v2})
                                if (rzValidVertex(q, c))
                                    touched.push_back(c);
                    }
                }
            }
            // Neighbouring faces share corners, so touched holds many repeats; each candidate
            // needs just one look.
            std::sort(touched.begin(), touched.end());
            touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
            float lift = asFloat(v[kv].aux2);
            for (const int32_t l : touched) {
                // Heights are taken only from the ring one step nearer the outline, so two
                // vertices of the same ring never raise each other.
                if (v[l].group == 0 || v[l].mark != j - 1)
                    continue;
                const Vec3 d{v[l].position.x - v[kv].position.x, v[l].position.y - v[kv].position.y,
                             v[l].position.z - v[kv].position.z};
                Vec3 dir = d;
                vec3Normalize(dir);
                // The step's own length: its part along the axis is 0 on a flat piece, which would
                // leave every ring at the outline's height.
                float c = vec3Length(d);
                if (vec3Dot(u, dir) > 0.8f && rzComponent(d, axis) * s > 0.0f)
                    c = value * s / 3.0f;
                // Limits the step by the face measure, so a far vertex picked up by the search
                // cannot raise kv without bound.
                c = std::min(c, 16.0f * value);
                // The largest sum wins: a step of 1 from height 2 gives 3 and beats a step of 0.4
                // from height 2.5, which gives 2.9.
                lift = std::max(lift, c + asFloat(v[l].aux2));
            }
            v[kv].aux2 = asBits(lift);
            // The group marks must be gone before the next vertex, or its search would also count
            // the vertices near this one.
            for (const int32_t l : touched)
                v[l].group = 0;
        }
    }

    // Replaces the ring numbers by outline marks. Outline vertices then stay where they are, so
    // that the copy still meets the source piece there and the later weld can join the two.
    markOutline(q);
    for (int32_t i = 0; i < q->vertexCount; ++i) {
        if (v[i].mark != 0)
            continue;
        // A height of 2 with s = -1 moves the vertex by -3.5 along the axis.
        const float move = 1.75f * s * asFloat(v[i].aux2);
        (axis == 0 ? v[i].position.x : axis == 1 ? v[i].position.y : v[i].position.z) += move;
    }
    for (int32_t f = 0; f < q->faceCount; ++f) {
        // Must wait until here, because the second markOutline still reads the neighbours from
        // this block.
        std::memcpy(q->faces[f].corner, corners[size_t(f)].data(), sizeof(MeshFace::corner));
        q->faces[f].origin0 = origins[size_t(f)];
        q->faces[f].tag = tags[size_t(f)];
    }
    meshAppend(mesh, q);
    meshDelete(q);
    mesh->changed = 1;
}

// Makes a compact copy that the caller owns: vertices are numbered in the order in which valid
// faces first use them, and unused vertices and faces with bad corners are dropped. The result is
// null if there is no mesh or no valid face; the source is not changed.
MeshObject* genRebuildFaces(const MeshObject* mesh)
{
    if (mesh == nullptr || mesh->faceCount <= 0 || mesh->vertices == nullptr)
        return nullptr;
    std::vector<int32_t> index(size_t(mesh->vertexCount), -1);
    std::vector<int32_t> order;
    int32_t faces = 0;
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        const MeshFace& face = mesh->faces[f];
        if (!rzValidCorners(mesh, face))
            continue;
        ++faces;
        for (const int32_t c : {face.v0, face.v1, face.v2})
            if (index[size_t(c)] < 0) {
                // Faces 5-2-7 and 2-5-9 give the order 5, 2, 7, 9 and the new faces 0-1-2 and
                // 1-0-3.
                index[size_t(c)] = int32_t(order.size());
                order.push_back(c);
            }
    }
    if (faces == 0)
        return nullptr;
    MeshObject* out = new MeshObject;
    meshAllocArrays(out, int32_t(order.size()), faces);
    const int32_t keys = std::clamp(mesh->morphKeyCount, 0, MESH_MAX_MORPH_KEYS);
    // The trailing parentheses zero the entries, so a key whose source array is missing still gets
    // a full array of zeros.
    for (int32_t k = 0; k < keys; ++k)
        out->morphKeys[k] = new MorphKeyEntry[order.size()]();
    out->morphKeyCount = keys;
    for (size_t i = 0; i < order.size(); ++i) {
        out->vertices[i] = mesh->vertices[order[i]];
        for (int32_t k = 0; k < keys; ++k)
            if (mesh->morphKeys[k] != nullptr)
                out->morphKeys[k][i] = mesh->morphKeys[k][order[i]];
    }
    int32_t at = 0;
    // Must skip exactly the faces the counting loop skipped, or at would run past the array
    // allocated for them.
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        const MeshFace& face = mesh->faces[f];
        if (!rzValidCorners(mesh, face))
            continue;
        MeshFace& g = out->faces[at++];
        g = face;
        faceSetVertexIndices(g, index[size_t(face.v0)], index[size_t(face.v1)], index[size_t(face.v2)]);
    }
    meshRelinkFaceVertices(out);
    meshCopySettings(out, mesh);
    meshCopyName(out, mesh);
    return out;
}

// Works on separate meshes and replaces the caller's geometry in the last step. An early return
// leaves the shape as it was, though the corner texture coordinates may already have been stored.
void genComplete(MeshObject* mesh, int32_t axis)
{
    if (axis < 0 || axis > 2 || mesh->faceCount <= 0)
        return;
    // The appended copy doubles both vertices and faces, so the size is tested before any work
    // begins.
    if (2 * int64_t(mesh->vertexCount) > genSizeCap || 2 * int64_t(mesh->faceCount) > genSizeCap ||
        !genFitsMemoryBudget(2 * int64_t(mesh->vertexCount), 2 * int64_t(mesh->faceCount), "COMPLETE"))
        return;
    meshStoreCornerUVs(mesh);
    // With a texture tolerance of 100, ordinary texture seams do not keep vertices apart, so they
    // cannot pass for an outline. The corner coordinates stored just before let the later split
    // open those seams again.
    MeshObject* m1 = meshWeldMarkedVertices(mesh, tolFine(), 100.0f, 1);
    if (m1 == nullptr)
        return;
    genInflateAlongAxis(m1, axis);
    // Joins the copy to the piece along the outline, where both still have the same positions.
    MeshObject* m2 = meshWeldMarkedVertices(m1, tolFine(), 100.0f, 1);
    meshDelete(m1);
    if (m2 == nullptr)
        return;
    meshSplitVerticesByCornerUV(m2);

    int32_t marked = 0;
    for (int32_t f = 0; f < m2->faceCount; ++f)
        marked += m2->faces[f].mark != 0 ? 1 : 0;
    MeshObject* result = nullptr;
    // With some faces marked, those are rebuilt and appended behind the unmarked ones. With none
    // or all marked there is nothing to separate, and the whole mesh is rebuilt at once.
    if (marked > 0 && marked < m2->faceCount) {
        for (int32_t f = 0; f < m2->faceCount; ++f)
            m2->faces[f].tag = m2->faces[f].mark != 0 ? 1 : 0;
        MeshObject* unmarked = meshExtractByTag(m2, 0);
        MeshObject* selected = meshExtractByTag(m2, 1);
        if (unmarked != nullptr) {
            MeshObject* rebuilt = genRebuildFaces(selected);
            meshAppend(unmarked, rebuilt);
            meshDelete(rebuilt);
            result = unmarked;
        } else {
            result = meshClone(m2);
        }
        meshDelete(selected);
    } else {
        result = genRebuildFaces(m2);
    }
    meshDelete(m2);
    if (result == nullptr)
        return;
    meshSanitize(result);
    // The texture tolerance is now 0.001, so vertices split at a seam stay apart and only those
    // that agree in their coordinates too are joined.
    MeshObject* m3 = meshWeldMarkedVertices(result, tolFine(), 0.001f, 1);
    meshDelete(result);
    if (m3 == nullptr)
        return;
    // m3 is not deleted here, so meshTakeGeometry has to take over the mesh itself and not just
    // read from it.
    meshTakeGeometry(mesh, m3);
    mesh->changed = 1;
}
