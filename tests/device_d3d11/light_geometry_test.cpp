// Projected light geometry on the recording double: a caster's triangles (or a grid around a point)
// projected from a light onto the receiver polygons that face it, clipped to their outlines, written
// into the dynamic buffer as face groups, and drawn with a depth bias when option 69 asks for it.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "device/buffers/effect_storage.h"
#include "device/buffers/face_group.h"
#include "device/buffers/vertex_formats.h"
#include "device/draw/object_draw.h"
#include "device/effects/device_effect_table.h"
#include "device/lights/light_geometry.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device_test_support.h"
#include "effect_test_kit.h"
#include "mesh/collision/collision_object.h"
#include "mesh_fixtures.h"

namespace {

constexpr float TOLERANCE = 1e-4f;
constexpr int32_t STAGE0_SLOT = 3;

struct Written {
    Vec3 position;
    uint32_t colour;
    Vec2 uv, uv1;
};

// A receiver: a mesh with its polygon tree, released with the test.
struct Receiver {
    explicit Receiver(MeshPtr m) : mesh(std::move(m)) { collisionObjectInit(&object, mesh.get(), 0, 0, 6); }
    ~Receiver() {
        bspEnvReleasePolygonContexts(&object.environment);
        bspEnvFree(&object.environment);
    }
    MeshPtr mesh;
    CollisionObject object;
};

// A horizontal square of two faces at height y, facing up (+y), with uv (x, z) mapped onto 0..1.
MeshPtr floorSquare(float half, float y = 0.0f) {
    MeshPtr m = makeMesh({{-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}}, {0, 1, 2, 0, 2, 3});
    return m;
}

// A triangle (or any faces) of the given world positions around `position`, with uv per vertex.
MeshPtr caster(const Vec3& position, const std::vector<Vec3>& world, const std::vector<Vec2>& uv,
               const std::vector<int32_t>& faces) {
    std::vector<Vec3> local;
    for (const Vec3& p : world) local.push_back({p.x - position.x, p.y - position.y, p.z - position.z});
    MeshPtr m = makeMesh(local, faces);
    m->position = position;
    for (size_t i = 0; i < uv.size(); ++i) m->vertices[i].uv = uv[i];
    return m;
}

float triangleArea(const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec3 n;
    vec3Cross(n, Vec3{b.x - a.x, b.y - a.y, b.z - a.z}, Vec3{c.x - a.x, c.y - a.y, c.z - a.z});
    return 0.5f * vec3Length(n);
}

class LightGeometry : public RecordedDevice {
protected:
    void SetUp() override {
        RecordedDevice::SetUp();
        ASSERT_NE(dev->dynamicBuffer, nullptr);
        std::vector<uint8_t> pixels(4 * 4 * 4, 200);
        devTextureSet(*dev, STAGE0_SLOT, 4, 4, pixels.data(), 4, 4, 0);
        devBindStage0(*dev, STAGE0_SLOT);
        dev->lights[5].position = {0, 10, 0};
        devSetState(*dev, 17, 66);  // option 69 off: written, not drawn (the emittance pass's setting)
    }
    void TearDown() override {
        devSetGeometry(*dev, nullptr);
        devBodyMatrixHooks = BodyMatrixHooks{};
        for (EffectBuffer& b : own) devBufferFree(b);
        RecordedDevice::TearDown();
    }

    EffectBuffer& out() { return *dev->dynamicBuffer; }

    Written vertex(int32_t i) {
        EffectBuffer& b = out();
        const uint8_t* v = b.cpuVertices + size_t(i) * size_t(b.stride);
        Written w{};
        std::memcpy(&w.position, v, 12);
        const int32_t colour = devFieldPosition(b.baseFormat, FIELD_COLOUR);
        const int32_t uv0 = devFieldPosition(b.baseFormat, FIELD_UV0), uv1 = devFieldPosition(b.baseFormat, FIELD_UV1);
        if (colour >= 0) w.colour = wordAt(v, size_t(colour + b.fieldOffset1));
        if (uv0 >= 0) std::memcpy(&w.uv, v + uv0 + b.fieldOffset1, 8);
        if (uv1 >= 0 && uv1 + 8 <= b.stride) std::memcpy(&w.uv1, v + uv1 + b.fieldOffset1, 8);
        return w;
    }
    std::vector<FaceGroup> groups() {
        std::vector<FaceGroup> g;
        for (const ListNode<ListRecord48>* n = out().groups.first; n; n = n->next) g.push_back(faceGroupRead(n->value));
        return g;
    }
    int32_t triangles() { return out().indexCount / 3; }
    // Every index of the written triangles names a written vertex.
    void expectIndicesInRange() {
        for (int32_t k = 0; k < out().indexCount; ++k) {
            ASSERT_GE(out().cpuIndices[k], 0);
            ASSERT_LT(out().cpuIndices[k], out().vertexCount);
        }
    }
    float writtenArea() {
        float area = 0;
        for (int32_t t = 0; t < triangles(); ++t) {
            const int32_t* i = out().cpuIndices + 3 * t;
            area += triangleArea(vertex(i[0]).position, vertex(i[1]).position, vertex(i[2]).position);
        }
        return area;
    }
    // A buffer with a second uv pair for the grid's coordinates, made the dynamic buffer.
    void useBufferWithTwoUvPairs() {
        EffectBuffer& b = own.emplace_back();
        b.formatFlags = FORMAT_COLOUR | FORMAT_UV_PAIR;
        devBufferAttach(b, *dev);
        devBufferAlloc(b, 20000, 20000);
        dev->dynamicBuffer = &b;
    }

    std::deque<EffectBuffer> own;
};

FaceGroup stageGroup(int32_t first, int32_t end) { return FaceGroup{first, end, STAGE0_SLOT, STAGE0_SLOT, -1, 0, 0, 0, -1}; }

void expectGroup(const FaceGroup& g, const FaceGroup& e) {
    EXPECT_EQ(g.firstIndex, e.firstIndex);
    EXPECT_EQ(g.endIndex, e.endIndex);
    EXPECT_EQ(g.texture, e.texture);
    EXPECT_EQ(g.secondTexture, e.secondTexture);
    EXPECT_EQ(g.lightmap, -1);
    EXPECT_EQ(g.vectors, 0);
    EXPECT_EQ(g.layer, 0);
    EXPECT_EQ(g.extra, 0);
    EXPECT_EQ(g.groupNumber, -1);
}

}  // namespace

// A triangle halfway between the light and the floor lands on the floor at twice its size, white,
// with its own uv, in one group; a second call without bit 1 appends after the first.
TEST_F(LightGeometry, ACasterTriangleLandsOnTheFloorWhereSimilarTrianglesPutIt) {
    Receiver floor(floorSquare(2));
    MeshPtr tri = caster({0, 5, 0}, {{-0.5f, 5, -0.5f}, {0.5f, 5, -0.5f}, {0, 5, 0.5f}}, {{0, 0}, {1, 0}, {0.5f, 1}},
                         {0, 2, 1});
    out().vertexCount = 7;  // left by an earlier user: bit 1 starts afresh
    devObjectLightGeometry(*dev, 5, tri.get(), &floor.object, LIGHT_GEOMETRY_RESTART);
    ASSERT_EQ(out().vertexCount, 3);
    ASSERT_EQ(triangles(), 1);
    for (int32_t i = 0; i < 3; ++i) {
        const Written w = vertex(out().cpuIndices[i]);
        const MeshVertex& c = tri->vertices[out().cpuIndices[i]];
        EXPECT_NEAR(w.position.x, 2 * c.worldPosition.x, TOLERANCE);
        EXPECT_NEAR(w.position.y, 0, TOLERANCE);
        EXPECT_NEAR(w.position.z, 2 * c.worldPosition.z, TOLERANCE);
        EXPECT_EQ(w.uv.x, c.uv.x);
        EXPECT_EQ(w.uv.y, c.uv.y);
        EXPECT_EQ(w.colour, 0xFFFFFFFFu);
    }
    ASSERT_EQ(groups().size(), 1u);
    expectGroup(groups()[0], stageGroup(0, 3));
    EXPECT_EQ(out().grouped, 1);

    devObjectLightGeometry(*dev, 5, tri.get(), &floor.object, 0);
    EXPECT_EQ(out().vertexCount, 6);
    ASSERT_EQ(triangles(), 2);
    for (int32_t k = 3; k < 6; ++k) EXPECT_EQ(out().cpuIndices[k], out().cpuIndices[k - 3] + 3);
    ASSERT_EQ(groups().size(), 2u);
    expectGroup(groups()[1], stageGroup(3, 6));
}

// A caster whose shadow overhangs the floor is cut to the floor's outline: what is written covers
// the floor exactly and lies on it.
TEST_F(LightGeometry, AnOverhangingCasterIsCutToTheReceiverOutline) {
    Receiver floor(floorSquare(2));
    MeshPtr big = caster({0, 5, 0}, {{-3, 5, -3}, {6, 5, -3}, {-3, 5, 6}}, {{0, 0}, {1, 0}, {0, 1}}, {0, 2, 1});
    devObjectLightGeometry(*dev, 5, big.get(), &floor.object, LIGHT_GEOMETRY_RESTART);
    ASSERT_GT(triangles(), 1);
    expectIndicesInRange();
    for (int32_t i = 0; i < out().vertexCount; ++i) {
        const Written w = vertex(i);
        EXPECT_NEAR(w.position.y, 0, TOLERANCE);
        EXPECT_LE(std::fabs(w.position.x), 2 + TOLERANCE);
        EXPECT_LE(std::fabs(w.position.z), 2 + TOLERANCE);
        // The caster's uv at the point of the caster that projects here (uv follows x and z linearly).
        EXPECT_NEAR(w.uv.x, (w.position.x / 2 + 3) / 9, 1e-3f);
        EXPECT_NEAR(w.uv.y, (w.position.z / 2 + 3) / 9, 1e-3f);
    }
    EXPECT_NEAR(writtenArea(), 16.0f, 1e-3f);
}

// The facing tests: edge-on polygons are skipped by both forms, n . dir = -0.05 by the mesh form only.
TEST_F(LightGeometry, FacingTestsOfBothForms) {
    Receiver floor(floorSquare(40));
    const Vec3 L{0, 1, 0};
    dev->lights[5].position = L;
    struct Case {
        float nDotDir;
        bool meshWrites, gridWrites;
    } cases[] = {{0.0f, false, false}, {-0.05f, false, true}, {-0.15f, true, true}};
    for (const Case& c : cases) {
        const float horizontal = std::sqrt(1 - c.nDotDir * c.nDotDir);
        const Vec3 dir{horizontal, c.nDotDir, 0};
        // The caster sits halfway down to the floor (or at the light's height, edge-on).
        const float reach = c.nDotDir == 0 ? 5.0f : 0.5f / -c.nDotDir;
        const Vec3 p{L.x + reach * dir.x, L.y + reach * dir.y, 0};
        MeshPtr tri = caster(p, {{p.x - 0.2f, p.y, p.z - 0.2f}, {p.x + 0.2f, p.y, p.z - 0.2f}, {p.x, p.y, p.z + 0.2f}},
                             {{0, 0}, {1, 0}, {0, 1}}, {0, 2, 1});
        devObjectLightGeometry(*dev, 5, tri.get(), &floor.object, LIGHT_GEOMETRY_RESTART);
        EXPECT_EQ(triangles() > 0, c.meshWrites) << c.nDotDir;
        // The grid around the point where the ray meets the floor, thin along the slope.
        const float toFloor = c.nDotDir == 0 ? 5.0f : 1.0f / -c.nDotDir;
        const Vec3 centre{L.x + toFloor * dir.x, L.y + toFloor * dir.y, 0};
        devObjectLightGeometryEx(*dev, 5, centre, 0.01f, 0.5f, &floor.object, 2, LIGHT_GEOMETRY_RESTART | 2 | 4);
        EXPECT_EQ(triangles() > 0, c.gridWrites) << c.nDotDir;
    }
}

// A caster behind the light for every polygon writes nothing and leaves the buffer as it was; with
// bit 1 the call still empties it.
TEST_F(LightGeometry, ACasterBehindTheLightLeavesTheBufferAlone) {
    Receiver floor(floorSquare(2));
    MeshPtr front = caster({0, 5, 0}, {{-0.5f, 5, -0.5f}, {0.5f, 5, -0.5f}, {0, 5, 0.5f}}, {}, {0, 2, 1});
    MeshPtr behind = caster({0, 15, 0}, {{-0.5f, 15, -0.5f}, {0.5f, 15, -0.5f}, {0, 15, 0.5f}}, {}, {0, 2, 1});
    devObjectLightGeometry(*dev, 5, front.get(), &floor.object, LIGHT_GEOMETRY_RESTART);
    ASSERT_EQ(triangles(), 1);
    devObjectLightGeometry(*dev, 5, behind.get(), &floor.object, 0);
    EXPECT_EQ(out().vertexCount, 3);
    EXPECT_EQ(triangles(), 1);
    EXPECT_EQ(groups().size(), 1u);
    devObjectLightGeometry(*dev, 5, behind.get(), &floor.object, LIGHT_GEOMETRY_RESTART);
    EXPECT_EQ(out().vertexCount, 0);
    EXPECT_EQ(triangles(), 0);
    EXPECT_TRUE(groups().empty());
}

// Calls that may not index or draw do nothing at all.
TEST_F(LightGeometry, RefusedCallsLeaveTheBufferAlone) {
    Receiver floor(floorSquare(2));
    MeshPtr tri = caster({0, 5, 0}, {{-0.5f, 5, -0.5f}, {0.5f, 5, -0.5f}, {0, 5, 0.5f}}, {}, {0, 2, 1});
    out().vertexCount = 9;
    devObjectLightGeometry(*dev, -1, tri.get(), &floor.object, LIGHT_GEOMETRY_RESTART);
    devObjectLightGeometry(*dev, LIGHT_SLOT_COUNT, tri.get(), &floor.object, LIGHT_GEOMETRY_RESTART);
    devObjectLightGeometryEx(*dev, 5, {0, 0, 0}, 1, 1, &floor.object, 0, LIGHT_GEOMETRY_RESTART);
    dev->drawingEnabled = 0;
    devObjectLightGeometry(*dev, 5, tri.get(), &floor.object, LIGHT_GEOMETRY_RESTART);
    EXPECT_EQ(out().vertexCount, 9);
}

// With option 69 on, the written range is drawn between depth bias 4 and depth bias 0; with it off
// nothing is drawn and the groups cover every triangle.
TEST_F(LightGeometry, OptionSixtyNineDrawsTheWrittenRangeWithADepthBias) {
    devConstructEffectTable(*dev);
    KitTranslator t = kitTranslator();
    kitVertexConstant(*t, "WORLD", 1);
    kitVertexConstant(*t, "VIEWPROJ", 1);
    kitTexture(*t, 0, "Tex");
    EffectBuffer& row = *devEffectRow(*dev, "DIFFUSE");
    devBufferAttach(row, *dev);
    ASSERT_EQ(kitAttachEffect(row, std::move(t)), 0);
    Receiver floor(floorSquare(2));
    MeshPtr big = caster({0, 5, 0}, {{-3, 5, -3}, {6, 5, -3}, {-3, 5, 6}}, {{0, 0}, {1, 0}, {0, 1}}, {0, 2, 1});

    log.clear();
    devObjectLightGeometry(*dev, 5, big.get(), &floor.object, LIGHT_GEOMETRY_RESTART);
    EXPECT_EQ(count("DrawIndexed"), 0);
    ASSERT_EQ(groups().size(), 1u);
    expectGroup(groups()[0], stageGroup(0, out().indexCount));

    devSetState(*dev, 17, 65);  // option 69 back to its default 1
    // The first draw's pass brings the device's ZBIAS cache in line with the effect's pass (which
    // sets the bias itself when they differ); the second call shows the bias around the draw.
    devObjectLightGeometry(*dev, 5, big.get(), &floor.object, LIGHT_GEOMETRY_RESTART);
    log.clear();
    devObjectLightGeometry(*dev, 5, big.get(), &floor.object, LIGHT_GEOMETRY_RESTART);
    const std::vector<std::string> lines = calls();
    int biasOn = -1, drawn = -1, biasOff = -1;
    for (int k = 0; k < int(lines.size()); ++k) {
        unsigned n = 0, first = 0;
        if (lines[size_t(k)].find("slope -1.2") != std::string::npos && biasOn < 0) biasOn = k;
        if (std::sscanf(lines[size_t(k)].c_str(), "DrawIndexed(%u, %u", &n, &first) == 2) {
            EXPECT_EQ(int32_t(n), out().indexCount);
            EXPECT_EQ(first, 0u);
            drawn = k;
        }
        const bool zero = lines[size_t(k)].find("slope 0)") != std::string::npos ||
                          lines[size_t(k)].find("slope -0)") != std::string::npos;
        if (zero && drawn >= 0) biasOff = k;
    }
    EXPECT_GE(biasOn, 0);
    EXPECT_GT(drawn, biasOn);
    EXPECT_GT(biasOff, drawn);
}

// The grid on a wall: its second uv pair spans 0..1, its first pair is the wall's uv where each point
// lands, groups take the wall's material; one subdivision gives 4 points and 2 triangles.
TEST_F(LightGeometry, TheGridOnAWallCarriesTheWallsUvAndItsOwn) {
    useBufferWithTwoUvPairs();
    // An 8 x 8 wall in the plane z = 0 facing +z, uv (x + 4) / 8, (y + 4) / 8, material 7.
    MeshPtr wall = makeMesh({{-4, -4, 0}, {-4, 4, 0}, {4, 4, 0}, {4, -4, 0}}, {0, 1, 2, 0, 2, 3});
    for (int32_t i = 0; i < 4; ++i)
        wall->vertices[i].uv = {(wall->vertices[i].position.x + 4) / 8, (wall->vertices[i].position.y + 4) / 8};
    for (int32_t f = 0; f < 2; ++f) wall->faces[f].texture = 7;
    ASSERT_GT(wall->faces[0].normal.z, 0.99f);
    Receiver receiver(std::move(wall));
    dev->lights[5].position = {0.5f, 0.5f, 10};
    const int32_t flags = LIGHT_GEOMETRY_RESTART | LIGHT_GEOMETRY_RECEIVER_UV | LIGHT_GEOMETRY_NEAR_SQUARE;
    for (int32_t s : {1, 4}) {
        devObjectLightGeometryEx(*dev, 5, {0.5f, 0.5f, 0.5f}, 1.0f, 1.5f, &receiver.object, s, flags);
        ASSERT_EQ(out().vertexCount, (s + 1) * (s + 1)) << s;
        ASSERT_EQ(triangles(), 2 * s * s) << s;
        float lo[2] = {1, 1}, hi[2] = {0, 0};
        for (int32_t i = 0; i < out().vertexCount; ++i) {
            const Written w = vertex(i);
            EXPECT_NEAR(w.position.z, 0, TOLERANCE);
            EXPECT_NEAR(w.uv.x, (w.position.x + 4) / 8, 1e-4f);
            EXPECT_NEAR(w.uv.y, (w.position.y + 4) / 8, 1e-4f);
            for (int k = 0; k < 2; ++k) {
                const float g = k == 0 ? w.uv1.x : w.uv1.y;
                lo[k] = std::min(lo[k], g);
                hi[k] = std::max(hi[k], g);
            }
        }
        EXPECT_EQ(lo[0], 0.0f);
        EXPECT_EQ(lo[1], 0.0f);
        EXPECT_EQ(hi[0], 1.0f);
        EXPECT_EQ(hi[1], 1.0f);
        ASSERT_EQ(groups().size(), 1u);
        expectGroup(groups()[0], FaceGroup{0, 6 * s * s, 7, STAGE0_SLOT, -1, 0, 0, 0, -1});
    }
}

// A grid point far behind the wall (t <= 0.9) skips the wall; one a little behind it keeps the wall
// but drops triangles whose d reaches -sqrt(hu^2 + hv^2).
TEST_F(LightGeometry, GridPointsBehindTheReceiverSkipItOrDropTheirTriangles) {
    useBufferWithTwoUvPairs();
    MeshPtr wall = makeMesh({{-4, -4, 0}, {-4, 4, 0}, {4, 4, 0}, {4, -4, 0}}, {0, 1, 2, 0, 2, 3});
    Receiver receiver(std::move(wall));
    dev->lights[5].position = {0, 0, 10};
    struct Case {
        float centreZ;
        int32_t vertices, triangles;
    } cases[] = {{0.5f, 4, 2}, {-0.95f, 4, 0}, {-1.5f, 0, 0}};
    for (const Case& c : cases) {
        devObjectLightGeometryEx(*dev, 5, {0, 0, c.centreZ}, 0.5f, 0.5f, &receiver.object, 1, LIGHT_GEOMETRY_RESTART);
        EXPECT_EQ(out().vertexCount, c.vertices) << c.centreZ;
        EXPECT_EQ(triangles(), c.triangles) << c.centreZ;
    }
}

// A caster of 6,000 vertices over four overlapping receiver polygons: the work arrays grow with it,
// the buffer fills to its capacities and nothing is written past them.
TEST_F(LightGeometry, ALargeCasterFillsTheBufferWithoutWritingPastIt) {
    std::vector<Vec3> positions;
    std::vector<int32_t> faces;
    for (int32_t copy = 0; copy < 4; ++copy) {
        const int32_t base = int32_t(positions.size());
        positions.insert(positions.end(), {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}});
        faces.insert(faces.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    MeshPtr floorMesh = makeMesh(positions, faces);
    for (int32_t f = 0; f < floorMesh->faceCount; ++f) floorMesh->faces[f].texture = int16_t(f / 2);
    Receiver floor(std::move(floorMesh));
    std::vector<Vec3> grid;
    std::vector<Vec2> uv;
    std::vector<int32_t> cells;
    const int32_t nx = 80, nz = 75;
    for (int32_t j = 0; j < nz; ++j)
        for (int32_t i = 0; i < nx; ++i) {
            grid.push_back({-0.9f + 1.8f * float(i) / (nx - 1), 5, -0.9f + 1.8f * float(j) / (nz - 1)});
            uv.push_back({float(i) / (nx - 1), float(j) / (nz - 1)});
        }
    for (int32_t j = 0; j + 1 < nz; ++j)
        for (int32_t i = 0; i + 1 < nx; ++i) {
            const int32_t p = j * nx + i;
            cells.insert(cells.end(), {p, p + nx + 1, p + 1, p, p + nx, p + nx + 1});
        }
    MeshPtr big = caster({0, 5, 0}, grid, uv, cells);
    ASSERT_EQ(big->vertexCount, 6000);
    devObjectLightGeometry(*dev, 5, big.get(), &floor.object, LIGHT_GEOMETRY_RESTART);
    EXPECT_EQ(out().vertexCount, out().vertexCapacity);
    EXPECT_EQ(triangles(), out().indexCapacity / 3);
    expectIndicesInRange();
    for (int32_t i = 0; i < out().vertexCount; ++i) ASSERT_NEAR(vertex(i).position.y, 0, TOLERANCE);
    ASSERT_EQ(groups().size(), 1u);
    expectGroup(groups()[0], stageGroup(0, 3 * (out().indexCapacity / 3)));
}

// Meshes moved by their physics body are placed by the body's matrices once physics fills the hooks;
// until then by their own angles and position.
TEST_F(LightGeometry, APhysicsPlacedMeshFollowsItsBodyOnceTheHooksAreFilled) {
    MeshPtr m = makeQuad();
    m->position = {1, 2, 3};
    m->flags = MESH_FLAG_PHYSICS_BODY;
    devPlaceMeshInWorld(m.get());
    EXPECT_EQ(m->vertices[1].worldPosition.x, 2.0f);
    devBodyMatrixHooks.composeBodyMatrix = [](const PhysicsBody*, Mat4& out) -> Mat4& {
        mat4Identity(out);
        mat4RotateEulerDeg(out, 0, 0, 90);
        mat4AddTranslation(out, 10, 0, 0);
        return out;
    };
    devBodyMatrixHooks.composeBodyRotation = [](const PhysicsBody*, Mat4& out) -> Mat4& {
        mat4Identity(out);
        mat4RotateEulerDeg(out, 0, 0, 90);
        return out;
    };
    devPlaceMeshInWorld(m.get());
    Mat4 r;
    mat4Identity(r);
    mat4RotateEulerDeg(r, 0, 0, 90);
    // Vertex 1 is (1, 0, 0): rotated by the body's rotation, then moved by its position.
    EXPECT_NEAR(m->vertices[1].worldPosition.x, r.m[0] + 10, 1e-5f);
    EXPECT_NEAR(m->vertices[1].worldPosition.y, r.m[1], 1e-5f);
}
