#pragma once

// Registers a bare scene with a host scene the way a secondary scene's record is registered, for tests
// of the passes that visit every registered scene.

#include "foundation/lists/linked_list.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"

inline SecondaryScene* registerTestScene(SceneContext* host, SceneContext* scene)
{
    SecondaryScene* record = new SecondaryScene{};
    record->scene = scene;
    listAppend(host->secondaryScenes, record);
    return record;
}

// Forgets every registration of the host (the scenes themselves stay with their owners).
inline void unregisterTestScenes(SceneContext* host)
{
    for (ListNode<SecondaryScene*>* n = host->secondaryScenes.first; n != nullptr; n = n->next)
        delete n->value;
    listFreeAllNodes(host->secondaryScenes);
}
