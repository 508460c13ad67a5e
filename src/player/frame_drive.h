#pragma once

// One frame of the running player: the restart key, the safety resets, the frame step that runs
// LOOP(), presentation, and the time step of the next frame. Rendering joins when the device exists.

#include <cstdint>

extern int32_t viewWidth;   // the frame's drawing size
extern int32_t viewHeight;
extern uint8_t frameInProgress;

void frameDrive();

// Presents the frame. Without a device nothing is shown; the default waits out the rest of a
// sixtieth of a second, as presenting at the display's rate would. Tests replace it.
using FramePresentFn = void (*)();
extern FramePresentFn framePresentHook;
void framePaceWithoutDevice();

// The scene's texture steps of a frame, filled by the scene: the deferred uploads before the frame
// step and the pending slot refreshes after it. Empty: skipped.
struct FrameTextureHooks {
    bool (*stepDeferredUploads)() = nullptr;
    void (*applyPendingSlots)() = nullptr;
};
extern FrameTextureHooks frameTextureHooks;
