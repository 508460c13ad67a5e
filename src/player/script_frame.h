#pragma once

// What a script that draws its own frame needs from the player: the machine-state switch of the quad
// built-ins, the end of a frame (renderEND ends it through the same function as the frame driver, so
// a frame capture sees either) and the scene hooks the frame brackets call, which answer "nothing"
// until the scene library fills them.

#include <cstdint>

// 1: each quad built-in sets its render states around its quad and draws it at once; 0: quads are
// only queued. 1 at start and after every project load.
extern int32_t machineState;

// The end of a drawn frame: flush the device's batches, apply the scenes' pending texture slots,
// present. The default does that on the program's device (nothing before the device exists); the
// frame driver may put its own in, and tests their device's.
using FrameEndFn = void (*)();
extern FrameEndFn frameEndHook;
void frameEndPresent();
void frameEndOnProgramDevice();

// Re-creates the device textures of every scene's slots marked for upload; null until scenes exist.
using PendingTextureSlotsFn = void (*)();
extern PendingTextureSlotsFn pendingTextureSlotsHook;

// Sets the main scene's copy of the glow texture shift; null until the scene exists.
using SceneTextureShiftFn = void (*)(int32_t shift);
extern SceneTextureShiftFn sceneTextureShiftHook;
