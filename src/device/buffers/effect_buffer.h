#pragma once

// EffectBuffer: one vertex buffer (with its index buffer, morph-key buffers and CPU copies) together
// with the effect that draws it. Every built-in effect, script effect, per-object buffer and device
// batch is one of these. This header holds the record and its constructor only; the operations come
// with the device's buffer, effect and draw code. The graphics objects are the back end's, behind one
// pointer, so the record is the same in every program.

#include <cstdint>

#include "foundation/lists/linked_list.h"
#include "foundation/maths/vec.h"

struct RenderDevice;
struct ShaderTranslator;
struct CompiledEffect;
struct EffectParam;  // a parameter of a compiled effect
struct EffectTechnique;
struct EffectBufferBackend;  // the back end's members

inline constexpr int32_t EFFECT_SAMPLER_SLOTS = 18;
inline constexpr int32_t EFFECT_NO_BUILTIN = -666;

inline constexpr int32_t EFFECT_LAYOUT_CODES = 48;  // vertex format codes 0..47

struct EffectBuffer {
    uint64_t deviceWords[4] = {};
    int32_t formatFlags = 0;    // vertex-format flag bits; 0x4000 once an effect is attached or shared
    int32_t vertexCapacity = 0;
    int32_t indexCapacity = 0;  // 3 per triangle, 32-bit indices
    EffectBuffer* companion = nullptr;     // owned; released (not deleted) with this one
    EffectBuffer* lodAlternate = nullptr;  // drawn instead while level of detail is on; released with this one
    EffectBuffer* effectSource = nullptr;  // whose effect this one shares (sharesEffect 1)
    int32_t stride = 0;                    // bytes per vertex
    int32_t fieldOffset1 = 0;              // added inside a vertex by the colour and uv setters
    int32_t fieldOffset2 = 0;              // added by the normal setter
    int32_t baseFormat = 0;                // low four bits of formatCode
    uint8_t mapState = 0;
    int32_t vertexCount = 0;  // drawn by the next draw
    int32_t indexCount = 0;
    int32_t formatCode = 0;   // vertex format 0..10, +32 for skinned layouts
    // Face groups, 48-byte records: groups.first / last are the head and tail, walk the group being
    // drawn, count the group count, cursorIndex the group being built (-1 none).
    LinkedList<ListRecord48> groups;
    uint64_t groupWord = 0;
    Vec3 cameraVector = {};    // camera position last sent as CAMERA
    int32_t lightNumber = -1;  // light slot of single-light draws (stencil volumes), -1 none
    int32_t* adjacency = nullptr;  // four values per entry; owned
    int32_t* adjacencyFaces = nullptr;
    ShaderTranslator* translator = nullptr;  // owned unless shared
    RenderDevice* device = nullptr;
    char* samplerNames[EFFECT_SAMPLER_SLOTS] = {};  // owned copies
    int32_t lights[3] = {};  // light slots of the three-light path (bump effects)
    int32_t mappedKey = -1;  // morph-key vertex buffer currently mapped
    float interpolant = 0.0f;
    int32_t sharesEffect = 0;
    uint8_t stateByte1 = 0;
    int32_t indexed = 0;
    int32_t edgeCount = 0;
    int32_t keyFrom = -1;  // morph keys blended; negative: the base vertex buffer
    int32_t keyTo = 0;
    uint8_t drawEnable = 1;
    int32_t builtinId = EFFECT_NO_BUILTIN;  // built-in effect number, or a script effect's context kind
    char name[32] = {};                     // a script effect's own name: its file (last 31 characters) or source
    int32_t lastLight = 0;
    uint8_t stateByte2 = 0;
    uint8_t allocated = 0;
    uint8_t spotContextMark = 0;
    int32_t receivesLights = 0;
    uint8_t usesValueCoef = 0;
    int32_t allocWord = 0;
    float viewProj[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    void* ownedList = nullptr;
    int64_t ownedListCount = 0;
    int32_t listCount = 0;
    int32_t listIndex = -1;
    uint64_t listWord = 0;

    // Members only the device code names.
    uint8_t grouped = 0;     // built with face groups
    uint8_t layered = 1;     // some group has a layer other than 0
    float varValue = 0.0f;   // written by the stencil-volume passes
    Vec3 lightDirection = {};
    int32_t capFirstVertex = 0;
    int32_t capFirstTriangle = 0;
    // Buffers holding this buffer's shared effect (its owner and every sharer), kept on the heap while
    // any holds it; null while the effect was never shared. The last holder frees the effect.
    int32_t* effectHolders = nullptr;

    int32_t translatorOptions[2] = {};  // the two FSR source flags copied into a new translator
    CompiledEffect* compiledEffect = nullptr;  // owned unless shared
    EffectTechnique* technique = nullptr;
    uint8_t* vertexCursor = nullptr;  // mapped memory while a map is open
    uint32_t* indexCursor = nullptr;
    uint8_t* cpuVertices = nullptr;   // vertexCapacity x stride
    int32_t* cpuIndices = nullptr;
    uint8_t** keyVertices = nullptr;  // one block per morph key
    int32_t keyCount = 0;
    // The GPU buffers and input layouts; null until the back end makes the first of them, and again
    // once the storage is released.
    EffectBufferBackend* backend = nullptr;
    EffectParam* samplerVariables[EFFECT_SAMPLER_SLOTS] = {};
    // Per first byte of a parameter name: the one vector or matrix parameter starting with it, else null.
    EffectParam* vectorIndex[256] = {};
    EffectParam* matrixIndex[256] = {};
};

// Gives the record its defaults and returns it. Allocates nothing; run only on a fresh record (what an
// earlier life of it owned is not released).
EffectBuffer* constructEffectBuffer(EffectBuffer* buffer);
