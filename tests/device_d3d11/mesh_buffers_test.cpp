// Buffers from meshes: the plain copy, edge volumes and crease quads, on the recording double.

#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"
#include "mesh/mesh_normals.h"
#include "mesh_fixtures.h"

namespace {

// A 1 x 1 x 1 box of 8 shared corners (x + 2y + 4z) and 12 faces wound alike.
MeshPtr makeBox8() {
    std::vector<Vec3> p;
    // The bits of i are the coordinates: corner 6 is binary 110, so x = 0, y = 1, z = 1.
    for (int i = 0; i < 8; ++i) p.push_back({float(i & 1), float(i >> 1 & 1), float(i >> 2 & 1)});
    const int sides[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<int32_t> idx;
    // Each side is cut from its first to its third corner, so side {0, 2, 3, 1} has the diagonal 0
    // - 3. That gives 12 box edges and 6 diagonals, which the edge counts below rely on.
    for (const auto& s : sides) idx.insert(idx.end(), {s[0], s[1], s[2], s[0], s[2], s[3]});
    return makeMesh(p, idx);
}

// A flat grid of n x n vertices in the xz plane; with a seam, the middle column is duplicated and the
// faces right of it use the copies.
MeshPtr makeFlatGrid(int n, bool seam) {
    std::vector<Vec3> p;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) p.push_back({float(x), 0, float(z)});
    int middle = n / 2;
    // -1 means that the vertex has no copy. Only the middle column gets one, and only with a seam.
    std::vector<int32_t> copy(size_t(n * n), -1);
    if (seam)
        for (int z = 0; z < n; ++z) {
            // The copy's index is taken before the push, so it names the element about to be
            // added. For n = 6 the copies are vertices 36 to 41.
            copy[size_t(z * n + middle)] = int32_t(p.size());
            p.push_back(p[size_t(z * n + middle)]);
        }
    std::vector<int32_t> idx;
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            auto at = [&](int cx, int cz) {
                int32_t v = cz * n + cx;
                // The quad's own column x decides the side of the seam, not the corner's. With n =
                // 6, the quad at x = 2 uses vertex 3 for its right corner and the quad at x = 3
                // uses copy 36 at the same place.
                return cx == middle && x >= middle && copy[size_t(v)] >= 0 ? copy[size_t(v)] : v;
            };
            idx.insert(idx.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)});
        }
    return makeMesh(p, idx);
}

class MeshBuffers : public RecordedDevice {
protected:
    void SetUp() override {
        RecordedDevice::SetUp();
        // The buffer has to know its device before any call fills it.
        devBufferAttach(b, *dev);
    }
    void TearDown() override {
        // The buffer is attached to the device, so it is freed before the base class tears down.
        devBufferFree(b);
        RecordedDevice::TearDown();
    }
    // The stride is read from the buffer at the time of the call, so the same reader serves each
    // vertex format.
    const uint8_t* vertex(int32_t i) const { return b.cpuVertices + size_t(i) * size_t(b.stride); }
    Vec3 vec3At(int32_t i, int32_t at) const {
        return Vec3{floatAt(vertex(i), at), floatAt(vertex(i), at + 4), floatAt(vertex(i), at + 8)};
    }
    float uAt(int32_t i) const { return floatAt(vertex(i), 24); }  // format 5's pair
    std::vector<int32_t> triangle(int32_t t) const {
        return {b.cpuIndices[3 * t], b.cpuIndices[3 * t + 1], b.cpuIndices[3 * t + 2]};
    }
    // The comparison is exact, since copied values are expected unchanged. Zero and minus zero
    // compare equal, so normals passed through neg still match.
    static bool same(const Vec3& a, const Vec3& c) { return a.x == c.x && a.y == c.y && a.z == c.z; }
    static Vec3 neg(const Vec3& v) { return Vec3{-v.x, -v.y, -v.z}; }

    EffectBuffer b;
};

}  // namespace

TEST_F(MeshBuffers, UnitMeshIsTheUnitBoxInFormatThree) {
    devBufferUnitMesh(b);
    EXPECT_EQ(b.vertexCount, 8);
    EXPECT_EQ(b.indexCount, 36);
    EXPECT_EQ(b.formatCode, 3);
    EXPECT_EQ(b.stride, 24);
    for (int32_t i = 0; i < 8; ++i) {
        Vec3 p = vec3At(i, 0);
        for (float c : {p.x, p.y, p.z}) EXPECT_EQ(std::abs(c), 0.5f) << i;
    }
}

TEST_F(MeshBuffers, ClosedBoxGivesEighteenClosedEdgesAndTwelveCaps) {
    MeshPtr box = makeBox8();
    devBufferEdges(b, box.get(), 0x300D);
    ASSERT_EQ(b.edgeCount, 18);
    // Four vertices for each of 18 edges and three for each of 12 caps. The indices are six an
    // edge and three a cap.
    EXPECT_EQ(b.vertexCapacity, 72 + 36);
    EXPECT_EQ(b.indexCapacity, 108 + 36);
    EXPECT_EQ(b.formatCode, 5);
    EXPECT_EQ(b.capFirstVertex, 72);
    EXPECT_EQ(b.capFirstTriangle, 36);
    std::set<std::pair<int, int>> seen;
    for (int e = 0; e < 18; ++e) {
        // A u of 1 on the second pair marks an edge with a face on both sides; an open edge has 0
        // there.
        EXPECT_EQ(uAt(4 * e + 2), 1.0f) << e;
        EXPECT_EQ(uAt(4 * e + 3), 1.0f) << e;
        // The four sources run a, c, c, a: vertices 0 and 1 belong to the first face's side, 2 and
        // 3 to the second's. The quad therefore has no area until its two sides are moved apart.
        int a = b.adjacency[4 * e], c = b.adjacency[4 * e + 1];
        EXPECT_EQ(b.adjacency[4 * e + 2], c);
        EXPECT_EQ(b.adjacency[4 * e + 3], a);
        // Ordering the pair makes a - c and c - a the same edge, so one listed from both of its
        // faces would be caught.
        EXPECT_TRUE(seen.insert({std::min(a, c), std::max(a, c)}).second) << "edge listed twice";
        EXPECT_TRUE(same(vec3At(4 * e, 0), box->vertices[a].position));
        EXPECT_TRUE(same(vec3At(4 * e + 2, 0), box->vertices[c].position));
        // Each side of the quad carries the normal of its face; the faces have a -> b and b -> a.
        int f1 = b.adjacencyFaces[4 * e], f2 = b.adjacencyFaces[4 * e + 2];
        ASSERT_GE(f2, 0);
        EXPECT_TRUE(same(vec3At(4 * e + 1, 12), box->faces[f1].normal));
        EXPECT_TRUE(same(vec3At(4 * e + 3, 12), box->faces[f2].normal));
        EXPECT_EQ(triangle(2 * e), (std::vector<int32_t>{4 * e, 4 * e + 2, 4 * e + 1}));
        EXPECT_EQ(triangle(2 * e + 1), (std::vector<int32_t>{4 * e, 4 * e + 3, 4 * e + 2}));
    }
    for (int f = 0; f < 12; ++f) {
        int s = 72 + 3 * f;
        // The cap swaps its last two indices, so it is wound against its face, in keeping with the
        // reversed normal.
        EXPECT_EQ(triangle(36 + f), (std::vector<int32_t>{s, s + 2, s + 1}));
        EXPECT_TRUE(same(vec3At(s + 1, 0), box->vertices[box->faces[f].v1].position));
        EXPECT_TRUE(same(vec3At(s + 2, 12), neg(box->faces[f].normal)));
        // The complement keeps cap sources negative even for face 0, which becomes -1; a plain
        // minus would leave it 0.
        EXPECT_EQ(b.adjacencyFaces[s], ~f);
        EXPECT_EQ(uAt(s), 1.0f);
        EXPECT_EQ(floatAt(vertex(s), 28), 1.0f);
    }
    // The GPU copy matches the CPU copy.
    EXPECT_EQ(std::memcmp(bufferD3D11(b).vertexBuffer->data.data(), b.cpuVertices, size_t(108 * 32)), 0);
    EXPECT_EQ(std::memcmp(bufferD3D11(b).indexBuffer->data.data(), b.cpuIndices, size_t(144 * 4)), 0);
}

TEST_F(MeshBuffers, OpenEdgesCarryTheReversedNormalOnTheirSecondPair) {
    MeshPtr tri = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    devBufferEdges(b, tri.get(), 0x100000 | 0xD);  // no caps, no sources
    ASSERT_EQ(b.edgeCount, 3);
    EXPECT_EQ(b.vertexCapacity, 12);
    // Without the source flags there is no table to read, so code using adjacency has to allow for
    // null.
    EXPECT_EQ(b.adjacency, nullptr);
    Vec3 n = tri->faces[0].normal;
    for (int e = 0; e < 3; ++e) {
        EXPECT_EQ(uAt(4 * e + 2), 0.0f);
        EXPECT_EQ(uAt(4 * e), 1.0f);
        EXPECT_TRUE(same(vec3At(4 * e, 12), n));
        // There is no second face here, so the second pair takes the first face's normal turned
        // round.
        EXPECT_TRUE(same(vec3At(4 * e + 2, 12), neg(n)));
        EXPECT_TRUE(same(vec3At(4 * e + 3, 12), neg(n)));
    }
}

// Corners split for their own normals (the primitive cube's 24) or along a uv seam close the volume
// as shared corners do: no edge inside the surface is left open with a side of its own.
TEST_F(MeshBuffers, SplitCornersPairTheirEdgesAcrossTheCopies) {
    MeshPtr cube = makeCube24(2.0f);
    ASSERT_EQ(cube->vertexCount, 24);
    devBufferEdges(b, cube.get(), 0x300D);
    // By vertex index alone no two sides would share an edge: six sides with four borders and a
    // diagonal would give 30. Matching corners by position brings it to 12 + 6.
    ASSERT_EQ(b.edgeCount, 18);
    for (int e = 0; e < 18; ++e) {
        EXPECT_EQ(uAt(4 * e + 2), 1.0f) << e;
        const int f1 = b.adjacencyFaces[4 * e], f2 = b.adjacencyFaces[4 * e + 2];
        ASSERT_GE(f2, 0) << e;
        EXPECT_TRUE(same(vec3At(4 * e + 1, 12), cube->faces[f1].normal));
        EXPECT_TRUE(same(vec3At(4 * e + 3, 12), cube->faces[f2].normal));
    }

    MeshPtr seamed = makeFlatGrid(6, true);
    // The same buffer is filled again, so the counts read below are those of the new mesh.
    devBufferEdges(b, seamed.get(), 0x300D);
    int open = 0;
    for (int e = 0; e < b.edgeCount; ++e) open += uAt(4 * e + 2) == 0.0f;
    // 5 * 6 * 2 = 60 grid edges and 25 diagonals. A seam left unpaired would add five edges and
    // ten open ones, giving 90 and 30.
    EXPECT_EQ(b.edgeCount, 5 * 6 * 2 + 25);
    EXPECT_EQ(open, 4 * 5);

    // Places past any grid of cells, or not numbers, are corners of their own.
    MeshPtr far = makeMesh({{1e30f, 0, 0}, {std::nanf(""), 0, 0}, {0, -1e30f, 0}}, {0, 1, 2});
    devBufferEdges(b, far.get(), 0x300D);
    // A NaN is not equal even to itself, and 1e30 does not fit an integer cell. Neither may be
    // merged with another corner, so the single triangle keeps its three edges.
    EXPECT_EQ(b.edgeCount, 3);
}

TEST_F(MeshBuffers, LargeGridFindsEveryEdgeAndOnlyItsBorderIsOpen) {
    MeshPtr grid = makeFlatGrid(130, false);
    ASSERT_EQ(grid->vertexCount, 16900);
    devBufferEdges(b, grid.get(), 0x300D);
    // 129 * 130 * 2 = 33540 grid edges and 129 * 129 = 16641 diagonals. Four vertices for each
    // pass the reach of 16-bit indices.
    ASSERT_EQ(b.edgeCount, 50181);
    int open = 0;
    bool bordersOnly = true;
    for (int e = 0; e < b.edgeCount; ++e) {
        if (uAt(4 * e + 2) != 0.0f) continue;
        ++open;
        Vec3 p = vec3At(4 * e, 0), q = vec3At(4 * e + 1, 0);
        // Both ends must lie on the same outer line. Equal x alone would also accept an inner
        // column.
        bool border = (p.x == q.x && (p.x == 0 || p.x == 129)) || (p.z == q.z && (p.z == 0 || p.z == 129));
        bordersOnly &= border;
    }
    // Four borders of 129 edges.
    EXPECT_EQ(open, 516);
    EXPECT_TRUE(bordersOnly);
}

TEST_F(MeshBuffers, EdgesOfAnEmptyMeshLeaveTheBufferAsItWas) {
    b.formatFlags = 0x6;
    // Gives the buffer contents and a 24-byte format first, so that a change by the empty meshes
    // would show.
    devBufferAlloc(b, 3, 3);
    D3D11Buffer* before = bufferD3D11(b).vertexBuffer;
    std::vector<uint8_t> bytes(b.cpuVertices, b.cpuVertices + 3 * 24);
    MeshObject empty;
    devBufferEdges(b, &empty, 0x300D);
    MeshPtr noFaces = makeMesh({{0, 0, 0}, {1, 0, 0}}, {});
    devBufferEdges(b, noFaces.get(), 0x300D);
    EXPECT_EQ(b.formatFlags, 0x6);
    // The same GPU buffer object means that nothing was freed and made again, not just that the
    // sizes agree.
    EXPECT_EQ(bufferD3D11(b).vertexBuffer, before);
    EXPECT_EQ(b.vertexCapacity, 3);
    EXPECT_EQ(std::vector<uint8_t>(b.cpuVertices, b.cpuVertices + 3 * 24), bytes);
    // This mesh is a local and not held by a MeshPtr, so its parts are released by hand.
    meshFree(&empty);
    meshPhysicsBodyRelease(&empty);
}

TEST_F(MeshBuffers, MorphKeysGetTheirOwnVolumesAndTheMeshIsRestored) {
    MeshPtr tet = makeTetrahedron();
    tet->morphKeys[0] = new MorphKeyEntry[4];
    tet->morphKeyCount = 1;
    for (int j = 0; j < 4; ++j) {
        const Vec3& p = tet->vertices[j].position;
        // The uneven scale, 2 across and 3 in depth, turns the slanted normals, so normals reused
        // from the base shape would not pass. An even scale would hide that.
        tet->morphKeys[0][j] = MorphKeyEntry{Vec3{2 * p.x, 2 * p.y, 3 * p.z}, Vec3{}};
    }
    std::vector<Vec3> positions, normals;
    // Positions and face normals are kept from before the build, to compare with the mesh
    // afterwards.
    for (int j = 0; j < 4; ++j) positions.push_back(tet->vertices[j].position);
    for (int f = 0; f < 4; ++f) normals.push_back(tet->faces[f].normal);

    devBufferEdges(b, tet.get(), 0x1280000 | 0x200D);
    ASSERT_EQ(b.keyCount, 1);
    EXPECT_EQ(b.indexed, 0);
    ASSERT_EQ(b.edgeCount, 6);
    // The key stream's volume: key positions and the normals of the key's faces.
    MeshPtr keyed = makeMesh({tet->morphKeys[0][0].position, tet->morphKeys[0][1].position,
                              tet->morphKeys[0][2].position, tet->morphKeys[0][3].position},
                             {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3});
    // The key stream has the same vertex order as the base stream, so the source tables of the
    // base serve for it too.
    const uint8_t* key = b.keyVertices[0];
    for (int i = 0; i < b.vertexCapacity; ++i) {
        int v = b.adjacency[i], f = b.adjacencyFaces[i];
        // A negative source is a cap and its complement is the face: -3 means face 2 with the
        // normal reversed.
        Vec3 n = keyed->faces[f >= 0 ? f : ~f].normal;
        if (f < 0) n = neg(n);
        Vec3 p{floatAt(key, size_t(i) * 32), floatAt(key, size_t(i) * 32 + 4), floatAt(key, size_t(i) * 32 + 8)};
        Vec3 kn{floatAt(key, size_t(i) * 32 + 12), floatAt(key, size_t(i) * 32 + 16), floatAt(key, size_t(i) * 32 + 20)};
        EXPECT_TRUE(same(p, keyed->vertices[v].position)) << i;
        // These normals are worked out separately on each side, hence a tolerance, while the
        // positions are copies and compare exactly.
        EXPECT_NEAR(kn.x, n.x, 1e-6f) << i;
        EXPECT_NEAR(kn.y, n.y, 1e-6f) << i;
        EXPECT_NEAR(kn.z, n.z, 1e-6f) << i;
    }
    for (int j = 0; j < 4; ++j) {
        EXPECT_TRUE(same(tet->vertices[j].position, positions[size_t(j)]));
        // The world positions have to be back as well as the plain ones.
        EXPECT_TRUE(same(tet->vertices[j].worldPosition, positions[size_t(j)]));
    }
    for (int f = 0; f < 4; ++f) EXPECT_TRUE(same(tet->faces[f].normal, normals[size_t(f)]));

    // A refresh from a deformed mesh rewrites the GPU stream only.
    tet->vertices[3].position = Vec3{0, 0, 5};
    // Taken after the vertex was moved but before the refresh, so it still holds the undeformed
    // volume.
    std::vector<uint8_t> cpu(b.cpuVertices, b.cpuVertices + size_t(b.vertexCapacity) * 32);
    devBufferUpdateKey(b, 0, tet.get());
    const std::vector<uint8_t>& gpu = bufferD3D11(b).vertexBuffer->data;
    int moved = 0;
    for (int i = 0; i < b.vertexCapacity; ++i)
        if (b.adjacency[i] == 3) {
            ++moved;
            // Offset 8 in the 32-byte vertex is z, the one coordinate that places vertex 3 at 5.
            EXPECT_EQ(floatAt(gpu.data(), size_t(i) * 32 + 8), 5.0f);
        }
    EXPECT_EQ(moved, 3 * 2 + 3);  // two per quad of the three edges at vertex 3, one per cap of its three faces
    EXPECT_EQ(std::vector<uint8_t>(b.cpuVertices, b.cpuVertices + cpu.size()), cpu);
}

TEST_F(MeshBuffers, CreaseQuadsAreTheEdgesBetweenFacesThatAreNotCoplanar) {
    MeshPtr flat = makeFlatGrid(6, true);
    devBufferAdjacencyDefault(b, flat.get());
    // All faces lie in one plane, and the seam's two sides count as joined, so no quad is made.
    EXPECT_EQ(b.vertexCapacity, 0);
    // The flags are recorded even when no crease is found, whereas devBufferEdges leaves the
    // buffer untouched for a mesh without faces.
    EXPECT_EQ(b.formatFlags, 0x100D);

    // A box of 8 corners, and one of 24 (a corner per side) that the weld joins: the 12 side edges.
    MeshPtr boxes[2] = {makeBox8(), makeCube24()};
    for (MeshPtr& box : boxes) {
        devBufferAdjacencyDefault(b, box.get());
        // Twelve creases of four vertices. The six diagonals lie between coplanar faces and drop
        // out. The vertex count in the message tells which box failed.
        ASSERT_EQ(b.vertexCapacity, 48) << box->vertexCount;
        EXPECT_EQ(b.indexCapacity, 72);
        for (int i = 0; i < 12; ++i) {
            Vec3 p = vec3At(4 * i, 0), q = vec3At(4 * i + 1, 0);
            // A side of the box changes one coordinate between its ends and a diagonal two.
            int differ = (p.x != q.x) + (p.y != q.y) + (p.z != q.z);
            EXPECT_EQ(differ, 1) << "a diagonal at " << i;
            EXPECT_TRUE(same(vec3At(4 * i + 2, 0), q));
            // u runs along the edge from p to q, and v tells the first face's side from the
            // second's.
            const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(floatAt(vertex(4 * i + k), 24), uv[k][0]);
                EXPECT_EQ(floatAt(vertex(4 * i + k), 28), uv[k][1]);
            }
            int d = b.adjacencyFaces[4 * i], g = b.adjacencyFaces[4 * i + 2];
            ASSERT_GE(d, 0);
            ASSERT_GE(g, 0);
            EXPECT_TRUE(same(vec3At(4 * i, 12), box->faces[d].normal));
            EXPECT_TRUE(same(vec3At(4 * i + 3, 12), box->faces[g].normal));
            // The winding is 0, 1, 2 and 0, 2, 3, the reverse of the edge volume's quads, so the
            // two kinds cannot share index code.
            EXPECT_EQ(triangle(2 * i), (std::vector<int32_t>{4 * i, 4 * i + 1, 4 * i + 2}));
            EXPECT_EQ(triangle(2 * i + 1), (std::vector<int32_t>{4 * i, 4 * i + 2, 4 * i + 3}));
        }
    }
    EXPECT_FALSE(meshIsCreaseEdge(boxes[0].get(), 0, 3, nullptr));  // a diagonal
    // Corners 0 and 1 join the z = 0 and y = 0 sides, which meet at a right angle.
    EXPECT_TRUE(meshIsCreaseEdge(boxes[0].get(), 0, 1, nullptr));
    // Corners 0 and 7 are opposite through the inside of the box, so no face holds both.
    EXPECT_FALSE(meshIsCreaseEdge(boxes[0].get(), 0, 7, nullptr));  // no such edge
}

TEST_F(MeshBuffers, PlainCopyTakesTheAttributesTheFlagsName) {
    MeshPtr quad = makeQuad();
    for (int j = 0; j < 4; ++j) {
        MeshVertex& v = quad->vertices[j];
        v.uv = Vec2{0.1f * float(j), 0.5f};
        const float second[2] = {7.0f, float(j)};
        // The same eight bytes hold either a second pair of floats or four 16-bit bone numbers.
        // The flags given to the copy decide how they are read.
        std::memcpy(v.blendIndices, second, 8);
        v.worldPosition = Vec3{10, 20, float(j)};
        v.colour = Vec4{1.0f, 0.5f, 0.0f, 1.0f};
        v.position2 = Vec3{0.0f, 1.0f, 0.0f};
        const float alpha = 0.5f;
        // The float's bits are copied as they are; an assignment could convert the value.
        std::memcpy(&v.aux2, &alpha, 4);
    }
    // 0xC0 | 0x80: both pairs from the vertex; 0x100: world positions; 0x2: colour from the blend floats.
    devBufferFromMesh(b, quad.get(), 0x100 | 0xC0 | 0x2);
    ASSERT_EQ(b.formatCode, 4);
    // The world positions differ from the plain ones on purpose, so taking the wrong set would
    // show.
    EXPECT_TRUE(same(vec3At(2, 0), quad->vertices[2].worldPosition));
    EXPECT_EQ(floatAt(vertex(3), 16), 0.1f * 3);
    EXPECT_EQ(floatAt(vertex(3), 24), 7.0f);
    EXPECT_EQ(floatAt(vertex(3), 28), 3.0f);
    // The word is alpha, blue, green, red from the top byte down, and 0.5 * 255 is cut to 127, or
    // 7F.
    EXPECT_EQ(wordAt(vertex(1), 12), 0xFF007FFFu);
    EXPECT_EQ(triangle(1), (std::vector<int32_t>{0, 2, 3}));

    // Per-corner uv without 0x80: a vertex shared by two faces keeps the last face's corner.
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 3; ++k) faceSetCornerUv(quad->faces[f], k, Vec2{float(f), float(k)});
    devBufferFromMesh(b, quad.get(), 0x8000000 | 0x6);
    ASSERT_EQ(b.formatCode, 3);
    // Vertex 0 is corner 0 of both faces, and face 1 is written later, so its u of 1 replaces face
    // 0's 0.
    EXPECT_EQ(floatAt(vertex(0), 16), 1.0f);  // face 1, corner 0
    // Vertex 2 is corner 2 of face 0 but corner 1 of face 1, so v ends as 1 and not 2.
    EXPECT_EQ(floatAt(vertex(2), 20), 1.0f);  // face 1, corner 1
    EXPECT_EQ(floatAt(vertex(1), 16), 0.0f);  // face 0 only
    EXPECT_EQ(wordAt(vertex(1), 12), 0x7F00FF00u);  // first colour (0, 1, 0) with alpha 0.5

    // Skinned: weights from the colour, bones from the blend indices.
    for (int j = 0; j < 4; ++j) {
        // The bones include 0 and 255, so the packing below is tried at both ends of a byte's
        // range.
        const int16_t bones[4] = {3, 0, 255, 1};
        std::memcpy(quad->vertices[j].blendIndices, bones, 8);
        quad->vertices[j].colour = Vec4{0.5f, 0.25f, 0.125f, 0.125f};
    }
    devBufferFromMesh(b, quad.get(), 0x8000 | 0x8 | 0x4 | 0x80);
    ASSERT_EQ(b.formatCode, 37);
    // Each influence is one float, twice the bone plus its weight: 2 * 3 + 0.5 = 6.5. Steps of two
    // leave room for a weight of 1 without reaching the next bone.
    EXPECT_EQ(floatAt(vertex(2), 12), 6.5f);
    EXPECT_EQ(floatAt(vertex(2), 16), 0.25f);
    // 2 * 255 + 0.125. The chosen weights are binary fractions, so the sums are exact.
    EXPECT_EQ(floatAt(vertex(2), 20), 510.125f);
    EXPECT_EQ(floatAt(vertex(2), 24), 2.125f);
    // The normal follows the 12-byte position and four packed floats: 12 + 16 = 28.
    EXPECT_TRUE(same(vec3At(2, 28), quad->vertices[2].normal));
    EXPECT_EQ(floatAt(vertex(2), 40), 0.1f * 2);  // uv0 of format 37 at 24 + 16

    // One key stream for 0x80000 with normals.
    devBufferFromMesh(b, quad.get(), 0x80000 | 0x8 | 0x4);
    // No morph key was added to the quad here, so the stream comes from the flags and not from the
    // mesh's keys.
    EXPECT_EQ(b.keyCount, 1);
}
