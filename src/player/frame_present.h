#pragma once

// Every present of the player goes through here: the frame count, and the developer's frame capture
// (`--capture-frame N FILE`: the N-th presented frame, counted from 1, written as a binary PPM of the
// back buffer read just before it is presented), and the sound capture (`--capture-audio FILE`: the
// sound output is the clocked fake, 735 frames mixed per presented frame, written as a WAV at exit).

#include <cstdint>
#include <string>

struct FrameCapture {
    int32_t frame = 0;     // 0: no capture
    std::string path;
    int32_t presented = 0; // presents so far
    std::string audioPath; // empty: no sound capture
};
extern FrameCapture frameCapture;

// Reads "--capture-frame N FILE" (N of 1 or more) and "--capture-audio FILE" from the program's
// arguments; false, with the reason, for any other argument or a malformed switch.
bool frameCaptureFromArguments(int argc, char** argv, std::string* error);

// Presents the program's device, capturing first when this is the chosen frame.
void playerPresent();
// Presents a loading-screen frame: shown, and written when the capture asks for the next frame, but
// not counted among the presented frames, so the capture (which the project's own frame then
// overwrites), the start-up trace and the sound capture keep the project's frames.
void playerPresentLoadingFrame();

// RGBA rows (top first) as a binary PPM; false when the file cannot be written.
bool ppmWrite(const char* path, const uint8_t* rgba, int32_t width, int32_t height);
