// Projections and picking on Direct3D 11: the engine's own matrix code.

#include "device/draw/quad_batches.h"
#include "device/view_matrices.h"

// These setters pass their arguments on unchanged, so a change to the matrices belongs in the
// shared devEngine functions they call.
void devSetOrtho(RenderDevice& device, float sx, float sy) { devEngineSetOrtho(device, sx, sy); }
void devProjectionFromFocal(RenderDevice& device) { devEngineProjectionFromFocal(device); }
void devSetProjection(RenderDevice& device, int32_t w, int32_t h) { devEngineSetProjection(device, w, h); }
void devResetProjection(RenderDevice& device) { devEngineResetProjection(device); }
void devSetFov(RenderDevice& device, float degrees) { devEngineSetFov(device, degrees); }
void devSetFovAspect(RenderDevice& device, float degrees, float aspect) {
    devEngineSetFovAspect(device, degrees, aspect);
}
// The device is const, so this only reads its state; the result comes back through out.
void devUnprojectPoint(const RenderDevice& device, Vec3& out, float sx, float sy) {
    devEngineUnprojectPoint(device, out, sx, sy);
}
// The viewport size is the caller's to give and is not taken from the device here.
void devPickRay(const RenderDevice& device, Vec3& out, float sx, float sy, float viewportWidth, float viewportHeight) {
    devEnginePickRay(device, out, sx, sy, viewportWidth, viewportHeight);
}
