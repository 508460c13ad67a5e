#pragma once

// The camera, object and projection matrices of the device and the mappings from the screen back to
// the world (picking, frustum corners).

#include "device/device_backend.h"
#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct RenderDevice;

// view := m with its Y column (elements 1, 5, 9, 13) negated; cameraView := m.
void devSetView(RenderDevice& device, const Mat4& m);
// world := m x reflection.
void devSetWorld(RenderDevice& device, const Mat4& m);
void devSetWorldIdentity(RenderDevice& device);
// Takes effect at the next devSetWorld; the identity switches reflection off.
void devSetReflectionPlane(RenderDevice& device, const Mat4& m);
void devViewProjection(const RenderDevice& device, Mat4& out);

// The projection and picking operations (device_backend.h) with the engine's own matrix code: the
// Direct3D 11 and 12 forms.
void devEngineProjectionFromFocal(RenderDevice& device);
void devEngineSetProjection(RenderDevice& device, int32_t w, int32_t h);
void devEngineResetProjection(RenderDevice& device);
void devEngineSetFov(RenderDevice& device, float degrees);
void devEngineSetFovAspect(RenderDevice& device, float degrees, float aspect);
void devEngineUnprojectPoint(const RenderDevice& device, Vec3& out, float sx, float sy);
void devEnginePickRay(const RenderDevice& device, Vec3& out, float sx, float sy, float viewportWidth,
                      float viewportHeight);
// new[] of five points: the eye, then the frustum corners at view depth 1. The caller deletes it.
Vec3* devFrustumPoints(const RenderDevice& device);
// Makes the "POINT CLOUDS" row the draw effect with MODEL = world x view x projection, WORLDVIEW =
// object matrix x camera view, PSIZE = (size, 0) and Tex = the slot.
void devPointSpriteConstants(RenderDevice& device, int32_t slot, const Vec3& size);
