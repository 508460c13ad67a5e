#pragma once

// Scene-level routines several subsystems call: the device light table around a secondary scene's
// visit, the built-in textures of a new texture store, the registered-effect table, the light markers
// of shader-referenced effects, face centres and radii, saved placements, bone-key extents, the
// numbered NAV objects and renumbering links when an object is removed.

#include <cstdint>

struct RenderDevice;
struct SceneContext;

// Set by secondarySceneLoadingWithBasicTextures: the next built-in textures include 999 and 1022.
extern int32_t basicTexturesSwitch;

// The device's light table goes to the backup and the scene's lights take its place (each set and
// marked not in use) on sceneOperationsDevice; the restore puts the backup back the same way. A save while a backup is held
// keeps the first backup: the inner save and its restore do nothing.
void sceneLightTableToBackup(SceneContext* scene);
void sceneLightTableFromBackup();

// Textures 1023 (white) and 1024 (transparent black), 16 x 16; with the basic-textures switch also 999
// (the noise table, 256 x 256) and 1022 (a 128 x 128 radial spot).
void sceneCreateBuiltinTextures(RenderDevice& device);
// The 128 x 128 RGBA radial spot of texture 1022, made once.
const uint8_t* sceneRadialSpotTexels();

void sceneReleaseEffectRegistry(SceneContext* scene);
void sceneResetShaderReferenceLights(SceneContext* scene, int32_t value);
void sceneRefreshFaceCentres(SceneContext* scene);
void sceneSaveWorldPlacements(SceneContext* scene);
void sceneComputeBoneKeyExtents(SceneContext* scene);
// In the current scene's added objects, the first named exactly "NAV<n>" (or "NAVADD<n>"); -1 when none.
int32_t sceneFindNavObject(int32_t n);
int32_t sceneFindNavAddedObject(int32_t n);
// Object n is about to receive the last object of its table: its links go, and references to the
// last object become n.
void sceneUnlinkAddedObject(SceneContext* scene, int32_t n);
void sceneUnlinkWorldObject(SceneContext* scene, int32_t n);

// Added object n of the main scene: an empty slot loses its buffer; a changed object gets its radius,
// and its vertex buffer built again with the sun shading in the second position slot (which is put
// back afterwards). Formats 67725 with second texture slots, else 134217863.
inline constexpr int32_t REFRESH_FORMAT_TWO_TEXTURES = 67725;
inline constexpr int32_t REFRESH_FORMAT = 134217863;
void sceneRefreshAddedObject(int32_t n);
