/*
 * Builds small scenes of axis-aligned boxes and checks which object index the look-ups give for a
 * point, or -1 for none. Each test fills the scene through add or addAt, which append a box and
 * return its index, then runs its probe points through the look-up. Height runs against y, so a
 * smaller y is higher and the "lower-reaching" box has the larger upper y bound. The later tests
 * compare the look-up inside a scope with the plain one, and try a segment against a single face.
 */
#include "scene/objects/location_queries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "../scene_fixtures.h"
#include "mesh/mesh_object.h"
#include "scene/bones/bone_tree.h"

namespace {

// An axis-aligned box of twelve faces whose world positions equal their positions.
MeshObject* box(Vec3 lo, Vec3 hi, int32_t kind, Vec3 position)
{
    MeshObject* m = new MeshObject;
    meshAllocArrays(m, 8, 12);
    for (int i = 0; i < 8; ++i) {
        // Bit 0 of the index picks x, bit 1 y and bit 2 z, so vertex 5 (binary 101) is hi.x, lo.y,
        // hi.z. The quad table depends on this numbering: its first row 0, 1, 5, 4 has bit 1 clear
        // throughout and so lies on lo.y.
        Vec3 p{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        m->vertices[i].position = p;
        m->vertices[i].worldPosition = p;
    }
    // Top (smallest y) first, then bottom, then the sides.
    const int quads[6][4] = {{0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (int q = 0; q < 6; ++q) {
        // Each quad a, b, c, d splits along a-c into faces 2q and 2q + 1, so faces 0 and 1 are the
        // top. Winding is not kept consistent between the quads.
        faceSetVertexIndices(m->faces[2 * q], quads[q][0], quads[q][1], quads[q][2]);
        faceSetVertexIndices(m->faces[2 * q + 1], quads[q][0], quads[q][2], quads[q][3]);
    }
    meshRelinkFaceVertices(m);
    // Bounds are stored as a minimum and maximum per axis, in x, y, z order; the tests that index
    // worldBounds directly count on this.
    const float bounds[6] = {lo.x, hi.x, lo.y, hi.y, lo.z, hi.z};
    std::copy(bounds, bounds + 6, m->worldBounds);
    m->renderFlags0 = kind;
    // The position is independent of the corners, so a test can put an object's reference point
    // far from its box.
    m->position = position;
    return m;
}

Vec3 centreOf(Vec3 lo, Vec3 hi) { return Vec3{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2}; }

class Locations : public SceneTest {
protected:
    int add(Vec3 lo, Vec3 hi, int32_t kind) { return addAt(lo, hi, kind, centreOf(lo, hi)); }
    int addAt(Vec3 lo, Vec3 hi, int32_t kind, Vec3 position)
    {
        scene->worldObjects[scene->worldCount] = box(lo, hi, kind, position);
        return scene->worldCount++;
    }
    ScenePtr scene = makeScene();
};

TEST_F(Locations, ClosestObjectSteps)
{
    EXPECT_EQ(sceneFindClosestWorldObject(scene.get(), Vec3{0, 0, 0}), -1);
    const int ground = add({-10, 0, -10}, {10, 2, 10}, 2);
    // Its position is 25 from its own box centre in x. For the probe at (0, -3, 0) it is 3 away
    // and the ground's position 4, yet the ground is expected: the column step comes before the
    // nearest one.
    const int room = addAt({20, -10, -10}, {30, 0, 10}, 0, Vec3{0, -6, 0});  // placed near the probes
    const int marker = addAt({100, 0, 100}, {101, 1, 101}, 0, Vec3{20, -5, 1});  // nearest to the face probe
    struct Case {
        const char* what;
        Vec3 point;
        int want;
    };
    const Case cases[] = {
        {"inside the room", {25, -5, 0}, room},
        {"on the room's face: not inside, so the nearest", {20, -5, 0}, marker},
        {"3 above the ground's top", {0, -3, 0}, ground},
        {"5 above the ground's top: the nearest", {0, -5, 0}, room},
        {"below the room: its column", {25, 3, 0}, room},
    };
    for (const Case& c : cases) EXPECT_EQ(sceneFindClosestWorldObject(scene.get(), c.point), c.want) << c.what;
}

TEST_F(Locations, RoomsByBoxWithTheFivePercentBand)
{
    const int upper = add({-10, -20, -10}, {10, 0, 10}, 0);
    // For the probe at y = -5 both boxes qualify, and this one wins because its y bound of 10 is
    // beyond the other's 0.
    const int lower = add({-5, -10, -5}, {5, 10, 5}, 0);  // overlaps and reaches lower
    const int animated = add({-50, -50, -50}, {50, 50, 50}, 0);
    scene->worldObjects[animated]->morphKeyCount = 1;
    // Both large boxes hold every probe and reach lower than the two rooms, so either would win
    // each case if it were not skipped.
    const int boned = add({-50, -50, -50}, {50, 60, 50}, 0);
    scene->worldBoneTrees[boned] = new BoneTree;
    boneTreeInit(scene->worldBoneTrees[boned]);
    struct Case {
        const char* what;
        Vec3 point;
        int want;
    };
    // lower: y from -10 to 10, band 1: inside for -9 < y < 11.
    const Case cases[] = {
        {"both hold it: the lower-reaching", {0, -5, 0}, lower},
        {"just under the top but within the band: outside", {0, -9.5f, 0}, upper},
        {"below the bottom within the band: inside", {0, 10.5f, 0}, lower},
        {"on the x face", {5, 5, 0}, -1},
        {"animated and boned objects never", {40, 40, 40}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(sceneFindWorldObjectAt(scene.get(), c.point), c.want) << c.what;
    // The count was raised without giving the mesh any keys, so it goes back to 0 before the scene
    // is torn down.
    scene->worldObjects[animated]->morphKeyCount = 0;
}

TEST_F(Locations, GroundObjectsAndTheWideFallback)
{
    const int ground = add({-10, 0, -10}, {10, 1, 10}, 2);
    struct Case {
        const char* what;
        Vec3 point;
        int want;
    };
    // The probes bracket the two margins: the first lies between 2 and 4 units, the wide one
    // between 4 and 7.
    const Case cases[] = {
        {"2 outside: a ground candidate", {12, 0.5f, 0}, ground},
        {"4 outside on x only: the wide fallback", {14, 0.5f, 0}, ground},
        {"4 outside on x, far above: the wide fallback tests no y", {14, -100, 0}, ground},
        {"7 outside", {17, 0.5f, 0}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(sceneFindWorldObjectAt(scene.get(), c.point), c.want) << c.what;
}

TEST_F(Locations, RoomAgainstGroundBySegmentTests)
{
    struct Case {
        const char* what;
        float groundTop;
        bool groundWins;
    };
    // The point sits 0.1 above the room's floor (y = 5); the segment runs down to the ground's
    // position, crossing the floor and the ground's top: the ground wins when its top is crossed first.
    const Case cases[] = {{"ground crossed first", 4.95f, true}, {"room crossed first", 5.05f, false}};
    // From y = 4.9 the segment meets the room's floor after 0.1. A ground top at 4.95 comes after
    // 0.05 and wins; one at 5.05 comes after 0.15 and loses.
    for (const Case& c : cases) {
        ScenePtr fresh = makeScene();
        // The previous scene moves into the local pointer and is freed at the end of the pass, so
        // indices start from 0 again.
        scene.swap(fresh);
        const int room = addAt({-5, -5, -5}, {5, 5, 5}, 0, Vec3{0, -3, 0});
        const int ground = addAt({-50, c.groundTop, -50}, {50, 6, 50}, 2, Vec3{0, 8, 0});
        EXPECT_EQ(sceneFindWorldObjectAt(scene.get(), Vec3{0, 4.9f, 0}), c.groundWins ? ground : room) << c.what;
    }
    // Neither segment meets a face and no trial does: the room stays.
    ScenePtr fresh = makeScene();
    scene.swap(fresh);
    const int room = addAt({-5, -5, -5}, {5, 5, 5}, 0, Vec3{0, 0, 0});
    // The probe at y = 5.3 is below the floor but within the room's band of 0.5 (5% of 10). The
    // segment to this position runs from 5.3 to 5.5, between the ground's faces at 5 and 6.
    addAt({-50, 5, -50}, {50, 6, 50}, 2, Vec3{0, 5.5f, 0});
    EXPECT_EQ(sceneFindWorldObjectAt(scene.get(), Vec3{0, 5.3f, 0}), room);
}

// Random rooms and ground of all sizes, some huge, some flat or inverted, one not a number: the
// grid-backed look-up of a scope answers as the look-up over every object, for points inside,
// between and outside the objects, on their edges and not finite.
TEST_F(Locations, ScopedLookUpsMatchLookingAtEveryObject)
{
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        ScenePtr fresh = makeScene();
        scene.swap(fresh);
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> at(-60.0f, 60.0f), size(0.0f, 12.0f);
        for (int k = 0; k < 300; ++k) {
            const Vec3 lo{std::floor(at(random)), std::floor(at(random) / 6), std::floor(at(random))};
            // Every fiftieth box may be up to 2400 units wide in x and z. Without that growth a
            // size below 1 floors to 0 and gives a flat box; y gets an extra 1, so the height is
            // never zero.
            const float grow = k % 50 == 0 ? 200.0f : 1.0f;
            const Vec3 hi{lo.x + std::floor(size(random) * grow), lo.y + std::floor(size(random)) + 1,
                          lo.z + std::floor(size(random) * grow)};
            addAt(lo, hi, k % 3 == 0 ? 2 : 0, Vec3{at(random) / 4, lo.y, at(random) / 4});
        }
        scene->worldObjects[7]->worldBounds[1] = std::nanf("");
        std::swap(scene->worldObjects[9]->worldBounds[4], scene->worldObjects[9]->worldBounds[5]);
        std::vector<Vec3> points;
        // Every fourth point has whole coordinates like the boxes, so it can fall exactly on an
        // edge. The others reach 72 in x and z, past the 60 that limits the boxes' low corners.
        for (int k = 0; k < 400; ++k)
            points.push_back(k % 4 == 0 ? Vec3{std::floor(at(random)), std::floor(at(random) / 6), std::floor(at(random))}
                                        : Vec3{at(random) * 1.2f, at(random) / 6, at(random) * 1.2f});
        points.push_back({INFINITY, 0, 0});
        points.push_back({std::nanf(""), 0, 0});
        std::vector<int32_t> everyObject;
        // The expected answers must be taken before the scope below exists, or both sides would
        // come from the same look-up.
        for (const Vec3& p : points) everyObject.push_back(sceneFindWorldObjectAt(scene.get(), p));
        const SceneWorldLookupScope lookups(scene.get());
        int found = 0;
        for (size_t k = 0; k < points.size(); ++k) {
            EXPECT_EQ(sceneFindWorldObjectAt(scene.get(), points[k]), everyObject[k]) << k;
            found += everyObject[k] >= 0 ? 1 : 0;
        }
        // Guards against a hollow match in which both look-ups answer -1 nearly everywhere.
        EXPECT_GT(found, 100);
    }
}

TEST_F(Locations, SegmentAgainstAFaceStoresTheHitOnlyOnAHit)
{
    MeshObject* m = box({0, 0, 0}, {1, 1, 1}, 0, Vec3{0, 0, 0});
    scene->worldObjects[0] = m;
    // Face 0 lies on y = 0; its world normal as the foundation's triangle test wants it.
    MeshFace& f = m->faces[0];
    Vec3 ab{f.p1->worldPosition.x - f.p0->worldPosition.x, f.p1->worldPosition.y - f.p0->worldPosition.y,
            f.p1->worldPosition.z - f.p0->worldPosition.z};
    Vec3 ac{f.p2->worldPosition.x - f.p0->worldPosition.x, f.p2->worldPosition.y - f.p0->worldPosition.y,
            f.p2->worldPosition.z - f.p0->worldPosition.z};
    // The edge to p2 comes first; swapping the operands would turn the normal to the other side of
    // the face.
    vec3Cross(f.worldNormal, ac, ab);
    // A marker value no hit here could produce, so an unwanted write by the missed segment shows
    // up.
    scene->segmentHitPoint = Vec3{7, 7, 7};
    EXPECT_FALSE(sceneSegmentHitsFace(scene.get(), Vec3{0.9f, -1, 0.5f}, Vec3{0.9f, 0, 0.5f}, f));  // ends on the plane
    EXPECT_EQ(scene->segmentHitPoint.x, 7);
    // Face 0 has corners (0, 0), (1, 0) and (1, 1) in x-z, so x = 0.9, z = 0.5 is well inside,
    // while x = 0.5 would sit on the diagonal shared with face 1.
    EXPECT_TRUE(sceneSegmentHitsFace(scene.get(), Vec3{0.9f, -1, 0.5f}, Vec3{0.9f, 1, 0.5f}, f));
    EXPECT_NEAR(scene->segmentHitPoint.y, 0, 1e-6);
    EXPECT_NEAR(scene->segmentHitPoint.x, 0.9f, 1e-6);
}

}  // namespace
