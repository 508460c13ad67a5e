#pragma once

// The two lit scenes the scene tests play, shared by the pack maker and the tests that work out the
// expected pixels. y points down; the floor's top is y = 0.
//   S: a 40 x 1 x 40 world floor (kind 2, lit per pixel, white), a 4^3 box at (-8, -2, 0), a sphere
//      of radius 3 at (0, -3, 0) and a cylinder of radius 2 and height 6 at (8, -3, 0) as added
//      objects of status 2, lit by the sun along (0.5, 1, 0.3) in (0.9, 0.9, 0.8), scene colours
//      0.25, seen from (0, -22, -30) looking at (0, -2, 0).
//   R: a 40 x 16 x 40 room (world, kind 0, faces inward, a 230 / 150 checker), the same objects of
//      status 0, one light at (-4, -12, -6) of colour 0.7, attenuation 0.05 and range 60, scene
//      colours 0.2 and no sun, seen from (0, -10, -16) looking at (0, -2, 0).

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

#include <cmath>

namespace scene_matrix {

inline constexpr int FRAME_W = 1024, FRAME_H = 768;

inline constexpr Vec3 BOX{-8, -2, 0}, SPHERE{0, -3, 0}, CYLINDER{8, -3, 0};
inline constexpr float BOX_SIDE = 4, SPHERE_R = 3, CYLINDER_R = 2, CYLINDER_H = 6;

// The clones of the sphere (--clones): a quarter of its size, on a 10 x 6 grid on the floor in front
// of the objects (z -11 to -3.5), clear of the objects and of their shadows.
inline constexpr int CLONE_COUNT = 60;
inline constexpr float CLONE_SCALE = 0.25f, CLONE_R = SPHERE_R * CLONE_SCALE;
inline constexpr Vec3 cloneCentre(int k) { return {(k % 10) * 2.5f - 11.25f, -CLONE_R, (k / 10) * 1.5f - 11.0f}; }

// The world bar of --bar: standing on the floor in the room's back corner, near enough to the light
// to take part in its lighting (the load clips the room by its volume). Not with --skinned, which
// stands in the same place.
inline constexpr Vec3 WORLD_BAR{-14, -5, 6};
inline constexpr float WORLD_BAR_W = 1.5f, WORLD_BAR_H = 10;

// The skinned world bar of --skinned: white, standing on the floor beside the objects.
inline constexpr Vec3 SKINNED_BAR{-14, -3, 6};
inline constexpr float SKINNED_W = 1.5f, SKINNED_H = 6;

// The clones of --morph-clones: a white world box without morph keys (behind the eye) cloned as a
// morphing world object's, three in a row in front of the objects.
inline constexpr int MORPH_CLONE_COUNT = 3;
inline constexpr float MORPH_CLONE_SIDE = 2;
inline constexpr Vec3 MORPH_SOURCE{0, -3, -19};
inline constexpr Vec3 morphCloneAt(int k) { return {k * 5.0f - 5.0f, -3, -3}; }

// S.
inline constexpr Vec3 SUN_ALONG{0.5f, 1.0f, 0.3f};
inline constexpr Vec3 SUN_COLOUR{0.9f, 0.9f, 0.8f};
inline constexpr float S_SCENE_COLOUR = 0.25f;
inline constexpr Vec3 S_EYE{0, -22, -30}, S_TARGET{0, -2, 0};

// R.
inline constexpr Vec3 LIGHT{-4, -12, -6};
inline constexpr float LIGHT_COLOUR = 0.7f, LIGHT_ATTENUATION = 0.05f, LIGHT_RANGE = 60;
inline constexpr float R_SCENE_COLOUR = 0.2f;
inline constexpr Vec3 R_EYE{0, -10, -16}, R_TARGET{0, -2, 0};
inline constexpr float ROOM_W = 40, ROOM_H = 16, ROOM_CELL = 2;
inline constexpr int CHECKER_LIGHT = 230, CHECKER_DARK = 150;

// The spot light of --spot, drawn in LOOP: grey LIGHT_COLOUR, attenuation 0.05, range 40.
inline constexpr Vec3 SPOT_AT{-14, -12, -2}, SPOT_ALONG{0.5f, 0.7f, 0.2f};
inline constexpr float SPOT_ATTENUATION = 0.05f, SPOT_RANGE = 40;

// --scripted: S built by its script. The RedUvizuz floor is centred on the origin (its top at
// y = -0.5); the sphere stands on it; a dimmer sun, so that its term does not saturate the floor.
inline constexpr Vec3 SCRIPTED_SPHERE{0, -3.5f, 0};
inline constexpr float SCRIPTED_FLOOR_TOP = -0.5f, SCRIPTED_SUN = 0.3f;
// --painted: a cube by newCube behind the sphere, clear of the points the tests sample, every face on
// a texture of one colour that the script paints in OPEN.
inline constexpr Vec3 PAINTED_CUBE{12, -2, 10};
inline constexpr float PAINTED_SIDE = 3;
inline constexpr int PAINTED_RGB[3] = {200, 90, 40};

// The fog of --fog: layers of the white texture in blue between these view depths.
inline constexpr int FOG_NEAR = 2, FOG_FAR = 40;

inline Vec3 normalised(const Vec3& v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}

// The player's pinhole camera (its view matrix as the player builds it, focal 0.4 x the frame width,
// view y down the screen).
struct Camera {
    Mat4 view;
};

inline Camera camera(const Vec3& eye, const Vec3& target) {
    Camera c;
    mat4Identity(c.view);
    mat4ViewFromDir(c.view, eye, Vec3{target.x - eye.x, target.y - eye.y, target.z - eye.z}, 0.0f);
    return c;
}

struct Pixel {
    int x, y;
};

inline Pixel project(const Camera& c, const Vec3& p) {
    const float* m = c.view.m;
    const float vx = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
    const float vy = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
    const float vz = p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14];
    const float focal = FRAME_W * 0.4f;
    return {int(std::lround(FRAME_W / 2.0f + focal * vx / vz)), int(std::lround(FRAME_H / 2.0f + focal * vy / vz))};
}

// The direction from the eye through the pixel's centre.
inline Vec3 ray(const Camera& c, float px, float py) {
    const float* m = c.view.m;
    const float focal = FRAME_W * 0.4f;
    const float vx = (px + 0.5f - FRAME_W / 2.0f) / focal, vy = (py + 0.5f - FRAME_H / 2.0f) / focal;
    return normalised({vx * m[0] + vy * m[1] + m[2], vx * m[4] + vy * m[5] + m[6], vx * m[8] + vy * m[9] + m[10]});
}

}  // namespace scene_matrix
