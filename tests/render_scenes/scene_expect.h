#pragma once

// What the lighting formulas give for points of the lit scenes, and where those points are drawn.

#include "scene_run.h"

#include <optional>
#include <string>
#include <vector>

namespace scene_matrix {

// The distance along the ray from o (unit direction d) to the nearest of the scene's three objects,
// grown by `margin` (negative: shrunk); none when the ray misses them all.
std::optional<float> hitObjects(const Vec3& o, const Vec3& d, float margin);

// True when the floor point p lies in the objects' shadow along the sun (0.5 units or more inside
// it), false when it is 0.5 units or more outside; none in between.
std::optional<bool> inSunShadow(const Vec3& p);

// A pixel wanted at `want` +- tolerance, or anywhere from `want` to `upTo` (+- tolerance) when upTo is
// given.
struct Sample {
    std::string what;
    Pixel at;
    Rgb want;
    int tolerance;
    std::optional<Rgb> upTo = std::nullopt;
};

// A floor point's colour under the sun (white texture): the scene colour plus the sun's colour times
// the cosine of its angle with the floor's normal (the ambient-and-sun effect), up to the scene colour
// plus twice that term (the added sun pass doubles its term), clamped; in the shadow the scene colour
// alone.
Sample sunFloor(const std::string& what, Pixel at, bool shadowed);

// Checks each sample against the frame; the failures, one a line.
std::string checkSamples(const Frame& f, const std::vector<Sample>& samples);

}  // namespace scene_matrix
