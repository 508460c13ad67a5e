#include "player/frame/frame_refresh.h"

#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_to_buffer.h"
#include "device/render_device.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "player/frame/scene_objects.h"
#include "player/frame/selection_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

int32_t refreshLastAddedCount = 0;
int32_t refreshLastWorldCount = 0;

namespace {

constexpr int32_t NAME_CHECKED_BYTES = 48;
constexpr float SHADE_MIN = 0.3f;
constexpr float SHADE_MAX = 1.0f;

bool nameByteAllowed(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '_';
}

// A count as a bound on the slot tables.
int32_t slots(const int32_t* count) { return std::clamp(*count, 0, SCENE_OBJECT_SLOTS); }

MeshObject* objectAt(MeshObject** table, const int32_t* count, int32_t i) {
    return table != nullptr && i >= 0 && i < slots(count) ? table[i] : nullptr;
}

// The buffer in the slot released and the slot emptied.
void releaseSlot(EffectBuffer** table, int32_t i) {
    if (table == nullptr || table[i] == nullptr) return;
    EffectBuffer* buffer = table[i];
    table[i] = nullptr;
    devBufferDelete(buffer);
}

// The same for a world object's slot; its other slots that hold the same record are emptied too, so
// the record is released once.
void releaseWorldSlot(EffectBuffer** table, int32_t i) {
    if (table == nullptr || table[i] == nullptr) return;
    const SceneObjects& s = sceneObjects;
    for (EffectBuffer** other : {s.worldPlainBuffers, s.worldSecondBuffers, s.worldSkinnedBuffers,
                                 s.worldPreviousSkinnedBuffers, s.worldSharingBuffers})
        if (other != nullptr && other != table && other[i] == table[i]) other[i] = nullptr;
    releaseSlot(table, i);
}

// An added object's slot: a clone's buffer belongs to its source, so a record another added slot
// still holds is only let go of.
void releaseAddedSlot(int32_t i) {
    EffectBuffer** table = sceneObjects.addedBuffers;
    if (table == nullptr || table[i] == nullptr) return;
    const int32_t addeds = slots(sceneObjects.addedCount);
    for (int32_t j = 0; j < addeds; ++j) {
        if (j != i && table[j] == table[i]) {
            table[i] = nullptr;
            return;
        }
    }
    releaseSlot(table, i);
}

bool present(EffectBuffer** table, int32_t i) { return table != nullptr && table[i] != nullptr; }

// A new buffer into an emptied slot; without a table to hold it, it is released at once.
void store(EffectBuffer** table, int32_t i, EffectBuffer* buffer) {
    if (table == nullptr)
        devBufferDelete(buffer);
    else
        table[i] = buffer;
}

// Marks the object in slot i of the table as changed, when i names one.
void markChanged(MeshObject** table, const int32_t* count, int32_t i) {
    if (MeshObject* o = objectAt(table, count, i)) o->changed = 1;
}

void markCurrentObjects() {
    const PreviousCurrentObject& p = previousCurrentObject;
    const int32_t current = *sceneObjects.currentObject;
    const int32_t second = *sceneObjects.currentObjectSecond;
    if (p.second == second && p.first == current && p.kind == currentObjectKind) return;
    MeshObject** table = nullptr;
    const int32_t* count = nullptr;
    if (currentObjectKind == 0) {
        table = sceneObjects.worldObjects;
        count = sceneObjects.worldCount;
    } else if (currentObjectKind == 1) {
        table = sceneObjects.addedObjects;
        count = sceneObjects.addedCount;
    } else {
        return;
    }
    for (int32_t i : {p.second, p.first, second, current}) markChanged(table, count, i);
}

enum class Shading { Nav, Facing, Away };

float clampShade(float c) { return std::min(std::max(c, SHADE_MIN), SHADE_MAX); }

// The shading goes where the buffer builder reads the colour (the second slot) and the alpha (the
// last float), the second slot kept meanwhile in the world-position slot.
void shadeVertices(MeshObject* o, Shading shading, float tint) {
    const Vec3 sun = *sceneObjects.sunDirection;
    for (int32_t v = 0; v < o->vertexCount; ++v) {
        MeshVertex& vertex = o->vertices[v];
        vertex.worldPosition = vertex.position2;
        const float d = vec3Dot(vertex.worldNormal, sun);
        const float c = clampShade(shading == Shading::Facing ? d : -d);
        const float alpha = shading == Shading::Nav ? 0.5f : 1.0f;
        const float red = shading == Shading::Nav ? c : c * tint;
        vec3Set(vertex.position2, red, c, c);
        std::memcpy(&vertex.aux2, &alpha, 4);
    }
    for (int32_t f = 0; f < o->faceCount; ++f) o->faces[f].tag = 0;
}

void restoreSecondSlots(MeshObject* o) {
    for (int32_t v = 0; v < o->vertexCount; ++v) o->vertices[v].position2 = o->vertices[v].worldPosition;
    meshUpdateWorldCoords(o);
}

void prepareForShading(MeshObject* o) {
    o->boundingRadius = meshGetRadius(o);
    o->changed = 0;
    meshUpdateWorldCoords(o);
}

bool isNav(const MeshObject* o) { return std::strncmp(o->name, "NAV", 3) == 0; }

float tintFor(int32_t i, int32_t kind) {
    return selectionHighlight != 0 && selectionMarks[i] != 0 && currentObjectKind == kind ? 0.0f : 1.0f;
}

void releaseChangedWorldBuffers(int32_t worlds) {
    for (int32_t i = 0; i < worlds; ++i) {
        MeshObject* o = sceneObjects.worldObjects[i];
        if (o == nullptr || !o->changed) continue;
        releaseWorldSlot(sceneObjects.worldPlainBuffers, i);
        if (present(sceneObjects.worldSecondBuffers, i)) {
            releaseWorldSlot(sceneObjects.worldSecondBuffers, i);
            if (o->faceCount == 0) o->changed = 0;
        }
    }
}

void addedNormals(int32_t addeds) {
    for (int32_t i = 0; i < addeds; ++i) {
        MeshObject* o = sceneObjects.addedObjects[i];
        if (o == nullptr || !o->changed) continue;
        uint8_t& state = objectSmoothNormalsState(*o);
        const bool byGroup = (objectOptionFlags(*o) & OBJECT_SMOOTH_BY_GROUP) != 0;
        if (byGroup && state == 0) {
            for (int32_t f = 0; f < o->faceCount; ++f) o->faces[f].tag = faceGroupNumber(o->faces[f]);
            meshCalculateNormalsAll(o);
            for (int32_t f = 0; f < o->faceCount; ++f) o->faces[f].tag = 0;
            state = 1;
        } else if (!byGroup && state == 1) {
            meshCalculateNormals(o, -1);
            state = 0;
        }
        releaseAddedSlot(i);
    }
}

void rebuildWorldObject(RenderDevice& device, int32_t i, MeshObject* o) {
    if (o->renderCacheMesh != nullptr) {
        meshDelete(o->renderCacheMesh);
        o->renderCacheMesh = nullptr;
    }
    const float tint = tintFor(i, 0);
    prepareForShading(o);
    BoneTree* tree = sceneObjects.worldBoneTrees ? sceneObjects.worldBoneTrees[i] : nullptr;
    const int16_t nodes = sceneObjects.worldNodeCounts ? sceneObjects.worldNodeCounts[i] : 0;
    Shading shading = Shading::Away;
    if (isNav(o))
        shading = Shading::Nav;
    else if (tree != nullptr || nodes > 0 || objectLightingKind(*o) != 0)
        shading = Shading::Facing;
    shadeVertices(o, shading, tint);
    if (o->faceCount > 0) {
        if (tree != nullptr) {
            EffectBuffer** previous = sceneObjects.worldPreviousSkinnedBuffers;
            EffectBuffer** skinned = sceneObjects.worldSkinnedBuffers;
            if (present(previous, i) && !(present(skinned, i) && previous[i] == skinned[i]))
                releaseWorldSlot(previous, i);
            releaseWorldSlot(skinned, i);
            const int32_t count = sceneObjects.boneTreeNodeCount(tree);
            const int32_t flags = count <= REFRESH_MAX_SKINNED_NODES ? REFRESH_SKINNED_FORMAT : REFRESH_MANY_BONES_FORMAT;
            store(skinned, i, devBuildMeshBuffer(device, o, flags));
        } else {
            releaseWorldSlot(sceneObjects.worldPlainBuffers, i);
            store(sceneObjects.worldPlainBuffers, i, devBuildMeshBuffer(device, o, REFRESH_PLAIN_FORMAT));
        }
    }
    restoreSecondSlots(o);
}

void refreshWorldObjects(RenderDevice& device, int32_t worlds) {
    for (int32_t i = 0; i < worlds; ++i) {
        MeshObject* o = sceneObjects.worldObjects[i];
        if (o == nullptr) {
            releaseWorldSlot(sceneObjects.worldPlainBuffers, i);
            continue;
        }
        if (o->faceCount == 0) {
            o->changed = 0;
            continue;
        }
        if (!o->changed) continue;
        rebuildWorldObject(device, i, o);
    }
}

// True when at least one added object was rebuilt.
bool refreshAddedObjects(RenderDevice& device, int32_t addeds) {
    bool rebuilt = false;
    for (int32_t i = 0; i < addeds; ++i) {
        MeshObject* o = sceneObjects.addedObjects[i];
        if (o == nullptr) {
            releaseAddedSlot(i);
            continue;
        }
        if (!o->changed) continue;
        rebuilt = true;
        const float tint = tintFor(i, 1);
        prepareForShading(o);
        shadeVertices(o, isNav(o) ? Shading::Nav : Shading::Away, tint);
        if (o->faceCount > 0) {
            const int32_t flags = objectBufferVariant(*o) ? REFRESH_ADDED_VARIANT_FORMAT : REFRESH_PLAIN_FORMAT;
            releaseAddedSlot(i);
            store(sceneObjects.addedBuffers, i, devBuildMeshBuffer(device, o, flags));
        }
        restoreSecondSlots(o);
    }
    return rebuilt;
}

}  // namespace

bool objectNameCheck(MeshObject* object, const char* replacement) {
    const char* name = object->name;
    for (int32_t k = 0; k < NAME_CHECKED_BYTES; ++k) {
        const unsigned char c = static_cast<unsigned char>(name[k]);
        if (c == 0) return false;
        if (!nameByteAllowed(c)) break;
    }
    std::snprintf(object->name, sizeof object->name, "%s", replacement);
    return true;
}

void sceneObjectNamesCheck() {
    const int32_t worlds = slots(sceneObjects.worldCount);
    for (int32_t i = 0; i < worlds && sceneObjects.worldObjects; ++i)
        if (MeshObject* o = sceneObjects.worldObjects[i]) objectNameCheck(o, "WORLD");
    const int32_t addeds = slots(sceneObjects.addedCount);
    for (int32_t i = 0; i < addeds && sceneObjects.addedObjects; ++i)
        if (MeshObject* o = sceneObjects.addedObjects[i]) objectNameCheck(o, "ADDED");
}

void sceneObjectsShadowedAll() {
    const int32_t worlds = slots(sceneObjects.worldCount);
    for (int32_t i = 0; i < worlds && sceneObjects.worldObjects; ++i)
        if (MeshObject* o = sceneObjects.worldObjects[i]) o->shadowMode = 1;
    const int32_t addeds = slots(sceneObjects.addedCount);
    for (int32_t i = 0; i < addeds && sceneObjects.addedObjects; ++i)
        if (MeshObject* o = sceneObjects.addedObjects[i]) o->shadowMode = 1;
}

void frameRefreshObjects() { frameRefreshObjectsOn(renderDevice()); }

void frameRefreshObjectsOn(RenderDevice& device) {
    // The high-quality scene draws the load's buffers: objects added since are built that way.
    if (*sceneObjects.highQualityMode != 0) {
        sceneObjects.buildChangedAddedForScene();
        return;
    }
    sceneObjectNamesCheck();
    if (plantSelection == 0) markCurrentObjects();
    if (*sceneObjects.addedCount != refreshLastAddedCount) sceneObjects.unlinkAddedClones();
    refreshLastAddedCount = *sceneObjects.addedCount;
    refreshLastWorldCount = *sceneObjects.worldCount;

    const int32_t worlds = sceneObjects.worldObjects ? slots(sceneObjects.worldCount) : 0;
    const int32_t addeds = sceneObjects.addedObjects ? slots(sceneObjects.addedCount) : 0;
    releaseChangedWorldBuffers(worlds);
    addedNormals(addeds);
    refreshWorldObjects(device, worlds);
    if (refreshAddedObjects(device, addeds))
        for (int32_t i = 0; i < addeds; ++i) sceneObjects.parseAddedObjectProperties(i);

    previousCurrentObject.second = *sceneObjects.currentObjectSecond;
    previousCurrentObject.first = *sceneObjects.currentObject;
    previousCurrentObject.kind = currentObjectKind;
}
