#pragma once

// Constants and one-line helpers that several of the render's passes use alike: one definition, so
// the passes cannot drift apart and the library's files can compile together.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "device/state_switcher.h"
#include "foundation/maths/vec.h"
#include "scene/scene_context.h"

struct RenderDevice;

inline constexpr double PI = 3.14159265358979323846;

// An entry of an effect table that names no effect.
inline constexpr int32_t NO_EFFECT = -1;
// The ambient context number that switches an object's ambient draw off.
inline constexpr int32_t NO_AMBIENT_DRAW = 666;
// At most this many blur rings around a reflecting plane's image.
inline constexpr int32_t MAX_BLUR_RINGS = 256;

// Each (kind, value) of the list handed to the device in order.
inline void setDeviceStates(RenderDevice& d, std::initializer_list<std::pair<int32_t, int32_t>> list)
{
    for (const auto& [kind, value] : list) devSetState(d, kind, value);
}

inline Vec3 colourOf(const float* c) { return {c[0], c[1], c[2]}; }

// An object count cut to the scene's tables, and whether an index lies inside them.
inline int32_t clampObjectCount(int32_t n) { return std::clamp(n, 0, SCENE_OBJECTS); }
inline bool inObjectTable(int32_t i) { return i >= 0 && i < SCENE_OBJECTS; }
