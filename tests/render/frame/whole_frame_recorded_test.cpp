// The whole frame on the recording double: which stages run under renderSkipDraw and the fog modes,
// what the plain display prepares on a change of the added count, the visibility the later passes
// read, the clone pass's source checks, and the overlays (marker, flares, fog layers, particles,
// links), watched through the render states handed to the device.

#include "device/effects/device_effect_table.h"
#include "device/lights/device_lights.h"
#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "player/run/run_control.h"
#include "player/frame/scene_objects.h"
#include "player/window/view_camera.h"
#include "render/drawing/draw_device.h"
#include "render/editing_state.h"
#include "render/frame/frame_helpers.h"
#include "render/frame/frame_overlays.h"
#include "render/features/lightning.h"
#include "render/frame/plain_display.h"
#include "render/frame/plain_skinned.h"
#include "render/drawing/render_states.h"
#include "render/frame/whole_frame.h"
#include "scene/bones/bone_tree.h"
#include "scene/objects/clone_slots.h"
#include "scene/scene_context.h"
#include "device_test_support.h"
#include "../render_test_support.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct StateSeen {
    int32_t kind, value, quads;
    bool operator==(const StateSeen&) const = default;
};
std::vector<StateSeen> statesSeen;
RenderDevice* watched = nullptr;
void watchState(int32_t kind, int32_t value) { statesSeen.push_back({kind, value, watched->quadCount}); }

// Position of the first (kind, value) at or after `from`; -1 when there is none.
int32_t find(int32_t kind, int32_t value, int32_t from = 0) {
    for (size_t i = size_t(std::max(from, 0)); i < statesSeen.size(); ++i)
        if (statesSeen[i].kind == kind && statesSeen[i].value == value) return int32_t(i);
    return -1;
}
bool seen(int32_t kind, int32_t value) { return find(kind, value) >= 0; }

MeshPtr faced(const Vec3& position, const char* name = "OBJ") {
    MeshPtr o = makeObject(position, {{-1, -1, -1}, {1, -1, -1}, {1, 1, 1}});
    MeshObject* m = o.get();
    delete[] m->faces;
    m->faces = new MeshFace[1]();
    m->faceCount = 1;
    m->faces[0] = MeshFace{};
    m->faces[0].v1 = 1;
    m->faces[0].v2 = 2;
    m->faces[0].texture = 5;
    m->faces[0].texture2 = 6;
    meshRelinkFaceVertices(m);
    std::snprintf(m->name, sizeof m->name, "%s", name);
    const float b[6] = {position.x - 1, position.x + 1, position.y - 1, position.y + 1, position.z - 1, position.z + 1};
    std::copy_n(b, 6, m->worldBounds);
    m->boundingRadius = 1.0f;
    m->changed = 0;
    return o;
}

// Particle systems the fake hook reports: system k's kind, and the order they were drawn in.
int32_t particleKinds[128];
std::vector<int32_t> particlesDrawn;

class WholeFrame : public RecordedDevice {
protected:
    void SetUp() override {
        RecordedDevice::SetUp();
        devConstructEffectTable(*dev);
        drawDeviceUse(dev.get());
        devViewportFull(*dev);
        dev->focal = 100.0f;
        devSetProjection(*dev, 640, 480);
        guard = std::make_unique<SceneCameraGuard>();
        SceneContext& s = mainScene;
        kept = std::make_unique<Kept>();
        kept->hooks = renderLaterHooks;
        kept->fog = {fogMode, fogLayers};
        kept->skip = renderSkipDraw;
        kept->lastAdded = lastAddedCount;
        kept->highQuality = s.highQualityMode;
        kept->showClones = s.deviceOptionByte;
        kept->linkCount = s.objectLinkCount;
        kept->link = s.objectLinks[0];
        kept->view = {viewWidth, viewHeight};
        kept->viewMatrix = viewMatrix;
        kept->shadows = shadowMode;
        kept->addedBuffers = sceneObjects.addedBuffers;
        kept->lights = dev->lightCounter;
        kept->selection = selectionMode;
        kept->sceneId = s.sceneId;
        std::copy_n(s.objectFlagsA, 8, kept->flagsA);
        std::copy_n(s.objectFlagsB, 8, kept->flagsB);
        std::copy_n(s.worldNodeCount, 8, kept->nodes);
        std::copy_n(s.worldBoneTrees, 8, kept->trees);
        std::copy_n(s.addedPhysicsEnv, SCENE_OBJECTS, kept->env);
        std::copy_n(s.envFollowObject, SCENE_OBJECTS, kept->follow);
        std::copy_n(s.envKeyTime, SCENE_OBJECTS, kept->keyTime);
        for (int32_t i = 0; i < SCENE_CLONE_SLOTS; ++i) {
            kept->cloneSources[i] = s.cloneSlots[i].source;
            s.cloneSlots[i].source = -1;
        }
        std::fill_n(s.objectFlagsA, 8, 1);
        std::fill_n(s.objectFlagsB, 8, 1);
        std::fill_n(s.worldNodeCount, 8, 0);
        std::fill_n(s.worldBoneTrees, 8, nullptr);
        s.highQualityMode = 0;
        s.sceneId = -1;  // no scene-id masks
        s.deviceOptionByte = 0;
        s.objectLinkCount = 0;
        s.selectedObject = -1;
        fogMode = 0;
        renderSkipDraw = 0;
        selectionMode = 0;
        viewWidth = 640;
        viewHeight = 480;
        mat4Identity(viewMatrix);
        viewCamera.eye = {0, 0, -10};
        viewCamera.target = {0, 0, 0};
        dev->lightCounter = 0;
        for (int32_t p = 1; p <= PLAYER_PARAM_COUNT; ++p) playerParamSet(p, 1);
        std::fill(std::begin(particleKinds), std::end(particleKinds), -1);
        particlesDrawn.clear();
        statesSeen.clear();
        watched = dev.get();
        renderStateObserver = watchState;
    }
    void TearDown() override {
        renderStateObserver = nullptr;
        SceneContext& s = mainScene;
        renderLaterHooks = kept->hooks;
        fogMode = kept->fog.first;
        fogLayers = kept->fog.second;
        renderSkipDraw = kept->skip;
        lastAddedCount = kept->lastAdded;
        s.highQualityMode = kept->highQuality;
        s.deviceOptionByte = kept->showClones;
        s.objectLinkCount = kept->linkCount;
        s.objectLinks[0] = kept->link;
        viewWidth = kept->view.first;
        viewHeight = kept->view.second;
        viewMatrix = kept->viewMatrix;
        shadowMode = kept->shadows;
        sceneObjects.addedBuffers = kept->addedBuffers;
        selectionMode = kept->selection;
        s.sceneId = kept->sceneId;
        std::copy_n(kept->flagsA, 8, s.objectFlagsA);
        std::copy_n(kept->flagsB, 8, s.objectFlagsB);
        std::copy_n(kept->nodes, 8, s.worldNodeCount);
        std::copy_n(kept->trees, 8, s.worldBoneTrees);
        std::copy_n(kept->env, SCENE_OBJECTS, s.addedPhysicsEnv);
        std::copy_n(kept->follow, SCENE_OBJECTS, s.envFollowObject);
        std::copy_n(kept->keyTime, SCENE_OBJECTS, s.envKeyTime);
        for (int32_t i = 0; i < SCENE_CLONE_SLOTS; ++i) s.cloneSlots[i].source = kept->cloneSources[i];
        guard.reset();
        drawDeviceUse(nullptr);
        RecordedDevice::TearDown();
    }

    struct Kept {
        RenderLaterHooks hooks;
        std::pair<int32_t, int32_t> fog;
        int32_t skip, lastAdded, highQuality, linkCount, shadows, lights, selection, sceneId;
        uint8_t showClones;
        ObjectLink link;
        std::pair<int32_t, int32_t> view;
        Mat4 viewMatrix;
        EffectBuffer** addedBuffers;
        uint8_t flagsA[8], flagsB[8];
        int16_t nodes[8];
        BoneTree* trees[8];
        int32_t env[SCENE_OBJECTS], follow[SCENE_OBJECTS];
        float keyTime[SCENE_OBJECTS];
        int16_t cloneSources[SCENE_CLONE_SLOTS];
    };
    std::unique_ptr<SceneCameraGuard> guard;
    std::unique_ptr<Kept> kept;
};

// The fog background sets (14, 0) before the common set-up's samplers; the sphere turns depth off
// between the samplers and the state (10, 0) that follows it; objects draw with (18, 65).
bool fogBackgroundRan() {
    const int32_t samplers = find(23, 75);
    const int32_t fog = find(14, 0);
    return fog >= 0 && fog < samplers;
}
bool sphereRan() {
    const int32_t last = find(23, 7168);
    const int32_t off = find(1, 0, last);
    const int32_t after = find(10, 0, last);
    return off >= 0 && off < after;
}

}  // namespace

TEST_F(WholeFrame, SkipDrawLeavesOnlyTheClonePassAndTheClosingStates) {
    fogMode = 1;
    MeshPtr world = faced({0, 0, 0});
    MeshPtr added = faced({5, 0, 0});
    setWorldObjects({world.get()});
    setAddedObjects({added.get()});
    EffectBuffer* buffer = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*buffer, *dev);
    devBufferAlloc(*buffer, 3, 3);
    EffectBuffer* table[1] = {buffer};
    sceneObjects.addedBuffers = table;
    CloneSlot& clone = mainScene.cloneSlots[3];
    clone.source = 0;
    clone.sourceKind = 2;
    clone.body = nullptr;
    clonesNoteBound(&mainScene, 4);

    for (const int32_t skip : {0, 1}) {
        SCOPED_TRACE(skip);
        renderSkipDraw = skip;
        statesSeen.clear();
        buffer->cameraVector = {0, 0, 0};
        renderWholeFrame(1);
        EXPECT_EQ(fogBackgroundRan(), !skip);
        EXPECT_EQ(sphereRan(), !skip);
        EXPECT_EQ(seen(18, 65), !skip);  // the objects
        EXPECT_EQ(seen(6, 18), !skip);   // the additive overlays and the lightning
        // The clone pass draws the added buffer from the eye with the alpha test, in both cases.
        EXPECT_FLOAT_EQ(buffer->cameraVector.z, -10);
        EXPECT_TRUE(seen(21, 257));
        ASSERT_FALSE(statesSeen.empty());
        // The closing states always end the frame.
        const std::vector<StateSeen> tail(statesSeen.end() - 5, statesSeen.end());
        EXPECT_EQ(tail[0].kind, 1);
        EXPECT_EQ(tail[0].value, 0);
        EXPECT_EQ(tail[4].kind, 1);
        EXPECT_EQ(tail[4].value, 1);
    }
    devBufferDelete(buffer);
}

TEST_F(WholeFrame, FogBackgroundWritesDepthOnlyInModeOne) {
    for (const int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        fogMode = mode;
        statesSeen.clear();
        renderWholeFrame(1);  // an empty scene: fog and sphere still drawn
        EXPECT_EQ(fogBackgroundRan(), mode != 0);
        EXPECT_TRUE(sphereRan());
        const int32_t writesOff = find(1, 17);
        EXPECT_EQ(writesOff >= 0 && writesOff < find(23, 75), mode == 2);
        EXPECT_FALSE(seen(18, 65));
    }
    playerParamSet(PARAM_DRAWENV, 0);
    statesSeen.clear();
    renderWholeFrame(1);
    EXPECT_FALSE(sphereRan());
}

// A change of the added count: every added object shown, "TAG" and "NAV" names on the white texture
// and rebuilt, navigation numbers and placement refreshed, the physics links of every world object
// reset: the environments' key-frame links and key phases. The same count again changes nothing.
TEST_F(WholeFrame, AddedCountChangePreparesAddedObjects) {
    MeshPtr tag = faced({0, 0, 0}, "TAG");
    MeshPtr tagx = faced({0, 0, 0}, "TAGX");
    MeshPtr nav = faced({0, 0, 0}, "XNAVY");
    MeshPtr target = faced({0, 0, 0}, "NAVADD1");
    setAddedObjects({tag.get(), tagx.get(), nav.get(), target.get()});
    for (MeshObject* o : {tag.get(), tagx.get(), nav.get(), target.get()}) o->transformMode = 512;
    mainScene.objectFlagsA[1] = 0;
    mainScene.addedPhysicsEnv[8000] = 3;
    mainScene.envFollowObject[8000] = 4;
    mainScene.envKeyTime[8000] = 2.5f;
    // Object 2 is a prop a script made before this frame: it keeps its environment.
    alignas(16) static unsigned char body[16];
    mainScene.propBodies[2] = reinterpret_cast<PhysicsBody*>(body);
    mainScene.addedPhysicsEnv[2] = 0;
    lastAddedCount = -1;
    renderPlainDisplay();
    EXPECT_EQ(mainScene.addedPhysicsEnv[2], 0);
    mainScene.propBodies[2] = nullptr;

    const struct {
        MeshObject* o;
        int32_t texture;
        uint8_t changed;
    } rows[] = {{tag.get(), 1023, 1}, {tagx.get(), 5, 0}, {nav.get(), 1023, 1}, {target.get(), 1023, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.o->name);
        EXPECT_EQ(row.o->faces[0].texture, row.texture);
        EXPECT_EQ(row.o->faces[0].texture2, row.texture == 1023 ? 1023 : 6);
        EXPECT_EQ(row.o->changed, row.changed);
        EXPECT_EQ(row.o->navObject, row.o == tagx.get() ? 3 : -1);  // NAVADD1 is object 3
        EXPECT_EQ(row.o->transformMode, 0);
    }
    EXPECT_EQ(mainScene.objectFlagsA[1], 1);
    EXPECT_EQ(mainScene.addedPhysicsEnv[8000], -666);
    EXPECT_EQ(mainScene.envFollowObject[8000], -1);
    EXPECT_EQ(mainScene.envKeyTime[8000], 0.0f);
    EXPECT_EQ(lastAddedCount, 4);

    mainScene.envFollowObject[8000] = 4;
    mainScene.envKeyTime[8000] = 2.5f;
    renderPlainDisplay();
    EXPECT_EQ(mainScene.envFollowObject[8000], 4);
    EXPECT_EQ(mainScene.envKeyTime[8000], 2.5f);
}

// Node records or morph keys hide a world object from the later passes, and an added object standing
// in its box takes that; a clone stays hidden unless the scene shows clones.
TEST_F(WholeFrame, VisibilityForTheLaterPasses) {
    MeshPtr room = faced({0, 0, 0});
    MeshPtr morph = faced({10, 0, 0});
    MorphKeyEntry keys[3] = {};
    morph->morphKeys[0] = keys;
    morph->morphKeyCount = 1;
    MeshPtr inside = faced({0, 0.5f, 0});
    MeshPtr clone = faced({30, 0, 0});
    clone->cloneSource = 0;
    setWorldObjects({room.get(), morph.get()});
    setAddedObjects({inside.get(), clone.get()});
    lastAddedCount = 2;

    wholeFrameVisibility(true);
    EXPECT_EQ(room->zoneMark, 1);
    EXPECT_EQ(morph->zoneMark, 0);
    EXPECT_EQ(inside->worldUnder, 0);
    EXPECT_EQ(inside->zoneMark, 1);
    EXPECT_EQ(clone->worldUnder, -1);
    EXPECT_EQ(clone->zoneMark, 0);

    mainScene.worldNodeCount[0] = 2;
    mainScene.deviceOptionByte = 1;
    wholeFrameVisibility(true);
    EXPECT_EQ(room->zoneMark, 0);
    EXPECT_EQ(inside->zoneMark, 0);
    EXPECT_EQ(clone->zoneMark, 1);
    morph->morphKeys[0] = nullptr;
    morph->morphKeyCount = 0;
}

// Clone sources are checked against their tables; a kind-0 source without a tree is skipped; the
// shadow setting is back after the pass.
TEST_F(WholeFrame, ClonePassChecksItsSources) {
    MeshPtr world = faced({0, 0, 0});
    MeshPtr added = faced({0, 0, 0});
    setWorldObjects({world.get()});
    setAddedObjects({added.get()});
    EffectBuffer* buffer = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*buffer, *dev);
    devBufferAlloc(*buffer, 3, 3);
    EffectBuffer* table[1] = {buffer};
    sceneObjects.addedBuffers = table;
    shadowMode = 2;
    const struct {
        int16_t source;
        uint8_t kind;
        bool drawn;
    } rows[] = {
        {0, 2, true}, {1, 2, false}, {0, 0, false},  // no tree
        {1, 1, false}, {0, 9, false}, {-1, 2, false},
    };
    clonesNoteBound(&mainScene, SCENE_CLONE_SLOTS);  // as binding the last row does
    for (const auto& row : rows) {
        SCOPED_TRACE(row.source * 100 + row.kind);
        CloneSlot& c = mainScene.cloneSlots[16383];
        c.source = row.source;
        c.sourceKind = row.kind;
        c.body = nullptr;
        statesSeen.clear();
        renderClonePass();
        EXPECT_EQ(seen(21, 257), row.drawn);
        EXPECT_EQ(seen(1, 1), row.drawn);
        EXPECT_EQ(shadowMode, 2);
        c.source = -1;
    }
    devBufferDelete(buffer);
}

TEST_F(WholeFrame, SelectionBoxNames) {
    const struct {
        const char* name;
        bool box;
    } rows[] = {{"CAMERA", false}, {"CAMERA 2", false}, {"CAMERAX", true}, {"BOT", false},
                {"BOT one", false}, {"BOTTLE", true}, {"TAG", false}, {"TAGX", true}, {"OBJ", true}};
    for (const auto& row : rows) EXPECT_EQ(selectionBoxShown(row.name), row.box) << row.name;
}

// The marker lights the arrows with (10, 1) and (15, 1): only in mode 1, with OBJINFOS on and a
// selection inside its table.
TEST_F(WholeFrame, SelectedObjectMarker) {
    MeshPtr world = faced({0, 0, 0});
    setWorldObjects({world.get()});
    const struct {
        int32_t mode, objInfos, selected;
        bool drawn;
    } rows[] = {{1, 1, 0, true}, {0, 1, 0, false}, {1, 0, 0, false}, {1, 1, 1, false}, {1, 1, -1, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode * 100 + row.objInfos * 10 + row.selected);
        playerParamSet(PARAM_OBJINFOS, row.objInfos);
        mainScene.selectedObject = row.selected;
        statesSeen.clear();
        renderWholeFrame(row.mode);
        EXPECT_EQ(seen(15, 1), row.drawn);
        EXPECT_FALSE(dev->lights[666].inUse);
    }
}

// Flares: one per light in front of the camera, centred on its projection, 2 x focal x 0.5 / z wide;
// none for a light in the camera plane, none with LIGHTS off.
TEST_F(WholeFrame, LightFlares) {
    const struct {
        Vec3 position;
        bool drawn;
    } rows[] = {{{0, 0, 10}, true}, {{1, 0, 0}, false}, {{0, 0, -5}, false}, {{2, 1, 5}, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.position.z);
        dev->lights[0].position = row.position;
        dev->lightCounter = 1;
        statesSeen.clear();
        dev->quadCount = 0;
        drawLightFlares();
        const int32_t queued = find(5, 0);
        ASSERT_EQ(queued >= 0, row.drawn);
        if (!row.drawn) continue;
        EXPECT_EQ(statesSeen[size_t(queued)].quads, 1);
    }
    // The quad's corners, read from the batch's CPU copy before it is flushed; the object placement
    // left by earlier draws does not move a light.
    dev->lights[0].position = {0, 0, 10};
    Mat4 moved;
    mat4Identity(moved);
    mat4AddTranslation(moved, 7, 7, 0);
    devSetWorld(*dev, moved);
    renderStateObserver = nullptr;
    dev->quadCount = 0;
    dev->keepStates = 0;
    renderStateObserver = [](int32_t kind, int32_t value) {
        if (kind == 5 && value == 0 && watched->quadCount == 1) {
            const float* v = reinterpret_cast<const float*>(watched->quadCursor);
            statesSeen.push_back({int32_t(v[0]), int32_t(v[1]), 0});
        }
    };
    statesSeen.clear();
    drawLightFlares();
    ASSERT_EQ(statesSeen.size(), 1u);
    // focal 100 at depth 10: half side 5 around the centre (0 relative to the viewport centre).
    EXPECT_EQ(statesSeen[0].kind, -5);
    EXPECT_EQ(statesSeen[0].value, -5);

    renderStateObserver = watchState;
    playerParamSet(PARAM_LIGHTS, 0);
    statesSeen.clear();
    renderWholeFrame(1);
    EXPECT_FALSE(seen(14, 0));
}

// Fog layers far to near in mode 1 only; none with a layer count of 0.
TEST_F(WholeFrame, FogLayers) {
    fogMode = 1;
    const struct {
        int32_t mode, layers, drawn;
    } rows[] = {{1, 20, 20}, {1, 3, 3}, {1, 0, 0}, {0, 20, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode * 100 + row.layers);
        fogLayers = row.layers;
        statesSeen.clear();
        renderWholeFrame(row.mode);
        // After the background's state (6, 0) the layers queue without a state between them; the next
        // state after the layers' (6, 1) sees them all.
        const int32_t fog = find(14, 0, find(23, 75));
        const int32_t layers = fog >= 0 ? find(6, 1, fog) : -1;
        int32_t queued = 0;
        if (layers >= 0 && size_t(layers + 2) < statesSeen.size()) queued = statesSeen[size_t(layers + 2)].quads;
        EXPECT_EQ(queued, row.drawn);
    }
}

TEST_F(WholeFrame, AdditiveParticlesAfterAllPlainOnes) {
    particleKinds[2] = 1;
    particleKinds[5] = 0;
    particleKinds[7] = 1;
    particleKinds[100] = 0;
    renderLaterHooks.particleSystemKind = [](int32_t k) { return particleKinds[k]; };
    renderLaterHooks.particleRenderSystem = [](int32_t k, float w, float, const Vec3&, float) {
        EXPECT_EQ(w, 640.0f);
        particlesDrawn.push_back(k);
    };
    renderWholeFrame(1);
    EXPECT_EQ(particlesDrawn, (std::vector<int32_t>{5, 100, 2, 7}));
    // The lightning follows the particles, then the closing states.
    particlesDrawn.clear();
    renderSkipDraw = 1;
    renderWholeFrame(1);
    EXPECT_TRUE(particlesDrawn.empty());
}

// Attachment links: a yellow circle of 16 segments and one red line per partner. Partner counts
// beyond the table's 32 are read as 32; partners and owners outside their tables draw nothing.
TEST_F(WholeFrame, LinkDisplayReadsOnlyItsTables) {
    MeshPtr a = faced({0, 0, 10});
    MeshPtr b = faced({3, 0, 10});
    setWorldObjects({a.get(), b.get()});
    setAddedObjects({a.get(), b.get()});
    ObjectLink& link = mainScene.objectLinks[0];
    link = ObjectLink{};
    link.owner = 0;
    link.kind = 0;
    link.count = 1000;
    std::fill(std::begin(link.targets), std::end(link.targets), int16_t(900));
    link.targets[31] = 1;
    mainScene.objectLinkCount = 1;
    const struct {
        int16_t owner;
        int32_t lines;
    } rows[] = {{0, 34}, {-3, 0}, {2, 0}};  // two vertices a line
    for (const auto& row : rows) {
        SCOPED_TRACE(row.owner);
        link.owner = row.owner;
        dev->lineCount2d = 0;
        drawObjectLinks();
        EXPECT_EQ(dev->lineCount2d, row.lines);
    }
    // A metaball tube between two world objects, drawn in full (the batch flushes as it fills).
    link.owner = 0;
    link.kind = 1;
    link.count = 2;
    link.targets[0] = 1;
    drawObjectLinks();
}

namespace {

struct MetaballCalls {
    int resets = 0, polygonized = 0;
    std::vector<std::string> shapes;
    float threshold = 0, minimum = 0, step = 0;
    int32_t subdivision = 0;
    MeshObject* result = nullptr;
};
MetaballCalls metaballCalls;

}  // namespace

// The preview is rebuilt only when dirty: links make tubes (subtracting for a negative kind), unlinked
// kind-666/667 objects balls; the field polygonised with potential / 70 and resolution x 0.0995 + 0.5;
// three blue edges (six vertices) a face; an empty result keeps the previous buffer.
TEST_F(WholeFrame, MetaballPreview) {
    metaballCalls = MetaballCalls{};
    renderLaterHooks.metaballsReset = [] { ++metaballCalls.resets; };
    renderLaterHooks.metaballsAddTube = [](const Vec3& a, float, const Vec3& b, float, bool subtract) {
        metaballCalls.shapes.push_back(std::string(subtract ? "-" : "+") + "tube " + std::to_string(int(a.x)) + " " +
                                       std::to_string(int(b.x)));
    };
    renderLaterHooks.metaballsAddBall = [](const Vec3& c, float, bool subtract) {
        metaballCalls.shapes.push_back(std::string(subtract ? "-" : "+") + "ball " + std::to_string(int(c.x)));
    };
    renderLaterHooks.metaballsPolygonize = [](float threshold, float minimum, float step, int32_t subdivision) {
        ++metaballCalls.polygonized;
        metaballCalls.threshold = threshold;
        metaballCalls.minimum = minimum;
        metaballCalls.step = step;
        metaballCalls.subdivision = subdivision;
        return metaballCalls.result;
    };
    MeshPtr a = faced({1, 0, 0}), b = faced({2, 0, 0}), c = faced({3, 0, 0}), d = faced({4, 0, 0});
    a->renderFlags0 = b->renderFlags0 = c->renderFlags0 = 666;
    d->renderFlags0 = 667;
    setWorldObjects({a.get(), b.get(), c.get(), d.get()});
    ObjectLink& link = mainScene.objectLinks[0];
    link = ObjectLink{};
    link.owner = 0;
    link.kind = -2;
    link.count = 2;
    link.targets[0] = 1;
    link.targets[1] = 700;  // outside the table: no tube
    mainScene.objectLinkCount = 1;
    MeshPtr result = faced({5, 6, 7});
    metaballCalls.result = result.get();
    metaballPotential = 70;
    metaballResolution = 10;
    metaballsDirty = 1;
    metaballPreviewRelease();

    drawMetaballPreview();
    EXPECT_EQ(metaballCalls.resets, 1);
    EXPECT_EQ(metaballCalls.shapes, (std::vector<std::string>{"-tube 1 2", "+ball 3", "-ball 4"}));
    EXPECT_FLOAT_EQ(metaballCalls.threshold, 1.0f);
    EXPECT_FLOAT_EQ(metaballCalls.minimum, 0.0001f);
    EXPECT_FLOAT_EQ(metaballCalls.step, 1.495f);
    EXPECT_EQ(metaballCalls.subdivision, 4);
    ASSERT_NE(metaballPreviewBuffer(), nullptr);
    EXPECT_EQ(metaballPreviewBuffer()->vertexCount, 6);
    EXPECT_EQ(metaballPreviewBuffer()->formatFlags, 3);
    EXPECT_FLOAT_EQ(dev->objectMatrix.m[12], 5);  // drawn at the result's position
    EXPECT_EQ(metaballsDirty, 0);

    // Not dirty: drawn again, not polygonised. Dirty with an empty result: the buffer stays.
    drawMetaballPreview();
    EXPECT_EQ(metaballCalls.polygonized, 1);
    const EffectBuffer* kept = metaballPreviewBuffer();
    metaballCalls.result = nullptr;
    metaballsDirty = 1;
    drawMetaballPreview();
    EXPECT_EQ(metaballCalls.polygonized, 2);
    EXPECT_EQ(metaballPreviewBuffer(), kept);

    // Without metaball objects the flag is only cleared.
    for (MeshObject* o : {a.get(), b.get(), c.get(), d.get()}) o->renderFlags0 = 0;
    metaballsDirty = 1;
    drawMetaballPreview();
    EXPECT_EQ(metaballsDirty, 0);
    EXPECT_EQ(metaballCalls.polygonized, 2);
    metaballPreviewRelease();
    metaballPotential = 50;
    metaballResolution = 27;
}

// Multi-selection clears target 50045 before the table it addresses (nothing drawn there); the
// constraint pivots are marked by a blue square each.
TEST_F(WholeFrame, SelectionTargetAndConstraintPivots) {
    MeshPtr world = faced({0, 0, 0});
    MeshPtr added = faced({4, 0, 0});
    setWorldObjects({world.get()});
    setAddedObjects({added.get()});
    lastAddedCount = 1;
    const struct {
        int32_t selection, addedSelection;
        bool cleared;
    } rows[] = {{0, 0, false}, {1, 0, true}, {1, 1, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.selection * 10 + row.addedSelection);
        selectionMode = row.selection;
        addedSelectionMode = row.addedSelection;
        statesSeen.clear();
        renderPlainDisplay();
        const int32_t clear = find(9, 50045);
        EXPECT_EQ(clear >= 0, row.cleared);
        if (clear < 0) continue;
        EXPECT_EQ(statesSeen[size_t(clear) + 1].kind, 8);
        EXPECT_EQ(statesSeen[size_t(clear) + 2].value, 13);  // back to the back buffer
        // Before the world draws, or between them and the added draws.
        const int32_t firstDraw = find(18, 65);
        const int32_t addedDraw = find(18, 65, firstDraw + 1);
        EXPECT_EQ(clear < firstDraw, row.addedSelection == 0);
        if (row.addedSelection) {
            EXPECT_LT(clear, addedDraw);
        }
    }
    selectionMode = 0;
    addedSelectionMode = 0;
    renderLaterHooks.forEachConstraintPivot = [](SceneContext*, void (*visit)(const Vec3&)) {
        visit({0, 0, 10});
        visit({1, 0, 10});
    };
    dev->quadCount = 0;
    renderPlainDisplay();
    EXPECT_EQ(dev->quadCount, 2);
}

// In high-quality mode the frame keeps to its own steps: no plain draws and no clone pass, the clones
// left to the lighting renders, the bias pair, and the mode remembered for the skinned buffers.
TEST_F(WholeFrame, HighQualityPathSteps) {
    MeshPtr world = faced({0, 0, 0});
    setWorldObjects({world.get()});
    CloneSlot& clone = mainScene.cloneSlots[9];
    clone.source = 0;
    clone.sourceKind = 1;
    mainScene.highQualityMode = 1;
    lastHighQualityMode = 0;
    renderWholeFrame(1);
    EXPECT_EQ(mainScene.clonesDraw, 1);
    EXPECT_EQ(lastHighQualityMode, 1);
    EXPECT_FALSE(seen(18, 65));
    EXPECT_FALSE(seen(21, 264));  // the morph clone's alpha test
    const int32_t bias = find(11, 4);
    ASSERT_GE(bias, 0);
    EXPECT_EQ(statesSeen[size_t(bias) + 1].kind, 11);
    EXPECT_EQ(statesSeen[size_t(bias) + 1].value, 0);
    EXPECT_EQ(world->zoneMark, 1);
    lastHighQualityMode = 0;
    mainScene.clonesDraw = 0;
    clone.source = -1;
}

// A world object with a bone tree is hidden from the later passes but drawn by the plain display's
// skinned draw while its shown byte is set; in display mode 1 nothing more is drawn for it.
TEST_F(WholeFrame, SkinnedWorldObjectsShowInThePlainDisplay) {
    MeshPtr o = faced({0, 0, 0});
    setWorldObjects({o.get()});
    EffectBuffer* table[1] = {nullptr};
    EffectBuffer** kept = sceneObjects.worldSkinnedBuffers;
    sceneObjects.worldSkinnedBuffers = table;
    BoneTree tree;
    boneTreeInit(&tree);
    BoneNode root;
    boneNodeInit(&root, nullptr, 0);
    tree.root = &root;
    tree.enabled = 1;
    Mat4 matrix;
    mat4Identity(matrix);
    tree.matrices = &matrix;
    tree.matrixCount = 1;
    mainScene.worldBoneTrees[0] = &tree;
    lastAddedCount = 0;
    for (const uint8_t shownByte : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(shownByte));
        mainScene.objectFlagsB[0] = shownByte;
        statesSeen.clear();
        renderPlainDisplay();
        EXPECT_EQ(o->zoneMark, 0);
        EXPECT_EQ(table[0] != nullptr, shownByte == 1);
        EXPECT_FALSE(seen(18, 65));
    }
    if (table[0]) devBufferDelete(table[0]);
    mainScene.worldBoneTrees[0] = nullptr;
    sceneObjects.worldSkinnedBuffers = kept;
}
