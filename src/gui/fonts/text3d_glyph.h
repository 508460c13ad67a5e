#pragma once

// A glyph outline (FreeType's record, at a 128-pixel em: 1.0 mesh unit is 128 pixels) turned into a
// solid: contours flattened (quadratic curves cut into curveSteps pieces) and cleaned, grouped into
// outer contours with their holes, capped front and back by the polygon triangulation and joined by
// walls, plain or with a bevelled rim. Vertices lie at (X, y, Z) with X from the glyph's left edge
// and Z growing downwards from its top; the caps at y = +depth (front) and -depth (back).

#include <cstdint>
#include <vector>

struct FT_Outline_;
struct MeshObject;

inline constexpr int32_t GLYPH_MAX_CONTOURS = 32;
inline constexpr int32_t GLYPH_MAX_POINTS = 20000;  // outline points after flattening
inline constexpr int32_t GLYPH_MAX_CAP = 20000;     // cap vertices, and cap triangles
inline constexpr int32_t GLYPH_BEVELLED = 2;

// What a glyph's solid is made with: the font's extrusion options and its five style slots
// (0 front cap, 1 back cap, 2 back edge, 3 walls and rim rings, 4 front edge and rim faces).
struct GlyphStyle {
    float depth = 0.1f;
    float sideRepeat = 4.0f;
    float bevelWidth = 0.015f;
    float bevelRatio = 0.8f;
    float colours[5][4] = {};
    int32_t textures[5] = {};
    int32_t effects[5] = {};
};

// A flattened point in mesh units (X, Z).
struct GlyphPoint {
    float x, z;
};

// Contour c of the outline (tag bit 0: on the curve) walked into a closed list of points, mapped by
// X = (x - minX) / 8192 and Z = (zBase - y / 64) / 128; the list
// indexes `points`, to which every point it names is appended; false when `points`
// would pass GLYPH_MAX_POINTS.
bool text3dFlattenContour(const FT_Outline_& outline, int32_t contour, int32_t steps, float minX, float zBase,
                          std::vector<GlyphPoint>& points, std::vector<int32_t>& list);

// Why a glyph got no mesh (or a group no cap).
struct GlyphBuildReport {
    int32_t groups = 0;
    int32_t cappedGroups = 0;
    int32_t contours = 0;        // kept after cleaning
    int32_t capVertices = 0;
    int32_t capTriangles = 0;
    bool refused = false;        // a limit of the glyph was passed
};

// The solid of the outline; topBearing is the glyph's bearing y in whole pixels. curveSteps is
// clamped to 1..64. Null for an outline without contours left, or past a limit (report->refused).
MeshObject* text3dGlyphMesh(const FT_Outline_& outline, float topBearing, float curveSteps, int32_t mode,
                            const GlyphStyle& style, GlyphBuildReport* report = nullptr);
