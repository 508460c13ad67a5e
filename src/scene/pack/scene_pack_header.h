#pragma once

// The 360-byte header of a scene pack file and the blocks project load reads straight after it:
// the scene text, the project image and the script texts. Every length is checked against the
// bytes that remain, so a truncated or corrupt pack is refused with a message instead of being read
// past its end.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t SCENE_PACK_HEADER_SIZE = 360;
inline constexpr int32_t SCENE_TEXT_SIZE = 4096;
inline constexpr int32_t SCENE_SCRIPT_TEXT_COUNT = 4;
inline constexpr int32_t SCENE_SCRIPT_VALUE_COUNT = 16;
// The largest blocks a pack may announce: a script text (the size any script reader takes) and the
// project image (a PNG of a few megabytes in practice). A larger length is refused before reading.
inline constexpr int32_t SCENE_SCRIPT_TEXT_LIMIT = 16 * 1024 * 1024;
// The longest script text a pack holds: its stored length counts a terminating zero.
inline constexpr int32_t SCENE_SCRIPT_TEXT_MAX_BYTES = SCENE_SCRIPT_TEXT_LIMIT - 1;
inline constexpr int32_t SCENE_IMAGE_LIMIT = 64 * 1024 * 1024;
// The most bytes an embedded file whose base name has `nameLength` bytes can hold: its entry (the
// name, its zero, the int32 size and the bytes) is one block capped like the project image.
inline constexpr uint64_t sceneEmbeddedFileMaxBytes(uint64_t nameLength) {
    return nameLength + 5 >= uint64_t(SCENE_IMAGE_LIMIT) ? 0 : uint64_t(SCENE_IMAGE_LIMIT) - nameLength - 5;
}
// The first bytes of every pack.
inline constexpr char SCENE_PACK_TAG[] = "YUB";

// The file's header record, byte for byte (little-endian, no padding).
struct ScenePackHeader {
    char headerTag[4];           // "YUB" (SCENE_PACK_TAG)
    char banner[256];            // text lines ended by CR LF; not checked
    int32_t worldRecords;        // 260
    int32_t addedRecords;        // 264
    int32_t lightsVersion;       // 268
    int32_t lightsFlag;          // 272
    int32_t texturesVersion;     // 276
    int32_t legacyBlock;         // 280
    int32_t reserved284;
    int32_t bumpsVersion;        // 288
    int16_t settingsVersion;     // 292
    int16_t worldExtraValues;    // 294
    int32_t boneTreesVersion;    // 296
    int32_t geometryVersion;     // 300
    int32_t lightmapsVersion;    // 304
    int32_t nodeRecords;         // 308
    int16_t boneWeightsVersion;  // 312
    uint8_t addedExtraMeshes;    // 314
    uint8_t reflectionParams;    // 315
    int32_t reserved316;
    int32_t filterMode;          // 320
    uint8_t texturesJ2k;         // 324
    uint8_t lightmapsRgb;
    uint8_t vertexFormatExtra;
    uint8_t addedPropertyTexts;
    uint8_t addedFlagTable;      // 328
    uint8_t vegetationVersion;
    uint8_t sunVersion;          // 330
    uint8_t reserved331;
    uint8_t packMode;            // 332
    uint8_t reserved333;
    uint8_t plantShadowMode;     // 334
    uint8_t finePrecision;
    uint8_t hasSceneText;        // 336
    uint8_t animationVersion;    // 337
    uint8_t scriptTextsVersion;  // 338
    uint8_t hasImage;            // 339
    uint8_t spareSetting;        // 340
    uint8_t addedFaceExtras;
    uint8_t reserved342;
    uint8_t reserved343;
    uint8_t worldMorphKeys;      // 344
    uint8_t reserved345[3];
    uint8_t worldFlagTable;      // 348
    uint8_t addedStatus;
    uint8_t rawSections;         // 350
    uint8_t objectLinksVersion;
    uint8_t rawTextures;         // 352
    uint8_t companionTextures;
    int16_t lightingLevel;       // 354
    int16_t embeddedFilesVersion;  // 356
    uint8_t textureSettings;     // 358
    uint8_t reserved359;
};
static_assert(sizeof(ScenePackHeader) == SCENE_PACK_HEADER_SIZE);
static_assert(offsetof(ScenePackHeader, worldRecords) == 260);
static_assert(offsetof(ScenePackHeader, settingsVersion) == 292);
static_assert(offsetof(ScenePackHeader, boneWeightsVersion) == 312);
static_assert(offsetof(ScenePackHeader, filterMode) == 320);
static_assert(offsetof(ScenePackHeader, addedFlagTable) == 328);
static_assert(offsetof(ScenePackHeader, hasSceneText) == 336);
static_assert(offsetof(ScenePackHeader, worldFlagTable) == 348);
static_assert(offsetof(ScenePackHeader, lightingLevel) == 354);
static_assert(offsetof(ScenePackHeader, embeddedFilesVersion) == 356);
static_assert(offsetof(ScenePackHeader, textureSettings) == 358);

// What project load takes from a pack before the scene exists.
struct ScenePackProjectBlocks {
    ScenePackHeader header{};
    std::string sceneText;                              // block 1; empty when absent
    std::vector<uint8_t> image;                         // block 2: a PNG file image; empty when absent
    std::string scriptTexts[SCENE_SCRIPT_TEXT_COUNT];  // block 3; the first is the main program
    int32_t scriptValues[SCENE_SCRIPT_VALUE_COUNT] = {};
};

// Header fields from the first 360 bytes (little-endian). False when fewer bytes are given.
bool scenePackParseHeader(const uint8_t* bytes, size_t size, ScenePackHeader* header);
void scenePackWriteHeader(const ScenePackHeader& header, uint8_t (&out)[SCENE_PACK_HEADER_SIZE]);

// Reads the header and blocks 1 to 3. False, with a message naming `name` in *error, when the data
// does not start with the "YUB" tag, is shorter than a length it announces, announces a negative
// length or one above its block's limit, uses a script-text variant the reader does not know, or
// holds neither a script text nor a scene; *out is then unspecified.
bool scenePackReadProjectBlocksMemory(const uint8_t* bytes, size_t size, const char* name,
                                      ScenePackProjectBlocks* out, std::string* error);
// True when the blocks hold something to run or show: a script text, a scene text or an object or
// node block; otherwise false with the message naming `name`.
bool scenePackCheckProject(const ScenePackProjectBlocks& blocks, const char* name, std::string* error);
// The same from a file; the message names the path, also when the file cannot be opened or is not
// a regular file (a folder, a device or a FIFO is refused before it is opened, so nothing blocks).
bool scenePackReadProjectBlocks(const char* path, ScenePackProjectBlocks* out, std::string* error);
