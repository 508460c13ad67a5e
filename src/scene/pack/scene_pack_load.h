#pragma once

// The scene pack loader: a pack is parsed and checked whole, then applied to a scene block by block
// (objects, plants, lights, bone trees, light maps, textures, embedded files), the worker pools
// decode its images and light its world objects, and the scene is finished (bounds, light
// assignment, vertex buffers). A pack that is refused or cannot be opened changes nothing.

#include <cstdint>
#include <string>

struct PackPlant;
struct SceneContext;
struct ScenePackRecord;
struct VegetalModel;

// Loader options.
inline constexpr int32_t SCENE_LOAD_VERTEX_FORMAT_EXTRA = 0x1;
inline constexpr int32_t SCENE_LOAD_KEEP_AMBIENT = 0x8;
inline constexpr int32_t SCENE_LOAD_KEEP_SUN_DIRECTION = 0x40;
inline constexpr int32_t SCENE_LOAD_NO_BUILTIN_EFFECTS = 0x400;
inline constexpr int32_t SCENE_LOAD_SECONDARY = 0x2000;
inline constexpr int32_t SCENE_LOAD_LIGHTING_LEVEL_2 = 0x4000;
inline constexpr int32_t SCENE_LOAD_DATA_ONLY = 0x8000;
inline constexpr int32_t SCENE_LOAD_NO_TEXTURES = 0x10000;
inline constexpr int32_t SCENE_LOAD_KEEP_LIGHTS = 0x20000;
inline constexpr int32_t SCENE_LOAD_DEFERRED_TEXTURES = 0x80000;
// The texture size reductions the decode jobs apply.
inline constexpr int32_t SCENE_LOAD_TEXTURE_MODES = 0x100 | 0x800 | 0x1000 | 0x40000;

// The plant generator, filled by the plants library; while `create` is empty the plant records are
// kept (for the writer) and no model is made.
struct ScenePlantBuildHooks {
    // A new plant model bound to the scene's device, holding the record's two parameter blocks, its
    // position and build value; metaballTrunk false builds the trunk without a metaball field.
    VegetalModel* (*create)(SceneContext* scene, const PackPlant& plant, bool metaballTrunk) = nullptr;
    bool (*paramsEqual)(VegetalModel* model, const PackPlant& plant, VegetalModel* other,
                        const PackPlant& otherPlant) = nullptr;
    void (*share)(VegetalModel* model, const PackPlant& plant, VegetalModel* other) = nullptr;
    void (*generate)(VegetalModel* model, const PackPlant& plant, int32_t levelOffset, int32_t levelSet) = nullptr;
};
extern ScenePlantBuildHooks scenePlantBuildHooks;
// Both models of plant i made from its record: shared with the last earlier plant of an equal
// description, else generated (variants 0 and 1) with 3 x generated as the level offset, generated
// then counting one more. Nothing without the create hook or a record.
void scenePlantBuild(SceneContext* scene, int32_t i, int32_t& generated);

// Loads the pack at `path` (or the memory image set by scenePackSetMemorySource, which is cleared
// once read) into the scene. True when the pack carried precalculated geometry and a light-map block
// that is not empty. A refused or missing pack returns false with the reason in *refusal (when
// given) and leaves the scene as it was; a pack that was applied leaves *refusal empty.
bool scenePackLoad(SceneContext* scene, const char* path, int32_t options, std::string* refusal = nullptr);
// scenePackLoad for a scene that is to be written again: the texture slots keep their pixels and
// encoded copies (a pack whose texture setting is 0 otherwise leaves them on the device only, and the
// writer could not give them back at their size), then the pack's own setting is put back, so that it
// is what the writer stores.
bool scenePackLoadToSave(SceneContext* scene, const char* path, int32_t options, std::string* refusal = nullptr);
// Applies a parsed record (the loader's steps after the parse); `path` becomes the scene's path.
bool scenePackApply(SceneContext* scene, ScenePackRecord& record, const char* path, int32_t options);

// Every lighting worker's own view of the sun's occluder list and of each device light's list.
void sceneCopyOccludersForWorkers(SceneContext* scene);
// Frees the light-geometry records and the workers' views.
void sceneFreeLightingCopies(SceneContext* scene);
// For every used slot: its encoded copies (unless detail-streamed), the upload pointers, and with
// texture swapping off the pixels already released to the device; the same for its bump slot.
void sceneReleaseEncodedCopies(SceneContext* scene);
