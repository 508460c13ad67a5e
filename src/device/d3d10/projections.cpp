// Projections and picking on Direct3D 10.1: the same decisions as the engine's forms, with the
// matrices from D3DX10.

#include <cmath>

#include "device/d3d10/device_internal.h"
#include "device/render_device.h"

namespace {

// Builds the device's projection from a focal length, a field of view or an orthographic size, and
// takes screen points back through the view. Each perspective setter calls devFlushLines before it
// changes a matrix, and its result reaches the device through storeProjection. The two picking
// functions at the end read the stored projection and view, and change nothing on the device.
void resetWorldAndView(RenderDevice& device) {
    mat4Identity(device.world);
    mat4Identity(device.view);
}

// The three copies are written together so that they agree after each change; the picking
// functions read device.projection.
void storeProjection(RenderDevice& device, const D3DXMATRIX& m) {
    device.mainProjection = mat4Of(m);
    device.projection = device.mainProjection;
    device.projectionCopy = device.mainProjection;
}

// A secondary target with option 77 holding 0 is square; anything else takes w / h.
float aspectFor(const RenderDevice& device, float w, float h) {
    const int32_t option = devOption(device, OPTION_SECONDARY_ASPECT);
    if (device.currentTarget == TARGET_BACK_BUFFER || option == OPTION_UNSET || option != 0) return w / h;
    return 1.0f;
}

void perspectiveFor(RenderDevice& device, float fov, float aspect) {
    D3DXMATRIX m;
    D3DXMatrixPerspectiveFovLH(&m, fov, aspect, device.nearPlane, device.farPlane);
    storeProjection(device, m);
}

// The field of view that shows h rows at the focal distance: the quotient in single precision, the
// arctangent in double.
void focalPerspective(RenderDevice& device, int32_t w, int32_t h) {
    // With h = 600 and focal = 300 the quotient is 1, its arctangent a quarter of pi, and the
    // doubled angle a 90 degree vertical field of view. The focal distance must not be zero.
    const float quotient = float(h) / (2.0f * device.focal);
    const double angle = std::atan(double(quotient));
    perspectiveFor(device, float(2.0 * angle), aspectFor(device, float(w), float(h)));
}

// A full turn times 1/360, so 90 degrees gives about 1.5708.
float fovRadians(float degrees) { return degrees * 6.2831855f * 0.0027777778f; }

// (x', y', 1, 1) times the view's inverse; the identity stands in for a view without one.
void unproject(const RenderDevice& device, Vec3& out, float x, float y) {
    // D3DXMatrixInverse leaves its output alone when the matrix has no inverse, so the output has
    // to hold the identity beforehand.
    Mat4 identity;
    mat4Identity(identity);
    D3DXMATRIX inverse = dxMatrix(identity);
    const D3DXMATRIX view = dxMatrix(device.view);
    D3DXMatrixInverse(&inverse, nullptr, &view);
    const float* m = inverse.m;
    out.x = x * m[0] + y * m[4] + m[8] + m[12];
    out.y = x * m[1] + y * m[5] + m[9] + m[13];
    out.z = x * m[2] + y * m[6] + m[10] + m[14];
}

}  // namespace

void devSetOrtho(RenderDevice& device, float sx, float sy) {
    D3DXMATRIX m;
    D3DXMatrixOrthoLH(&m, sx, sy, device.nearPlane, device.farPlane);
    storeProjection(device, m);
}

void devProjectionFromFocal(RenderDevice& device) {
    devFlushLines(device);
    focalPerspective(device, device.width, device.height);
    if (device.currentTarget == TARGET_BACK_BUFFER)
        devProjection2dDx(device.projection2d, float(device.width), float(device.height));
}

void devSetProjection(RenderDevice& device, int32_t w, int32_t h) {
    devFlushLines(device);
    resetWorldAndView(device);
    // The size is recorded for the back buffer alone; a projection set for a secondary target
    // leaves the recorded one standing.
    if (optionHolds(device.options, OPTION_TARGET, TARGET_BACK_BUFFER)) {
        device.projectionWidth = w;
        device.projectionHeight = h;
    }
    focalPerspective(device, w, h);
    if (device.currentTarget == TARGET_BACK_BUFFER) devProjection2dDx(device.projection2d, float(w), float(h));
}

void devResetProjection(RenderDevice& device) {
    devFlushLines(device);
    focalPerspective(device, device.width, device.height);
    resetWorldAndView(device);
    if (optionHolds(device.options, OPTION_TARGET, TARGET_BACK_BUFFER)) {
        // -1 replaces the size that devSetProjection recorded, under the same back-buffer
        // condition.
        device.projectionWidth = -1;
        device.projectionHeight = -1;
    }
}

void devSetFov(RenderDevice& device, float degrees) {
    devFlushLines(device);
    perspectiveFor(device, fovRadians(degrees), aspectFor(device, float(device.width), float(device.height)));
    resetWorldAndView(device);
}

void devSetFovAspect(RenderDevice& device, float degrees, float aspect) {
    devFlushLines(device);
    // The caller's aspect is used as given, so the square-target rule of aspectFor does not apply
    // here.
    perspectiveFor(device, fovRadians(degrees), aspect);
    resetWorldAndView(device);
}

void devUnprojectPoint(const RenderDevice& device, Vec3& out, float sx, float sy) {
    // Maps 0..width to -1..1 and divides by the projection's x scale: sx = 600 of 800 gives 0.5
    // before the division. The y line runs the other way because screen y grows downwards.
    const float x = (2.0f * sx / float(device.width) - 1.0f) / device.projection.m[0];
    const float y = (1.0f - 2.0f * sy / float(device.height)) / device.projection.m[5];
    unproject(device, out, x, y);
}

// Same mapping as devUnprojectPoint, but against the caller's viewport size. The result is a point
// at view depth 1, not a normalised direction.
void devPickRay(const RenderDevice& device, Vec3& out, float sx, float sy, float viewportWidth, float viewportHeight) {
    const float x = (2.0f * sx / viewportWidth - 1.0f) / device.projection.m[0];
    const float y = (1.0f - 2.0f * sy / viewportHeight) / device.projection.m[5];
    unproject(device, out, x, y);
}
