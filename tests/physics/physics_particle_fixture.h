#pragma once

// Kernel values are large (24 / (pi h^4)), so the viscosity and pressure factors are small: the SPH
// terms are applied in every sub-iteration and larger factors overshoot.
// A box of five planes (floor at y = 0, walls at x, z = +-half) filled with a lattice of particles.

#include <cstdint>

#include "physics/collision/physics_planes.h"
#include "physics/particles/physics_particles.h"
#include "physics/physics_world.h"
#include "physics_step_fixture.h"

inline void buildParticleBox(StepWorld& s, int32_t side, float spacing = 0.1f, float half = 0.7f,
                             float viscosity = 0.001f)
{
    PhysicsWorld* w = s.w.get();
    physicsAddPlane(w, 0, -1, 0, 0, 0.2f, 0.3f);
    physicsAddPlane(w, 1, 0, 0, half, 0.2f, 0.3f);
    physicsAddPlane(w, -1, 0, 0, half, 0.2f, 0.3f);
    physicsAddPlane(w, 0, 0, 1, half, 0.2f, 0.3f);
    physicsAddPlane(w, 0, 0, -1, half, 0.2f, 0.3f);
    physicsAllocParticles(w, side * side * side);
    // Cells about the SPH radius: the +-4 margin of the grid box makes the default 20 cells too coarse.
    w->gridX = w->gridY = w->gridZ = 60;
    physicsSetSphRadius(w, 1.5f * spacing);
    w->sphDensity = 6000.0f; // about the lattice's own density
    w->sphPressure = 0.001f;
    w->interactionStep = 1.0f;
    w->interactionIter = 2;
    const float start = -0.5f * spacing * float(side - 1);
    for (int32_t z = 0; z < side; ++z)
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
                physicsSpawnParticleVisc(w, {start + spacing * x, -0.05f - spacing * y, start + spacing * z},
                                         {0.3f * float((x * 7 + z * 3) % 5 - 2), 0, 0}, 1.0f, viscosity, 0);
}
