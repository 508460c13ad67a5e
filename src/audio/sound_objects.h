#pragma once

// The program's one sound device and the sound effects made on it: each `SoundObject` is a static
// buffer holding a whole sound as 16-bit mono PCM at 44,100 Hz, played, stopped, panned and made
// softer as a unit. Script thread only.

#include <cstdint>

class SoundBuffer;
class SoundDevice;

struct SoundObject {
    int32_t slot;          // its entry in sndSlotTable
    SoundBuffer* buffer;   // the buffer as created
    SoundBuffer* buffer8;  // the same buffer under its newer interface: play, stop, status, volume, pan
};

inline constexpr int32_t SND_SLOT_COUNT = 512;

struct SoundSlotTable {
    int32_t used[SND_SLOT_COUNT];
    SoundObject* sounds[SND_SLOT_COUNT];
};
extern SoundSlotTable sndSlotTable;

// Device state: null until opened and after closing; ready is 1 after a successful open, -1 after
// a failed one, 0 before any; the devices counted by the last enumeration.
struct SoundDeviceState {
    SoundDevice* device;
    int32_t ready;
    int32_t enumeratedCount;
};
extern SoundDeviceState sndDeviceState;

// 1 when enumeration found an output and the device was created with its cooperative level, else -1.
// The window is handed on and not used.
int32_t sndOpenDevice(void* window);
// Frees every sound still marked used (and empties the sound numbers, which held only those), then
// releases the device.
void sndCloseDevice();

// A sound of `bytes` bytes in the lowest free slot; null when every slot is in use, for 0 bytes or
// when the device refuses the buffer (none open).
SoundObject* sndCreateSound(int32_t bytes);
void sndFillBuffer(SoundObject* sound, const void* pcm, int32_t bytes);
// Frees the sound and its slot; it does not stop it.
void sndDestroySound(SoundObject* sound);
// Only once the device is ready. A sound more than half a second in starts again from 0.
void sndPlay(SoundObject* sound, int32_t loop);
void sndStop(SoundObject* sound);
int32_t sndIsPlaying(SoundObject* sound);
// v below 0.001 is silence; else floor(2000 ln v + 0.5) hundredths of a decibel (above 1 refused).
void sndSetVolume(SoundObject* sound, float v);
// 0 full left, 0.5 centre, 1 full right.
void sndSetPan(SoundObject* sound, float p);

// The values sent to the device, for the callers that report them.
int32_t sndVolumeHundredths(float v);
int32_t sndPanHundredths(float p);
