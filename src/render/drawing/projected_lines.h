#pragma once

// Screen-space line primitives for the editor-style overlays: world points projected through the
// device's kept object, view, projection and viewport matrices (each stage followed by the division by
// w) and queued in the device's 2D line batch. They change no render state.

#include "foundation/maths/vec.h"

#include <cstdint>

struct RenderDevice;

inline constexpr float PICK_MISSED = -666.0f;
inline constexpr int32_t PICK_CIRCLE_MAX_SEGMENTS = 32;

struct Mat4;

// One projection stage: the row vector q times m, then x, y and z divided by the resulting w.
void projectStage(float q[4], const Mat4& m);

// p taken through the device's object and view stages: its view-space point (z the view depth).
Vec3 projectToView(const RenderDevice& device, const Vec3& p);
// p taken through all four stages: screen x, y in pixels and the screen depth.
Vec3 projectToScreen(const RenderDevice& device, const Vec3& p);

// The segment with a half-colour halo one pixel around it, a hair behind; nothing when either end
// lies on or behind the camera plane (no clipping).
void drawProjectedLine(const Vec3& a, const Vec3& b, float red, float green, float blue);
// A circle around the projected point whose screen radius follows the perspective, outlined in black;
// the point's view depth when the mouse lies strictly inside it, else -666 (also when p lies on or
// behind the camera plane, which draws nothing). depthPull moves the drawing depth toward the camera.
float drawScreenPickCircle(const Vec3& p, float radius, float red, float green, float blue, float depthPull);
// A 2D segment in pixels with a blue and cyan glow of shortened copies above and below it.
void drawGlowLine2d(float x1, float y1, float x2, float y2);
