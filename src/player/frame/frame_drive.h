#pragma once

// One frame of the running player on the graphics device: the restart key, the safety resets, the
// window size, the frame drawn (backdrop, grid, scene, glow), the frame step that runs LOOP() on top
// of it, the frame-rate text, the end of the frame and its present, and the next time step.

#include "foundation/maths/mat4.h"

#include <cstdint>

struct CompiledFunction;

extern int32_t viewWidth;   // the frame's drawing size
extern int32_t viewHeight;
extern uint8_t frameInProgress;
// Set by the GUI pass while a menu bar or the context menu has the mouse; cleared at each frame's end.
extern int32_t menuBarHasMouse;
extern Mat4 viewMatrix;     // the frame's camera view
extern float fpsSmoothed;   // the F10 text's rate

// Glow settings (setGlow, setGlowMisc, setGlowTextureShift, setShadowsGlow, setTimeMachine).
struct GlowSettings {
    int32_t size = -1;           // 0 off; -1 the scene's default glow value
    int32_t focus = -1;          // -1 the script's HIGHLIGHT
    CompiledFunction* function = nullptr;  // draws the glow source (with the scene in high-quality mode) instead of the scene
    float aspect = 0.1f;
    float divisor = 48.0f;
    int32_t textureShift = 0;    // 2048 or 0
    uint8_t shadows = 0;
    int32_t timeMachine = 0;
};
extern GlowSettings glowSettings;
// The render-target marks the renders read while the glow source is drawn.
extern int32_t secondaryTargetActive;
extern int32_t currentTargetCode;

// The glow value in force (glowSize, or the scene's default while negative) and its factor
// (1 / divisor) / value, 0 when the value is not above 0.
int32_t glowValue();
float glowFactor(int32_t value);

void frameDrive();

// The player's default near and far plane values (setFrontBackValues).
extern float defaultNearPlane;
extern float defaultFarPlane;
