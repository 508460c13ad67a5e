#pragma once

// Clone slots: further copies of an object drawn without geometry of their own; the same record
// serves the prop impostors. Reset and construction values here; the clone passes use the rest.

#include <cstdint>

struct PhysicsBody;
struct SceneContext;

inline constexpr int32_t SCENE_CLONE_SLOTS = 16384;

struct CloneSlot {
    float position[3];
    float rotation[3];         // Euler angles
    float scale[3];
    float offset[3];
    uint8_t active;            // set when a source is assigned
    uint8_t visible;
    int16_t source;            // -1 none
    uint8_t sourceKind;        // 0 world, 1 world as morph, 2 added, 3 added as morph
    uint8_t castsShadow;
    int16_t keyA, keyB;
    float tPair;
    int16_t keyC, keyD;
    float t2;
    float t;
    uint8_t blended;
    uint8_t pivotFlags;
    uint8_t onGround;
    int16_t shader, shadowShader;  // -1 none
    void* shaderFunction;
    void* shadowShaderFunction;
    void* preShaderFunction;
    void* preShaderShadowFunction;
    void* generateFunction;
    void* registeredMethod;
    float worldMatrix[16];
    // Owned (malloc): one 4 x 4 matrix per bone, the clone's own bone matrices (written by the pivot
    // built-ins, or by a deformable from its bodies).
    void* pivots;
    int16_t tag;
    // A deformable clone: its first bone prop (added object) and its deformable number. The clone
    // stays deformable once made so (the reset leaves these three).
    int16_t firstBoneProp, deformableNumber;
    uint8_t deformable;
    uint8_t visibleFlag;
    uint8_t inEnviroPass;
    uint8_t onlyShadow;
    uint8_t shadowVisible;     // the scene pass: a sphere of 2.5 x the source radius is in view
    float forceDraw;
    float vsParam[4], psParam[4];
    int32_t values[4];
    float floatValues[4];
    int64_t param;
    float occlusion;
    float occlusionSecond;     // -1 at construction and reset
    float occlusionVector[3];
    float occlusionLast;
    float height;              // 1.5
    PhysicsBody* body;         // owned
};

// Construction values: identity matrix, visible, height 1.5, in the environment pass, no shaders,
// second occlusion value -1, everything else 0 or null.
void propImpostorInit(CloneSlot* record);
// A clone slot as the scene's construction leaves it: the impostor defaults, then a reset slot's
// values (the table of a scene's slots is made with it when first used).
void cloneSlotFirstState(CloneSlot* record);
// Releases a clone's or impostor's body: collision trees, scratch, attached mesh; then deletes it.
void cloneBodyRelease(PhysicsBody* body);
// The settings a bind starts from, whether the slot is reset or a secondary scene rebinds it: shadow
// cast on, keys and blends 0, no pose mode, palette use or ground mark, no shaders and none of the
// five draw functions (the method stays), visibility mode 0, parameters, values and own sphere 0.
void cloneClearSettings(CloneSlot* record);
void clonesResetSlot(SceneContext* scene, int32_t n);
// Matrices the clone's own bone palette holds (0 without one).
int32_t clonePivotCount(const CloneSlot* record);
void clonesResetAll(SceneContext* scene);
// Rows [0, rows) may hold bound slots from now on (SceneContext::cloneRowsBound).
void clonesNoteBound(SceneContext* scene, int32_t rows);
// The clone count after rows [0, count) were written whole (from a file, a bank, a saved view).
void clonesSetBoundCount(SceneContext* scene, int32_t count);
