/*
 * Hands out the device to draw on, which is renderDevice() until drawDeviceUse names another, and
 * empties the device-bound buffers on each change.
 */
#include "render/drawing/draw_device.h"

#include "device/render_device.h"
#include "render/drawing/quad_textures.h"
#include "render/drawing/triangle_batch.h"
#include "render/features/quickballs.h"
#include "render/frame/bone_wire.h"
#include "render/frame/frame_backdrop.h"
#include "render/frame/frame_overlays.h"
#include "render/frame/plain_skinned.h"
#include "render/probes/realtime_probe.h"
#include "render/probes/snapshot.h"

namespace {
RenderDevice* chosen = nullptr;
}

RenderDevice& drawDevice() { return chosen ? *chosen : renderDevice(); }

void renderReleaseDeviceBuffers() {
    batchReleaseTriangleBuffer();
    postEffectsRelease();
    editorGridRelease();
    skinnedPaletteEffectRelease();
    metaballPreviewRelease();
    boneWireRelease();
    realtimeProbeRelease();
    snapshotRelease();
    quickballRelease();
}

void drawDeviceUse(RenderDevice* device) {
    // Choosing the same device again keeps the buffers. Null and an explicit pointer to the
    // program's device count as different choices.
    if (device == chosen) return;
    renderReleaseDeviceBuffers();
    chosen = device;
}
