#pragma once

// A sound device and its secondary buffers, shaped as the player uses them: static and looping
// buffers of 16-bit PCM at 44,100 Hz, locked and unlocked to be filled, played once or looping,
// stopped, positioned and made softer or panned. Every playing buffer is mixed by our own code into
// 44,100 Hz 16-bit stereo, which goes to one of two outputs: SDL2 audio (the driver SDL_AUDIODRIVER
// names), or the clocked fake that mixes only when told and records what it mixed.
//
// Volume is in hundredths of a decibel (0 full, -10000 silence; gain 10^(v / 2000)); a pan p of
// -10000..10000 attenuates the other side by |p| hundredths of a decibel. Positive volumes are
// refused and leave the volume as it was. A buffer that ends without the looping flag stops with
// its play cursor at 0.
//
// Buffers may be used from any thread; the mixer runs on the output's thread.

#include <cstdint>
#include <memory>
#include <vector>

inline constexpr int32_t DS_OK = 0;
inline constexpr int32_t DSERR_INVALIDPARAM = int32_t(0x80070057u);
inline constexpr int32_t DSERR_OUTOFMEMORY = int32_t(0x8007000Eu);
inline constexpr int32_t DSERR_INVALIDCALL = int32_t(0x88780032u);
inline constexpr int32_t DSERR_CONTROLUNAVAIL = int32_t(0x8878001Eu);
inline constexpr int32_t DSERR_BADFORMAT = int32_t(0x88780064u);
inline constexpr int32_t DSERR_NODRIVER = int32_t(0x88780078u);
inline constexpr int32_t DSERR_BUFFERLOST = int32_t(0x88780096u);

inline constexpr uint32_t DSBCAPS_STATIC = 0x2;
inline constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
inline constexpr uint32_t DSBCAPS_CTRLPAN = 0x40;
inline constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;
inline constexpr uint32_t DSBCAPS_GLOBALFOCUS = 0x8000;
inline constexpr uint32_t DSBCAPS_GETCURRENTPOSITION2 = 0x10000;

inline constexpr uint32_t DSBPLAY_LOOPING = 0x1;
inline constexpr uint32_t DSBSTATUS_PLAYING = 0x1;
inline constexpr uint32_t DSBSTATUS_LOOPING = 0x4;
inline constexpr uint32_t DSBLOCK_FROMWRITECURSOR = 0x1;
inline constexpr uint32_t DSBLOCK_ENTIREBUFFER = 0x2;
inline constexpr uint32_t DSSCL_PRIORITY = 0x2;

inline constexpr int32_t DSBVOLUME_MIN = -10000;
inline constexpr int32_t DSBVOLUME_MAX = 0;
inline constexpr int32_t DSBPAN_LEFT = -10000;
inline constexpr int32_t DSBPAN_RIGHT = 10000;
inline constexpr uint32_t DSBSIZE_MIN = 4;
inline constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

inline constexpr int32_t SOUND_OUTPUT_RATE = 44100;
inline constexpr uint16_t WAVE_FORMAT_PCM = 1;

struct SoundWaveFormat {
    uint16_t formatTag;
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    uint16_t extraSize;
};

struct SoundBufferDesc {
    uint32_t size;  // 40, the size of the platform's record
    uint32_t flags;
    uint32_t bufferBytes;
    uint32_t reserved;
    const SoundWaveFormat* format;
};

// A device's identity as the enumeration reports it.
struct SoundGuid {
    uint8_t bytes[16];
};

struct SoundMixCore;

class SoundBuffer {
public:
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    uint32_t AddRef();
    uint32_t Release();  // the last reference takes the buffer off the mixer and frees it
    // The same buffer under its newer interface (one more reference).
    int32_t QueryInterface(SoundBuffer** out);

    // Regions to write (a second one when the range wraps past the end); nothing reaches the buffer
    // until Unlock, so the mixer never reads a half-written region.
    int32_t Lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
                 uint32_t* secondBytes, uint32_t flags);
    int32_t Unlock(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes);
    int32_t Play(uint32_t reserved, uint32_t priority, uint32_t flags);
    int32_t Stop();
    int32_t GetStatus(uint32_t* status);
    int32_t GetCurrentPosition(uint32_t* play, uint32_t* write);
    int32_t SetCurrentPosition(uint32_t position);
    int32_t SetVolume(int32_t volume);
    int32_t GetVolume(int32_t* volume);
    int32_t SetPan(int32_t pan);
    int32_t GetPan(int32_t* pan);
    int32_t Restore();

private:
    friend class SoundDevice;
    friend struct SoundMixCore;
    SoundBuffer() = default;
    ~SoundBuffer() = default;

    std::shared_ptr<SoundMixCore> core_;
    uint32_t refs_ = 1;  // guarded by the core's lock
    uint32_t flags_ = 0;
    uint16_t channels_ = 1;
    uint16_t blockAlign_ = 2;
    std::vector<int16_t> data_;  // the buffer's bytes (an odd last byte lives in the last sample)
    uint32_t bytes_ = 0;
    uint32_t position_ = 0;
    bool playing_ = false;
    bool looping_ = false;
    int32_t volume_ = 0;
    int32_t pan_ = 0;
    float gainLeft_ = 1.0f;
    float gainRight_ = 1.0f;
    std::vector<uint8_t> staging_;  // the locked range, written by the locker
    bool locked_ = false;
    uint32_t lockOffset_ = 0;
    uint32_t lockBytes_ = 0;
};

class SoundDevice {
public:
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    uint32_t AddRef();
    uint32_t Release();  // the last reference closes the output
    int32_t CreateSoundBuffer(const SoundBufferDesc* desc, SoundBuffer** out, void* outer);
    // The window is accepted and not used: there is no focus to share.
    int32_t SetCooperativeLevel(void* window, uint32_t level);

    // Writers of looping buffers: between attach and detach, waitForMix counts the writer as
    // waiting; the fake output mixes only once every attached writer waits, so what a writer
    // streams is the same on every run.
    void writerAttach();
    void writerDetach();
    // Waits for the output's next mix, 1 ms at most.
    void waitForMix();

    // Mixes every playing buffer into frames × 2 interleaved samples, clipped to 16 bits, as the
    // output does (the benchmark calls it directly).
    void mixInto(int16_t* out, int32_t frames);

private:
    friend int32_t soundCreateDevice(const SoundGuid* guid, SoundDevice** out, void* outer);
    SoundDevice() = default;
    ~SoundDevice();

    std::shared_ptr<SoundMixCore> core_;
    uint32_t refs_ = 1;
    uint32_t sdlDevice_ = 0;  // the SDL audio device, 0 on the fake output
    bool sdlStarted_ = false;
};

// The enumeration: the default entry (null guid) and the output itself (with a guid). The callback
// answers true to continue. Reports nothing when no output can be opened.
using SoundEnumCallback = bool (*)(const SoundGuid* guid, const char* description, const char* module,
                                   void* context);
int32_t soundEnumerate(SoundEnumCallback callback, void* context);
// A null guid is the default output; aggregation (outer) is not supported and must be null.
int32_t soundCreateDevice(const SoundGuid* guid, SoundDevice** out, void* outer);

// The clocked fake output: devices created while it is selected mix into it, only in advance().
class SoundFakeOutput {
public:
    // Mixes `frames` frames of the open device (silence when none is open) once every attached
    // writer waits, and appends them to the record.
    void advance(int32_t frames);
    // Interleaved left and right samples of everything mixed since the last clear.
    std::vector<int16_t> recorded() const;
    void clearRecord();
    int64_t framesMixed() const;
};

// Selects the output for devices created from now on and answers the fake.
SoundFakeOutput* soundUseFakeOutput();
void soundUseSdlOutput();
bool soundFakeOutputSelected();


// Writes interleaved 16-bit stereo samples at 44,100 Hz as a WAV file; false when it cannot.
bool soundWriteWav(const char* path, const int16_t* samples, size_t count);
