// REPLACE VEGETALS and REPLACE LIGHTS: the scene's plants and the device's lights turned into added
// objects (marker boxes, or the plants' merged level meshes). What a full added table leaves
// unconverted stays in the scene.

#include "reduvizuz/families.h"

#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replace_steps.h"
#include "scene/lighting/zone_links.h"
#include "scene/pack/scene_pack_parse.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Both commands walk their source from index 0, turn each entry into a MeshObject and hand it to
// genAppendAdded, stopping when the source runs out or the added table is full. finish gives each
// new object its common fields; what differs by kind, such as a light's text, is set around that
// call. The number converted then drives the cleanup: converted plants are released and the rest
// shifted to the front of the scene's parallel plant arrays, while unconverted lights are shifted
// down in the device's array.
constexpr int16_t MARKER_TEXTURE = 1023;
constexpr int32_t PLANT_BUILDER_SIZE = 65536;

// The loops ask this before building each object, so none is made without a slot to take it. A
// negative count is treated as no room.
bool roomForOne(const SceneContext* s) { return s->addedCount >= 0 && s->addedCount < GEN_OBJECT_SLOTS; }

// The fields every converted object gets.
void finish(SceneContext* s, MeshObject* o, const char* name, const Vec3& position)
{
    // snprintf stops writing at the NUL, so the bytes after a short name would otherwise keep old
    // contents.
    std::memset(o->name, 0, MESH_NAME_SIZE);
    std::snprintf(o->name, MESH_NAME_SIZE, "%s", name);
    o->morphKeyCount = 0;
    o->envMapped = 0;
    o->sceneId = s->genCurrentLayer;
    o->rotation = {0.0f, 0.0f, 0.0f};
    o->position = position;
    o->renderFlags0 = 0;
    o->changed = 1;
}

MeshObject* markerBox()
{
    MeshObject* o = meshObjectInit(new MeshObject);
    meshBuildBox(o, 0.5f, 0.5f, 0.5f);
    for (int32_t f = 0; f < o->faceCount; ++f)
        o->faces[f].texture = MARKER_TEXTURE;
    return o;
}

// The plant's level meshes with their level textures, merged in the builder.
MeshObject* mergedPlant(MeshBuilder& builder, const PlantView& view)
{
    // One builder serves all the plants of a command. Without this reset each merged mesh would
    // also hold the plants before it.
    builder.vertexCount = builder.faceCount = 0;
    // levels is the last index, not a count: 2 visits meshes 0, 1 and 2, and -1 visits none.
    for (int32_t k = 0; k <= view.levels && k < PLANT_LEVELS; ++k) {
        const MeshObject* level = view.levelMeshes[k];
        if (level == nullptr || level->faceCount < 1)
            continue;
        // The placement and face fields are rewritten on a clone, so the plant's own level mesh
        // keeps its values.
        MeshObject* c = meshClone(level);
        c->position = c->rotation = {0.0f, 0.0f, 0.0f};
        for (int32_t f = 0; f < c->faceCount; ++f) {
            MeshFace& face = c->faces[f];
            face.tag = 0;
            face.mark = 0;
            face.faceByte = 0;
            // Only the low 16 bits of the level's parameter name the texture: 0x00050012 gives 18.
            face.texture = int16_t(view.levelParams[k] & 0xffff);
            face.texture2 = 0;
        }
        meshBuilderAppendLocal(&builder, c);
        meshDelete(c);
    }
    return meshBuilderToMesh(&builder);
}

// Frees the models and buffer only when the plant is not flagged as shared; a shared plant just
// drops its pointers. The slot is cleared either way, so a second call on it frees nothing.
void releasePlant(SceneContext* s, int32_t i)
{
    VegetalModel*(&models)[2] = s->plantModels[i];
    if (models[0] != nullptr && s->plantShared[i] == 0) {
        sceneReleaseBuffer(s->plantBuffers[i]);
        if (sceneHooks.vegetalModelFree != nullptr)
            sceneHooks.vegetalModelFree(models[0], models[1]);
    }
    models[0] = models[1] = nullptr;
    s->plantBuffers[i] = nullptr;
    s->plantShared[i] = 0;
}

// Plants first .. count - 1 move down to 0; the count becomes what is left.
void keepPlantsFrom(SceneContext* s, int32_t first, int32_t count)
{
    // With first 2 and count 5, left is 3: entries 2, 3 and 4 move to 0, 1 and 2. Going upward
    // reads each source before it can be overwritten.
    const int32_t left = count - first;
    for (int32_t i = 0; i < left; ++i) {
        s->plantModels[i][0] = s->plantModels[first + i][0];
        s->plantModels[i][1] = s->plantModels[first + i][1];
        s->plantBuffers[i] = s->plantBuffers[first + i];
        s->plantShared[i] = s->plantShared[first + i];
        if (s->plantRecords != nullptr && first + i < s->plantRecordCount)
            s->plantRecords[i] = s->plantRecords[first + i];
    }
    // The tail is cleared without freeing, because its plants now live further down. In the
    // example these are slots 3 and 4.
    for (int32_t i = std::max(left, 0); i < count; ++i) {
        s->plantModels[i][0] = s->plantModels[i][1] = nullptr;
        s->plantBuffers[i] = nullptr;
        s->plantShared[i] = 0;
    }
    // There may be fewer records than plants: 4 records with count 5 and first 2 leave 2, and a
    // single record leaves 0 rather than -1.
    s->plantRecordCount = std::max(0, std::min(s->plantRecordCount, count) - first);
    s->plantCount = std::max(left, 0);
}

} // namespace

bool rzReplaceVegetals(RzLine& line)
{
    SceneContext* s = line.scene;
    const bool asAdded = std::strcmp(line.word(2), "AS") == 0 && std::strcmp(line.word(3), "ADDED") == 0;
    const int32_t count = std::clamp(s->plantCount, 0, SCENE_OBJECTS);
    MeshBuilder builder{};
    if (asAdded)
        meshBuilderInit(&builder, PLANT_BUILDER_SIZE, PLANT_BUILDER_SIZE);
    int32_t converted = 0;
    for (; converted < count && roomForOne(s); ++converted) {
        PlantView view{};
        // These defaults serve when no describe hook is set: the plant goes to the origin and the
        // merged form visits no level mesh.
        view.levels = -1;
        if (scenePlantHooks.describe == nullptr || !scenePlantHooks.describe(s, converted, &view))
            view.position = {0.0f, 0.0f, 0.0f};
        MeshObject* o = asAdded ? mergedPlant(builder, view) : markerBox();
        finish(s, o, "VEGETAL", view.position);
        genAppendAdded(s, o);
        // A marker box needs nothing from the plant, so it can be released at once. The merged
        // form waits until the loop is over, so no model is freed while level meshes are still
        // being read.
        if (!asAdded)
            releasePlant(s, converted);
    }
    if (asAdded) {
        for (int32_t i = 0; i < converted; ++i)
            releasePlant(s, i);
        meshBuilderRelease(&builder);
    }
    keepPlantsFrom(s, converted, count);
    return false;
}

// A null device counts as zero lights: nothing is converted and only the scene's light count is
// set to 0.
bool rzReplaceLights(RzLine& line)
{
    SceneContext* s = line.scene;
    RenderDevice* d = s->device;
    const int32_t count = d != nullptr ? std::clamp(d->lightCounter, 0, SCENE_LIGHTS) : 0;
    int32_t converted = 0;
    for (; converted < count && roomForOne(s); ++converted) {
        const LightSlot& light = d->lights[converted];
        char text[256];
        // The light's position is not in the text; it becomes the object's position. Range 20 and
        // attenuation 0.01 print as "RANGE 20.00 ATT 0.010".
        std::snprintf(text, sizeof text,
                      "INIT : LIGHT CENTER %2.2f %2.2f %2.2f RANGE %2.2f ATT %2.3f MEDIUMD PENUMBRA2 NOTTHIS",
                      double(light.colour[0]), double(light.colour[1]), double(light.colour[2]), double(light.range),
                      double(light.attenuation));
        MeshObject* o = markerBox();
        // text is a local buffer refilled on each turn, so the object needs a heap copy of its
        // own.
        o->text = strdup(text);
        finish(s, o, "LIGHTREPLACE", light.position);
        o->renderFlags1 = 0;
        genAppendAdded(s, o);
    }
    // The lights left unconverted move down and stay.
    const int32_t left = count - converted;
    // The ranges can overlap, hence memmove: with 10 lights and 4 converted, slots 4 to 9 move to
    // 0 to 5.
    if (left > 0 && converted > 0)
        std::memmove(&d->lights[0], &d->lights[converted], sizeof(LightSlot) * size_t(left));
    if (d != nullptr)
        d->lightCounter = left;
    // The scene's count is only ever lowered: with 6 left, 8 becomes 6 but 3 stays 3.
    s->lightCount = left > 0 ? std::min(s->lightCount, left) : 0;
    return true;
}
