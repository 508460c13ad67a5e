#pragma once

// Light maps of the static world objects: every patch of an object gets seven colour maps (the on and
// off combinations of its first three zone lights, with lights 4 to 6, the sun and the ambient colour)
// and a direction map, each square and sized by the patch's area. sceneLightObject fills the object's
// own list on a lighting worker; sceneLightObjectDirect puts the maps into the device's atlas.
// A patch owns eight atlas numbers B .. B + 7: B combination 1, B + 1 direction, B + 2 .. B + 7
// combinations 2 to 7.

#include <cstdint>

struct SceneContext;

// Writes only its object (zone-light flags, vertices, faces, list, nextLightmap, patches).
void sceneLightObject(SceneContext* scene, int32_t worker, int32_t objectIndex);
// Main thread: builds the patches and uploads at once.
void sceneLightObjectDirect(SceneContext* scene, int32_t objectIndex);
// Every lit world object's list, eight maps a group, into eight atlas entries; the lists emptied.
void sceneUploadObjectLightmaps(SceneContext* scene);

// Square RGBA maps of the scene's light-map size n shrunk by taking every second (n / 2) or fourth
// (n / 4) texel: new buffers (malloc), or the scene's shared work buffer.
uint8_t* sceneShrinkLightmapHalf(SceneContext* scene, const uint8_t* map);
uint8_t* sceneShrinkLightmapQuarter(SceneContext* scene, const uint8_t* map);
uint8_t* sceneShrinkLightmapHalfShared(SceneContext* scene, const uint8_t* map);
uint8_t* sceneShrinkLightmapQuarterShared(SceneContext* scene, const uint8_t* map);

// Before an object's lighting job: unless locked, its patches, patchCount (the largest face tag) and
// nextLightmap (the scene's lightmapCounter, which advances by 8 per patch).
void sceneLightPrepareObject(SceneContext* scene, int32_t objectIndex);
