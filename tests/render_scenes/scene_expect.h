#pragma once

// What the lighting formulas give for points of the lit scenes, and where those points are drawn.

#include "scene_run.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace scene_matrix {

// The distance along the ray from o (unit direction d) to the nearest of the scene's three objects
// and the sphere's clones (but clone `skipClone`, or none of them for ALL_CLONES), grown by `margin`
// (negative: shrunk); none when the ray misses them all.
inline constexpr int ALL_CLONES = -2;
// Whether the skinned bar (--skinned) stands in the packs played: it then covers and shadows too.
void includeSkinnedBar(bool present);
// Likewise the world bar (--bar).
void includeWorldBar(bool present);
std::optional<float> hitObjects(const Vec3& o, const Vec3& d, float margin, int skipClone = -1);

// How far from a shadow's edge a point must lie to be checked: 0.5 units, 1 unit at lighting level
// 3, whose soft tests widen the penumbra.
inline float shadowEdgeMargin(int level) { return level >= 3 ? 1.0f : 0.5f; }

// How far v (x or z) lies from the nearest checker cell edge of the room's floor and ceiling: cells
// of 5 units from the room's corners.
inline float fromCellEdge(float v) {
    const float u = std::fmod(v + ROOM_W / 2 + 100.0f, 5.0f);
    return std::min(u, 5.0f - u);
}

// True when the floor point p lies in the objects' shadow along the sun (`margin` units or more
// inside it), false when it is `margin` units or more outside; none in between.
std::optional<bool> inSunShadow(const Vec3& p, float margin, int skipClone = -1);

// A pixel wanted at `want` +- tolerance, or anywhere from `want` to `upTo` (+- tolerance) when upTo is
// given, or at `orWant` +- tolerance when that is given (a point of a checker that may fall on
// either colour).
struct Sample {
    std::string what;
    Pixel at;
    Rgb want;
    int tolerance;
    std::optional<Rgb> upTo = std::nullopt;
    std::optional<Rgb> orWant = std::nullopt;
};

// A floor point's colour under the sun (white texture): the scene colour plus the sun's colour times
// the cosine of its angle with the floor's normal (the ambient-and-sun effect), up to the scene colour
// plus twice that term (the added sun pass doubles its term), clamped; in the shadow the scene colour
// alone.
Sample sunFloor(const std::string& what, Pixel at, bool shadowed);

// True when the segment from p to the light (the pack light unless given) passes through one of the
// objects (`margin` units or more inside them), false when it passes `margin` units or more clear of
// them; none in between. With a reach, only the objects that reach the light's map cast (a spot
// map's: 0.5 x its range).
std::optional<bool> inLightShadow(const Vec3& p, float margin, int skipClone = -1, const Vec3& light = LIGHT,
                                  float reach = 0);

// A light of the room: its position, grey colour, attenuation and range.
struct RoomLight {
    Vec3 at;
    float colour, attenuation, range;
};
inline constexpr RoomLight PACK_LIGHT{LIGHT, LIGHT_COLOUR, LIGHT_ATTENUATION, LIGHT_RANGE};

// A light's term (the pack light's unless named) on a surface point of texture value t (0..1) with
// unit normal n: family 5's t x colour x max(2 b a, 0) clamped at 1, b the cosine between n and the
// direction to the light, a the attenuation numerator (1 / attenuation) over the distance, after the
// range fall-off (from 0.7 of the range to 0 at the range).
float pointLightTerm(const Vec3& p, const Vec3& n, float t, const RoomLight& light = PACK_LIGHT);

// A point of the room's checker (its cell centre, either colour) seen at `at`: the scene colour times
// the texture, plus the light's term unless shadowed.
Sample roomPoint(const std::string& what, Pixel at, const Vec3& p, const Vec3& n, bool shadowed,
                 const RoomLight& light = PACK_LIGHT);

// A point on one of an object's lit faces with its normal.
struct FacePoint {
    std::string what;
    Vec3 p, n;
};

// Points 1 unit apart on the box's top, front (towards -z) and +x faces, 1 unit or more from their
// edges.
std::vector<FacePoint> boxFacePoints();

// The pack light's per-pixel term on point p with normal n, as family 5's `BUMPWO_A` member draws an
// added object (the box, the sphere's clones): the direction, the distance and the fall-off taken at
// the pixel, not doubled; texture white.
float addedPointLightTerm(const Vec3& p, const Vec3& n);

// Points on the skinned bar's faces the eyes see (its top, front and +x side), 0.45 units or more
// from the edges.
std::vector<FacePoint> skinnedBarPoints();

// A point of the skinned bar (white) seen at `at` in scene S or R: the skinned family lights per
// vertex, its colour clamp(b x a, 0, 1) x the light's colour (b the cosine, a the attenuation
// numerator over the distance after the range fall-off; not doubled), times the flat bump's term b
// taken with the light's direction in the normal's frame, both interpolated across the face, over
// the ambient pass; so the pixel lies between the products at the face's corners. In S the sun is
// that light 100 units away against the sun's direction, attenuation 0.01.
Sample skinnedBarPoint(const FacePoint& f, Pixel at, char scene);

// The sun's term on a face of normal n: the scene colour plus the sun colour times the cosine of the
// face with the way to the sun, up to the scene colour plus twice that term (as sunFloor).
Sample sunFace(const std::string& what, Pixel at, const Vec3& n);

// Checks each sample against the frame; the failures, one a line.
std::string checkSamples(const Frame& f, const std::vector<Sample>& samples);

}  // namespace scene_matrix
