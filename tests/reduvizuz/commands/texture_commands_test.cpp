// Texture-mapping commands, automatic mapping and the face and material attribute commands through
// genRunLine, with the automatic mapping checked against its direction set computed here.

#include "../rz_fixture.h"
#include "../rz_mesh_fixture.h"

#include "foundation/maths/mat4.h"
#include "foundation/maths/table_random.h"
#include "mesh/mapping/region_mapping.h"
#include "mesh/mapping/texture_projection.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "reduvizuz/bodies/face_attributes.h"
#include "reduvizuz/mapping/auto_mapping.h"
#include "scene/scene_image_hooks.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Takes a copy in vertex order, so the values survive a command that rewrites the object's
// coordinates in place.
std::vector<Vec2> uvs(const MeshObject* o)
{
    std::vector<Vec2> out;
    for (int32_t i = 0; i < o->vertexCount; ++i)
        out.push_back(o->vertices[i].uv);
    return out;
}

// The assertion on the counts leaves this helper early, which keeps the loop from running past the
// shorter vertex array. Values are compared with googletest's few-ULP float tolerance, unlike the
// exact test in sameUvs.
void expectSameUvs(const MeshObject* a, const MeshObject* b)
{
    ASSERT_EQ(a->vertexCount, b->vertexCount);
    for (int32_t i = 0; i < a->vertexCount; ++i) {
        EXPECT_FLOAT_EQ(a->vertices[i].uv.x, b->vertices[i].uv.x) << i;
        EXPECT_FLOAT_EQ(a->vertices[i].uv.y, b->vertices[i].uv.y) << i;
    }
}

// Exact comparison over a's vertex count, so b must have at least as many vertices. One differing
// coordinate is enough to return false.
bool sameUvs(const MeshObject* a, const MeshObject* b)
{
    for (int32_t i = 0; i < a->vertexCount; ++i)
        if (a->vertices[i].uv.x != b->vertices[i].uv.x || a->vertices[i].uv.y != b->vertices[i].uv.y)
            return false;
    return true;
}

// Every vertex gets the same coordinates, so an operation that should map but does nothing leaves
// 0.25, 0.75 everywhere and shows up against the expected mesh. The caller owns the result until
// it is put into a scene table.
MeshObject* slab(float x, float y, float z)
{
    MeshObject* o = new MeshObject;
    meshBuildCube(o, x, y, z);
    for (int32_t i = 0; i < o->vertexCount; ++i)
        o->vertices[i].uv = Vec2{0.25f, 0.75f};
    return o;
}

// Counts any non-zero mark as one, whatever its value.
int32_t markedCount(const MeshObject* o)
{
    int32_t n = 0;
    for (int32_t f = 0; f < o->faceCount; ++f)
        n += o->faces[f].mark != 0;
    return n;
}

} // namespace

TEST_F(RzTest, MapperWordsCallTheirOperation)
{
    // Each row pairs a line with the mesh operation it must equal and with the value genRunLine
    // must return. That value is independent of whether anything was mapped: MAPPER PLANAR maps
    // and returns false, while MAPPING BOUND 7 changes nothing and returns true.
    struct Row {
        const char* line;
        void (*op)(MeshObject*);
        bool handled;
    } rows[] = {
        {"MAPPER XY", [](MeshObject* o) { meshMappingAxisPlanar(o, 0); }, true},
        {"MAPPER YZ", [](MeshObject* o) { meshMappingAxisPlanar(o, 1); }, true},
        {"MAPPER XZ", [](MeshObject* o) { meshMappingAxisPlanar(o, 2); }, true},
        {"MAPPING BOUND", [](MeshObject* o) { meshMappingAxisPlanar(o, 0); }, true},
        {"MAPPING BOUND 2", [](MeshObject* o) { meshMappingAxisPlanar(o, 2); }, true},
        {"MAPPING BOUND 7", [](MeshObject*) {}, true},
        {"MAPPER CLOSE RADIAL", meshMappingRadial, true},
        {"MAPPER CLOSE PLANAR", meshMappingPlanarByRegion, false},
        {"MAPPER PLANAR RADIAL", meshMappingPlanarRadial, true},
        {"MAPPER PLANAR", meshMappingPlanar, false},
        {"MAPPER BOUND ORTHO", meshMappingPlanarBoundsOrtho, true},
        {"MAPPER BOUND", meshMappingPlanarBounds, true},
        {"MAPPER SPHERICAL", meshMappingSpherical, true},
        {"MAPPER INVERTLOCALY", meshMappingInvertLocalY, true},
        {"MAPPER ROTATELOCALRIGHT45", [](MeshObject* o) { meshMappingRotateDegrees(o, -45.0f); }, true},
        {"MAPPER SCALEY2", [](MeshObject* o) { meshMappingScale(o, 1.0f, 2.0f); }, true},
        {"MAPPER NOSUCHWORD", [](MeshObject*) {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        MeshObject* o = slab(1.0f, 2.0f, 3.0f);
        // Only the object in the scene is rotated, the expected one is not. Equal coordinates
        // therefore also show that these mappings work on the unrotated mesh.
        o->rotation = Vec3{10.0f, 20.0f, 30.0f};
        scene->worldObjects[scene->worldCount] = o;
        scene->selectedObject = scene->worldCount++;
        MeshObject* expect = slab(1.0f, 2.0f, 3.0f);
        row.op(expect);
        EXPECT_EQ(run(row.line), row.handled);
        expectSameUvs(o, expect);
        // The expected mesh was never put into the scene, so it has to be deleted here.
        meshDelete(expect);
    }
    // The two CLOSE forms are different operations on a box.
    EXPECT_FALSE(sameUvs(scene->worldObjects[6], scene->worldObjects[7]));
    // XY takes v from z, XZ from y.
    EXPECT_FALSE(sameUvs(scene->worldObjects[0], scene->worldObjects[2]));
}

TEST_F(RzTest, MapperScaleYHalfShiftsTheSelectedVertices)
{
    MeshObject* o = addWorld();
    // u is the same for all vertices and v differs per vertex, so a change to the wrong axis or a
    // shift without the scaling is noticed.
    for (int32_t i = 0; i < o->vertexCount; ++i)
        o->vertices[i].uv = Vec2{0.5f, float(i) * 0.1f};
    scene->selectedObject = 0;
    EXPECT_TRUE(run("MAPPER SCALEYDIV2ANDHALF"));
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        EXPECT_FLOAT_EQ(o->vertices[i].uv.x, 0.5f);
        // v is halved first and then moved by a half: vertex 3 goes from 0.3 to 0.15 + 0.5 = 0.65.
        // The other order would give 0.4.
        EXPECT_FLOAT_EQ(o->vertices[i].uv.y, float(i) * 0.1f * 0.5f + 0.5f);
    }
    EXPECT_EQ(o->changed, 1);
}

TEST_F(RzTest, AutomaticMappingAddressing)
{
    MeshObject* w0 = addWorld();
    MeshObject* w1 = addWorld();
    MeshObject* a0 = addAdded();
    for (MeshObject* o : {w0, w1, a0})
        for (int32_t i = 0; i < o->vertexCount; ++i)
            o->vertices[i].uv = Vec2{9.0f, 9.0f};
    const std::vector<Vec2> before = uvs(w0);
    // Coordinates of 9, 9 act as a sentinel for "not mapped". The exact comparison is sound
    // because 9 has an exact float value and was stored directly.
    auto untouched = [&](const MeshObject* o) {
        for (int32_t i = 0; i < o->vertexCount; ++i)
            if (o->vertices[i].uv.x != 9.0f || o->vertices[i].uv.y != 9.0f)
                return false;
        return true;
    };
    // Added objects addressed in selection mode: THIS and AUTOMATIC do nothing.
    addedSelectionMode = 1;
    selectionMode = 1;
    selectionMarks[0] = 1;
    EXPECT_FALSE(run("MAPPER THIS"));
    EXPECT_TRUE(run("MAPPER AUTOMATIC"));
    EXPECT_TRUE(untouched(w0) && untouched(w1) && untouched(a0));
    // A focus of -1 or past the table maps nothing.
    selectionMode = 0;
    // One added object exists, so index 1 is the first one past the end and 8191 is far beyond it.
    // Only the effect on a0 matters here; the return value is not checked.
    for (int32_t focus : {-1, 1, 8191}) {
        scene->selectedObject = focus;
        run("MAPPER AUTOMATIC");
        EXPECT_TRUE(untouched(a0));
    }
    // ALL maps every world object while added objects are addressed, and lets the line go on.
    EXPECT_FALSE(run("MAPPER ALL"));
    EXPECT_FALSE(untouched(w0));
    EXPECT_FALSE(untouched(w1));
    EXPECT_TRUE(untouched(a0));
    // The focused added object: its marks stay set afterwards.
    scene->selectedObject = 0;
    EXPECT_TRUE(run("MAPPER AUTOMATIC"));
    EXPECT_FALSE(untouched(a0));
    // Nothing was marked beforehand, yet all faces are marked now: mapping without marks covers
    // the whole object, and the added variant leaves behind the marks it set.
    EXPECT_EQ(markedCount(a0), a0->faceCount);
}

TEST_F(RzTest, FullSceneScalingScalesEveryObjectOfTheTable)
{
    // The factor is a global that outlives this test, so it is put back at the end to keep later
    // tests independent of it.
    const float saved = genFullSceneScale;
    MeshObject* a = addWorld();
    MeshObject* b = addWorld();
    MeshObject* added = addAdded();
    const std::vector<Vec2> ua = uvs(a), ub = uvs(b), uc = uvs(added);
    // No object is focused, which shows that the line works on the whole world table and needs no
    // focus outside selection mode.
    scene->selectedObject = -1;
    EXPECT_TRUE(run("MAPPERFULLSCENESCALING 2"));
    EXPECT_EQ(genFullSceneScale, 2.0f);
    for (int32_t i = 0; i < a->vertexCount; ++i) {
        // Doubling a float is exact, so plain equality can be used here instead of a tolerance.
        EXPECT_EQ(a->vertices[i].uv.x, 2.0f * ua[size_t(i)].x);
        EXPECT_EQ(b->vertices[i].uv.y, 2.0f * ub[size_t(i)].y);
        EXPECT_EQ(added->vertices[i].uv.x, uc[size_t(i)].x);
    }
    EXPECT_EQ(a->changed, 1);
    EXPECT_EQ(added->changed, 0);
    // Selection mode: only the marked objects; a word that is no number keeps the last factor.
    selectionMode = 1;
    selectionMarks[1] = 1;
    // The factor is still 2 from the first line. Object b, which is marked, goes from 2 to 2 * 2 =
    // 4 times its original coordinates, while the unmarked a stays at 2 times.
    EXPECT_TRUE(run("MAPPERFULLSCENESCALING x"));
    EXPECT_EQ(a->vertices[0].uv.x, 2.0f * ua[0].x);
    EXPECT_EQ(b->vertices[0].uv.x, 4.0f * ub[0].x);
    genFullSceneScale = saved;
}

// The direction set, the alignment test and the projection written out from their description, for
// the single-object (front faces) and the all-objects (both sides) variants.
class RzAutoMapCheck : public RzTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RzAutoMapCheck, EveryFaceTakesItsBestDirection)
{
    const bool all = GetParam();
    // h is the angle step in radians: 128 steps make 128 * 0.049087387 = 6.2831855, a full turn,
    // and 32 steps a quarter turn.
    constexpr float scale = 0.5f, h = 0.049087387f;
    // A fixed seed makes every run of the test see the same meshes, so a failing round can be
    // reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-2.0f, 2.0f), angle(-180.0f, 180.0f);
    for (int32_t round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        const int32_t faces = 1 + round % 7;
        std::vector<RzCorner> corners;
        std::vector<int32_t> index;
        // Each face gets three corners of its own. Mapping one face then cannot overwrite a
        // neighbour's coordinates, and vertex 3 * f + k is corner k of face f in the checks below.
        for (int32_t k = 0; k < 3 * faces; ++k) {
            corners.push_back({coord(rng), coord(rng), coord(rng), 7.0f, 7.0f});
            index.push_back(k);
        }
        MeshObject* o = rzMeshOf(corners, index);
        // The normals must exist before the mapping runs, since both the mapping and the check
        // below choose directions from them. They are in the object's own space; rotation is
        // applied separately.
        meshCalculateNormals(o, -1);
        o->rotation = Vec3{angle(rng), angle(rng), angle(rng)};
        scene->worldObjects[0] = o;
        scene->worldCount = 1;
        if (all)
            genAutoMapAll(scene.get(), scale);
        else
            genAutoMapWorldObject(scene.get(), 0, scale);
        Mat4 R;
        mat4Identity(R);
        mat4RotateEulerDeg(R, o->rotation.x, o->rotation.y, o->rotation.z);
        // Works out the expected result for each face by brute force, from the same normal and
        // rotation the mapping had.
        for (int32_t f = 0; f < faces; ++f) {
            const Vec3 n = o->faces[f].normal;
            // The vector is multiplied as a row, so x uses elements 0, 4 and 8. The same
            // convention is used for positions and for the view below.
            const Vec3 nr{n.x * R.m[0] + n.y * R.m[4] + n.z * R.m[8], n.x * R.m[1] + n.y * R.m[5] + n.z * R.m[9],
                          n.x * R.m[2] + n.y * R.m[6] + n.z * R.m[10]};
            // Zero doubles as "no direction found", because an accepted alignment has to be above
            // 0.7.
            float best = 0.0f;
            Mat4 bestView{};
            // Both angles advance two steps at a time, giving 32 elevations by 64 azimuths.
            // Elevation runs from -32, straight down the y axis, to 30, so the direction (0, 1, 0)
            // is never reached.
            for (int32_t i = -32; i < 32; i += 2)
                for (int32_t j = 0; j < 128; j += 2) {
                    const float e = float(i) * h, a = float(j) * h;
                    Vec3 d{std::sin(a) * std::cos(e), std::sin(e), std::cos(a) * std::cos(e)};
                    Mat4 view;
                    // The view is built from d as computed, and d is normalized only afterwards
                    // for the alignment. Keep this order, since the coordinates below are compared
                    // closely.
                    mat4ViewFromDir(view, d, Vec3{-d.x, -d.y, -d.z}, 0.0f);
                    vec3Normalize(d);
                    float c = vec3Dot(nr, d);
                    // In the all-objects variant a direction behind the face serves as well as one
                    // in front: -0.9 counts as 0.9.
                    if (all)
                        c = std::fabs(c);
                    // The strict comparison keeps the first of equally good directions, so the
                    // loop order is part of the expected result. This matters near elevation -32,
                    // where all azimuths give almost the same direction but may give different
                    // views.
                    if (c > 0.7f && c > best) {
                        best = c;
                        bestView = view;
                    }
                }
            // The mapping leaves the winning alignment in the face's radius field, or 0 when no
            // direction passed the threshold.
            EXPECT_NEAR(o->faces[f].radius, best, 1e-6f);
            for (int32_t k = 0; k < 3; ++k) {
                const MeshVertex& v = o->vertices[3 * f + k];
                // Such a face must be left alone, so its corners still hold the 7, 7 they were
                // created with.
                if (best == 0.0f) {
                    EXPECT_EQ(v.uv.x, 7.0f);
                    EXPECT_EQ(v.uv.y, 7.0f);
                    continue;
                }
                const Vec3& p = v.position;
                // Only the rotation is applied to the corner; the object's position does not enter
                // the coordinates.
                const Vec3 q{p.x * R.m[0] + p.y * R.m[4] + p.z * R.m[8], p.x * R.m[1] + p.y * R.m[5] + p.z * R.m[9],
                             p.x * R.m[2] + p.y * R.m[6] + p.z * R.m[10]};
                const float* V = bestView.m;
                // Unlike the normal, a point also takes the view's translation, from elements 12
                // and 13.
                const float x = q.x * V[0] + q.y * V[4] + q.z * V[8] + V[12];
                const float y = q.x * V[1] + q.y * V[5] + q.z * V[9] + V[13];
                EXPECT_NEAR(v.uv.x, scale * x, 1e-5f);
                EXPECT_NEAR(v.uv.y, scale * y, 1e-5f);
            }
            EXPECT_EQ(o->faces[f].tag, 0);
            EXPECT_EQ(o->faces[f].mark, 0);  // the world variant clears them; the all variant never sets
        }
        EXPECT_EQ(o->changed, 1);
        // The slot is emptied before the object is deleted, so the scene keeps no pointer to freed
        // memory, and the next round starts from an empty table.
        scene->worldObjects[0] = nullptr;
        scene->worldCount = 0;
        meshDelete(o);
    }
}

// Runs the test once per variant; the generated names end in Single for false and All for true.
INSTANTIATE_TEST_SUITE_P(Variants, RzAutoMapCheck, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "All" : "Single"; });

TEST_F(RzTest, AutomaticMappingEdgeCases)
{
    // A face facing straight along direction (0, 0, 1): alignment 1. A face whose normal is +y: the
    // nearest front direction is elevation 30 steps, while (0, -1, 0) serves it from behind in the
    // all variant. A face without a normal keeps its coordinates.
    MeshObject* o = rzMeshOf({{0, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 0, 0, 3, 3}, {1, 0, 0, 3, 3},
                              {0, 0, 1, 3, 3}, {0, 0, 0, 4, 4}, {1, 0, 0, 4, 4}, {2, 0, 0, 4, 4}},
                             {0, 1, 2, 3, 4, 5, 6, 7, 8});
    meshCalculateNormals(o, -1);
    ASSERT_NEAR(o->faces[0].normal.z, 1.0f, 1e-6f);
    // The normals are overwritten by hand after the calculation, so the alignments checked below
    // do not depend on the geometry of faces 1 and 2.
    o->faces[1].normal = Vec3{0.0f, 1.0f, 0.0f};
    o->faces[2].normal = Vec3{0.0f, 0.0f, 0.0f};
    scene->worldObjects[scene->worldCount++] = o;
    genAutoMapWorldObject(scene.get(), 0, 0.5f);
    EXPECT_FLOAT_EQ(o->faces[0].radius, 1.0f);
    // The highest elevation is 30 steps, 84.375 degrees, so the best alignment with +y is its
    // sine, about 0.995, not 1.
    EXPECT_FLOAT_EQ(o->faces[1].radius, std::sin(30.0f * 0.049087387f));
    EXPECT_EQ(o->faces[2].radius, 0.0f);
    // A zero normal gives alignment 0 with every direction, which never passes 0.7, so the
    // coordinates stay.
    EXPECT_EQ(o->vertices[6].uv.x, 4.0f);
    genAutoMapAll(scene.get(), 0.5f);
    // Elevation -32 gives (0, -1, 0), whose dot product with +y is -1. Taken as an absolute value
    // it is 1 and beats the 0.995 from the front.
    EXPECT_FLOAT_EQ(o->faces[1].radius, 1.0f);
    EXPECT_EQ(o->vertices[6].uv.x, 4.0f);

    // Marked faces only; the world variant clears the marks afterwards.
    for (int32_t i = 0; i < o->vertexCount; ++i)
        o->vertices[i].uv = Vec2{5.0f, 5.0f};
    // The calls above ran without any mark and mapped all faces. With one mark set, the mapping is
    // limited to that face, and face 0 keeps its 5, 5.
    o->faces[1].mark = 1;
    genAutoMapWorldObject(scene.get(), 0, 0.5f);
    EXPECT_EQ(o->vertices[0].uv.x, 5.0f);
    EXPECT_EQ(o->faces[1].mark, 0);

    // Without faces: flagged changed only.
    MeshObject* empty = new MeshObject;
    scene->addedObjects[scene->addedCount++] = empty;
    // Cleared first so that the 1 expected afterwards can only come from the mapping call.
    empty->changed = 0;
    genAutoMapAddedObject(scene.get(), 0, 0.5f);
    EXPECT_EQ(empty->changed, 1);
}

TEST_F(RzTest, RandomFaceMarksRepeatForOneSeed)
{
    MeshObject* o = addWorld();  // 12 faces
    scene->selectedObject = 0;
    EXPECT_FALSE(run("SETTAG15 321"));
    // The pattern itself is saved, not only its count, because two seeds can mark the same number
    // of different faces.
    std::vector<int16_t> first;
    for (int32_t f = 0; f < o->faceCount; ++f)
        first.push_back(o->faces[f].mark);
    // The integer quotient decides the count: 12 / 5 = 2 faces.
    EXPECT_EQ(markedCount(o), 12 / 5);
    run("SETTAG110 5");
    // 12 / 10 = 1. The two earlier marks are gone, so the command replaces the marks instead of
    // adding to them.
    EXPECT_EQ(markedCount(o), 1);
    run("SETTAG15 321");
    for (int32_t f = 0; f < o->faceCount; ++f)
        EXPECT_EQ(o->faces[f].mark, first[size_t(f)]);
    EXPECT_EQ(o->changed, 1);
    // Four faces: 4 / 5 is none.
    MeshObject* four = rzMeshOf({{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}}, {0, 1, 2, 0, 2, 1, 0, 1, 2, 0, 2, 1},
                                {1, 1, 1, 1});
    genMarkRandomFaces(four, 321, 5);
    EXPECT_EQ(markedCount(four), 0);
    meshDelete(four);
    // Not in selection mode.
    selectionMode = 1;
    selectionMarks[0] = 1;
    run("SETTAG110 9");
    // Had the line run, one face would be marked; the two from the previous run show it did
    // nothing.
    EXPECT_EQ(markedCount(o), 12 / 5);
}

TEST_F(RzTest, FacingAwayMarksFollowTheKind)
{
    MeshObject* w = addWorld();
    scene->selectedObject = 0;
    // The box's normals point at its centre (the engine's winding with y down): a plain world object
    // (sign -1) has every face marked, an empty one (sign 1) none.
    w->renderFlags0 = 1;
    // The line marks faces but returns false, so the rest of a line can go on.
    EXPECT_FALSE(run("SETTAGNORMALRADIUS"));
    EXPECT_EQ(markedCount(w), w->faceCount);
    w->renderFlags0 = 0;
    run("SETTAGNORMALRADIUS");
    EXPECT_EQ(markedCount(w), 0);
    MeshObject* a = addAdded();
    a->renderFlags0 = 1;  // added objects take sign 1 whatever their kind
    // The focus index stays 0 but now selects the added object, because the addressed table has
    // changed.
    addedSelectionMode = 1;
    run("SETTAGNORMALRADIUS");
    EXPECT_EQ(markedCount(a), 0);
}

TEST_F(RzTest, ReflectSetsOneEntryInRange)
{
    MeshObject* o = addWorld();
    scene->selectedObject = 0;
    // The words are the entry's index, its step count and its step size.
    EXPECT_TRUE(run("REFLECT 2 3 0.5"));
    EXPECT_EQ(o->reflectionSteps[2], 3);
    EXPECT_EQ(o->reflectionStepSizes[2], 0.5f);
    run("REFLECT 4");
    // Words left out fall back to 0 steps and a step size of 0.01.
    EXPECT_EQ(o->reflectionSteps[4], 0);
    EXPECT_EQ(o->reflectionStepSizes[4], 0.01f);
    for (const char* line : {"REFLECT 7 1 0.5", "REFLECT -1 1 0.5"}) {
        MeshObject before = *o;
        EXPECT_TRUE(run(line));
        // Whole arrays are compared, so a write to any entry, not just the one named, would fail
        // the test.
        EXPECT_EQ(std::memcmp(o->reflectionSteps, before.reflectionSteps, sizeof before.reflectionSteps), 0);
        EXPECT_EQ(std::memcmp(o->reflectionStepSizes, before.reflectionStepSizes, sizeof before.reflectionStepSizes), 0);
    }
    addedSelectionMode = 1;
    addAdded();
    run("REFLECT 1 9 0.5");
    // With added objects addressed the focus index 0 no longer means o, so its entry 1 must not
    // receive the 9.
    EXPECT_EQ(o->reflectionSteps[1], 0);
}

TEST(RzReflectionMap, CurvesAndGains)
{
    std::vector<uint8_t> in;
    // The first, second and fourth channels each take all 256 byte values, in different orders, so
    // a swapped channel shows up. The third covers 0 to 127 twice.
    for (int32_t x = 0; x < 256; ++x)
        in.insert(in.end(), {uint8_t(x), uint8_t(255 - x), uint8_t(x / 2), uint8_t(x ^ 0x5a)});
    const int32_t gains[3] = {3, 15, 1};
    for (int32_t curve = 0; curve <= 4; ++curve) {
        SCOPED_TRACE(curve);
        std::vector<uint8_t> out(in.size());
        // The length is given in pixels: 256 here for 1024 bytes.
        genReflectionMap(in.data(), 256, curve, gains[0], gains[1], gains[2], out.data());
        for (size_t i = 0; i < in.size(); ++i) {
            const int32_t c = int32_t(i % 4);
            // The fourth byte of each pixel passes through unchanged for every curve.
            if (c == 3) {
                EXPECT_EQ(out[i], in[i]);
                continue;
            }
            const double t = in[i] / 255.0;
            const double g = curve == 0 ? t * t * t * t
                             : curve == 1 ? t * t * t
                             : curve == 2 ? t * t
                             : curve == 3 ? t * gains[c]
                                          : t;
            // The small addend keeps a product that should be whole from being truncated to the
            // number below it. The upper limit matters for curve 3, where the gains push values
            // past 255.
            const int32_t want = std::min(int32_t(255.0 * g + 1e-9), 255);
            EXPECT_NEAR(out[i], want, 1) << i;  // float against double rounding at whole values
        }
    }
    const uint8_t mid[4] = {128, 128, 128, 9};
    uint8_t out[4];
    // 128 / 255 squared, times 255, is about 64.25 and truncates to 64. The gains are all zero, so
    // this also shows that curve 2 ignores them.
    genReflectionMap(mid, 1, 2, 0, 0, 0, out);
    EXPECT_EQ(out[0], 64);
    const uint8_t bright[4] = {200, 200, 200, 0};
    genReflectionMap(bright, 1, 3, 15, 15, 15, out);
    // 200 * 15 = 3000, which would wrap to 184 in a byte.
    EXPECT_EQ(out[0], 255);  // clamped, not wrapped
}

namespace {

// The hook is a plain function pointer and cannot carry state, so the fake reports its calls
// through these globals.
int32_t fakeDecodes = 0;
int32_t fakeAlphaValue = -1;

// A 2 x 2 image without alpha: every alpha byte the given value, as the codec does.
uint8_t* fakeDecode(const uint8_t*, int32_t, int32_t, int32_t alphaValue, int32_t* w, int32_t* h, uint8_t* hasAlpha)
{
    ++fakeDecodes;
    fakeAlphaValue = alphaValue;
    // 2 x 2 pixels of 4 bytes. The buffer passes to the caller; the fake keeps no pointer to it.
    uint8_t* p = static_cast<uint8_t*>(std::malloc(16));
    for (int32_t i = 0; i < 4; ++i) {
        p[4 * i] = uint8_t(60 * i);
        p[4 * i + 1] = 128;
        p[4 * i + 2] = 255;
        p[4 * i + 3] = uint8_t(alphaValue);
    }
    *w = *h = 2;
    *hasAlpha = 0;
    return p;
}

} // namespace

TEST_F(RzTest, ReflectiveFacesAndTheSlotUpdate)
{
    auto savedHook = sceneImageHooks.decodePng;
    // The hook is global, so the old one is saved and put back at the end of the test.
    sceneImageHooks.decodePng = fakeDecode;
    TextureSlot& slot = scene->textureSlots[3];
    slot.inUse = 1;
    // The bytes are left unset because fakeDecode ignores its input; the slot only needs to have
    // encoded data.
    slot.encodedPng = static_cast<uint8_t*>(std::malloc(8));
    slot.encodedPngLength = 8;
    slot.remapMode = 2;
    // The sum is 1 + 32 + 768 = 801. It is set to a non-zero value so that the later check can
    // tell a kept setting from a reset one.
    slot.remapParam = 1 + 16 * 2 + 256 * 3;
    MeshObject* o = addWorld();
    // Moves the object off the origin, so a plane built from local instead of world positions
    // would miss the tested corner.
    o->position = Vec3{0.0f, 5.0f, 0.0f};
    scene->selectedObject = 0;
    o->faces[2].mark = 1;
    o->faces[5].mark = 1;
    fakeDecodes = 0;
    EXPECT_TRUE(run("FACES SETREFLECT 3 50"));
    EXPECT_EQ(fakeDecodes, 1);
    // The percentage becomes a byte by integer division: 50 * 255 / 100 = 127.
    EXPECT_EQ(fakeAlphaValue, 50 * 255 / 100);
    EXPECT_EQ(slot.width, 2);
    ASSERT_NE(slot.pixels, nullptr);
    EXPECT_EQ(slot.pixels[3], 127);
    EXPECT_EQ(slot.alphaPercent, 50);
    EXPECT_EQ(slot.remapMode, 2);
    EXPECT_EQ(slot.remapParam, 1 + 16 * 2 + 256 * 3);
    EXPECT_EQ(o->faces[2].ref, 1);
    EXPECT_EQ(o->faces[5].ref, 1);
    EXPECT_EQ(o->faces[0].ref, 0);
    // Two faces are marked but only one plane is made, and the checks below match it to face 5,
    // the later of the two.
    ASSERT_EQ(o->planeCount, 1);
    // The plane of face 5 in world space: its first corner lies on it.
    const Plane& p = o->planes[0];
    const Vec3 q = o->vertices[o->faces[5].v0].worldPosition;
    // Putting a point into the plane equation gives zero when the point lies on the plane.
    EXPECT_NEAR(p.a * q.x + p.b * q.y + p.c * q.z + p.d, 0.0f, 1e-5f);
    EXPECT_NEAR(p.b, o->faces[5].worldNormal.y, 1e-6f);

    // Without a marked face: the slot is updated, no plane added.
    for (int32_t f = 0; f < o->faceCount; ++f)
        o->faces[f].mark = 0;
    run("FACES SETREFLECT 3 100");
    EXPECT_EQ(slot.alphaPercent, 100);
    EXPECT_EQ(slot.pixels[3], 255);
    EXPECT_EQ(o->planeCount, 1);
    // A slot outside the table does nothing.
    fakeDecodes = 0;
    run("FACES SETREFLECT 448 10");
    run("FACES SETREFLECT -1 10");
    EXPECT_EQ(fakeDecodes, 0);

    // SETWATERREFLECT: one plane on the focused object and every world object.
    MeshObject* other = addWorld();
    // A false count of 4 shows whether the line replaces the planes, leaving 1, or appends to
    // them.
    other->planeCount = 4;
    EXPECT_TRUE(run("FACES SETWATERREFLECT 3 80"));
    EXPECT_EQ(o->planeCount, 1);
    EXPECT_EQ(other->planeCount, 1);
    // Both objects receive the same plane, so the distance is compared exactly.
    EXPECT_EQ(other->planes[0].d, o->planes[0].d);
    for (int32_t f = 0; f < other->faceCount; ++f)
        EXPECT_EQ(other->faces[f].ref, 1);
    sceneImageHooks.decodePng = savedHook;
}

TEST_F(RzTest, SlotWithoutPixelsKeepsOnlyTheSettings)
{
    auto savedHook = sceneImageHooks.decodePng;
    // Without a decoder no pixels can be produced, yet the line must still store the percentage
    // and count as handled.
    sceneImageHooks.decodePng = nullptr;
    addWorld();
    scene->selectedObject = 0;
    TextureSlot& slot = scene->textureSlots[9];
    EXPECT_TRUE(run("FACES SETREFLECT 9 40"));
    EXPECT_EQ(slot.pixels, nullptr);
    EXPECT_EQ(slot.alphaPercent, 40);
    // Pixels already there and no decoder: they are used, alpha from the percent.
    slot.inUse = 1;  // the scene frees the slots in use
    // calloc gives one pixel with alpha 0, so the alpha found later must have been written by the
    // command.
    slot.pixels = static_cast<uint8_t*>(std::calloc(4, 1));
    slot.width = slot.height = 1;
    slot.hasAlpha = 0;
    run("FACES SETREFLECT 9 20");
    // 20 * 255 / 100 = 51.
    EXPECT_EQ(slot.pixels[3], 20 * 255 / 100);
    sceneImageHooks.decodePng = savedHook;
}

TEST_F(RzTest, FaceTextureWords)
{
    MeshObject* o = addWorld();
    scene->selectedObject = 0;
    // GROUND: the upward faces (normal y below -0.5) in focus mode get texture, in selection mode texture2.
    EXPECT_TRUE(run("FACES TEXTURE GROUND 5"));
    int32_t up = 0;
    for (int32_t f = 0; f < o->faceCount; ++f) {
        // y points down here, so an upward face has a negative normal y.
        const bool upward = o->faces[f].normal.y < -0.5f;
        up += upward;
        // Comparing the two conditions checks both directions: upward faces have the texture and
        // no other face has it.
        EXPECT_EQ(o->faces[f].texture == 5, upward) << f;
    }
    // One side of the box, made of two triangles.
    EXPECT_EQ(up, 2);
    selectionMode = 1;
    selectionMarks[0] = 1;
    run("FACES TEXTURE GROUND 6");
    for (int32_t f = 0; f < o->faceCount; ++f)
        EXPECT_EQ(o->faces[f].texture2 == 6, o->faces[f].normal.y < -0.5f);
    // TEXTURE n: marked faces, not in selection mode.
    o->faces[1].mark = 1;
    // Still in selection mode, so the marked face must not change yet.
    run("FACES TEXTURE 8");
    EXPECT_NE(o->faces[1].texture, 8);
    selectionMode = 0;
    run("FACES TEXTURE 8");
    EXPECT_EQ(o->faces[1].texture, 8);
    EXPECT_NE(o->faces[0].texture, 8);
    // SETTAGTEX marks by texture; SETREF makes the marked faces reflective; SETTEXREF reaches every object.
    run("FACES SETTAGTEX 8");
    EXPECT_EQ(markedCount(o), 1);
    run("FACES SETREF");
    EXPECT_EQ(o->faces[1].ref, 1);
    MeshObject* a = addAdded();
    // This face is on an added object while world objects are addressed, so SETTEXREF has to look
    // beyond the addressed table.
    a->faces[4].texture = 8;
    run("FACES SETTEXREF 8");
    EXPECT_EQ(a->faces[4].ref, 1);
    EXPECT_EQ(a->faces[3].ref, 0);
    EXPECT_FALSE(run("FACES NOSUCHWORD"));
}

TEST_F(RzTest, AddedAttributeWordsSkipMarkers)
{
    // Only the name TAG makes a marker. TAGGED begins with the same letters and is treated as an
    // ordinary object, so the test is not a prefix match.
    MeshObject* marker = addAdded("TAG");
    MeshObject* glass = addAdded("TAGGED");
    addedSelectionMode = 1;
    selectionMode = 1;
    selectionMarks[0] = selectionMarks[1] = 1;
    EXPECT_TRUE(run("SETGLASS"));
    EXPECT_EQ(marker->renderFlags0, 0);
    EXPECT_EQ(glass->renderFlags0, 4);
    // Starts with both bits 2 and 4 set: the next line must swap 4 for 8 and leave 2 alone.
    glass->renderFlags1 = 2 + 4;
    run("SETDONOTCASTSHADOW");
    EXPECT_EQ(glass->renderFlags1, 2 + 8);
    run("SETCASTSHADOW");
    // Bit 8 is removed, and bit 4 from before does not come back.
    EXPECT_EQ(glass->renderFlags1, 2);
    run("SETENVMAPPING");
    EXPECT_EQ(glass->envMapped, 1);
    EXPECT_EQ(marker->envMapped, 0);
    run("SETNONGLASS");
    EXPECT_EQ(glass->renderFlags0, 0);
    // SETNONGLASS also switches off the environment mapping set by the line before it.
    EXPECT_EQ(glass->envMapped, 0);
    // World objects addressed: nothing.
    addedSelectionMode = 0;
    MeshObject* w = addWorld();
    selectionMarks[0] = 1;
    run("SETGLASS");
    EXPECT_EQ(w->renderFlags0, 0);
}

TEST_F(RzTest, AlphaTessellationWithoutMarksKeepsTheObject)
{
    MeshObject* o = addWorld();
    scene->selectedObject = 0;
    EXPECT_TRUE(run("ALPHATESS"));
    EXPECT_TRUE(run("ALPHATESSHIGH"));
    // The pointer is unchanged, so without marks the object is not even replaced by an equal copy.
    EXPECT_EQ(scene->worldObjects[0], o);
    EXPECT_EQ(o->faceCount, 12);
}
