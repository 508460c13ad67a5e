/*
 * Builds meshes out of other meshes and edits mesh arrays in place, testing the counts against one
 * size cap wherever arrays are allocated. The joins and genDoubleMarkedFaces return a new mesh and
 * leave their source as it was, while reserving, splitting and the texture fix work on the mesh
 * they are given. Splitting allocates nothing, so meshReserveSplits has to make room first, two
 * vertices and three faces for each face to be cut. Faces hold vertex pointers beside their
 * indices, so code that moves or renumbers vertices must relink the faces or set those pointers
 * itself.
 */
#include "reduvizuz/bodies/join_split.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "reduvizuz/reduvizuz_state.h"

namespace {

// The counts come in as 64-bit so that a sum of 32-bit counts cannot wrap before the comparison. A
// count equal to the cap still passes.
bool overCap(int64_t vertices, int64_t faces) { return vertices > genSizeCap || faces > genSizeCap; }

MeshObject* joinMeshes(const MeshObject* a, const MeshObject* b, bool reverseA)
{
    const int64_t nv = int64_t(a->vertexCount) + b->vertexCount, nf = int64_t(a->faceCount) + b->faceCount;
    if (overCap(nv, nf))
        return nullptr;
    MeshObject* out = new MeshObject;
    meshAllocArrays(out, int32_t(nv), int32_t(nf));
    int32_t at = 0;
    for (const MeshObject* m : {a, b})
        for (int32_t i = 0; i < m->vertexCount; ++i, ++at) {
            out->vertices[at].position = m->vertices[i].position;
            out->vertices[at].normal = m->vertices[i].normal;
            out->vertices[at].uv = m->vertices[i].uv;
        }
    at = 0;
    for (const MeshObject* m : {a, b}) {
        const int32_t base = m == a ? 0 : a->vertexCount;
        const bool reverse = reverseA && m == a;
        for (int32_t i = 0; i < m->faceCount; ++i, ++at) {
            const MeshFace& f = m->faces[i];
            MeshFace& g = out->faces[at];
            if (reverse) {
                // Swapping corners 1 and 2 turns the winding, and the normal is negated with it so
                // that both still agree on the facing side.
                faceSetVertexIndices(g, f.v0 + base, f.v2 + base, f.v1 + base);
                g.normal = Vec3{-f.normal.x, -f.normal.y, -f.normal.z};
            } else {
                faceSetVertexIndices(g, f.v0 + base, f.v1 + base, f.v2 + base);
                g.normal = f.normal;
            }
            g.texture = f.texture;
            g.texture2 = f.texture2;
            g.origin0 = f.origin0;
            g.tag = f.tag;
            g.faceByte = f.faceByte;
        }
    }
    meshRelinkFaceVertices(out);
    return out;
}

// The parts of an object every new mesh of a face operation takes from its source.
void carryObject(MeshObject* to, const MeshObject* from)
{
    meshCopySettings(to, from);
    meshCopyName(to, from);
    to->text = meshCopyText(from);
    // The bounds are taken over, not recomputed. That holds as long as the new mesh's vertices lie
    // on positions the source already has, as the twins of genDoubleMarkedFaces do.
    to->boundsMin = from->boundsMin;
    to->boundsMax = from->boundsMax;
    to->boundsCentre = from->boundsCentre;
    std::memcpy(to->worldBounds, from->worldBounds, sizeof(to->worldBounds));
}

// Stores the bit pattern of the float, not a converted number, so a reader of aux2 has to copy the
// bits back the same way.
void setAuxFloat(MeshVertex& v, float d) { std::memcpy(&v.aux2, &d, 4); }

Vec3 lerp3(const Vec3& a, const Vec3& b, float t)
{
    return Vec3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

} // namespace

MeshObject* meshJoin(const MeshObject* a, const MeshObject* b) { return joinMeshes(a, b, false); }

MeshObject* meshJoinReversed(const MeshObject* a, const MeshObject* b) { return joinMeshes(a, b, true); }

// Only capacity grows: vertexCount and faceCount keep their values, and a negative extra counts as
// zero. The size test comes before the first allocation, so a refusal leaves the mesh untouched.
// After a success, pointers and references a caller held into the old arrays are dangling.
bool meshReserveSplits(MeshObject* mesh, int32_t extraVertices, int32_t extraFaces)
{
    const int64_t nv = int64_t(mesh->vertexCount) + std::max(0, extraVertices);
    const int64_t nf = int64_t(mesh->faceCount) + std::max(0, extraFaces);
    if (overCap(nv, nf))
        return false;
    MeshVertex* vertices = new MeshVertex[size_t(nv)]();
    MeshFace* faces = nf > 0 ? new MeshFace[size_t(nf)]() : nullptr;
    std::copy(mesh->vertices, mesh->vertices + mesh->vertexCount, vertices);
    if (mesh->faceCount > 0)
        std::copy(mesh->faces, mesh->faces + mesh->faceCount, faces);
    delete[] mesh->vertices;
    delete[] mesh->faces;
    mesh->vertices = vertices;
    mesh->faces = faces;
    meshRelinkFaceVertices(mesh);
    return true;
}

// Measures the corners' signed distances from the plane, finds the corner that is alone on its
// side and cuts the two edges leaving it. The test runs on worldPosition and worldNormal, which
// must be current in both meshes; position and uv just follow the ratio found there.
void meshSplitFaceByPlane(MeshObject* mesh, int32_t f, const MeshObject* cutter, int32_t g, float sign)
{
    if (f < 0 || f >= mesh->faceCount || g < 0 || g >= cutter->faceCount)
        return;
    const MeshFace& cut = cutter->faces[g];
    if (cut.v0 < 0 || cut.v0 >= cutter->vertexCount)
        return;
    const Vec3 n = cut.worldNormal;
    const float offset = vec3Dot(n, cutter->vertices[cut.v0].worldPosition);
    MeshFace& face = mesh->faces[f];
    const int32_t c[3] = {face.v0, face.v1, face.v2};
    float d[3];
    for (int k = 0; k < 3; ++k) {
        if (c[k] < 0 || c[k] >= mesh->vertexCount)
            return;
        d[k] = vec3Dot(n, mesh->vertices[c[k]].worldPosition) - offset;
        // Written before the tests below, so a face that ends up whole leaves its distances behind
        // too. Faces sharing a vertex share this slot, and the last face handled wins.
        setAuxFloat(mesh->vertices[c[k]], d[k]);
    }
    // The threshold sits off the plane on the side sign picks. It decides which corners count as
    // beyond, while the crossing points are still measured to the plane itself.
    float w = sign * tolFine();
    int beyond = 0;
    for (float x : d)
        beyond += x > w ? 1 : 0;
    if (beyond == 0 || beyond == 3)
        return;
    // With two corners beyond, negating distances and threshold makes the remaining corner the one
    // beyond, so one case covers both. For w = 0.01, distances 0.5, 0.3, -0.2 become -0.5, -0.3,
    // 0.2 with w = -0.01, and corner 2 is the lone one. The crossing ratios do not change.
    if (beyond == 2) {
        for (float& x : d)
            x = -x;
        w = -w;
    }
    int lone = 0;
    while (!(d[lone] > w))
        ++lone;
    const int n1 = (lone + 1) % 3, n2 = (lone + 2) % 3;
    // A plane that only touches the face (through a corner or along an edge) leaves it whole.
    const float tol = std::fabs(w);
    if (!(std::fabs(d[lone]) > tol) || (std::fabs(d[n1]) <= tol && std::fabs(d[n2]) <= tol))
        return;
    // A corner just inside w would put its crossing past the corner: the new vertex stays on the edge.
    auto crossing = [&](int other) {
        const float den = d[lone] - d[other];
        return den == 0.0f ? 0.0f : std::clamp(d[lone] / den, 0.0f, 1.0f);
    };
    // This reference and the one to the face stay valid through the appends below only because the
    // arrays already have room and are not reallocated.
    const MeshVertex& L = mesh->vertices[c[lone]];
    const int32_t va = mesh->vertexCount, vb = mesh->vertexCount + 1;
    for (int k = 0; k < 2; ++k) {
        const MeshVertex& o = mesh->vertices[c[k == 0 ? n1 : n2]];
        // Distances 0.3 at the lone corner and -0.1 at the other give t = 0.3 / 0.4 = 0.75, three
        // quarters of the way towards the other corner.
        const float t = crossing(k == 0 ? n1 : n2);
        // Fields that are not interpolated, the normal among them, come from the lone corner.
        MeshVertex nv = L;
        nv.position = lerp3(L.position, o.position, t);
        nv.worldPosition = lerp3(L.worldPosition, o.worldPosition, t);
        nv.uv = Vec2{L.uv.x + (o.uv.x - L.uv.x) * t, L.uv.y + (o.uv.y - L.uv.y) * t};
        nv.mark = 0;
        nv.aux = 0;
        setAuxFloat(nv, 0.0f);
        mesh->vertices[mesh->vertexCount++] = nv;
    }
    // The split face stays in the array; tag 0 tells it apart from its three pieces, which get tag
    // 1.
    face.tag = 0;
    const MeshFace source = face;
    // The first triangle is the tip at the lone corner; the other two halve the remaining quad
    // along the line from va to n2. Since n1 and n2 follow the lone corner cyclically, the pieces
    // keep the winding of the face.
    const int32_t tri[3][3] = {{c[lone], va, vb}, {va, c[n1], c[n2]}, {va, c[n2], vb}};
    for (const auto& t : tri) {
        MeshFace nf = source;
        faceSetVertexIndices(nf, t[0], t[1], t[2]);
        nf.p0 = &mesh->vertices[t[0]];
        nf.p1 = &mesh->vertices[t[1]];
        nf.p2 = &mesh->vertices[t[2]];
        nf.tag = 1;
        mesh->faces[mesh->faceCount++] = nf;
    }
}

MeshObject* genDoubleMarkedFaces(const MeshObject* mesh)
{
    const int32_t nv = mesh->vertexCount, nf = mesh->faceCount;
    // Per source vertex: -1 when no marked face uses it, 0 once one does, and then the index of
    // its duplicate. Marked faces that share a vertex share its duplicate, so the reversed side
    // stays connected.
    std::vector<int32_t> twin(size_t(nv), -1);
    int32_t marked = 0;
    for (int32_t i = 0; i < nf; ++i) {
        const MeshFace& f = mesh->faces[i];
        if (f.mark == 0)
            continue;
        ++marked;
        for (int32_t c : {f.v0, f.v1, f.v2})
            if (c >= 0 && c < nv)
                twin[size_t(c)] = 0;
    }
    if (marked == 0)
        return meshClone(mesh);
    int32_t dup = 0;
    // With 4 vertices and one marked face on 0, 1, 2 the duplicates become 4, 5, 6, and the
    // reversed face is 4, 6, 5.
    for (int32_t j = 0; j < nv; ++j)
        if (twin[size_t(j)] == 0)
            twin[size_t(j)] = nv + dup++;
    if (overCap(int64_t(nv) + dup, int64_t(nf) + marked))
        return nullptr;
    MeshObject* out = new MeshObject;
    meshAllocArrays(out, nv + dup, nf + marked);
    out->morphKeyCount = mesh->morphKeyCount;
    for (int32_t k = 0; k < mesh->morphKeyCount; ++k)
        out->morphKeys[k] = new MorphKeyEntry[size_t(nv + dup)];
    for (int32_t j = 0; j < nv; ++j) {
        MeshVertex& v = out->vertices[j];
        v = mesh->vertices[j];
        v.aux = 0;
        v.mark = 0;
        for (int32_t k = 0; k < mesh->morphKeyCount; ++k)
            out->morphKeys[k][j] = mesh->morphKeys[k][j];
        const int32_t t = twin[size_t(j)];
        if (t < 0)
            continue;
        // Copied after aux and mark were cleared, so the twin differs from its original in aux
        // alone.
        out->vertices[t] = v;
        out->vertices[t].aux = 1;
        // The twin takes its original's morph keys, so both sides move together when the mesh
        // morphs.
        for (int32_t k = 0; k < mesh->morphKeyCount; ++k)
            out->morphKeys[k][t] = mesh->morphKeys[k][j];
    }
    int32_t at = nf;
    for (int32_t i = 0; i < nf; ++i) {
        const MeshFace& f = mesh->faces[i];
        MeshFace& g = out->faces[i];
        g = f;
        g.tag = 0;
        g.mark = 0;
        auto twinOf = [&](int32_t c) { return c >= 0 && c < nv ? twin[size_t(c)] : -1; };
        if (f.mark == 0 || twinOf(f.v0) < 0 || twinOf(f.v1) < 0 || twinOf(f.v2) < 0)
            continue;
        MeshFace& back = out->faces[at++];
        back = f;
        faceSetVertexIndices(back, twin[size_t(f.v0)], twin[size_t(f.v2)], twin[size_t(f.v1)]);
        back.tag = 0;
        back.mark = 1;
    }
    // Marked faces with a corner out of range got no twin, so fewer faces may be filled than were
    // allocated.
    out->faceCount = at;
    meshRelinkFaceVertices(out);
    // The reversed faces and their vertices still carry normals copied from the front.
    meshCalculateNormals(out, -1);
    out->changed = 1;
    carryObject(out, mesh);
    return out;
}

// Gives a wrapped corner a vertex of its own, because lowering the shared one would shift the
// texture on neighbouring faces. A return of 0 can also mean that there were no faces or that the
// size test failed.
int32_t meshFixWrappedUV(MeshObject* mesh)
{
    const int32_t nv = mesh->vertexCount, nf = mesh->faceCount;
    if (nf <= 0)
        return 0;
    // The test assumes the worst case of three copies per face, so a mesh near the cap can be
    // refused although it needs few copies.
    if (overCap(int64_t(nv) + 3 * int64_t(nf), nf))
        return 0;
    const int32_t morphKeys = mesh->morphKeyCount;
    MeshVertex* grown = new MeshVertex[size_t(nv) + 3 * size_t(nf)]();
    std::copy(mesh->vertices, mesh->vertices + nv, grown);
    delete[] mesh->vertices;
    mesh->vertices = grown;
    // The final vertex count is not known yet, so the morph keys grow in vectors, one entry for
    // each vertex appended, and are written back to exact arrays at the end.
    std::vector<std::vector<MorphKeyEntry>> keys(static_cast<size_t>(morphKeys));
    for (int32_t k = 0; k < morphKeys; ++k)
        keys[size_t(k)].assign(mesh->morphKeys[k], mesh->morphKeys[k] + nv);
    int32_t count = nv;
    for (int32_t i = 0; i < nf; ++i) {
        MeshFace& f = mesh->faces[i];
        int32_t* corner[3] = {&f.v0, &f.v1, &f.v2};
        bool valid = true;
        for (int32_t* c : corner)
            valid = valid && *c >= 0 && *c < nv;
        if (!valid)
            continue;
        // The first corner above 0.75 on an axis whose coordinates spread by more than 0.75.
        auto wrapped = [&](auto coordinate) {
            float lo = coordinate(mesh->vertices[*corner[0]]), hi = lo;
            for (int32_t* c : corner) {
                lo = std::min(lo, coordinate(mesh->vertices[*c]));
                hi = std::max(hi, coordinate(mesh->vertices[*c]));
            }
            if (!(hi - lo > 0.75f))
                return -1;
            for (int k = 0; k < 3; ++k)
                if (coordinate(mesh->vertices[*corner[k]]) > 0.75f)
                    return k;
            // A wide spread without a corner above 0.75, such as -0.4 to 0.5, changes nothing.
            return -1;
        };
        // Both axes are judged before a corner is redirected. Corners with u 0.95, 0.1, 0.15
        // spread by 0.85, so the first moves to a copy at -0.05. A corner picked on both axes gets
        // one copy lowered on both.
        const int vCorner = wrapped([](const MeshVertex& v) { return v.uv.y; });
        const int uCorner = wrapped([](const MeshVertex& v) { return v.uv.x; });
        for (int k = 0; k < 3; ++k) {
            if (k != vCorner && k != uCorner)
                continue;
            const int32_t from = *corner[k];
            MeshVertex copy = mesh->vertices[from];
            if (k == vCorner)
                copy.uv.y -= 1.0f;
            if (k == uCorner)
                copy.uv.x -= 1.0f;
            mesh->vertices[count] = copy;
            for (int32_t m = 0; m < morphKeys; ++m)
                keys[size_t(m)].push_back(keys[size_t(m)][size_t(from)]);
            *corner[k] = count++;
        }
    }
    mesh->vertexCount = count;
    for (int32_t k = 0; k < morphKeys; ++k) {
        delete[] mesh->morphKeys[k];
        mesh->morphKeys[k] = new MorphKeyEntry[size_t(count)];
        std::copy(keys[size_t(k)].begin(), keys[size_t(k)].end(), mesh->morphKeys[k]);
    }
    meshRelinkFaceVertices(mesh);
    meshCalculateNormals(mesh, -1);
    return count > nv ? 1 : 0;
}
