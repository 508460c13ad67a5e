/*
 * Keeps the device's world, view and projection matrices and maps screen points back into the
 * world. The caller's view is stored as given in cameraView and with Y negated in view. The
 * projection setters, except the one that only follows the focal length, reset world and view to
 * identity, so devSetWorld and devSetView must come after them. cameraView outlives that reset,
 * and what is built from it still follows the last camera. Each new projection goes into
 * mainProjection, projection and projectionCopy together.
 */
#include "device/view_matrices.h"

#include <cmath>

#include "device/device_matrices.h"
#include "device/effects/device_effect_table.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"

namespace {

// The whole copy comes first, so out and m may be the same matrix.
void flipY(Mat4& out, const Mat4& m) {
    out = m;
    for (int i : {1, 5, 9, 13}) out.m[i] = -out.m[i];
}

// Leaves cameraView, flippedView, worldInput and objectMatrix at their last values.
void resetWorldAndView(RenderDevice& device) {
    mat4Identity(device.world);
    mat4Identity(device.view);
}

// The projection for a target of h rows at the focal distance (steps 4 and 5), w x h its size.
void projectionFor(RenderDevice& device, float fov, float w, float h) {
    int32_t aspectOption = devOption(device, OPTION_SECONDARY_ASPECT);
    // Only an option set to 0, on a target other than the back buffer, leads to the fixed 1.0
    // below; otherwise the shape of w x h counts.
    if (device.currentTarget == TARGET_BACK_BUFFER || aspectOption == OPTION_UNSET || aspectOption != 0) {
        double c = 1.0 / std::tan(double(fov) / 2.0);
        perspectiveMatrix(device.mainProjection, fov, float(c * h / w), device.nearPlane, device.farPlane);
    } else {
        devPerspective(device.mainProjection, fov, 1.0f, device.nearPlane, device.farPlane);
    }
    device.projection = device.mainProjection;
    device.projectionCopy = device.mainProjection;
}

// The angle that h rows span at distance focal, in radians: h = 720 and focal = 360 give 2 x
// atan(1), which is 90 degrees. focal must not be 0.
float focalFov(const RenderDevice& device, float h) {
    return float(2.0 * std::atan(0.5 / double(device.focal) * double(h)));
}

// Scales the screen position to -1..1 and divides by the projection's x and y scales, which gives
// the view-space point at depth 1; the inverse view then takes it to the world. The screen centre
// gives a = b = 0, one unit straight ahead of the eye. w and h must not be 0.
void unproject(const RenderDevice& device, Vec3& out, float sx, float sy, float w, float h) {
    float a = (2.0f * sx / w - 1.0f) / device.projection.m[0];
    float b = (1.0f - 2.0f * sy / h) / device.projection.m[5];
    Mat4 inverse;
    mat4Inverse(inverse, device.view);
    const float* m = inverse.m;
    out.x = a * m[0] + b * m[4] + m[8] + m[12];
    out.y = a * m[1] + b * m[5] + m[9] + m[13];
    out.z = a * m[2] + b * m[6] + m[10] + m[14];
}

}  // namespace

void devSetView(RenderDevice& device, const Mat4& m) {
    // Comes before the matrices change, so that the flush still sees the old ones; the other
    // functions that flush keep this order.
    devFlushLines(device);
    flipY(device.view, m);
    device.flippedView = device.view;
    // m must not be device.view itself, which already holds the flipped matrix by now.
    device.cameraView = m;
}

void devSetWorld(RenderDevice& device, const Mat4& m) {
    devFlushLines(device);
    device.worldInput = m;
    mat4Multiply(device.world, m, device.reflection);
    device.objectMatrix = m;
}

void devSetWorldIdentity(RenderDevice& device) {
    Mat4 identity;
    mat4Identity(identity);
    devSetWorld(device, identity);
}

void devSetReflectionPlane(RenderDevice& device, const Mat4& m) { device.reflection = m; }

// Flips cameraView afresh instead of reading view, which a projection setter may have reset to
// identity.
void devViewProjection(const RenderDevice& device, Mat4& out) {
    Mat4 flipped;
    flipY(flipped, device.cameraView);
    mat4Multiply(out, flipped, device.mainProjection);
}

void devEngineProjectionFromFocal(RenderDevice& device) {
    devFlushLines(device);
    float w = float(device.width), h = float(device.height);
    projectionFor(device, focalFov(device, h), w, h);
    if (device.currentTarget == TARGET_BACK_BUFFER) devProjection2d(device.projection2d, w, h);
}

void devEngineSetProjection(RenderDevice& device, int32_t w, int32_t h) {
    devFlushLines(device);
    float fov = focalFov(device, float(h));
    resetWorldAndView(device);
    // Goes by the target held in the options, whereas projectionFor and the 2D projection go by
    // currentTarget.
    if (optionHolds(device.options, OPTION_TARGET, TARGET_BACK_BUFFER)) {
        device.projectionWidth = w;
        device.projectionHeight = h;
    }
    projectionFor(device, fov, float(w), float(h));
    if (device.currentTarget == TARGET_BACK_BUFFER) devProjection2d(device.projection2d, float(w), float(h));
}

// Returns to the device's own size and replaces the one devEngineSetProjection stored with -1;
// projection2d keeps its last value.
void devEngineResetProjection(RenderDevice& device) {
    devFlushLines(device);
    float w = float(device.width), h = float(device.height);
    float fov = focalFov(device, h);
    resetWorldAndView(device);
    if (optionHolds(device.options, OPTION_TARGET, TARGET_BACK_BUFFER)) {
        device.projectionWidth = -1;
        device.projectionHeight = -1;
    }
    projectionFor(device, fov, w, h);
}

void devEngineSetFov(RenderDevice& device, float degrees) {
    devFlushLines(device);
    resetWorldAndView(device);
    projectionFor(device, degrees * 0.017453294f, float(device.width), float(device.height));
}

void devEngineSetFovAspect(RenderDevice& device, float degrees, float aspect) {
    devFlushLines(device);
    resetWorldAndView(device);
    // The constant is pi / 360, because the tangent takes half the angle: 90 degrees gives c = 1,
    // and an aspect of 2 then passes on 0.5.
    float c = 1.0f / std::tan(degrees * 0.008726647f);
    perspectiveMatrix(device.mainProjection, degrees * 0.017453294f, c / aspect, device.nearPlane, device.farPlane);
    device.projection = device.mainProjection;
    device.projectionCopy = device.mainProjection;
}

void devEngineUnprojectPoint(const RenderDevice& device, Vec3& out, float sx, float sy) {
    unproject(device, out, sx, sy, float(device.width), float(device.height));
}

// out is a point on the ray at view depth 1, not a direction; subtracting the eye position gives
// the direction.
void devEnginePickRay(const RenderDevice& device, Vec3& out, float sx, float sy, float viewportWidth, float viewportHeight) {
    unproject(device, out, sx, sy, viewportWidth, viewportHeight);
}

Vec3* devFrustumPoints(const RenderDevice& device) {
    Mat4 inverse;
    mat4Inverse(inverse, device.cameraView);
    const float* m = inverse.m;
    // Half the width and height of the view at depth 1: a projection x scale of 0.5 gives x = 2.
    float x = 1.0f / device.projectionCopy.m[0], y = 1.0f / device.projectionCopy.m[5];
    const float corners[4][2] = {{-x, -y}, {x, -y}, {x, y}, {-x, y}};
    Vec3* points = new Vec3[5];
    // The translation row of the inverse view is the eye position.
    points[0] = {m[12], m[13], m[14]};
    for (int i = 0; i < 4; ++i) {
        float a = corners[i][0], b = corners[i][1];
        points[i + 1] = {a * m[0] + b * m[4] + m[8] + m[12], a * m[1] + b * m[5] + m[9] + m[13],
                         a * m[2] + b * m[6] + m[10] + m[14]};
    }
    return points;
}

void devPointSpriteConstants(RenderDevice& device, int32_t slot, const Vec3& size) {
    EffectBuffer& effect = device.effectTable.buffers[ROW_POINT_CLOUDS];
    device.drawEffect = &effect;
    devBufferSetWorldViewProj(effect, "MODEL");
    Mat4 worldView;
    // Uses both matrices as the caller passed them, so neither the reflection nor the Y flip
    // enters WORLDVIEW.
    mat4Multiply(worldView, device.objectMatrix, device.cameraView);
    devBufferSetMatrix(effect, "WORLDVIEW", worldView.m);
    devBufferSetVector(effect, "PSIZE", size);
    devBufferSetTexture(effect, "Tex", slot);
}
