#pragma once

// How the engine talks to an EffectBuffer's compiled effect: taking a new effect into the buffer with
// its first-initial tables, constants by name (floats, vectors, points, matrices, array elements, the
// camera products), textures bound to named textures of the effect, the 18 named sampler slots, and
// neutral values for every declared constant. Callers set fixed names whether or not the effect
// declares them; a name it lacks is ignored. Every setter does nothing while the buffer has no effect.
//
// Vector and matrix setters look first at the entry for the name's first byte, which holds the one
// vector (or matrix) parameter whose initial no other constant or pixel vector shares, and use it
// without comparing the rest of the name ("WORLDVIEW" writes WORLD when W is unique); otherwise the
// parameter is found by exact name.

#include <cstdint>

#include "device/buffers/effect_buffer.h"

// Takes a compiled effect (already in buffer.compiledEffect when effect is null) into the buffer: its
// technique, the first-initial tables built from the buffer's translator, and the ready flag 0x4000.
void devBufferTakeEffect(EffectBuffer& buffer, CompiledEffect* effect);

void devBufferSetFloat(EffectBuffer& buffer, const char* name, float v);               // (v, v, v, 0)
void devBufferSetVector(EffectBuffer& buffer, const char* name, const Vec3& p);        // (p, 0)
void devBufferSetPoint(EffectBuffer& buffer, const char* name, const Vec3& p);         // (p, 1)
void devBufferSetVector3f(EffectBuffer& buffer, const char* name, float x, float y, float z);
void devBufferSetVector4f(EffectBuffer& buffer, const char* name, float x, float y, float z, float w);
void devBufferSetVector4(EffectBuffer& buffer, const char* name, const float* v);
// Element a of a vector array = (p, 0).
void devBufferSetVectorArray(EffectBuffer& buffer, const char* name, int32_t a, const Vec3& p);
void devBufferSetMatrix(EffectBuffer& buffer, const char* name, const float* m);
void devBufferSetMatrixArray(EffectBuffer& buffer, const char* name, int32_t a, const float* m);

// The device's current matrices (the buffer's device, else the program's): world; view x projection
// (also stored in buffer.viewProj, even when the effect lacks the name); the same without the copy;
// world x view x projection.
void devBufferSetWorld(EffectBuffer& buffer, const char* name);
void devBufferSetViewProj(EffectBuffer& buffer, const char* name);
void devBufferSetViewProjTex(EffectBuffer& buffer, const char* name);
void devBufferSetWorldViewProj(EffectBuffer& buffer, const char* name);

// Texture n of the current store (nothing for an empty slot), or secondary surface ~n for n < 0, to
// the named texture. For n >= 0 also the size vector (w, h, 1/w, 1/h) of the texture: SIZEDESTZ in
// tiled mode and SIZEDEST0 with the first FSR source, when name is the texture pass 0 binds to
// sampler 0; SIZEDEST1 with the second FSR source, when name is the one bound to sampler 1.
void devBufferSetTexture(EffectBuffer& buffer, const char* name, int32_t n);
// The same for a vertex-shader texture, without size vectors.
void devBufferSetVsTexture(EffectBuffer& buffer, const char* name, int32_t n);
// Atlas page n of the light-map atlas store (no view for an empty page); nothing for n < 0.
void devBufferBindTexture(EffectBuffer& buffer, const char* name, int32_t n);

// Names sampler slot k (0 to 17; others are ignored) with an owned copy of name and resolves it in
// the buffer's effect. A null name does nothing.
void devBufferSetSampler(EffectBuffer& buffer, const char* name, int32_t k);
// Slots 1 to 17 lose their names and parameters; slot 0 stays.
void devBufferClearSamplers(EffectBuffer& buffer);

// Identity into every declared vertex matrix (each element of an array), zero into every vertex
// vector and pixel vector; DWORDs are left alone.
void devBufferDefaultConstants(EffectBuffer& buffer);
