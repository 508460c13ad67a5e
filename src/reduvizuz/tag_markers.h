#pragma once

// CREATETAG's marker objects are named exactly "TAG"; the commands on added objects skip them.

#include <cstring>

#include "mesh/mesh_record.h"
#include "reduvizuz/reduvizuz_state.h"

inline bool genIsTagMarker(const MeshObject* o) { return std::strcmp(o->name, "TAG") == 0; }

// fn(index, object) for the addressed added objects other than markers; nothing while world
// objects are addressed.
template <class Fn>
void genForEachAddedNoTag(SceneContext* s, Fn&& fn)
{
    if (addedSelectionMode != 1)
        return;
    genForEachAddressed(s, [&](int32_t i, MeshObject* o) {
        if (!genIsTagMarker(o))
            fn(i, o);
    });
}
