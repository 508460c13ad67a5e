#pragma once

// Procedural plants: the plant model (up to ten levels, each a mesh and a vertex buffer with a texture
// slot), the plant description it is built from, the plant random table and cursor, the model's
// set-up, sharing and release, and its drawing with the four plant effects. Generation is in
// vegetal_generate.h.

#include <cstdint>

#include "foundation/maths/vec.h"
#include "scene/lighting/zone_links.h"

struct EffectBuffer;
struct MeshBuilder;
struct MeshObject;
struct MetaballField;
struct RenderDevice;

inline constexpr int32_t VEGETAL_LEVELS = 10;
inline constexpr int32_t VEGETAL_RANDOM_SIZE = 1000;

// A draw "+1" or "+10" returns values[position] and moves position on by 1 or 10, modulo size.
struct VegetalRandom {
    const int32_t* values = nullptr;
    int32_t size = 0;
    int32_t position = 0;
};

// The one plant random cursor over the 1000 values of the plant random table.
VegetalRandom* vegetalRandomTable();
int32_t vegetalRandomDraw(VegetalRandom* random, int32_t step);

struct VegetalDescription {
    int32_t lastLevel = 0;      // N: levels 0 .. N are built, N is the leaf level
    float extraValue = 0.0f;    // compared, not used by the generator
    float childLength = 0.0f;   // a child is this times as long as its parent
    float radiusRatio = 0.0f;   // branch radius per unit of length
    float branching = 0.0f;     // children: int(branching x 5) + 1, x 2 before the leaves
    float leafSize = 0.0f;      // half-size of a leaf square; no leaves unless above 0
    int32_t sides = 0;          // side count of the full model's cones
    int32_t spread = 0;         // +- degrees of the children's rotation
    float startFraction = 0.0f; // children start between this fraction of the parent and its end
    VegetalRandom* random = nullptr;
    int32_t bodyDepth = 0;      // levels below it get bodies, deeper ones crossed leaves
    float twist = 0.0f;         // twist steps of an organic trunk: twist x 10 + 1
};

struct VegetalModel {
    int32_t shared = 0; // 1: the level meshes and buffers belong to another model
    RenderDevice* device = nullptr;
    MeshObject* levelMeshes[VEGETAL_LEVELS] = {};
    EffectBuffer* levelBuffers[VEGETAL_LEVELS] = {};
    MeshBuilder* levelBuilders[VEGETAL_LEVELS] = {};
    const VegetalDescription* description = nullptr;
    int32_t levelTextures[VEGETAL_LEVELS] = {};
    int32_t levelParamsB[VEGETAL_LEVELS] = {};
    int32_t vertexTotal = 0, faceTotal = 0;
    Vec3 position{0, 0, 0};
    MeshObject* extraMesh = nullptr;
    int32_t blendMode = 0;
    float distortAngles[3] = {0, 0, 0};
    Vec3 leafBoundsMin{100000, 100000, 100000}, leafBoundsMax{-100000, -100000, -100000};
    Vec3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
    int32_t lastLevelOnly = 0;
    MetaballField* trunkField = nullptr;
    int32_t organicTrunk = 1;
    // Kept for the scene: the pack record's build value, the light box, and the description a scene
    // plant was made from (the model's description points here unless set otherwise).
    int32_t buildValue = 0;
    PlantLightBox lightBox{{100000, 100000, 100000}, {-100000, -100000, -100000}, {0, 0, 0}, 0};
    VegetalDescription ownDescription;
};

void vegetalSetParamBlockA(VegetalModel* model, int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
void vegetalSetParamBlockB(VegetalModel* model, int32_t b0, int32_t b1, int32_t b2, int32_t b3, int32_t b4);
void vegetalSetBuildMode(VegetalModel* model, int32_t mode);
// 1 when the ten shape fields and the sizes are equal (the cursor and twist are not compared).
int32_t vegetalParamsEqual(const VegetalDescription* a, float sizeA, const VegetalDescription* b, float sizeB);
// The model shows the source's meshes, buffers, textures, second block and boxes.
void vegetalModelShare(VegetalModel* model, const VegetalDescription* description, const VegetalModel* source);
// Shared: the pointers are cleared; else the buffers and meshes are freed. Then shared = 0.
void vegetalModelFree(VegetalModel* model);
// Levels 0 .. lastLevel's meshes (cleared only when shared) and the extra mesh.
void vegetalLodSetFree(VegetalModel* model);

// The four plant effects, made once on first use on the given device and kept; trunk, leaves, trunk
// blend, leaves blend.
EffectBuffer* vegetalEffect(RenderDevice& device, int32_t which);
const char* vegetalEffectText(int32_t which);
void vegetalEffectsRelease();

void vegetalDraw(VegetalModel* model, const Vec3& camera, const Vec3& lightDirection, const Vec3& ambient,
                 const Vec3& colour);
void vegetalDrawDefault(VegetalModel* model, const Vec3& camera, const Vec3& lightDirection);
