/*
 * Opens the sound device, makes effect buffers on it and controls how they play. sndOpenDevice has
 * to succeed first, because sndCreateSound gives null without a device; a new sound then needs
 * sndFillBuffer before playing it is of use. sndSlotTable ties each live sound to a slot, and
 * sndCloseDevice walks that table to free what is left before it lets the device go. Volume and
 * pan are turned into the device's hundredths on their way to the buffer.
 */
#include "audio/sound_objects.h"

#include "audio/sound_numbers.h"
#include "platform/sound/sound_device.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

SoundSlotTable sndSlotTable{};
SoundDeviceState sndDeviceState{};

namespace {

constexpr uint32_t HALF_SECOND_BYTES = 44100;  // of 16-bit mono at 44,100 Hz

// An entry with a null guid, as DirectSound gives for the default output, is not counted; true
// keeps the enumeration going.
bool countDevice(const SoundGuid* guid, const char*, const char*, void* context) {
    if (guid) ++*static_cast<int32_t*>(context);
    return true;
}

// The two interface pointers each hold a reference, so both are released; the object comes from
// calloc and goes back through free.
void releaseObject(SoundObject* sound) {
    if (sound->buffer8) sound->buffer8->Release();
    if (sound->buffer) sound->buffer->Release();
    std::free(sound);
}

}  // namespace

int32_t sndOpenDevice(void* window) {
    // Opened again while open: the device and its sounds stay as they are.
    if (sndDeviceState.device) return sndDeviceState.ready;
    std::memset(sndSlotTable.used, 0, sizeof sndSlotTable.used);
    sndDeviceState.enumeratedCount = 0;
    soundEnumerate(countDevice, &sndDeviceState.enumeratedCount);
    bool ready = false;
    if (sndDeviceState.enumeratedCount > 0) {
        SoundDevice* device = nullptr;
        if (soundCreateDevice(nullptr, &device, nullptr) == DS_OK) {
            ready = device->SetCooperativeLevel(window, DSSCL_PRIORITY) == DS_OK;
            if (ready) {
                sndDeviceState.device = device;
            } else {
                device->Release();
            }
        }
    }
    // After a failed open the device pointer is still null, so a later call enumerates and tries
    // again.
    sndDeviceState.ready = ready ? 1 : -1;
    return sndDeviceState.ready;
}

void sndCloseDevice() {
    for (int32_t i = 0; i < SND_SLOT_COUNT; ++i) {
        if (sndSlotTable.used[i] != 1) continue;
        sndSlotTable.used[i] = 0;
        if (sndSlotTable.sounds[i]) releaseObject(sndSlotTable.sounds[i]);
        sndSlotTable.sounds[i] = nullptr;
    }
    // Every sound is gone: no number may keep pointing at one.
    for (SoundObject*& sound : soundNumberTable) sound = nullptr;
    if (sndDeviceState.device) sndDeviceState.device->Release();
    sndDeviceState.device = nullptr;
}

SoundObject* sndCreateSound(int32_t bytes) {
    if (bytes <= 0 || !sndDeviceState.device) return nullptr;
    int32_t slot = 0;
    while (slot < SND_SLOT_COUNT && sndSlotTable.used[slot] == 1) ++slot;
    // The slot is looked for before the buffer is made, so a full table leaves nothing to undo.
    if (slot == SND_SLOT_COUNT) return nullptr;
    SoundWaveFormat format{};
    format.formatTag = WAVE_FORMAT_PCM;
    format.channels = 1;
    format.samplesPerSec = SOUND_OUTPUT_RATE;
    format.avgBytesPerSec = SOUND_OUTPUT_RATE * 2;
    format.blockAlign = 2;
    format.bitsPerSample = 16;
    SoundBufferDesc desc{};
    desc.size = 40;
    // The three control flags are what allow the later volume and pan calls on this buffer.
    desc.flags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
    desc.bufferBytes = uint32_t(bytes);
    desc.format = &format;
    SoundBuffer* buffer = nullptr;
    if (sndDeviceState.device->CreateSoundBuffer(&desc, &buffer, nullptr) != DS_OK) return nullptr;
    auto* sound = static_cast<SoundObject*>(std::calloc(1, sizeof(SoundObject)));
    if (!sound) {
        buffer->Release();
        return nullptr;
    }
    sound->slot = slot;
    sound->buffer = buffer;
    buffer->QueryInterface(&sound->buffer8);
    sndSlotTable.used[slot] = 1;
    sndSlotTable.sounds[slot] = sound;
    return sound;
}

void sndFillBuffer(SoundObject* sound, const void* pcm, int32_t bytes) {
    if (!sound || !pcm || bytes <= 0) return;
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstBytes = 0, secondBytes = 0;
    // The lock starts at offset 0, so a length within the buffer does not wrap and the first part
    // holds it all.
    if (sound->buffer->Lock(0, uint32_t(bytes), &first, &firstBytes, &second, &secondBytes, 0) != DS_OK) return;
    std::memcpy(first, pcm, firstBytes);
    sound->buffer->Unlock(first, firstBytes, second, secondBytes);
}

void sndDestroySound(SoundObject* sound) {
    if (!sound) return;
    const int32_t slot = sound->slot;
    // The entry is cleared only while it still points at this sound, so a slot that holds another
    // sound is left alone.
    if (slot >= 0 && slot < SND_SLOT_COUNT && sndSlotTable.sounds[slot] == sound) {
        sndSlotTable.used[slot] = 0;
        sndSlotTable.sounds[slot] = nullptr;
    }
    releaseObject(sound);
}

void sndPlay(SoundObject* sound, int32_t loop) {
    if (sndDeviceState.ready != 1 || !sound) return;
    uint32_t play = 0, write = 0;
    sound->buffer8->GetCurrentPosition(&play, &write);
    // 44,100 bytes are 22,050 samples, half a second. At or below that position, Play goes on from
    // where the sound stands.
    if (play > HALF_SECOND_BYTES) sound->buffer8->SetCurrentPosition(0);
    sound->buffer8->Play(0, 0, loop != 0 ? DSBPLAY_LOOPING : 0);
}

void sndStop(SoundObject* sound) {
    if (sound) sound->buffer8->Stop();
}

int32_t sndIsPlaying(SoundObject* sound) {
    if (!sound) return 0;
    uint32_t status = 0;
    sound->buffer8->GetStatus(&status);
    return int32_t(status & DSBSTATUS_PLAYING);
}

// Values far outside the device's range (or not numbers) become a value it refuses.
int32_t sndVolumeHundredths(float v) {
    if (v < 0.001f) return DSBVOLUME_MIN;
    // For v = 0.5 this is floor(-1386.29 + 0.5) = -1386, about -13.9 dB; v = 1 gives 0. A NaN
    // passes the test above and fails the one below, so it ends as the refused value.
    const float h = std::floor(2000.0f * std::log(v) + 0.5f);
    return h <= 1e6f ? int32_t(h) : DSBVOLUME_MAX + 1;
}

int32_t sndPanHundredths(float p) {
    // p = 0.25 gives -5000 and p = 0.5 gives 0. A NaN fails both comparisons below, so it never
    // reaches the integer conversion.
    const float h = p * 20000.0f - 10000.0f;
    return h >= -1e6f && h <= 1e6f ? int32_t(h) : DSBPAN_RIGHT + 1;
}

void sndSetVolume(SoundObject* sound, float v) {
    if (sound) sound->buffer8->SetVolume(sndVolumeHundredths(v));
}

void sndSetPan(SoundObject* sound, float p) {
    if (sound) sound->buffer8->SetPan(sndPanHundredths(p));
}
