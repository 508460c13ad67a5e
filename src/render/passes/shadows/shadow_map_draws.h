#pragma once

// One object, or one clone of an object, drawn for a shadow-map pass: casters into the map that is
// the current target (the depth from LIGHTPOS, colour-encoded), receivers onto the screen with the
// current receiver effect (they leave only the marks the pass's stencil state records). The caller
// has selected the target, the view and projection, the object's world matrix and the light
// constants. Every caster draw sets shadowMapDirty[0]; receivers never do. Also the two sphere
// tests that choose what enters a map.

#include <cstdint>

#include "foundation/maths/vec.h"

struct EffectBuffer;
struct MeshObject;
struct SceneContext;

// Casters, one draw per material group: the record's zbufferContext, else SHADOWZBUFFER (_MORPH).
// Light -666 (the sun) takes the level-of-detail switch from shadowsLodForSun, others from
// shadowsLodForLights; the switch is put back afterwards.
void renderObjectIntoShadowMap(SceneContext* scene, EffectBuffer* buffer, MeshObject* object, int32_t light);
void renderMorphObjectIntoShadowMap(SceneContext* scene, EffectBuffer* buffer, MeshObject* object, int32_t light);
// Receivers, one draw per material group: the record's zbufferMappingContext, else the receiver role
// slot; VIEWPROJ from the device's camera view first.
void renderObjectShadowReceiver(SceneContext* scene, EffectBuffer* buffer, MeshObject* object);
void renderMorphObjectShadowReceiver(SceneContext* scene, EffectBuffer* buffer, MeshObject* object);
// A morphing clone of `source` with the caller's keys and interpolant (written into the buffer
// first), one draw. The receiver sets no VIEWPROJ. Both 1.
int32_t renderMorphCloneIntoShadowMap(SceneContext* scene, EffectBuffer* buffer, MeshObject* source, int32_t key1,
                                      int32_t key2, float interpolant);
int32_t renderMorphCloneShadowReceiver(SceneContext* scene, EffectBuffer* buffer, MeshObject* source, int32_t key1,
                                       int32_t key2, float interpolant);
// World object `index` through its bone tree (palette mode as renderSkinPalette), its main vertex
// buffer, culling by its render kind. Both 1; nothing drawn without a tree.
int32_t renderSkinnedIntoShadowMap(SceneContext* scene, int32_t index, int32_t paletteMode);
int32_t renderSkinnedShadowReceiver(SceneContext* scene, int32_t index, int32_t paletteMode);

// Whether the sphere can touch the current shadow view (shadowOrigin, shadowViewDirection, the
// device's kept view): the square is 1.2 wide on each side of the centre.
bool sphereInShadowView(const SceneContext* scene, const Vec3& centre, float radius);
// How much of the radius the camera sees of a sphere at `offset` from the camera eye (the device's
// kept view, its focal scale); 0 wholly outside the square or at a view depth of 0 or less.
float sphereViewExtent(const SceneContext* scene, const Vec3& offset, float radius);
