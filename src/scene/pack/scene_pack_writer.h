#pragma once

// The pack writer over a staging record: refreshes the header from the record and the save flags,
// then writes the header and every present block in file order. The file is written under a
// temporary name in the target's folder and renamed over the target only when every write
// succeeded, so a failed save leaves the old file as it was.

#include "scene/pack/scene_pack_parse.h"

#include <cstdint>
#include <string>
#include <vector>

// Save flags.
inline constexpr int32_t SCENE_PACK_SAVE_NO_OBJECTS = 0x1;
inline constexpr int32_t SCENE_PACK_SAVE_NO_TEXTURES = 0x2;
inline constexpr int32_t SCENE_PACK_SAVE_BEST_COMPRESSION = 0x4;
inline constexpr int32_t SCENE_PACK_SAVE_NO_LIGHTMAPS = 0x8;
inline constexpr int32_t SCENE_PACK_SAVE_RAW_OBJECTS = 0x20;
inline constexpr int32_t SCENE_PACK_SAVE_PACK = 0x40;
inline constexpr int32_t SCENE_PACK_SAVE_PACK32 = 0x80;
inline constexpr int32_t SCENE_PACK_SAVE_SINGLE_SECTIONS = 0x100;
inline constexpr int32_t SCENE_PACK_SAVE_NO_ANIMATION = 0x200;
inline constexpr int32_t SCENE_PACK_SAVE_RAW_TEXTURES = 0x800;
inline constexpr int32_t SCENE_PACK_SAVE_RAW_SECTIONS = 0x1000;

inline constexpr uint32_t SCENE_PACK_UNUSED_SLOT_COLOUR = 0xff707070u;
inline constexpr int32_t SCENE_PACK_DEFAULT_LIGHTMAP_EDGE = 16;

struct ScenePackSaveOptions {
    int32_t flags = 0;
    bool geometry = false;       // write the precalculated geometry and (unless flag 8) the light maps
    bool packLightmaps = false;  // light maps as packed blobs in plain files too
};

// A program without scene content (what make_pack writes): the main script text and the settings,
// sun and sky of a fresh scene. Callers add embedded files and further texts.
ScenePackRecord scenePackProgramRecord(const std::string& script);
// The save flags such a program is written with: no object blocks, no animation or flag table.
inline constexpr int32_t SCENE_PACK_PROGRAM_FLAGS = SCENE_PACK_SAVE_NO_OBJECTS | SCENE_PACK_SAVE_NO_ANIMATION;

// The header the writer gives the record under these options.
ScenePackHeader scenePackRefreshHeader(const ScenePackRecord& record, const ScenePackSaveOptions& options);

// The whole file in memory. False with a message when the record cannot be written under these
// options: save flag 0x20 with precalculated geometry or encoded bump maps (such files would not load
// back), an object too large for the 16-bit PACK counts, an image with no form the file can hold,
// or entries that do not match the objects they name.
bool scenePackRecordBytes(const ScenePackRecord& record, const ScenePackSaveOptions& options,
                          std::vector<uint8_t>* out, std::string* error);

// Writes the file at path (temporary file, then rename); false with a message when it cannot.
bool scenePackWriteRecord(const ScenePackRecord& record, const char* path, const ScenePackSaveOptions& options,
                          std::string* error);
