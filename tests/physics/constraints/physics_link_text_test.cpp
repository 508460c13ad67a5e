/*
 * Feeds link texts such as "DBALL[5] (MIDDLE)" to physicsParseLinkDescription and checks the
 * constraint records that then hang in the world's chains. The fixture gives three props a start
 * placement in a keyframe store, and its helpers work out the expected points from that same
 * store. Records are read back by walking the chains from their heads, so a test that runs several
 * texts either empties the chains in between or counts on them to grow. An open merge outlives a
 * single call and is closed in teardown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../physics_scene_fixture.h"
#include "physics/constraints/physics_constraints.h"
#include "physics/constraints/physics_link_text.h"
#include "physics/physics_math.h"
#include "player/frame/keyframe_store.h"

namespace {

// Three cube props of environment 0 (objects 1, 2 and 5) with start placements of their own.
class PhysicsLinkText : public PhysicsSceneTest {
protected:
    std::unique_ptr<KeyframeStore> store = std::make_unique<KeyframeStore>();
    PhysicsWorld* world = nullptr;

    void SetUp() override
    {
        PhysicsSceneTest::SetUp();
        scene->keyframes = store.get();
        world = environment(0);
        // With objects 1 and 5 at these places MIDDLE comes out as ((1 + 5) / 2, (2 + 0) / 2, (3 +
        // 0) / 2) = (3, 1, 1.5).
        const Vec3 start[3] = {{1, 2, 3}, {-2, 0, 1}, {5, 0, 0}};
        // Objects 1 and 5 turn about different axes, so one axis taken through both rotations ends
        // as two vectors: the quarter turn about y leaves y alone, the one about z carries y onto
        // the x axis.
        const Vec3 turn[3] = {{0, 0, 90}, {0, 0, 0}, {0, 90, 0}};
        const int32_t objects[3] = {1, 2, 5};
        for (int32_t i = 0; i < 3; ++i) {
            addedCube(objects[i], start[i]);
            store->addedBasePosition[objects[i]] = start[i];
            store->addedBaseRotation[objects[i]] = turn[i];
            EXPECT_TRUE(physicsCreatePropBody(scene, 0, objects[i]));
        }
    }
    void TearDown() override
    {
        // The merge is opened without naming a scene, so a test that leaves early through a failed
        // ASSERT would otherwise hand an open merge to the next test.
        physicsEndLinksMerge(scene, 0);
        PhysicsSceneTest::TearDown();
    }

    Mat4 rotation(int32_t n) const
    {
        Mat4 m;
        mat4InitIdentity(m);
        mat4RotateEulerVecDeg(m, store->addedBaseRotation[n]);
        return m;
    }
    // Rotation first, translation second: a vertex turns about the object's own origin and is then
    // moved to the start position.
    Mat4 placement(int32_t n) const
    {
        Mat4 m = rotation(n);
        mat4AddTranslationVec(m, store->addedBasePosition[n]);
        return m;
    }
    Vec3 vertex(int32_t n, int32_t v) const { return transformPoint(scene->addedObjects[n]->vertices[v].position, placement(n)); }

    // Empties every chain and forgets the heads the objects kept.
    void resetChains()
    {
        physicsReleaseConstraintChains(world);
        for (int32_t n : {1, 2, 5}) {
            scene->addedObjects[n]->linkChain = nullptr;
            scene->propBodies[n]->anchorCount = 0;
        }
    }
    // Lists the records chain by chain in index order, head to tail within a chain, so back() is
    // the record reached last. The pointers hold until the chains are released.
    std::vector<const PhysicsConstraint*> records() const
    {
        std::vector<const PhysicsConstraint*> out;
        for (int32_t c = 0; c < world->constraintChainCount; ++c)
            for (const PhysicsConstraint* r = world->constraintChains[c]; r != nullptr; r = r->next)
                out.push_back(r);
        return out;
    }
    // The world point of a record: static kinds keep it, the others carry it as object 1's anchor.
    Vec3 worldPoint(const PhysicsConstraint* r) const
    {
        // Holds where object 1 is body A, as in the table test, which parses its texts for object
        // 1.
        return physicsConstraintIsStatic(r->kind) ? r->worldPoint : transformPoint(r->anchorA, placement(1));
    }
};

void expectNear(const Vec3& a, const Vec3& b, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

} // namespace

// The kinds of all records are compared in order, but point, strength and axes for the last record
// alone, so a row with two lines shows what the second line took over from the first.
TEST_F(PhysicsLinkText, LinesMakeTheirConstraints)
{
    const Vec3 own = store->addedBasePosition[1];
    const Vec3 middle = (own + store->addedBasePosition[5]) * 0.5f;
    const Vec3 v3 = vertex(1, 3), v4 = vertex(1, 4);
    const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    // "SLINK (THIS)" has 12 characters, so fits is a line of 256 and still makes a link. The extra
    // space in tooLong makes 257, and its row expects no record from that line nor from the SLINK
    // after it.
    const std::string fits = "SLINK (THIS)" + std::string(256 - 12, ' ');
    const std::string tooLong = fits + " \nSLINK (THIS)";
    struct Row {
        std::string text;
        int32_t mode;
        // Passed on as the last argument. In mode 2 the DLINK row gets it as spring strength (3
        // gives 3), while the SLINK row passes 7 and expects 2.5.
        float k;
        std::vector<int32_t> kinds;
        Vec3 point;        // of the last record
        float strength;    // of the last record when a spring
        Vec3 axisA, axisB; // of the last record when a pivot
    };
    const Vec3 none{0, 0, 0};
    // Values carry over between the lines of one text: after XYZ (5 6 7), XYZ (1 2) gives (1, 2,
    // 7), and a SPIVOT without an axis keeps the z of the line before. In (3 3 4) vertex 3 is
    // summed once but counted twice, giving (v3 + v4) / 3. MIDDLE without a second object is the
    // object's own position, and an empty strength group means 1.
    const Row rows[] = {
        {"name box\ncolor 3\nSLINK (THIS)\nmass 2", 0, 1, {PHYSICS_STATIC_LINK}, own, 0, none, none},
        {"SLINK (MIDDLE)", 0, 1, {PHYSICS_STATIC_LINK}, own, 0, none, none},
        {"SLINK XYZ (0 12.5 0)", 0, 1, {PHYSICS_STATIC_LINK}, {0, 12.5f, 0}, 0, none, none},
        // XYZ is looked for in the whole line; the group does not begin with a number.
        {"SLINK XYZ (5 6 7)\nSLINK (XYZ 1 2 3)", 0, 1, {PHYSICS_STATIC_LINK, PHYSICS_STATIC_LINK}, {5, 6, 7}, 0, none, none},
        {"SLINK XYZ (5 6 7)\nSLINK XYZ (1 2)", 0, 1, {PHYSICS_STATIC_LINK, PHYSICS_STATIC_LINK}, {1, 2, 7}, 0, none, none},
        {"SLINK (3 7 8 12)", 0, 1, {PHYSICS_STATIC_LINK},
         (vertex(1, 3) + vertex(1, 7) + vertex(1, 8) + vertex(1, 12)) * 0.25f, 0, none, none},
        {"SLINK (3 3 4)", 0, 1, {PHYSICS_STATIC_LINK}, (v3 + v4) * (1.0f / 3.0f), 0, none, none},
        {"SLINK (3\t4)", 0, 1, {PHYSICS_STATIC_LINK}, v3, 0, none, none}, // a tab does not separate
        {"SSPRING (0.5) XYZ (0 12.5 0)", 0, 1, {PHYSICS_STATIC_SPRING}, {0, 12.5f, 0}, 0.5f, none, none},
        {"SSPRING () XYZ (1 1 1)", 0, 1, {PHYSICS_STATIC_SPRING}, {1, 1, 1}, 1.0f, none, none},
        {"SLINK (THIS)", 2, 7, {PHYSICS_STATIC_SPRING}, own, 2.5f, none, none},
        {"aDLINKb[5] (MIDDLE)", 0, 1, {PHYSICS_DYNAMIC_LINK}, middle, 0, none, none},
        {"DLINK[5] (MIDDLE)", 1, 1, {PHYSICS_DYNAMIC_PIVOT}, middle, 0, x, x},
        {"DLINK[5] REL (MIDDLE)", 1, 1, {PHYSICS_DYNAMIC_PIVOT}, middle, 0, x, x},
        {"DLINK[5] (MIDDLE)", 2, 3, {PHYSICS_DYNAMIC_SPRING}, middle, 3.0f, none, none},
        {"DBALL[5] (10 11)", 0, 1, {PHYSICS_DYNAMIC_BALL}, (vertex(1, 10) + vertex(1, 11)) * 0.5f, 0, none, none},
        {"DPIVOT[5] (0 0 1) (MIDDLE)", 0, 1, {PHYSICS_DYNAMIC_PIVOT}, middle, 0, z, z},
        {"DPIVOTY[5] REL (THIS)", 0, 1, {PHYSICS_DYNAMIC_PIVOT}, own, 0, transformDirection(y, rotation(1)),
         transformDirection(y, rotation(5))},
        {"DSPRING[5] (2) (MIDDLE)", 0, 1, {PHYSICS_DYNAMIC_SPRING}, middle, 2.0f, none, none},
        // Two keywords: both read the line's first bracket pair and groups.
        {"DBALL[5] DSPRING (2) (MIDDLE)", 0, 1, {PHYSICS_DYNAMIC_BALL, PHYSICS_DYNAMIC_SPRING}, middle, 2.0f, none, none},
        // A static pivot line with a dynamic axis word and no brackets makes the static pivot only.
        {"SPIVOT DPIVOTX (THIS)", 0, 1, {PHYSICS_STATIC_PIVOT}, own, 0, x, none},
        {"SPIVOT DPIVOT (0 1 0) (THIS)", 0, 1, {PHYSICS_STATIC_PIVOT}, own, 0, y, none},
        {"SPIVOT DPIVOTZ REL (THIS)", 0, 1, {PHYSICS_STATIC_PIVOT}, own, 0, transformDirection(z, rotation(1)), none},
        {"SPIVOT DPIVOTZ (THIS)\nSPIVOT (MIDDLE)", 0, 1, {PHYSICS_STATIC_PIVOT, PHYSICS_STATIC_PIVOT}, own, 0, z, none},
        {fits, 0, 1, {PHYSICS_STATIC_LINK}, own, 0, none, none},
        {"SLINK XYZ (1 1 1)\n" + tooLong, 0, 1, {PHYSICS_STATIC_LINK}, {1, 1, 1}, 0, none, none},
        // Lines that name nothing that exists are skipped whole.
        {"DBALL (MIDDLE)\nDBALL[99] (MIDDLE)\nDBALL[5 (MIDDLE)\nDBALL[-1] (THIS)\nDBALL[3] (THIS)", 0, 1, {}, none, 0, none, none},
        {"SLINK ()\nSLINK\nSLINK (3 x)\nSLINK (3 24)\nSLINK (3 )\nSLINK (-1)", 0, 1, {}, none, 0, none, none},
        {"slink (THIS)\nLINK (THIS)", 0, 1, {}, none, 0, none, none},
    };
    for (const Row& row : rows) {
        // Without this a row would append to object 1's chain from the row before, and the kinds
        // would pile up.
        resetChains();
        // The tests in this suite see the number of chains that stood before the call, so it is 0
        // here even for a text that makes nothing.
        EXPECT_EQ(physicsParseLinkDescription(scene, 0, 1, row.text.c_str(), 0.1f, row.mode, row.k), 0) << row.text;
        const std::vector<const PhysicsConstraint*> made = records();
        std::vector<int32_t> kinds;
        for (const PhysicsConstraint* r : made)
            kinds.push_back(r->kind);
        EXPECT_EQ(kinds, row.kinds) << row.text;
        // back() on an empty vector is undefined, and with unexpected kinds the checks below would
        // compare columns that do not belong to the record.
        if (made.empty() || kinds != row.kinds)
            continue;
        const PhysicsConstraint* last = made.back();
        expectNear(worldPoint(last), row.point, row.text);
        if (last->kind == PHYSICS_STATIC_SPRING || last->kind == PHYSICS_DYNAMIC_SPRING) {
            EXPECT_FLOAT_EQ(last->strength, row.strength) << row.text;
        }
        if (last->kind == PHYSICS_STATIC_PIVOT || last->kind == PHYSICS_DYNAMIC_PIVOT)
            expectNear(last->axisA, row.axisA, row.text + " axis A");
        if (last->kind == PHYSICS_DYNAMIC_PIVOT)
            expectNear(last->axisB, row.axisB, row.text + " axis B");
        // The dynamic rows that make records all name object 5. Its anchor, taken through its own
        // placement, has to reach the same world point as anchor A does through object 1's, so
        // that the joint starts closed.
        if (last->kind >= PHYSICS_DYNAMIC_LINK && !physicsConstraintIsStatic(last->kind))
            expectNear(transformPoint(last->anchorB, placement(5)), row.point, row.text + " anchor B");
    }
}

TEST_F(PhysicsLinkText, OwnChainGrowsAcrossCalls)
{
    physicsParseLinkDescription(scene, 0, 2, "SLINK (THIS)", 0.1f, 0, 1); // chain 0 is someone else's
    const char* text = "SLINK (THIS)\nSSPRING (2) (MIDDLE)\nSLINK XYZ (0 1 0)";
    // Returns 1 because one chain stood before the call. The second call finds two and returns 2,
    // although its records go to chain 1.
    EXPECT_EQ(physicsParseLinkDescription(scene, 0, 1, text, 0.1f, 0, 1), 1);
    ASSERT_EQ(world->constraintChainCount, 2);
    EXPECT_EQ(world->constraintChains[1], scene->addedObjects[1]->linkChain);
    EXPECT_EQ(physicsParseLinkDescription(scene, 0, 1, text, 0.1f, 0, 1), 2); // appended: no new chain
    EXPECT_EQ(world->constraintChainCount, 2);
    int32_t length = 0;
    for (const PhysicsConstraint* r = world->constraintChains[1]; r != nullptr; r = r->next)
        ++length;
    EXPECT_EQ(length, 6);
}

TEST_F(PhysicsLinkText, DynamicLinesJoinTheNamedObjectsChain)
{
    // The text belongs to object 2, which becomes body A, but the chain's head is kept by object
    // 5, the one in brackets.
    EXPECT_EQ(physicsParseLinkDescription(scene, 0, 2, "DBALL[5] (MIDDLE)", 0.25f, 0, 1), 0);
    ASSERT_EQ(world->constraintChainCount, 1);
    const PhysicsConstraint* r = world->constraintChains[0];
    EXPECT_EQ(r->kind, PHYSICS_DYNAMIC_BALL);
    EXPECT_EQ(scene->addedObjects[5]->linkChain, r);
    EXPECT_EQ(scene->addedObjects[2]->linkChain, nullptr);
    EXPECT_EQ(r->bodyA, scene->propBodies[2]);
    EXPECT_EQ(r->bodyB, scene->propBodies[5]);
    for (int32_t n : {2, 5}) {
        EXPECT_FLOAT_EQ(scene->propBodies[n]->linkFriction, 0.25f);
        EXPECT_EQ(scene->propBodies[n]->linked, 1);
        EXPECT_EQ(scene->propBodies[n]->addedIndex, n);
    }
    EXPECT_EQ(scene->propBodies[1]->linked, 0);
}

TEST_F(PhysicsLinkText, AnchorsComeFromTheStartPlacement)
{
    MeshObject* o = scene->addedObjects[1];
    // Object and body both move away before the parse. A point still worked out from the store's
    // (1, 2, 3) shows that neither current position is used.
    o->position = Vec3{40, 40, 40};
    scene->propBodies[1]->position = Vec3{40, 40, 40};
    physicsParseLinkDescription(scene, 0, 1, "SLINK (3 4)", 0.1f, 0, 1);
    ASSERT_EQ(world->constraintChainCount, 1);
    expectNear(world->constraintChains[0]->worldPoint, (vertex(1, 3) + vertex(1, 4)) * 0.5f, "start placement");
    EXPECT_EQ(o->vertices[3].mark, 1);
    EXPECT_EQ(o->vertices[0].mark, 0);
}

TEST_F(PhysicsLinkText, MergeGathersTextsInOneChain)
{
    EXPECT_EQ(physicsStartLinksMerge(), 0);
    EXPECT_EQ(physicsParseLinkDescription(scene, 0, 1, "SLINK (THIS)\nDLINK[5] (MIDDLE)", 0.1f, 2, 1), 0);
    // Returns 1 since the first text already opened the merged chain; object 2's record goes
    // behind those of object 1.
    EXPECT_EQ(physicsParseLinkDescription(scene, 0, 2, "SLINK (THIS)", 0.1f, 2, 1), 1);
    // Another environment's text keeps to its own chains there.
    PhysicsWorld* other = environment(1);
    addedCube(7);
    ASSERT_TRUE(physicsCreatePropBody(scene, 1, 7));
    physicsParseLinkDescription(scene, 1, 7, "SLINK (THIS)", 0.1f, 0, 1);
    EXPECT_EQ(other->constraintChainCount, 1);
    EXPECT_EQ(physicsEndLinksMerge(scene, 1), 0);
    ASSERT_EQ(world->constraintChainCount, 1);
    std::vector<int32_t> kinds;
    for (const PhysicsConstraint* r = world->constraintChains[0]; r != nullptr; r = r->next) {
        kinds.push_back(r->kind);
        EXPECT_EQ(r->pooled, 1);
        EXPECT_EQ(r->freeIntegration, 1);
    }
    // Under a merge SLINK lines stay links in spring mode; DLINK keeps the mode.
    EXPECT_EQ(kinds, (std::vector<int32_t>{PHYSICS_STATIC_LINK, PHYSICS_DYNAMIC_SPRING, PHYSICS_STATIC_LINK}));
    EXPECT_EQ(other->constraintChains[0]->pooled, 0);
    // Closed: the next text starts chains of its own again.
    physicsParseLinkDescription(scene, 0, 2, "SLINK (THIS)", 0.1f, 0, 1);
    // Object 2's earlier record sits in the merged chain, which does not count as its own, so a
    // second chain appears.
    EXPECT_EQ(world->constraintChainCount, 2);
}

// A bad environment gives -1, a bad object or null text gives 0. As 0 is also what a successful
// first call returns, the chain count is what proves that nothing was made.
TEST_F(PhysicsLinkText, RefusedCalls)
{
    EXPECT_EQ(physicsParseLinkDescription(scene, 3, 1, "SLINK (THIS)", 0.1f, 0, 1), -1);   // no world
    EXPECT_EQ(physicsParseLinkDescription(scene, -1, 1, "SLINK (THIS)", 0.1f, 0, 1), -1);
    EXPECT_EQ(physicsParseLinkDescription(scene, 99999, 1, "SLINK (THIS)", 0.1f, 0, 1), -1);
    EXPECT_EQ(physicsParseLinkDescription(scene, 0, -1, "SLINK (THIS)", 0.1f, 0, 1), 0);
    EXPECT_EQ(physicsParseLinkDescription(scene, 0, 3, "SLINK (THIS)", 0.1f, 0, 1), 0);    // not a prop
    EXPECT_EQ(physicsParseLinkDescription(scene, 0, 9000, "SLINK (THIS)", 0.1f, 0, 1), 0);
    EXPECT_EQ(physicsParseLinkDescription(scene, 0, 1, nullptr, 0.1f, 0, 1), 0);
    EXPECT_EQ(world->constraintChainCount, 0);
    // A head that outlived its chain is not followed.
    physicsParseLinkDescription(scene, 0, 1, "SLINK (THIS)", 0.1f, 0, 1);
    // Unlike resetChains, this leaves object 1's linkChain as it was, so the next call meets a
    // head whose chain is gone and has to start a new one.
    physicsReleaseConstraintChains(world);
    EXPECT_EQ(physicsParseLinkDescription(scene, 0, 1, "SLINK (THIS)", 0.1f, 0, 1), 0);
    EXPECT_EQ(world->constraintChainCount, 1);
}
