#pragma once

// One scene object (world, added, or the geometry a clone borrows) drawn for one light with the
// effects the scene and the object choose: the ambient draw, up to three light draws, the
// environment-mapped sun draw, or the object's shadow volume, by draw kind and the lighting scene's
// lightPassMode. Light: a device slot 0-1023, -666 the sun (written into the slot lightCounter names
// for the call), -1 none.

#include <cstdint>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct EffectBuffer;
struct LightSlot;
struct MeshObject;
struct SceneContext;

// The material groups of a buffer as sceneCollectEffectGroups numbers them: entry 0 the object's own
// effects, then the textures that have a material context. Held in place up to 64 entries.
struct EffectGroupNumbers {
    EffectGroupNumbers(SceneContext* scene, EffectBuffer* buffer);
    ~EffectGroupNumbers();
    EffectGroupNumbers(const EffectGroupNumbers&) = delete;
    EffectGroupNumbers& operator=(const EffectGroupNumbers&) = delete;
    int32_t count = 0;
    int32_t* entries = nullptr;

private:
    int32_t local_[64];
    int32_t* wide_ = nullptr;
};

// The range vector of a light of range r: (r, 0.7 r, 1 / (r - 0.7 r)).
Vec3 lightRangeVector(float r);
// A light's block: Light (position), Color, Attenuation (1 / the slot's), then the range vector under
// "value_coef" when the effect has no Range, else "Range".
void renderSendLightBlock(EffectBuffer& effect, const LightSlot& light, const Vec3& range);

// The light-pass effect of draw kind -1 for a material record: the light-pass role slot (its morph
// variant for morphing objects), replaced by the record's context that spotPassKind chooses.
EffectBuffer* renderLightPassEffect(SceneContext* scene, const MeshObject* record, bool morph);
// The light passes' effect for a record: the light-pass selection (its morph twin for morphing
// objects), replaced by the record's baseContext while the light-pass selection holds baseSlot's
// effect, else by its shadowContext (ObjectEffectSlot values).
EffectBuffer* renderLightContextEffect(SceneContext* scene, const MeshObject* record, bool morph, int32_t baseSlot,
                                       int32_t baseContext, int32_t shadowContext);
// The constant block of a light draw: VIEWPROJ, WORLD, the record's (or the current clone's) params,
// REFLEC, Interpolant and the light block of device slot `slot` (0-1023) with the range vector.
void renderLightConstants(SceneContext* scene, EffectBuffer& effect, const Mat4& world, const MeshObject* record,
                          int32_t slot, const Vec3& range, float interpolant);

// Draw kinds.
inline constexpr int32_t LIT_DRAW = 0;
inline constexpr int32_t LIT_VOLUME_OWN_LIGHT = 1;  // the shadow volume for one of the object's lights
inline constexpr int32_t LIT_VOLUME_GIVEN_LIGHT = 2;
inline constexpr int32_t LIT_LIGHT_PASS = -1;

// The caller sets the device's world matrix and the scene's lit effect (ROLE_LIT_EFFECT) first.
// Returns 1 when a shadow volume was drawn, else 0 (0 at once without a lit buffer).
int32_t renderObjectLit(SceneContext* scene, int32_t light, int32_t objectIndex, int32_t lightOwnerIndex,
                        const Vec3& position, int32_t key1, int32_t key2, float interpolant, int32_t drawKind,
                        EffectBuffer* litBuffer, EffectBuffer* shadowBuffer, MeshObject* object,
                        SceneContext* lightingScene);
// Cull mode, lit effect and buffers of world or added object `index`, then renderObjectLit; the
// device's lightCounter is put back.
int32_t renderWorldObjectLit(SceneContext* scene, int32_t light, int32_t index, int32_t lightOwnerIndex,
                             const Vec3& position, int32_t key1, int32_t key2, float interpolant, int32_t drawKind,
                             SceneContext* lightingScene);
int32_t renderAddedObjectLit(SceneContext* scene, int32_t light, int32_t index, int32_t lightOwnerIndex,
                             const Vec3& position, int32_t key1, int32_t key2, float interpolant, int32_t drawKind,
                             SceneContext* lightingScene);

// The morph-key count of the added object, or of its clone source; 0 for an index outside the table.
int32_t countObjectMorphKeys(const SceneContext* scene, int32_t addedIndex);
// The added object's pose, clamped to its (or its clone source's) keys, into its two buffers.
void renderSetMorphKeys(SceneContext* scene, int32_t addedIndex);

// Every morphing world object drawn for the sun with all its lights (lightPassMode -1), once per frame
// after the main pass's frame set-up.
void renderWorldMorphSunPass(SceneContext* scene);
