#include "scene/scene_housekeeping.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_to_buffer.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "player/frame/scene_objects.h"
#include "player/frame/selection_state.h"
#include "player/startup/builtin_textures.h"
#include "scene/bones/bone_tree.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "scene/secondary/secondary_scene.h"

int32_t basicTexturesSwitch = 0;

namespace {

RenderDevice& device() { return sceneOperationsDevice(); }

LightSlot backupLights[LIGHT_SLOT_COUNT];
int32_t backupLightCount = 0;
int32_t lightSaveDepth = 0;

// Every light of the table set on the device and marked not in use; the device count follows.
void loadLights(const LightSlot* lights, int32_t count)
{
    RenderDevice& d = device();
    for (int32_t i = 0; i < LIGHT_SLOT_COUNT; ++i) {
        const LightSlot& l = lights[i];
        devSetLight(d, i, l.position, l.colour[0], l.colour[1], l.colour[2], l.attenuation, l.range);
        devLightDisable(d, i);
    }
    d.lightCounter = count;
}

void unlink(SceneContext* scene, int32_t n, bool world)
{
    if (!scene || n < 0)
        return;
    world ? sceneRemoveWorldLinks(scene, n) : sceneRemoveAddedLinks(scene, n);
    const int32_t c = world ? scene->worldCount : scene->addedCount;
    if (c < 2) {
        world ? sceneRemoveWorldLinks(scene, c - 1) : sceneRemoveAddedLinks(scene, c - 1);
        return;
    }
    const int32_t last = c - 1;
    for (int32_t r = 0; r < scene->objectLinkCount && r < SCENE_OBJECT_LINKS; ++r) {
        ObjectLink& link = scene->objectLinks[r];
        if ((link.kind != 0) != world)
            continue;
        if (link.owner == last)
            link.owner = int16_t(n);
        for (int16_t t = 0; t < link.count && t < SCENE_LINK_TARGETS; ++t)
            if (link.targets[t] == last)
                link.targets[t] = int16_t(n);
    }
}

int32_t findNamed(const char* format, int32_t n)
{
    char name[32];
    std::snprintf(name, sizeof name, format, n);
    const SceneContext* s = currentScene;
    for (int32_t i = 0; i < s->addedCount && i < SCENE_OBJECTS; ++i)
        if (const MeshObject* o = s->addedObjects[i]; o && std::strncmp(o->name, name, MESH_NAME_SIZE) == 0)
            return i;
    return -1;
}

void refreshCentres(MeshObject* o, bool faceCentres)
{
    if (o->boundingRadius < 0.0f)
        o->boundingRadius = meshGetRadius(o);
    if (faceCentres)
        meshComputeFaceCentres(o);
    meshComputeBoundingSphere(o);
}

} // namespace

void sceneLightTableToBackup(SceneContext* scene)
{
    if (!scene || lightSaveDepth++ > 0)
        return;
    RenderDevice& d = device();
    std::memcpy(backupLights, d.lights, sizeof backupLights);
    backupLightCount = d.lightCounter;
    loadLights(scene->sceneLights.data(), scene->lightCount);
}

void sceneLightTableFromBackup()
{
    if (lightSaveDepth == 0 || --lightSaveDepth > 0)
        return;
    loadLights(backupLights, backupLightCount);
}

const uint8_t* sceneRadialSpotTexels()
{
    static uint8_t texels[128 * 128 * 4];
    static const bool made = [] {
        for (int32_t i = 0; i < 128; ++i)
            for (int32_t k = 0; k < 128; ++k) {
                const float dx = float(k - 64), dy = float(i - 64);
                const float x = std::min(1.0f, std::max(0.0f, std::sqrt(dx * dx + dy * dy) / 64.0f));
                const float v = 1.0f - x;
                uint8_t* t = texels + (size_t(i) * 128 + size_t(k)) * 4;
                t[0] = t[1] = t[2] = uint8_t(int32_t(v * 255.0f));
                t[3] = uint8_t(int32_t(v * v * 255.0f));
            }
        return true;
    }();
    (void)made;
    return texels;
}

void sceneCreateBuiltinTextures(RenderDevice& d)
{
    devSetState(d, 7, 15);
    uint8_t square[16 * 16 * 4];
    std::memset(square, 255, sizeof square);
    devTextureSetSquare(d, 1023, 16, square, 16, 0);
    std::memset(square, 0, sizeof square);
    devTextureSetSquare(d, 1024, 16, square, 16, 0);
    if (!basicTexturesSwitch)
        return;
    devSetState(d, 7, 16);
    devTextureSetSquare(d, 999, 256, noisePixels, 256, 0);  // the player's RGBA noise image
    devTextureSetSquare(d, 1022, 128, sceneRadialSpotTexels(), 128, 1);
    devSetState(d, 7, 15);
}

void sceneReleaseEffectRegistry(SceneContext* scene)
{
    if (!scene)
        return;
    // The registry only refers to the effects: their contents are released, the records stay with
    // whoever made them.
    for (EffectBuffer*& effect : scene->registeredEffects) {
        if (effect) {
            if (sceneHooks.devBufferFree)
                sceneHooks.devBufferFree(effect);
            else
                devBufferFree(*effect);
        }
        effect = nullptr;
    }
    scene->registeredEffectCount = 0;
}

void sceneResetShaderReferenceLights(SceneContext* scene, int32_t value)
{
    if (!scene)
        return;
    for (EffectBuffer** cell : scene->builtinEffectRefs)
        if (cell && *cell)
            (*cell)->lastLight = value;
}

void sceneRefreshFaceCentres(SceneContext* scene)
{
    if (!scene)
        return;
    for (int32_t i = 0; i < scene->worldCount && i < SCENE_OBJECTS; ++i)
        if (MeshObject* o = scene->worldObjects[i])
            refreshCentres(o, true);
    for (int32_t i = 0; i < scene->addedCount && i < SCENE_OBJECTS; ++i)
        if (MeshObject* o = scene->addedObjects[i])
            refreshCentres(o, o->impostorSourceIndex < 0 && o->noCollide == 0);
}

void sceneSaveWorldPlacements(SceneContext* scene)
{
    if (!scene)
        return;
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
        scene->savedBoneTrees[i] = scene->worldBoneTrees[i];
        if (const MeshObject* o = scene->worldObjects[i]) {
            scene->savedPositions[i] = o->position;
            scene->savedRotations[i] = o->rotation;
        }
    }
}

void sceneComputeBoneKeyExtents(SceneContext* scene)
{
    if (!scene)
        return;
    for (int32_t i = 0; i < scene->worldCount && i < SCENE_OBJECTS; ++i)
        if (scene->worldObjects[i] && scene->worldBoneTrees[i])
            boneTreeComputeKeyExtents(scene->worldBoneTrees[i]);
}

int32_t sceneFindNavObject(int32_t n) { return findNamed("NAV%d", n); }
int32_t sceneFindNavAddedObject(int32_t n) { return findNamed("NAVADD%d", n); }

void sceneUnlinkAddedObject(SceneContext* scene, int32_t n) { unlink(scene, n, false); }
void sceneUnlinkWorldObject(SceneContext* scene, int32_t n) { unlink(scene, n, true); }

void sceneRefreshAddedObject(int32_t n)
{
    SceneContext* s = &mainScene;
    if (n < 0 || n >= SCENE_OBJECTS)
        return;
    MeshObject* o = s->addedObjects[n];
    if (!o) {
        sceneReleaseBuffer(s->addedBuffers[n]);
        return;
    }
    if (o->changed) {
        o->boundingRadius = meshGetRadius(o);
        o->changed = 0;
        sceneReleaseBuffer(s->addedBuffers[n]);
        meshUpdateWorldCoords(o);
        const Vec3 light = s->sunDirection;
        const float last = std::strncmp(o->name, "NAV", 3) == 0 ? 0.5f : 1.0f;
        // A marked object loses its red while the highlight is on and the focus is on added objects.
        const float red = selectionHighlight != 0 && selectionMarks[n] != 0 && currentObjectKind == 1 ? 0.0f : 1.0f;
        for (int32_t v = 0; v < o->vertexCount; ++v) {
            MeshVertex& x = o->vertices[v];
            const Vec3 normal = x.worldNormal;
            float d = -(light.x * normal.x + light.y * normal.y + light.z * normal.z);
            d = std::min(1.0f, std::max(0.5f, d));
            x.worldPosition = x.position2;
            x.position2 = {d * red, d, d};
            std::memcpy(&x.aux2, &last, sizeof last);
        }
        bool twoTextures = false;
        for (int32_t f = 0; f < o->faceCount; ++f) {
            o->faces[f].tag = 0;
            twoTextures = twoTextures || o->faces[f].texture2 >= 0;
        }
        if (o->faceCount > 0)
            s->addedBuffers[n] =
                devBuildMeshBuffer(device(), o, twoTextures ? REFRESH_FORMAT_TWO_TEXTURES : REFRESH_FORMAT);
        for (int32_t v = 0; v < o->vertexCount; ++v)
            o->vertices[v].position2 = o->vertices[v].worldPosition;
        meshUpdateWorldCoords(o);
    }
    // The frame's object refresh then sees no change of focus to re-shade for.
    previousCurrentObject = {*sceneObjects.currentObject, *sceneObjects.currentObjectSecond, currentObjectKind};
}
