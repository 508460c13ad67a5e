#pragma once

// The view steps the camera, view and target built-ins share: the camera view rebuilt from the
// process-wide eye, target and roll, the screen-sized viewport and projection, and the view handed to
// the device.

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

#include <cstdint>

// out = the view from eye towards target with roll, post-multiplied by the current scene's view
// adjustment when adjust is set.
void cameraBuildView(Mat4& out, const Vec3& eye, const Vec3& target, float roll, bool adjust);
// viewMatrix rebuilt from viewCamera's eye and target with the given roll and the scene's adjustment.
void cameraRebuildView(float roll);
// viewMatrix on the drawing device as its view.
void cameraSendView();
// Viewport (0, 0, screen) and the perspective projection for the screen size.
void cameraScreenViewport();

// The text scale addText reads (setScale); the particle draw scale the render targets reset to 1.
extern float textScale;
extern float particleDrawScale;
// Run start and teardown: the main scene's static and dynamic draw methods (staticLightingLevel,
// lightingLevelOverride) back to -1, the passes picking their own level.
void renderControlsRunStartReset();
