/*
 * Fills vertex and index buffers from a mesh in three shapes: the plain mesh, a volume with a quad
 * on each edge plus reversed caps, and quads along crease edges only. For the two edge shapes,
 * vertices at the same place are first merged so that faces pair up across split corners, and each
 * buffer vertex can record its source vertex and face. In that record a negative face number ~f
 * means face f with its normal reversed. Each builder allocates first, then maps, writes and
 * unmaps; morph keys get their own streams with the same vertex numbering as the base.
 */
#include "device/buffers/mesh_buffers.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_reads.h"
#include "device/buffers/vertex_formats.h"
#include "foundation/lists/edge_list.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "mesh/mesh_record.h"
#include "mesh/tolerances.h"

namespace {

Vec3 negated(const Vec3& v) { return Vec3{-v.x, -v.y, -v.z}; }

int32_t keyStreamsFor(const MeshObject* mesh, int32_t flags) {
    // FORMAT_KEYS decides alone whether there are key streams; FORMAT_MORPH only raises their
    // number from one to one per morph key.
    if (!(flags & FORMAT_KEYS)) return 0;
    return flags & FORMAT_MORPH ? mesh->morphKeyCount : 1;
}

// Face numbers of directed edges a -> b (the first face to have each), found by hashing.
class DirectedEdges {
public:
    explicit DirectedEdges(int32_t expected) {
        // The size is a power of two, so the mask can wrap indices, and at least twice the
        // expected edges, so an empty entry remains to end each search. For 36 directed edges it
        // grows 16, 32, 64, 128, since 64 is below 72.
        size_t size = 16;
        while (size < size_t(expected) * 2) size *= 2;
        keys_.assign(size, EMPTY);
        faces_.assign(size, -1);
        mask_ = size - 1;
    }
    // The face recorded for a -> b, or -1.
    int32_t find(int32_t a, int32_t b) const {
        uint64_t key = pack(a, b);
        // Linear probing: entries are not removed, so reaching an empty one proves the edge was
        // not recorded.
        for (size_t at = hash(key);; at = (at + 1) & mask_) {
            if (keys_[at] == key) return faces_[at];
            if (keys_[at] == EMPTY) return -1;
        }
    }
    // Records f for a -> b unless a face is recorded already.
    void add(int32_t a, int32_t b, int32_t f) {
        uint64_t key = pack(a, b);
        size_t at = hash(key);
        while (keys_[at] != EMPTY && keys_[at] != key) at = (at + 1) & mask_;
        // A key already present keeps its first face, which gives edges shared by more than two
        // faces a fixed outcome that depends on face order.
        if (keys_[at] == EMPTY) {
            keys_[at] = key;
            faces_[at] = f;
        }
    }

private:
    // This is also the value of pack(-1, -1), so that pair cannot be stored. meshEdges drops faces
    // with equal corners, so both ends of an edge are not -1 there.
    static constexpr uint64_t EMPTY = ~uint64_t(0);
    // The step through uint32_t stops a negative b from extending its sign bits over the half that
    // holds a.
    static uint64_t pack(int32_t a, int32_t b) { return uint64_t(uint32_t(a)) << 32 | uint32_t(b); }
    size_t hash(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> 17) & mask_; }

    std::vector<uint64_t> keys_;
    std::vector<int32_t> faces_;
    size_t mask_ = 0;
};

// The direction a to b is that of face1's corners; face2 runs the same edge from b to a and is -1
// on an open border.
struct Edge {
    int32_t a, b, face1, face2;
};

// Each vertex's first copy: the first vertex within the geometry's fine tolerance of it, in the base
// positions and in every morph key. A mesh that splits its corners for their own normals or uvs (a
// cube's faces, a sphere's seam) still closes across them: its faces' edges pair up, and no side of
// the volume lies over another. Two sides drawn over each other with their diagonals the other way
// round do not cancel where they meet a surface (the two depths differ in their last bits there),
// which left lit specks inside the shadows.
std::vector<int32_t> firstCopies(const MeshObject* mesh) {
    const int32_t n = mesh->vertexCount;
    std::vector<int32_t> first(static_cast<size_t>(n), 0);
    const float epsilon = tolFine();
    const auto near = [epsilon](const Vec3& p, const Vec3& q) {
        return vec3Length(Vec3{p.x - q.x, p.y - q.y, p.z - q.z}) < epsilon;
    };
    const auto same = [&](int32_t i, int32_t k) {
        if (!near(mesh->vertices[i].position, mesh->vertices[k].position)) return false;
        // Copies must stay together in each key too, or merging them would tie together vertices
        // that a morph pulls apart. Missing keys are skipped.
        for (int32_t m = 0; m < mesh->morphKeyCount && m < MESH_MAX_MORPH_KEYS; ++m)
            if (mesh->morphKeys[m] && !near(mesh->morphKeys[m][i].position, mesh->morphKeys[m][k].position)) return false;
        return true;
    };
    // First copies by cells twice the tolerance wide: a copy lies in the vertex's cell or a neighbour.
    const double cell = 2.0 * double(epsilon > 0.0f ? epsilon : 1e-6f);
    // A place past any cell number (or not a number) goes to cell 0; the distance test still decides.
    const auto cellOf = [cell](float v) {
        // The limits are tested before the cast because converting an out-of-range double to an
        // integer is undefined. NaN fails both comparisons and takes cell 0 as well.
        const double q = std::floor(double(v) / cell);
        return q > -9.0e18 && q < 9.0e18 ? int64_t(q) : int64_t(0);
    };
    // Different cells may share a key. That only adds candidates, since same() compares the real
    // positions before anything is merged.
    const auto key = [](int64_t x, int64_t y, int64_t z) {
        return uint64_t(x) * 0x9E3779B97F4A7C15ull ^ uint64_t(y) * 0xC2B2AE3D27D4EB4Full ^ uint64_t(z);
    };
    std::unordered_map<uint64_t, std::vector<int32_t>> byCell;
    byCell.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const Vec3& p = mesh->vertices[i].position;
        const int64_t cx = cellOf(p.x), cy = cellOf(p.y), cz = cellOf(p.z);
        first[size_t(i)] = i;
        // The search covers the 27 cells around the vertex and stops after the first one with a
        // match; within that cell's list the lowest index is taken.
        for (int64_t dx = -1; dx <= 1 && first[size_t(i)] == i; ++dx)
            for (int64_t dy = -1; dy <= 1 && first[size_t(i)] == i; ++dy)
                for (int64_t dz = -1; dz <= 1 && first[size_t(i)] == i; ++dz) {
                    const auto found = byCell.find(key(cx + dx, cy + dy, cz + dz));
                    if (found == byCell.end()) continue;
                    for (int32_t k : found->second)
                        if (same(i, k) && (first[size_t(i)] == i || k < first[size_t(i)])) first[size_t(i)] = k;
                }
        // Only first copies enter the cells, so a copy refers directly to a vertex that is its own
        // first copy, and one lookup is enough.
        if (first[size_t(i)] == i) byCell[key(cx, cy, cz)].push_back(i);
    }
    return first;
}

// The edges of the mesh in order of first appearance, between first copies of its vertices, each
// with the first face having a -> b and the first having b -> a (-1 when none). Faces with two equal
// corners add nothing.
std::vector<Edge> meshEdges(const MeshObject* mesh) {
    DirectedEdges directed(3 * mesh->faceCount);
    std::vector<Edge> edges;
    // In a closed mesh each edge is shared by two faces, giving 3/2 edges per face; 12 triangles
    // give 18, plus a little room. The vector still grows for open meshes.
    edges.reserve(size_t(mesh->faceCount) * 3 / 2 + 3);
    const std::vector<int32_t> first = firstCopies(mesh);
    // Corner numbers outside the mesh pass through unchanged; VolumeWriter::vertex drops them
    // later.
    const auto copy = [&](int32_t v) { return v >= 0 && v < mesh->vertexCount ? first[size_t(v)] : v; };
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        const MeshFace& face = mesh->faces[f];
        int32_t v[3] = {copy(face.v0), copy(face.v1), copy(face.v2)};
        if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) continue;
        for (int32_t k = 0; k < 3; ++k) {
            int32_t a = v[k], b = v[(k + 1) % 3];
            if (directed.find(a, b) >= 0) continue;
            // An edge is listed only if neither direction was seen before. Faces (0,1,2) and
            // (2,1,3) list 0-1, 1-2, 2-0, 1-3 and 3-2: the second face's 2 to 1 is recorded but
            // adds no edge.
            if (directed.find(b, a) < 0) edges.push_back(Edge{a, b, -1, -1});
            directed.add(a, b, f);
        }
    }
    // The faces are filled in after the whole pass, because the face on the other side of an edge
    // may come later in the mesh.
    for (Edge& e : edges) {
        e.face1 = directed.find(e.a, e.b);
        e.face2 = directed.find(e.b, e.a);
    }
    return edges;
}

// Positions come from the mesh vertices (or, for a key, the key's positions); normals from the face
// normals as they stand.
struct VolumeWriter {
    // Writes go to whichever stream of the buffer is mapped, so the caller maps the base or the
    // key stream before using the writer, and passes the matching key.
    EffectBuffer& buffer;
    const MeshObject* mesh;
    const MorphKeyEntry* key;  // null: the base positions
    int32_t flags;

    void vertex(int32_t i, int32_t v, const Vec3* normal, float u, float w) {
        // A corner outside the mesh leaves its buffer vertex unwritten, but the numbering of the
        // others does not shift.
        if (!devVertexInMesh(mesh, v)) return;
        devBufferSetPositionFrom(buffer, i, devXyz(key ? key[v].position : mesh->vertices[v].position));
        devBufferSetUv(buffer, i, u, w);
        if (normal && flags & FORMAT_NORMAL) devBufferSetNormal(buffer, i, devXyz(*normal));
        // Blend weights and bones are written with the base stream only; a key supplies positions,
        // uvs and normals.
        if (!key && flags & FORMAT_SKINNED) devBufferSetBlendFrom(buffer, i, mesh->vertices[v]);
    }

    void edges(const std::vector<Edge>& list) {
        for (size_t e = 0; e < list.size(); ++e) {
            const Edge& edge = list[e];
            int32_t first = 4 * int32_t(e);
            // face1 is a real face here, because meshEdges records a to b for the same face that
            // lists the edge.
            Vec3 n1 = mesh->faces[edge.face1].normal;
            Vec3 n2 = edge.face2 >= 0 ? mesh->faces[edge.face2].normal : negated(n1);
            // The first coordinate is 0 only on the far pair of an open edge, which has no second
            // face and borrows the reversed normal of the first. The second coordinate is 0 on
            // sides and 1 on caps.
            float c = edge.face2 >= 0 ? 1.0f : 0.0f;
            vertex(first, edge.a, &n1, 1, 0);
            vertex(first + 1, edge.b, &n1, 1, 0);
            vertex(first + 2, edge.b, &n2, c, 0);
            vertex(first + 3, edge.a, &n2, c, 0);
        }
    }

    void caps(int32_t capFirstVertex) {
        for (int32_t f = 0; f < mesh->faceCount; ++f) {
            const MeshFace& face = mesh->faces[f];
            // Caps face the opposite way to the mesh's own faces, matching the reversed corner
            // order given to their triangles in devBufferEdges.
            Vec3 n = negated(face.normal);
            int32_t s = capFirstVertex + 3 * f;
            vertex(s, face.v0, &n, 1, 1);
            vertex(s + 1, face.v1, &n, 1, 1);
            vertex(s + 2, face.v2, &n, 1, 1);
        }
    }
};

void allocSources(EffectBuffer& buffer, int32_t count) {
    // At least one element is allocated, so the pointers are not null even for an empty buffer,
    // and the entries start at zero.
    buffer.adjacency = new int32_t[size_t(count > 0 ? count : 1)]();
    buffer.adjacencyFaces = new int32_t[size_t(count > 0 ? count : 1)]();
}

void setSources(EffectBuffer& buffer, int32_t i, int32_t vertex, int32_t face) {
    // Without source arrays this does nothing, which lets devBufferEdges call it for the caps
    // whether or not FORMAT_SOURCES was asked for.
    if (!buffer.adjacency || i < 0 || i >= buffer.vertexCapacity) return;
    buffer.adjacency[i] = vertex;
    buffer.adjacencyFaces[i] = face;
}

// The first face whose welded corners hold a -> b in corner order, or -1.
int32_t weldedFace(const MeshObject* mesh, int32_t a, int32_t b, const int32_t* weld) {
    // a and b must already be weld numbers when a weld table is given, since only the face corners
    // are mapped here. The search is linear over the faces, so calling it per edge costs time in
    // proportion to edges times faces.
    auto w = [&](int32_t v) { return weld && devVertexInMesh(mesh, v) ? weld[v] : v; };
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        const MeshFace& face = mesh->faces[f];
        int32_t c[3] = {w(face.v0), w(face.v1), w(face.v2)};
        for (int32_t k = 0; k < 3; ++k)
            if (c[k] == a && c[(k + 1) % 3] == b) return f;
    }
    return -1;
}

}  // namespace

void devBufferSetBlendFrom(EffectBuffer& buffer, int32_t i, const MeshVertex& vertex) {
    // The four blend weights live in the vertex's colour, so a skinned mesh has no separate colour
    // there.
    const float weights[4] = {vertex.colour.x, vertex.colour.y, vertex.colour.z, vertex.colour.w};
    for (int32_t k = 0; k < 4; ++k) {
        devBufferSetBlendWeight(buffer, i, k, weights[k]);
        devBufferSetBlendBone(buffer, i, k, vertex.blendIndices[k]);
    }
}

// The second uv occupies the first 8 bytes of blendIndices, so one vertex cannot hold both a
// second uv and independent bone numbers. Copying the bytes avoids reading them through a pointer
// of the wrong type.
void meshVertexSecondUv(const MeshVertex& v, float uv[2]) { std::memcpy(uv, v.blendIndices, 8); }

void devBufferSetColourFrom(EffectBuffer& buffer, int32_t i, const MeshVertex& vertex, int32_t flags) {
    if (flags & FORMAT_FIRST_COLOUR) {
        float alpha;
        // The alpha of the first colour is stored as the bits of a float in aux2, so it is copied
        // bitwise and not converted.
        std::memcpy(&alpha, &vertex.aux2, 4);
        devBufferSetColourA(buffer, i, vertex.position2.x, vertex.position2.y, vertex.position2.z, alpha);
    } else {
        devBufferSetColourA(buffer, i, vertex.colour.x, vertex.colour.y, vertex.colour.z, vertex.colour.w);
    }
}

void devBufferFromMesh(EffectBuffer& buffer, const MeshObject* mesh, int32_t flags) {
    if (!mesh) return;
    buffer.grouped = 0;
    buffer.formatFlags = flags;
    // Morphing takes one stream per key, even without FORMAT_KEYS; otherwise a single stream is
    // allocated only when keys and normals are both requested.
    int32_t keys = flags & FORMAT_MORPH ? mesh->morphKeyCount
                   : (flags & FORMAT_KEYS) && (flags & FORMAT_NORMAL) ? 1 : 0;
    devBufferAllocEx(buffer, mesh->vertexCount, 3 * mesh->faceCount, keys);
    devBufferMap(buffer);
    devBufferMapIndices(buffer);
    bool world = flags & FORMAT_WORLD;
    for (int32_t j = 0; j < mesh->vertexCount; ++j) {
        const MeshVertex& v = mesh->vertices[j];
        devBufferSetPositionFrom(buffer, j, devXyz(world ? v.worldPosition : v.position));
        if (flags & FORMAT_VERTEX_UV) {
            devBufferSetUvFrom(buffer, j, &v.uv.x);
            if (flags & FORMAT_UV_PAIR) {
                float uv[2];
                meshVertexSecondUv(v, uv);
                devBufferSetUv1From(buffer, j, uv);
            }
        }
        if (flags & FORMAT_NORMAL) devBufferSetNormal(buffer, j, devXyz(world ? v.worldNormal : v.normal));
        if (flags & FORMAT_COLOUR) devBufferSetColourFrom(buffer, j, v, flags);
        if (flags & FORMAT_SKINNED) devBufferSetBlendFrom(buffer, j, v);
    }
    // The faces (with their corner uvs) go in while the base stream is still the mapped one.
    bool cornerUv = !(flags & FORMAT_VERTEX_UV) && (flags & FORMAT_UV);
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        const MeshFace& face = mesh->faces[f];
        devBufferSetTriangle(buffer, f, face.v0, face.v1, face.v2);
        if (!cornerUv) continue;
        const int32_t corners[3] = {face.v0, face.v1, face.v2};
        for (int32_t k = 0; k < 3; ++k) {
            Vec2 uv = faceCornerUv(face, k);
            // The buffer has one uv per mesh vertex, so where faces share a vertex the last face
            // written decides its uv.
            devBufferSetUvFrom(buffer, corners[k], &uv.x);
        }
    }
    if (flags & FORMAT_MORPH && buffer.keyVertices) {
        for (int32_t i = 0; i < mesh->morphKeyCount && i < buffer.keyCount; ++i) {
            devBufferMapKey(buffer, i);
            const MorphKeyEntry* key = mesh->morphKeys[i];
            // A missing key still has its stream mapped and unmapped, but nothing is written to
            // it.
            for (int32_t j = 0; key && j < mesh->vertexCount; ++j) {
                if (flags & FORMAT_NORMAL) devBufferSetNormal(buffer, j, devXyz(key[j].normal));
                devBufferSetPositionFrom(buffer, j, devXyz(key[j].position));
                devBufferSetUvFrom(buffer, j, &mesh->vertices[j].uv.x);
            }
            devBufferUnmapKey(buffer);
        }
    }
    devBufferUnmap(buffer);
    devBufferUnmapIndices(buffer);
}

void devBufferEdges(EffectBuffer& buffer, MeshObject* mesh, int32_t flags) {
    if (!mesh || mesh->vertexCount <= 0 || mesh->faceCount <= 0) return;
    std::vector<Edge> edges = meshEdges(mesh);
    int32_t edgeCount = int32_t(edges.size());
    // Without caps this count is zero, so the cap loops and index ranges below vanish together.
    int32_t caps = flags & FORMAT_NO_CAPS ? 0 : mesh->faceCount;
    buffer.formatFlags = flags;
    // Each edge takes four vertices and two triangles, each cap three vertices and one triangle. A
    // closed cube of 12 triangles has 18 edges: 72 + 36 = 108 vertices and 108 + 36 = 144 indices.
    int32_t vertices = 4 * edgeCount + 3 * caps;
    devBufferAllocEx(buffer, vertices, 6 * edgeCount + 3 * caps, keyStreamsFor(mesh, flags));
    buffer.edgeCount = edgeCount;
    if (flags & FORMAT_SOURCES) {
        allocSources(buffer, vertices);
        for (int32_t e = 0; e < edgeCount; ++e) {
            const Edge& edge = edges[size_t(e)];
            // An open edge's far pair refers to its only face as reversed: face 5 is stored as -6,
            // matching the negated normal that VolumeWriter writes for it.
            int32_t second = edge.face2 >= 0 ? edge.face2 : ~edge.face1;
            setSources(buffer, 4 * e, edge.a, edge.face1);
            setSources(buffer, 4 * e + 1, edge.b, edge.face1);
            setSources(buffer, 4 * e + 2, edge.b, second);
            setSources(buffer, 4 * e + 3, edge.a, second);
        }
    }
    buffer.capFirstVertex = 4 * edgeCount;
    for (int32_t f = 0; f < caps; ++f) {
        const MeshFace& face = mesh->faces[f];
        int32_t s = buffer.capFirstVertex + 3 * f;
        setSources(buffer, s, face.v0, ~f);
        setSources(buffer, s + 1, face.v1, ~f);
        setSources(buffer, s + 2, face.v2, ~f);
    }

    devBufferMap(buffer);
    VolumeWriter base{buffer, mesh, nullptr, flags};
    base.edges(edges);
    if (caps) base.caps(buffer.capFirstVertex);
    devBufferUnmap(buffer);

    if (flags & FORMAT_MORPH && buffer.keyVertices) {
        // The mesh itself serves as the work area for the keys, so its base positions and normals
        // are parked in the world fields. After a morphing call those world fields hold the base
        // values, and whatever they held before is gone.
        for (int32_t j = 0; j < mesh->vertexCount; ++j) {
            MeshVertex& v = mesh->vertices[j];
            v.worldPosition = v.position;
            v.worldNormal = v.normal;
        }
        for (int32_t f = 0; f < mesh->faceCount; ++f) mesh->faces[f].worldNormal = mesh->faces[f].normal;
        for (int32_t k = 0; k < mesh->morphKeyCount && k < buffer.keyCount; ++k) {
            const MorphKeyEntry* key = mesh->morphKeys[k];
            if (!key) continue;
            devBufferMapKey(buffer, k);
            // The key's positions go into the mesh because faceComputeNormal works on the mesh;
            // the writer then picks up the key's face normals. The edge list is not rebuilt, so
            // vertex i means the same corner in the base and each key.
            for (int32_t j = 0; j < mesh->vertexCount; ++j) mesh->vertices[j].position = key[j].position;
            for (int32_t f = 0; f < mesh->faceCount; ++f) faceComputeNormal(mesh->faces[f], mesh);
            VolumeWriter keyed{buffer, mesh, key, flags};
            keyed.edges(edges);
            if (caps) keyed.caps(buffer.capFirstVertex);
            devBufferUnmapKey(buffer);
        }
        // The base pose must be put back before returning, or the mesh would keep the shape of the
        // last key.
        for (int32_t j = 0; j < mesh->vertexCount; ++j) {
            MeshVertex& v = mesh->vertices[j];
            v.position = v.worldPosition;
            v.normal = v.worldNormal;
        }
        for (int32_t f = 0; f < mesh->faceCount; ++f) mesh->faces[f].normal = mesh->faces[f].worldNormal;
    }

    devBufferMapIndices(buffer);
    for (int32_t e = 0; e < edgeCount; ++e) {
        // Vertices 0 and 3 of an edge lie at a, 1 and 2 at b, so the quad has no area as stored
        // and opens only when the two pairs are moved apart. For edge 0 the triangles are (0,2,1)
        // and (0,3,2).
        devBufferSetTriangle(buffer, 2 * e, 4 * e, 4 * e + 2, 4 * e + 1);
        devBufferSetTriangle(buffer, 2 * e + 1, 4 * e, 4 * e + 3, 4 * e + 2);
    }
    if (caps) {
        buffer.capFirstTriangle = 2 * edgeCount;
        for (int32_t f = 0; f < caps; ++f) {
            int32_t s = buffer.capFirstVertex + 3 * f;
            // The last two corners are swapped against the face's own order, so the cap's winding
            // agrees with its negated normal.
            devBufferSetTriangle(buffer, buffer.capFirstTriangle + f, s, s + 2, s + 1);
        }
    }
    devBufferUnmapIndices(buffer);
}

bool meshIsCreaseEdge(const MeshObject* mesh, int32_t a, int32_t b, const int32_t* weld) {
    if (!mesh) return false;
    // As in weldedFace, a and b are expected as weld numbers if weld is given. The second search
    // is skipped when the first finds nothing, and an edge with a face on one side only is not a
    // crease.
    int32_t f1 = weldedFace(mesh, a, b, weld);
    int32_t f2 = f1 < 0 ? -1 : weldedFace(mesh, b, a, weld);
    if (f2 < 0) return false;
    // For unit normals the dot product is the cosine of the angle between the faces: coplanar
    // faces give 1 and are rejected, while a cube's right angle gives 0 and counts as a crease.
    return vec3Dot(mesh->faces[f1].normal, mesh->faces[f2].normal) <= 1.0f - tolMedium();
}

void devBufferAdjacency(EffectBuffer& buffer, const MeshObject* mesh, int32_t flags) {
    if (!mesh) return;
    int32_t n = mesh->vertexCount > 0 ? mesh->vertexCount : 0;
    // The extra element keeps weld.data() non-null for a mesh without vertices, as weldedFace
    // reads a null table as no welding.
    std::vector<int32_t> weld(size_t(n) + 1);
    float epsilon = tolFine();
    for (int32_t i = 0; i < n; ++i) {
        weld[size_t(i)] = i;
        const Vec3& p = mesh->vertices[i].position;
        for (int32_t k = 0; k < i; ++k) {
            // Only vertices that are their own weld target are compared, so no chains arise. This
            // pass looks at base positions alone and takes time in the square of the vertex count.
            if (weld[size_t(k)] != k) continue;
            const Vec3& q = mesh->vertices[k].position;
            if (vec3Length(Vec3{p.x - q.x, p.y - q.y, p.z - q.z}) < epsilon) weld[size_t(i)] = k;
        }
    }

    EdgeList creases;
    // Each face can contribute at most its three edges, so this capacity suffices for the pushes
    // below.
    edgeListAlloc(creases, 3 * mesh->faceCount);
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        const MeshFace& face = mesh->faces[f];
        int32_t v[3] = {face.v0, face.v1, face.v2};
        for (int32_t k = 0; k < 3; ++k) {
            int32_t a = v[k], b = v[(k + 1) % 3];
            if (!devVertexInMesh(mesh, a) || !devVertexInMesh(mesh, b)) continue;
            a = weld[size_t(a)];
            b = weld[size_t(b)];
            // Welding can collapse an edge to a single point, which has no direction and no quad;
            // an edge already listed would otherwise get a second quad.
            if (a == b || edgeListFind(creases, a, b) >= 0) continue;
            if (meshIsCreaseEdge(mesh, a, b, weld.data())) edgeListPush(creases, a, b);
        }
    }

    buffer.formatFlags = flags;
    int32_t count = creases.count;
    devBufferAllocEx(buffer, 4 * count, 6 * count, flags & FORMAT_KEYS ? 1 : 0);
    allocSources(buffer, 4 * count);
    devBufferMap(buffer);
    devBufferMapIndices(buffer);
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int32_t i = 0; i < count; ++i) {
        int32_t a = creases.items[i].a, b = creases.items[i].b;
        int32_t d = weldedFace(mesh, a, b, weld.data());
        int32_t g = weldedFace(mesh, b, a, weld.data());
        // The first two vertices belong to the face that runs a to b, the last two to the face
        // that runs b to a. Both pairs share the same end positions, so only normals, sources and
        // uvs tell them apart.
        const int32_t vertex[4] = {a, b, b, a};
        const int32_t source[4] = {d >= 0 ? d : ~g, d >= 0 ? d : ~g, g >= 0 ? g : ~d, g >= 0 ? g : ~d};
        for (int32_t k = 0; k < 4; ++k) {
            int32_t at = 4 * i + k;
            setSources(buffer, at, vertex[k], source[k]);
            devBufferSetPositionFrom(buffer, at, devXyz(mesh->vertices[vertex[k]].position));
            if (flags & FORMAT_NORMAL) {
                // Undoes the encoding: -6 becomes face 5, whose normal is then negated below.
                int32_t f = source[k] >= 0 ? source[k] : ~source[k];
                Vec3 normal = mesh->faces[f].normal;
                devBufferSetNormal(buffer, at, devXyz(source[k] >= 0 ? normal : negated(normal)));
            }
            devBufferSetUv(buffer, at, uv[k][0], uv[k][1]);
        }
        // These triangles wind opposite to those of devBufferEdges: the first quad is (0,1,2) and
        // (0,2,3) here.
        devBufferSetTriangle(buffer, 2 * i, 4 * i, 4 * i + 1, 4 * i + 2);
        devBufferSetTriangle(buffer, 2 * i + 1, 4 * i, 4 * i + 2, 4 * i + 3);
    }
    devBufferUnmapIndices(buffer);
    devBufferUnmap(buffer);
}

void devBufferAdjacencyDefault(EffectBuffer& buffer, const MeshObject* mesh) {
    devBufferAdjacency(buffer, mesh, 0x100D);
}

void devBufferUnitMesh(EffectBuffer& buffer) {
    MeshObject box;
    meshObjectInit(&box);
    meshBuildBox(&box, 1.0f, 1.0f, 1.0f);
    devBufferFromMesh(buffer, &box, 0x87);
    // devBufferFromMesh copies values out of the box and stores no pointer to it in the buffer, so
    // the local mesh can be released straight after the call.
    meshFree(&box);
    meshPhysicsBodyRelease(&box);
}
