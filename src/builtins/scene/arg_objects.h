#pragma once

// What a row's arguments name, for the rows that read them alike: a[k] as a clone, world or added
// object number of currentScene (null where there is none) and a[k] .. a[k + 2] as a vector.

#include "builtins/scene/clones/clone_access.h"
#include "builtins/scene/scene_access.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <cstdint>

inline CloneSlot* argClone(ScriptVariable* a, int32_t k = 0) { return cloneAt(currentScene, a[k].intValue); }
inline MeshObject* argWorld(ScriptVariable* a, int32_t k = 0) { return worldAt(currentScene, a[k].intValue); }
inline MeshObject* argAdded(ScriptVariable* a, int32_t k = 0) { return addedAt(currentScene, a[k].intValue); }
// a[k] as a float: an int argument converted, a float one as it is.
inline float argIntAsFloat(ScriptVariable* a, int32_t k) { return float(a[k].intValue); }
inline float argFloat(ScriptVariable* a, int32_t k) { return a[k].floatValue; }
inline Vec3 argFloats3(ScriptVariable* a, int32_t k = 0) {
    return {a[k].floatValue, a[k + 1].floatValue, a[k + 2].floatValue};
}
