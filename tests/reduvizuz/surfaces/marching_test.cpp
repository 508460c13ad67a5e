/*
 * Checks the path from image to mesh in stages: the byte blur against a slow reference, the trace
 * against a relief mesh welded here, the options on hand-made triangles, and last the placing of a
 * trace in the added table. Expected values come from local helpers or from replaying the
 * runtime's random sequence with the same seed. The effect value, the option and the outline hook
 * are globals, so the fixture sets them before each of its tests and clears them afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../rz_fixture.h"
#include "foundation/maths/crt_random.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/topology/vertex_weld.h"
#include "modelling/border_morph.h"
#include "physics/physics2d/marching_squares.h"
#include "reduvizuz/reduvizuz_install.h"
#include "reduvizuz/surfaces/marching_builtins.h"

namespace {

class RzMarching : public RzTest {
protected:
    void SetUp() override
    {
        RzTest::SetUp();
        // The hook is what a trace with a real effect value needs to offset its outline. It is
        // global, so TearDown sets it back to null.
        modellingToolHooks.offsetOutline = meshOffsetBorderVertices;
        marchingFx = 0.0f;
        marchingOption = 0;
    }
    void TearDown() override
    {
        marchingFx = 0.0f;
        marchingOption = 0;
        modellingToolHooks.offsetOutline = nullptr;
        RzTest::TearDown();
    }
};

// w x h pixels of 4 bytes whose first bytes come from value(x, y).
template <class Fn>
std::vector<uint8_t> image(int32_t w, int32_t h, Fn value)
{
    // Bytes 1 to 3 of a pixel stay 0, so only the first byte carries the picture. Pixel (2, 1) of
    // an image 4 wide starts at byte (1 * 4 + 2) * 4 = 24.
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            pixels[(size_t(y) * size_t(w) + size_t(x)) * 4] = uint8_t(value(x, y));
    return pixels;
}

// The blur as described: every window summed afresh.
void naiveBlur(std::vector<uint8_t>& b, int32_t w, int32_t h)
{
    // Results go to a second buffer, because writing in place would feed blurred bytes into later
    // windows.
    std::vector<uint8_t> out(b.size());
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // The window is clipped at the borders and divided by the pixels really read: 121
            // inside, but 36 in the corner of a large image.
            int32_t sum = 0, count = 0;
            for (int32_t j = -5; j <= 5; ++j)
                for (int32_t i = -5; i <= 5; ++i)
                    if (x + i >= 0 && x + i < w && y + j >= 0 && y + j < h) {
                        sum += b[size_t(y + j) * size_t(w) + size_t(x + i)];
                        ++count;
                    }
            out[size_t(y) * size_t(w) + size_t(x)] = uint8_t(sum / count);
        }
    b = out;
}

using MeshPtr = std::unique_ptr<MeshObject, void (*)(MeshObject*)>;
// A null mesh may be wrapped too, since unique_ptr does not call its deleter on null. The tests
// use this to check a result after taking ownership.
MeshPtr owned(MeshObject* o) { return MeshPtr(o, meshDelete); }

// Triangles given by their corners, each its own piece.
MeshPtr triangles(const std::vector<std::array<Vec3, 3>>& corners)
{
    // Triangle t owns vertices 3t to 3t + 2 and shares none, so the faces are not connected. The
    // tests below rely on this numbering to find the corners of a piece.
    MeshObject* o = meshObjectInit(new MeshObject);
    meshAllocArrays(o, int32_t(corners.size() * 3), int32_t(corners.size()));
    for (size_t t = 0; t < corners.size(); ++t) {
        for (size_t k = 0; k < 3; ++k)
            o->vertices[3 * t + k].position = corners[t][k];
        faceSetVertexIndices(o->faces[t], int32_t(3 * t), int32_t(3 * t + 1), int32_t(3 * t + 2));
    }
    meshRelinkFaceVertices(o);
    meshCalculateNormals(o, -1);
    return owned(o);
}

TEST(RzMarchingBlur, MatchesTheWindowMeanAtBordersAndInside)
{
    uint32_t state = 7;
    // In the 1 x 1 and 3 x 2 images each window covers the whole image, so clipping is all that is
    // tested. The two larger ones also have pixels with a full 11 x 11 window, such as (5, 5).
    for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {17, 12}, {30, 31}}) {
        std::vector<uint8_t> b(size_t(w) * size_t(h));
        for (uint8_t& v : b)
            v = uint8_t(crtRandStep(state));
        std::vector<uint8_t> expected = b;
        naiveBlur(expected, w, h);
        marchingBlurBytes(b.data(), w, h);
        EXPECT_EQ(b, expected) << w << " x " << h;
    }
}

TEST_F(RzMarching, OptionZeroAndATinyEffectLeaveTheWeldedTrace)
{
    // A disc of radius 20 about (32, 32), which stays clear of the image border.
    const auto white = image(64, 64, [](int32_t x, int32_t y) { return (x - 32) * (x - 32) + (y - 32) * (y - 32) < 400 ? 255 : 0; });
    MeshPtr traced = owned(physicsBuildReliefMesh(white.data(), int64_t(white.size()), 64, 64, 8, 5, 0));
    ASSERT_NE(traced, nullptr);
    MeshPtr welded = owned(meshWeldVertices(traced.get(), tolFine(), tolMedium()));
    ASSERT_NE(welded, nullptr);

    // Not zero, yet small enough to count as no effect. The positions are compared exactly below,
    // so the trace must match the welded mesh bit for bit in value.
    marchingFx = 0.000001f;
    MeshPtr made = owned(marchingTrace(white.data(), int64_t(white.size()), 64, 64, 8, 5, 0));
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->vertexCount, welded->vertexCount);
    ASSERT_EQ(made->faceCount, welded->faceCount);
    for (int32_t i = 0; i < made->vertexCount; ++i) {
        EXPECT_EQ(made->vertices[i].position.x, welded->vertices[i].position.x);
        EXPECT_EQ(made->vertices[i].position.y, welded->vertices[i].position.y);
        EXPECT_EQ(made->vertices[i].position.z, welded->vertices[i].position.z);
    }
    EXPECT_EQ(made->faces[0].texture, 5);

    // A real effect value moves the outline.
    marchingFx = 0.5f;
    MeshPtr offset = owned(marchingTrace(white.data(), int64_t(white.size()), 64, 64, 8, 5, 0));
    ASSERT_NE(offset, nullptr);
    bool moved = false;
    // The offset mesh need not have as many vertices as the welded one, so the loop stops at the
    // shorter. One changed y is enough.
    for (int32_t i = 0; i < offset->vertexCount && i < welded->vertexCount; ++i)
        moved |= offset->vertices[i].position.y != welded->vertices[i].position.y;
    EXPECT_TRUE(moved);
}

TEST_F(RzMarching, ReliefReadsTheBlurredImageThroughTextureCoordinates)
{
    // 100 x 60: trunc(100 x 0.08203125) = 8 passes; (1, 1) reads column 99, row 59.
    uint32_t state = 3;
    const auto pixels = image(100, 60, [&](int32_t, int32_t) { return crtRandStep(state) & 255; });
    std::vector<uint8_t> blurred(100 * 60);
    for (size_t p = 0; p < blurred.size(); ++p)
        blurred[p] = pixels[4 * p];
    // Each pass truncates its means, so the number of passes must match exactly for the bytes to
    // agree.
    for (int32_t k = 0; k < 8; ++k)
        naiveBlur(blurred, 100, 60);

    MeshPtr m = triangles({{Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}}});
    m->vertices[0].uv = {1.0f, 1.0f};
    m->vertices[1].uv = {0.0f, 0.0f};
    // Coordinates scale by the last column and row and truncate: 0.5 * 99 = 49.5 reads column 49,
    // and 0.25 * 59 = 14.75 reads row 14.
    m->vertices[2].uv = {0.5f, 0.25f};
    m->changed = 0;
    marchingApplyOption(m.get(), pixels.data(), 100, 60, 1);
    EXPECT_FLOAT_EQ(m->vertices[0].position.y, float(blurred[99 + 100 * 59]) / 255.0f);
    EXPECT_FLOAT_EQ(m->vertices[1].position.y, float(blurred[0]) / 255.0f);
    EXPECT_FLOAT_EQ(m->vertices[2].position.y, float(blurred[49 + 100 * 14]) / 255.0f);
    EXPECT_EQ(m->changed, 1);
}

TEST_F(RzMarching, PiecesTurnAboutTheirCentresOrTheOriginWithTheRuntimeSequence)
{
    // The pieces lie 10 and 20 units from the origin, so a turn about the origin moves them far,
    // while a turn about their own centres does not.
    const std::vector<std::array<Vec3, 3>> pieces = {{Vec3{10, 0, 0}, Vec3{11, 0, 0}, Vec3{10, 1, 0}},
                                                     {Vec3{0, 20, 0}, Vec3{0, 21, 0}, Vec3{1, 20, 0}}};
    auto centre = [](const MeshObject* m, int32_t piece) {
        Vec3 c{0, 0, 0};
        for (int32_t k = 0; k < 3; ++k) {
            const Vec3& p = m->vertices[3 * piece + k].position;
            c = {c.x + p.x / 3, c.y + p.y / 3, c.z + p.z / 3};
        }
        return c;
    };

    // Option 3: about z through the origin by rand() mod 360, one draw per piece.
    crtSrand(11);
    // Declarators are evaluated from left to right, so the draws keep their order. The third value
    // shows afterwards that exactly two draws were used.
    const int32_t a0 = crtRand() % 360, a1 = crtRand() % 360, after3 = crtRand();
    crtSrand(11);
    MeshPtr m = triangles(pieces);
    marchingApplyOption(m.get(), nullptr, 0, 0, 3);
    EXPECT_EQ(crtRand(), after3);
    for (int32_t piece = 0; piece < 2; ++piece) {
        // At 90 degrees, for example, the corner (10, 0) goes to (0, -10) by the formula below.
        const float angle = float(piece == 0 ? a0 : a1) * 3.14159265f / 180.0f;
        for (int32_t k = 0; k < 3; ++k) {
            const Vec3 p = pieces[size_t(piece)][size_t(k)];
            const Vec3 q = m->vertices[3 * piece + k].position;
            // Row vectors times the z turn of the Euler rotation: (x c + y s, -x s + y c).
            EXPECT_NEAR(q.x, p.x * std::cos(angle) + p.y * std::sin(angle), 1e-4f);
            EXPECT_NEAR(q.y, -p.x * std::sin(angle) + p.y * std::cos(angle), 1e-4f);
            EXPECT_NEAR(q.z, 0.0f, 1e-5f);
        }
    }

    // Option 2: two draws per piece, each piece about its own centre: centres and edge lengths stay.
    crtSrand(11);
    // Skips the four draws of two pieces, so that the next value shows how many the option used.
    crtRand(), crtRand(), crtRand(), crtRand();
    const int32_t after2 = crtRand();
    crtSrand(11);
    m = triangles(pieces);
    marchingApplyOption(m.get(), nullptr, 0, 0, 2);
    EXPECT_EQ(crtRand(), after2);
    MeshPtr still = triangles(pieces);
    // Centres and edge lengths would also hold if nothing had moved, so a visible turn of at least
    // one corner is required as well.
    bool turned = false;
    for (int32_t piece = 0; piece < 2; ++piece) {
        const Vec3 c = centre(m.get(), piece), c0 = centre(still.get(), piece);
        EXPECT_NEAR(c.x, c0.x, 1e-4f);
        EXPECT_NEAR(c.y, c0.y, 1e-4f);
        EXPECT_NEAR(c.z, c0.z, 1e-4f);
        for (int32_t k = 0; k < 3; ++k) {
            const Vec3 a = m->vertices[3 * piece + k].position, b = m->vertices[3 * piece + (k + 1) % 3].position;
            const Vec3 a0v = still->vertices[3 * piece + k].position,
                       b0v = still->vertices[3 * piece + (k + 1) % 3].position;
            EXPECT_NEAR(vec3LengthSq({a.x - b.x, a.y - b.y, a.z - b.z}),
                        vec3LengthSq({a0v.x - b0v.x, a0v.y - b0v.y, a0v.z - b0v.z}), 1e-3f);
            turned |= std::fabs(a.x - a0v.x) > 1e-3f || std::fabs(a.y - a0v.y) > 1e-3f;
        }
    }
    EXPECT_TRUE(turned);

    // Other options: normals and the changed flag only.
    m = triangles(pieces);
    m->changed = 0;
    marchingApplyOption(m.get(), nullptr, 0, 0, 9);
    EXPECT_EQ(m->vertices[0].position.x, 10.0f);
    EXPECT_EQ(m->changed, 1);
}

TEST_F(RzMarching, NewAndUpdatePlaceTheTraceOrRefuse)
{
    const auto white = image(64, 64, [](int32_t, int32_t) { return 255; });
    const int64_t size = int64_t(white.size());
    MeshPtr relief = owned(physicsBuildReliefMesh(white.data(), size, 64, 64, 8, 1, 0));
    ASSERT_NE(relief, nullptr);

    // Takes slot 0, so the new trace must land in slot 1 and leave this object for the update
    // checks.
    addAdded();
    EXPECT_EQ(marchingNew(scene.get(), white.data(), size, 64, 64, 8, 1, 0), 1);
    ASSERT_EQ(scene->addedCount, 2);
    EXPECT_EQ(scene->addedObjects[1]->faceCount, relief->faceCount);
    EXPECT_EQ(scene->addedObjects[1]->changed, 1);

    // Refusals: a short image, a side of 0, nothing traced, a full table.
    EXPECT_EQ(marchingNew(scene.get(), white.data(), size - 1, 64, 64, 8, 1, 0), -1);
    EXPECT_EQ(marchingNew(scene.get(), white.data(), size, 0, 64, 8, 1, 0), -1);
    const auto black = image(8, 8, [](int32_t, int32_t) { return 0; });
    EXPECT_EQ(marchingNew(scene.get(), black.data(), int64_t(black.size()), 8, 8, 2, 1, 0), -1);
    scene->addedCount = GEN_OBJECT_SLOTS;
    EXPECT_EQ(marchingNew(scene.get(), white.data(), size, 64, 64, 8, 1, 0), -1);
    scene->addedCount = 2;
    // With the count back at 2, the empty slot shows that the refused calls stored nothing there.
    EXPECT_EQ(scene->addedObjects[2], nullptr);

    // Update: -666 without a selected added object; a failed trace keeps the object.
    EXPECT_EQ(marchingUpdate(scene.get(), -1, white.data(), size, 64, 64, 8, 1, 0), -666);
    // Index 2 equals the count and is the first one past the end.
    EXPECT_EQ(marchingUpdate(scene.get(), 2, white.data(), size, 64, 64, 8, 1, 0), -666);
    MeshObject* first = scene->addedObjects[0];
    // One pixel short. The unchanged pointer shows that the old object is not given up before the
    // new trace has succeeded.
    EXPECT_EQ(marchingUpdate(scene.get(), 0, white.data(), size - 4, 64, 64, 8, 1, 0), -1);
    EXPECT_EQ(scene->addedObjects[0], first);
    // A successful update replaces the contents of slot 0 and leaves the count at 2.
    EXPECT_EQ(marchingUpdate(scene.get(), 0, white.data(), size, 64, 64, 8, 1, 0), 0);
    EXPECT_EQ(scene->addedObjects[0]->faceCount, relief->faceCount);
    EXPECT_EQ(scene->addedCount, 2);
}

} // namespace
