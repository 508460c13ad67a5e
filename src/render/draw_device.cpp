/*
 * Keeps an optional replacement for the program's device and releases the device-bound buffers
 * when that choice changes.
 */
#include "render/draw_device.h"

#include "device/render_device.h"
#include "render/bone_wire.h"
#include "render/frame_backdrop.h"
#include "render/frame_overlays.h"
#include "render/plain_skinned.h"
#include "render/quad_textures.h"
#include "render/quickballs.h"
#include "render/realtime_probe.h"
#include "render/snapshot.h"
#include "render/triangle_batch.h"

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
    if (device == chosen) return;
    // Released before the switch, so a release that asks drawDevice() still gets the device its
    // buffers were made on.
    renderReleaseDeviceBuffers();
    chosen = device;
}
