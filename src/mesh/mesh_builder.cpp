/*
 * Gathers copies of many meshes' vertices and faces in a builder's two arrays and turns them into
 * one new mesh. The builder's counts double as write positions: an append offsets incoming face
 * indices by the vertices already there, then moves the counts on. Plain appends copy a mesh as it
 * stands; region appends split it into planes or single faces, using the source's marks and aux as
 * scratch. Neighbour indices must be computed before the flood tag can walk them.
 */
#include "mesh/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/topology/face_adjacency.h"

// Overwrites the builder without deleting what it held, so a builder in use must be released
// first.
MeshBuilder* meshBuilderInit(MeshBuilder* builder, int32_t vertexCapacity, int32_t faceCapacity)
{
    vertexCapacity = std::max(vertexCapacity, 0);
    faceCapacity = std::max(faceCapacity, 0);
    // The empty parentheses value-initialise the elements; appendRegion, for one, never writes a
    // vertex's mark, aux or group.
    builder->vertices = new MeshVertex[vertexCapacity]();
    builder->faces = new MeshFace[faceCapacity]();
    builder->vertexCount = 0;
    builder->faceCount = 0;
    builder->vertexCapacity = vertexCapacity;
    builder->faceCapacity = faceCapacity;
    builder->marker = -1;
    return builder;
}

MeshBuilder* meshBuilderInitDefault(MeshBuilder* builder)
{
    return meshBuilderInit(builder, MESH_BUILDER_DEFAULT_VERTICES, MESH_BUILDER_DEFAULT_FACES);
}

void meshBuilderRelease(MeshBuilder* builder)
{
    delete[] builder->vertices;
    delete[] builder->faces;
    builder->vertices = nullptr;
    builder->faces = nullptr;
    builder->vertexCount = builder->faceCount = 0;
    builder->vertexCapacity = builder->faceCapacity = 0;
}

namespace {

enum class Source { Local, World, Transformed };

// The face fields every append carries, indices left to the caller.
void copyFaceFields(MeshFace& to, const MeshFace& from, const Vec3& normal)
{
    to.normal = normal;
    to.tag = from.tag;
    to.mark = from.mark;
    to.texture = from.texture;
    to.texture2 = from.texture2;
    to.ref = from.ref;
    to.origin0 = from.origin0;
    to.origin1 = from.origin1;
    std::memcpy(to.corner, from.corner, sizeof to.corner);
    to.faceByte2 = from.faceByte2;
}

// Copies vertices up to the capacity, then the faces whose corners all fit, each index raised by
// the old vertex count. With room for 10 and 8 used, a mesh of 4 vertices gets two in, at 8 and 9;
// its face (0, 1, 2) would become (8, 9, 10) and is skipped, as 10 was not copied.
void appendPlain(MeshBuilder* b, const MeshObject* mesh, Source source)
{
    // 64-bit, so that adding the source's counts and indices cannot overflow.
    const int64_t v = b->vertexCount;
    for (int32_t i = 0; i < mesh->vertexCount && v + i < b->vertexCapacity; ++i) {
        const MeshVertex& s = mesh->vertices[i];
        MeshVertex& d = b->vertices[v + i];
        d.position = source == Source::Local ? s.position : s.worldPosition;
        d.normal = source == Source::Local ? s.normal : s.worldNormal;
        d.uv = s.uv;
        d.colour = s.colour;
        std::memcpy(d.blendIndices, s.blendIndices, sizeof d.blendIndices);
        d.mark = s.mark;
        d.aux = s.aux;
        if (source != Source::Transformed)
            d.group = s.group;
    }
    for (int32_t k = 0; k < mesh->faceCount && b->faceCount < b->faceCapacity; ++k) {
        const MeshFace& s = mesh->faces[k];
        const int64_t a = v + s.v0, c1 = v + s.v1, c2 = v + s.v2;
        if (a >= b->vertexCapacity || c1 >= b->vertexCapacity || c2 >= b->vertexCapacity)
            continue;
        MeshFace& d = b->faces[b->faceCount++];
        faceSetVertexIndices(d, int32_t(a), int32_t(c1), int32_t(c2));
        copyFaceFields(d, s, source == Source::Local ? s.normal : s.worldNormal);
    }
    b->vertexCount = int32_t(std::min<int64_t>(b->vertexCapacity, v + mesh->vertexCount));
}

// Appends the region's faces with vertices of their own (in source index order); a region that does
// not fit whole is dropped. Vertex marks are 0 on entry; the region's vertices keep mark 1 until the
// next region clears them. shiftUv moves the texture coordinates by whole units (faces apart).
void appendRegion(MeshBuilder* b, MeshObject* mesh, const std::vector<int32_t>& faces, std::vector<int32_t>& verts,
                  bool shiftUv)
{
    // verts still lists the previous region's vertices, so the marks are reset without a pass over
    // the whole mesh.
    for (int32_t i : verts)
        mesh->vertices[i].mark = 0;
    verts.clear();
    for (int32_t k : faces) {
        const MeshFace& f = mesh->faces[k];
        for (int32_t i : {f.v0, f.v1, f.v2})
            if (mesh->vertices[i].mark == 0) {
                mesh->vertices[i].mark = 1;
                verts.push_back(i);
            }
    }
    std::sort(verts.begin(), verts.end());
    // Checked before anything is written, so a dropped region leaves the builder unchanged and a
    // smaller one after it may still go in.
    if (b->vertexCount + int64_t(verts.size()) > b->vertexCapacity || b->faceCount + int64_t(faces.size()) > b->faceCapacity)
        return;
    float du = 0, dv = 0;
    if (shiftUv) {
        float minU = 10000000.0f, minV = 10000000.0f;
        for (int32_t i : verts) {
            minU = std::min(minU, mesh->vertices[i].uv.x);
            minV = std::min(minV, mesh->vertices[i].uv.y);
        }
        // A least u of 2.3 gives du = 3 and moves that vertex to -0.7; whole steps leave a
        // repeating texture looking the same.
        du = std::trunc(minU) + 1.0f;
        dv = std::trunc(minV) + 1.0f;
    }
    for (int32_t i : verts) {
        MeshVertex& s = mesh->vertices[i];
        // aux carries the vertex's new builder index to the face loop below. It holds for this
        // region only: a vertex shared by two planes gets a copy in each.
        s.aux = b->vertexCount;
        MeshVertex& d = b->vertices[b->vertexCount++];
        d.position = s.position;
        d.normal = s.normal;
        d.uv = {s.uv.x - du, s.uv.y - dv};
        std::memcpy(d.blendIndices, s.blendIndices, sizeof d.blendIndices);
        d.colour = s.colour;
    }
    for (int32_t k : faces) {
        const MeshFace& s = mesh->faces[k];
        MeshFace& d = b->faces[b->faceCount++];
        d = s;
        faceSetVertexIndices(d, mesh->vertices[s.v0].aux, mesh->vertices[s.v1].aux, mesh->vertices[s.v2].aux);
    }
}

// Starts a region at the first face whose mark is still 0. Each round marks at least that face,
// whether the region was appended or dropped, so the loop ends.
void appendRegions(MeshBuilder* b, MeshObject* mesh, bool byPlanes)
{
    for (int32_t k = 0; k < mesh->faceCount; ++k)
        mesh->faces[k].mark = 0;
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        mesh->vertices[i].mark = 0;
    std::vector<int32_t> faces, verts;
    int32_t next = 0;
    for (int32_t region = 1;; ++region) {
        while (next < mesh->faceCount && mesh->faces[next].mark != 0)
            ++next;
        if (next >= mesh->faceCount)
            return;
        // Face marks are 16 bits: an appended region's faces become -1 so that region numbers may
        // wrap past 32767 without meeting an earlier region.
        const int16_t mark = int16_t(1 + (region - 1) % 32767);
        faces.clear();
        if (byPlanes) {
            meshMarkCoplanarFaces(mesh, next, mark);
            // Puts the starting face in its own region whatever the call marked; left at 0, it
            // would be picked again for ever.
            mesh->faces[next].mark = mark;
            for (int32_t k = next; k < mesh->faceCount; ++k) // every face before next is marked already
                if (mesh->faces[k].mark == mark)
                    faces.push_back(k);
        } else {
            faces.push_back(next);
        }
        appendRegion(b, mesh, faces, verts, !byPlanes);
        for (int32_t k : faces)
            mesh->faces[k].mark = -1;
    }
}

} // namespace

void meshBuilderAppendLocal(MeshBuilder* builder, const MeshObject* mesh) { appendPlain(builder, mesh, Source::Local); }
void meshBuilderAppendWorld(MeshBuilder* builder, const MeshObject* mesh) { appendPlain(builder, mesh, Source::World); }

// Vectors are rows here: the translation sits in elements 12 to 14 and is added to positions only.
// Normals are not renormalised, so a matrix that scales by 2 turns unit normals into length 2. The
// mesh's previous world positions and normals are lost.
void meshBuilderAppendTransformed(MeshBuilder* builder, MeshObject* mesh, const Mat4& m)
{
    const float* a = m.m;
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        MeshVertex& v = mesh->vertices[i];
        const Vec3 p = v.position, n = v.normal;
        v.worldPosition = {p.x * a[0] + p.y * a[4] + p.z * a[8] + a[12], p.x * a[1] + p.y * a[5] + p.z * a[9] + a[13],
                           p.x * a[2] + p.y * a[6] + p.z * a[10] + a[14]};
        v.worldNormal = {n.x * a[0] + n.y * a[4] + n.z * a[8], n.x * a[1] + n.y * a[5] + n.z * a[9],
                         n.x * a[2] + n.y * a[6] + n.z * a[10]};
    }
    appendPlain(builder, mesh, Source::Transformed);
}

void meshBuilderAppendByPlanes(MeshBuilder* builder, MeshObject* mesh) { appendRegions(builder, mesh, true); }
void meshBuilderAppendFacesApart(MeshBuilder* builder, MeshObject* mesh) { appendRegions(builder, mesh, false); }

// The caller owns the result. Neighbour indices and world fields are not carried over.
MeshObject* meshBuilderToMesh(const MeshBuilder* b)
{
    MeshObject* mesh = meshObjectInit(new MeshObject);
    meshAllocArrays(mesh, b->vertexCount, b->faceCount);
    for (int32_t i = 0; i < b->vertexCount; ++i) {
        const MeshVertex& s = b->vertices[i];
        MeshVertex& d = mesh->vertices[i];
        d.position = s.position;
        d.normal = s.normal;
        d.uv = s.uv;
        d.mark = s.mark;
        d.aux = s.aux;
        d.group = s.group;
        d.colour = s.colour;
        std::memcpy(d.blendIndices, s.blendIndices, sizeof d.blendIndices);
    }
    for (int32_t k = 0; k < b->faceCount; ++k) {
        const MeshFace& s = b->faces[k];
        MeshFace& d = mesh->faces[k];
        faceSetVertexIndices(d, s.v0, s.v1, s.v2);
        copyFaceFields(d, s, s.normal);
    }
    mesh->position = {0, 0, 0};
    mesh->rotation = {0, 0, 0};
    meshRelinkFaceVertices(mesh);
    return mesh;
}

// Points p0, p1 and p2 into the builder's own vertex array, so they are good only until
// meshBuilderRelease deletes it.
void meshBuilderRelinkFaceVertices(MeshBuilder* b)
{
    for (int32_t k = 0; k < b->faceCount; ++k) {
        MeshFace& f = b->faces[k];
        f.p0 = &b->vertices[f.v0];
        f.p1 = &b->vertices[f.v1];
        f.p2 = &b->vertices[f.v2];
    }
}

namespace {

// Edge e runs from corner e to the next one round, so edge 2 of face (4, 7, 9) is 9 to 4.
void faceEdge(const MeshFace& f, int e, int32_t& a, int32_t& c)
{
    const int32_t v[3] = {f.v0, f.v1, f.v2};
    a = v[e];
    c = v[(e + 1) % 3];
}

// The edge of face l (last match wins) that runs from a to b, or -1.
int matchingEdge(const MeshFace& l, int32_t a, int32_t b)
{
    int found = -1;
    for (int e = 0; e < 3; ++e) {
        int32_t p, q;
        faceEdge(l, e, p, q);
        if (p == a && q == b)
            found = e;
    }
    return found;
}

// Looks for a face holding the edge in the opposite direction, as two faces wound the same way do:
// edge 0 of (0, 1, 2) is 0 to 1, and (1, 0, 3) matches with 1 to 0. It scans the faces on each
// call without reading stored neighbours; the lowest index wins.
int32_t neighbourAlong(const MeshBuilder* b, int32_t k, int e)
{
    if (k < 0 || k >= b->faceCount)
        return -1;
    int32_t a, c;
    faceEdge(b->faces[k], e, a, c);
    // The face across the edge may hold it at any of its three edge positions.
    for (int32_t i = 0; i < b->faceCount; ++i)
        if (i != k && matchingEdge(b->faces[i], c, a) >= 0)
            return i;
    return -1;
}

} // namespace

// -2 means not yet decided and -1 an open edge. A match is stored on both faces at once, so the
// partner's edge is skipped when its turn comes. An open edge costs a scan of all faces, so the
// time can grow with the square of the face count.
void meshBuilderComputeNeighbours(MeshBuilder* b)
{
    // Has to finish first, because the search also writes into faces ahead of the current one.
    for (int32_t k = 0; k < b->faceCount; ++k)
        for (int e = 0; e < 3; ++e)
            faceSetNeighbour(b->faces[k], e, -2);
    for (int32_t k = 0; k < b->faceCount; ++k)
        for (int e = 0; e < 3; ++e) {
            if (faceNeighbour(b->faces[k], e) != -2)
                continue;
            int32_t a, c;
            faceEdge(b->faces[k], e, a, c);
            int32_t found = -1;
            for (int32_t l = 0; l < b->faceCount && found < 0; ++l) {
                if (l == k)
                    continue;
                const int m = matchingEdge(b->faces[l], c, a);
                if (m >= 0) {
                    found = l;
                    faceSetNeighbour(b->faces[l], m, k);
                }
            }
            faceSetNeighbour(b->faces[k], e, found);
        }
}

int32_t meshBuilderNeighbourEdge0(const MeshBuilder* b, int32_t face) { return neighbourAlong(b, face, 0); }
int32_t meshBuilderNeighbourEdge1(const MeshBuilder* b, int32_t face) { return neighbourAlong(b, face, 1); }
int32_t meshBuilderNeighbourEdge2(const MeshBuilder* b, int32_t face) { return neighbourAlong(b, face, 2); }

// Walks the stored neighbours depth first. tag must not be 0: the written tag is what keeps a face
// from being entered twice, so with 0 the walk could go round for ever. start may differ from
// seed, which only supplies the reference normal.
void meshBuilderFloodTag(MeshBuilder* b, int32_t start, int32_t seed, int32_t tag)
{
    if (seed < 0 || seed >= b->faceCount)
        return;
    const Vec3 n = b->faces[seed].normal;
    std::vector<int32_t> stack{start};
    while (!stack.empty()) {
        int32_t s = stack.back();
        stack.pop_back();
        // Entries 0 and 1 are branches; entry 2 continues the same walk.
        while (s >= 0 && s < b->faceCount) {
            MeshFace& f = b->faces[s];
            // Compares with the seed's normal and not the previous face's, so small bends along a
            // curved surface cannot add up. A NaN normal also stops the walk.
            if (f.tag != 0 || !(vec3Dot(n, f.normal) > 1.0f - tolMedium()))
                break;
            f.tag = tag;
            const int32_t n0 = faceNeighbour(f, 0), n1 = faceNeighbour(f, 1);
            if (n1 != -1)
                stack.push_back(n1);
            if (n0 != -1)
                stack.push_back(n0);
            s = faceNeighbour(f, 2);
        }
    }
}
