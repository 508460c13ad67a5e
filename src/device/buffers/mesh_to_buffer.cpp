/*
 * Builds a new buffer whose triangles lie group after group, a group being a run of faces with the
 * same textures, pages, layer and tag. A mesh with uniform faces can go through devBufferFromMesh
 * as one group. Otherwise Builder sizes the buffer and writes the vertices, then a loop over the
 * faces adds their coordinates and files them in buckets, and a loop over the buckets writes
 * triangles and group records. Builder::allocate must run first, because it settles which buffer
 * vertex a mesh vertex becomes. The point builder stands apart and writes straight into mapped
 * memory.
 */
#include "device/buffers/mesh_to_buffer.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/buffers/mesh_reads.h"
#include "device/buffers/vertex_formats.h"
#include "device/device_utils.h"
#include "device/lights/atlas_grid.h"
#include "device/render_device.h"
#include "mesh/mesh_record.h"
#include "mesh/mesh_swap.h"

namespace {

// Tags index both copies and a bucket's tagFaces, so a face's tag is clamped to this before use;
// faces with larger tags share the last list.
constexpr int32_t MAX_TAG = GROUP_BUCKET_TAGS - 1;

int32_t clampTag(int32_t tag) { return tag < 0 ? 0 : tag > MAX_TAG ? MAX_TAG : tag; }

// The entry a face's number names; the first when it names none, a zero entry for an empty list.
AtlasEntry entryFor(LinkedList<AtlasEntry>* list, int32_t n) {
    // The zero entry has page 0, not -1, so with an empty list the faces still get page 0 as their
    // light-map or vectors number.
    if (!list || list->count == 0) return AtlasEntry{};
    if (n < 0 || n >= list->count) n = 0;
    return *devAtlasEntry(*list, n);
}

// What a face group is drawn with; the parts the flags do not ask for hold the fixed values.
struct GroupNumbers {
    // Unasked parts must be constant (0 for the second texture, -1 for the two pages), or faces
    // that differ only in an unused number would be split into separate groups.
    int32_t texture, secondTexture, lightmap, vectors, layer;
    bool operator==(const GroupNumbers& o) const {
        return texture == o.texture && secondTexture == o.secondTexture && lightmap == o.lightmap &&
               vectors == o.vectors && layer == o.layer;
    }
};

// The state of one build, used in the order allocate, writeVertices, then cellCoordinates,
// orientation and numbers for the faces. The buffer it allocates is handed to the caller; Builder
// does not free it.
struct Builder {
    RenderDevice& device;
    const MeshObject* mesh;
    int32_t flags;
    LinkedList<AtlasEntry>* entries;  // the list the faces' numbers name
    bool listGiven;                   // by the caller: no morph keys, no shared vertices through them
    EffectBuffer* buffer;
    // When true, a mesh vertex has one buffer vertex per tag that uses it. When false, buffer
    // vertex j is mesh vertex j, which the morph keys rely on.
    bool perTag = false;
    int32_t maxTag = 0;
    std::vector<std::vector<int32_t>> copies;  // per tag: mesh vertex -> buffer vertex (-1 unused)

    // Counts how many of the three flags are set, 0 to 3. It decides whether texture2 is read at
    // all and how strongly it weighs in the key.
    int32_t secondTextureWeight() const {
        return ((flags & FORMAT_UV_PAIR) != 0) + ((flags & FORMAT_SECOND_TEXTURE) != 0) +
               ((flags & FORMAT_SECOND_TEXTURE_B) != 0);
    }

    // The buffer vertex for corner k of a face. A corner outside the mesh falls back to vertex 0,
    // so the triangle still has three indices within the buffer.
    int32_t corner(const MeshFace& face, int32_t k) const {
        int32_t v = k == 0 ? face.v0 : k == 1 ? face.v1 : face.v2;
        if (!devVertexInMesh(mesh, v)) return 0;
        if (!perTag) return v;
        int32_t copy = copies[size_t(clampTag(face.tag))][size_t(v)];
        return copy >= 0 ? copy : 0;
    }

    // The comparison of these numbers, not the key alone, decides whether two faces share a
    // bucket. The pages come from the atlas entries, so faces in different cells of one page can
    // still be drawn together.
    GroupNumbers numbers(const MeshFace& face) {
        GroupNumbers n{face.texture, 0, -1, -1, face.ref};
        if (secondTextureWeight() > 0) n.secondTexture = face.texture2;
        if (flags & FORMAT_LIGHTMAP) n.lightmap = entryFor(entries, face.origin0).page;
        if (flags & FORMAT_VECTORS) n.vectors = entryFor(entries, face.origin1).page;
        return n;
    }

    // Orders texture, then light-map page plus weighted second texture, then vectors page, then layer,
    // as a 32-bit key of 10-bit parts would for numbers below 1024, with room for larger ones.
    uint64_t key(const GroupNumbers& n) const {
        // Adds a bias so that negative numbers keep their order, then clamps to the width of the
        // field, so a number out of range cannot spill into its neighbour.
        auto field = [](int64_t value, int64_t bias, int32_t bits) {
            int64_t v = value + bias, top = (int64_t(1) << bits) - 1;
            return uint64_t(v < 0 ? 0 : v > top ? top : v);
        };
        // Different numbers can meet here: with weight 1, light map 1 with second texture 4 and
        // light map 2 with second texture 3 both give 5. Pages -1 and 0 also count alike. Equal
        // keys therefore still need their GroupNumbers compared.
        int64_t middle = (n.lightmap > 0 ? n.lightmap : 0) + int64_t(secondTextureWeight()) * n.secondTexture;
        return field(n.texture, 0x8000, 16) << 40 | field(middle, int64_t(1) << 19, 20) << 20 |
               field(n.vectors > 0 ? n.vectors : 0, 0, 12) << 8 | field(n.layer, 0, 8);
    }

    void allocate() {
        buffer = constructEffectBuffer(new EffectBuffer);
        devBufferAttach(*buffer, device);
        buffer->formatFlags = flags & ~FORMAT_SHARED_VERTICES;
        bool morph = (flags & FORMAT_MORPH) && !listGiven;
        // Morph keys are written by mesh vertex number, so they rule out the copies per tag.
        perTag = !(flags & FORMAT_SHARED_VERTICES) && !morph;
        int64_t vertices = mesh->vertexCount;
        if (perTag) {
            for (int32_t f = 0; f < mesh->faceCount; ++f) maxTag = std::max(maxTag, clampTag(mesh->faces[f].tag));
            // First pass: 0 marks a vertex that some face of the tag uses, -1 stays for the rest.
            // The second pass replaces the marks with running numbers. If tag 0 uses vertices 0
            // and 2 and tag 1 uses vertex 2, the maps become {0, -1, 1} and {-1, -1, 2}, three
            // buffer vertices in all.
            copies.assign(size_t(maxTag) + 1, std::vector<int32_t>(size_t(mesh->vertexCount), -1));
            for (int32_t f = 0; f < mesh->faceCount; ++f) {
                const MeshFace& face = mesh->faces[f];
                std::vector<int32_t>& map = copies[size_t(clampTag(face.tag))];
                for (int32_t v : {face.v0, face.v1, face.v2})
                    if (devVertexInMesh(mesh, v)) map[size_t(v)] = 0;
            }
            vertices = 0;
            for (std::vector<int32_t>& map : copies)
                for (int32_t& copy : map)
                    if (copy == 0) copy = int32_t(vertices++);
        }
        devBufferAllocEx(*buffer, int32_t(std::min<int64_t>(vertices, INT32_MAX)), 3 * mesh->faceCount,
                         morph ? mesh->morphKeyCount : 0);
        // Here adjacency holds the mesh vertex each buffer vertex came from. It starts zeroed and
        // has at least one element, even for a buffer without vertices.
        if (flags & FORMAT_SOURCES) buffer->adjacency = new int32_t[size_t(std::max(buffer->vertexCapacity, 1))]();
    }

    // Writes mesh vertex j as buffer vertex i, setting the attributes the flags ask for.
    // Coordinates that depend on a face are left to cellCoordinates and orientation.
    void writeVertex(int32_t i, int32_t j) {
        EffectBuffer& b = *buffer;
        const MeshVertex& v = mesh->vertices[j];
        bool world = flags & FORMAT_WORLD;
        // Vectors without orientation take white, the mesh's own position and the first uv pair,
        // and return before the remaining flags are looked at.
        if ((flags & (FORMAT_VECTORS | FORMAT_ORIENTATION)) == FORMAT_VECTORS) {
            devBufferSetColour(b, i, 1, 1, 1);
            devBufferSetPositionFrom(b, i, devXyz(v.position));
            devBufferSetUvFrom(b, i, &v.uv.x);
            return;
        }
        if (flags & FORMAT_COLOUR) devBufferSetColourFrom(b, i, v, flags);
        if (flags & FORMAT_NORMAL) devBufferSetNormal(b, i, devXyz(world ? v.worldNormal : v.normal));
        devBufferSetPositionFrom(b, i, devXyz(world ? v.worldPosition : v.position));
        if (flags & FORMAT_SOURCES && b.adjacency && i < b.vertexCapacity) b.adjacency[i] = j;
        if (flags & FORMAT_UV) devBufferSetUvFrom(b, i, &v.uv.x);
        if (flags & FORMAT_UV_PAIR) {
            float uv[2];
            meshVertexSecondUv(v, uv);
            devBufferSetUv1From(b, i, uv);
        }
        if (flags & FORMAT_SKINNED) devBufferSetBlendFrom(b, i, v);
    }

    void writeVertices() {
        // With one buffer vertex per mesh vertex, unused ones are written too, so the numbering
        // has no gaps.
        if (!perTag) {
            for (int32_t j = 0; j < mesh->vertexCount; ++j) writeVertex(j, j);
            return;
        }
        for (const std::vector<int32_t>& map : copies)
            for (int32_t j = 0; j < mesh->vertexCount; ++j)
                if (map[size_t(j)] >= 0) writeVertex(map[size_t(j)], j);
    }

    // Light-map style coordinates of the face's corners from an atlas entry.
    void cellCoordinates(const MeshFace& face, int32_t entryNumber, void (*set)(EffectBuffer&, int32_t, float, float)) {
        // The cell starts at unit + sub / 4 and is cellWidth / 4 units wide on both axes; the
        // second uv pair says where in the cell the corner lies. With unitX 8, subX 2, cellWidth 4
        // and pq[0] 0.5, u is (8 + (2 + 2) / 4) * s = 9 * s. Faces that share a buffer vertex
        // overwrite each other, so the last face in mesh order decides.
        AtlasEntry e = entryFor(entries, entryNumber);
        float s = float(lightmapSize.load(std::memory_order_relaxed)) / float(ATLAS_PAGE_SIZE);
        const int32_t corners[3] = {face.v0, face.v1, face.v2};
        for (int32_t k = 0; k < 3; ++k) {
            // A corner outside the mesh must be skipped, since corner would answer 0 and the write
            // would land on vertex 0.
            if (!devVertexInMesh(mesh, corners[k])) continue;
            float pq[2];
            meshVertexSecondUv(mesh->vertices[corners[k]], pq);
            float u = (float(e.unitX) + (float(e.subX) + float(e.cellWidth) * pq[0]) / 4.0f) * s;
            float v = (float(e.unitY) + (float(e.subY) + float(e.cellWidth) * pq[1]) / 4.0f) * s;
            set(*buffer, corner(face, k), u, v);
        }
    }

    // Stores in the fourth uv pair which way round the face lies in texture space, as +1 or -1,
    // with 1 beside it. One corner outside the mesh leaves the whole face unwritten.
    void orientation(const MeshFace& face) {
        const int32_t corners[3] = {face.v0, face.v1, face.v2};
        Vec2 uv[3];
        for (int32_t k = 0; k < 3; ++k) {
            if (!devVertexInMesh(mesh, corners[k])) return;
            uv[k] = mesh->vertices[corners[k]].uv;
        }
        // Twice the signed area of the uv triangle. Corners (0,0), (1,0), (0,1) give 1 and so +1;
        // swapping the last two gives -1. A triangle without area also gets -1.
        float cross = (uv[2].y - uv[0].y) * (uv[1].x - uv[0].x) - (uv[1].y - uv[0].y) * (uv[2].x - uv[0].x);
        float o = cross > 0 ? 1.0f : -1.0f;
        for (int32_t k = 0; k < 3; ++k) devBufferSetUv3(*buffer, corner(face, k), o, 1.0f);
    }
};

struct Bucket {
    GroupBucket* node;
    GroupNumbers numbers;
};

}  // namespace

EffectBuffer* devBuildMeshBufferEx(RenderDevice& device, const MeshObject* mesh, int32_t flags,
                                   LinkedList<AtlasEntry>* entries) {
    if (!mesh || mesh->faceCount <= 0 || !mesh->faces) return nullptr;

    // These flags need coordinates or numbers from the single faces, so they rule out the short
    // way. FORMAT_SECOND_TEXTURE_B does not; the loop below compares texture2 for it instead.
    const int32_t noShortcut = FORMAT_UV_PAIR | FORMAT_LIGHTMAP | FORMAT_VECTORS | FORMAT_SECOND_TEXTURE | FORMAT_ORIENTATION;
    if (!entries && (flags & FORMAT_SHARED_VERTICES) && !(flags & noShortcut)) {
        const MeshFace& first = mesh->faces[0];
        bool uniform = true;
        for (int32_t f = 1; f < mesh->faceCount && uniform; ++f) {
            const MeshFace& face = mesh->faces[f];
            uniform = face.texture == first.texture && face.ref == first.ref &&
                      (!(flags & FORMAT_SECOND_TEXTURE_B) || face.texture2 == first.texture2);
        }
        if (uniform) {
            EffectBuffer* buffer = constructEffectBuffer(new EffectBuffer);
            devBufferAttach(*buffer, device);
            devBufferFromMesh(*buffer, mesh, flags & ~FORMAT_SHARED_VERTICES);
            // One group over the whole index range, with -1 for both pages because the short way
            // is not taken with light maps or vectors.
            FaceGroup group{0, 3 * mesh->faceCount, first.texture,
                            int16_t(flags & FORMAT_SECOND_TEXTURE_B ? first.texture2 : 0), -1, -1, first.ref, 0, -1};
            ListRecord48 record{};
            faceGroupWrite(record, group);
            recordListAppend48(buffer->groups, record.bytes);
            buffer->grouped = 1;
            buffer->layered = first.ref != 0;
            return buffer;
        }
    }

    // A null list means the device's own; whether the caller gave one is kept apart, because that
    // also turns the morph keys off.
    Builder b{device, mesh, flags, entries ? entries : device.atlasList, entries != nullptr, nullptr, false, 0, {}};
    b.allocate();
    EffectBuffer& buffer = *b.buffer;
    // Both mappings stay open until the last triangle is written: the face loop still sets
    // coordinates and the bucket loop sets the indices.
    devBufferMap(buffer);
    devBufferMapIndices(buffer);
    b.writeVertices();

    // Per face: its coordinates, then its bucket.
    GroupKeyList buckets;
    // The full numbers behind each bucket's key, needed because different numbers can pack to the
    // same key.
    std::unordered_map<const GroupBucket*, GroupNumbers> bucketNumbers;
    GroupBucket* last = nullptr;
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        const MeshFace& face = mesh->faces[f];
        if (flags & FORMAT_LIGHTMAP) b.cellCoordinates(face, face.origin0, devBufferSetUv1);
        if (flags & FORMAT_VECTORS) b.cellCoordinates(face, face.origin1, devBufferSetUv2);
        if (flags & FORMAT_ORIENTATION) b.orientation(face);

        GroupNumbers numbers = b.numbers(face);
        uint64_t key = b.key(numbers);
        auto matches = [&](const GroupBucket* bucket) {
            return bucket->key == key && bucketNumbers[bucket] == numbers;
        };
        GroupBucket* found = nullptr;
        // The first face has no bucket to start from, so it opens the list.
        if (!last) {
            found = devGroupListAppend(buckets, key);
            bucketNumbers[found] = numbers;
        } else if (matches(last)) {
            found = last;
        } else {
            // The search starts at the bucket of the face before and walks one way: towards the
            // front for a smaller key, else towards the back. An equal key with other numbers goes
            // towards the back. Without a match, stop is left on the bucket at that end.
            bool towardsFront = key < last->key;
            GroupBucket* at = last;
            GroupBucket* stop = last;
            for (; at; at = towardsFront ? at->prev : at->next) {
                stop = at;
                if (matches(at)) break;
            }
            found = at;
            if (!found) {
                // At the back the new bucket is appended. Otherwise stop is the first bucket and
                // the new one is linked in before it. With a single bucket, stop is also the last,
                // so the new one is appended whatever its key.
                if (stop == buckets.last) {
                    found = devGroupListAppend(buckets, key);
                } else {
                    found = new GroupBucket{};
                    found->key = key;
                    found->next = stop;
                    found->prev = stop->prev;
                    if (stop->prev)
                        stop->prev->next = found;
                    else
                        buckets.first = found;
                    stop->prev = found;
                    ++buckets.count;
                }
                bucketNumbers[found] = numbers;
            }
        }
        // The list holds mesh face numbers in mesh order. Without copies per tag everything goes
        // under tag 0, which is also the one list the loop below then reads.
        intListAppend(found->tagFaces[b.perTag ? clampTag(face.tag) : 0], f);
        last = found;
    }

    // The groups, bucket by bucket (and tag by tag within a bucket).
    int32_t triangle = 0;
    bool layered = false;
    for (GroupBucket* bucket = buckets.first; bucket; bucket = bucket->next) {
        const GroupNumbers& n = bucketNumbers[bucket];
        for (int32_t tag = 0; tag <= (b.perTag ? b.maxTag : 0); ++tag) {
            IntList& faces = bucket->tagFaces[tag];
            // A bucket rarely fills every tag; an empty list would otherwise give a group without
            // triangles.
            if (faces.count == 0) continue;
            FaceGroup group{3 * triangle, 0, int16_t(n.texture), int16_t(n.secondTexture), int16_t(n.lightmap),
                            int16_t(n.vectors), int16_t(n.layer), int16_t(b.perTag ? tag : 0), -1};
            for (IntListNode* node = faces.first; node; node = node->next, ++triangle) {
                const MeshFace& face = mesh->faces[node->value];
                devBufferSetTriangle(buffer, triangle, b.corner(face, 0), b.corner(face, 1), b.corner(face, 2));
            }
            group.endIndex = 3 * triangle;
            layered |= group.layer != 0;
            ListRecord48 record{};
            faceGroupWrite(record, group);
            recordListAppend48(buffer.groups, record.bytes);
        }
    }
    devBufferUnmap(buffer);
    devBufferUnmapIndices(buffer);

    // The same condition under which allocate asked for key streams. Buffer vertex j is mesh
    // vertex j here, so a key's entries can be copied by number. The uv pair does not change
    // between keys and is repeated from the mesh.
    if ((flags & FORMAT_MORPH) && !entries && buffer.keyVertices) {
        for (int32_t k = 0; k < mesh->morphKeyCount && k < buffer.keyCount; ++k) {
            const MorphKeyEntry* key = mesh->morphKeys[k];
            if (!key) continue;
            devBufferMapKey(buffer, k);
            for (int32_t j = 0; j < mesh->vertexCount; ++j) {
                devBufferSetNormal(buffer, j, devXyz(key[j].normal));
                devBufferSetPositionFrom(buffer, j, devXyz(key[j].position));
                devBufferSetUvFrom(buffer, j, &mesh->vertices[j].uv.x);
            }
            devBufferUnmapKey(buffer);
        }
    }

    // Buckets and their lists served the sorting alone. next is read before the delete, as the
    // bucket's own link is gone afterwards.
    for (GroupBucket* bucket = buckets.first; bucket;) {
        GroupBucket* next = bucket->next;
        for (IntList& list : bucket->tagFaces) listFreeAllNodes(list);
        delete bucket;
        bucket = next;
    }
    buffer.grouped = 1;
    buffer.layered = layered;
    return &buffer;
}

EffectBuffer* devBuildMeshBuffer(RenderDevice& device, const MeshObject* mesh, int32_t flags) {
    return devBuildMeshBufferEx(device, mesh, flags, nullptr);
}

EffectBuffer* devBufferFromPoints(RenderDevice& device, const MeshObject* mesh) {
    // The upper limit keeps 3 * n, used for both vertices and indices, within an int32_t.
    if (!mesh || mesh->vertexCount <= 0 || mesh->vertexCount > INT32_MAX / 3) return nullptr;
    int32_t n = mesh->vertexCount;
    EffectBuffer* buffer = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*buffer, device);
    // The colour and uv bits in this value select code 3 in devFormatCode: 24 bytes, with the
    // position at 0, the colour at 12 and the uv pair at 16. The copies below depend on that
    // layout.
    buffer->formatFlags = 0x200087;
    devBufferAlloc(*buffer, 3 * n, 3 * n);
    buffer->grouped = 0;
    devBufferMapIndices(*buffer);
    devBufferMap(*buffer);
    // Straight into the mapped memory: the CPU copies keep what allocation gave them.
    if (buffer->vertexCursor && buffer->indexCursor && buffer->stride == 24) {
        // The three corners of a point have the same position and colour, so the uv pair is what
        // tells them apart.
        const float uv[3][2] = {{0.5f, -0.15f}, {1.15f, 1.0f}, {-0.15f, 1.0f}};
        for (int32_t i = 0; i < n; ++i) {
            const MeshVertex& v = mesh->vertices[i];
            const uint8_t rgba[4] = {devColourByte(v.colour.x), devColourByte(v.colour.y), devColourByte(v.colour.z), 255};
            for (int32_t k = 0; k < 3; ++k) {
                uint8_t* out = buffer->vertexCursor + size_t(3 * i + k) * 24;
                std::memcpy(out, &v.position, 12);
                std::memcpy(out + 12, rgba, 4);
                std::memcpy(out + 16, uv[k], 8);
            }
            uint32_t* index = buffer->indexCursor + size_t(3) * size_t(i);
            // The second and third corners are swapped, which sets the winding: point 1 gets
            // indices 3, 5, 4.
            index[0] = uint32_t(3 * i);
            index[1] = uint32_t(3 * i + 2);
            index[2] = uint32_t(3 * i + 1);
        }
    }
    devBufferUnmap(*buffer);
    devBufferUnmapIndices(*buffer);
    return buffer;
}
