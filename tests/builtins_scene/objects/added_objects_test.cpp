// Making and unmaking added objects: new, bank and duplicated objects, full tables, the per-object
// switches, the selected-object rows, fixed objects, and objects broken into pieces under physics.

#include "../scene_object_fixture.h"
#include "apps/player_setup.h"
#include "host/main_thread_rows.h"

#include "builtins/modelling/builtins_modelling.h"
#include "builtins/scene/collision_results.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "foundation/maths/table_random.h"
#include "host/builtin_table.h"
#include "mesh/mesh_builder.h"
#include "mesh/primitives/primitives.h"
#include "physics/bodies/physics_bodies.h"
#include "physics/bodies/physics_fixed_objects.h"
#include "physics/bodies/physics_props.h"
#include "physics/collision/obb_tree.h"
#include "physics/physics_step.h"
#include "physics/physics_world.h"
#include "reduvizuz/reduvizuz_state.h"
#include "scene/objects/object_script_cursor.h"
#include "scene/scene_backup.h"
#include "scene/scene_hooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Each test builds a small scene, runs a builtin by its declaration string through call(), then
// reads the scene tables to see what the builtin did. The code under test also works on globals
// (the bank, the selection, the piece tag, the contact point, the prop settings), so SetUp and
// TearDown put those back around every test. A test that needs physics must call environment() for
// the slot it names, before making bodies there.
class AddedObjects : public SceneObjects {
protected:
    void SetUp() override {
        SceneObjects::SetUp();
        physicsRegisterMeshHooks();
        physicsRegisterSceneHooks();
        physicsResetPropSettings();
        // Bound by reference so that the release works on the bank slot itself and not on a copy
        // of its pointer.
        for (MeshObject*& bank : objectBank) sceneReleaseMesh(bank);
        selectedObject = nullptr;
        destroyPieceTag = 6;
        lastContactPoint = {};
    }
    // The selection and the script cursor refer to scene objects, so they are dropped before the
    // base class takes the scene down. The physics worlds go after it, because the scene's slots
    // point at them until then.
    void TearDown() override {
        selectedObject = nullptr;
        objectScriptCursor.object = -1;
        for (MeshObject*& bank : objectBank) sceneReleaseMesh(bank);
        SceneObjects::TearDown();
        for (PhysicsWorld* w : worlds) physicsDestroyWorld(w, 1);
        physicsResetFixedObjects();
        physicsResetPropSettings();
    }

    // Puts a new world in slot env of the scene and also in the worlds list, from which TearDown
    // destroys it. The env number is what tests later pass as the first argument of the destroy
    // builtins.
    PhysicsWorld* environment(int32_t env) {
        PhysicsWorld* w = worlds.emplace_back(physicsCreateWorld());
        scene->physicsWorlds[env] = w;
        return w;
    }
    // A closed 2 x 2 x 2 cube placed at p (its world matrix says so too).
    int32_t addCube(const Vec3& p = {}) {
        // The matrix has to be set before meshUpdateWorldCoords, which derives the world
        // coordinates from it. The cube is centred on its own origin, so it reaches 1 unit each
        // way from p. The returned index is the cube's slot in the added objects.
        MeshObject* m = new MeshObject;
        meshBuildCube(m, 2, 2, 2);
        m->position = p;
        mat4Identity(m->worldMatrix);
        mat4AddTranslation(m->worldMatrix, p.x, p.y, p.z);
        meshUpdateWorldCoords(m);
        m->boundingRadius = meshGetRadius(m);
        return addAdded(m);
    }
    static int32_t call(const char* d, const BuiltinArgs& a = BuiltinArgs()) { return callInt(d, a); }
    // Fills the argument slots from 0 upwards in list order, so ints({5, 3}) puts 5 in slot 0 and
    // 3 in slot 1. Builtins with float or vector arguments need a BuiltinArgs built by hand.
    static BuiltinArgs ints(std::initializer_list<int32_t> values) {
        BuiltinArgs a;
        int k = 0;
        for (int32_t v : values) a.i(k++, v);
        return a;
    }

    // Worlds made by environment() during the test, destroyed in TearDown.
    std::vector<PhysicsWorld*> worlds;
};

// Every row of the object-creating, scene-transfer and vertex-buffer families, and the two clipboard
// rows of the modelling library, have their handlers.
TEST_F(AddedObjects, EveryRowIsRegistered) {
    ASSERT_TRUE(playerStaticSetup());
    for (const BuiltinRowList& list : {addedObjectBuiltinRows(), sceneTransferBuiltinRows(), vertexBufferBuiltinRows()})
        for (int32_t i = 0; i < list.intCount; ++i) {
            const BuiltinRow* row = builtinRowOf(list.intRows[i].declaration);
            // Stops the test here on an unknown declaration, since the next line does pointer
            // arithmetic on row.
            ASSERT_NE(row, nullptr) << list.intRows[i].declaration;
            // The row number is the distance from row 0, which holds only because the rows lie in
            // one contiguous table.
            EXPECT_FALSE(builtinRowPending(int32_t(row - builtinFunctionRow(0)))) << list.intRows[i].declaration;
        }
    for (const char* d : {"int addedCopyToClipboard(int wo)", "int worldCopyToClipboard(int wo)"}) {
        const BuiltinRow* row = builtinRowOf(d);
        ASSERT_NE(row, nullptr) << d;
        EXPECT_FALSE(builtinRowPending(int32_t(row - builtinFunctionRow(0)))) << d;
    }
}

TEST_F(AddedObjects, ClipboardRowsHandTheirKindOver) {
    ASSERT_TRUE(playerStaticSetup());
    // Static storage lets the lambda below write here without a capture.
    static int32_t seen[2];
    EXPECT_EQ(call("int addedCopyToClipboard(int wo)", ints({4})), 0);  // nothing to copy with yet
    meshCopyToClipboard = [](int32_t kind, int32_t index) {
        seen[0] = kind;
        seen[1] = index;
    };
    // Kind 1 stands for an added object and kind 0 for a world object. No object 4 or 9 is made in
    // this test, so the index must be handed over as given, without a range check.
    EXPECT_EQ(call("int addedCopyToClipboard(int wo)", ints({4})), 0);
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[1], 4);
    EXPECT_EQ(call("int worldCopyToClipboard(int wo)", ints({9})), 0);
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[1], 9);
    // The hook is a global that the fixture's TearDown does not reset, so the test clears it
    // itself.
    meshCopyToClipboard = nullptr;
}

TEST_F(AddedObjects, NewObjectsAppendSizedStampedAndChanged) {
    scene->sceneId = 4;
    // With one object already there the new one gets index 1, which cannot be mistaken for a plain
    // 0 result.
    addAdded(object("first"));
    // Both declarations must lead to the same target, so what is shown for one name holds for the
    // other.
    EXPECT_EQ(builtinGuardTarget(builtinRowOf("int newObject(int nv,int nf)")->intHandler),
              builtinGuardTarget(builtinRowOf("int newObjectAdded(int nv,int nf)")->intHandler));
    EXPECT_EQ(call("int newObject(int nv,int nf)", ints({5, 3})), 1);
    const MeshObject* o = scene->addedObjects[1];
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->vertexCount, 5);
    EXPECT_EQ(o->faceCount, 3);
    EXPECT_EQ(o->changed, 1);
    EXPECT_EQ(o->sceneId, 4);
    EXPECT_EQ(scene->objectFlagsA[1], 1);
    // Zero faces is a valid size, and world objects are counted apart from added ones, hence index
    // 0.
    EXPECT_EQ(call("int newObjectWorld(int nv,int nf)", ints({2, 0})), 0);
    EXPECT_EQ(scene->worldCount, 1);
    EXPECT_EQ(scene->worldObjects[0]->vertexCount, 2);
    // Each pair breaks one limit and leaves the other count valid: a negative count, or one more
    // than 1 << 24 (16777217). The two counts checked after the loop show that a refusal appends
    // nothing.
    for (auto [nv, nf] : {std::pair{-1, 0}, {0, -1}, {(1 << 24) + 1, 0}, {0, (1 << 24) + 1}}) {
        EXPECT_EQ(call("int newObjectAdded(int nv,int nf)", ints({nv, nf})), -1);
        EXPECT_EQ(call("int newObjectWorld(int nv,int nf)", ints({nv, nf})), -1);
    }
    EXPECT_EQ(scene->addedCount, 2);
    EXPECT_EQ(scene->worldCount, 1);
}

// Every appender refuses a full table and makes nothing; the destroy rows need room for all pieces.
TEST_F(AddedObjects, FullTablesRefuseEveryAppender) {
    const int32_t cube = addCube();
    // An empty bank also answers -1, so the bank is filled to make sure that the refusal below
    // comes from the full table. The world in slot 1 is there for the same reason.
    objectBank[0] = object("bank", {{1, 2, 3}});
    environment(1);
    struct Case {
        int32_t count;
        const char* declaration;
        BuiltinArgs args;
    };
    // The table holds 8192 objects. A builtin that adds one is refused at 8192, two pieces at 8191
    // (8191 + 2 = 8193) and three pieces at 8190 (8190 + 3 = 8193).
    const Case cases[] = {
        {8192, "int newObject(int nv,int nf)", ints({1, 1})},
        {8192, "int newObjectBank1()", {}},
        {8192, "int duplicateAdded(int add,int prop)", ints({cube, 0})},
        {8192, "int uploadAddedToSceneAdditionnals(int wo)", ints({cube})},
        {8191, "int destroyAdded(int add,int n)", ints({1, cube})},
        {8190, "int destroyAdded3Parts(int add,int n)", ints({1, cube})},
    };
    for (const Case& c : cases) {
        // Only the count is raised; the slots behind it stay empty. The appenders must therefore
        // test the count before they touch a slot.
        scene->addedCount = c.count;
        // This builtin appends to the main scene, so that scene's count has to be full as well.
        if (std::strstr(c.declaration, "upload")) mainScene.addedCount = c.count;
        EXPECT_EQ(call(c.declaration, c.args), -1) << c.declaration;
        EXPECT_EQ(scene->addedCount, c.count) << c.declaration;
        // The cube is still visible, so the destroy builtins must check for room before they hide
        // their source.
        EXPECT_EQ(scene->objectFlagsA[cube], 1) << c.declaration;
        mainScene.addedCount = 0;
    }
    scene->worldCount = 8192;
    EXPECT_EQ(call("int newObjectWorld(int nv,int nf)", ints({1, 1})), -1);
    // Both counts return to what the tables really hold, one cube and no world object, before the
    // scene is taken down.
    scene->worldCount = 0;
    scene->addedCount = 1;
}

TEST_F(AddedObjects, BanksHoldTheirOwnCopyAtTheOrigin) {
    EXPECT_EQ(call("int newObjectBank2()"), -1);
    EXPECT_EQ(call("int newObjectReplicate()"), -1);
    EXPECT_EQ(scene->addedCount, 0);
    MeshObject* source = object("src", {{1, 2, 3}});
    // A pose other than zero, so that the zeros checked below show it was dropped on the way
    // through the bank.
    source->position = {5, 5, 5};
    source->rotation = {10, 20, 30};
    const int32_t n = addAdded(source);
    EXPECT_EQ(call("int setObjectBank2(int add)", ints({n})), 0);
    EXPECT_EQ(call("int setObjectReplicate(int add)", ints({n})), 0);
    EXPECT_EQ(call("int setObjectBank2(int add)", ints({n})), 0);  // the first copy is freed
    // There is no object 7, and a refused store must leave its bank as it was. Bank 3 is
    // objectBank[2], as the banks are numbered from 1.
    EXPECT_EQ(call("int setObjectBank3(int add)", ints({7})), -1);
    EXPECT_EQ(objectBank[2], nullptr);
    // Changed after the store. The new objects must still read 1, which shows that the bank kept a
    // copy and not a pointer to the source.
    source->vertices[0].position = {9, 9, 9};
    for (const char* d : {"int newObjectBank2()", "int newObjectReplicate()"}) {
        const int32_t k = call(d);
        ASSERT_GT(k, n) << d;
        const MeshObject* copy = scene->addedObjects[k];
        EXPECT_EQ(copy->vertices[0].position.x, 1.0f) << d;
        EXPECT_EQ(copy->position.x, 0.0f) << d;
        EXPECT_EQ(copy->rotation.z, 0.0f) << d;
        EXPECT_EQ(copy->changed, 1) << d;
        // The scene gets a further copy and not the bank's own mesh, since scene and bank each
        // release what they hold.
        EXPECT_NE(copy, objectBank[1]) << d;
    }
}

TEST_F(AddedObjects, SwitchesAndSettings) {
    MeshObject* o = object("o");
    const int32_t n = addAdded(o);
    EXPECT_EQ(call("int destroyAddedSetType(int typ)", ints({0x1234})), 0);
    EXPECT_EQ(destroyPieceTag, 0x1234);
    BuiltinArgs params;
    params.f(0, 0.7f).f(1, 0.1f);
    EXPECT_EQ(call("int setObjParams(float response,float friction)", params), 0);
    EXPECT_EQ(propSettings.response, 0.7f);
    EXPECT_EQ(propSettings.friction, 0.1f);

    // Three outcomes: a text of two characters moves the cursor to its object, a text of one
    // character answers 0 but leaves the cursor where it was, and an index out of range answers
    // -1.
    setText(o, "ab");
    EXPECT_EQ(call("int setScriptAdded(int add)", ints({n})), 0);
    EXPECT_EQ(objectScriptCursor.object, n);
    const int32_t m = addAdded(object("short"));
    setText(scene->addedObjects[m], "a");
    EXPECT_EQ(call("int setScriptAdded(int add)", ints({m})), 0);
    EXPECT_EQ(objectScriptCursor.object, n);
    EXPECT_EQ(call("int setScriptAdded(int add)", ints({99})), -1);

    // Switched on with 3 to show that the argument counts only as on or off: the mode becomes 512,
    // not a value made from the 3.
    EXPECT_EQ(call("int toggleAddedMatrices(int n,int onoff)", ints({n, 3})), 0);
    EXPECT_EQ(o->transformMode, 512);
    EXPECT_EQ(call("int toggleAddedMatrices(int n,int onoff)", ints({n, 0})), 0);
    EXPECT_EQ(o->transformMode, 0);
    EXPECT_EQ(call("int toggleAddedMatrices(int n,int onoff)", ints({-1, 1})), -1);

    // Script matrices are transposed: elements 3, 7 and 11 are the translation.
    Floats m1(0.0f), m2(0.0f);
    // The diagonal of a 4 x 4 identity. Element r * 4 + c of a script matrix lands at c * 4 + r,
    // so 3, 7 and 11 go to 12, 13 and 14, and m2's element 1 goes to 4.
    for (int k : {0, 5, 10, 15}) m1.f[k] = m2.f[k] = 1.0f;
    m1.f[3] = 4;
    m1.f[7] = 5;
    m1.f[11] = 6;
    m2.f[1] = 0.5f;
    BuiltinArgs mats;
    mats.i(0, n).vec(1, m1.f).vec(2, m2.f);
    mats.v[1].count = mats.v[2].count = 64;
    EXPECT_EQ(call("int setAddedMatrices(int n,matrix m,matrix mr)", mats), 0);
    EXPECT_EQ(o->worldMatrix.m[12], 4.0f);
    EXPECT_EQ(o->worldMatrix.m[13], 5.0f);
    EXPECT_EQ(o->worldMatrix.m[14], 6.0f);
    EXPECT_EQ(o->matrixA.m[4], 0.5f);
    // Two objects exist, so index 2 is the first one out of range. The matrices stay in their
    // slots from the call before.
    mats.i(0, 2);
    EXPECT_EQ(call("int setAddedMatrices(int n,matrix m,matrix mr)", mats), -1);
}

TEST_F(AddedObjects, DuplicateIsAVisibleTaggedDeepCopyWithBounds) {
    const int32_t n = addCube({3, 0, 0});
    // Set on the source to show that the duplicate starts at 0 and does not take over the
    // animation mode.
    scene->addedAnimMode[n] = 1;
    // Only the low byte of the prop argument reaches the shape and the flag: 0x105 gives 5.
    const int32_t d = call("int duplicateAdded(int add,int prop)", ints({n, 0x105}));
    ASSERT_EQ(d, 1);
    const MeshObject* copy = scene->addedObjects[d];
    EXPECT_NE(copy->vertices, scene->addedObjects[n]->vertices);
    EXPECT_EQ(copy->vertexCount, scene->addedObjects[n]->vertexCount);
    EXPECT_EQ(scene->objectFlagsA[d], 1);
    EXPECT_EQ(scene->addedAnimMode[d], 0);
    EXPECT_EQ(scene->propShapes[d], 5);
    EXPECT_EQ(scene->addedObjectFlag[d], 5);
    EXPECT_GT(copy->boundingRadius, 0.0f);
    EXPECT_EQ(call("int duplicateAdded(int add,int prop)", ints({5, 0})), -1);
}

// The object it replaces goes whole: its body leaves the environment and the selection forgets it.
TEST_F(AddedObjects, ModifyObjectReplacesTheSlotAndFreesTheOld) {
    PhysicsWorld* w = environment(0);
    const int32_t n = addCube();
    // A second object shows that the count stays at 2 when a slot is replaced, and makes index 2
    // the first invalid one.
    addCube({5, 0, 0});
    ASSERT_TRUE(physicsCreatePropBody(scene.get(), 0, n));
    const PhysicsBody* body = scene->propBodies[n];
    ASSERT_TRUE(physicsWorldHasBody(w, body));
    selectedObject = scene->addedObjects[n];
    EXPECT_EQ(call("int modifyObject(int wo,int nv,int nf)", ints({n, 4, 2})), n);
    EXPECT_EQ(scene->addedCount, 2);
    EXPECT_EQ(scene->addedObjects[n]->vertexCount, 4);
    EXPECT_EQ(scene->addedObjects[n]->changed, 1);
    // Read from the world's own count, because the body pointer taken above may no longer be valid
    // once the object is replaced.
    EXPECT_EQ(w->bodyCount, 0);
    EXPECT_EQ(scene->propBodies[n], nullptr);
    // The selection is a plain pointer to the old mesh and would dangle if it were kept.
    EXPECT_EQ(selectedObject, nullptr);
    EXPECT_EQ(call("int modifyObject(int wo,int nv,int nf)", ints({2, 4, 2})), -1);
    EXPECT_EQ(call("int modifyObject(int wo,int nv,int nf)", ints({n, -4, 2})), -1);
}

TEST_F(AddedObjects, ScaleIsAboutTheOwnOrigin) {
    MeshObject* o = object("o", {{1, 2, 3}});
    // The position must play no part: the vertex (1, 2, 3) is scaled in its own coordinates by 2,
    // -1 and 0.5 to (2, -2, 1.5).
    o->position = {10, 10, 10};
    const int32_t n = addAdded(o);
    // Cleared first, so that the 1 checked at the end can only come from the scaling.
    o->changed = 0;
    BuiltinArgs a;
    a.i(0, n).f(1, 2).f(2, -1).f(3, 0.5f);
    EXPECT_EQ(call("int scaleAdded(int add,float sx,float sy,float sz)", a), 0);
    EXPECT_EQ(o->vertices[0].position.x, 2.0f);
    EXPECT_EQ(o->vertices[0].position.y, -2.0f);
    EXPECT_EQ(o->vertices[0].position.z, 1.5f);
    EXPECT_EQ(o->changed, 1);
}

TEST_F(AddedObjects, SelectedObjectRows) {
    for (const char* d : {"int prepareObject()", "int backupObject()", "int retrieveObject()"})
        EXPECT_EQ(call(d), -1) << d;
    EXPECT_EQ(call("int setFaceQuad(int n,int i0,int i1,int i2,int i3)", ints({0, 0, 1, 2, 3})), -1);
    // Both triangles start out the same, so the change that setFaceQuad makes to face 1 can be
    // seen: its last two corners go from 1 and 2 to 2 and 3.
    MeshObject* o = triangles("quad", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 1, 2}});
    selectedObject = o;
    addAdded(o);
    EXPECT_EQ(call("int setFaceQuad(int n,int i0,int i1,int i2,int i3)", ints({0, 0, 1, 2, 3})), 0);
    EXPECT_EQ(o->faces[1].v1, 2);
    EXPECT_EQ(o->faces[1].v2, 3);
    EXPECT_EQ(o->faces[1].p2, &o->vertices[2]);  // pointers follow at prepareObject
    EXPECT_EQ(call("int prepareObject()"), 0);
    EXPECT_EQ(o->faces[1].p2, &o->vertices[3]);
    // The quad lies in the plane z = 0, so its normal is along z. The sign depends on the winding
    // and is left open.
    EXPECT_NEAR(std::fabs(o->vertices[3].normal.z), 1.0f, 1e-6f);
    // In turn: quad 1, which two triangles do not have, a negative quad, and corner 4 of a mesh
    // with only vertices 0 to 3.
    for (auto bad : {ints({1, 0, 1, 2, 3}), ints({-1, 0, 1, 2, 3}), ints({0, 0, 1, 2, 4})})
        EXPECT_EQ(call("int setFaceQuad(int n,int i0,int i1,int i2,int i3)", bad), -1);
    EXPECT_EQ(call("int backupObject()"), 0);
    o->vertices[0].position = {7, 7, 7};
    EXPECT_EQ(call("int retrieveObject()"), 0);
    EXPECT_EQ(o->vertices[0].position.x, 0.0f);
}

TEST_F(AddedObjects, FixedObjectsGatherWorldSpaceCopies) {
    MeshObject* w = triangles("w", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    w->position = {10, 0, 0};
    w->renderFlags0 = 0;
    const int32_t plain = addWorld(w);
    MeshObject* inverted = triangles("i", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    // This flag value makes addFixedObject turn the triangle inside out; the object above has it
    // cleared for comparison.
    inverted->renderFlags0 = 2;
    const int32_t flipped = addWorld(inverted);
    const int32_t a = addAdded(triangles("a", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}));
    MeshBuilder* b = physicsFixedObjects();
    // The builder is a global shared by all scenes, so the face counts and indices below hold only
    // when it starts empty.
    physicsResetFixedObjects();
    EXPECT_EQ(call("int addFixedObject(int n)", ints({plain})), 0);
    EXPECT_EQ(call("int addFixedObject(int n)", ints({flipped})), 0);
    EXPECT_EQ(call("int addFixedObjectAdded(int n)", ints({a})), 0);
    EXPECT_EQ(call("int addFixedObject(int n)", ints({9})), -1);
    ASSERT_EQ(b->faceCount, 3);
    // Corner 1 lies at x = 1 in the mesh and the object at x = 10, which gives 11.
    EXPECT_EQ(b->vertices[b->faces[0].v1].position.x, 11.0f);  // world space
    // Each triangle adds three vertices, so the second object's start at 3. After the swap its
    // corner 1 is vertex 5, and 5 - 3 = 2 is corner 2 of the first face.
    EXPECT_EQ(b->faces[1].v1 - 3, b->faces[0].v2);             // inside out: corners 1 and 2 swapped
    const MeshVertex* arrays = b->vertices;
    EXPECT_EQ(call("int resetFixedObjects()"), 0);
    EXPECT_EQ(b->faceCount, 0);
    EXPECT_EQ(b->vertexCount, 0);
    // A reset empties the counts but keeps the arrays, so gathering again can use the same memory.
    EXPECT_EQ(b->vertices, arrays);
}

// A cube cut through its middle gives two halves appended with their lights and bounds refreshed; a
// plane missing it gives one piece, the whole.
TEST_F(AddedObjects, SplitAppendsTheHalvesWithTheirBounds) {
    const int32_t n = addCube();
    Floats p(0.0f), normal(0.0f);
    // The plane goes through the origin and faces up the y axis, so it cuts the cube into an upper
    // and a lower half.
    normal.f[1] = 1;
    BuiltinArgs a;
    a.i(0, n).vec(1, p.f).vec(2, normal.f).f(3, 1);
    // The answer is the number of pieces, not an index. The pieces take the slots after the last
    // object, here 1 and 2.
    EXPECT_EQ(call("int splitAdded(int add,vector p,vector N,float sign)", a), 2);
    ASSERT_EQ(scene->addedCount, 3);
    for (int32_t k : {1, 2}) {
        SCOPED_TRACE(k);
        const MeshObject* half = scene->addedObjects[k];
        EXPECT_GT(half->faceCount, 0);
        EXPECT_GT(half->boundingRadius, 0.0f);
        // Placed at the mean of its vertices, inside its own half of the cube.
        EXPECT_GT(std::fabs(half->position.y), 0.3f);
        EXPECT_LT(std::fabs(half->position.y), 0.7f);
    }
    // Opposite signs of y show that the two pieces lie on different sides of the cut.
    EXPECT_LT(scene->addedObjects[1]->position.y * scene->addedObjects[2]->position.y, 0.0f);
    EXPECT_EQ(scene->addedObjects[0]->faceCount, 12);  // the source stays as it was
    BuiltinArgs bad;
    bad.i(0, 99).vec(1, p.f).vec(2, normal.f).f(3, 1);
    EXPECT_EQ(call("int splitAdded(int add,vector p,vector N,float sign)", bad), -1);
}

// A moving prop broken in two: the pieces carry on with its velocity, pushed apart by opposite forces
// at the last contact point, while the hidden source leaves the world.
TEST_F(AddedObjects, DestroyAddedBreaksAMovingPropInTwo) {
    PhysicsWorld* w = environment(2);
    const int32_t n = addCube({0, -20, 0});
    ASSERT_TRUE(physicsCreatePropBody(scene.get(), 2, n));
    PhysicsBody* body = scene->propBodies[n];
    body->velocity = {3, 0, 0};
    body->angularVelocity = {0, 1, 0};
    scene->addedObjects[n]->transformMode = 512;
    lastContactPoint = {0.5f, -20, 0};
    // The pieces take their shape from the low byte of the tag, so 0x107 gives 7.
    destroyPieceTag = 0x107;
    EXPECT_EQ(call("int destroyAdded(int add,int n)", ints({2, n})), 0);
    ASSERT_EQ(scene->addedCount, 3);
    EXPECT_EQ(scene->objectFlagsA[n], 0);
    EXPECT_EQ(scene->addedObjects[n]->transformMode, 0);
    EXPECT_FALSE(physicsWorldHasBody(w, body));
    PhysicsBody* a = scene->propBodies[1];
    PhysicsBody* b = scene->propBodies[2];
    ASSERT_TRUE(a && b);
    for (int32_t k : {1, 2}) {
        EXPECT_EQ(scene->objectFlagsA[k], 1);
        EXPECT_EQ(scene->propShapes[k], 7);
        EXPECT_TRUE(physicsWorldHasBody(w, scene->propBodies[k]));
        EXPECT_EQ(scene->propBodies[k]->velocity.x, 3.0f);
        EXPECT_EQ(scene->propBodies[k]->angularVelocity.y, 1.0f);
        EXPECT_EQ(scene->propBodies[k]->pushPoint.x, 0.5f);
    }
    // a pushed by N m(b), b by -N m(a).
    EXPECT_NEAR(a->force.x / b->mass, -b->force.x / a->mass, 1e-4f);
    EXPECT_NEAR(a->force.z / b->mass, -b->force.z / a->mass, 1e-4f);
    // Two zero forces would pass the comparisons above, so this makes sure that there was a push.
    EXPECT_GT(std::fabs(a->force.x) + std::fabs(a->force.y) + std::fabs(a->force.z), 0.0f);
    const Vec3 d0{b->position.x - a->position.x, b->position.y - a->position.y, b->position.z - a->position.z};
    // The offset from a to b, measured along a's push. If a at 0 is pushed towards +x and b is at
    // -1, the value is -1, and it falls further as the two move apart.
    const float along0 = d0.x * a->force.x + d0.y * a->force.y + d0.z * a->force.z;
    physicsStepWorld(w);
    const Vec3 d1{b->position.x - a->position.x, b->position.y - a->position.y, b->position.z - a->position.z};
    const float along1 = d1.x * a->force.x + d1.y * a->force.y + d1.z * a->force.z;
    EXPECT_LT(along1, along0);  // b moved away from a against a's push
}

// Three pieces: no force on the first, the second cut's normal -N turned 20 to 89 degrees about y.
TEST_F(AddedObjects, DestroyInThreeTurnsTheSecondCut) {
    environment(0);
    const int32_t first = addCube();
    const int32_t second = addCube();
    for (int32_t k : {first, second}) ASSERT_TRUE(physicsCreatePropBody(scene.get(), 0, k));
    // Both destroy calls start from the same place in the random table, so their first cuts share
    // one normal. The two-piece call reveals that normal for the check of the three-piece call.
    tableRandomSetPosition(1000);
    ASSERT_EQ(call("int destroyAdded(int add,int n)", ints({0, first})), 0);
    // Pieces 2 and 3 come from the first cube. The force on piece 2 is N times a mass, so its
    // direction is N.
    Vec3 normal = scene->propBodies[2]->force;
    vec3Normalize(normal);
    tableRandomSetPosition(1000);
    ASSERT_EQ(call("int destroyAdded3Parts(int add,int n)", ints({0, second})), 0);
    // Two cubes, two pieces and three pieces make 7, so the three pieces are objects 4, 5 and 6.
    ASSERT_EQ(scene->addedCount, 7);
    const PhysicsBody* p0 = scene->propBodies[4];
    const PhysicsBody* p1 = scene->propBodies[5];
    const PhysicsBody* p2 = scene->propBodies[6];
    EXPECT_EQ(p0->force.x, 0.0f);
    EXPECT_EQ(p0->force.z, 0.0f);
    Vec3 n2 = p1->force;
    vec3Normalize(n2);
    // With three pieces the masses pair up differently: the force on p1 scales with its own mass
    // and the force on p2 with that of p0.
    EXPECT_NEAR(p2->force.x / p0->mass, -p1->force.x / p1->mass, 1e-4f);
    // Repeats the draw for the turn, taken three places after the start set above. A draw of 75
    // gives 75 % 70 + 20 = 25 degrees. If the cut used more or fewer random numbers before the
    // turn, this index would have to follow.
    const float turned = (tableRandomAt(1003) % 70) + 20;
    EXPECT_GE(turned, 20.0f);
    EXPECT_LE(turned, 89.0f);
    // -N and N2 share y and differ by the turn about y.
    EXPECT_NEAR(n2.y, -normal.y, 1e-4f);
    const float angle = std::atan2(n2.x, n2.z) - std::atan2(-normal.x, -normal.z);
    // The difference of two atan2 results can be off by a full circle. The remainder brings it
    // back to between -180 and 180, so -335 degrees compares as 25.
    EXPECT_NEAR(std::remainder(angle * 57.2957795f, 360.0f), turned, 0.05f);
    EXPECT_EQ(scene->objectFlagsA[second], 0);
}

TEST_F(AddedObjects, DestroyCutsAnImpostorsSourceAtTheImpostorsPose) {
    environment(0);
    const int32_t source = addCube();
    const int32_t impostor = addAdded(object("TAG"));
    scene->addedObjects[impostor]->impostorSourceIndex = source;
    mat4Identity(scene->addedObjects[impostor]->worldMatrix);
    // Only the impostor's matrix is moved to x = 40; the source cube stays at the origin until the
    // call.
    mat4AddTranslation(scene->addedObjects[impostor]->worldMatrix, 40, 0, 0);
    EXPECT_EQ(call("int destroyAdded(int add,int n)", ints({0, impostor})), 0);
    EXPECT_EQ(scene->addedObjects[source]->position.x, 40.0f);
    ASSERT_EQ(scene->addedCount, 4);
    // The source reaches 1 unit each way, so each piece's position must lie within 1 of the
    // impostor's x, plus a little for rounding.
    for (int32_t k : {2, 3}) EXPECT_NEAR(scene->addedObjects[k]->position.x, 40.0f, 1.01f);
    EXPECT_EQ(scene->objectFlagsA[impostor], 0);
    // The impostor is hidden as the broken object, while the source keeps its visibility even
    // though it supplied the geometry and was moved.
    EXPECT_EQ(scene->objectFlagsA[source], 1);
}

// An object the plane misses (a single point) cannot be cut: nothing changes.
TEST_F(AddedObjects, AFailedCutLeavesObjectAndBodyUntouched) {
    // The world exists, so the first two refusals come from the cut itself. The last two calls
    // cover an invalid environment and an invalid object.
    environment(0);
    MeshObject* flat = object("point", {{0, 0, 0}});
    flat->position = {1, 2, 3};
    const int32_t n = addAdded(flat);
    EXPECT_EQ(call("int destroyAdded(int add,int n)", ints({0, n})), -1);
    EXPECT_EQ(call("int destroyAdded3Parts(int add,int n)", ints({0, n})), -1);
    EXPECT_EQ(scene->addedCount, 1);
    EXPECT_EQ(scene->objectFlagsA[n], 1);
    EXPECT_EQ(flat->position.x, 1.0f);
    EXPECT_EQ(call("int destroyAdded(int add,int n)", ints({-1, n})), -1);
    EXPECT_EQ(call("int destroyAdded(int add,int n)", ints({0, 5})), -1);
}

TEST_F(AddedObjects, FbxRowsStoreAndAnswerZero) {
    BuiltinArgs a;
    a.f(0, 1).f(1, 2).f(2, 3);
    EXPECT_EQ(call("int positionFBX(float x,float y,float z)", a), 0);
    // The same argument block serves again; this builtin declares one float, which it takes from
    // slot 0.
    EXPECT_EQ(call("int radiusFBX(float r)", a), 0);
    EXPECT_EQ(call("int generatingFBX()"), 0);
}

}  // namespace
