/*
 * Walks the addressed object table and hands filled slots to a callback, by selection mark or by
 * focus.
 */
#pragma once

#include "player/frame/selection_state.h"
#include "render/editing_state.h"
#include "scene/scene_context.h"

template <class Fn>
void genForEachSelected(SceneContext* scene, Fn&& fn)
{
    MeshObject** objects = genAddressedArray(scene);
    /* The count is read once, so objects that fn appends during the pass are not visited. */
    const int32_t count = genAddressedCount(scene);
    for (int32_t i = 0; i < count; ++i)
        if (selectionMarks[i] != 0 && objects[i] != nullptr)
            fn(i, objects[i]);
}

template <class Fn>
void genForEachAddressed(SceneContext* scene, Fn&& fn)
{
    MeshObject** objects = genAddressedArray(scene);
    if (selectionMode == 1) {
        genForEachSelected(scene, fn);
        return;
    }
    const int32_t focus = scene->selectedObject;
    if (genValidAddressed(scene, focus))
        fn(focus, objects[focus]);
}
