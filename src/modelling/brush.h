#pragma once

// The mesh brush: each application pushes the vertices of one added object near the brush point out
// along their normals with a cone-shaped falloff, then splits the faces that grew too large, so the
// mesh gains detail where it is sculpted. The brush built-ins set the state and find the face.

#include <cstdint>

#include "foundation/maths/vec.h"

struct SceneContext;

struct BrushState {
    int32_t target = -1;       // added object chosen by brushSet
    float objectSize = -1.0f;  // the object's stored radius at the last application
    float scale = 0.4f;        // brush radius per unit of object radius
    float force = 0.02f;       // push at the brush centre
    float koef = 1.73f;        // refinement factor
    int32_t method = 0;        // 0 relative to the mean rest perimeter, else to the face's own
    int32_t showPointer = 0;   // 1: three blue lines through the brush point
};
extern BrushState brushState;

// Run start and resetSettings: scale, force, the working value and the object back to their start
// values; koef, method, the pointer switch, face and point kept.
void brushResetSettings();

// One application on the scene's added object n at face f and point p (world space). An added index
// without an object or a face index out of range does nothing. Face radius slots keep the rest
// perimeters (negative: measured now); vertex position2 slots take the brush coordinates.
void brushApplyToAdded(SceneContext* scene, int32_t n, int32_t f, Vec3 p);
