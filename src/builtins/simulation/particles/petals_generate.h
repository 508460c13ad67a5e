#pragma once

// Fire over the scene: every triangle of the current scene's world objects, added objects and clones
// (names beginning "NAV" excepted) sampled on a regular grid, a Fire, FireBlend or FireLapse particle
// emitted at each sample. Rewrites the sampled meshes' face tags and working positions (and, for
// clones given a per-vertex function, their world positions and marks).

#include "foundation/maths/vec.h"

#include <cstdint>

struct CompiledFunction;
struct MeshObject;
struct PetalsSystem;
struct SceneContext;

struct PetalsGenerateSettings {
    Vec3 colour;
    int32_t option;   // 0, -1 Fire; 1 Fire by texture; -2, 2 FireBlend; -3, 3 FireLapse; else nothing
    int32_t texture;  // of the emitted particles
};

// The per-vertex function of generation (the scene library's setting); null for none. Its source
// is installed by the library that keeps the setting; until then there is none.
extern CompiledFunction* (*petalsVertexFunctionSource)();

// Samples the faces whose tag is not 0, from the working positions (position2).
void petalsFillFaces(PetalsSystem* system, SceneContext* scene, const MeshObject* mesh, float density,
                     const PetalsGenerateSettings& settings);
// Samples every face of the scene into the system (already reset by the caller).
void petalsGenerateScene(PetalsSystem* system, SceneContext* scene, float density, const PetalsGenerateSettings& settings);
