#pragma once

// The camera, object and projection matrices of the device and the mappings from the screen back to
// the world (picking, frustum corners).

#include "foundation/mat4.h"
#include "foundation/vec.h"

struct RenderDevice;

// view := m with its Y column (elements 1, 5, 9, 13) negated; cameraView := m.
void devSetView(RenderDevice& device, const Mat4& m);
// world := m x reflection.
void devSetWorld(RenderDevice& device, const Mat4& m);
void devSetWorldIdentity(RenderDevice& device);
// Takes effect at the next devSetWorld; the identity switches reflection off.
void devSetReflectionPlane(RenderDevice& device, const Mat4& m);
void devViewProjection(const RenderDevice& device, Mat4& out);

// Projection from the focal distance for the device size.
void devProjectionFromFocal(RenderDevice& device);
// The same for a w x h target; world and view become identity.
void devSetProjection(RenderDevice& device, int32_t w, int32_t h);
void devResetProjection(RenderDevice& device);
void devSetFov(RenderDevice& device, float degrees);
void devSetFovAspect(RenderDevice& device, float degrees, float aspect);

// The world point at view depth 1 under a screen position (pixels) of the device, or of a viewport
// of the given size.
void devUnprojectPoint(const RenderDevice& device, Vec3& out, float sx, float sy);
void devPickRay(const RenderDevice& device, Vec3& out, float sx, float sy, float viewportWidth, float viewportHeight);
// new[] of five points: the eye, then the frustum corners at view depth 1. The caller deletes it.
Vec3* devFrustumPoints(const RenderDevice& device);
// Makes the "POINT CLOUDS" row the draw effect with MODEL = world x view x projection, WORLDVIEW =
// object matrix x camera view, PSIZE = (size, 0) and Tex = the slot.
void devPointSpriteConstants(RenderDevice& device, int32_t slot, const Vec3& size);
