// Meshes as grouped buffers and point clouds, on the recording double.

#include <cstring>
#include <vector>

#include "device/lights/atlas_grid.h"
#include "device/buffers/effect_storage.h"
#include "device/lights/light_map_atlas.h"
#include "device/buffers/mesh_to_buffer.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"
#include "mesh/mesh_swap.h"
#include "mesh_fixtures.h"

namespace {

// The builders return raw pointers that the caller owns. Test locals are destroyed before the
// fixture's TearDown, so each buffer held this way goes back through devBufferDelete before the
// device is torn down.
struct BufferDeleter {
    void operator()(EffectBuffer* b) const { devBufferDelete(b); }
};
using BufferPtr = std::unique_ptr<EffectBuffer, BufferDeleter>;

// Decodes the records in list order, because the tests check the order of the groups as well as
// their contents. A buffer without groups gives an empty vector.
std::vector<FaceGroup> groupsOf(const EffectBuffer& b) {
    std::vector<FaceGroup> out;
    for (ListNode<ListRecord48>* n = b.groups.first; n; n = n->next) out.push_back(faceGroupRead(n->value));
    return out;
}

// Triangles side by side, none sharing a vertex, with the given textures.
MeshPtr separateTriangles(const std::vector<int16_t>& textures) {
    // Face f owns vertices 3f to 3f + 2 and starts at x = 2f, so an index divided by 3 names the
    // face it came from: 9, 10, 11 is face 3.
    std::vector<Vec3> p;
    std::vector<int32_t> idx;
    for (size_t f = 0; f < textures.size(); ++f) {
        float x = float(f) * 2;
        // Taken before the insert grows p, so it is the number of this face's first vertex.
        int32_t base = int32_t(p.size());
        p.insert(p.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}});
        idx.insert(idx.end(), {base, base + 1, base + 2});
    }
    MeshPtr mesh = makeMesh(p, idx);
    for (size_t f = 0; f < textures.size(); ++f) mesh->faces[f].texture = textures[f];
    return mesh;
}

// Copies the whole CPU index array, capacity included, so a comparison also catches surplus
// entries.
std::vector<int32_t> indicesOf(const EffectBuffer& b) { return std::vector<int32_t>(b.cpuIndices, b.cpuIndices + b.indexCapacity); }

class MeshToBuffer : public RecordedDevice {};

}  // namespace

TEST_F(MeshToBuffer, OneTextureAndLayerMakeOneGroup) {
    MeshPtr cube = makeCube24();
    // 1500 needs more than eight bits; a number cut to a byte would come back as 220.
    for (int f = 0; f < cube->faceCount; ++f) cube->faces[f].texture = 1500;
    BufferPtr b(devBuildMeshBuffer(*dev, cube.get(), 0x800000));
    ASSERT_TRUE(b);
    // The 0x800000 passed above steers the build and is not kept in the buffer's format flags,
    // while the 0x40 further down is.
    EXPECT_EQ(b->formatFlags, 0);
    EXPECT_EQ(b->vertexCapacity, 24);
    EXPECT_EQ(b->grouped, 1);
    EXPECT_EQ(b->layered, 0);
    std::vector<FaceGroup> groups = groupsOf(*b);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].firstIndex, 0);
    // The end is exclusive: 12 triangles of 3 indices fill 0 to 35.
    EXPECT_EQ(groups[0].endIndex, 36);
    EXPECT_EQ(groups[0].texture, 1500);
    EXPECT_EQ(groups[0].secondTexture, 0);
    // -1 means no lightmap page. 0 would not do, since it is a page number that a build with atlas
    // entries can report.
    EXPECT_EQ(groups[0].lightmap, -1);
    EXPECT_EQ(groups[0].vectors, -1);
    EXPECT_EQ(groups[0].extra, 0);
    EXPECT_EQ(groups[0].groupNumber, -1);

    // The general path (the second pair rules the shortcut out) keeps the number too.
    BufferPtr general(devBuildMeshBuffer(*dev, cube.get(), 0x800000 | 0x40));
    ASSERT_EQ(groupsOf(*general).size(), 1u);
    EXPECT_EQ(groupsOf(*general)[0].texture, 1500);
    EXPECT_EQ(general->formatFlags, 0x40);

    // A mesh without vertices gives no buffer from either builder. This one lives on the stack, so
    // its contents are released by hand below.
    MeshObject empty;
    EXPECT_EQ(devBuildMeshBuffer(*dev, &empty, 0x800000), nullptr);
    EXPECT_EQ(devBufferFromPoints(*dev, &empty), nullptr);
    meshFree(&empty);
    meshPhysicsBodyRelease(&empty);
}

TEST_F(MeshToBuffer, LayersSplitGroupsAndMarkTheBufferLayered) {
    MeshPtr quad = makeQuad();
    // The face's ref becomes the layer of its group, so one differing ref is enough to split the
    // quad into two groups of three indices.
    quad->faces[1].ref = 1;
    BufferPtr b(devBuildMeshBuffer(*dev, quad.get(), 0x800000 | 0x4));
    std::vector<FaceGroup> groups = groupsOf(*b);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].layer, 0);
    EXPECT_EQ(groups[1].layer, 1);
    EXPECT_EQ(groups[1].firstIndex, 3);
    EXPECT_EQ(b->layered, 1);
}

TEST_F(MeshToBuffer, BucketsWalkFromTheLastOneAndKeepFaceOrder) {
    struct Case {
        // Inputs are the texture of each face; the other two members are the expected group
        // textures and the expected index array. In the first case texture 5 ends up in two
        // groups, so a texture number does not identify a group.
        std::vector<int16_t> textures;
        std::vector<int16_t> groupTextures;
        std::vector<int32_t> indices;
    } cases[] = {
        {{5, 3, 5}, {5, 3, 5}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {{5, 7, 3}, {3, 5, 7}, {6, 7, 8, 0, 1, 2, 3, 4, 5}},
        // The last face walks forward from bucket 3 and finds bucket 5.
        {{5, 7, 7, 3, 5}, {3, 5, 7}, {9, 10, 11, 0, 1, 2, 12, 13, 14, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        MeshPtr mesh = separateTriangles(c.textures);
        BufferPtr b(devBuildMeshBuffer(*dev, mesh.get(), 0x800000 | 0x4));
        std::vector<int16_t> textures;
        int32_t end = 0;
        for (const FaceGroup& g : groupsOf(*b)) {
            textures.push_back(g.texture);
            // Each group must begin where the one before it ended, starting from 0, so the groups
            // cover the indices without gap or overlap.
            EXPECT_EQ(g.firstIndex, end);
            end = g.endIndex;
        }
        EXPECT_EQ(textures, c.groupTextures) << c.textures.size();
        // In the third case, 9 to 11 is face 3 (texture 3), then come faces 0 and 4 (texture 5),
        // then faces 1 and 2 (texture 7): inside a bucket the faces stay in mesh order.
        EXPECT_EQ(indicesOf(*b), c.indices) << c.textures.size();
    }
}

TEST_F(MeshToBuffer, PerTagModeCopiesSharedVerticesOncePerTag) {
    MeshPtr quad = makeQuad();  // faces (0, 1, 2) and (0, 2, 3)
    quad->faces[0].tag = 12;    // counts as 8
    quad->faces[1].tag = -3;    // counts as 0
    BufferPtr b(devBuildMeshBuffer(*dev, quad.get(), 0x2000 | 0x4));
    // Vertices 0 and 2 belong to both faces, whose tags differ, so they are copied twice: 4 + 2 =
    // 6.
    ASSERT_EQ(b->vertexCapacity, 6);
    // Tag 0 first (vertices 0, 2, 3), then tag 8 (vertices 0, 1, 2).
    const int32_t sources[6] = {0, 2, 3, 0, 1, 2};
    for (int i = 0; i < 6; ++i) {
        // In this mode adjacency holds, for each copied vertex, the number of the mesh vertex it
        // came from.
        EXPECT_EQ(b->adjacency[i], sources[i]) << i;
        EXPECT_EQ(floatAt(b->cpuVertices, size_t(i) * 24), quad->vertices[sources[i]].position.x) << i;
        EXPECT_EQ(floatAt(b->cpuVertices, size_t(i) * 24 + 4), quad->vertices[sources[i]].position.y) << i;
    }
    std::vector<FaceGroup> groups = groupsOf(*b);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].extra, 0);
    EXPECT_EQ(groups[1].extra, 8);
    // Indices are renumbered to the copies: face 1's corners 0, 2, 3 become 0, 1, 2, and face 0's
    // become 3, 4, 5.
    EXPECT_EQ(indicesOf(*b), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(MeshToBuffer, SkinnedVerticesTakeWeightsAndBonesAndTheSameFloatsAsColour) {
    MeshPtr mesh = separateTriangles({1, 2});
    for (int j = 0; j < mesh->vertexCount; ++j) {
        mesh->vertices[j].colour = Vec4{1.0f, 0.5f, 0.25f, 0.0f};
        // The four colour floats serve as the weights of these four bones, in the same order. Bone
        // j differs for each vertex, so a read at the wrong vertex shows.
        const int16_t bones[4] = {int16_t(j), 2, 0, 40};
        std::memcpy(mesh->vertices[j].blendIndices, bones, 8);
    }
    BufferPtr b(devBuildMeshBuffer(*dev, mesh.get(), 0x800000 | 0x8000 | 0x6));
    ASSERT_EQ(b->formatCode, 35);
    const uint8_t* v4 = b->cpuVertices + 4 * 44;
    // Bone and weight share one float as 2 x bone + weight: 2 x 4 + 1 = 9, and 2 x 40 + 0 = 80 for
    // the last. A weight of at most 1 stays below the step of 2, so both can be recovered.
    EXPECT_EQ(floatAt(v4, 12), 9.0f);   // bone 4, weight 1
    EXPECT_EQ(floatAt(v4, 16), 4.5f);   // bone 2, weight 0.5
    EXPECT_EQ(floatAt(v4, 20), 0.25f);
    EXPECT_EQ(floatAt(v4, 24), 80.0f);
    // Red is in the low byte and fractions are cut off: 0.5 x 255 = 127.5 gives 0x7F, 0.25 x 255 =
    // 63.75 gives 0x3F.
    EXPECT_EQ(wordAt(v4, 28), 0x003F7FFFu);  // the colour of the same floats
}

TEST_F(MeshToBuffer, CellCoordinatesComeFromTheFacesAtlasEntries) {
    AtlasEntry first{}, second{};
    first.page = 8;
    first.cellWidth = first.cellHeight = 4;
    second.page = 9;
    second.unitX = 2;
    second.unitY = 3;
    second.subX = 1;
    second.subY = 2;
    second.cellWidth = second.cellHeight = 2;
    devAtlasAddEntry(dev->atlasEntries, first);
    devAtlasAddEntry(dev->atlasEntries, second);

    // Both faces have the same texture, so only their atlas pages can split them into two groups.
    MeshPtr mesh = separateTriangles({4, 4});
    for (int j = 0; j < 6; ++j) {
        // The cell coordinates travel as two floats in the bytes that hold bone numbers for a
        // skinned mesh.
        const float pq[2] = {0.25f * float(j % 3), 0.5f};
        std::memcpy(mesh->vertices[j].blendIndices, pq, 8);
    }
    mesh->faces[0].origin0 = 1;
    mesh->faces[1].origin0 = 7;  // names no entry: the first
    BufferPtr b(devBuildMeshBuffer(*dev, mesh.get(), 0x800000 | 0x200 | 0x4));
    ASSERT_EQ(b->formatCode, 6);
    float s = float(lightmapSize.load()) / 128.0f;
    for (int j = 0; j < 6; ++j) {
        const float p = 0.25f * float(j % 3), q = 0.5f;
        const AtlasEntry& e = j < 3 ? second : first;
        const uint8_t* v = b->cpuVertices + size_t(j) * 32;
        // For vertex 1, p = 0.25 in the second entry: 2 + (1 + 2 x 0.25) / 4 = 2.375, then scaled
        // by s. The first entry fills its whole unit, so there the result is just p x s.
        EXPECT_FLOAT_EQ(floatAt(v, 24), (float(e.unitX) + (float(e.subX) + float(e.cellWidth) * p) / 4) * s) << j;
        EXPECT_FLOAT_EQ(floatAt(v, 28), (float(e.unitY) + (float(e.subY) + float(e.cellWidth) * q) / 4) * s) << j;
    }
    std::vector<FaceGroup> groups = groupsOf(*b);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].lightmap, 9);
    EXPECT_EQ(groups[1].lightmap, 8);

    // A list of the caller's replaces the device's; an empty one gives (0, 0) on page 0.
    LinkedList<AtlasEntry> none;
    BufferPtr fromNone(devBuildMeshBufferEx(*dev, mesh.get(), 0x800000 | 0x200 | 0x4, &none));
    // With the device's own list this would be 2.25 x s, so 0 shows that the empty list was used.
    EXPECT_EQ(floatAt(fromNone->cpuVertices, 24), 0.0f);
    EXPECT_EQ(groupsOf(*fromNone)[0].lightmap, 0);
    devAtlasFree(*dev);
}

TEST_F(MeshToBuffer, VectorsFormatsWriteOrientationOrOnlyWhiteUvAndPosition) {
    MeshPtr mesh = separateTriangles({1, 1});
    // Face 0's uv triangle turns one way, face 1's the other.
    const Vec2 uv[6] = {{0, 0}, {1, 0}, {0, 1}, {0, 0}, {0, 1}, {1, 0}};
    for (int j = 0; j < 6; ++j) mesh->vertices[j].uv = uv[j];
    BufferPtr b(devBuildMeshBuffer(*dev, mesh.get(), 0x800000 | 0x400 | 0x40000 | 0x8 | 0x4));
    ASSERT_EQ(b->formatCode, 9);
    // The last two floats of the 60-byte vertex carry the sign of the uv triangle's area: face 0
    // gives 1 x 1 - 0 x 0 = 1, face 1 gives 0 x 0 - 1 x 1 = -1.
    EXPECT_EQ(floatAt(b->cpuVertices, 52), 1.0f);
    EXPECT_EQ(floatAt(b->cpuVertices, 56), 1.0f);
    EXPECT_EQ(floatAt(b->cpuVertices + 3 * 60, 52), -1.0f);
    EXPECT_EQ(floatAt(b->cpuVertices + 3 * 60, 12 + 8), mesh->vertices[3].normal.z);

    BufferPtr plain(devBuildMeshBuffer(*dev, mesh.get(), 0x800000 | 0x400 | 0x8 | 0x2));
    ASSERT_EQ(plain->formatCode, 7);
    const uint8_t* v1 = plain->cpuVertices + 40;
    EXPECT_EQ(wordAt(v1, 12), 0xFFFFFFFFu);  // white, not the normal
    EXPECT_EQ(floatAt(v1, 16), 1.0f);        // uv of vertex 1
    EXPECT_EQ(floatAt(v1, 0), 1.0f);
}

TEST_F(MeshToBuffer, MorphKeysFillTheKeyStreamsOnlyWithoutAnEntryList) {
    MeshPtr quad = makeQuad();
    // One entry per mesh vertex. The x of each key position is its vertex number, so reading entry
    // 3 proves the order.
    quad->morphKeys[0] = new MorphKeyEntry[4];
    quad->morphKeyCount = 1;
    for (int j = 0; j < 4; ++j) quad->morphKeys[0][j] = MorphKeyEntry{Vec3{float(j), 5, 6}, Vec3{0, 0, -1}};
    BufferPtr b(devBuildMeshBuffer(*dev, quad.get(), 0x1000000 | 0x80000 | 0x8 | 0x4));
    ASSERT_EQ(b->keyCount, 1);
    EXPECT_EQ(b->vertexCapacity, 4);  // shared vertices
    EXPECT_EQ(floatAt(b->keyVertices[0], 3 * 32), 3.0f);
    EXPECT_EQ(floatAt(b->keyVertices[0], 3 * 32 + 20), -1.0f);
    EXPECT_EQ(floatAt(bufferD3D11(*b).keyBuffers[0]->data.data(), 3 * 32 + 4), 5.0f);

    LinkedList<AtlasEntry> none;
    // Same mesh and flags as above; passing a list, even an empty one, is what drops the keys.
    BufferPtr listed(devBuildMeshBufferEx(*dev, quad.get(), 0x1000000 | 0x80000 | 0x8 | 0x4, &none));
    EXPECT_EQ(listed->keyCount, 0);
    EXPECT_EQ(listed->vertexCapacity, 4);  // per tag: one tag, four vertices used
}

TEST_F(MeshToBuffer, PointsBecomeTrianglesWrittenOnlyToTheGpu) {
    // Points need no faces; each vertex becomes three buffer vertices.
    MeshPtr mesh = makeMesh({{1, 2, 3}, {4, 5, 6}}, {});
    mesh->vertices[1].colour = Vec4{1.0f, 0.5f, 0.0f, 0.0f};
    BufferPtr b(devBufferFromPoints(*dev, mesh.get()));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->formatFlags, 0x200087);
    EXPECT_EQ(b->indexed, 0);
    EXPECT_EQ(b->grouped, 0);
    ASSERT_EQ(b->vertexCapacity, 6);
    const uint8_t* gpu = bufferD3D11(*b).vertexBuffer->data.data();
    const float uv[3][2] = {{0.5f, -0.15f}, {1.15f, 1.0f}, {-0.15f, 1.0f}};
    // Looks at the second point, whose vertices start at 3. All three corners share its position
    // and colour, and only the uv tells them apart.
    for (int k = 0; k < 3; ++k) {
        const uint8_t* v = gpu + size_t(3 + k) * 24;
        EXPECT_EQ(floatAt(v, 0), 4.0f);
        EXPECT_EQ(floatAt(v, 8), 6.0f);
        // Alpha is full although the colour's fourth float is 0, unlike the skinned vertices,
        // which keep that 0.
        EXPECT_EQ(wordAt(v, 12), 0xFF007FFFu);
        EXPECT_EQ(floatAt(v, 16), uv[k][0]);
        EXPECT_EQ(floatAt(v, 20), uv[k][1]);
    }
    // Each triangle lists its corners as 0, 2, 1, offset by 3 for each further point.
    const int32_t indices[6] = {0, 2, 1, 3, 5, 4};
    EXPECT_EQ(std::memcmp(bufferD3D11(*b).indexBuffer->data.data(), indices, sizeof indices), 0);
    // The CPU copies keep what allocation put there.
    EXPECT_EQ(floatAt(b->cpuVertices, 3 * 24), 0.0f);
    EXPECT_EQ(wordAt(b->cpuVertices, 3 * 24 + 12), 0xFFFFFFFFu);
    // Entry 1 is 2 in the GPU buffer, so a 0 here tells the two copies apart; entry 0 is 0 in
    // both.
    EXPECT_EQ(b->cpuIndices[1], 0);
}
