// Primitive creation, transforms and step moves, names, lights and links through genRunLine.

#include "../rz_fixture.h"

#include "device/render_device.h"
#include "mesh/mesh_bounds.h"
#include "mesh/primitives/primitives.h"
#include "player/window/input_state.h"
#include "reduvizuz/bodies/transforms.h"
#include "reduvizuz/commands/lighting.h"
#include "scene/bones/bone_tree.h"

#include <cmath>
#include <vector>

namespace {

// Smallest and largest corner of a mesh in its own coordinates.
struct Box3 {
    Vec3 lo, hi;
};

// The bounds come from the vertices alone, so the object's position does not enter: a 2-unit cube
// standing at x 3 still gives -1 to 1. The scale tests rely on this to tell resizing from moving.
Box3 localBox(const MeshObject* o)
{
    Box3 b;
    meshGetBounds(o, b.lo, b.hi);
    return b;
}

// Compares each component with an absolute tolerance. A NaN component fails the check, because no
// comparison with NaN holds.
void expectVec(const Vec3& v, float x, float y, float z, float eps = 1e-5f)
{
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

// Refreshes the world coordinates before reading them, as a command may have changed the position,
// rotation or vertices since the last update. The result is a copy, so a snapshot taken before a
// command stays valid after it.
std::vector<Vec3> worldPositions(MeshObject* o)
{
    meshUpdateWorldCoords(o);
    std::vector<Vec3> out;
    for (int32_t i = 0; i < o->vertexCount; ++i) out.push_back(o->vertices[i].worldPosition);
    return out;
}

// Compares vertex positions, UVs and face indices; normals and textures are not looked at. The
// memcmp is bitwise, so two builds must agree to the last bit and 0 and -0 count as different.
bool sameGeometry(const MeshObject* a, const MeshObject* b)
{
    if (a->vertexCount != b->vertexCount || a->faceCount != b->faceCount)
        return false;
    for (int32_t i = 0; i < a->vertexCount; ++i)
        if (std::memcmp(&a->vertices[i].position, &b->vertices[i].position, sizeof(Vec3)) != 0 ||
            std::memcmp(&a->vertices[i].uv, &b->vertices[i].uv, sizeof(Vec2)) != 0)
            return false;
    for (int32_t f = 0; f < a->faceCount; ++f)
        if (a->faces[f].v0 != b->faces[f].v0 || a->faces[f].v1 != b->faces[f].v1 || a->faces[f].v2 != b->faces[f].v2)
            return false;
    return true;
}

} // namespace

class RzTransforms : public RzTest {
protected:
    void SetUp() override
    {
        RzTest::SetUp();
        // inputState is global and outlives a test. The shift key changes which morph keys a
        // vertex scale edits, so it is cleared here and again in TearDown.
        inputState.keys[INPUT_KEY_LEFT_SHIFT] = 0;
        scene->genVertexSelectMode = 0;
    }
    void TearDown() override
    {
        inputState.keys[INPUT_KEY_LEFT_SHIFT] = 0;
        // The bank slot is global too and is filled by AddWordsThatMakeNothing. Setting it to null
        // after the delete keeps a later test from meeting a dangling pointer or a filled bank.
        meshDelete(objectBank[1]);
        objectBank[1] = nullptr;
        RzTest::TearDown();
    }
    // A 2 x 2 x 2 cube (-1 .. 1) at position p, appended to the world table and focused.
    MeshObject* cube(const Vec3& p = {0, 0, 0})
    {
        MeshObject* o = new MeshObject;
        meshBuildCube(o, 2.0f, 2.0f, 2.0f);
        o->position = p;
        // Cleared so that a test can see a command raise it, and so that CENTER passes over cubes
        // no command has marked.
        o->changed = 0;
        scene->worldObjects[scene->worldCount] = o;
        // The old count is the new object's index, so the focus lands on this cube before the
        // count grows. Cubes added earlier stay in the table, which lets a loop add a fresh one
        // for each row.
        scene->selectedObject = scene->worldCount++;
        return o;
    }
    MeshObject* world(int32_t i) { return scene->worldObjects[i]; }
};

TEST_F(RzTransforms, TranslateAndRotateStepsOnTheFocus)
{
    // Expected position and rotation after one line on a cube at the origin. The POS commands step
    // in the negative direction: 0.05 units or 1 degree plain, 1 unit or 10 degrees with SPACE. A
    // ++ word acts like SPACE, a single + like no word.
    struct Row {
        const char* line;
        Vec3 position, rotation;
    } rows[] = {
        {"TPOSX", {-0.05f, 0, 0}, {0, 0, 0}},   {"TPOSX SPACE", {-1, 0, 0}, {0, 0, 0}},
        {"TPOSX ++", {-1, 0, 0}, {0, 0, 0}},    {"TPOSX +", {-0.05f, 0, 0}, {0, 0, 0}},
        {"TNEGZ", {0, 0, 0.05f}, {0, 0, 0}},    {"TPOSY", {0, -0.05f, 0}, {0, 0, 0}},
        {"RPOSY", {0, 0, 0}, {0, -1, 0}},       {"RPOSY SPACE", {0, 0, 0}, {0, -10, 0}},
        {"RNEGX", {0, 0, 0}, {1, 0, 0}},        {"RPOSZ ++", {0, 0, 0}, {0, 0, -10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        MeshObject* o = cube();
        EXPECT_TRUE(run(row.line));
        expectVec(o->position, row.position.x, row.position.y, row.position.z);
        expectVec(o->rotation, row.rotation.x, row.rotation.y, row.rotation.z);
        EXPECT_EQ(o->changed, 1);
    }
    // No focus: handled, nothing moves.
    scene->selectedObject = 99;
    // The rows left ten cubes in the table, so index 99 names no object.
    EXPECT_TRUE(run("TPOSX"));
}

TEST_F(RzTransforms, TranslateStepsOnTheSelectionKeepTheFocus)
{
    // A braced list is evaluated left to right, so these cubes take world indices 0, 1 and 2 in
    // that order, matching the marks set below.
    MeshObject* objects[3] = {cube({1, 0, 0}), cube({2, 0, 0}), cube({3, 0, 0})};
    MeshObject* unselected = cube({4, 0, 0});
    selectionMode = 1;
    selectionMarks[0] = selectionMarks[1] = selectionMarks[2] = 1;
    // The focus is put on the one unmarked cube. If the step worked on the focus instead of the
    // marks, this cube would move and the check on it would fail.
    scene->selectedObject = 3;
    EXPECT_TRUE(run("TPOSY"));
    for (int32_t i = 0; i < 3; ++i) expectVec(objects[i]->position, float(i + 1), -0.05f, 0);
    expectVec(unselected->position, 4, 0, 0);
    EXPECT_EQ(scene->selectedObject, 3);
    // The rotate step turns the selection about its common box centre and bakes the turn.
    EXPECT_TRUE(run("RPOSY SPACE"));
    for (MeshObject* o : objects) expectVec(o->rotation, 0, 0, 0);
    // The middle cube sits at the box centre (x 2): it stays, turned in its vertices.
    expectVec(objects[1]->position, 2, -0.05f, 0, 1e-4f);
    // The first cube stands one unit from the common centre, so the 10 degree turn swings it off
    // the x axis by about sin(10) = 0.17 in z.
    EXPECT_NE(objects[0]->position.z, 0.0f);
}

TEST_F(RzTransforms, VertexStepsMoveAndTurnOnlyTaggedVertices)
{
    MeshObject* o = cube();
    // The turned object separates world from local axes: a step applied straight to the local x
    // would show up along z in the world.
    o->rotation = {0, 90, 0};
    scene->genVertexSelectMode = 1;
    o->vertices[0].aux = 1;
    o->vertices[5].aux = 1;
    const Vec3 p1 = o->vertices[1].position;
    EXPECT_TRUE(run("TPOSX"));
    // t = (-0.05, 0, 0) in the world is a quarter step along the local frame turned back by 90 degrees.
    const std::vector<Vec3> after = worldPositions(o);
    // A second cube with the same rotation that no command touches. It supplies the world
    // positions from before the step, since o has already been moved when they are read.
    MeshObject ref;
    meshBuildCube(&ref, 2.0f, 2.0f, 2.0f);
    ref.rotation = o->rotation;
    const std::vector<Vec3> before = worldPositions(&ref);
    expectVec(after[0], before[0].x - 0.0125f, before[0].y, before[0].z);
    expectVec(o->vertices[1].position, p1.x, p1.y, p1.z);
    EXPECT_EQ(o->rotation.y, 90.0f);
    expectVec(o->position, 0, 0, 0);
    // ref is a local object outside the world table, so its arrays and physics body are released
    // here by hand.
    meshFree(&ref);
    meshPhysicsBodyRelease(&ref);

    // RPOSZ: +1 degree about Z through the tagged vertices' mean.
    MeshObject* t = cube();
    t->vertices[0].aux = 1;
    t->vertices[6].aux = 1;
    const Vec3 a = t->vertices[0].position, b = t->vertices[6].position, untagged = t->vertices[1].position;
    // With two tagged vertices the mean is their midpoint, which is the pivot expected of the
    // turn.
    const Vec3 c{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    EXPECT_TRUE(run("RPOSZ"));
    const double r = 3.14159265358979 / 180.0;
    // The tagged pair must differ in x or y. Were both on one line parallel to Z, their offsets
    // from the centre would be zero and no angle could be measured.
    for (const auto& [index, p] : {std::pair{0, a}, std::pair{6, b}}) {
        const double dx = p.x - c.x, dy = p.y - c.y;
        // The distance to the centre is kept and the turn about Z is one degree.
        const Vec3 q = t->vertices[index].position;
        const double ex = q.x - c.x, ey = q.y - c.y;
        EXPECT_NEAR(std::hypot(ex, ey), std::hypot(dx, dy), 1e-5);
        // The cross product over the dot product gives the signed angle between the old and new
        // offset. The absolute value drops the sign, so this checks the size of the turn but not
        // its direction.
        EXPECT_NEAR(std::fabs(std::atan2(dx * ey - dy * ex, dx * ex + dy * ey)), r, 1e-5);
        EXPECT_NEAR(q.z, p.z, 1e-6);
    }
    expectVec(t->vertices[1].position, untagged.x, untagged.y, untagged.z);
    // The turn goes into the vertices and leaves the object's own rotation alone.
    EXPECT_EQ(t->rotation.z, 0.0f);
}

TEST_F(RzTransforms, ScaleStepsOnTheFocusAndFlatMeshes)
{
    // Expected x bounds of a cube with half extent 1. A plain step adds or takes 0.1, giving 1.1
    // or 0.9; SPACE and ++ add 1, giving 2. The cube stands at x 3 to show that scaling happens
    // about its own origin and does not shift it.
    struct Row {
        const char* line;
        float lo, hi;
    } rows[] = {{"SPOSX", -1.1f, 1.1f}, {"SPOSX SPACE", -2, 2}, {"SNEGX", -0.9f, 0.9f}, {"SPOSX ++", -2, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        MeshObject* o = cube({3, 0, 0});
        EXPECT_TRUE(run(row.line));
        const Box3 b = localBox(o);
        EXPECT_NEAR(b.lo.x, row.lo, 1e-5);
        EXPECT_NEAR(b.hi.x, row.hi, 1e-5);
        EXPECT_NEAR(b.hi.y, 1, 1e-6);
        EXPECT_NEAR(b.hi.z, 1, 1e-6);
        expectVec(o->position, 3, 0, 0);
    }
    // A mesh flat in y keeps y = 0.
    MeshObject* flat = new MeshObject;
    meshBuildGrid(flat, 2.0f, 2.0f, 2);
    scene->worldObjects[scene->worldCount] = flat;
    scene->selectedObject = scene->worldCount++;
    EXPECT_TRUE(run("SPOSY"));
    // The extent in y is 0, so a factor formed by dividing by it would not be finite. The exact
    // comparison catches this, since 0 times infinity is NaN and NaN is not equal to 0.
    for (int32_t i = 0; i < flat->vertexCount; ++i) EXPECT_EQ(flat->vertices[i].position.y, 0.0f);
}

TEST_F(RzTransforms, ScaleStepsOnTheSelectionShareExtents)
{
    // Expected width of each cube and the x of both positions. The factor follows from the half
    // extent 1: (1 + 0.1) / 1 = 1.1 takes width 2 to 2.2 and position 5 to 5.5. RETURN and ++
    // spread the positions but keep the size, and RETURN also counts as a later word. SNEGZ leaves
    // x as it was.
    struct Row {
        const char* line;
        float width, left, right;
    } rows[] = {{"SPOSX", 2.2f, -5.5f, 5.5f},        {"SPOSX RETURN", 2.0f, -5.5f, 5.5f},
                {"SPOSX SPACE", 4.0f, -10, 10},      {"SPOSX ++", 2.0f, -10, 10},
                {"SNEGZ RETURN", 2.0f, -5, 5},       {"SPOSX X RETURN", 2.0f, -5.5f, 5.5f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // The table is emptied for each row so that the new pair takes indices 0 and 1 again, the
        // ones marked below.
        for (int32_t i = 0; i < scene->worldCount; ++i) meshDelete(scene->worldObjects[i]);
        scene->worldCount = 0;
        MeshObject* a = cube({-5, 0, 0});
        MeshObject* b = cube({5, 0, 0});
        selectionMode = 1;
        selectionMarks[0] = selectionMarks[1] = 1;
        EXPECT_TRUE(run(row.line));
        EXPECT_NEAR(localBox(a).hi.x - localBox(a).lo.x, row.width, 1e-5);
        EXPECT_NEAR(localBox(b).hi.x - localBox(b).lo.x, row.width, 1e-5);
        EXPECT_NEAR(a->position.x, row.left, 1e-5);
        EXPECT_NEAR(b->position.x, row.right, 1e-5);
        // Scaling the selection leaves the focus on the cube added last.
        EXPECT_EQ(scene->selectedObject, 1);
    }
}

TEST_F(RzTransforms, ScaleStepsOnMetaballSourcesAndSkinnedObjects)
{
    MeshObject* ball = cube({2, 0, 0});
    // This value sends the object down the metaball source path, where one factor serves all three
    // axes and metaballObjectsChanged is raised.
    ball->renderFlags0 = 666;
    MeshObject* skinned = cube({-2, 0, 0});
    BoneTree* tree = new BoneTree;
    boneTreeInit(tree);
    // Bone trees are stored by world index, so slot 1 makes the second cube the skinned one. The
    // scale steps must pass it over although it is marked.
    scene->worldBoneTrees[1] = tree;
    selectionMode = 1;
    selectionMarks[0] = selectionMarks[1] = 1;
    // The uniform factor comes from Z, whose delta is 0 for SPOSX.
    EXPECT_TRUE(run("SPOSX"));
    EXPECT_NEAR(localBox(ball).hi.x, 1, 1e-6);
    EXPECT_NEAR(localBox(ball).hi.z, 1, 1e-6);
    expectVec(ball->position, 2, 0, 0);
    // The flag is raised even though the factor was 1 and no vertex moved.
    EXPECT_EQ(metaballObjectsChanged, 1);
    EXPECT_NEAR(localBox(skinned).hi.x, 1, 1e-6);
    expectVec(skinned->position, -2, 0, 0);
    // SPOSZ scales the source uniformly by (ez + 0.1) / ez, ez = 1; the position stays.
    metaballObjectsChanged = 0;
    EXPECT_TRUE(run("SPOSZ"));
    EXPECT_NEAR(localBox(ball).hi.x, 1.1, 1e-5);
    EXPECT_NEAR(localBox(ball).hi.y, 1.1, 1e-5);
    EXPECT_NEAR(localBox(ball).hi.z, 1.1, 1e-5);
    expectVec(ball->position, 2, 0, 0);
    EXPECT_EQ(metaballObjectsChanged, 1);
    // The cube with the bone tree keeps its size on this axis too.
    EXPECT_NEAR(localBox(skinned).hi.z, 1, 1e-6);
}

// Without shift a vertex scale is written to all morph keys; with left shift held only the current
// key changes. The loop runs the same edit both ways.
TEST_F(RzTransforms, VertexScaleStepFollowsTheLeftShiftKey)
{
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        MeshObject* o = cube();
        scene->genVertexSelectMode = 1;
        o->morphKeyCount = 2;
        for (int32_t k = 0; k < 2; ++k) {
            o->morphKeys[k] = new MorphKeyEntry[size_t(o->vertexCount)];
            // Both keys start as copies of the mesh, so a difference between them afterwards can
            // only come from the step.
            for (int32_t i = 0; i < o->vertexCount; ++i) o->morphKeys[k][i] = {o->vertices[i].position, o->vertices[i].normal};
        }
        o->currentKey = 1;
        // Two tagged corners on x = +-1 scale along X about their mean (x 0).
        int32_t first = -1, second = -1;
        // The cube has 24 vertices, so several share a corner. The tests for a negative index keep
        // the first match at each corner. Comparing floats exactly works because the corners lie
        // at exactly 1 and -1.
        for (int32_t i = 0; i < o->vertexCount; ++i) {
            const Vec3& p = o->vertices[i].position;
            if (p.x == 1 && p.y == 1 && p.z == 1 && first < 0) first = i;
            if (p.x == -1 && p.y == 1 && p.z == 1 && second < 0) second = i;
        }
        // The two corners share y and z, so their mean is (0, 1, 1) and scaling along x moves them
        // evenly apart.
        o->vertices[first].aux = o->vertices[second].aux = 1;
        inputState.keys[INPUT_KEY_LEFT_SHIFT] = shift ? 1 : 0;
        EXPECT_TRUE(run("SPOSX"));
        // In vertex mode the step is measured against the bounding radius, not the half extent:
        // (1.732 + 0.1) / 1.732 is about 1.058.
        const float radius = std::sqrt(3.0f), f = (radius + 0.1f) / radius;
        EXPECT_FLOAT_EQ(o->boundingRadius, radius);
        EXPECT_NEAR(o->vertices[first].position.x, f, 1e-5);
        EXPECT_NEAR(o->vertices[second].position.x, -f, 1e-5);
        EXPECT_NEAR(o->vertices[first].position.y, 1, 1e-6);
        EXPECT_NEAR(o->morphKeys[1][first].position.x, f, 1e-5);
        // Key 0 is not the current key, so it holds its old value of 1 when shift is down and
        // follows the edit otherwise.
        EXPECT_NEAR(o->morphKeys[0][first].position.x, shift ? 1.0f : f, 1e-5);
    }
    // A radius of 0 uses the factor 1; a NaN centre stops before the normals.
    MeshObject* point = cube();
    // With all vertices at the origin the radius is 0. Dividing 0.1 by it would give infinity, and
    // infinity times the zero offset would turn the vertex into NaN.
    for (int32_t i = 0; i < point->vertexCount; ++i) point->vertices[i].position = {0, 0, 0};
    point->vertices[0].aux = 1;
    EXPECT_TRUE(run("SPOSX"));
    expectVec(point->vertices[0].position, 0, 0, 0);
    MeshObject* bad = cube();
    bad->vertices[0].aux = 1;
    // A single NaN coordinate on the only tagged vertex is enough to make the mean NaN.
    bad->vertices[0].position.x = NAN;
    bad->changed = 0;
    EXPECT_TRUE(run("SPOSY"));
    EXPECT_TRUE(std::isnan(bad->vertices[0].position.x));
}

TEST_F(RzTransforms, AddBuildsPlacesAndFocuses)
{
    MeshObject* anchor = cube({1, 2, 3});
    EXPECT_TRUE(run("ADD STAIRS1 1 2 0.5 0.2 4 0 0"));
    EXPECT_TRUE(run("ADD STAIRS2 1 2 0.5 0.2 4 0 0"));
    ASSERT_EQ(scene->worldCount, 3);
    EXPECT_TRUE(sameGeometry(world(1), world(2)));
    // Each placed at the focus of its line: the first at the anchor, the second at the first.
    expectVec(world(1)->position, 1, 2, 3);
    expectVec(world(2)->position, 1, 2, 3);
    EXPECT_EQ(scene->selectedObject, 2);
    // Adding an object moves the old focus into selectedObject2.
    EXPECT_EQ(scene->selectedObject2, 1);
    // The first two bounds are the low and high x. The anchor at x 1 with half extent 1 gives 1 -
    // 1 = 0 and 1 + 1 = 2, so adding an object has also brought the focus's world bounds up to
    // date.
    EXPECT_FLOAT_EQ(anchor->worldBounds[0], 0.0f);
    EXPECT_FLOAT_EQ(anchor->worldBounds[1], 2.0f);

    // The fine tunnel without word 6 (12n + 12 vertices), the fan with it.
    EXPECT_TRUE(run("ADD TUNNEL 2 2 4 5"));
    EXPECT_EQ(world(3)->vertexCount, 12 * 5 + 12);
    MeshObject fan;
    // Built directly with the same numbers as the line below, to give the vertex count expected
    // from the command.
    meshBuildTunnelFan(&fan, 2, 2, 4, 5);
    EXPECT_TRUE(run("ADD TUNNEL 2 2 4 5 1"));
    EXPECT_EQ(world(4)->vertexCount, fan.vertexCount);
    meshFree(&fan);
    meshPhysicsBodyRelease(&fan);

    // Kinds and the scene layer.
    scene->genCurrentLayer = 7;
    // Expected renderFlags0 and sceneId for each shape. The tunnel is the one row that does not
    // take the current layer 7. A shape without its numbers still makes an object.
    struct Row {
        const char* line;
        int32_t kind, layer;
    } rows[] = {{"ADD CUBE 1 1 1", 0, 7},        {"ADD SPHERE 1 8", 1, 7},   {"ADD GRID 2 2 3", 2, 7},
                {"ADD DISK 1 8 2", 2, 7},        {"ADD ENVIRO 3", 1, 7},     {"ADD CONE 2 1 4", 1, 7},
                {"ADD TORUS 2 0.5 8", 1, 7},     {"ADD HALFPIPE 1 4", 1, 7}, {"ADD ARC 1 0.5 4", 1, 7},
                {"ADD SPHERETRI 1 2", 1, 7},     {"ADD PRISM 1 2", 0, 7},    {"ADD CYLINDER 2 1 8", 0, 7},
                {"ADD TUNNEL 1 1 1 2", 0, 0},    {"ADD CUBE", 0, 7},         {"ADD SPHERE 1 -4", 1, 7}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const int32_t before = scene->worldCount;
        EXPECT_TRUE(run(row.line));
        // An assertion rather than an expectation, since world(before) would read an unfilled slot
        // if nothing had been added.
        ASSERT_EQ(scene->worldCount, before + 1);
        MeshObject* o = world(before);
        EXPECT_EQ(o->renderFlags0, row.kind);
        EXPECT_EQ(o->sceneId, row.layer);
        expectVec(o->rotation, 0, 0, 0);
        EXPECT_EQ(scene->selectedObject, before);
    }
    // CONE passes 2n segments to its builder.
    MeshObject cone;
    meshBuildCone(&cone, 2, 1, 8);
    // CONE is the sixth of the fifteen rows, so it lies ten places from the end of the table.
    // Adding, removing or moving rows changes this offset. The line asks for 4, which becomes 8
    // segments.
    EXPECT_EQ(world(scene->worldCount - 10)->vertexCount, cone.vertexCount);
    meshFree(&cone);
    meshPhysicsBodyRelease(&cone);
    // A count of 0 or below gives the builder's empty mesh.
    EXPECT_EQ(world(scene->worldCount - 1)->vertexCount, 0);
}

TEST_F(RzTransforms, AddWordsThatMakeNothing)
{
    cube();
    // All of these count as handled yet add nothing. OBJ2 needs a filled bank slot 1, which is
    // still empty here, and the shape words are case sensitive.
    const char* lines[] = {"ADD OBJ2", "ADD VEGETAL", "ADD NOTHING 1 2 3", "ADD", "ADD cube 1 1 1"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(run(line));
        EXPECT_EQ(scene->worldCount, 1);
        EXPECT_EQ(scene->selectedObject, 0);
    }
    // A filled bank is cloned without the scene layer.
    objectBank[1] = new MeshObject;
    meshBuildCube(objectBank[1], 3, 3, 3);
    objectBank[1]->renderFlags0 = 2;
    scene->genCurrentLayer = 4;
    EXPECT_TRUE(run("ADD OBJ2"));
    ASSERT_EQ(scene->worldCount, 2);
    EXPECT_EQ(world(1)->vertexCount, 24);
    // The clone does not keep the bank's kind 2; it ends as kind 0, and on layer 0 although the
    // current layer is 4.
    EXPECT_EQ(world(1)->renderFlags0, 0);
    EXPECT_EQ(world(1)->sceneId, 0);
    // A shape past the size cap is the builder's empty mesh, refused before it is built.
    const int64_t cap = genSizeCap;
    genSizeCap = 1000;
    EXPECT_TRUE(run("ADD SPHERE 1 30"));
    EXPECT_TRUE(run("ADD SPHERE 1 20"));
    // The cap is global. It is put back before the assertion below, which would leave the test
    // early on failure and let the small cap reach other tests.
    genSizeCap = cap;
    ASSERT_EQ(scene->worldCount, 4);
    EXPECT_EQ(world(2)->vertexCount, 0);
    // The refused shape still takes a world slot and gets the default name; only its geometry is
    // missing.
    EXPECT_STREQ(world(2)->name, "OBJ");
    // A count of 20 fits under the cap and is built in full: 21 * 19 + 2 = 401 vertices.
    EXPECT_EQ(world(3)->vertexCount, 21 * 19 + 2);
    // A full world table takes nothing.
    scene->worldCount = GEN_OBJECT_SLOTS;
    EXPECT_TRUE(run("ADD CUBE 1 1 1"));
    EXPECT_EQ(scene->worldCount, GEN_OBJECT_SLOTS);
    // Only four slots were filled. The count is lowered again so that nothing that walks the table
    // by count reaches the others.
    scene->worldCount = 4;
}

TEST_F(RzTransforms, AddWithAddedObjectsAddressedPlacesAtTheAddedFocus)
{
    cube({9, 9, 9});
    MeshObject* added = addAdded();
    added->position = {4, 5, 6};
    // With added objects addressed, focus 0 means the first added object, not the world cube at
    // (9, 9, 9). The new cube still goes into the world table but takes its position from the
    // added one.
    addedSelectionMode = 1;
    scene->selectedObject = 0;
    EXPECT_TRUE(run("ADD CUBE 1 1 1"));
    ASSERT_EQ(scene->worldCount, 2);
    EXPECT_EQ(scene->addedCount, 1);
    expectVec(world(1)->position, 4, 5, 6);
    // Kept as specified: the new world index becomes the focus of the added table.
    EXPECT_EQ(scene->selectedObject, 1);
}

TEST_F(RzTransforms, BevelledStyleChamfersAndResetsTheTurnedShapes)
{
    cube({1, 0, 0});
    genAddStyle = 1;
    EXPECT_TRUE(run("ADD CUBE 2 2 2"));
    MeshObject* bevelled = world(1);
    // A plain cube has 12 triangles, so more than that shows the chamfer was applied.
    EXPECT_GT(bevelled->faceCount, 12);
    expectVec(bevelled->position, 1, 0, 0);
    EXPECT_EQ(bevelled->renderFlags0, 0);
    EXPECT_TRUE(run("ADD TORUS 2 0.5 6"));
    EXPECT_EQ(world(2)->renderFlags0, 0);  // chamfered shapes of this row end kind 0
    expectVec(world(2)->position, 1, 0, 0);
    EXPECT_TRUE(run("ADD SPHERE 1 6"));
    EXPECT_EQ(world(3)->renderFlags0, 1);
    // The tunnel is never chamfered; empty and non-finite shapes go through without a crash.
    EXPECT_TRUE(run("ADD TUNNEL 2 2 4 3"));
    EXPECT_EQ(world(4)->vertexCount, 12 * 3 + 12);
    // These lines check only that the command returns as handled. The cone doubles its count, and
    // 2 * 2000000000 is more than a 32-bit signed integer can hold.
    for (const char* line : {"ADD CUBE 0 0 0", "ADD SPHERE 1 0", "ADD CUBE nan 1 1", "ADD CUBE inf 1 1", "ADD ARC 1 1 0",
                             "ADD HALFPIPE nan 3", "ADD CONE 1 1 2000000000"})
        EXPECT_TRUE(run(line)) << line;
    // The style is global. This test uses expectations only, none of which leave early, so the
    // reset is reached even when a check fails.
    genAddStyle = 0;
}

TEST_F(RzTransforms, CreateTagAppendsAMarkerAndShowsEverything)
{
    cube();
    addAdded();
    // Both flags start at 0 so that the ones found afterwards must come from the command.
    scene->objectFlagsA[0] = scene->objectFlagsB[0] = 0;
    EXPECT_TRUE(run("CREATETAG 1 2 3"));
    ASSERT_EQ(scene->addedCount, 2);
    MeshObject* tag = scene->addedObjects[1];
    EXPECT_STREQ(tag->name, "TAG");
    expectVec(tag->position, 1, 2, 3);
    EXPECT_EQ(tag->vertexCount, 8);
    for (int32_t f = 0; f < tag->faceCount; ++f) EXPECT_EQ(tag->faces[f].texture, 1023);
    EXPECT_EQ(scene->objectFlagsA[0], 1);
    EXPECT_EQ(scene->objectFlagsB[0], 1);
    // The marker goes to the added table and the focus stays on the cube.
    EXPECT_EQ(scene->selectedObject, 0);
}

TEST_F(RzTransforms, RotFlipScaleMoveToEulersSelected)
{
    MeshObject* o = cube();
    EXPECT_TRUE(run("ROT Y 45.5"));
    // ROT works in whole degrees, so the fraction of 45.5 is dropped.
    expectVec(o->rotation, 0, 45, 0);
    EXPECT_TRUE(run("ROT W 10"));
    EXPECT_TRUE(run("ROT X nan"));
    // An unknown axis letter and an angle that is not a number both leave the rotation as it was.
    expectVec(o->rotation, 0, 45, 0);
    // Vertex mode: only the tagged vertices turn about their mean.
    scene->genVertexSelectMode = 1;
    o->vertices[0].aux = 1;
    o->vertices[1].aux = 1;
    const Vec3 a = o->vertices[0].position, b = o->vertices[1].position, c = o->vertices[2].position;
    const Vec3 mid{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    EXPECT_TRUE(run("ROT Y 180"));
    // Half a turn about Y mirrors x and z through the mean and keeps y. With mid.x 0, for example,
    // x = 1 becomes 2 * 0 - 1 = -1. The direction of the turn makes no difference at 180 degrees.
    expectVec(o->vertices[0].position, 2 * mid.x - a.x, a.y, 2 * mid.z - a.z, 1e-5f);
    expectVec(o->vertices[2].position, c.x, c.y, c.z);
    expectVec(o->rotation, 0, 45, 0);
    scene->genVertexSelectMode = 0;

    MeshObject* f = cube();
    f->vertices[0].position = {1, 2, 3};
    EXPECT_TRUE(run("FLIP ZX"));
    // Only the first letter of the word counts: ZX negates z and leaves x.
    expectVec(f->vertices[0].position, 1, 2, -3);
    EXPECT_TRUE(run("FLIP W"));
    expectVec(f->vertices[0].position, 1, 2, -3);

    EXPECT_TRUE(run("SCALE MUL 2"));
    expectVec(f->vertices[0].position, 2, 4, -6);
    EXPECT_TRUE(run("SCALE DIV 2"));
    // DIV is accepted but changes nothing, so the doubled values remain.
    expectVec(f->vertices[0].position, 2, 4, -6);

    EXPECT_TRUE(run("MOVETO 1 2"));
    // The missing third number is read as 0.
    expectVec(f->position, 1, 2, 0);
    EXPECT_TRUE(run("EULERS 10 20 30"));
    expectVec(f->rotation, 10, 20, 30);
    selectionMode = 1;
    EXPECT_TRUE(run("MOVETO 7 7 7"));
    // With selection mode on, MOVETO leaves the focus where it was.
    expectVec(f->position, 1, 2, 0);
    selectionMode = 0;

    scene->selectedObject = 1;
    EXPECT_TRUE(run("SELECTED 3"));
    EXPECT_EQ(scene->selectedObject, 3);
    EXPECT_EQ(scene->selectedObject2, 1);
    EXPECT_TRUE(run("SELECTED x"));
    EXPECT_EQ(scene->selectedObject, 3);
    // The word does not parse, so the focus stays at 3, but the old focus is still copied to
    // selectedObject2, which goes from 1 to 3.
    EXPECT_EQ(scene->selectedObject2, 3);
}

TEST_F(RzTransforms, ScaleMulSkipsSkinnedObjectsAndScalesNodePivots)
{
    MeshObject* skinned = cube();
    BoneTree* tree = new BoneTree;
    boneTreeInit(tree);
    scene->worldBoneTrees[0] = tree;
    EXPECT_TRUE(run("SCALE MUL 2"));
    EXPECT_NEAR(localBox(skinned).hi.x, 1, 1e-6);

    MeshObject* plain = cube();
    // The empty parentheses set all the pointers to null, so only the slot filled below holds a
    // node.
    scene->worldNodes[1] = new BoneNode*[SCENE_NODES_PER_OBJECT]();
    BoneNode* node = new BoneNode;
    boneNodeInit(node, nullptr, 0);
    node->pivot = {1, 2, 3};
    // The two offsets lie on either side of the limit: SCALE MUL scales the one at 255 and leaves
    // the one at 256.
    node->keyOffsets[255] = {1, 1, 1};
    node->keyOffsets[256] = {1, 1, 1};
    scene->worldNodes[1][0] = node;
    scene->worldNodeCount[1] = 1;
    EXPECT_TRUE(run("SCALE MUL 2"));
    EXPECT_NEAR(localBox(plain).hi.x, 2, 1e-6);
    expectVec(node->pivot, 2, 4, 6);
    expectVec(node->keyOffsets[255], 2, 2, 2);
    expectVec(node->keyOffsets[256], 1, 1, 1);
    // Without a word the factor is 0: the mesh collapses to its origin.
    EXPECT_TRUE(run("SCALE MUL"));
    EXPECT_NEAR(localBox(plain).hi.x, 0, 1e-6);
}

TEST_F(RzTransforms, BoundingCenterKeepsTheLook)
{
    MeshObject* o = new MeshObject;
    meshBuildCube(o, 2, 4, 6);
    // Moves the box centre to x 3, away from the object's origin, so that recentring has something
    // to do. With the 90 degree turn it also shows whether the offset is rotated properly.
    for (int32_t i = 0; i < o->vertexCount; ++i) o->vertices[i].position.x += 3;
    o->position = {1, 0, 0};
    o->rotation = {0, 90, 0};
    scene->worldObjects[0] = o;
    scene->worldCount = 1;
    scene->selectedObject = 0;
    const std::vector<Vec3> before = worldPositions(o);
    // The rotation is baked into the vertices and the origin moves to the box centre. The vertices
    // and the position change together, so each world position must come out as before.
    EXPECT_TRUE(run("BOUNDING CENTER"));
    const std::vector<Vec3> after = worldPositions(o);
    for (size_t i = 0; i < before.size(); ++i) expectVec(after[i], before[i].x, before[i].y, before[i].z, 1e-5f);
    expectVec(o->rotation, 0, 0, 0);
    const Vec3 c = meshGetBoundsCenter(o);
    expectVec(c, 0, 0, 0);
    // Other words after BOUNDING are not handled here, which the false result reports.
    EXPECT_FALSE(run("BOUNDING BOX"));
}

TEST_F(RzTransforms, CentreSimiliPairsAndRecentringAndSnap)
{
    // Adds an object with one vertex and no faces. Its vertex lies at the local origin, so its
    // world position equals p. The focus is not changed.
    auto onePoint = [&](const Vec3& p) {
        MeshObject* o = new MeshObject;
        meshAllocArrays(o, 1, 0);
        o->position = p;
        scene->worldObjects[scene->worldCount++] = o;
        return o;
    };
    MeshObject* a = onePoint({10, 0, 0});
    MeshObject* b = onePoint({-10, 0, 0});
    selectionMarks[0] = selectionMarks[1] = 1;  // selection mode off: the marks still count
    EXPECT_TRUE(run("CENTERSIMILI"));
    // Both origins move to the common centre, halfway between 10 and -10, and the vertices take up
    // the difference so that the points stay where they were in the world.
    expectVec(a->position, 0, 0, 0);
    expectVec(b->position, 0, 0, 0);
    expectVec(a->vertices[0].position, 10, 0, 0);
    expectVec(b->vertices[0].position, -10, 0, 0);
    // The first command left offsets in the vertices. They are zeroed so that each point again
    // lies at its object's position.
    a->vertices[0].position = {0, 0, 0};
    a->position = {4, 0, 0};
    b->vertices[0].position = {0, 0, 0};
    b->position = {0, 2, 0};
    EXPECT_TRUE(run("BOUNDCENTERSIMILI"));
    // The centre of (4, 0, 0) and (0, 2, 0) is (2, 1, 0). The first vertex keeps its world place:
    // 4 - 2 = 2 and 0 - 1 = -1.
    expectVec(a->position, 2, 1, 0);
    expectVec(a->vertices[0].position, 2, -1, 0);

    // RECENTERVERTICES(CLOSE) go on down the chain.
    MeshObject* o = cube({1, 1, 1});
    scene->genVertexSelectMode = 1;
    o->vertices[0].aux = 1;
    const Vec3 p = o->vertices[0].position, q = o->vertices[3].position;
    // The origin moves onto the tagged vertex: its local position p is taken from all vertices and
    // added to the object's position. False means the line is passed on, not that it failed.
    EXPECT_FALSE(run("RECENTERVERTICESCLOSE"));
    expectVec(o->vertices[0].position, 0, 0, 0);
    expectVec(o->vertices[3].position, q.x - p.x, q.y - p.y, q.z - p.z);
    expectVec(o->position, 1 + p.x, 1 + p.y, 1 + p.z);
    EXPECT_FALSE(run("RECENTERVERTICES"));
    // The tagged vertex is already at the local origin, so a second recentring moves the object by
    // zero.
    expectVec(o->position, 1 + p.x, 1 + p.y, 1 + p.z);
    scene->genVertexSelectMode = 0;

    // CLOSECLOSE: A's last tagged vertex lands on B's nearest vertex.
    MeshObject* target = cube({10, 0, 0});
    MeshObject* mover = cube({0, 0, 0});
    // The target was added just before the mover, so it is second from the end. The mover, as the
    // newest cube, has the focus.
    scene->selectedObject2 = scene->worldCount - 2;
    for (int32_t i = 0; i < mover->vertexCount; ++i) mover->vertices[i].aux = 0;
    EXPECT_TRUE(run("CLOSECLOSE"));
    expectVec(mover->position, 0, 0, 0);  // nothing tagged: nothing moves
    mover->vertices[2].aux = 1;
    // Two vertices are tagged to show that the last one, 7, decides the snap.
    mover->vertices[7].aux = 1;
    EXPECT_TRUE(run("CLOSECLOSE"));
    meshUpdateWorldCoords(mover);
    meshUpdateWorldCoords(target);
    // The loop accepts a landing on whichever target vertex, so the test does not depend on which
    // index is the nearest.
    bool landed = false;
    for (int32_t i = 0; i < target->vertexCount; ++i) {
        const Vec3 d = {mover->vertices[7].worldPosition.x - target->vertices[i].worldPosition.x,
                        mover->vertices[7].worldPosition.y - target->vertices[i].worldPosition.y,
                        mover->vertices[7].worldPosition.z - target->vertices[i].worldPosition.z};
        landed = landed || vec3Length(d) < 1e-5f;
    }
    EXPECT_TRUE(landed);
    // The target's near face lies at x 9. Vertex 7 is on the mover's x = -1 side, so the mover has
    // to stand at 9 + 1 = 10.
    EXPECT_NEAR(mover->position.x, 10, 1e-5);
}

TEST_F(RzTransforms, CenterSanitisesChangedObjects)
{
    MeshObject* o = cube();
    o->vertices[0].position.x = NAN;
    o->position.y = NAN;
    MeshObject* kept = cube();
    kept->vertices[0].position.x = NAN;
    scene->selectedObject = 0;
    EXPECT_TRUE(run("CENTER"));  // the line marks the focus changed
    // Faces that use the NaN vertex are dropped, so fewer than the cube's 12 remain, and the NaN
    // coordinate of the position becomes 0.
    EXPECT_LT(o->faceCount, 12);
    EXPECT_EQ(o->position.y, 0.0f);
    // This cube has a NaN vertex as well, but its changed flag is 0, so it keeps its faces.
    EXPECT_EQ(kept->faceCount, 12);
}

TEST_F(RzTransforms, AttributeAndNameCommands)
{
    cube();
    MeshObject* tag = cube();
    // The name TAG makes this object a marker, which the focus form of SMOOTHING skips.
    std::strcpy(tag->name, "TAG");
    cube();
    scene->selectedObject = 0;
    EXPECT_TRUE(run("SMOOTHING 3"));
    EXPECT_EQ(scene->worldSmoothing[0], 3);
    scene->selectedObject = 1;
    EXPECT_TRUE(run("SMOOTHING 5"));
    EXPECT_EQ(scene->worldSmoothing[1], 0);
    selectionMode = 1;
    selectionMarks[1] = selectionMarks[2] = 1;
    EXPECT_TRUE(run("SMOOTHING 258"));  // low byte; markers too in the selection form
    // 258 is 256 + 2, so its low byte is 2.
    EXPECT_EQ(scene->worldSmoothing[1], 2);
    EXPECT_EQ(scene->worldSmoothing[2], 2);
    EXPECT_TRUE(run("SETNAMES A B"));
    // The name is everything after the command word, with the leading space kept.
    EXPECT_STREQ(world(1)->name, " A B");
    EXPECT_STREQ(world(0)->name, "OBJ");
    selectionMode = 0;
    EXPECT_TRUE(run("SETNAMES (x y) z"));
    // Without selection mode all the world objects are renamed, not just the focus, and the marker
    // loses its TAG name.
    for (int32_t i = 0; i < 3; ++i) EXPECT_STREQ(world(i)->name, " (x y) z");
    std::string longLine = "SETNAMES";
    for (int32_t i = 0; i < 40; ++i) longLine += " word";
    EXPECT_TRUE(run(longLine));
    // Forty words of five characters make 200, which is cut to leave room for the terminating
    // zero.
    EXPECT_EQ(std::strlen(world(0)->name), size_t(MESH_NAME_SIZE - 1));

    // Added objects only: environment mapping and shape codes, markers skipped.
    EXPECT_TRUE(run("ENVMAPPING 1"));
    MeshObject* added = addAdded();
    MeshObject* marker = addAdded("TAG");
    addedSelectionMode = 1;
    scene->selectedObject = 0;
    EXPECT_TRUE(run("ENVMAPPING 7"));
    // Any nonzero number is stored as 1.
    EXPECT_EQ(added->envMapped, 1);
    EXPECT_TRUE(run("SETSPHERE"));
    EXPECT_EQ(scene->propShapes[0], 4);
    EXPECT_TRUE(run("SMOOTHING 9"));
    // While added objects are addressed, SMOOTHING leaves the world entry with the same index
    // alone.
    EXPECT_EQ(scene->worldSmoothing[0], 3);
    selectionMode = 1;
    // The marks set for the world objects earlier in this test are cleared first, because the same
    // array now selects added objects.
    std::memset(selectionMarks, 0, sizeof(selectionMarks));
    selectionMarks[0] = selectionMarks[1] = 1;
    for (const auto& [line, code] : {std::pair{"SETMESH", 5}, std::pair{"SETFULLMESH", 6}, std::pair{"SETBOX", 0}}) {
        EXPECT_TRUE(run(line));
        EXPECT_EQ(scene->propShapes[0], code);
        // The second marked object is a marker, so its shape code stays 0 through all three
        // commands.
        EXPECT_EQ(scene->propShapes[1], 0);
    }
    EXPECT_TRUE(run("ENVMAPPING"));
    EXPECT_EQ(added->envMapped, 0);
    EXPECT_EQ(marker->envMapped, 0);

    EXPECT_TRUE(run("SELECTLIGHT 12"));
    EXPECT_EQ(genSelectedLight, 12);
    EXPECT_TRUE(run("SELECTLIGHT no"));
    EXPECT_EQ(genSelectedLight, 12);
    genSelectedLight = 0;
}

TEST_F(RzTransforms, AddLightWritesTheSlotAndThePenumbra)
{
    auto device = std::make_unique<RenderDevice>();
    scene->device = device.get();
    EXPECT_TRUE(run("ADDLIGHT 5 _ 1 0.5 0.25 _ 1 2 3"));
    const LightSlot& slot = device->lights[5];
    expectVec(slot.position, 1, 2, 3);
    EXPECT_FLOAT_EQ(slot.colour[1], 0.5f);
    // Words 11 and 12 are left out, so the attenuation 0.4 and the range 12 are defaults. The
    // underscores count as words, which puts FO at 13 and its value at 14.
    EXPECT_FLOAT_EQ(slot.attenuation, 0.4f);
    EXPECT_FLOAT_EQ(slot.range, 12.0f);
    EXPECT_EQ(slot.inUse, 1);
    EXPECT_FLOAT_EQ(scene->lightFalloff[5], 0.042f);
    EXPECT_TRUE(run("ADDLIGHT 6 _ 1 1 1 _ 0 0 0 _ 0.9 30 FO 0.2"));
    EXPECT_FLOAT_EQ(scene->lightFalloff[6], 0.2f);
    EXPECT_FLOAT_EQ(device->lights[6].range, 30.0f);
    EXPECT_TRUE(run("ADDLIGHT 6 _ 1 1 1 _ 0 0 0 _ 0.9 30 FOX 0.2"));
    // The keyword must match exactly. With FOX the slot goes back to the default and does not keep
    // the 0.2 from the line before.
    EXPECT_FLOAT_EQ(scene->lightFalloff[6], 0.042f);
    scene->lightFalloff[7] = 0.5f;
    EXPECT_TRUE(run("ADDLIGHT 7 _ 1 1 1 _ 0 0 0 _ 0.9 30 FO"));
    EXPECT_FLOAT_EQ(scene->lightFalloff[7], 0.5f);  // word 14 absent: the slot's value
    for (const char* line : {"ADDLIGHT", "ADDLIGHT 1024 _ 1 1 1", "ADDLIGHT -1 _ 1 1 1", "ADDLIGHT x"})
        EXPECT_TRUE(run(line)) << line;
    // Slot 0 must stay unused, which shows that a missing or unreadable index is not taken as 0.
    EXPECT_EQ(device->lights[0].inUse, 0);
    // The device is owned by this test and destroyed when it ends, before TearDown runs, so the
    // scene must let go of it here.
    scene->device = nullptr;
}

TEST_F(RzTransforms, LinksAndSceneLighting)
{
    EXPECT_TRUE(run("LINK 0 3 5 0 1 2 3"));
    ASSERT_EQ(scene->objectLinkCount, 1);
    EXPECT_EQ(scene->objectLinks[0].owner, 3);
    EXPECT_EQ(scene->objectLinks[0].count, 1);
    EXPECT_EQ(scene->objectLinks[0].targets[0], 5);
    EXPECT_FLOAT_EQ(scene->objectLinks[0].points[0][2], 3.0f);
    EXPECT_TRUE(run("LINK 0 3 5 0 9 9 9"));
    // Linking the same pair again adds no second target.
    EXPECT_EQ(scene->objectLinks[0].count, 1);
    EXPECT_EQ(genLinkObjects(scene.get(), 3, 6, {0, 0, 0}), 1);
    EXPECT_EQ(genUnlinkObjects(scene.get(), 3, 5), 1);
    EXPECT_EQ(scene->objectLinks[0].targets[0], 6);  // the last link moved into the hole
    // Removing the last target also removes the record, which this result tells apart from the
    // plain 1 above.
    EXPECT_EQ(genUnlinkObjects(scene.get(), 3, 6), 666);
    EXPECT_EQ(scene->objectLinkCount, 0);
    // A world-object record is not found by UNLINK; -1 removes a record whole, the last moving in.
    genLinkObjects(scene.get(), 1, 2, {0, 0, 0});
    genLinkObjects(scene.get(), 3, 4, {0, 0, 0});
    genLinkObjects(scene.get(), 8, 9, {0, 0, 0});
    // Turns the record of owner 1 into a world-object record, so the unlink below finds nothing
    // and returns 0.
    scene->objectLinks[0].kind = 1;
    EXPECT_EQ(genUnlinkObjects(scene.get(), 1, 2), 0);
    EXPECT_TRUE(run("UNLINK 0 3 -1"));
    EXPECT_EQ(scene->objectLinkCount, 2);
    EXPECT_EQ(scene->objectLinks[1].owner, 8);
    // Full record and full table: nothing more.
    for (int32_t j = 0; j < 40; ++j) genLinkObjects(scene.get(), 8, 100 + j, {0, 0, 0});
    EXPECT_EQ(scene->objectLinks[1].count, SCENE_LINK_TARGETS);
    for (int32_t r = 0; r < 300; ++r) genLinkObjects(scene.get(), 1000 + r, 1, {0, 0, 0});
    EXPECT_EQ(scene->objectLinkCount, SCENE_OBJECT_LINKS);
    // A new owner needs a free record, and -1 reports that there is none.
    EXPECT_EQ(genLinkObjects(scene.get(), 5000, 1, {0, 0, 0}), -1);

    EXPECT_TRUE(run("DAYLIGHTVECTOR 0 -1 0"));
    expectVec(scene->sunDirection, 0, -1, 0);
    EXPECT_TRUE(run("AMBIENT 0.5 x 0.25"));
    EXPECT_FLOAT_EQ(scene->sceneColour[0], 0.5f);
    EXPECT_FLOAT_EQ(scene->sceneColour[1], 0.1f);  // did not parse: kept
    EXPECT_FLOAT_EQ(scene->sceneColour[2], 0.25f);
    EXPECT_TRUE(run("AMBIENTINTERIOR 0.3 0.3 0.3"));
    EXPECT_FLOAT_EQ(scene->sceneColour2[0], 0.3f);
    EXPECT_TRUE(run("DAYLIGHT 1 0 0"));
    EXPECT_FLOAT_EQ(scene->dayLightColour[1], 0.0f);
    genSetLightingColour(1.0f, 0.85f, 0.3f, 0.0f);
    EXPECT_FLOAT_EQ(mainScene.lightingColour[1], 0.85f);
    EXPECT_TRUE(run("LIGHTCOLOR 0.1 0.2"));
    EXPECT_FLOAT_EQ(genLightColour[0], 0.1f);
    // The line gives two numbers, so the third component keeps the 0.3 set before it.
    EXPECT_FLOAT_EQ(genLightColour[2], 0.3f);
    // LIGHTCOLOR writes genLightColour only; the main scene's colour keeps its earlier value.
    EXPECT_FLOAT_EQ(mainScene.lightingColour[0], 1.0f);
    genSetLightingColour(1.0f, 0.85f, 0.3f, 0.0f);
}
