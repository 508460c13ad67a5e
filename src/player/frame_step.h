#pragma once

// One frame step of the run: the script's LOOP() (while EXECUTESCRIPT is on), then the key-frame
// playback by one frame. A single-play animation that passes its last key stops the run.

void runFrameStep();
