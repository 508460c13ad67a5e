#pragma once

// Reading meshes made by outside modelling tools: "3Dv1.0", "MORPH" ("B!"), "OBJ94" and the chunked
// "3Dv1.1". Everything lands in the one ModelLoader; the model objects code turns its nodes into
// placed meshes and textures. Files are outside input: counts, indices, strings and chunk bodies are
// checked against the bytes, and a load that fails leaves the loader exactly as it was.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/maths/mat4.h"
#include "foundation/maths/quat.h"
#include "foundation/maths/vec.h"

struct MeshObject;

enum class ModelFormat { None, V10, Morph, Obj94, V11 };

inline constexpr int32_t MODEL_MAX_INFLUENCES = 32;

// One key of a node's key-frame animation; a part is present once set.
struct ModelKey {
    int32_t number = 0;
    bool hasRotation = false;
    bool hasPosition = false;
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 position{0.0f, 0.0f, 0.0f};
};

// The skin of one vertex of a skinned mesh.
struct ModelSkinRecord {
    int16_t count = 0;
    Vec3 offsets[MODEL_MAX_INFLUENCES];
    float weights[MODEL_MAX_INFLUENCES];
    int16_t positionBones[MODEL_MAX_INFLUENCES];
    int16_t normalBones[MODEL_MAX_INFLUENCES];
};

struct ModelNode {
    int32_t id = 0;
    std::string name;
    bool hasName = false;
    int32_t flags = 0;        // 2: pivot form, 4: skinned, 8: no geometry
    int32_t parentId = -1;    // 0 and -1: no parent
    MeshObject* mesh = nullptr;  // owned
    std::vector<ModelKey> keys;  // in the order first named
    // The mesh record has no room for skin weights, so they stay with the node (one per vertex).
    std::vector<ModelSkinRecord> skin;
    Mat4 layers[12];
    Vec3 position{0.0f, 0.0f, 0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f, 1.0f, 1.0f};
    Vec3 pivotPosition{0.0f, 0.0f, 0.0f};
    Quat pivotRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 pivotScale{1.0f, 1.0f, 1.0f};
    int32_t info0 = 0, info1 = 0;
    int32_t level = 0;
    int32_t animValue = 0;
    int32_t frameCount = 0;
    uint8_t textured = 0;
    Vec3 extra[4] = {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}};

    ModelNode();
    ~ModelNode();
    ModelNode(const ModelNode&) = delete;
    ModelNode& operator=(const ModelNode&) = delete;
};

// The 52 bytes of a "MAT_" chunk.
struct ModelMaterial {
    int32_t unused0 = 0;
    int32_t texture = -1;   // index into textures, -1 none
    int32_t texture2 = -1;
    int32_t unused1 = 0;
    Vec3 colourA{0, 0, 0}, colourB{0, 0, 0}, colourC{0, 0, 0};
};

struct ModelTexture {
    int32_t id = 0;
    std::string fileName;
    int32_t textureNumber = 0;
    uint8_t hasAlpha = 0;
    int32_t valueA = 8, valueB = 8;
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    Mat4 matrix;  // identity; its first two rows transform texture coordinates
    ModelTexture();
};

// What one file adds to the loader; a load works on a copy and keeps it only when it succeeds.
struct ModelContents {
    std::vector<ModelMaterial> materials;
    std::vector<ModelTexture> textures;
    std::vector<std::unique_ptr<ModelNode>> nodes;  // in the order first named
    int32_t info[3] = {0, 0, 0};
};

struct ModelLoader : ModelContents {
    void* device = nullptr;
    int32_t placeholderTexture = 0;
    uint8_t options[3] = {1, 1, 1};
    char ownerName[128] = {};
    ModelFormat format = ModelFormat::None;  // of the last load; None when it failed
    std::string message;  // why the last load failed; empty after a load that succeeded
};
const char* modelFormatName(ModelFormat format);  // "3Dv1.0", "MORPH", "OBJ94", "3Dv1.1"

ModelLoader& modelLoader();  // the one static loader

// Recognition: "3Dv1.0" at 0, "B!" at 0, "3Dv1.1" at 3, else "OBJ94". The caller learns the result
// from the nodes, loader.format and loader.message (a failed load leaves the contents as they were).
void model3dLoadFile(ModelLoader& loader, const char* path);
ModelFormat model3dLoadMemory(ModelLoader& loader, const uint8_t* data, size_t size);
ModelFormat model3dRecognise(const uint8_t* data, size_t size);
// One reader on bytes in memory, whatever they start with (the chunked one checks its magic).
bool model3dReadFormat(ModelLoader& loader, ModelFormat format, const uint8_t* data, size_t size);

ModelNode* modelNodeFind(ModelContents& contents, int32_t id);
ModelNode* modelNodeFindOrAdd(ModelContents& contents, int32_t id);
ModelKey* modelKeyFindOrAdd(ModelNode& node, int32_t number);
void modelTextureAppend(ModelContents& contents, const ModelTexture& texture);
// By position, clamped to the first and last entries; null when the list is empty.
ModelMaterial* modelMaterialAt(ModelContents& contents, int32_t index);
ModelTexture* modelTextureAt(ModelContents& contents, int32_t index);
void model3dSetOption(ModelLoader& loader, int32_t option, int32_t value);
