#pragma once

// Pieces the shadow-map passes of the scene and of single lights share: the map surfaces, the object
// tests (presence, the no-shadow bit, holders, light reach), the listed world-object draw, the
// point-cloud and depth-effect constants, and the visit of each registered secondary scene.

#include <cstdint>

#include "render/light_settings.h"
#include "foundation/lists/linked_list.h"
#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct EffectBuffer;
struct MeshObject;
struct RenderDevice;
struct SceneContext;
struct SecondaryScene;

// The program-wide shadow-map settings (daylightMinDistance, shadowMapWidthBound, fourtyFaceAngle) are
// the light built-ins' (render/light_settings.h).

// The four face directions of a point light's maps (normalised by the callers): together they
// surround the light like the faces of a tetrahedron.
extern const Vec3 FACE_MAP_DIRECTIONS[4];

namespace shadowpass {

inline constexpr int32_t SURFACE_BASE_CODE = 50038;  // target code of secondary surface 0
// The matrix names of a point light's four face maps.
inline constexpr const char* FACE_REFS[4] = {"REF1", "REF2", "REF3", "REF4"};

Vec3 position(const MeshObject* object);
MeshObject* world(const SceneContext* scene, int32_t index);  // null outside the table
MeshObject* added(const SceneContext* scene, int32_t index);
bool worldPresent(const SceneContext* scene, int32_t index);
bool addedPresent(const SceneContext* scene, int32_t index);
bool noShadow(const MeshObject* object);   // status bit 8
bool sunLit(const MeshObject* object);     // status low bits 2
bool waterExcluded(const SceneContext* scene, const MeshObject* object);  // water reflections on and a water object
// The holding world object of an added object, looked up in `holderScene` (null: none, also for an
// index that scene's table does not hold).
MeshObject* holder(const SceneContext* holderScene, const MeshObject* object);

// The recorded side of secondary surface `code`; -1 when the code names none.
int32_t surfaceSide(const SceneContext* scene, int32_t code);
// Target and texture code of a surface code, and the size field from its side.
void selectSurface(SceneContext* scene, int32_t code, int32_t* size);

// The surface of the current map: hook table off, target selected, ordinary preset, viewport of the
// target when asked, depth on.
void beginMap(SceneContext* scene, int32_t code, bool viewport);
// Back faces culled, front faces while a reflection is drawn.
void cullBack(SceneContext* scene);

// A world object with effect E as the shadow passes draw listed objects: WORLD its placement, the
// current clone's or its own parameters, its main or second buffer by worldObjectLocked.
void drawWorldWith(SceneContext* scene, int32_t index, EffectBuffer* effect);
// Into the map: its own depth context or SHADOWZBUFFER. As receiver: its own mapping context (with
// VIEWPROJ) or the receiver selection.
void drawWorldIntoMap(SceneContext* scene, int32_t index);
void drawWorldReceiver(SceneContext* scene, int32_t index);
// An added object into the map: world matrix, morph keys when it morphs, the plain or morph caster.
void drawAddedIntoMap(SceneContext* scene, SceneContext* objectScene, int32_t index, int32_t light);
void drawAddedReceiver(SceneContext* scene, SceneContext* objectScene, int32_t index);

// MULTI, VIEWPROJ and LIGHTPOS on the three depth effects.
void depthEffectConstants(SceneContext* scene, const Vec3& origin);
// The level-1 pairs: MULTI on the six, VIEWPROJ on each depth effect then `matrix` on its receiver
// (null: none), the receiver's view-projection copied into `copy` (null: none), LIGHTPOS on the six.
void receiverPairConstants(SceneContext* scene, const char* matrix, Mat4* copy, const Vec3& origin);
// The point-cloud effects of a map: the shadows effect MULTI, VIEWPROJ, LIGHTPOS; the one-map or
// four-map mapping effect MULTI, `matrix` and LIGHTPOS with `sampler` on texture code `texture`.
void pointCloudConstants(SceneContext* scene, int32_t mappingSlot, const char* matrix, const char* sampler,
                         int32_t texture, const Vec3& origin);
// Every world object without faces in the shadow view, drawn as points; 1 when any was.
int32_t drawPointClouds(SceneContext* scene);

// The registered secondary scenes of a main scene, each entered (the caller's shadow direction, the
// record's stores and view) before fn(record, its scene) and left after (the caller's stores again).
template <class Fn>
void forEachSecondaryVisit(SceneContext* scene, Fn fn);
// The same records and scenes, not entered (nothing for a scene that is itself secondary).
template <class Fn>
void forEachSecondaryRecord(SceneContext* scene, Fn fn);
void enterSecondary(SceneContext* scene, SecondaryScene* record);
void leaveSecondary(SceneContext* scene);
// The scene's own frame texture and atlas stores on the device again.
void useFrameStores(RenderDevice& device, const SceneContext* scene);
// A secondary scene's object before its tests: its placement from the record's saved matrix.
void restoreSavedPlacement(SecondaryScene* record, int32_t index, bool addedObject);

// Walks a list of world object indices.
template <class Fn>
void forEachListed(const IntList* list, Fn fn)
{
    if (list == nullptr) return;
    for (const IntListNode* n = list->first; n != nullptr; n = n->next) fn(n->value);
}

}  // namespace shadowpass

#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"

template <class Fn>
void shadowpass::forEachSecondaryRecord(SceneContext* scene, Fn fn)
{
    if (scene->isSecondary) return;
    for (ListNode<SecondaryScene*>* n = scene->secondaryScenes.first; n != nullptr; n = n->next)
        if (SecondaryScene* q = n->value; q != nullptr && q->scene != nullptr) fn(q, q->scene);
}

template <class Fn>
void shadowpass::forEachSecondaryVisit(SceneContext* scene, Fn fn)
{
    forEachSecondaryRecord(scene, [&](SecondaryScene* q, SceneContext* t) {
        enterSecondary(scene, q);
        fn(q, t);
        leaveSecondary(scene);
    });
}
