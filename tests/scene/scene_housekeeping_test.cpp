/*
 * Exercises the scene's upkeep steps on a recording device: built-in textures, the light table
 * swap, navigation lookups, link renumbering, placements and effect registry, the refresh of one
 * added object, and the start-up steps behind the player's hooks. The fixture hands its device to
 * the scene operations and takes it back before the device is destroyed. Some tests work on the
 * fixture's own scene, others on the global mainScene, which outlives them. Those put back the
 * slots, hooks and focus globals they changed, because later tests share them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "device/lights/device_lights.h"
#include "device/buffers/effect_storage.h"
#include "device/textures/texture_store.h"
#include "mesh/mesh_object.h"
#include "device/buffers/vertex_formats.h"
#include "player/startup/builtin_textures.h"
#include "player/frame/scene_objects.h"
#include "player/frame/selection_state.h"
#include "scene/scene_housekeeping.h"
#include "scene/secondary/secondary_scene.h"
#include "scene_fixtures.h"

namespace {

// Adds the process-wide state these tests lean on to the device scene, and resets it in the
// tear-down whether or not a test changed it.
class Housekeeping : public DeviceSceneTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as it creates the device handed over on the next line.
        DeviceSceneTest::SetUp();
        sceneSetOperationsDevice(device.get());
    }
    void TearDown() override
    {
        // The globals are reset before the base tear-down destroys the device and the scene; a
        // lookup test leaves currentScene pointing at that scene.
        sceneSetOperationsDevice(nullptr);
        basicTexturesSwitch = 0;
        currentScene = &mainScene;
        DeviceSceneTest::TearDown();
    }
    // Address of the four bytes of one texel in the store's CPU copy, or null when the texture is
    // absent or holds no pixels. Rows follow each other without padding: at width 256, texel (3,
    // 2) starts at byte (2 * 256 + 3) * 4 = 2060. The caller keeps x and y inside the texture.
    const uint8_t* texel(int32_t texture, int32_t x, int32_t y)
    {
        const DeviceTexture* t = devTextureGet(*device->currentStore, texture);
        return t && t->pixels ? t->pixels.get() + (size_t(y) * size_t(t->width) + size_t(x)) * 4 : nullptr;
    }
};

TEST_F(Housekeeping, BuiltinTextures)
{
    sceneCreateBuiltinTextures(*device);
    ASSERT_NE(texel(1023, 0, 0), nullptr);
    EXPECT_EQ(texel(1023, 15, 15)[3], 255);
    // The OR is 0 just when the first and the fourth byte are both 0, so one check covers the two.
    EXPECT_EQ(texel(1024, 3, 3)[0] | texel(1024, 3, 3)[3], 0);
    EXPECT_EQ(texel(999, 0, 0), nullptr);  // only with the basic-textures switch
    basicTexturesSwitch = 1;
    // The noise has to exist before the second creation, because texture 999 is expected to be a
    // byte-for-byte copy of it.
    noiseTextureBuild();
    sceneCreateBuiltinTextures(*device);
    ASSERT_NE(texel(999, 0, 0), nullptr);
    EXPECT_EQ(std::memcmp(texel(999, 0, 0), noisePixels, 256 * 256 * 4), 0);
    struct Case {
        int32_t x, y;
        uint8_t rgb, a;
    };
    // The expected values fit a round falloff about (64, 64) with radius 64. At (96, 64) the
    // distance is 32, so the strength is 1 - 32 / 64 = 0.5: colour 127 is half of 255, and alpha
    // 63 is a quarter, the strength squared. The corner (127, 127) lies outside the radius and
    // gives 0.
    const Case spots[] = {{64, 64, 255, 255}, {0, 64, 0, 0}, {127, 127, 0, 0}, {64, 0, 0, 0},
                          {96, 64, 127, 63}, {64, 32, 127, 63}};
    for (const Case& c : spots) {
        const uint8_t* t = texel(1022, c.x, c.y);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t[0], c.rgb) << c.x << "," << c.y;
        EXPECT_EQ(t[2], c.rgb) << c.x << "," << c.y;
        EXPECT_EQ(t[3], c.a) << c.x << "," << c.y;
    }
}

TEST_F(Housekeeping, LightTableSwapPair)
{
    // Device and scene start with different values for light 0, x 1 and range 10 against x 7 and
    // range 99, so each check below tells which table is in place.
    devSetLight(*device, 0, {1, 2, 3}, 0.5f, 0.5f, 0.5f, 0.1f, 10.0f);
    device->lightCounter = 1;
    scene->sceneLights[0].position = {7, 8, 9};
    scene->sceneLights[0].range = 99.0f;
    scene->sceneLights[3].position = {4, 4, 4};
    // A count of 4 takes in light 3, although lights 1 and 2 were left as constructed.
    scene->lightCount = 4;
    ScenePtr inner = makeScene();
    inner->sceneLights[0].position = {-1, -1, -1};
    inner->lightCount = 1;

    sceneLightTableToBackup(scene.get());
    EXPECT_FLOAT_EQ(device->lights[0].position.x, 7.0f);
    EXPECT_FLOAT_EQ(device->lights[0].range, 99.0f);
    EXPECT_FLOAT_EQ(device->lights[3].position.z, 4.0f);
    EXPECT_EQ(device->lights[0].inUse, 0);
    EXPECT_EQ(device->lightCounter, 4);
    sceneLightTableToBackup(inner.get());  // nested: keeps the first backup, changes nothing
    EXPECT_FLOAT_EQ(device->lights[0].position.x, 7.0f);
    // Swaps nest, and each restore closes one level. This one closes the inner level and leaves x
    // at 7; the next closes the outer one and brings back x 1, range 10 and counter 1.
    sceneLightTableFromBackup();
    EXPECT_FLOAT_EQ(device->lights[0].position.x, 7.0f);
    sceneLightTableFromBackup();
    EXPECT_FLOAT_EQ(device->lights[0].position.x, 1.0f);
    EXPECT_FLOAT_EQ(device->lights[0].range, 10.0f);
    EXPECT_EQ(device->lightCounter, 1);
    sceneLightTableFromBackup();  // unpaired: nothing
    EXPECT_FLOAT_EQ(device->lights[0].position.x, 1.0f);
}

TEST_F(Housekeeping, NavObjectsByExactName)
{
    // The names are near misses of one another. A prefix match for 3 would stop at NAV30 in slot
    // 0, while the exact match gives slot 1. Number 4 finds nothing, because nav4 differs in case.
    const char* names[] = {"NAV30", "NAV3", "NAVADD3", "nav4"};
    for (int i = 0; i < 4; ++i) {
        scene->addedObjects[i] = meshObjectInit(new MeshObject);
        std::strcpy(scene->addedObjects[i]->name, names[i]);
    }
    scene->addedCount = 4;
    // The lookups take a number and no scene, and search the current one.
    currentScene = scene.get();
    EXPECT_EQ(sceneFindNavObject(3), 1);
    EXPECT_EQ(sceneFindNavObject(30), 0);
    EXPECT_EQ(sceneFindNavAddedObject(3), 2);
    EXPECT_EQ(sceneFindNavObject(4), -1);
    EXPECT_EQ(sceneFindNavAddedObject(30), -1);
}

TEST_F(Housekeeping, UnlinkRenumbersTheLastObject)
{
    // Appends one record to the scene's link table. The record is reset first, so its target count
    // starts at 0 before the targets are added.
    auto link = [&](int16_t owner, std::initializer_list<int16_t> targets, int32_t kind) {
        ObjectLink& l = scene->objectLinks[scene->objectLinkCount++];
        l = ObjectLink{};
        l.owner = owner;
        l.kind = kind;
        for (int16_t t : targets)
            l.targets[l.count++] = t;
    };
    link(1, {2, 4}, 0);  // removed: owned by object 1
    link(4, {0}, 0);     // owned by the last object: becomes object 1's
    link(0, {4, 3}, 0);
    link(4, {4}, 1);     // a world record: untouched
    // Five objects, numbered 0 to 4, although their slots hold none: the renumbering works from
    // the count and the link records.
    scene->addedCount = 5;
    // Object 4, the last, takes over number 1. The record owned by 1 disappears and the three
    // behind it move down one place. In those of kind 0, owner 4 and target 4 become 1 while
    // target 3 stays.
    sceneUnlinkAddedObject(scene.get(), 1);
    ASSERT_EQ(scene->objectLinkCount, 3);
    EXPECT_EQ(scene->objectLinks[0].owner, 1);
    EXPECT_EQ(scene->objectLinks[1].targets[0], 1);
    EXPECT_EQ(scene->objectLinks[1].targets[1], 3);
    EXPECT_EQ(scene->objectLinks[2].owner, 4);
    EXPECT_EQ(scene->objectLinks[2].targets[0], 4);
}

TEST_F(Housekeeping, PlacementsCentresAndRegistry)
{
    MeshObject* o = meshObjectInit(new MeshObject);
    meshAllocArrays(o, 3, 1);
    // The farthest vertex from the local origin is (3, 4, 0), at the square root of 9 + 16, which
    // is 5, the radius expected below. The object's position (1, 2, 3) plays no part in it.
    o->vertices[1].position = {3, 4, 0};
    o->vertices[2].position = {0, 4, 0};
    faceSetVertexIndices(o->faces[0], 0, 1, 2);
    meshRelinkFaceVertices(o);
    o->position = {1, 2, 3};
    // No real sphere has a negative radius, so the 5 found afterwards must come from the refresh.
    o->boundingRadius = -1.0f;
    scene->worldObjects[0] = o;
    scene->worldCount = 1;
    sceneRefreshFaceCentres(scene.get());
    EXPECT_FLOAT_EQ(o->boundingRadius, 5.0f);
    EXPECT_GT(o->sphereRadius, 0.0f);
    sceneSaveWorldPlacements(scene.get());
    EXPECT_FLOAT_EQ(scene->savedPositions[0].z, 3.0f);

    // These buffers can live on the stack because the fixture's free hook records the pointer and
    // releases nothing.
    EffectBuffer a, b;
    scene->registeredEffects[0] = &a;
    scene->registeredEffects[5] = &b;
    // The count spans slots 0 to 5, so a walk over the registry also meets the empty slots 1 to 4.
    scene->registeredEffectCount = 6;
    // The built-in table holds addresses of effect pointers, one step further away than the
    // registry. Buffer a is reachable through it and takes the new light; b is registered but not
    // referenced there, and stays at 0.
    EffectBuffer* cell = &a;
    scene->builtinEffectRefs[2] = &cell;
    sceneResetShaderReferenceLights(scene.get(), -555);
    EXPECT_EQ(a.lastLight, -555);
    EXPECT_EQ(b.lastLight, 0);
    sceneReleaseEffectRegistry(scene.get());
    // Buffer a is known to both tables and must still be freed a single time.
    EXPECT_EQ(freedCount(&a), 1);
    EXPECT_EQ(freedCount(&b), 1);
    EXPECT_EQ(scene->registeredEffects[5], nullptr);
    EXPECT_EQ(scene->registeredEffectCount, 0);
    // The entry points at a local variable, so it is cleared before that variable goes out of
    // scope and the scene is torn down.
    scene->builtinEffectRefs[2] = nullptr;
}

TEST_F(Housekeeping, RefreshAddedObject)
{
    // This buffer is a real one: its frees are counted and done.
    sceneHooks.devBufferFree = [](EffectBuffer* b) {
        freedBuffers().push_back(b);
        devBufferFree(*b);
    };
    MeshObject* o = meshObjectInit(new MeshObject);
    meshAllocArrays(o, 3, 1);
    // Vertex 2, set next, is the farther one at distance 4, which is the bounding radius expected
    // after the refresh.
    o->vertices[1].position = {3, 0, 0};
    o->vertices[2].position = {0, 0, 4};
    // A marker in the second position slot: the checks for 8 and 7 further down show that the slot
    // holds it again after a build.
    for (int v = 0; v < 3; ++v)
        o->vertices[v].position2 = {7, 8, 9};
    // With the order 0, 2, 1 the edges give (0, 0, 4) x (3, 0, 0) = (0, 12, 0), a normal pointing
    // up against the downward sun set below.
    faceSetVertexIndices(o->faces[0], 0, 2, 1);
    o->faces[0].texture2 = -1;
    o->faces[0].tag = 5;
    meshRelinkFaceVertices(o);
    std::strcpy(o->name, "NAV2");
    o->changed = 1;
    // The refresh takes a slot number and works on mainScene, not on the fixture's scene. The test
    // keeps ownership of the object.
    mainScene.addedObjects[0] = o;
    mainScene.sunDirection = {0, -1, 0};
    sceneRefreshAddedObject(0);
    ASSERT_NE(mainScene.addedBuffers[0], nullptr);
    // Bit 0x4000 is masked out, so the comparison holds whether or not the build sets it.
    EXPECT_EQ(mainScene.addedBuffers[0]->formatFlags & ~0x4000, REFRESH_FORMAT);
    EXPECT_EQ(mainScene.addedBuffers[0]->vertexCount, 3);
    EXPECT_FLOAT_EQ(o->boundingRadius, 4.0f);
    EXPECT_EQ(o->changed, 0);
    EXPECT_EQ(o->faces[0].tag, 0);
    EXPECT_FLOAT_EQ(o->vertices[1].position2.y, 8.0f);  // put back after the build
    float last = 0;
    std::memcpy(&last, &o->vertices[1].aux2, sizeof last);
    EXPECT_FLOAT_EQ(last, 0.5f);
    EffectBuffer* built = mainScene.addedBuffers[0];
    // The first refresh cleared the changed flag, so the same buffer must still be in the slot.
    sceneRefreshAddedObject(0);  // unchanged: nothing
    EXPECT_EQ(mainScene.addedBuffers[0], built);

    mainScene.addedObjects[0] = nullptr;
    sceneRefreshAddedObject(0);  // an empty slot loses its buffer
    EXPECT_EQ(mainScene.addedBuffers[0], nullptr);
    EXPECT_EQ(freedCount(built), 1);
    mainScene.addedObjects[0] = o;
    // The shade's red goes only for a marked object while the highlight is on and the focus is on
    // added objects; every refresh leaves the focus bookkeeping at the present focus.
    const int32_t keptHighlight = selectionHighlight, keptKind = currentObjectKind, keptMark = selectionMarks[0];
    // The focus and selection state is global, so it is copied here and written back after the
    // last row.
    const PreviousCurrentObject keptPrevious = previousCurrentObject;
    struct Row {
        int32_t highlight, mark, kind;
        float red;
    };
    // The first row meets all three conditions and loses its red. Each other row drops one
    // condition and keeps it, so no condition can be ignored unnoticed.
    const Row rows[] = {{1, 1, 1, 0.0f}, {0, 1, 1, 1.0f}, {1, 0, 1, 1.0f}, {1, 1, 0, 1.0f}};
    std::strcpy(o->name, "A");
    for (const Row& row : rows) {
        selectionHighlight = row.highlight;
        selectionMarks[0] = row.mark;
        currentObjectKind = row.kind;
        // With -7 in all three fields, the equalities below show that this refresh wrote them.
        previousCurrentObject = {-7, -7, -7};
        // The refresh of the row before cleared the flag, so each row has to ask for its rebuild
        // again.
        o->changed = 1;
        sceneRefreshAddedObject(0);
        const EffectBuffer* b = mainScene.addedBuffers[0];
        ASSERT_NE(b, nullptr);
        ASSERT_NE(b->cpuVertices, nullptr);
        uint8_t rgba[4];
        // The colour of the first vertex lies at the start of the vertex bytes plus the colour
        // field's place in the base format plus the buffer's own offset.
        std::memcpy(rgba, b->cpuVertices + devFieldPosition(b->baseFormat, FIELD_COLOUR) + b->fieldOffset1, 4);
        EXPECT_GE(rgba[1], 127);  // the shade: at least a half
        // Red is compared with green instead of a fixed number, so the check does not depend on
        // the exact shade. A failure prints the three switches as digits, such as 110.
        EXPECT_EQ(rgba[0], row.red == 0.0f ? 0 : rgba[1]) << row.highlight << row.mark << row.kind;
        EXPECT_EQ(previousCurrentObject.kind, row.kind);
        EXPECT_EQ(previousCurrentObject.first, *sceneObjects.currentObject);
        EXPECT_EQ(previousCurrentObject.second, *sceneObjects.currentObjectSecond);
        EXPECT_FLOAT_EQ(o->vertices[0].position2.x, 7.0f);  // the second slot is put back
    }
    previousCurrentObject = {-7, -7, -7};
    sceneRefreshAddedObject(0);  // nothing to rebuild: the bookkeeping still follows the focus
    EXPECT_EQ(previousCurrentObject.kind, currentObjectKind);
    selectionHighlight = keptHighlight;
    currentObjectKind = keptKind;
    selectionMarks[0] = keptMark;
    previousCurrentObject = keptPrevious;
    // Refreshing the emptied slot frees the last buffer; after that the object can be deleted.
    mainScene.addedObjects[0] = nullptr;
    sceneRefreshAddedObject(0);
    EXPECT_EQ(mainScene.addedBuffers[0], nullptr);
    meshDelete(o);
}

} // namespace

#include "player/frame/frame_hooks.h"
#include "player/frame/keyframe_store.h"
#include "scene/scene_player_hooks.h"
#include "scene/objects/object_jobs.h"
#include "scene/secondary/secondary_build.h"
#include "scene/textures/slot_uploads.h"

namespace {

// Start-up through the player's hooks: the main scene's fields as the start-up steps leave them.
TEST_F(Housekeeping, PlayerStartupStepsOnTheMainScene)
{
    // Both hook tables are global and are overwritten by the install, so copies are kept for the
    // end of the test.
    const FrameHooks savedFrame = frameHooks;
    const SceneTextureHooks savedTexture = sceneTextureHooks;
    sceneInstallPlayerHooks();
    // Leftovers that the start-up steps must clear: the world count, a texture slot in use, the
    // clone count and the deferred loading switch.
    mainScene.worldCount = 3;
    mainScene.textureSlots[5].inUse = 1;
    mainScene.cloneCount = 4;
    deferredTextureLoading = 1;
    frameHooks.sceneStartup();
    frameHooks.clonesResetAll();
    struct Field {
        const char* name;
        double value, expected;
    };
    // Widening each value to double lets one table check bytes, integers and floats, with a name
    // to print on failure.
    const Field fields[] = {
        {"lighting level", double(mainScene.lightingLevel), 2},
        {"its first copy", double(mainScene.lightingLevelCopyA), 2},
        {"its second copy", double(mainScene.lightingLevelCopyB), 2},
        {"deferred loading", double(deferredTextureLoading), 0},
        {"point texture", double(mainScene.pointCloudTexture), 1029},
        {"world count", double(mainScene.worldCount), 0},
        {"texture slot in use", double(mainScene.textureSlots[5].inUse), 0},
        {"camera zoom", double(mainScene.cameraZoom), 10},
        {"light draw margin", double(mainScene.lightDrawMargin), 15},
        {"clone count", double(mainScene.cloneCount), 0},
        {"light-map counter", double(mainScene.lightmapCounter), 8},
    };
    for (const Field& f : fields)
        EXPECT_EQ(f.value, f.expected) << f.name;
    EXPECT_EQ(mainScene.device, device.get());
    // Both fields start opposite to what the clear leaves, so it has to write each of them.
    mainScene.highQualityMode = 1;
    mainScene.cleanWorld = 0;
    frameHooks.sceneClearAll();
    EXPECT_EQ(mainScene.highQualityMode, 0);
    EXPECT_EQ(mainScene.cleanWorld, 1);

    // The texture steps see the secondary scenes with stores of their own.
    auto* own = secondarySceneBuild(40, true, false);
    auto* shared = secondarySceneBuild(41, false, false);
    ASSERT_TRUE(own && shared);
    SecondaryTextureScene entry{};
    // Scene 40 has its own texture store and is reported. Scene 41, built without one, is refused,
    // as are the empty slot 42 and the negative index.
    EXPECT_TRUE(sceneTextureHooks.secondaryScene(40, &entry));
    EXPECT_EQ(entry.textureStore, own->textureStore);
    EXPECT_FALSE(sceneTextureHooks.secondaryScene(41, &entry));
    EXPECT_FALSE(sceneTextureHooks.secondaryScene(42, &entry));
    EXPECT_FALSE(sceneTextureHooks.secondaryScene(-1, &entry));
    frameHooks.sceneProjectLoad(1);  // a reload keeps them
    EXPECT_EQ(secondarySceneTable[40], own);
    EXPECT_EQ(secondarySceneTable[41], shared);
    frameHooks.sceneProjectLoad(0);  // a first load releases every secondary scene
    EXPECT_EQ(secondarySceneTable[40], nullptr);
    EXPECT_EQ(secondarySceneTable[41], nullptr);
    MeshObject* sleeper = meshObjectInit(new MeshObject);
    meshAllocArrays(sleeper, 3, 1);
    faceSetVertexIndices(sleeper->faces[0], 0, 1, 2);
    meshRelinkFaceVertices(sleeper);
    mainScene.worldObjects[0] = sleeper;
    mainScene.worldCount = 1;
    // Starts packing the object's geometry. After the restart the object must be awake and have
    // its one face again.
    sceneStartObjectJob(&mainScene, 0, OBJECT_JOB_PACK_WORLD);
    frameHooks.sceneRestartObjects();  // the restart wakes every object
    EXPECT_EQ(sleeper->asleep, 0);
    EXPECT_EQ(sleeper->faceCount, 1);
    // The slot is emptied before the delete, so mainScene keeps no pointer to a freed object.
    mainScene.worldObjects[0] = nullptr;
    mainScene.worldCount = 0;
    meshDelete(sleeper);
    mainScene.device = nullptr;
    frameHooks = savedFrame;
    sceneTextureHooks = savedTexture;
    keyframeObjects = keyframeObjectsNone();
}

} // namespace
