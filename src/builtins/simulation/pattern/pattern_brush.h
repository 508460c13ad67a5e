#pragma once

// The brush built-ins' share of the brush state: the face and world point of the last pick, and
// the engine they hand an application to.

#include "foundation/maths/vec.h"

#include <cstdint>

struct SceneContext;

struct BrushPick {
    int32_t face = -1;
    Vec3 pointer{0.0f, 0.0f, 0.0f};
};
extern BrushPick brushPick;

// The brush engine an application goes to (the modelling tools' brushApplyToAdded); tests put a
// recorder in its place.
using BrushEngine = void (*)(SceneContext* scene, int32_t object, int32_t face, Vec3 p);
extern BrushEngine brushEngine;
