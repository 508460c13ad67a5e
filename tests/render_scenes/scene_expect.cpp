/*
 * Predicts what a rendered frame should show by tracing rays against ideal shapes and working out
 * the light on a surface point, then compares the frame with it. The shape tests feed one search
 * over the scene's objects, which answers both whether a view ray is covered and whether a point
 * is shadowed. A caller picks its points, passes the shadow answer into the functions that build
 * samples, and gives these to checkSamples, which returns text only for mismatches. The two bar
 * flags are shared state and must be set before the searches. The y axis points down, so an upward
 * normal is (0, -1, 0).
 */
#include "scene_expect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace scene_matrix {

namespace {

float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// An empty value means no hit, so it never wins over a real distance; 0 is a real distance and
// wins over every positive one.
std::optional<float> nearer(std::optional<float> a, std::optional<float> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

// Solves the ray's quadratic with its leading coefficient taken as 1, so d must have unit length.
// With the centre 10 ahead and r = 2: b = -10, k = 96, disc = 4, and t = 10 - 2 = 8.
std::optional<float> hitSphere(const Vec3& o, const Vec3& d, const Vec3& c, float r) {
    // A negative margin can shrink the sphere away entirely. Without this test the squared radius
    // below would bring it back.
    if (r <= 0) return std::nullopt;
    const Vec3 q = sub(o, c);
    const float b = dot(q, d), k = dot(q, q) - r * r, disc = b * b - k;
    if (k <= 0) return 0.0f;  // the ray starts inside
    if (disc < 0) return std::nullopt;
    const float t = -b - std::sqrt(disc);
    // From outside, a root at or below 0 means the sphere lies behind the origin. Inside, the
    // entry root is not positive either, which is why that case returns earlier.
    if (t > 0) return t;
    return std::nullopt;
}

// Slabs of an axis-aligned box. Each shape test gives the distance to the first hit, 0 when the ray
// starts inside the shape.
std::optional<float> hitBox(const Vec3& o, const Vec3& d, const Vec3& lo, const Vec3& hi) {
    // Starting t0 at 0 rejects a box behind the origin: its t1 ends up negative and falls below
    // t0.
    float t0 = 0, t1 = 1e9f;
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this slab cannot be divided by its direction; it either stays between
        // the two planes for its whole length or misses the box.
        if (std::fabs(ds[a]) < 1e-9f) {
            if (os[a] < los[a] || os[a] > his[a]) return std::nullopt;
            continue;
        }
        float u = (los[a] - os[a]) / ds[a], v = (his[a] - os[a]) / ds[a];
        // Along a negative direction the high plane is met first. From 0 with direction -1 and a
        // slab from -4 to -2, u = 4 and v = 2, and the swap restores entry before exit.
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return std::nullopt;
    }
    return t0;  // 0 when the ray starts inside
}

// An upright cylinder (axis along y) between y0 and y1.
std::optional<float> hitCylinder(const Vec3& o, const Vec3& d, const Vec3& c, float r, float h) {
    // Collects the nearest of up to three hits: the side and the two caps. Only the side's entry
    // root is tried, because a ray that first meets the side's exit root within the height has
    // come in through a cap.
    std::optional<float> best;
    const float qx = o.x - c.x, qz = o.z - c.z;
    const float a = d.x * d.x + d.z * d.z, b = qx * d.x + qz * d.z, k = qx * qx + qz * qz - r * r;
    const float y0 = c.y - h / 2, y1 = c.y + h / 2;
    if (k <= 0 && o.y >= y0 && o.y <= y1) return 0.0f;  // the ray starts inside
    // For a vertical ray a is 0 and the side has no crossing to solve for, so only the caps can be
    // hit.
    if (a > 1e-9f && b * b - a * k >= 0) {
        const float t = (-b - std::sqrt(b * b - a * k)) / a;
        const float y = o.y + t * d.y;
        if (t > 0 && y >= y0 && y <= y1) best = t;
    }
    if (std::fabs(d.y) > 1e-9f)
        for (float capY : {y0, y1}) {
            const float t = (capY - o.y) / d.y;
            const float x = o.x + t * d.x - c.x, z = o.z + t * d.z - c.z;
            if (t > 0 && x * x + z * z <= r * r) best = nearer(best, t);
        }
    return best;
}

}  // namespace

namespace {

// Both bars start absent, and a flag keeps its value until it is set again, so a caller must match
// them to its scene before any hit or shadow query.
bool skinnedBarPresent = false, worldBarPresent = false;

// An object whose centre lies at `centre` with bounding radius r reaches a light's map when its
// distance d from the light is below r + reach or below reach (reach 0: every object).
bool casts(const Vec3& centre, float r, const Vec3& light, float reach) {
    // The reach is tested against the true radius. With reach 10 and r = 2, an object 11 away
    // still casts and one 12 away does not.
    if (reach <= 0) return true;
    const Vec3 v = sub(centre, light);
    const float d = std::sqrt(dot(v, v));
    return !(d >= r + reach && d >= reach);
}

// The margin grows or, when negative, shrinks each shape, while casts gets the unchanged sizes:
// the set of casters is therefore the same for both signs of the margin. A skipClone that is a
// clone's index leaves out that clone alone, and ALL_CLONES leaves out all of them.
std::optional<float> hitCasters(const Vec3& o, const Vec3& d, float margin, int skipClone, const Vec3& light, float reach) {
    const float half = BOX_SIDE / 2 + margin;
    std::optional<float> t;
    if (casts(BOX, std::sqrt(3.0f) * BOX_SIDE / 2, light, reach))
        t = hitBox(o, d, {BOX.x - half, BOX.y - half, BOX.z - half}, {BOX.x + half, BOX.y + half, BOX.z + half});
    if (casts(SPHERE, SPHERE_R, light, reach)) t = nearer(t, hitSphere(o, d, SPHERE, SPHERE_R + margin));
    if (casts(CYLINDER, std::hypot(CYLINDER_R, CYLINDER_H / 2), light, reach))
        t = nearer(t, hitCylinder(o, d, CYLINDER, CYLINDER_R + margin, CYLINDER_H + 2 * margin));
    // An upright bar of square section, width `bw` and height `bh`, centred at c.
    const auto bar = [&](bool present, const Vec3& c, float bw, float bh) {
        const float w = bw / 2 + margin, h = bh / 2 + margin;
        // Half the diagonal of the square section is bw / sqrt(2); joined with half the height it
        // gives the distance from the centre to a corner.
        if (present && casts(c, std::hypot(bw / std::sqrt(2.0f), bh / 2), light, reach))
            t = nearer(t, hitBox(o, d, {c.x - w, c.y - h, c.z - w}, {c.x + w, c.y + h, c.z + w}));
    };
    bar(skinnedBarPresent, SKINNED_BAR, SKINNED_W, SKINNED_H);
    bar(worldBarPresent, WORLD_BAR, WORLD_BAR_W, WORLD_BAR_H);
    for (int k = 0; k < CLONE_COUNT; ++k)
        if (k != skipClone && skipClone != ALL_CLONES && casts(cloneCentre(k), CLONE_R, light, reach))
            t = nearer(t, hitSphere(o, d, cloneCentre(k), CLONE_R + margin));
    return t;
}

}  // namespace

void includeSkinnedBar(bool present) { skinnedBarPresent = present; }
void includeWorldBar(bool present) { worldBarPresent = present; }

std::optional<float> hitObjects(const Vec3& o, const Vec3& d, float margin, int skipClone) {
    // Reach 0 lets every object through, so the light position given here has no effect.
    return hitCasters(o, d, margin, skipClone, {0, 0, 0}, 0);
}

// Three answers: true when even the shrunk objects block the sun, false when the grown ones do
// not, and empty in the band between, where the shadow's edge makes a pixel unpredictable. Callers
// should drop the empty case. The tests look at whether a hit exists, so a distance of 0 counts as
// blocked.
std::optional<bool> inSunShadow(const Vec3& p, float margin, int skipClone) {
    const Vec3 s = normalised(SUN_ALONG), towards{-s.x, -s.y, -s.z};
    if (hitObjects(p, towards, -margin, skipClone)) return true;
    if (!hitObjects(p, towards, margin, skipClone)) return false;
    return std::nullopt;
}

// Works like inSunShadow, but a hit counts only if it is nearer than the light. With the light 10
// away, a shrunk object hit at 4 gives true and a grown one first hit at 12 gives false; if only
// the grown object is hit at 4, the answer is empty.
std::optional<bool> inLightShadow(const Vec3& p, float margin, int skipClone, const Vec3& light, float reach) {
    const Vec3 d = sub(light, p);
    const float len = std::sqrt(dot(d, d));
    // The unit direction makes hit distances comparable with len.
    const Vec3 u = normalised(d);
    const std::optional<float> inside = hitCasters(p, u, -margin, skipClone, light, reach),
                               near = hitCasters(p, u, margin, skipClone, light, reach);
    if (inside && *inside < len) return true;
    if (!near || *near >= len) return false;
    return std::nullopt;
}

namespace {

// The attenuation numerator over the distance from the light, after the range fall-off.
float attenuation(const Vec3& p, const RoomLight& light = PACK_LIGHT) {
    const Vec3 d = sub(light.at, p);
    const float r = std::sqrt(dot(d, d));
    float a = (1.0f / light.attenuation) / r;
    // Full strength up to 0.7 of the range, then a straight ramp to 0 at its end. With a range of
    // 100, a distance of 85 leaves (100 - 85) / 30 = 0.5 of the value.
    if (r > light.range) a = 0;
    else if (r > 0.7f * light.range) a *= (light.range - r) / (0.3f * light.range);
    return a;
}

// The added objects' member: the cosine b times the attenuation, not doubled; texture white.
float addedTerm(const Vec3& p, float b) { return std::min(LIGHT_COLOUR * std::max(b * attenuation(p), 0.0f), 1.0f); }

}  // namespace

// The texel factor t is applied before the cap at 1, so a bright spot saturates later on a dark
// texel than on a light one. A face turned from the light has a negative cosine and gets 0.
float pointLightTerm(const Vec3& p, const Vec3& n, float t, const RoomLight& light) {
    const float b = dot(n, normalised(sub(light.at, p)));
    return std::min(t * light.colour * std::max(2 * b * attenuation(p, light), 0.0f), 1.0f);
}

// The caller need not know which checker square the pixel falls on: the light square's value is
// wanted and the dark one's is the alternative. Values between the two still fail, beyond the
// tolerance of 4.
Sample roomPoint(const std::string& what, Pixel at, const Vec3& p, const Vec3& n, bool shadowed, const RoomLight& light) {
    const auto value = [&](int texel) {
        const float t = texel / 255.0f;
        const int v = level8(t * R_SCENE_COLOUR + (shadowed ? 0.0f : pointLightTerm(p, n, t, light)));
        return Rgb{v, v, v};
    };
    return {what, at, value(CHECKER_LIGHT), 4, std::nullopt, value(CHECKER_DARK)};
}

// Nine points on each of three faces, 27 in all, with offsets of -1, 0 and 1 from the face's
// centre.
std::vector<FacePoint> boxFacePoints() {
    std::vector<FacePoint> out;
    const float h = BOX_SIDE / 2;
    for (float a = -1; a <= 1; a += 1)
        for (float b = -1; b <= 1; b += 1) {
            const std::string at = " (" + std::to_string(int(a)) + ", " + std::to_string(int(b)) + ")";
            out.push_back({"box top" + at, {BOX.x + a, BOX.y - h, BOX.z + b}, {0, -1, 0}});
            out.push_back({"box front" + at, {BOX.x + a, BOX.y + b, BOX.z - h}, {0, 0, -1}});
            out.push_back({"box +x side" + at, {BOX.x + h, BOX.y + a, BOX.z + b}, {1, 0, 0}});
        }
    return out;
}

// The direction comes from LIGHT and the distance from PACK_LIGHT's position, so the two have to
// be moved together.
float addedPointLightTerm(const Vec3& p, const Vec3& n) { return addedTerm(p, dot(n, normalised(sub(LIGHT, p)))); }

std::vector<FacePoint> skinnedBarPoints() {
    std::vector<FacePoint> out;
    const float w = SKINNED_W / 2, h = SKINNED_H / 2;
    const auto name = [](const char* face, float a, float b) {
        return std::string("skinned bar ") + face + " (" + std::to_string(a) + ", " + std::to_string(b) + ")";
    };
    out.push_back({name("top", 0, 0), {SKINNED_BAR.x, SKINNED_BAR.y - h, SKINNED_BAR.z}, {0, -1, 0}});
    // Heights are one unit apart and stay half a unit from both ends. A bar 4 high gives -1.5,
    // -0.5, 0.5 and 1.5, hence 16 side points and the one on top.
    for (float y = -h + 0.5f; y <= h - 0.5f; y += 1)
        for (float a : {-0.3f, 0.3f}) {
            out.push_back({name("front", a, y), {SKINNED_BAR.x + a, SKINNED_BAR.y + y, SKINNED_BAR.z - w}, {0, 0, -1}});
            out.push_back({name("+x side", a, y), {SKINNED_BAR.x + w, SKINNED_BAR.y + y, SKINNED_BAR.z + a}, {1, 0, 0}});
        }
    return out;
}

// The expected range covers the whole face, so f.p plays no part and points on the same face share
// one range. The normal must be a unit vector along an axis: its two zero components name the axes
// that span the face.
Sample skinnedBarPoint(const FacePoint& f, Pixel at, char scene) {
    // The face's four corners.
    const float half[3] = {SKINNED_W / 2, SKINNED_H / 2, SKINNED_W / 2}, n[3] = {f.n.x, f.n.y, f.n.z},
                mid[3] = {SKINNED_BAR.x, SKINNED_BAR.y, SKINNED_BAR.z};
    int across[2], m = 0;
    for (int a = 0; a < 3; ++a)
        if (n[a] == 0) across[m++] = a;
    float vertexLo = 1e9f, vertexHi = -1e9f, bumpLo = 1e9f, bumpHi = -1e9f;
    for (int k = 0; k < 4; ++k) {
        float p[3];
        for (int a = 0; a < 3; ++a) p[a] = mid[a] + n[a] * half[a];
        // The two bits of k choose the signs, so k from 0 to 3 visits (-, -), (+, -), (-, +) and
        // (+, +).
        p[across[0]] += (k & 1 ? 1 : -1) * half[across[0]];
        p[across[1]] += (k & 2 ? 1 : -1) * half[across[1]];
        const Vec3 c{p[0], p[1], p[2]};
        // The vertex colour's factor clamp(b x a, 0, 1) and the bump term's cosine b (the flat bump's
        // dot with the light's direction in the normal's frame), at this corner.
        float b = 0, a = 0;
        if (scene == 'S') {
            // The sun as a light 100 units from the bar's centre against its direction, attenuation
            // 0.01 (numerator 100), the sun's range vector (no fall-off this near).
            const Vec3 s = normalised(SUN_ALONG);
            const Vec3 to = sub({SKINNED_BAR.x - s.x * 100, SKINNED_BAR.y - s.y * 100, SKINNED_BAR.z - s.z * 100}, c);
            b = dot(f.n, normalised(to));
            // Equals 1 at the bar's centre and slightly more at corners nearer the sun: at
            // distance 99 it is about 1.01. The clamp comes after the product with b.
            a = 100 / std::sqrt(dot(to, to));
        } else {
            b = dot(f.n, normalised(sub(LIGHT, c)));
            a = attenuation(c);
        }
        vertexLo = std::min(vertexLo, std::clamp(b * a, 0.0f, 1.0f));
        vertexHi = std::max(vertexHi, std::clamp(b * a, 0.0f, 1.0f));
        bumpLo = std::min(bumpLo, std::max(b, 0.0f));
        bumpHi = std::max(bumpHi, std::max(b, 0.0f));
    }
    // Both factors are interpolated across the face: the product lies between the corners' extremes.
    const float ambient = scene == 'S' ? S_SCENE_COLOUR : R_SCENE_COLOUR;
    const float colour[3] = {scene == 'S' ? SUN_COLOUR.x : LIGHT_COLOUR, scene == 'S' ? SUN_COLOUR.y : LIGHT_COLOUR,
                             scene == 'S' ? SUN_COLOUR.z : LIGHT_COLOUR};
    float lo[3], hi[3];
    for (int ch = 0; ch < 3; ++ch) {
        // Neither factor is negative, so the two minima bound the product from below and the two
        // maxima from above: 0.4 to 0.6 times 0.5 to 0.8 gives 0.2 to 0.48. The cap applies to the
        // light alone, before the scene colour is added.
        lo[ch] = ambient + std::min(colour[ch] * vertexLo * bumpLo, 1.0f);
        hi[ch] = ambient + std::min(colour[ch] * vertexHi * bumpHi, 1.0f);
    }
    return {f.what, at, {level8(lo[0]), level8(lo[1]), level8(lo[2])}, 4, Rgb{level8(hi[0]), level8(hi[1]), level8(hi[2])}};
}

// Accepts anything from the single to the doubled sun term. With scene colour 0.2, sun 0.5 and
// cosine 0.6 that is 0.5 to 0.8; a face turned from the sun has cosine 0 and both ends become the
// scene colour.
Sample sunFace(const std::string& what, Pixel at, const Vec3& n) {
    const Vec3 s = normalised(SUN_ALONG);
    const float cosine = std::max(-dot(n, s), 0.0f);
    const float a = S_SCENE_COLOUR;
    const auto term = [&](float k) {
        return Rgb{level8(a + k * SUN_COLOUR.x * cosine), level8(a + k * SUN_COLOUR.y * cosine),
                   level8(a + k * SUN_COLOUR.z * cosine)};
    };
    return {what, at, term(1), 4, term(2)};
}

Sample sunFloor(const std::string& what, Pixel at, bool shadowed) {
    const float cosine = normalised(SUN_ALONG).y;  // the floor's normal is (0, -1, 0), the sun goes down
    const float a = S_SCENE_COLOUR;
    // In shadow there is no range: the scene colour alone must match, within 3.
    if (shadowed) return {what, at, {level8(a), level8(a), level8(a)}, 3};
    const auto term = [&](float k) {
        return Rgb{level8(a + k * SUN_COLOUR.x * cosine), level8(a + k * SUN_COLOUR.y * cosine),
                   level8(a + k * SUN_COLOUR.z * cosine)};
    };
    return {what, at, term(1), 3, term(2)};
}

// An empty result means every sample fitted, which is what callers compare against.
std::string checkSamples(const Frame& f, const std::vector<Sample>& samples) {
    std::ostringstream out;
    int failed = 0;
    for (const Sample& s : samples) {
        std::ostringstream line;
        // Tested before the pixel is read; a sample outside the frame counts as a failure rather
        // than being skipped.
        if (s.at.x < 0 || s.at.y < 0 || s.at.x >= f.width || s.at.y >= f.height) {
            line << s.what << ": (" << s.at.x << ", " << s.at.y << ") is off the frame";
        } else {
            const Rgb p = pixel(f, s.at.x, s.at.y);
            const Rgb hi = s.upTo.value_or(s.want);
            const auto outside = [&](int v, int lo, int up) { return v < lo - s.tolerance || v > up + s.tolerance; };
            const auto off = [&](const Rgb& lo, const Rgb& up) {
                return outside(p.r, lo.r, up.r) || outside(p.g, lo.g, up.g) || outside(p.b, lo.b, up.b);
            };
            // The alternative is tried as an exact colour, not as a range. The tolerance widens
            // either choice: wanting 100 up to 120 with tolerance 4 accepts 96 to 124.
            if (off(s.want, hi) && (!s.orWant || off(*s.orWant, *s.orWant))) {
                line << s.what << " at (" << s.at.x << ", " << s.at.y << "): (" << p.r << ", " << p.g << ", " << p.b
                     << "), expected (" << s.want.r << ", " << s.want.g << ", " << s.want.b << ")";
                if (s.upTo) line << " to (" << hi.r << ", " << hi.g << ", " << hi.b << ")";
                if (s.orWant) line << " or (" << s.orWant->r << ", " << s.orWant->g << ", " << s.orWant->b << ")";
                line << " +-" << s.tolerance;
            }
        }
        if (line.str().empty()) continue;
        // Only the first 12 failures are written out, but the count goes on, so the closing line
        // gives the true total.
        if (++failed <= 12) out << line.str() << "\n";
    }
    if (failed > 0) out << failed << " of " << samples.size() << " samples differ\n";
    return out.str();
}

}  // namespace scene_matrix
