#pragma once

// How the clone built-ins find their clone slot and their secondary scene. Clone numbers outside
// 0 .. 16383 give null; a secondary-scene number outside 0 .. 8191 is refused (-1) and an empty slot
// answers the row's missing-scene value, nothing changed. A secondary row's work runs between the
// scene's view applied and saved again; getters apply only.

#include "builtins/scene/bones/bone_access.h"
#include "builtins/scene/scene_access.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "scene/objects/clone_slots.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"

#include <cstdint>

inline CloneSlot* cloneAt(SceneContext* scene, int32_t n) {
    return n >= 0 && n < SCENE_CLONE_SLOTS ? &scene->cloneSlots[n] : nullptr;
}

enum class SecondaryLookup { BadNumber, Empty, Found };

inline SecondaryLookup secondaryClonesScene(int32_t scn, SecondaryScene*& record) {
    record = nullptr;
    if (!secondarySceneNumberValid(scn)) return SecondaryLookup::BadNumber;
    record = secondarySceneAt(scn);
    if (record == nullptr || record->scene == nullptr) return SecondaryLookup::Empty;
    return SecondaryLookup::Found;
}

// Runs work(scene) inside the bracket and answers its result; badNumber for a scene or clone number
// outside its table (rows without a clone pass 0), empty for an empty slot.
template <class R, class Work>
R withSecondaryScene(int32_t scn, int32_t clone, bool save, R badNumber, R empty, Work work) {
    SecondaryScene* r = nullptr;
    const SecondaryLookup found = secondaryClonesScene(scn, r);
    if (found == SecondaryLookup::BadNumber || clone < 0 || clone >= SCENE_CLONE_SLOTS) return badNumber;
    if (found == SecondaryLookup::Empty) return empty;
    secondarySceneApplyView(r);
    const R result = work(r->scene);
    if (save) secondarySceneSaveView(r);
    return result;
}

// The bounding radius, computed once and kept like the radius rows keep it.
inline float radiusOf(MeshObject* o) {
    if (o->boundingRadius < 0.0f) o->boundingRadius = meshGetRadius(o);
    return o->boundingRadius;
}

inline bool addedKind(int32_t kind) { return kind == 2 || kind == 3; }

// The source object of a clone by its kind's table (added for kinds 2 and 3, world otherwise).
inline MeshObject* sourceOf(SceneContext* s, const CloneSlot& c) {
    return addedKind(c.sourceKind) ? addedAt(s, c.source) : worldAt(s, c.source);
}

