#pragma once

// The effect draws' kinds: each one's geometry and effect, made on its first call.

#include <cstdint>

struct EffectBuffer;

inline constexpr int32_t FX_BUBBLE = 0, FX_SMOKE = 1, FX_SHOCK_WAVE = 2, FX_RIBBON = 3, FX_KINDS = 4;
inline constexpr int32_t FX_RIBBON_POINTS = 64;

struct FxKind {
    EffectBuffer* geometry = nullptr;
    EffectBuffer* effect = nullptr;
};
extern FxKind fxKinds[FX_KINDS];

// The four effect texts.
extern const char* const FX_BUBBLE_EFFECT;
extern const char* const FX_SMOKE_EFFECT;
extern const char* const FX_SHOCK_WAVE_EFFECT;
extern const char* const FX_RIBBON_EFFECT;

// Deletes a buffer the device may still hold as its draw effect or geometry, and forgets it.
void fxBufferRelease(EffectBuffer*& buffer);
// Every kind's buffers released (run teardown; the next call builds them again).
void fxKindsRelease();
