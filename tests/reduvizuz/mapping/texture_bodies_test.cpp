// Alpha tessellation and transparent-face marks, texture-coordinate variation (DISPATCHMAP, RECURS
// MAPPING), the duplicate texture merge and the mapping bodies (MAPCOORD, PARADIZE, HEAVENLY).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../rz_fixture.h"
#include "../rz_mesh_fixture.h"
#include "foundation/maths/table_random.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "reduvizuz/mapping/mapping_bodies.h"
#include "reduvizuz/mapping/texture_merge.h"
#include "reduvizuz/mapping/uv_variation.h"
#include "reduvizuz/surfaces/alpha_tess.h"
#include "scene/bones/bone_tree.h"
#include "scene/textures/texture_slot.h"

namespace {

// Slot `slot` of the scene: a w x h picture of alpha `alpha` (255 - 13 x index in red so pictures differ
// by slot only when asked), the texels listed transparent.
void fillSlot(SceneContext* s, int32_t slot, int32_t w, int32_t h, uint8_t alpha,
              const std::vector<std::pair<int32_t, int32_t>>& clear = {}, uint8_t red = 200)
{
    TextureSlot& t = s->textureSlots[slot];
    t.inUse = 1;
    t.width = w;
    t.height = h;
    // A slot may be filled again, so its previous picture is released first; pixels therefore has
    // to be null or come from malloc.
    std::free(t.pixels);
    t.pixels = static_cast<uint8_t*>(std::malloc(size_t(w) * size_t(h) * 4));
    for (int32_t i = 0; i < w * h; ++i) {
        t.pixels[4 * i] = red;
        // Green holds the low eight bits of the texel index, so texels within a picture differ,
        // while two slots filled with equal arguments are byte for byte the same, as the merge
        // test requires.
        t.pixels[4 * i + 1] = uint8_t(i);
        t.pixels[4 * i + 2] = 0;
        t.pixels[4 * i + 3] = alpha;
    }
    // Pairs are column, then row. In an 8-wide picture {5, 2} is texel 2 * 8 + 5 = 21, whose alpha
    // is byte 87.
    for (const auto& [c, r] : clear)
        t.pixels[4 * (r * w + c) + 3] = 0;
}

// A quad of two faces over (0, 0)-(1, 1) in x and z with uv = (x, z), texture `texture`, both marked
// when `marked`; `extra` adds an unmarked face beside it.
MeshObject* quad(int16_t texture, bool marked, bool extra = false)
{
    // The two faces share the diagonal from corner 0 to corner 2, and each corner lists x, y, z,
    // u, v. The extra face uses vertices 4 to 6 at x of 2 or more, apart from the quad, so a test
    // can recognise it by position after the mesh has been rebuilt. The caller deletes the result.
    std::vector<RzCorner> c = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 0, 1, 1, 1}, {0, 0, 1, 0, 1}};
    std::vector<int32_t> f = {0, 2, 1, 0, 3, 2};
    std::vector<int16_t> marks = {int16_t(marked), int16_t(marked)};
    if (extra) {
        c.insert(c.end(), {{2, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, {2, 0, 1, 0, 0}});
        f.insert(f.end(), {4, 6, 5});
        marks.push_back(0);
    }
    MeshObject* m = rzMeshOf(c, f, marks);
    for (int32_t k = 0; k < m->faceCount; ++k)
        m->faces[k].texture = texture;
    return m;
}

// Texture coordinate of a point a quarter of the way into a texel, clear of its borders, where
// rounding could pick a neighbour. texel(5, 2, 8) is (0.65625, 0.28125), and times 8 that reads
// (5.25, 2.25).
Vec2 texel(float x, float y, float size) { return {(x + 0.25f) / size, (y + 0.25f) / size}; }

class RzAlphaTess : public RzTest {};

TEST_F(RzAlphaTess, TessellationKeepsWhatTheTextureShows)
{
    fillSlot(scene.get(), 3, 8, 8, 255);
    fillSlot(scene.get(), 4, 8, 8, 0);
    MeshObject* none = quad(3, false);
    EXPECT_EQ(genAlphaTesselate(none, scene.get()), nullptr);
    meshDelete(none);

    // Opaque: four passes, every face kept (the whole object was marked).
    MeshObject* opaque = quad(3, true);
    MeshObject* r = genAlphaTesselate(opaque, scene.get());
    ASSERT_NE(r, nullptr);
    // A pass splits a face into four, so four passes turn each of the two faces into 256. The High
    // variant expected below gives 64, which is three passes.
    EXPECT_EQ(r->faceCount, 2 * 256);
    for (int32_t f = 0; f < r->faceCount; ++f)
        EXPECT_EQ(r->faces[f].tag, 2);
    meshDelete(r);
    r = genAlphaTesselateHigh(opaque, scene.get());
    EXPECT_EQ(r->faceCount, 2 * 64);
    meshDelete(r);
    // Passes that would pass the size cap give nothing.
    const int64_t cap = genSizeCap;
    genSizeCap = 500;
    EXPECT_EQ(genAlphaTesselate(opaque, scene.get()), nullptr);
    // The cap is global, so it is put back before the calls below, which need room for all their
    // passes.
    genSizeCap = cap;
    meshDelete(opaque);

    // Transparent beside an unmarked face: only that face is left, at the input's pose.
    MeshObject* clear = quad(4, true, true);
    clear->position = {1, 2, 3};
    clear->sceneId = 6;
    r = genAlphaTesselate(clear, scene.get());
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->faceCount, 1);
    // Vertices at x of 2 or more can belong just to the extra face, since the quad ends at x = 1.
    for (int32_t v : {r->faces[0].v0, r->faces[0].v1, r->faces[0].v2})
        EXPECT_GE(r->vertices[v].position.x, 2.0f);
    EXPECT_EQ(r->position.y, 2.0f);
    EXPECT_EQ(r->sceneId, 6);
    meshDelete(r);
    meshDelete(clear);

    // Opaque beside an unmarked face: the subdivided faces are welded and simplified back.
    MeshObject* both = quad(3, true, true);
    r = genAlphaTesselate(both, scene.get());
    ASSERT_NE(r, nullptr);
    // 2 * 256 is the count without simplification, and 3 is the least that still covers the quad
    // and the extra face. Bounds are checked instead of an exact count, so the test does not
    // depend on how far simplification goes.
    EXPECT_LT(r->faceCount, 2 * 256);
    EXPECT_GE(r->faceCount, 3);
    for (int32_t f = 0; f < r->faceCount; ++f) {
        EXPECT_EQ(r->faces[f].tag, 0);
        EXPECT_EQ(r->faces[f].mark, 0);
    }
    meshDelete(r);
    meshDelete(both);
}

TEST_F(RzAlphaTess, TransparentTexelsUnderATriangle)
{
    fillSlot(scene.get(), 1, 8, 8, 255, {{5, 2}});
    const TextureSlot* s = &scene->textureSlots[1];
    struct Row {
        Vec2 a, b, c;
        int32_t expected;
    };
    // In the first row the corners read (4.25, 1.25), (7.25, 1.25) and (4.25, 4.25) in texels. The
    // long edge lies where column and row add up to 8.5, and the clear texel's point (5.25, 2.25)
    // adds up to 7.5, so it is inside. The second row starts at column 6 and row 3, past that
    // texel. The NaN row must give 0 and not an index computed from NaN.
    const Row rows[] = {
        {texel(4, 1, 8), texel(7, 1, 8), texel(4, 4, 8), 1},   // covers (5, 2)
        {texel(6, 3, 8), texel(7, 3, 8), texel(7, 4, 8), 0},   // beside it
        {texel(5, 2, 8), texel(5, 2, 8), texel(5, 2, 8), 1},   // a point on it
        {texel(3, 2, 8), texel(7, 2, 8), texel(5, 6, 8), 1},   // on an edge
        {texel(4, 4, 8), texel(7, 1, 8), texel(4, 1, 8), 1},   // the other winding
        {texel(0, 0, 8), texel(3, 0, 8), texel(0, 3, 8), 0},
        // Wrapping: 1.25 reads as 0.25, -0.75 as 0.25.
        {{texel(4, 1, 8).x + 1.0f, texel(4, 1, 8).y}, {texel(7, 1, 8).x + 1.0f, texel(7, 1, 8).y},
         {texel(4, 4, 8).x - 1.0f, texel(4, 4, 8).y + 2.0f}, 1},
        {{NAN, 0}, {0, 0}, {0, 0}, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(genFaceTexelTransparent(s, row.a, row.b, row.c), row.expected) << row.a.x << " " << row.a.y;
    EXPECT_EQ(genFaceTexelTransparent(&scene->textureSlots[9], texel(4, 1, 8), texel(7, 1, 8), texel(4, 4, 8)), 0);

    // SETTAGALPHA: a face over the clear texel is marked; one on an empty slot or slot 900 is not.
    MeshObject* m = rzMeshOf({{0, 0, 0, 0.5f, 0.1f}, {1, 0, 0, 0.9f, 0.1f}, {0, 0, 1, 0.5f, 0.5f}}, {0, 1, 2, 0, 1, 2, 0, 1, 2});
    // All three faces lie on the same vertices, so the results can differ through the texture
    // number alone.
    m->faces[0].texture = 1;
    m->faces[1].texture = 9;
    m->faces[2].texture = 900;
    // Faces 1 and 2 start marked and face 0 does not, so the expected values show that the call
    // both sets and clears marks.
    m->faces[1].mark = m->faces[2].mark = 1;
    genMarkTransparentFaces(m, scene.get());
    EXPECT_EQ(m->faces[0].mark, 1);
    EXPECT_EQ(m->faces[1].mark, 0);
    EXPECT_EQ(m->faces[2].mark, 0);
    EXPECT_EQ(m->changed, 1);
    meshDelete(m);
}

TEST_F(RzAlphaTess, LookupWrapsWholeUnits)
{
    // Column 1 of a 4-wide slot is clear: a quad over u 1.25 .. 1.5 rates as u 0.25 .. 0.5 does.
    std::vector<std::pair<int32_t, int32_t>> column;
    for (int32_t r = 0; r < 4; ++r)
        column.push_back({1, r});
    fillSlot(scene.get(), 2, 4, 4, 255, column);
    for (const float shift : {0.0f, 1.0f, -3.0f}) {
        MeshObject* m = quad(2, true, true);
        // Just the quad's four vertices change; the extra face keeps its coordinates. u runs from
        // 0.26 to 0.46, which in a 4-wide picture is 1.04 to 1.84, inside column 1. With shift -3
        // it runs from -2.74 to -2.54, which has to wrap to the same column.
        for (int32_t i = 0; i < 4; ++i)
            m->vertices[i].uv.x = 0.26f + 0.2f * m->vertices[i].uv.x + shift;
        MeshObject* r = genAlphaTesselateHigh(m, scene.get());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->faceCount, 1) << shift;  // every subdivided face on the clear column
        meshDelete(r);
        meshDelete(m);
    }
}

// ---- texture-coordinate variation and merging ----

class RzUvVariation : public RzTest {};

// Ten unit boxes of 24 vertices each, box k at x = 3k.
MeshObject* tenBoxes()
{
    MeshObject* all = new MeshObject;
    meshBuildCube(all, 1, 1, 1);
    // Boxes are appended in order, so box k owns vertices 24k to 24k + 23, the ranges boxShifts
    // reads. A spacing of 3 leaves unit boxes apart, so they stay separate pieces.
    for (int32_t k = 1; k < 10; ++k) {
        MeshObject* b = new MeshObject;
        meshBuildCube(b, 1, 1, 1);
        for (int32_t i = 0; i < b->vertexCount; ++i)
            b->vertices[i].position.x += 3.0f * float(k);
        meshAppend(all, b);
        meshDelete(b);
    }
    return all;
}

// Returns the u and v shift of each box. The box's first vertex sets the reference and the other
// vertices have to agree with it, so a box torn apart in the texture fails here. Rounding to int
// lets two runs be compared exactly.
std::vector<std::pair<int, int>> boxShifts(const MeshObject* before, const MeshObject* after)
{
    std::vector<std::pair<int, int>> shifts;
    for (int32_t k = 0; k < 10; ++k) {
        const float du = after->vertices[24 * k].uv.x - before->vertices[24 * k].uv.x;
        const float dv = after->vertices[24 * k].uv.y - before->vertices[24 * k].uv.y;
        for (int32_t i = 24 * k; i < 24 * k + 24; ++i) {
            EXPECT_FLOAT_EQ(after->vertices[i].uv.x - before->vertices[i].uv.x, du);
            EXPECT_FLOAT_EQ(after->vertices[i].uv.y - before->vertices[i].uv.y, dv);
        }
        shifts.push_back({int(std::lround(du)), int(std::lround(dv))});
    }
    return shifts;
}

TEST_F(RzUvVariation, DispatchShiftsWholeBoxes)
{
    MeshObject* boxes = tenBoxes();
    for (int32_t f = 0; f < boxes->faceCount; ++f)
        boxes->faces[f].mark = 1;
    tableRandomSetPosition(0);
    MeshObject* first = genDispatchMap(boxes, 500);
    ASSERT_EQ(first->vertexCount, boxes->vertexCount);
    const auto shifts = boxShifts(boxes, first);
    // Counting the shifted boxes shows that the choice is made per box: a sum of 0 or 10 would
    // mean that all ten were treated alike.
    int us = 0, vs = 0;
    for (const auto& [u, v] : shifts) {
        EXPECT_TRUE(u == 0 || u == 1);
        EXPECT_TRUE(v == 0 || v == 1);
        us += u;
        vs += v;
    }
    EXPECT_GT(us, 0);
    EXPECT_LT(us, 10);
    EXPECT_GT(vs, 0);
    EXPECT_LT(vs, 10);
    // Two numbers are drawn per box, one for u and one for v, and ten boxes make 20.
    EXPECT_EQ(tableRandomPosition(), 20);
    for (int32_t f = 0; f < first->faceCount; ++f)
        EXPECT_EQ(first->faces[f].mark, 0);
    // Rewinding the random table repeats the same draws. The second call also relies on the input
    // still being marked, since marks are cleared on the returned mesh.
    tableRandomSetPosition(0);
    MeshObject* again = genDispatchMap(boxes, 500);
    EXPECT_EQ(boxShifts(boxes, again), shifts);
    meshDelete(first);
    meshDelete(again);

    // Nothing marked: an unchanged copy.
    for (int32_t f = 0; f < boxes->faceCount; ++f)
        boxes->faces[f].mark = 0;
    MeshObject* copy = genDispatchMap(boxes, 500);
    ASSERT_EQ(copy->vertexCount, boxes->vertexCount);
    for (int32_t i = 0; i < copy->vertexCount; ++i)
        EXPECT_EQ(copy->vertices[i].uv.x, boxes->vertices[i].uv.x);
    meshDelete(copy);
    meshDelete(boxes);
}

TEST_F(RzUvVariation, RecursMappingRingsAlongAStrip)
{
    // Six quads in a row (two faces each, shared vertices), the first face marked.
    std::vector<RzCorner> c;
    std::vector<int32_t> f;
    for (int32_t i = 0; i <= 6; ++i)
        c.insert(c.end(), {{float(i), 0, 0, 0, 0}, {float(i), 0, 1, 0, 0}});
    // Quad i uses vertices 2i to 2i + 3, even ones at z = 0 and odd ones at z = 1. Neighbouring
    // quads share two vertices, which is what lets the rings pass from one to the next.
    for (int32_t i = 0; i < 6; ++i)
        f.insert(f.end(), {2 * i, 2 * i + 1, 2 * i + 3, 2 * i, 2 * i + 3, 2 * i + 2});
    MeshObject* strip = rzMeshOf(c, f, {1});
    genRecursMapping(strip);
    // Rings 1 .. 12 from the marked face along the strip: n = 13.
    const float n = 13.0f;
    // Vertex 1 appears in face 0 alone, so it shows ring 1 unmixed. The divisor 13 is the twelve
    // rings plus one.
    EXPECT_FLOAT_EQ(strip->vertices[1].uv.y, 1.0f / n);  // only on the marked face
    float last = 0.0f;
    for (int32_t i = 0; i <= 6; ++i) {
        const float v = strip->vertices[2 * i].uv.y;
        EXPECT_GE(v, last);
        last = v;
    }
    // Vertex 13 belongs to the last two faces, in rings 11 and 12; the expected 12/13 is the value
    // of the higher ring.
    EXPECT_FLOAT_EQ(strip->vertices[13].uv.y, (n - 1.0f) / n);
    for (int32_t k = 0; k < strip->faceCount; ++k)
        EXPECT_EQ(strip->faces[k].mark, 0);
    EXPECT_EQ(strip->changed, 1);
    meshDelete(strip);
}

TEST_F(RzUvVariation, DuplicatePicturesMergeIntoOneSlot)
{
    // Slots 2 and 5 hold identical bytes. Slot 7 has the same size and differs in red alone, so it
    // is the control that must survive along with the faces using it.
    fillSlot(scene.get(), 2, 4, 4, 255);
    fillSlot(scene.get(), 5, 4, 4, 255);
    fillSlot(scene.get(), 7, 4, 4, 255, {}, 10);  // another picture
    MeshObject* w = addWorld("boned");
    MeshObject* a = addAdded("added");
    for (int32_t k = 0; k < w->faceCount; ++k)
        w->faces[k].texture = k % 2 == 0 ? 2 : 7;
    w->secondTexture = 2;
    BoneTree* tree = new BoneTree;
    boneTreeInit(tree);
    scene->worldBoneTrees[0] = scene->savedBoneTrees[0] = tree;
    for (int32_t k = 0; k < a->faceCount; ++k) {
        a->faces[k].texture = 2;
        a->faces[k].texture2 = 2;
    }
    clearChanged();
    // The slot passed in is the one that stays, even though its duplicate 2 has the lower number.
    sceneMergeDuplicateTexture(scene.get(), 5);
    EXPECT_EQ(scene->textureSlots[2].inUse, 0);
    EXPECT_EQ(scene->textureSlots[5].inUse, 1);
    EXPECT_EQ(scene->textureSlots[7].inUse, 1);
    for (int32_t k = 0; k < w->faceCount; ++k)
        EXPECT_EQ(w->faces[k].texture, k % 2 == 0 ? 5 : 7);
    EXPECT_EQ(w->secondTexture, 5);
    for (int32_t k = 0; k < a->faceCount; ++k) {
        EXPECT_EQ(a->faces[k].texture, 5);
        EXPECT_EQ(a->faces[k].texture2, 5);
    }
    EXPECT_EQ(w->changed, 1);
    EXPECT_EQ(a->changed, 1);
}

// ---- mapping bodies ----

class RzMappingBodies : public RzTest {};

// The unit octahedron (six vertices on the axes).
MeshObject* octahedron()
{
    // Vertices come in the order +x, -x, +y, -y, +z, -z. Tests rely on this: index 5 is the -z
    // tip, and six vertices per piece fix the ranges in an atlas.
    return rzMeshOf({{1, 0, 0, 0, 0}, {-1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, -1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, -1, 0, 0}},
                    {0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4, 2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5});
}

// Looks a vertex up by position, so a check does not depend on vertex order. Exact comparison
// works because the coordinates are small whole numbers set directly. The -1 for no match lies
// outside the expected 0 to 1 and fails the check.
float uAt(const MeshObject* m, const Vec3& p)
{
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        const Vec3& q = m->vertices[i].position;
        if (q.x == p.x && q.y == p.y && q.z == p.z)
            return m->vertices[i].uv.x;
    }
    return -1.0f;
}

TEST_F(RzMappingBodies, SphericalAroundY)
{
    MeshObject* m = octahedron();
    m->vertices[0].aux = 1;
    m->faces[0].mark = 1;
    genMapSpherical(m, 1, false);
    // u runs half way round the axis from 0 at -z through 0.5 at +x to 1 at +z.
    EXPECT_FLOAT_EQ(uAt(m, {1, 0, 0}), 0.5f);
    EXPECT_FLOAT_EQ(uAt(m, {0, 0, -1}), 0.0f);
    EXPECT_FLOAT_EQ(uAt(m, {0, 0, 1}), 1.0f);
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        EXPECT_EQ(m->vertices[i].aux, 0);
        EXPECT_GE(m->vertices[i].uv.y, 0.0f);
        EXPECT_LE(m->vertices[i].uv.y, 1.0f);
    }
    for (int32_t f = 0; f < m->faceCount; ++f)
        EXPECT_EQ(m->faces[f].mark, 0);
    meshDelete(m);

    // Organic, and a vertex at the origin (latitude 0): finite, inside the unit square.
    MeshObject* o = octahedron();
    // A vertex at the centre has length zero and so no direction, which would give NaN if its
    // position were divided by that length.
    o->vertices[5].position = {0, 0, 0};
    genMapSpherical(o, 2, true);
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        EXPECT_TRUE(std::isfinite(o->vertices[i].uv.x) && std::isfinite(o->vertices[i].uv.y));
        EXPECT_GE(o->vertices[i].uv.x, 0.0f);
        EXPECT_LE(o->vertices[i].uv.x, 1.0f);
    }
    meshDelete(o);
}

TEST_F(RzMappingBodies, FitWithASingleCoordinate)
{
    MeshObject* m = rzMeshOf({{0, 0, 0, 3, 2}, {1, 0, 0, 5, 2}, {0, 0, 1, 4, 2}}, {0, 1, 2});
    // The rectangle starts at (1, 1) and is 2 wide and 4 high. u spans 3 to 5, so 4 becomes 1 + (4
    // - 3) / 2 * 2 = 2. v is 2 at all three vertices, so there is no span to divide by and the
    // middle, 1 + 4 / 2 = 3, is expected.
    genFitTextureRect(m, 1, 1, 2, 4);
    EXPECT_FLOAT_EQ(m->vertices[0].uv.x, 1.0f);
    EXPECT_FLOAT_EQ(m->vertices[1].uv.x, 3.0f);
    EXPECT_FLOAT_EQ(m->vertices[2].uv.x, 2.0f);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(m->vertices[i].uv.y, 3.0f);  // the middle of 1 .. 5
    meshDelete(m);
}

// n separate octahedra along x, in order.
MeshObject* pieces(int32_t n)
{
    // An octahedron is 2 wide, so steps of 4 keep the pieces from touching, and piece k owns
    // vertices 6k to 6k + 5.
    MeshObject* all = octahedron();
    for (int32_t k = 1; k < n; ++k) {
        MeshObject* p = octahedron();
        for (int32_t i = 0; i < p->vertexCount; ++i)
            p->vertices[i].position.x += 4.0f * float(k);
        meshAppend(all, p);
        meshDelete(p);
    }
    return all;
}

TEST_F(RzMappingBodies, HeavenlyPutsEachPieceInItsCell)
{
    MeshObject* m = pieces(7);
    genMapParadizeAtlas(m);
    for (int32_t k = 0; k < 7; ++k) {
        // Seven pieces need a 3 x 3 grid, filled row by row. Piece 5 gets column 2 and row 1, so
        // its u lies in 2/3 to 1 and its v in 1/3 to 2/3; the small tolerance allows for float
        // rounding at cell borders.
        const float c = float(k % 3), d = float(k / 3);
        for (int32_t i = 6 * k; i < 6 * k + 6; ++i) {
            const Vec2& t = m->vertices[i].uv;
            EXPECT_GE(t.x, c / 3 - 1e-5f) << k;
            EXPECT_LE(t.x, (c + 1) / 3 + 1e-5f) << k;
            EXPECT_GE(t.y, d / 3 - 1e-5f) << k;
            EXPECT_LE(t.y, (d + 1) / 3 + 1e-5f) << k;
        }
    }
    meshDelete(m);
    int32_t a = 0, b = 0;
    genAtlasGrid(20, a, b);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 6);
    const int32_t table[17][2] = {{1, 1}, {1, 1}, {2, 1}, {2, 2}, {2, 2}, {3, 2}, {3, 2}, {3, 3}, {3, 3},
                                  {3, 3}, {4, 3}, {4, 3}, {4, 3}, {4, 4}, {4, 4}, {4, 4}, {4, 4}};
    // Each grid in the table has at least n cells, for example 3 x 2 for 5 pieces, and n = 0 still
    // gives 1 x 1, so neither side is zero when a cell size is divided out.
    for (int32_t n = 0; n <= 16; ++n) {
        genAtlasGrid(n, a, b);
        EXPECT_EQ(a, table[n][0]) << n;
        EXPECT_EQ(b, table[n][1]) << n;
    }
}

TEST_F(RzMappingBodies, ParadizeFillsTheUnitSquare)
{
    for (MeshObject* m : {octahedron(), pieces(3)}) {
        // A starting layout to relax: the vertices seen from above.
        for (int32_t i = 0; i < m->vertexCount; ++i)
            m->vertices[i].uv = {m->vertices[i].position.x * 0.5f, m->vertices[i].position.z * 0.5f + 0.1f * m->vertices[i].position.y};
        // The starting layout reaches outside the unit square: with three pieces x goes up to 9,
        // so u goes up to 4.5. The bounds checked below therefore show that the call rescales the
        // result. The small y term in v keeps the top and bottom tips, which share x and z, from
        // starting on one point.
        genMapParadize(m);
        float umax = 0, vmax = 0;
        for (int32_t i = 0; i < m->vertexCount; ++i) {
            const Vec2& t = m->vertices[i].uv;
            ASSERT_TRUE(std::isfinite(t.x) && std::isfinite(t.y));
            EXPECT_GE(t.x, 0.0f);
            EXPECT_LE(t.x, 1.0f);
            EXPECT_GE(t.y, 0.0f);
            EXPECT_LE(t.y, 1.0f);
            umax = std::max(umax, t.x);
            vmax = std::max(vmax, t.y);
        }
        EXPECT_FLOAT_EQ(umax, 1.0f);
        meshDelete(m);
    }
}

} // namespace
