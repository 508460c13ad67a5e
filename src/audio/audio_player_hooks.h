#pragma once

#include <cstdint>

// Puts the sound steps into the player: the start-up's global focus and level metering, the 3D update after LOOP(), the source list emptied at run
// start and restart, the sound numbers reset at run start, and the sound capture of
// `--capture-audio FILE` (read from frameCapture: call after the command line is read).
void audioInstallPlayerHooks();

// The frames the clocked fake mixes per presented frame while capturing (1/60 s).
inline constexpr int32_t AUDIO_CAPTURE_FRAMES_PER_PRESENT = 735;

// Writes what the capture recorded; false when it cannot (nothing is written without a capture).
bool audioWriteCapture();
