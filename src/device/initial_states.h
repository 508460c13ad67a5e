#pragma once

// The parts of device creation and presenting that every back end does alike.

#include <cstdint>

#include "device/draw/line_batches.h"

struct RenderDevice;

// The after-creation set-up but the 2D projection, which each back end makes its own way: culling,
// the effect table, the embedded batch buffers (mapped where they are filled as they queue), the
// secondary sizes clamped to the largest texture and the four dynamic buffers. The line batches hold
// lineBatchVertices each.
void devInitialStatesCommon(RenderDevice& device, int32_t lineBatchVertices = LINE_BATCH_VERTICES);
// At creation: the secondary surfaces the program had set up, made again on the new device; false at
// the first that cannot be made.
bool devSetUpSecondariesAgain(RenderDevice& device);
// The closing steps of a device creation that succeeded: the created flags and options, the current
// texture store emptied, the back buffer as the target, devInitialStates, the planes remembered.
void devCreationDone(RenderDevice& device);
// The present's sync interval (0 with vsync off, else 1).
unsigned devPresentInterval(const RenderDevice& device);
// After a present: the frame rate from the time since the last one.
void devNoteFrameTime(RenderDevice& device);
// Whether a frame's first layers may be held back (devHoldFrameLayers): not with YUB_HOLD_LAYERS=0,
// which draws every layer at once, for comparing frames.
bool devFrameLayersMayWait();
