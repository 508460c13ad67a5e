#pragma once

// What the sound, music and wave built-ins share: the sound-on and OGG flags, the music numbers, the
// look-up of sound and module files, the sound numbers' entries, the wave memory slots and the music
// synchronisation state. Script thread only (the music thread's fields are read as they are).

#include <cstdint>
#include <string>
#include <vector>

struct SoundObject;

struct SoundBuiltinState {
    int32_t soundOn = 0;
    int32_t oggOpen = 0;
    int32_t musicStarted = 0;
    int32_t musicNumbers[8] = {-1, -1, -1, -1, -1, -1, -1, -1};  // playlist indexes
};
extern SoundBuiltinState soundBuiltinState;

inline constexpr int32_t MUSIC_NUMBER_COUNT = 8;

// A sound, module or wave file by name: the current scene's embedded file of that name, else the
// data folder + name when it is a regular file that opens.
struct SoundFileRef {
    const uint8_t* data = nullptr;  // the embedded file's bytes (not owned), or null
    int32_t size = 0;
    bool onDisk = false;
    char path[2048] = {};

    bool found() const { return data != nullptr || onDisk; }
};
SoundFileRef soundFindFile(const char* name);
// The file's bytes, embedded or read whole; false when there is none.
bool soundReadFile(const char* name, std::vector<uint8_t>& bytes);

// The one-time notes on standard error (never the engine log): a sound, module or wave file that
// could not be read, by its name and why ("loadSound: \"x.wav\" cannot be read: no such file"),
// and the first sound built-in called while sound is off.
void soundNoteUnreadable(const char* builtin, const char* name, const std::string& why);
// True while sound is on; otherwise notes, once, that `builtin` was called before initSound().
bool soundOnOrNote(const char* builtin);

// The one-time notes on standard error (never the engine log): a sound, module or wave file that
// could not be read, by its name and why ("loadSound: \"x.wav\" cannot be read: no such file"),
// and the first sound built-in called while sound is off.
void soundNoteUnreadable(const char* builtin, const char* name, const std::string& why);
// True while sound is on; otherwise notes, once, that `builtin` was called before initSound().
bool soundOnOrNote(const char* builtin);

// Sound number n's sound; null for a number outside 0..255 or without a sound.
SoundObject* soundNumberAt(int32_t n);
// Puts sound into number n, stopping and destroying the one it held. A null sound (a failed load)
// leaves the number as it was. False (the sound destroyed) for a number outside 0..255.
bool soundNumberReplace(int32_t n, SoundObject* sound);
// A sound of `count` 16-bit mono samples; null for none or when no slot is free.
SoundObject* soundFromPcm(const int16_t* samples, int64_t count);

// ---- Wave memory ----

inline constexpr int32_t WAVE_SLOT_COUNT = 128;
inline constexpr int32_t WAVE_BOUNDARY_COUNT = 1024;
inline constexpr int32_t WAVE_SILENCE_LIMIT = 511;

struct WaveMemorySlot {
    int16_t* samples = nullptr;  // malloc, 44,100 Hz mono
    int32_t sampleCount = 0;
    int32_t boundaries[WAVE_BOUNDARY_COUNT] = {};
    int32_t segmentCount = 0;
};
extern WaveMemorySlot waveMemorySlots[WAVE_SLOT_COUNT];

struct SilenceSettings {
    float threshold = 16.0f;
    float minimumLength = 1024.0f;
};
extern SilenceSettings silenceSettings;

// Cuts the slot's samples into sounds between silences (at most 511 silences).
void sndSplitSegments(WaveMemorySlot& slot);
// Every slot emptied and the settings back to their defaults (tests).
void waveMemoryResetAll();

// ---- Music synchronisation ----

struct SynchroState {
    int32_t near = 10, far = 40;                // working copies
    int32_t nearSetting = 10, farSetting = 40;
    int32_t previousLeft = 0, previousRight = 0;
    int32_t smoothing = 10;
    int32_t ramp1 = 0, ramp2 = 0;
    int32_t step1 = 5, step2 = 5;
    float levelFive = 0.0f;
    int32_t beat = 0;
    int32_t beatCounter = 0;
    int32_t lastDl = 0;
    float beatTime = 0.0f;
    float oscillator = 0.0f;
    float oscillatorStep = 0.03f;
};
extern SynchroState synchroState;

// One analysis step from the music's level meters, the elapsed time and the frame's time step.
void goldSynchroStep(int32_t levelLeft, int32_t levelRight, float elapsed, float timeStep);
// Run start: the beat time back to 0.
void synchroRunStartReset();
