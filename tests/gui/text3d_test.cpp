/*
 * Checks how font outlines become solid three-dimensional text, from a single contour up to a font
 * object with its device buffers. Made-up outlines and DejaVu Sans letters are turned into meshes,
 * and a build report tells how contours were grouped, capped or refused. Tests on the
 * `Text3DFonts` fixture go further, to cached glyph meshes, whole text meshes and the buffers
 * these are split into by face tag. The last tests cover tolerance overrides per thread and the
 * global `text3DFont` after set-up. Outline units are 1/64 pixel at 128 pixels per em, so 8192 of
 * them make 1.0.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "device/buffers/effect_buffer.h"
#include "device/effects/effect_compile.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device_test_support.h"
#include "gui/fonts/text3d_font.h"
#include "gui/fonts/text3d_glyph.h"
#include "gui/fonts/startup_fonts.h"
#include "gui/windowing.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/topology/coplanar_simplify.h"
#include "platform/fonts/system_fonts.h"

namespace {

std::string dejaVuSansPath() { return platformFontPath("DejaVuSans.ttf"); }

// An outline of contours given as (x, y, on) points in 1/64 pixel at the 128-pixel em.
struct TestOutline {
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> ends;
    FT_Outline outline{};

    // Appends one closed contour. Tag 1 marks a point on the curve and 0 a quadratic control
    // point. `ends` takes the index of the contour's last point, so `pts` must not be empty.
    // Indexes are cast to `short`, which bounds an outline to 32767 points or so.
    TestOutline& contour(const std::vector<std::tuple<long, long, bool>>& pts)
    {
        for (const auto& [x, y, on] : pts) {
            points.push_back(FT_Vector{x, y});
            tags.push_back(on ? 1 : 0);
        }
        ends.push_back(short(points.size() - 1));
        return *this;
    }
    // A square of side s (units of 1/64 pixel) at (x, y), counter-clockwise in font space when ccw.
    TestOutline& square(long x, long y, long s, bool ccw)
    {
        if (ccw) return contour({{x, y, true}, {x + s, y, true}, {x + s, y + s, true}, {x, y + s, true}});
        return contour({{x, y, true}, {x, y + s, true}, {x + s, y + s, true}, {x + s, y, true}});
    }
    // Points the FreeType struct at the vectors as they are now. Call it again after adding a
    // contour, copying or moving, since the old pointers may then refer to other or freed storage.
    const FT_Outline& get()
    {
        outline.n_contours = short(ends.size());
        outline.n_points = short(points.size());
        outline.points = points.data();
        outline.tags = tags.data();
        outline.contours = ends.data();
        return outline;
    }
};

// White in the five slots and effect -1, which stands for no effect, so the tests on counts depend
// on geometry alone.
GlyphStyle plainStyle()
{
    GlyphStyle s;
    for (int k = 0; k < 5; ++k) {
        for (int c = 0; c < 4; ++c) s.colours[k][c] = 1.0f;
        s.effects[k] = -1;
    }
    return s;
}

using MeshPtr = std::unique_ptr<MeshObject, decltype(&meshDelete)>;

// Builds one glyph with top 0 and hands it to a pointer that calls `meshDelete`. The result can be
// null, as `LimitsAsATable` expects for several outlines.
MeshPtr solid(const FT_Outline& o, int32_t mode, GlyphBuildReport* report, float steps = 2,
              const GlyphStyle& style = plainStyle())
{
    return MeshPtr(text3dGlyphMesh(o, 0, steps, mode, style, report), &meshDelete);
}

TEST(Text3DGlyphs, CurvesFlattenToTheirMiddles)
{
    // p0, c0, p1, c1, p2, c2, p3, c3 round a square: with 2 steps each curve adds its start and middle.
    TestOutline t;
    t.contour({{0, 0, true}, {4096, -2048, false}, {8192, 0, true}, {10240, 4096, false}, {8192, 8192, true},
               {4096, 10240, false}, {0, 8192, true}, {-2048, 4096, false}});
    const FT_Outline& o = t.get();
    std::vector<GlyphPoint> points;
    std::vector<int32_t> list;
    // The two numbers before the outputs are the left edge, -2048 font units, and the top, 160
    // pixels, from which `mapped` measures too. `list` holds indexes into `points` and ends on the
    // start: 4 curves x 2 pieces + 1 = 9.
    ASSERT_TRUE(text3dFlattenContour(o, 0, 2, -2048.0f, 10240.0f / 64.0f, points, list));
    ASSERT_EQ(list.size(), 9u);
    auto mapped = [](double x, double y) { return GlyphPoint{float((x + 2048) / 8192), float((10240.0 / 64 - y / 64) / 128)}; };
    // A quadratic curve at its half has weights 1/4, 1/2, 1/4. The first one gives x = 4096 and y
    // = -1024, mapped to (6144 / 8192, 176 / 128) = (0.75, 1.375).
    auto middle = [&](int a, int c, int b) {
        const auto& P = o.points;
        return mapped(0.25 * P[a].x + 0.5 * P[c].x + 0.25 * P[b].x, 0.25 * P[a].y + 0.5 * P[c].y + 0.25 * P[b].y);
    };
    const GlyphPoint expected[9] = {mapped(0, 0),       middle(0, 1, 2), mapped(8192, 0),    middle(2, 3, 4),
                                    mapped(8192, 8192), middle(4, 5, 6), mapped(0, 8192),    middle(6, 7, 0),
                                    mapped(0, 0)};
    for (size_t k = 0; k < 9; ++k) {
        EXPECT_NEAR(points[size_t(list[k])].x, expected[k].x, 1e-6) << k;
        EXPECT_NEAR(points[size_t(list[k])].z, expected[k].z, 1e-6) << k;
    }
    // Cleaning drops the repeated p0.
    std::vector<MeshVertex> vertices(points.size(), MeshVertex{});
    for (size_t i = 0; i < points.size(); ++i) vertices[i].position = {points[i].x, 0, points[i].z};
    IntList cleaned;
    for (int32_t i : list) intListAppend(cleaned, i);
    meshCleanOutline(cleaned, vertices.data());
    EXPECT_EQ(cleaned.count, 8);
    listFreeAllNodes(cleaned);
    // 3 steps: two inner points per curve.
    points.clear();
    list.clear();
    text3dFlattenContour(o, 0, 3, -2048.0f, 160.0f, points, list);
    EXPECT_EQ(list.size(), 13u);
}

TEST(Text3DGlyphs, HolesJoinTheirOuterContour)
{
    GlyphBuildReport r;
    TestOutline o;
    // A clockwise square one em wide with a counter-clockwise one inside. The opposite winding
    // makes the inner one a hole, so two contours form one group.
    o.square(0, 0, 8192, false).square(2048, 2048, 4096, true);
    ASSERT_NE(solid(o.get(), 0, &r), nullptr);
    EXPECT_EQ(r.groups, 1);
    EXPECT_EQ(r.cappedGroups, 1);
    EXPECT_EQ(r.contours, 2);
    // "i": a stem and a dot of the same winding, apart.
    TestOutline i;
    i.square(0, 0, 2048, false).square(0, 4096, 2048, false);
    ASSERT_NE(solid(i.get(), 0, &r), nullptr);
    EXPECT_EQ(r.groups, 2);
    EXPECT_EQ(r.cappedGroups, 2);
    // A contour of the same winding inside another is a group of its own.
    TestOutline same;
    same.square(0, 0, 8192, false).square(2048, 2048, 4096, false);
    solid(same.get(), 0, &r);
    EXPECT_EQ(r.groups, 2);
}

TEST(Text3DGlyphs, PlainAndBevelledCounts)
{
    // A decagon: 10 points after cleaning; its cap has c vertices and t triangles.
    TestOutline d;
    std::vector<std::tuple<long, long, bool>> pts;
    // 0.6283185 is a tenth of a full turn, and the minus sign runs the points clockwise like the
    // outer squares above.
    for (int k = 0; k < 10; ++k)
        pts.emplace_back(long(4096 + 4096 * std::cos(-k * 0.6283185)), long(4096 + 4096 * std::sin(-k * 0.6283185)), true);
    d.contour(pts);
    GlyphBuildReport r;
    MeshPtr plain = solid(d.get(), 0, &r);
    ASSERT_NE(plain, nullptr);
    const int32_t c = r.capVertices, t = r.capTriangles;
    EXPECT_EQ(c, 10);
    EXPECT_EQ(t, 8);
    // Two caps plus two wall rings of 11, as each ring repeats its first point: 20 + 22 = 42
    // vertices. Ten wall sides of two triangles join the caps' 16, which makes 36 faces.
    EXPECT_EQ(plain->vertexCount, 2 * c + 22);
    EXPECT_EQ(plain->faceCount, 2 * t + 20);
    MeshPtr bevelled = solid(d.get(), GLYPH_BEVELLED, &r);
    // Four rings and not two, and so three bands of walls and not one: 20 + 44 = 64 vertices and
    // 16 + 60 = 76 faces.
    EXPECT_EQ(bevelled->vertexCount, 2 * c + 44);
    EXPECT_EQ(bevelled->faceCount, 2 * t + 60);
    // Rings B and C are pushed outwards by half the rim over the cosine of half the turn (36 degrees).
    const float centreX = 0.5f, centreZ = 4096.0f / 64 / 128;
    auto radius = [&](const MeshVertex& v) { return std::hypot(v.position.x - centreX, v.position.z - centreZ); };
    // The rings follow the two caps, one run of 11 after another: A starts at vertex 20, B at 31
    // and C at 42.
    const float rA = radius(bevelled->vertices[2 * c]), rB = radius(bevelled->vertices[2 * c + 11]);
    EXPECT_NEAR(rB - rA, 0.0075f / std::cos(0.31415927f), 2e-3f);
    EXPECT_FLOAT_EQ(bevelled->vertices[2 * c + 11].position.y, 0.8f * 0.1f);
    EXPECT_FLOAT_EQ(bevelled->vertices[2 * c + 22].position.y, 1.2f * 0.1f);
}

// Every directed edge meets exactly one edge running the other way between the same positions.
bool closedSolid(const MeshObject& m)
{
    using Key = std::tuple<float, float, float, float, float, float>;
    // Keyed by position and not by index, because caps and walls have vertices of their own at the
    // same places. The floats have to match exactly. With no faces the map stays empty and the
    // result is true, so the caller first checks that it got a mesh.
    std::map<Key, int> directed;
    for (int32_t f = 0; f < m.faceCount; ++f) {
        const int32_t v[3] = {m.faces[f].v0, m.faces[f].v1, m.faces[f].v2};
        for (int k = 0; k < 3; ++k) {
            const Vec3 &a = m.vertices[v[k]].position, &b = m.vertices[v[(k + 1) % 3]].position;
            ++directed[Key{a.x, a.y, a.z, b.x, b.y, b.z}];
        }
    }
    for (const auto& [k, n] : directed) {
        const auto& [ax, ay, az, bx, by, bz] = k;
        auto back = directed.find(Key{bx, by, bz, ax, ay, az});
        // A count above 1 means several faces run the same way along one edge; a missing reverse
        // means an open border.
        if (n != 1 || back == directed.end() || back->second != 1) return false;
    }
    return true;
}

// Gives each test a font with DejaVu Sans open, on top of the recorded device. `SetUp` doesn't
// assign `font.device`; a test that looks at buffers does so itself.
class Text3DFonts : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        font3dInitFont(font);
        font3dResetFont(font);
        ASSERT_TRUE(font3dOpenFace(font, dejaVuSansPath().c_str()));
    }
    // The two effects and the FreeType library are released separately, after the font's own
    // contents. The base goes last, because the font's buffers may have been made on its device.
    void TearDown() override
    {
        font3dFreeFont(font);
        devBufferDelete(font.textEffect);
        devBufferDelete(font.trailEffect);
        if (font.library != nullptr) FT_Done_FreeType(font.library);
        RecordedDevice::TearDown();
    }
    Text3DFont font{};
};

TEST_F(Text3DFonts, DejaVuLettersAreClosedSolids)
{
    for (char ch : {'O', 'B', '8', 'A', 'i'}) {
        ASSERT_EQ(FT_Load_Glyph(font.face, FT_Get_Char_Index(font.face, FT_ULong(ch)), FT_LOAD_NO_BITMAP), 0);
        // Bearings come in 1/64 pixel; the top is taken in whole pixels, rounded down, as
        // `topBearings` holds it.
        const float top = std::floor(float(font.face->glyph->metrics.horiBearingY) / 64.0f);
        GlyphBuildReport r;
        MeshPtr m(text3dGlyphMesh(font.face->glyph->outline, top, 2, 0, plainStyle(), &r), &meshDelete);
        ASSERT_NE(m, nullptr) << ch;
        EXPECT_EQ(r.cappedGroups, r.groups) << ch;
        EXPECT_TRUE(closedSolid(*m)) << ch;
        // The front cap's triangles cover the cleaned contours, holes taken out: each ring A starts
        // at 2c and closes on its first point; the rings after it are the same points.
        const int32_t c = r.capVertices;
        double capArea = 0, outlineArea = 0;
        for (int32_t f = 0; f < r.capTriangles; ++f) {
            const Vec3 &a = m->vertices[m->faces[f].v0].position, &b = m->vertices[m->faces[f].v1].position,
                       &d = m->vertices[m->faces[f].v2].position;
            // Triangle areas are added without sign, so overlapping or folded triangles would push
            // the sum above the outline's area.
            capArea += 0.5 * std::fabs(double(b.x - a.x) * (d.z - a.z) - double(d.x - a.x) * (b.z - a.z));
        }
        int32_t v = 2 * c, rings = 0;
        float minY = 1e9f, maxY = -1e9f;
        while (v < m->vertexCount) {
            // `end` finds the vertex that repeats the ring's first point. For a lone contour of 10
            // points, v = 20 and end = 30; its second ring is 31 to 41, and the next contour would
            // start at 42.
            int32_t end = v + 1;
            while (m->vertices[end].position.x != m->vertices[v].position.x ||
                   m->vertices[end].position.z != m->vertices[v].position.z)
                ++end;
            for (int32_t k = v; k < end; ++k) {
                const Vec3 &a = m->vertices[k].position, &b = m->vertices[k + 1].position;
                // Signed shoelace terms: a hole runs the other way round and so takes its area off
                // the sum.
                outlineArea += 0.5 * (double(a.x) * b.z - double(b.x) * a.z);
            }
            for (int32_t k = v; k <= end + (end - v + 1); ++k) {
                minY = std::min(minY, m->vertices[k].position.y);
                maxY = std::max(maxY, m->vertices[k].position.y);
            }
            v = end + 1 + (end - v + 1);
            ++rings;
        }
        EXPECT_EQ(rings, r.contours) << ch;
        EXPECT_NEAR(capArea, std::fabs(outlineArea), 1e-4 * capArea) << ch;
        EXPECT_FLOAT_EQ(minY, -0.1f) << ch;
        EXPECT_FLOAT_EQ(maxY, 0.1f) << ch;
        if (ch == 'O' || ch == 'A') {
            EXPECT_EQ(r.groups, 1) << ch;
            EXPECT_EQ(r.contours, 2) << ch;
        }
        if (ch == 'i') {
            EXPECT_EQ(r.groups, 2);
        }
        if (ch == '8' || ch == 'B') {
            EXPECT_EQ(r.contours, 3) << ch;
        }
    }
}

TEST_F(Text3DFonts, TextIsCentredAndSpacesAddTheirAdvance)
{
    font3dBuildTextMesh(font, "AB");
    ASSERT_NE(font.textMesh, nullptr);
    Vec3 lo, hi;
    meshGetBounds(font.textMesh, lo, hi);
    EXPECT_NEAR(lo.x + hi.x, 0, 1e-5);
    EXPECT_NEAR(lo.y + hi.y, 0, 1e-5);
    EXPECT_NEAR(lo.z + hi.z, 0, 1e-5);
    // Kept before the next build changes the text mesh. The space must add width but no faces.
    const int32_t faces = font.textMesh->faceCount;
    const float width = hi.x - lo.x;
    EXPECT_GT(faces, 0);
    EXPECT_EQ(font.glyphMeshes[' '], nullptr);
    font3dBuildTextMesh(font, "A B");
    EXPECT_EQ(font.textMesh->faceCount, faces);
    meshGetBounds(font.textMesh, lo, hi);
    EXPECT_GT(font.advances[' '], 0.1f);
    EXPECT_NEAR(hi.x - lo.x - width, font.advances[' '], 1e-4);
    // Option 6 at 250: 0.25 on each side.
    font3dSetStyle(font, 6, 250, 0);
    // The font is freed and its face opened again between setting the depth and building, so the
    // thickness read below comes from glyphs made with the new value: 2 x 0.25 = 0.5.
    font3dFreeFont(font);
    ASSERT_TRUE(font3dOpenFace(font, dejaVuSansPath().c_str()));
    font3dBuildTextMesh(font, "AB");
    meshGetBounds(font.textMesh, lo, hi);
    EXPECT_NEAR(hi.y - lo.y, 0.5f, 1e-5);
}

TEST_F(Text3DFonts, StyleSlotsAndBuffers)
{
    font.device = dev.get();
    // Slot 3 (the walls) with effect 5: its faces take texture 5 and tag 1.
    font3dSetStyle(font, 3, 2, 5);
    font3dSetStyle(font, 0, 0, 7);
    // Arguments after the font are slot, kind and value; kind 0 is a texture, 1 a colour and 2 an
    // effect. A colour has red in its low byte: 0x0080FF is red 255, green 128, blue 0.
    font3dSetStyle(font, 1, 1, 0x0080FF);
    EXPECT_FLOAT_EQ(font.slotColours[1][0], 1.0f);
    EXPECT_FLOAT_EQ(font.slotColours[1][1], 128 / 255.0f);
    EXPECT_FLOAT_EQ(font.slotColours[1][2], 0.0f);
    font3dBuildTextMesh(font, "AB");
    const MeshObject& m = *font.textMesh;
    int32_t tagged = 0, plain = 0;
    for (int32_t f = 0; f < m.faceCount; ++f) {
        const MeshFace& face = m.faces[f];
        if (face.tag == 1) {
            EXPECT_EQ(face.texture, 5);
            ++tagged;
        } else {
            EXPECT_TRUE(face.texture == 7 || face.texture == 0);
            ++plain;
        }
    }
    EXPECT_GT(tagged, 0);
    ASSERT_NE(font.textBuffer, nullptr);
    ASSERT_NE(font.textEffectBuffer, nullptr);
    ASSERT_NE(font.trailBuffer, nullptr);
    // Three indexes per face; untagged faces go to the text buffer and tagged ones to the effect
    // buffer, so none is drawn from both.
    EXPECT_EQ(font.textBuffer->indexCount, 3 * plain);
    EXPECT_EQ(font.textEffectBuffer->indexCount, 3 * tagged);
    EXPECT_EQ(font.textEffectBuffer->effectSource, font.textEffect);
    EXPECT_EQ(font.trailBuffer->effectSource, font.trailEffect);
    EXPECT_GT(font.trailBuffer->indexCount, 0);
    // The colour slots reach the vertices.
    bool orange = false;
    for (int32_t v = 0; v < m.vertexCount; ++v)
        orange = orange || (m.vertices[v].colour.x == 1.0f && m.vertices[v].colour.z == 0.0f);
    EXPECT_TRUE(orange);
    // Without effect faces the whole mesh is the text buffer.
    font3dFreeFont(font);
    font3dResetFont(font);
    font3dBuildTextMesh(font, "AB");
    EXPECT_NE(font.textBuffer, nullptr);
    EXPECT_EQ(font.textEffectBuffer, nullptr);
    EXPECT_EQ(font.textBuffer->indexCount, 3 * font.textMesh->faceCount);
    // The templates compile through the translator and the device.
    for (const char* script : {TEXT3D_TEXT_EFFECT, TEXT3D_TRAIL_EFFECT}) {
        // The device and a mesh are given before the effect. `error` is null on success, otherwise
        // a heap string that is freed here; `free` accepts null.
        EffectBuffer* b = constructEffectBuffer(new EffectBuffer);
        devBufferAttach(*b, *dev);
        devBufferUnitMesh(*b);
        char* error = devBufferSetEffect(*b, script);
        EXPECT_EQ(error, nullptr) << (error ? error : "");
        std::free(error);
        devBufferDelete(b);
    }
    // The style resets: zeros for codes 0-4, options as set.
    font3dResetStyle(font, 2, 1);
    EXPECT_EQ(font.slotColours[2][0] + font.slotColours[2][1] + font.slotColours[2][2], 0.0f);
    font3dResetStyle(font, 4, 2);
    EXPECT_EQ(font.slotEffects[4], 0);
    font3dResetStyle(font, 10, 500);
    EXPECT_FLOAT_EQ(font.bevelRatio, 0.5f);
    font3dSetStyle(font, 9, 1, 0);
    font3dSetStyle(font, 5, 1, 0);
    EXPECT_EQ(font.bevelled, 1);
    EXPECT_EQ(font.altFormat, 1);
}

TEST(Text3DGlyphs, LimitsAsATable)
{
    struct Case {
        const char* what;
        TestOutline outline;
        float steps;
        // `mesh` and `refused` are apart because an outline can yield nothing without being
        // refused, as three equal points do.
        bool mesh;
        bool refused;
    };
    std::vector<Case> cases;
    {
        Case c{"40 contours", {}, 2, false, true};
        for (int k = 0; k < 40; ++k) c.outline.square(k * 3000, 0, 2000, false);
        // The outline's pointers are set by `get` in the loop below, after the case has reached
        // its final place, so moving it here leaves none stale.
        cases.push_back(std::move(c));
    }
    {
        Case c{"25,000 points", {}, 2, false, true};
        std::vector<std::tuple<long, long, bool>> pts;
        // 25,000 steps of 0.00025 make 6.25 radians, just short of a full turn, so the contour
        // doesn't run over its own start.
        for (int k = 0; k < 25000; ++k)
            pts.emplace_back(long(8192 * std::cos(-k * 2.5e-4)), long(8192 * std::sin(-k * 2.5e-4)), true);
        c.outline.contour(pts);
        cases.push_back(std::move(c));
    }
    {
        // 400 curves of 64 pieces each (10,000 steps asked) pass 20,000 flattened points.
        Case c{"curveSteps 10,000", {}, 10000, false, true};
        std::vector<std::tuple<long, long, bool>> pts;
        // Points alternate between on-curve and control, which makes 400 curves; 400 x 64 = 25,600
        // points.
        for (int k = 0; k < 800; ++k)
            pts.emplace_back(long(8192 * std::cos(-k * 0.00785)), long(8192 * std::sin(-k * 0.00785)), k % 2 == 0);
        c.outline.contour(pts);
        cases.push_back(std::move(c));
    }
    {
        Case c{"curveSteps 0 is 1", {}, 0, true, false};
        // With one piece the curve becomes its chord, which leaves a triangle.
        c.outline.contour({{0, 0, true}, {0, 8192, false}, {8192, 8192, true}, {8192, 0, true}});
        cases.push_back(std::move(c));
    }
    {
        Case c{"a bow-tie", {}, 2, true, false};
        // Two sides cross at (4096, 4096). A mesh must still come out, with its indexes in range.
        c.outline.contour({{0, 0, true}, {8192, 8192, true}, {8192, 0, true}, {0, 8192, true}});
        cases.push_back(std::move(c));
    }
    {
        Case c{"three equal points", {}, 2, false, false};
        c.outline.contour({{100, 100, true}, {100, 100, true}, {100, 100, true}});
        cases.push_back(std::move(c));
    }
    for (Case& c : cases) {
        GlyphBuildReport r;
        MeshPtr m = solid(c.outline.get(), 0, &r, c.steps);
        EXPECT_EQ(m != nullptr, c.mesh) << c.what;
        EXPECT_EQ(r.refused, c.refused) << c.what;
        if (m) {
            for (int32_t f = 0; f < m->faceCount; ++f)
                ASSERT_TRUE(m->faces[f].v0 < m->vertexCount && m->faces[f].v1 < m->vertexCount &&
                            m->faces[f].v2 < m->vertexCount) << c.what;
            MeshPtr b = solid(c.outline.get(), GLYPH_BEVELLED, &r, c.steps);
            // Rims are pushed out by a division by a cosine, so sharp or folded corners are where
            // infinite positions could arise.
            for (int32_t v = 0; v < b->vertexCount; ++v) ASSERT_TRUE(std::isfinite(b->vertices[v].position.x)) << c.what;
        }
        if (std::string(c.what) == "curveSteps 0 is 1") {
            EXPECT_EQ(r.contours, 1);
        }
    }
}

TEST_F(Text3DFonts, GlyphsKeepTheirAdvanceAndAreCached)
{
    font3dBuildGlyphMesh(font, 'H', 2, 0);
    ASSERT_NE(font.glyphMeshes['H'], nullptr);
    // Reads the face's glyph slot, which has to hold 'H' still, so no other glyph may be loaded in
    // between. 8192 is 64 x 128: an advance of 6144 would be 0.75.
    EXPECT_NEAR(font.advances['H'], float(font.face->glyph->metrics.horiAdvance) / 8192.0f, 1e-6);
    EXPECT_GT(font.advances['H'], 0.5f);
    EXPECT_LT(font.advances['H'], 1.0f);
    EXPECT_EQ(font.topBearings['H'], std::floor(float(font.face->glyph->metrics.horiBearingY) / 64.0f));
    // A capital is somewhat under 1.0 high and starts at X = 0.
    Vec3 lo, hi;
    meshGetBounds(font.glyphMeshes['H'], lo, hi);
    EXPECT_NEAR(lo.x, 0, 1e-6);
    EXPECT_GT(hi.z - lo.z, 0.6f);
    EXPECT_LT(hi.z - lo.z, 1.0f);
    // Codes outside the character range: the calls have to return, and no result is checked.
    font3dBuildGlyphMesh(font, 300, 2, 0);
    font3dBuildGlyphMesh(font, -1, 2, 0);
}

}  // namespace

namespace {

TEST(Text3DTolerances, TheOverrideIsTheCallingThreadsOnly)
{
    const float medium = tolMedium(), coarse = tolCoarse(), fine = tolFine();
    // Steps the two threads: 1 says the override is in force, 2 that the other thread has read its
    // values. The main thread waits for 2 inside the scope, so the reading falls while the
    // override is live.
    std::atomic<int> stage{0};
    float seenMedium = -1, seenCoarse = -1;
    std::thread other([&] {
        while (stage.load() != 1) std::this_thread::yield();
        seenMedium = tolMedium();
        seenCoarse = tolCoarse();
        stage.store(2);
    });
    {
        ToleranceOverrideScope lowered(fine, fine, fine);
        EXPECT_EQ(tolMedium(), fine);
        EXPECT_EQ(tolCoarse(), fine);
        {
            ToleranceOverrideScope nested(1, 2, 3);
            EXPECT_EQ(tolCoarse(), 3);
        }
        // Leaving the inner scope brings back the outer one's value, not the thread's default.
        EXPECT_EQ(tolCoarse(), fine);
        stage.store(1);
        while (stage.load() != 2) std::this_thread::yield();
    }
    // A `std::thread` must be joined before it is destroyed, so no ASSERT that could return stands
    // between its start and here. Joining also orders the writes to the two floats before the
    // checks.
    other.join();
    EXPECT_EQ(seenMedium, medium);
    EXPECT_EQ(seenCoarse, coarse);
    EXPECT_EQ(tolMedium(), medium);
    EXPECT_EQ(tolCoarse(), coarse);
}

}  // namespace

namespace {

TEST(Text3DTolerances, TheSystemsFontIsConstructedAtSetUpAndFollowsTheDevice)
{
    guiStaticSetup();
    EXPECT_FLOAT_EQ(text3DFont.depth, 0.1f);
    EXPECT_FLOAT_EQ(text3DFont.sideRepeat, 4.0f);
    EXPECT_FLOAT_EQ(text3DFont.bevelWidth, 0.015f);
    EXPECT_FLOAT_EQ(text3DFont.bevelRatio, 0.8f);
    EXPECT_FLOAT_EQ(text3DFont.curveSteps, 2.0f);
    EXPECT_EQ(text3DFont.makeBuffers, 1);
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(text3DFont.slotEffects[s], -1);
        EXPECT_EQ(text3DFont.slotTextures[s], 0);
        EXPECT_FLOAT_EQ(text3DFont.slotColours[s][3], 1.0f);
    }
    // Set-up fills in the defaults but opens no face.
    EXPECT_EQ(text3DFont.face, nullptr);
    // Used as a distinct non-null address to compare with; no device lies behind it.
    RenderDevice* some = reinterpret_cast<RenderDevice*>(&text3DFont);
    fontsAttachDevice(some);
    EXPECT_EQ(text3DFont.device, some);
    // The font is global, so the made-up address must not stay in it for later tests.
    fontsAttachDevice(nullptr);
}

}  // namespace
