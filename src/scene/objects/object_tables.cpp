/*
 * Releases what a scene holds in its object, buffer, plant, link, occluder and texture tables. The
 * public calls differ in reach: sceneFreeObjects empties a scene, sceneResetTables obeys the
 * scene's clean flags, and sceneReleaseDerivedData drops generated data but keeps the added and
 * world objects. They share helpers that deal with one pointer standing in several entries, so
 * that it is released once. Clones are detached before holders are counted, and prop bodies leave
 * physics before they are freed.
 */
#include "scene/objects/object_tables.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "device/render_device.h"
#include "device/textures/texture_slots.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_swap.h"
#include "scene/bones/bone_tree.h"
#include "scene/scene_context.h"
#include "scene/pack/scene_pack_parse.h"
#include "scene/scene_hooks.h"

namespace {

// With saved tree A and live tree B, an unborrowed row frees both, while a borrowed row frees A
// and leaves B to its owner. When both entries hold the same tree, an unborrowed row frees it once
// and a borrowed row frees nothing. The borrowed mark is cleared last because it decides which
// case applies.
void releaseBoneTrees(SceneContext* s, int32_t i)
{
    BoneTree*& saved = s->savedBoneTrees[i];
    BoneTree*& tree = s->worldBoneTrees[i];
    // The saved tree is usually the live one; a live tree that replaced it is freed too. A bound prop's
    // live tree belongs to the row it was bound to.
    if (s->worldBoneTreeBorrowed[i] != 0) {
        if (saved != tree)
            boneTreeDelete(saved);
    } else {
        if (tree != saved)
            boneTreeDelete(tree);
        boneTreeDelete(saved);
    }
    s->worldBoneTreeBorrowed[i] = 0;
    saved = nullptr;
    tree = nullptr;
}

// A row is an array of SCENE_NODES_PER_OBJECT pointers made only for objects that have nodes. The
// whole row is walked whatever worldNodeCount says, since deleting a null entry does nothing.
void releaseWorldNodes(SceneContext* s, int32_t i)
{
    if (s->worldNodes[i] != nullptr) {
        for (int32_t k = 0; k < SCENE_NODES_PER_OBJECT; ++k)
            delete s->worldNodes[i][k];
        delete[] s->worldNodes[i];
        s->worldNodes[i] = nullptr;
    }
    s->worldNodeCount[i] = 0;
}

// The edge entry may be the main buffer itself. It is then only cleared, so the buffer is released
// once, through the main entry.
void releaseWorldEdgeAndBuffer(SceneContext* s, int32_t i)
{
    if (s->worldEdgeBuffers[i] == s->worldBuffers[i])
        s->worldEdgeBuffers[i] = nullptr;
    else
        sceneReleaseBuffer(s->worldEdgeBuffers[i]);
    sceneReleaseBuffer(s->worldBuffers[i]);
}

// The last added object (below addedCount) holding each pointer of the table.
std::unordered_map<EffectBuffer*, int32_t> lastHolders(EffectBuffer* const* table, int32_t count)
{
    // Later rows overwrite earlier ones: a buffer held by rows 2 and 5 ends up mapped to 5. Null
    // entries are left out, so looking up null finds nothing.
    std::unordered_map<EffectBuffer*, int32_t> last;
    for (int32_t i = 0; i < count; ++i)
        if (table[i] != nullptr)
            last[table[i]] = i;
    return last;
}

// Releases the added buffers of i unless a later holder will; earlier holders are already empty.
void releaseSharedAdded(SceneContext* s, int32_t i, const std::unordered_map<EffectBuffer*, int32_t>& lastBuffer,
                        const std::unordered_map<EffectBuffer*, int32_t>& lastEdge)
{
    // With a buffer held by rows 2 and 5, row 2 is merely cleared and row 5 releases it. This
    // relies on rows being visited in ascending order. Rows from addedCount up are not in the maps
    // and are released directly.
    if (i < s->addedCount) {
        auto b = lastBuffer.find(s->addedBuffers[i]);
        if (b != lastBuffer.end() && b->second != i)
            s->addedBuffers[i] = nullptr;
        auto e = lastEdge.find(s->addedEdgeBuffers[i]);
        if (e != lastEdge.end() && e->second != i)
            s->addedEdgeBuffers[i] = nullptr;
    }
    sceneReleaseBuffer(s->addedBuffers[i]);
    sceneReleaseBuffer(s->addedEdgeBuffers[i]);
}

void releaseOccluders(SceneContext* s)
{
    for (BspList*& list : s->lightOccluders)
        sceneReleaseBspList(list);
    sceneReleaseBspList(s->sunOccluders);
}

// Physics lets go of the scene's prop bodies first: no environment may keep listing a freed one.
void releasePropImpostors(SceneContext* s)
{
    if (sceneHooks.physicsReleaseScene != nullptr)
        sceneHooks.physicsReleaseScene(s);
    for (CloneSlot*& record : s->propImpostors) {
        if (record == nullptr)
            continue;
        cloneBodyRelease(record->body);
        std::free(record->pivots);
        delete record;
        record = nullptr;
    }
}

// With honourShared set, a plant marked shared keeps its models and buffer alive and only its
// model pointers here are dropped; without it, shared plants are released like the others. The
// models reference aliases the table row, so setting it to null clears the row itself.
void releasePlants(SceneContext* s, bool honourShared)
{
    for (int32_t i = 0; i < s->plantCount && i < SCENE_OBJECTS; ++i) {
        VegetalModel*(&models)[2] = s->plantModels[i];
        if (models[0] != nullptr && !(honourShared && s->plantShared[i] != 0)) {
            sceneReleaseBuffer(s->plantBuffers[i]);
            if (sceneHooks.vegetalModelFree != nullptr)
                sceneHooks.vegetalModelFree(models[0], models[1]);
        }
        models[0] = nullptr;
        models[1] = nullptr;
        s->plantShared[i] = 0;
    }
    s->plantCount = 0;
    delete[] s->plantRecords;
    s->plantRecords = nullptr;
    s->plantRecordCount = 0;
}

void resetLinksAndLists(SceneContext* s)
{
    for (ObjectLink& link : s->objectLinks) {
        link.owner = 0;
        link.count = 0;
    }
    s->objectLinkCount = 0;
    listFreeAllNodes(s->secondaryScenes);
}

void releaseDeviceTexture(SceneContext* s, int32_t number)
{
    if (s->device != nullptr)
        devTextureRelease(*s->device, number);
}

// Frees the CPU side of one slot and puts its settings back to their starting values, which are
// not all zero: alphaPercent is 100 and fullDetail is 1. Device textures are left to the caller.
void freeSlot(TextureSlot& slot, uint8_t*& aux)
{
    std::free(slot.encodedPng);
    slot.encodedPng = nullptr;
    slot.encodedPngLength = 0;
    std::free(slot.encodedJ2k);
    slot.encodedJ2k = nullptr;
    slot.encodedJ2kLength = 0;
    std::free(slot.pixels);
    slot.pixels = nullptr;
    std::free(slot.lowDetail);
    slot.lowDetail = nullptr;
    std::free(slot.remapped);
    slot.remapped = nullptr;
    std::free(slot.preparedNormals);
    slot.preparedNormals = nullptr;
    aux = nullptr;
    slot.inUse = 0;
    slot.remapReady = 0;
    slot.slotTag = 0;
    slot.encodedKind = 0;
    slot.alphaPercent = 100;
    slot.remapMode = 0;
    slot.remapParam = 0;
    slot.fullDetail = 1;
    slot.stateFlags = 0;
}

// Every used slot loses its CPU copies, pixels included whatever the swap mode (no swap file keeps
// them), and its device textures.
void freeTextureSlots(SceneContext* s, bool reset)
{
    // One slot owns several device textures at fixed distances. Colour slot 5 releases 5 and 2053,
    // plus 2949 when emittance is enabled; bump slot 5 releases 453, 2501 and 1125.
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        TextureSlot& colour = s->textureSlots[i];
        if (colour.inUse != 0) {
            freeSlot(colour, s->textureSlotAux[i]);
            releaseDeviceTexture(s, i);
            releaseDeviceTexture(s, i + 2048);
            if (s->emittanceEnabled != 0)
                releaseDeviceTexture(s, i + 2944);
        }
        TextureSlot& bump = s->bumpSlots[i];
        if (bump.inUse != 0) {
            freeSlot(bump, s->bumpSlotAux[i]);
            releaseDeviceTexture(s, i + 448);
            releaseDeviceTexture(s, i + 2496);
            releaseDeviceTexture(s, i + 1120);
        }
    }
    if (reset)
        for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
            s->textureSlots[i].inUse = 0;
            s->bumpSlots[i].inUse = 0;
        }
}

// World and added objects are numbered separately, so only records of the requested kind are
// compared with index. A record owned by the object is removed whole; in the others the object is
// taken out of the targets.
void removeLinks(SceneContext* s, int32_t index, bool worldRecords)
{
    for (int32_t r = 0; r < s->objectLinkCount && r < SCENE_OBJECT_LINKS;) {
        ObjectLink& link = s->objectLinks[r];
        if ((link.kind != 0) != worldRecords) {
            ++r;
            continue;
        }
        // The following records slide down one place, so r stays put to examine the one that moved
        // in. With 5 records and r = 1, 5 - 1 - 1 = 3 records move; for the last record nothing
        // does.
        if (link.owner == index) {
            const int32_t count = s->objectLinkCount < SCENE_OBJECT_LINKS ? s->objectLinkCount : SCENE_OBJECT_LINKS;
            std::memmove(&s->objectLinks[r], &s->objectLinks[r + 1], sizeof(ObjectLink) * size_t(count - r - 1));
            --s->objectLinkCount;
            continue;
        }
        int16_t kept = 0;
        const int16_t count = link.count < SCENE_LINK_TARGETS ? link.count : int16_t(SCENE_LINK_TARGETS);
        // Targets and their points are parallel arrays and are compacted together. Removing 7 from
        // targets 3, 7, 9 leaves 3, 9 and a count of 2. A record whose last target goes stays,
        // with a count of 0.
        for (int16_t t = 0; t < count; ++t) {
            if (link.targets[t] == index)
                continue;
            link.targets[kept] = link.targets[t];
            std::memcpy(link.points[kept], link.points[t], sizeof link.points[t]);
            ++kept;
        }
        link.count = kept;
        ++r;
    }
}

// Follows the removal of object index from its table, where later objects move down one. For index
// 4, a reference to 6 becomes 5 and one to 3 is unchanged. removeLinks must run first: a leftover
// reference to 4 would silently name the object that was 5.
void lowerLaterReferences(SceneContext* s, int32_t index, bool worldRecords)
{
    const int32_t count = s->objectLinkCount < SCENE_OBJECT_LINKS ? s->objectLinkCount : SCENE_OBJECT_LINKS;
    for (int32_t r = 0; r < count; ++r) {
        ObjectLink& link = s->objectLinks[r];
        if ((link.kind != 0) != worldRecords)
            continue;
        if (link.owner > index)
            --link.owner;
        const int16_t targets = link.count < SCENE_LINK_TARGETS ? link.count : int16_t(SCENE_LINK_TARGETS);
        for (int16_t t = 0; t < targets; ++t)
            if (link.targets[t] > index)
                --link.targets[t];
    }
}

}  // namespace

// The pixels are freed before the nodes, since the node values are the only way this function
// reaches them. The mesh must not be null.
void sceneFreeObjectLightmaps(MeshObject* mesh)
{
    for (ListNode<LightmapEntry>* n = mesh->lightmaps.first; n != nullptr; n = n->next) {
        std::free(n->value.pixels);
        n->value.pixels = nullptr;
    }
    listFreeAllNodes(mesh->lightmaps);
}

// A clone's entries point at its source's buffers, so they are cleared without a release. With
// cloneSource at -1 the object no longer counts as a clone, and sceneFreeAddedBuffers will act on
// it.
void sceneDetachClones(SceneContext* scene)
{
    for (int32_t i = 0; i < scene->addedCount && i < SCENE_OBJECTS; ++i) {
        MeshObject* o = scene->addedObjects[i];
        if (o == nullptr || o->cloneSource < 0)
            continue;
        scene->addedEdgeBuffers[i] = nullptr;
        scene->addedBuffers[i] = nullptr;
        o->cloneSource = -1;
    }
}

void sceneReleaseObjectTables(SceneContext* scene)
{
    SceneContext* s = scene;
    // Both pointers may name one mesh; clearing the alias first keeps it from being released
    // twice.
    if (s->waterVoxelPhysics == s->voxelMesh)  // the voxel object given to physics as water itself
        s->waterVoxelPhysics = nullptr;
    sceneReleaseMesh(s->voxelMesh);
    sceneReleaseBuffer(s->voxelBuffer);
    sceneReleaseMesh(s->waterVoxelPhysics);
    sceneDetachClones(s);
    listFreeAllNodes(s->objectNodeList);
    const int32_t added = s->addedCount < SCENE_OBJECTS ? s->addedCount : SCENE_OBJECTS;
    // The maps must be built after the clones are detached. If a cleared clone row were still
    // recorded as the last holder, the source's row would be cleared in expectation of a later
    // release that never comes.
    const auto lastBuffer = lastHolders(s->addedBuffers, added);
    const auto lastEdge = lastHolders(s->addedEdgeBuffers, added);
    // Every row is visited, not just those below the counts, so objects left beyond a count go
    // too. The clean flags choose which tables are emptied; mergedLitBuffers is released whatever
    // they say.
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
        if (s->cleanAdded == 1) {
            releaseSharedAdded(s, i, lastBuffer, lastEdge);
            sceneReleaseMesh(s->addedObjects[i]);
            sceneReleaseBuffer(s->addedMorphBuffers[i]);
            sceneReleaseBuffer(s->addedDiffuseBuffers[i]);
            for (AddedPlacement*& placement : s->addedPlacements[i]) {
                std::free(placement);
                placement = nullptr;
            }
            s->addedObjectFlag[i] = 0;
        }
        if (s->cleanWorld == 1) {
            sceneReleaseBuffer(s->worldShadowBuffers[i]);
            sceneReleaseBuffer(s->worldPointBuffers[i]);
            releaseWorldEdgeAndBuffer(s, i);
            if (s->worldObjects[i] != nullptr)
                sceneFreeObjectLightmaps(s->worldObjects[i]);
            sceneReleaseMesh(s->worldObjects[i]);
            sceneReleaseMesh(s->worldObjectsAltA[i]);
            sceneReleaseMesh(s->worldObjectsAltB[i]);
            releaseBoneTrees(s, i);
            releaseWorldNodes(s, i);
            sceneReleaseBuffer(s->worldBuffers4[i]);
            sceneReleaseMesh(s->worldEnvPhysics[i]);
            sceneReleaseMesh(s->worldObjPhysics[i]);
            // These meshes go with the world flag, not with the added one.
            sceneReleaseMesh(s->addedEnvPhysics[i]);
        }
        sceneReleaseBuffer(s->mergedLitBuffers[i]);
        if (s->cleanVegetation == 1) {
            sceneReleaseBuffer(s->mergedBuffers[i]);
            std::free(s->mergedData[i]);
            s->mergedData[i] = nullptr;
        }
    }
    releaseOccluders(s);
    if (s->cleanWorld == 1)
        s->worldCount = 0;
    s->modelSettingA = -1;
    s->modelSettingB = -1;
    if (s->cleanAdded == 1)
        s->addedCount = 0;
}

// Empties the scene for new content. Plants, links and the object counts are cleared without
// asking the clean flags, though the object tables themselves still obey them. Textures go only
// when freeTextures is nonzero.
void sceneFreeObjects(SceneContext* scene, int32_t freeTextures)
{
    SceneContext* s = scene;
    s->frameDrawCount = 0;
    sceneClearEmbeddedFiles(s->embeddedFiles);
    releasePropImpostors(s);
    sceneClearSlotStates(s);
    resetLinksAndLists(s);
    s->lightmapSize = lightmapSize.load();
    sceneCreateDefaultLightmaps(s);
    s->highQualityMode = 0;
    s->storedSettingA = 0;
    s->modelSettingC = 0;
    sceneReleaseObjectTables(s);
    releasePlants(s, true);
    // The request to keep the lights holds for one call: it is used up here, and the next call
    // clears them.
    if (s->keepLightsOnce != 0) {
        s->keepLightsOnce = 0;
    } else {
        s->lightCount = 0;
        // The light counter belongs to the device, so a secondary scene leaves it as it is.
        if (s->isSecondary == 0 && s->device != nullptr)
            s->device->lightCounter = 0;
    }
    s->worldCount = 0;
    s->addedCount = 0;
    if (freeTextures != 0)
        freeTextureSlots(s, false);
}

// Unlike sceneFreeObjects, this also releases the material contexts and lets the clean flags
// decide about plants, lights, textures, embedded files and counts. It can run without a device,
// in which case no default lightmaps are made.
void sceneResetTables(SceneContext* scene)
{
    SceneContext* s = scene;
    s->frameDrawCount = 0;
    s->buffersActive = 0;
    sceneClearSlotStates(s);
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
        s->occlusionRecordsA[i].state = 0;
        s->occlusionRecordsB[i].state = 0;
    }
    releasePropImpostors(s);
    for (MeshObject*& context : s->materialContexts)
        sceneReleaseMesh(context);
    if (s->cleanEmbeddedFiles != 0)
        sceneClearEmbeddedFiles(s->embeddedFiles);
    resetLinksAndLists(s);
    s->lightmapSize = lightmapSize.load();
    if (s->device != nullptr)
        sceneCreateDefaultLightmaps(s);
    s->highQualityMode = 0;
    s->storedSettingA = 0;
    s->modelSettingC = 0;
    sceneReleaseObjectTables(s);
    // Passing false releases shared plants as well.
    if (s->plantCount > 0 && s->cleanVegetation == 1)
        releasePlants(s, false);
    if (s->cleanVegetation == 1)
        s->plantCount = 0;
    if (s->cleanLights == 1) {
        if (s->isSecondary == 0 && s->device != nullptr)
            s->device->lightCounter = 0;
        s->lightCount = 0;
    }
    if (s->cleanWorld == 1)
        s->worldCount = 0;
    if (s->cleanAdded == 1)
        s->addedCount = 0;
    if (s->cleanTextures == 1)
        freeTextureSlots(s, true);
    // Reached with a nonzero worldCount only if the world was kept, because cleanWorld has set the
    // count to 0 otherwise. Of the kept objects, those that are locked, have a bone tree or nodes,
    // or carry morph keys retain their lightmaps.
    if (s->worldDataFlag != 0) {
        for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) {
            MeshObject* o = s->worldObjects[i];
            if (o != nullptr && s->worldObjectLocked[i] == 0 && s->worldBoneTrees[i] == nullptr &&
                s->worldNodeCount[i] == 0 && o->morphKeyCount == 0)
                sceneFreeObjectLightmaps(o);
        }
    }
}

// Ignores the clean flags and leaves the added and world objects, their bone trees and the counts
// in place, so the buffers can be built again from them. Clones lose their link to the source here
// too.
void sceneReleaseDerivedData(SceneContext* scene)
{
    SceneContext* s = scene;
    sceneDetachClones(s);
    const int32_t added = s->addedCount < SCENE_OBJECTS ? s->addedCount : SCENE_OBJECTS;
    const auto lastBuffer = lastHolders(s->addedBuffers, added);
    const auto lastEdge = lastHolders(s->addedEdgeBuffers, added);
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
        sceneReleaseBuffer(s->worldShadowBuffers[i]);
        releaseWorldEdgeAndBuffer(s, i);
        releaseSharedAdded(s, i, lastBuffer, lastEdge);
        sceneReleaseMesh(s->worldObjectsAltA[i]);
        sceneReleaseMesh(s->worldObjectsAltB[i]);
        sceneReleaseBuffer(s->worldBuffers4[i]);
        sceneReleaseBuffer(s->addedMorphBuffers[i]);
        sceneReleaseBuffer(s->addedDiffuseBuffers[i]);
        sceneReleaseMesh(s->worldEnvPhysics[i]);
        sceneReleaseMesh(s->worldObjPhysics[i]);
        sceneReleaseMesh(s->addedEnvPhysics[i]);
        sceneReleaseBuffer(s->mergedLitBuffers[i]);
        sceneReleaseBuffer(s->mergedBuffers[i]);
        std::free(s->mergedData[i]);
        s->mergedData[i] = nullptr;
    }
    releaseOccluders(s);
    for (BspList*& set : s->occluderSets)
        sceneReleaseBspList(set);
    // The device's counter bounds the walk: with 3 lights, entries 0 to 2 of each level are
    // released. It must therefore still hold its value when this runs; without a device no level
    // list is touched.
    const int32_t lights = s->device != nullptr ? s->device->lightCounter : 0;
    for (int32_t l = 0; l < lights && l < SCENE_LIGHT_OCCLUDERS; ++l)
        for (int32_t level = 0; level < SCENE_OCCLUDER_LEVELS; ++level)
            sceneReleaseBspList(s->levelOccluders[level][l]);
    sceneFreeLightGeometry(s);
}

void sceneResetHighQuality(SceneContext* scene)
{
    scene->frameDrawCount = 0;
    sceneReleaseDerivedData(scene);
    sceneCreateDefaultLightmaps(scene);
}

// Only the lit merged buffers of rows below worldCount go; mergedBuffers and mergedData stay.
void sceneFreeMergedBuffers(SceneContext* scene)
{
    for (int32_t i = 0; i < scene->worldCount && i < SCENE_OBJECTS; ++i)
        sceneReleaseBuffer(scene->mergedLitBuffers[i]);
}

// An index out of range is ignored. The mesh is not consulted, so this also works for a row whose
// object is already gone.
void sceneFreeWorldBuffers(SceneContext* scene, int32_t i)
{
    if (i < 0 || i >= SCENE_OBJECTS)
        return;
    sceneReleaseBuffer(scene->worldShadowBuffers[i]);
    releaseWorldEdgeAndBuffer(scene, i);
    sceneReleaseBuffer(scene->worldBuffers4[i]);
}

// A clone is left untouched because its buffers belong to its source. An empty row or an index out
// of range is ignored as well.
void sceneFreeAddedBuffers(SceneContext* scene, int32_t i)
{
    if (i < 0 || i >= SCENE_OBJECTS || scene->addedObjects[i] == nullptr || scene->addedObjects[i]->cloneSource >= 0)
        return;
    sceneReleaseBuffer(scene->addedEdgeBuffers[i]);
    sceneReleaseBuffer(scene->addedBuffers[i]);
    sceneReleaseBuffer(scene->addedMorphBuffers[i]);
    sceneReleaseBuffer(scene->addedDiffuseBuffers[i]);
}

void sceneFreePropImpostors(SceneContext* scene) { releasePropImpostors(scene); }

// Frees the saved and live trees under the borrowing rule of releaseBoneTrees, then the node row,
// leaving the object itself in its table.
void sceneReleaseWorldBones(SceneContext* scene, int32_t i)
{
    if (i < 0 || i >= SCENE_OBJECTS)
        return;
    releaseBoneTrees(scene, i);
    releaseWorldNodes(scene, i);
}

void sceneClearEmbeddedFiles(LinkedList<EmbeddedFile*>& list)
{
    // Files are deleted while the nodes still exist, so n->next stays readable; the nodes go
    // afterwards, and walk is cleared so it cannot refer to one of them.
    for (ListNode<EmbeddedFile*>* n = list.first; n != nullptr; n = n->next) {
        EmbeddedFile* file = n->value;
        if (file == nullptr)
            continue;
        file->path[0] = 0;
        std::free(file->data);
        delete file;
    }
    listFreeAllNodes(list);
    list.walk = nullptr;
}

// For an object whose row number stays in use: the numbers of the others are not shifted, unlike
// in sceneForgetWorldObject.
void sceneRemoveWorldLinks(SceneContext* scene, int32_t index) { removeLinks(scene, index, true); }
void sceneRemoveAddedLinks(SceneContext* scene, int32_t index) { removeLinks(scene, index, false); }

// For an object whose row closes up behind it. Calling this twice for one removal would lower the
// later references twice.
void sceneForgetWorldObject(SceneContext* scene, int32_t index)
{
    removeLinks(scene, index, true);
    lowerLaterReferences(scene, index, true);
}

// The same for added objects, touching only records whose kind is 0.
void sceneForgetAddedObject(SceneContext* scene, int32_t index)
{
    removeLinks(scene, index, false);
    lowerLaterReferences(scene, index, false);
}
