#pragma once

// Every present of the player goes through here: the frame count, the developer's frame captures
// (`--capture-frame N FILE`, repeatable: the N-th presented frame, counted from 1, written as a
// binary PPM of the back buffer read just before it is presented), the end after a number of frames
// (`--quit-after N`) and the sound capture (`--capture-audio FILE`: the sound output is the clocked
// fake, 735 frames mixed per presented frame, written as a WAV at exit).

#include <cstdint>
#include <string>
#include <vector>

struct FrameCaptureRequest {
    int32_t frame = 0;     // 1 or more
    std::string path;
    bool written = false;  // the frame was written to path
    bool failed = false;   // writing it failed (already reported)
};

struct FrameCapture {
    std::vector<FrameCaptureRequest> frames;
    int32_t quitAfter = 0;  // presents after which the run stops as stopYUB() stops it; 0: no end
    int32_t presented = 0;  // presents so far
    std::string audioPath;  // empty: no sound capture
};
extern FrameCapture frameCapture;

// Every capture of the run written? Each frame that was never presented is reported on standard
// error (a frame whose writing failed was reported when it failed); false when any is missing.
bool frameCapturesComplete();

// Presents the program's device, capturing first when this is the chosen frame.
void playerPresent();
// Presents a loading-screen frame: shown, and written when the capture asks for the next frame, but
// not counted among the presented frames, so the capture (which the project's own frame then
// overwrites), the start-up trace and the sound capture keep the project's frames.
void playerPresentLoadingFrame();

// RGBA rows (top first) as a binary PPM; false when the file cannot be written.
bool ppmWrite(const char* path, const uint8_t* rgba, int32_t width, int32_t height);
