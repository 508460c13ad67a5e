#pragma once

// Fur over the focused world object: small strand meshes, each tilted at random and leaning along a
// direction, merged into one added object "FUR" per direction. The shared random table is not
// rewound, so repeated lines continue its sequence.

#include <cstdint>

#include "foundation/maths/vec.h"

struct MeshObject;
struct RzLine;
struct SceneContext;

// The fur words that keep their value from line to line (a word that does not parse keeps it).
struct FurParameters {
    Vec3 direction{0, 0, 0};
    int32_t extraA = 100, extraB = 100; // read and passed on, no effect
    int32_t density = 100;
    int32_t width = 100, height = 100;
};
extern FurParameters furParameters;

// The "FUR" object from the scene's focused world object, appended to its added table (a full table
// takes nothing); the focus is unchanged.
void genBuildFur(SceneContext* scene, MeshObject* strand, Vec3 direction, int32_t extraA, int32_t extraB,
                 int32_t density, int32_t unused, int32_t texture);

// PLUME and PLUME4 lines: one direction, or side, -side, direction, -direction.
bool genFurCommand(RzLine& line);
