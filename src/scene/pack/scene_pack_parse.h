#pragma once

// The whole-pack parser: reads a scene pack into a staging record and checks every length, count and
// index before anything outside the record changes. The loader applies a record only when the parse
// succeeded, so a refused pack leaves the scene as it was.

#include "scene/pack/scene_pack_header.h"
#include "foundation/memory_budget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr int32_t SCENE_PACK_MAX_LINK_RECORDS = 256;
inline constexpr int32_t SCENE_PACK_MAX_LINKS = 32;
inline constexpr int32_t SCENE_PACK_MAX_OBJECTS = 8192;
inline constexpr int32_t SCENE_PACK_MAX_LAST_KEY = 8191;
inline constexpr int32_t SCENE_PACK_MAX_PLANTS = 8192;
inline constexpr int32_t SCENE_PACK_MAX_ELEMENTS = 1 << 24;  // vertices or faces of one object

inline constexpr int32_t SCENE_PACK_MAX_MORPH_KEYS = 1024;
inline constexpr int32_t SCENE_PACK_MAX_LIGHTS = 1024;
inline constexpr int32_t SCENE_PACK_SLOT_COUNT = 448;
inline constexpr int32_t SCENE_PACK_MAX_SIDE = 8192;
inline constexpr int32_t SCENE_PACK_SLOT_COLOURS_MARKER = 1992;
inline constexpr int32_t SCENE_PACK_POINT_DATA_MARKER = 1997;
inline constexpr int32_t SCENE_PACK_OLD_POINT_DATA_MARKER = 1994;
inline constexpr int32_t SCENE_PACK_MAX_NODES = 1024;
inline constexpr int32_t SCENE_PACK_MAX_NODE_CHILDREN = 128;
inline constexpr size_t SCENE_PACK_MAX_PROPERTY_TEXT = 4095;
inline constexpr int32_t SCENE_PACK_MIN_LIGHTMAP_EDGE = 4;
inline constexpr int32_t SCENE_PACK_MAX_LIGHTMAP_EDGE = 128;

struct MeshObject;
struct BoneTree;
// Frees a staged bone tree (boneTreeDelete).
struct PackBoneTreeDeleter {
    void operator()(BoneTree* tree) const;
};
// Frees a staged mesh (meshDelete).
struct PackMeshDeleter {
    void operator()(MeshObject* mesh) const;
};
using PackMesh = std::unique_ptr<MeshObject, PackMeshDeleter>;

// One record of the object-link block.
struct PackObjectLink {
    int32_t owner = 0;  // low 16 bits of the stored owner word
    int32_t kind = 0;   // 0 links between added objects, otherwise between world objects
    std::vector<int16_t> targets;
    std::vector<float> points;  // x, y, z per target
};

// Key-frame animation as the block stores it; the arrays hold the rows the block carries only.
struct PackAnimation {
    int32_t hasAnimation = 0, currentKey = 0, loopCount = 0, keyCount = 0, playSpeed = 10;
    std::vector<uint8_t> cutFlags;   // 2048 or 8192 bytes
    float settings[10] = {};         // setting 0, then settings 1 to 9
    std::vector<float> cameraKeys;   // per key: position, target, third vector (9 floats) and a float
    struct Row {
        float base[6] = {};     // position, rotation
        std::vector<float> keys;  // world: 7 floats per key; added: 11 (position, rotation, orientation, float)
    };
    std::vector<Row> world, added;
};

struct PackSettings {
    int32_t modelSettingA = -1, modelSettingB = -1, highQualityMode = 0, storedSettingA = 0, modelSettingC = 0;
    bool hasCameraX = false, hasCameraY = false, hasCameraZoom = false, hasStoredSettingB = false;
    int32_t cameraX = 0, cameraY = 0, storedSettingB = 0;
    float cameraZoom = 0;
    int32_t scriptSetting = 0;
    float modelSettingALevels[4] = {};
    uint8_t scriptSettingLevels[4] = {};
    int32_t visibilityLevels[4] = {};
    int32_t sceneId = 0;
    bool hasTargetCodes = false;
    int32_t targetCodeA = 27, targetCodeB = 35;
    bool plantsFlag = false;
};

struct PackSunAndSky {
    float sceneColour[4] = {}, sceneColour2[4] = {};
    float dayLightColour[3] = {}, sunSpare = 0, sunSpareGroup[4] = {};
    float sunDirection[3] = {};
    float multiVector[3] = {0, 10, 0};
    bool hasMultiVector = false;  // version 3 stores the whole vector; older ones set only y to 10
};

struct PackPlant {
    int32_t kind = 0;
    float parameters[9] = {};   // parameters 1 to 9
    int32_t parameter10 = 0;
    float parameters11to17[7] = {};
    int32_t blockA[5] = {}, blockB[5] = {};
    float position[3] = {};
    int32_t buildValue = 0;
};

// One light map: a cell of q x S / 4 texels a side (q the size code 1, 2 or 4; variants 1 and 2 store
// whole S x S maps, code 4), RGB or RGBA texels.
struct PackLightmap {
    int32_t sizeCode = 4;
    bool rgb = false;
    std::vector<uint8_t> texels;
};

// A world object of block 12: the mesh (name, placement, planes and planeCount, kind in
// renderFlags0, vertices, faces) and the record fields the mesh has no place for.
// What a summary parse keeps of an object's mesh once it is checked (the mesh itself is dropped).
struct PackMeshCounts {
    std::string name;
    int32_t vertices = 0, faces = 0, morphKeys = 0;
};

struct PackWorldObject {
    PackMesh mesh;     // null after a summary parse
    PackMeshCounts counts;  // a summary parse's only
    int32_t secondTexture = 0, smoothByTexture = 0, extraValue = 0;
    int32_t hasClippedBuffer = 0, kind = 0, hidden = 0;
    int32_t reflectionSteps[6] = {};
    float reflectionStepSizes[6] = {};
};

// An added object of block 13: the mesh (positions of key 0 when the object has morph keys; faces
// with texture, texture2 and faceByte; normals made) and the record's other fields.
struct PackAddedObject {
    PackMesh mesh;     // null after a summary parse
    PackMeshCounts counts;  // a summary parse's only
    int32_t objectStatus = 2, secondTexture = 0, kind = 0;
    bool envMapped = false;
    bool smoothBySlot = false;  // normals were made per texture slot (bit 0x10 of objectStatus)
    std::string text;  // the property text
    bool hasPlacement[4] = {};
    float placements[4][9] = {};  // position, rotation, scaling
    std::vector<std::vector<float>> morphKeys;  // per key: x, y, z per vertex
};

// A light of block 15: position, colour, attenuation and range, then the values older variants
// lack (their defaults as the block gives them).
struct PackLight {
    float slot[8] = {};
    int32_t sceneSwitch = 1;
    float falloff = 0.042f;
    int32_t values = 1;
};

// A bone tree of block 16 for one world object.
struct PackBoneTree {
    int32_t worldIndex = 0;
    int32_t boneSetting1 = 0, boneSetting2 = 0;
    int32_t enabled = 0;  // the section's own flag
    std::unique_ptr<BoneTree, PackBoneTreeDeleter> tree;
};

// The pivot nodes of block 17 for one world object; children are indices into the same list, each
// kept once.
struct PackNodeList {
    int32_t worldIndex = 0;
    struct Node {
        float pivot[3] = {};
        std::vector<int32_t> children;
    };
    std::vector<Node> nodes;
};

// World-object morph keys of block 18: per key x, y, z per vertex of the object.
struct PackMorphKeys {
    int32_t worldIndex = 0;
    std::vector<std::vector<float>> keys;
};

// An extra mesh of block 19 for an added object (normals made).
struct PackExtraMesh {
    int32_t addedIndex = 0;
    PackMesh mesh;
};

// Skinning data of block 20: four bone indices (as the variant gives them) and four weights per
// vertex of the world object.
struct PackBoneWeights {
    int32_t worldIndex = 0;
    std::vector<int16_t> indices;
    std::vector<float> weights;
};

// How an image of block 21 or 22 is stored: raw pixels, a PNG file image, a JPEG 2000 code
// stream, or (bumps) the height values unpacked from a packed blob.
enum class PackImageForm : uint8_t { Raw, Png, J2k, Packed };

struct PackTexture {
    int32_t slot = 0, slotTag = 0;
    uint8_t alphaPercent = 0, remapMode = 0;
    int16_t remapParam = 0;
    int32_t width = 0, height = 0;  // raw form only
    PackImageForm form = PackImageForm::Raw;
    std::vector<uint8_t> data;      // RGBA pixels or the encoded bytes
};

struct PackBump {
    int32_t slot = 0, width = 0, height = 0;
    PackImageForm form = PackImageForm::Raw;
    std::vector<uint8_t> data;  // height values, or the JPEG 2000 bytes
};

struct PackEmbeddedFile {
    std::string name;  // a base name
    std::vector<uint8_t> bytes;
};

// Point data of block 26: per vertex the normal and the colour (7 floats).
struct PackPointData {
    int32_t worldIndex = 0;
    std::vector<float> values;
};

// Where a block lies in the file: its number (1 to 26), first byte and length.
struct PackBlockSpan {
    int32_t number = 0;
    uint64_t offset = 0, bytes = 0;
};

// Everything a pack holds, in the form the loader applies.
struct ScenePackRecord {
    ScenePackProjectBlocks project;          // header and blocks 1 to 3
    std::vector<uint8_t> worldObjectLocked;  // block 4; empty when absent
    std::vector<PackObjectLink> links;       // block 5
    bool hasAnimation = false;               // block 6
    PackAnimation animation;
    bool hasSettings = false;                // block 7
    PackSettings settings;
    bool hasSun = false;                     // block 8
    PackSunAndSky sun;
    std::vector<PackPlant> plants;           // block 9
    // Block 10: one mesh per world object (positions, uv, light-map uv in chartUv, faces with
    // texture, tag, faceByte, faceByte2 and the light-map numbers in origin0 and origin1). The raw
    // form of old plain files is read and dropped: then only the count is kept.
    std::vector<PackMesh> geometry;
    int32_t geometryCount = 0;
    int32_t lightmapEdge = 0;                // block 11: S; 0 when absent
    bool lightmapsCleared = false;           // a count of 0: the loader clears both header versions
    std::vector<PackLightmap> lightmaps;
    std::vector<PackWorldObject> worldObjects;  // block 12
    std::vector<PackAddedObject> addedObjects;  // block 13
    std::vector<uint8_t> addedFlags;            // block 14; empty when absent
    std::vector<PackLight> lights;              // block 15
    std::vector<PackBoneTree> boneTrees;        // block 16
    std::vector<PackNodeList> nodeLists;        // block 17
    std::vector<PackMorphKeys> worldMorphKeys;  // block 18
    std::vector<PackExtraMesh> extraMeshes;     // block 19
    std::vector<PackBoneWeights> boneWeights;   // block 20
    std::vector<PackTexture> textures;          // block 21
    std::vector<PackBump> bumps;                // block 22
    std::vector<uint8_t> legacyBlock;           // block 23, unpacked
    std::vector<PackEmbeddedFile> embeddedFiles;  // block 24
    bool hasSlotColours = false;                // block 25
    std::vector<uint32_t> slotColours;
    bool hasPointData = false;                  // block 26
    int32_t pointCloudSize = 0;
    std::vector<PackPointData> pointData;
    // Offset of the first byte no block read; bytes after it are not part of any block.
    uint64_t parsedEnd = 0;
    std::vector<PackBlockSpan> blocks;  // the blocks present, in file order
};

// One object record from an inflated per-object section, as an object-load job parses it: variant 1
// the PACK added-object record, 0 the plain one, 22 an extra mesh (into `extra`). The header fields
// the record consults come from `header` (settingsVersion, addedPropertyTexts, packMode,
// addedFaceExtras, addedStatus). The finish step (normals) runs on a record that parsed. False with
// a message when the record does not hold or the variant is none of these.
struct PackObjectRecord {
    PackAddedObject added;
    PackMesh extra;
};
bool scenePackParseObjectRecord(const uint8_t* bytes, size_t size, const ScenePackHeader& header, int32_t variant,
                                PackObjectRecord* out, std::string* error);

// An embedded file's stored name: a base name, not empty, not "." or "..", at most 1023 bytes.
bool scenePackEmbeddedNameValid(const std::string& name);

// A pack's parse and its decode charge scenePackMemoryBudget() (foundation/memory_budget.h) with
// what they may ask for (inflated sections, mesh arrays and the pixels encoded textures announce in
// their headers; the objects stored one to a section are all added up from their announced counts
// before the first is inflated, the rest as they are met and before each allocation). A pack past it
// is refused with the block and offset named, as for other oversized counts.

// Called on the loading thread as a load goes on: before each block and object section the reader
// meets (with the fraction of the pack read so far) and within the load's long steps (with the
// step's fraction done); as often as the load likes, so the watch keeps its own pace. The player
// looks at its window's quit, F12 and Escape there and shows the loading screen.
extern void (*scenePackLoadWatch)(float fraction);
// True once the user asked the player to quit (a signal, the window's quit, F12 or Escape): a parse
// or a load under way gives up with SCENE_PACK_STOPPED.
bool scenePackLoadStopped();
inline constexpr const char* SCENE_PACK_STOPPED = "was not loaded: the load was stopped.";

// Parses a pack image in memory; `name` is the file name the messages give. False with one message
// naming the file, the block and the byte offset in *error when the pack is refused.
bool scenePackParseMemory(const uint8_t* bytes, size_t size, const char* name, ScenePackRecord* out,
                          std::string* error);
// The same from a file (regular files only), or from the memory image set by
// scenePackSetMemorySource; `path` then only names the pack in messages.
bool scenePackParse(const char* path, ScenePackRecord* out, std::string* error);
// The same check of every block, for reports that read counts only: each world and added object's
// mesh (and an added object's morph keys) is dropped as soon as the object is checked, leaving its
// name and counts in `counts`, so the parse holds about one object per job at a time.
bool scenePackParseSummary(const char* path, ScenePackRecord* out, std::string* error);

// Makes the pack readers (scenePackParse and scenePackReadProjectBlocks) take their bytes from
// `size` bytes at `bytes` (a loaded embedded pack) instead of a file; null selects files again. The
// image must stay alive while it is set. Process-wide: one load at a time.
void scenePackSetMemorySource(const uint8_t* bytes, size_t size);
