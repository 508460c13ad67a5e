// Object bookkeeping (NAV renaming, nearest object, changed added buffers, NaN test) and the install.

#include "rz_fixture.h"

#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/d3d11/device_d3d11.h"
#include "foundation/maths/table_random.h"
#include "platform/d3d11/d3d11_device.h"
#include "player/frame/added_refresh.h"
#include "player/frame/frame_hooks.h"
#include "player/frame/scene_objects.h"
#include "reduvizuz/bookkeeping.h"
#include "reduvizuz/reduvizuz_install.h"
#include "scene/objects/object_buffers.h"
#include "scene/scene_player_objects.h"

#include <cmath>
#include <limits>
#include <vector>

// Walks a table of name lists through genRenameNavPieces, comparing the whole list after each
// deletion, so an object renamed by mistake shows up as well as one that was missed.
TEST_F(RzTest, RenameNavPieces)
{
    struct Row {
        std::vector<const char*> before;
        int32_t deleted;
        std::vector<const char*> after;
    } rows[] = {
        // Object 0 takes the deleted number, then every holder of it becomes TRASH2.
        {{"NAV4", "NAV2", "X", "Y", "Z"}, 2, {"TRASH2", "TRASH2", "X", "Y", "Z"}},
        // The last object named after its own index alone becomes TRASH.
        {{"NAV4", "NAV2", "X", "Y", "NAV4"}, 2, {"NAV4", "NAV2", "X", "Y", "TRASH"}},
        // The deleted object itself is never renamed; exact names only.
        {{"NAV1", "NAV1", "NAV3X", "Q"}, 1, {"TRASH1", "NAV1", "NAV3X", "Q"}},
        {{"NAV1", "A", "NAV3"}, 1, {"TRASH1", "A", "NAV3"}},
    };
    for (const Row& row : rows) {
        // All rows share one scene. The old objects are freed and the count zeroed so that a row's
        // names land at indices 0, 1, 2 and so on, which the rename rules depend on.
        sceneFreeObjects(scene.get(), 1);
        scene->worldCount = 0;
        for (const char* name : row.before) addWorld(name);
        genRenameNavPieces(row.deleted, scene.get());
        for (std::size_t i = 0; i < row.after.size(); ++i)
            EXPECT_STREQ(scene->worldObjects[i]->name, row.after[i]) << "row deleting " << row.deleted << ", object " << i;
    }
}

// The first argument is an index to leave out, with -1 leaving out none, and the result is an
// index into whichever table is being searched, or -1 when nothing qualifies.
TEST_F(RzTest, NearestObjectSkipsItsIndexInBothTables)
{
    addWorld()->position = {0, 0, 0};
    addWorld()->position = {2, 0, 0};
    addWorld()->position = {-2, 0, 0};
    addAdded()->position = {5, 0, 0};
    EXPECT_EQ(genNearestObject(-1, {0.1f, 0, 0}, scene.get()), 0);
    // From x = 0.1 the world objects lie 0.1, 1.9 and 2.1 away. Leaving out index 0 makes object 1
    // the winner, by 1.9 against 2.1.
    EXPECT_EQ(genNearestObject(0, {0.1f, 0, 0}, scene.get()), 1);
    EXPECT_EQ(genNearestObject(0, {0, 0, 0}, scene.get()), 1);  // equal distances: the lower index
    // From here the search runs over the added table, whose single object sits 5 away. Leaving out
    // its index therefore leaves no candidate and gives -1.
    addedSelectionMode = 1;
    EXPECT_EQ(genNearestObject(-1, {0, 0, 0}, scene.get()), 0);
    EXPECT_EQ(genNearestObject(0, {0, 0, 0}, scene.get()), -1);
    scene->addedObjects[0]->position = {2e7f, 0, 0};  // beyond 1e7
    EXPECT_EQ(genNearestObject(-1, {0, 0, 0}, scene.get()), -1);
    // A NaN coordinate gives a NaN distance, which must not be taken as the nearest even when it
    // is the only candidate.
    scene->addedObjects[0]->position = {std::nanf(""), 0, 0};
    EXPECT_EQ(genNearestObject(-1, {0, 0, 0}, scene.get()), -1);
}

TEST(RzBookkeeping, IsNanFloat)
{
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(isNanFloat(std::nanf("")));
    EXPECT_TRUE(isNanFloat(-std::nanf("")));
    EXPECT_TRUE(isNanFloat(std::numeric_limits<float>::signaling_NaN()));
    // Infinity has the same all-ones exponent as NaN and differs only in its zero mantissa, so a
    // check of the exponent alone would fail on inf and -inf.
    for (float f : {0.0f, -0.0f, 1.0f, inf, -inf, std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::denorm_min()})
        EXPECT_FALSE(isNanFloat(f)) << f;
}

namespace {

D3D11CallLog recordingLog;

// Has the parameter list of D3D11CreateDeviceAndSwapChain so that it can take its place in
// devCreateDeviceFn. Only the swap chain description and the output pointers are used. The log is
// at namespace scope because a plain function pointer carries no context.
HRESULT recordingCreator(void*, uint32_t, void*, uint32_t, const D3D_FEATURE_LEVEL*, uint32_t, uint32_t,
                         const DXGI_SWAP_CHAIN_DESC* desc, D3D11SwapChain** swapChain, D3D11Device** device,
                         D3D_FEATURE_LEVEL* level, D3D11DeviceContext** context)
{
    if (level) *level = D3D_FEATURE_LEVEL_11_0;
    return d3d11CreateRecordingDevice(desc, &recordingLog, swapChain, device, context);
}

} // namespace

TEST_F(RzTest, RefreshRebuildsChangedSourcesAndHandsBuffersToClones)
{
    // The creator has to be replaced before devCreateOrResize asks for a device. It is a global,
    // so the last line of the test puts the real function back.
    devCreateDeviceFn = recordingCreator;
    auto device = std::make_unique<RenderDevice>();
    ASSERT_EQ(devCreateOrResize(*device, 64, 64), 1);
    scene->device = device.get();

    MeshObject* source = addAdded();
    MeshObject* clone = addAdded();
    MeshObject* other = addAdded();
    // cloneSource is an index into the added table: object 1 takes its buffers from object 0,
    // while object 2 stands apart as the control.
    clone->cloneSource = 0;
    sceneBuildAddedBuffers(scene.get(), 0);
    sceneBuildAddedBuffers(scene.get(), 2);
    EffectBuffer* otherBuffer = scene->addedBuffers[2];

    // Not in a run: nothing.
    playerRunMode = 0;
    source->changed = 1;
    refreshChangedAddedBuffers(scene.get());
    EXPECT_EQ(source->changed, 1);

    playerRunMode = 1;
    // A changed clone loses its flag and keeps its buffers until its source changes.
    source->changed = 0;
    clone->changed = 1;
    // Emptying the clone's entry makes a wrong hand-over visible: it has to remain null while only
    // the clone is flagged.
    scene->addedBuffers[1] = nullptr;
    refreshChangedAddedBuffers(scene.get());
    EXPECT_EQ(clone->changed, 0);
    EXPECT_EQ(scene->addedBuffers[1], nullptr);

    // With the source flagged, its buffers are rebuilt and the clone's entries in all three tables
    // become the same pointers, not copies.
    source->changed = 1;
    refreshChangedAddedBuffers(scene.get());
    EXPECT_EQ(source->changed, 0);
    EXPECT_NE(scene->addedBuffers[0], nullptr);
    EXPECT_EQ(scene->addedBuffers[1], scene->addedBuffers[0]);
    EXPECT_EQ(scene->addedEdgeBuffers[1], scene->addedEdgeBuffers[0]);
    EXPECT_EQ(scene->addedMorphBuffers[1], scene->addedMorphBuffers[0]);
    EXPECT_EQ(scene->addedBuffers[2], otherBuffer);  // unchanged
    EXPECT_EQ(other->changed, 0);

    playerRunMode = 0;
    // The clone's entries are its source's: forget them before the scene frees its tables.
    scene->addedBuffers[1] = scene->addedEdgeBuffers[1] = scene->addedMorphBuffers[1] = nullptr;
    // The scene goes first because it holds a raw pointer to the device and buffers made with it.
    scene.reset();
    device.reset();
    devCreateDeviceFn = D3D11CreateDeviceAndSwapChain;
}

TEST_F(RzTest, InstallSharesTheFocusAndTheRandomRewind)
{
    sceneInstallPlayerObjects();
    reduvizuzInstall();
    // The frame's refresh is this library's, and only runs with pending changes in a run.
    EXPECT_NE(addedRefreshHook, nullptr);
    EXPECT_NE(objectBank[GEN_REPLICATE_SLOT], nullptr);
    EXPECT_EQ(objectBank[GEN_REPLICATE_SLOT]->vertexCount, 24);

    MeshObject* a = box("A");
    MeshObject* b = box("B");
    // These objects go into the global mainScene, not the fixture's scene, so they must be taken
    // out of its table again before they are deleted.
    mainScene.addedObjects[0] = a;
    mainScene.addedObjects[1] = b;
    mainScene.addedCount = 2;
    // genRunLine is given a writable buffer, hence a std::string and data() instead of a literal.
    std::string line = "SELECTADDEDSTRICT B";
    EXPECT_TRUE(genRunLine(line.data(), &mainScene));
    EXPECT_EQ(*sceneObjects.currentObject, 1);
    line = "SETSEL ADDED";
    // SETSEL ADDED moves the focus from B at index 1 back to 0, for both the first and the second
    // object. Reading it through sceneObjects shows that the library and the player share one
    // focus.
    genRunLine(line.data(), &mainScene);
    EXPECT_EQ(*sceneObjects.currentObject, 0);
    EXPECT_EQ(*sceneObjects.currentObjectSecond, 0);
    mainScene.addedObjects[0] = mainScene.addedObjects[1] = nullptr;
    mainScene.addedCount = 0;
    meshDelete(a);
    meshDelete(b);

    // Any nonzero position will do: it makes the rewind to 0 observable.
    tableRandomSetPosition(1234);
    frameHooks.genRandomRewind();
    EXPECT_EQ(tableRandomPosition(), 0);
    // The installed hooks are process-wide, so they are reset to their empty sets to keep later
    // tests from calling into this library.
    sceneObjects = sceneObjectsNone();
    frameHooks = frameHooksNone();
    addedRefreshHook = nullptr;
    genBanksFree();
}

TEST(RzFrameRefresh, RunsOnlyInARunWithPendingChanges)
{
    // A static local can be used by a lambda without a capture, which the lambda needs to convert
    // to a plain function pointer.
    static int calls = 0;
    calls = 0;
    addedRefreshHook = [] { ++calls; };
    // Outside a run a pending change stays pending and nothing is called. In modes 1 and 2 it is
    // consumed by exactly one call, and without a pending change there is no call.
    struct Row {
        int32_t runMode;
        uint8_t pending;
        int wantCalls;
        uint8_t wantPending;
    } rows[] = {{0, 1, 0, 1}, {1, 0, 0, 0}, {1, 1, 1, 0}, {2, 1, 1, 0}};
    for (const Row& row : rows) {
        calls = 0;
        playerRunMode = row.runMode;
        addedChangesPending = row.pending;
        frameRefreshPendingAdded();
        EXPECT_EQ(calls, row.wantCalls);
        EXPECT_EQ(addedChangesPending, row.wantPending);
    }
    playerRunMode = 0;
    addedChangesPending = 0;
    addedRefreshHook = nullptr;
}
