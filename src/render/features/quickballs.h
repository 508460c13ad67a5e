#pragma once

// The volumetric balls: a cloud of up to 65,536 balls drawn in one call as a soft, lit volume. The
// density pass splats each ball's falloff sprite additively into the density map (secondary surface
// 6); the final pass draws each visible ball as a screen quad whose pixels turn the density
// gradient into a normal, light it and look the colour texture up bent by it.

#include "foundation/maths/vec.h"

#include <cstdint>

struct EffectBuffer;

struct QuickBall {
    float x, y, z, radius;
};
inline constexpr int32_t QUICKBALL_CAPACITY = 65536;
inline constexpr int32_t QUICKBALL_QUADS = 64;
inline constexpr int32_t QUICKBALL_FALLOFF_TEXTURE = 1030;
inline constexpr int32_t QUICKBALL_FALLOFF_SIZE = 512;
inline constexpr int32_t DENSITY_TARGET = 50044;

extern QuickBall quickballTable[QUICKBALL_CAPACITY];
extern int32_t quickballCount;
extern Vec3 quickballBoundsMin, quickballBoundsMax;

struct QuickballSettings {
    float derivate = 0.0f;
    float mapping = 0.0f;
    float param = 0.0f;
    float scale = 1.0f;
    int32_t sprite = -1;     // the density sprite; negative: the falloff texture
    float lum = 0.15f;
    float addFactor = 1.0f;
    uint8_t silhouette = 1;  // 1: the density pass runs
    uint8_t zFight = 0;      // 1: balls behind added objects are hidden
    int32_t diffuse = 0;     // non-zero: corner colours on the quads
    int32_t drawMode = 0;    // 0 plain, 1 smoke, 2 cloud, -1 - k the scene's script effect k
    EffectBuffer* blackEffect = nullptr;
    EffectBuffer* blackMorphEffect = nullptr;
};
extern QuickballSettings quickballSettings;

// Appends a ball (the bounds follow); -1 on a full table, else 0.
int32_t quickballAdd(float x, float y, float z, float radius);
int32_t quickballAddV(const Vec3& p, float radius);
// The physics variants' append: the bounds stay; false on a full table.
bool quickballAppendParticle(const Vec3& p, float radius);
// Count 0, derivate 0.0075, mapping 0.35; the plain reset also param 0 and the bounds emptied.
void quickballReset();
void quickballResetAndMore(float value);
void quickballSetup(float derivate, float mapping);
void quickballSetupAndMore(float derivate, float mapping, float param);
// The scene's script effect shd (or the built-in black effect when shd < 0 or its slot is empty).
void quickballSetShaderBlack(int32_t shd);
void quickballSetShaderBlackMorph(int32_t shd);

// Builds the draw resources on its first call, rebuilds the falloff texture when it vanished, and
// puts the built-in black effects back.
void quickballCreateEffects();
// The ball table drawn with colour texture nt, alpha and light direction.
void renderQuickballs(int32_t nt, float alpha, const Vec3& light);
// The draw built-ins: the mode set, the set-up made, the balls drawn; 0. The owner form: -1 for a
// shader outside 0-63, 0 without drawing for an empty slot.
int32_t quickballDrawMode(int32_t mode, int32_t nt, const Vec3& light, float alpha);
int32_t quickballOwnerDraw(int32_t nt, const Vec3& light, float alpha, int32_t shader);

void quickballAddQuad(const Vec3& light, float sw, float sh, float dw, float dh, float z, float left, float top,
                      float width, float height);
void quickballFlush(const Vec3& light);
bool quickballObjectNearBalls(int32_t k);
// The visible list between lo and hi (inclusive) sorted nearest first.
void quickballSortByDepth(int32_t lo, int32_t hi);
// The visible list of the last draw (index and view depth) and its length.
const int32_t* quickballVisibleIndices();
const float* quickballVisibleDepths();
int32_t quickballVisibleCount();

// The five effect texts.
extern const char* const QUICKBALL_PLAIN_EFFECT;
extern const char* const QUICKBALL_SMOKE_EFFECT;
extern const char* const QUICKBALL_CLOUD_EFFECT;
extern const char* const QUICKBALL_BLACK_EFFECT;
extern const char* const QUICKBALL_BLACK_MORPH_EFFECT;

// The quad buffer (null before the set-up), its last alpha, and a watcher told the quads of each
// final draw.
const EffectBuffer* quickballQuadBuffer();
float quickballLastAlpha();
using QuickballDrawObserver = void (*)(int32_t quads);
extern QuickballDrawObserver quickballDrawObserver;

// Run start: lum 0.15, addFactor 1.0 and the set-up.
void quickballRunStart();
// The device resources released (made again by the next set-up).
void quickballRelease();
