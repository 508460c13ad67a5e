#pragma once

// What a script that draws its own frame needs from the player: the machine-state switch of the quad
// built-ins and the end of a frame, which renderEND and the frame driver share so that a frame
// capture counts and sees either.

#include <cstdint>

// 1: each quad built-in sets its render states around its quad and draws it at once; 0: quads are
// only queued. 1 at start and after every project load.
extern int32_t machineState;

// The end of a drawn frame: the device's batches drawn, the scenes' pending texture slots applied,
// the frame presented (and captured when chosen). The default does that on the program's device;
// tests put in their device's.
using FrameEndFn = void (*)();
extern FrameEndFn frameEndHook;
void frameEndPresent();
void frameEndOnProgramDevice();
