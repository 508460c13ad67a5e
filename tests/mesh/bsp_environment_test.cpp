/*
 * Builds spatial trees over small meshes and checks what their queries return against brute force
 * or hand-worked answers. faceTreeBuild gives leaves holding face indices, which sphere queries
 * read; bspEnvBuild gives leaves holding polygons, which the five-point region queries read. The
 * collision object test drives both through an update that first places the vertices in the world.
 * The 2D mode and its limit are globals read by the code under test, so the tests that change them
 * keep an OrthoSettings for their whole scope.
 */
#include "mesh/bsp/bsp_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "mesh/bsp/bsp_cut.h"
#include "mesh/collision/collision_object.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/primitives/primitives.h"
#include "mesh/tolerances.h"
#include "mesh_fixtures.h"

namespace {

// Owns an environment for one test. The polygon contexts are released while the environment still
// stands, and the environment itself is freed last.
struct Env {
    BspEnvironment e;
    Env() { bspEnvInit(&e); }
    ~Env()
    {
        bspEnvReleasePolygonContexts(&e);
        bspEnvFree(&e);
    }
};

// Restores the two script settings after a test.
struct OrthoSettings {
    // The values are captured when the object is made, so it has to be declared before the test
    // writes either setting.
    uint8_t flat = orthoDimension2D.load();
    float limit = orthoLimit.load();
    ~OrthoSettings()
    {
        orthoDimension2D = flat;
        orthoLimit = limit;
    }
};

// Copies a query result out of its list. The copy matters because the next query on the same slot
// refills that list. A null list gives an empty vector, so comparing vectors alone can't tell a
// refused query from one that found nothing.
std::vector<int32_t> values(const IntList* list)
{
    std::vector<int32_t> out;
    if (list != nullptr)
        for (const IntListNode* n = list->first; n != nullptr; n = n->next)
            out.push_back(n->value);
    return out;
}

Vec3 sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Distance from p to the triangle (closest point by regions).
float triangleDistance(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c)
{
    // The signs of the dot products tell which corner, edge or inside region p projects into. With
    // a = (0,0,0), b = (1,0,0), c = (0,1,0) and p = (0.5,-1,0): d1 = 0.5, d2 = -1, d3 = -0.5, d4 =
    // -1, so vc = -1 and edge ab wins at 0.5 / (0.5 + 0.5) = 0.5, giving distance 1.
    const Vec3 ab = sub(b, a), ac = sub(c, a), ap = sub(p, a);
    // Turns the weights of b and c into a point; the weight of a is what remains up to 1.
    auto at = [&](float v, float w) { return Vec3{a.x + ab.x * v + ac.x * w, a.y + ab.y * v + ac.y * w, a.z + ab.z * v + ac.z * w}; };
    auto dist = [&](const Vec3& q) { return vec3Length(sub(p, q)); };
    const float d1 = vec3Dot(ab, ap), d2 = vec3Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return dist(a);
    const Vec3 bp = sub(p, b);
    const float d3 = vec3Dot(ab, bp), d4 = vec3Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return dist(b);
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return dist(at(d1 / (d1 - d3), 0));
    const Vec3 cp = sub(p, c);
    const float d5 = vec3Dot(ab, cp), d6 = vec3Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return dist(c);
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return dist(at(0, d2 / (d2 - d6)));
    // Edge bc has no shared corner a to measure from, so its test uses differences of the
    // projections and its point is built from b directly.
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return dist({b.x + (c.x - b.x) * w, b.y + (c.y - b.y) * w, b.z + (c.z - b.z) * w});
    }
    // Only a projection inside the triangle gets here; vb and vc over the sum are then the
    // barycentric weights of b and c.
    const float denom = 1 / (va + vb + vc);
    return dist(at(vb * denom, vc * denom));
}

// Every face within the radius of random spheres is listed, once, for both trees and both axis modes.
TEST(BspEnvironmentTest, SphereQueriesFindEveryFaceInReach)
{
    OrthoSettings keep;
    orthoLimit = 0.5f;
    // A fixed seed gives the same spheres on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (uint8_t flat : {0, 1})
        for (bool polygons : {false, true}) {
            orthoDimension2D = flat;
            MeshPtr grid = makeBumpyGrid(24, 20, false);
            // The grid is moved and turned so that the query has to take the world matrix into
            // account; with an identity placement a mix-up of local and world space would pass
            // unseen.
            grid->position = {3, -1, 2};
            grid->rotation = {10, 30, 0};
            meshCalculateNormals(grid.get(), -1);
            CollisionObject object;
            if (polygons)
                collisionObjectInit(&object, grid.get(), 0, 0, 9);
            else
                collisionObjectInitPhysics(&object, grid.get(), 0, 0, 9);
            // The update has to run before the query: the loop below relies on the tree, the world
            // matrix and the world positions of the faces.
            collisionObjectUpdate(&object);
            ASSERT_NE(object.environment.root, nullptr);
            std::uniform_real_distribution<float> u(-4, 30), r(0.1f, 3);
            for (int k = 0; k < 60; ++k) {
                // Braced initialisers are evaluated left to right, so the draws go to x, y and z
                // in that order. The y draw shrinks to -0.4..3 while x and z span -4..30.
                const Vec3 c{u(rng), u(rng) * 0.1f, u(rng)};
                const float radius = r(rng);
                const std::vector<int32_t> found =
                    values(faceTreeQuerySphere(&object.environment, c, radius, object.worldMatrix, 0));
                // Sorting serves twice: equal neighbours reveal a face listed twice, and the
                // binary search below needs the order.
                std::vector<int32_t> sorted = found;
                std::sort(sorted.begin(), sorted.end());
                ASSERT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "listed twice";
                for (int32_t f = 0; f < grid->faceCount; ++f) {
                    const MeshFace& face = grid->faces[f];
                    const float distance =
                        triangleDistance(c, face.p0->worldPosition, face.p1->worldPosition, face.p2->worldPosition);
                    // The check is one-sided: the query may list faces out of reach but must not
                    // miss one within it. The factor leaves room for rounding; for radius 2 a face
                    // must be listed once its distance is 1.998 or less.
                    ASSERT_TRUE(distance > radius * 0.999f || std::binary_search(sorted.begin(), sorted.end(), f))
                        << "face " << f << " flat " << int(flat) << " polygons " << polygons;
                }
            }
            bspEnvFree(&object.environment);
        }
}

// The expected lists are taken one after another through slot 0; then each thread repeats one of
// these queries through a slot of its own, so the threads share the tree but no result list.
TEST(BspEnvironmentTest, SlotsQueryOneTreeFromManyThreads)
{
    MeshPtr grid = makeBumpyGrid(30, 30, false);
    Env env;
    faceTreeBuild(&env.e, 12, grid.get());
    Mat4 identity;
    mat4Identity(identity);
    // Spreads the spheres over a lattice eight wide with a step of 3.5. Slot 9 gives column 1 and
    // row 1, so its centre is (4.5, 0, 4.5).
    auto centre = [](int slot) { return Vec3{float(slot % 8) * 3.5f + 1, 0, float(slot / 8) * 3.5f + 1}; };
    std::vector<std::vector<int32_t>> expected(BSP_ENV_SLOTS);
    for (int s = 0; s < BSP_ENV_SLOTS; ++s)
        expected[size_t(s)] = values(faceTreeQuerySphere(&env.e, centre(s), 1.5f, identity, 0));
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread writes its own element and the outer vector
    // never moves under them.
    std::vector<std::vector<int32_t>> got(BSP_ENV_SLOTS);
    for (int s = 0; s < BSP_ENV_SLOTS; ++s)
        threads.emplace_back([&, s] {
            for (int round = 0; round < 5; ++round) // refilled each time
                got[size_t(s)] = values(faceTreeQuerySphere(&env.e, centre(s), 1.5f, identity, s));
        });
    for (std::thread& t : threads)
        t.join();
    for (int s = 0; s < BSP_ENV_SLOTS; ++s)
        EXPECT_EQ(got[size_t(s)], expected[size_t(s)]) << s;
    // A slot out of range is answered with null, unlike a valid query without hits, which gives a
    // list whose count is 0.
    EXPECT_EQ(faceTreeQuerySphere(&env.e, centre(0), 1, identity, 64), nullptr);
    EXPECT_EQ(faceTreeQuerySphere(&env.e, centre(0), 1, identity, -1), nullptr);
}

TEST(BspEnvironmentTest, PolygonsRingsAndTags)
{
    MeshPtr cube = makeCube24(2);
    // Faces 2k and 2k + 1 make up one side of the cube. The first three sides therefore get
    // unequal pairs (-1 and 0, 5 and 65535, 70000 and 3), and the other three sides get 3 twice.
    const int32_t tags[] = {-1, 0, 5, 65535, 70000, 3, 3, 3, 3, 3, 3, 3};
    for (int32_t i = 0; i < cube->faceCount; ++i) {
        cube->faces[i].tag = tags[i];
        cube->faces[i].savedTag = 0;
    }
    Env env;
    // The build rewrites the tags of the mesh it is given, which is why they are compared again
    // afterwards.
    bspEnvBuild(&env.e, 6, cube.get());
    // A tag of -1 comes back as 65535; tags in 0..65535 stay; the rest keep their low 16 bits.
    const int32_t back[] = {65535, 0, 5, 65535, 70000 & 0xffff, 3, 3, 3, 3, 3, 3, 3};
    for (int32_t i = 0; i < cube->faceCount; ++i)
        EXPECT_EQ(cube->faces[i].tag, back[i]) << i;
    // The sides whose two faces saved the same tag form one polygon each: five sides split by tag.
    LinkedList<EnvPolygon*>* all = bspEnvListPolygons(&env.e);
    ASSERT_NE(all, nullptr);
    int32_t number = 0, faces = 0;
    for (ListNode<EnvPolygon*>* n = all->first; n != nullptr; n = n->next) {
        const EnvPolygon* p = n->value;
        // Polygon numbers start at 1 and follow the list order.
        EXPECT_EQ(p->polygonNumber, ++number);
        faces += p->faces->count;
        ASSERT_EQ(p->rings->count, 1);
        // A polygon of two faces has lost the shared diagonal, so its single ring has 4 points; a
        // lone face keeps its 3.
        EXPECT_EQ(p->rings->first->value.count, p->faces->count == 2 ? 4 : 3) << number;
    }
    EXPECT_EQ(faces, 12);
    EXPECT_EQ(number, 3 + 6); // three sides split by their tags give six one-face polygons
}

// One environment is built three times in a row, and each build has to replace the root left by
// the one before, down to a null root for the empty mesh.
TEST(BspEnvironmentTest, SmallMeshesGiveOneLeafAndEmptyMeshesNoTree)
{
    MeshPtr one = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    Env env;
    faceTreeBuild(&env.e, 10, one.get());
    ASSERT_NE(env.e.root, nullptr);
    EXPECT_EQ(env.e.root->kind, ENV_LEAF);
    EXPECT_EQ(values(env.e.root->faces), std::vector<int32_t>{0});
    MeshPtr quad = makeQuad(); // one polygon
    bspEnvBuild(&env.e, 10, quad.get());
    ASSERT_NE(env.e.root, nullptr);
    EXPECT_EQ(env.e.root->kind, ENV_LEAF);
    EXPECT_EQ(env.e.root->polygons->count, 1);
    MeshPtr none(new MeshObject);
    bspEnvBuild(&env.e, 10, none.get());
    EXPECT_EQ(env.e.root, nullptr);
    Mat4 identity;
    mat4Identity(identity);
    const Vec3 points[5] = {};
    // Without a tree both queries still return a list, with count 0, so callers can read the count
    // at once.
    EXPECT_EQ(bspEnvQueryRegion(&env.e, points, identity)->count, 0);
    EXPECT_EQ(faceTreeQuerySphere(&env.e, {0, 0, 0}, 100, identity, 3)->count, 0);
}

// The flat mesh's first 2D split (along y) puts everything behind; the front is an empty leaf.
TEST(BspEnvironmentTest, FlatMeshIn2DHasAnEmptyFrontLeaf)
{
    OrthoSettings keep;
    orthoDimension2D = 1;
    MeshPtr flat(new MeshObject);
    meshBuildGrid(flat.get(), 8, 8, 4);
    // Texture per face so the coplanar faces form many polygons.
    for (int32_t i = 0; i < flat->faceCount; ++i)
        flat->faces[i].texture = int16_t(i);
    Env env;
    // With one polygon per face, the count of polygons found can be compared with the face count
    // below.
    bspEnvBuild(&env.e, 4, flat.get());
    ASSERT_NE(env.e.root, nullptr);
    ASSERT_EQ(env.e.root->kind, ENV_SPLIT);
    EXPECT_EQ(env.e.root->normal.y, 1.0f);
    EXPECT_EQ(env.e.root->front->kind, ENV_LEAF);
    EXPECT_EQ(env.e.root->front->polygons, nullptr);
    Mat4 identity;
    mat4Identity(identity);
    // All five points have y of 1 or more, which is in front of the split, so the walk ends in the
    // empty leaf.
    const Vec3 above[5] = {{0, 1, 0}, {1, 2, 0}, {-1, 1, 1}, {0, 3, -1}, {2, 1, 2}};
    EXPECT_EQ(bspEnvQueryRegion(&env.e, above, identity)->count, 0);
    // Here y runs from -2 to 1, so the points straddle the split and the walk also reaches the
    // polygons behind it.
    const Vec3 across[5] = {{-5, 1, -5}, {5, -2, 5}, {-5, 1, 5}, {5, 1, -5}, {0, 1, 0}};
    EXPECT_EQ(bspEnvQueryRegion(&env.e, across, identity)->count, flat->faceCount);
}

// Five points, the first exactly on the root plane and the others in front: the walk goes behind.
TEST(BspEnvironmentTest, RegionQueryFollowsTheFirstPoint)
{
    MeshPtr grid = makeBumpyGrid(8, 8, false);
    Env env;
    // The test needs a tree with a single split, because both children of the root are read as
    // leaves below.
    bspEnvBuild(&env.e, 1, grid.get());
    ASSERT_EQ(env.e.root->kind, ENV_SPLIT);
    const EnvTreeNode* root = env.e.root;
    ASSERT_EQ(root->normal.x, 1.0f);
    // The plane is x + d = 0 for a normal of (1, 0, 0), so a d of -4 would put it at x = 4.
    const float x = -root->d;
    Mat4 identity;
    mat4Identity(identity);
    auto numbers = [](LinkedList<EnvPolygon*>* l) {
        std::vector<int32_t> out;
        for (ListNode<EnvPolygon*>* n = l->first; n != nullptr; n = n->next)
            out.push_back(n->value->polygonNumber);
        return out;
    };
    auto leafNumbers = [](const EnvTreeNode* leaf) {
        std::vector<int32_t> out;
        for (ListNode<EnvPolygon>* n = leaf->polygons->first; n != nullptr; n = n->next)
            out.push_back(n->value.polygonNumber);
        return out;
    };
    const Vec3 onPlaneFirst[5] = {{x, 0, 1}, {x + 1, 0, 2}, {x + 2, 0, 3}, {x + 1, 5, 1}, {x + 3, 0, 0}};
    EXPECT_EQ(numbers(bspEnvQueryRegion(&env.e, onPlaneFirst, identity)), leafNumbers(root->back));
    // The third point now lies on the plane and the first one is in front: a later point on the
    // plane doesn't pull in the back leaf.
    const Vec3 inFront[5] = {{x + 0.5f, 0, 1}, {x + 1, 0, 2}, {x, 0, 3}, {x + 1, 5, 1}, {x + 3, 0, 0}};
    EXPECT_EQ(numbers(bspEnvQueryRegion(&env.e, inFront, identity)), leafNumbers(root->front));
    // Points on both sides: both leaves, each polygon once (straddling polygons are in both).
    const Vec3 both[5] = {{x - 1, 0, 1}, {x + 1, 0, 2}, {x, 0, 3}, {x + 1, 5, 1}, {x + 3, 0, 0}};
    std::vector<int32_t> all = numbers(bspEnvQueryRegion(&env.e, both, identity));
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    // The two leaves together hold all polygons of the tree, so the result without duplicates must
    // be as long as the full list.
    EXPECT_EQ(int32_t(all.size()), env.e.allPolygons->count);
}

// The morph blend, the explicit matrix, the half-size floor and the box of a mesh without faces.
TEST(CollisionObjectTest, UpdateFollowsMatrixAndMorphKeys)
{
    MeshPtr m = makeMesh({{0, 0, 0}, {2, 0.0005f, 0}, {0, -0.0002f, 1}}, {0, 1, 2});
    m->position = {10, 0, 0};
    CollisionObject o;
    collisionObjectInitPhysics(&o, m.get(), 0.5f, 0.25f, 4);
    collisionObjectUpdate(&o);
    EXPECT_EQ(o.ready, 1);
    // The expected 2 is the distance from the mesh origin to the farthest vertex along x, not half
    // of the world box, which is 2 wide.
    EXPECT_FLOAT_EQ(o.halfSize.x, 2);
    EXPECT_FLOAT_EQ(o.halfSize.y, tolMedium()); // floored
    EXPECT_FLOAT_EQ(o.halfSizeLength, std::sqrt(4 + 0.0005f * 0.0005f + 1));
    EXPECT_FLOAT_EQ(o.worldBoxMin.x, 10);
    EXPECT_FLOAT_EQ(o.worldBoxMax.x, 12);
    const MeshFace& f = m->faces[0];
    // The centre is the mean of the corners: (0 + 2 + 0) / 3 past the mesh's x of 10. The half
    // extent is the largest distance from it, 2 - 2/3 = 4/3 along x and 1 - 1/3 = 2/3 along z.
    EXPECT_NEAR(faceCollisionCentre(f).x, 10 + 2.0f / 3, 1e-5f);
    EXPECT_NEAR(faceHalfExtent(f).x, 4.0f / 3, 1e-5f);
    EXPECT_NEAR(faceHalfExtent(f).z, 2.0f / 3, 1e-5f);

    // Explicit matrix: the mesh's own placement no longer moves it.
    Mat4 placed;
    mat4Identity(placed);
    mat4AddTranslation(placed, 0, 5, 0);
    collisionObjectSetMatrix(&o, placed);
    // A position that would show at once if it were still used: the box must end at x = 2, not
    // near 99.
    m->position = {99, 0, 0};
    collisionObjectUpdate(&o);
    EXPECT_FLOAT_EQ(o.worldBoxMin.y, 5 - 0.0002f);
    EXPECT_FLOAT_EQ(o.worldBoxMax.x, 2);

    // Morph keys: the blend of keys A and B whatever the base positions hold.
    m->morphKeyCount = 2;
    for (int k = 0; k < 2; ++k) {
        // One entry per vertex; vertex i of key k sits at x = i + 4k.
        m->morphKeys[k] = new MorphKeyEntry[3];
        for (int i = 0; i < 3; ++i)
            m->morphKeys[k][i] = {{float(i) + 4 * k, 0, float(i == 2)}, {0, 1, 0}};
    }
    m->morphKeyA = 0;
    m->morphKeyB = 1;
    m->morphBlend = 0.25f;
    collisionObjectUpdate(&o);
    // Vertex 1 is at x = 1 in key A and x = 5 in key B, so a blend of 0.25 gives 1 + 0.25 * 4 = 2.
    // Its y is the key's 0 raised by the matrix set above, without the 0.0005 of the base
    // position.
    EXPECT_FLOAT_EQ(m->vertices[1].worldPosition.x, 1 + 1);
    EXPECT_FLOAT_EQ(m->vertices[1].worldPosition.y, 5);
    EXPECT_FLOAT_EQ(m->faces[0].worldNormal.y, 1);

    MeshPtr empty(new MeshObject);
    CollisionObject e;
    collisionObjectInitPhysics(&e, empty.get(), 0, 0, 4);
    collisionObjectUpdate(&e);
    EXPECT_EQ(e.environment.root, nullptr);
    // With nothing to enclose the box stays inverted, its minimum above its maximum.
    EXPECT_EQ(e.worldBoxMin.x, 10000000.0f);
    EXPECT_EQ(e.worldBoxMax.x, -10000000.0f);
    bspEnvFree(&o.environment);
    bspEnvFree(&e.environment);
}

} // namespace
