#include "scene/scene_hooks.h"

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "mesh/bsp/bsp_list.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_object.h"

namespace {

// The scene links mesh, so its occluder lists are freed directly.
void freeAndDeleteBspList(BspList* list)
{
    bspListFree(list);
    delete list;
}

} // namespace

SceneHooks sceneHooks{.bspListFree = freeAndDeleteBspList};

void sceneReleaseBuffer(EffectBuffer*& entry)
{
    if (entry == nullptr)
        return;
    if (sceneHooks.bufferReleased != nullptr) {
        sceneHooks.bufferReleased(entry);
        if (entry->lodAlternate != nullptr && entry->lodAlternate != entry)
            sceneHooks.bufferReleased(entry->lodAlternate);
    }
    // The device frees an alternate's contents with its main buffer; its record is the scene's.
    EffectBuffer* alternate = entry->lodAlternate != entry ? entry->lodAlternate : nullptr;
    if (sceneHooks.devBufferFree != nullptr) {
        sceneHooks.devBufferFree(entry);
        if (alternate != nullptr)
            sceneHooks.devBufferFree(alternate);
        delete entry;
        delete alternate;
    } else {
        // A draw of this frame may still read them: each is handed to the device on its own (at once
        // where the device frees at once).
        entry->lodAlternate = nullptr;
        devDeferRelease(entry);
        if (alternate != nullptr)
            devDeferRelease(alternate);
    }
    entry = nullptr;
}

void sceneReleaseMesh(MeshObject*& entry)
{
    if (entry != nullptr)
        sceneReleaseMesh(entry->extraMesh);
    meshDelete(entry);
    entry = nullptr;
}

void sceneReleaseBuilder(MeshBuilder*& entry)
{
    if (entry == nullptr)
        return;
    meshBuilderRelease(entry);
    delete entry;
    entry = nullptr;
}

void sceneReleaseBspList(BspList*& entry)
{
    if (entry != nullptr && sceneHooks.bspListFree != nullptr)
        sceneHooks.bspListFree(entry);
    entry = nullptr;
}
