#pragma once

// The sounds of the script's sound numbers: the sound built-ins fill and empty the table, the 3D
// update reads it.

#include <cstdint>

struct SoundObject;

inline constexpr int32_t SOUND_NUMBER_COUNT = 256;
extern SoundObject* soundNumberTable[SOUND_NUMBER_COUNT];

// Run start: every sound a number holds is stopped and destroyed (its device slot freed), then the
// numbers are empty. A sound of the last run would otherwise play on with nothing left to stop it.
void soundNumbersReset();
