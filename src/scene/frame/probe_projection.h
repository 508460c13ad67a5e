#pragma once

// The probe projection: four face buffers that cover a longitude/latitude map with the four faces of
// a tetrahedral probe, and a unit quad carrying the effect that redraws one face texture into that
// map. Built once per scene by the built-in effect set-up.

#include "foundation/maths/vec.h"

struct SceneContext;

// Map coordinates of a direction: u the longitude (plus offset, radians) over a turn, v the latitude
// from 0 (down) to 1 (up).
Vec2 probeMapCoordinates(Vec3 direction, float offset);

// Does nothing when the scene has its probe effect already.
void sceneBuildProbeProjection(SceneContext* scene);

// The effect text of the probe quad.
extern const char* const PROBE_PROJECTION_EFFECT;
