#pragma once

// One frame step of the run: the script's LOOP() (while EXECUTESCRIPT is on), then the key-frame
// playback by one frame. A single-play animation that passes its last key stops the run.

#include "foundation/maths/mat4.h"

// Products of the device's world W, view V, projection P and viewport Vp, recomputed before each
// LOOP(); the script's matrix built-ins read them. V is the camera's view (cameraView): the device's
// drawing view has its Y column negated for the back end, and through the viewport map it would put
// points upside down.
struct DerivedMatrices {
    Mat4 worldView;                    // W x V
    Mat4 worldViewProjection;          // W x V x P
    Mat4 worldViewProjectionViewport;  // W x V x P x Vp
    Mat4 viewProjection;               // V x P
    Mat4 viewProjectionViewport;       // V x P x Vp
};
extern DerivedMatrices derivedMatrices;

struct RenderDevice;
// Recomputes the five products from the device's matrices as they stand.
void deriveMatrices(const RenderDevice& device);

void runFrameStep();
