#pragma once

// The loader's light-map stage: a pack's light maps onto the device's light-map atlas, and the
// precalculated faces' light-map numbers that depend on them.

#include <cstdint>
#include <vector>

struct MeshObject;
struct SceneContext;
struct ScenePackRecord;

// Prepares the atlas for a pack's maps: frees its entries, device state 35 to 8, the global light-map
// edge from the scene's lightmapSize, and a reset with sceneColour, sceneColour under water and
// sceneColour2. The device's texture owner survives the call.
void sceneResetLightmapAtlas(SceneContext* scene);

// Which of `count` maps the faces of `geometry` use (one byte per map, 1 used): maps 0 to 7 always;
// a face whose lightmap2 b lies in 1 .. count - 1 marks b and, by its lightmap a, the neighbours its
// patch layout spans. Such a face's negative lightmap becomes 0. Marks past the count are dropped.
std::vector<uint8_t> scenePackUsedLightmaps(MeshObject* const* geometry, int32_t objects, int32_t count);

// Puts the record's light maps on the atlas by the variant in the scene's header copy (geometry: the
// precalculated copies, for the used marks of variant 5). False when the block holds no map: then
// both the geometry and light-map versions of the header copy are cleared. A record without the
// block changes nothing and gives true.
bool scenePackApplyLightmaps(SceneContext* scene, const ScenePackRecord& record, MeshObject* const* geometry,
                             int32_t objects);

// A world object named with "UNDERWATER": its precalculated faces on light map 0 move to map 1.
void scenePackMarkUnderwater(const char* name, MeshObject* geometry);
