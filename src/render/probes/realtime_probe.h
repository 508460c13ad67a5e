#pragma once

// The realtime panorama probes: the surroundings of a point drawn into a secondary surface as a
// latitude-longitude panorama, entirely on the device. The cube probe takes six 90-degree views, the
// tetrahedral probe four 120-degree ones; each view is drawn into a work surface and then warped into
// its part of the destination by a mesh of panorama positions and view-image coordinates.

#include "foundation/maths/vec.h"

#include <cstdint>
#include <vector>

struct CompiledFunction;
struct EffectBuffer;

// A vertex's place on the panorama (x longitude, y latitude, both 0..1) and its coordinate in the
// face's view image before the face's flips.
struct PanoramaVertex {
    float x, y, u, v;
};
// Vertices 3t, 3t + 1, 3t + 2 belong to triangle t.
struct PanoramaTriangle {
    int32_t a, b, c, face;
};
struct CubePanoramaTable {
    std::vector<PanoramaVertex> vertices;
    std::vector<PanoramaTriangle> triangles;
};
inline constexpr int32_t PANORAMA_GRID = 20;  // cells per face side
// Built on first use.
const CubePanoramaTable& cubePanoramaTable();

extern const char* const FACE_WARP_EFFECT;

// surfto and surf must be two different secondary-surface codes (50038-50061); anything else does
// nothing. owner, when given, is run for each view in place of the scene draw.
void realtimeCubeProbe(int32_t surfto, int32_t surf, const Vec3& position, CompiledFunction* owner);
void realtimeTetraProbe(int32_t surfto, int32_t surf, const Vec3& position, CompiledFunction* owner);

// The panorama mesh of cube face f (or the current scene's tetrahedral mesh f) drawn over a
// width x height target, sampling the texture on stage 0.
void cubeFaceDraw(int32_t f, int32_t width, int32_t height, int32_t flipU, int32_t flipV);
void tetraFaceDraw(int32_t f, int32_t width, int32_t height, int32_t flipU, int32_t flipV);
// A new device buffer with the mesh of cube face f.
EffectBuffer* cubeFaceMeshBuild(int32_t f);

// The cube meshes and the two warp effects released (made again on first use).
void realtimeProbeRelease();
