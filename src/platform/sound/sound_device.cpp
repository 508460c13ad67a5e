/*
 * Mixes the playing buffers into 16-bit stereo and hands the result either to SDL's audio callback
 * or to a fake output that a caller steps by hand. A device and its buffers share one
 * SoundMixCore, and its single lock guards the buffer list, the play cursors, the gains and the
 * reference counts. Both outputs take the same path: hold the lock, run mixLocked, then call
 * mixed() to release writers blocked in waitForMix. Which output a device uses is fixed when
 * soundCreateDevice runs, so the selection has to be made before that call.
 */
#include "platform/sound/sound_device.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

// What a device's buffers share with its output: the list the mixer walks, under one lock.
struct SoundMixCore {
    std::mutex lock;
    std::condition_variable changed;  // a mix happened, or a writer started waiting
    // These pointers do not own the buffers. CreateSoundBuffer adds one and the last
    // SoundBuffer::Release removes it under the lock, so a mix never walks over a freed buffer.
    std::vector<SoundBuffer*> buffers;
    // Kept between mixes so that its memory is reused instead of allocated anew for each block.
    std::vector<float> accumulator;
    uint64_t generation = 0;  // mixes so far
    // Writers now attached, and below it how many of them sit in waitForMix. The fake output mixes
    // once waiting has reached writers, which holds at once when both are 0.
    int32_t writers = 0;
    int32_t waiting = 0;
    bool fake = false;

    // The caller must hold lock, and out must have room for frames * 2 samples.
    void mixLocked(int16_t* out, int32_t frames);
    // After a mix: the waiting writers are released, and count again once they wait anew.
    void mixed() {
        ++generation;
        waiting = 0;
        changed.notify_all();
    }
};

namespace {

constexpr SoundGuid OUTPUT_GUID = {{0x79, 0x75, 0x62, 0x73, 0x6f, 0x75, 0x6e, 0x64, 0x01, 0, 0, 0, 0, 0, 0, 0}};
// How long the fake waits for attached writers before it mixes anyway (a writer that died).
constexpr auto WRITER_WAIT_BOUND = std::chrono::seconds(5);

// Turns hundredths of a decibel into a linear factor: 0 gives 1.0, -600 about 0.501 and -2000
// exactly a tenth. The bottom of the range is cut to true silence, where the formula alone would
// still leave 0.00001.
float gainOf(int32_t hundredthsOfDecibel) {
    if (hundredthsOfDecibel <= DSBVOLUME_MIN) return 0.0f;
    return std::pow(10.0f, float(hundredthsOfDecibel) / 2000.0f);
}

// Pan only ever weakens the side it moves away from. With volume -600 and pan 1000, the right gain
// stays 0.501 while the left becomes 0.501 * 0.316, about 0.158.
void updateGains(int32_t volume, int32_t pan, float* left, float* right) {
    const float g = gainOf(volume);
    *left = g * (pan > 0 ? gainOf(-pan) : 1.0f);
    *right = g * (pan < 0 ? gainOf(pan) : 1.0f);
}

// State of the fake output for the whole process. It outlives any device, so the record can still
// be read after the device is released.
struct FakeState {
    std::mutex lock;
    bool selected = false;
    std::shared_ptr<SoundMixCore> core;  // the open device's, when it mixes here
    std::vector<int16_t> record;
    int64_t frames = 0;
};

// Built on first use, so it is ready even when called while other static objects are being
// initialised.
FakeState& fakeState() {
    static FakeState state;
    return state;
}

// Holds no data of its own; its methods all work on fakeState(), so every holder of the pointer
// sees the same record.
SoundFakeOutput fakeOutput;

// SDL calls this from its audio thread. A frame is two 16-bit samples, 4 bytes, so a 4096-byte
// stream asks for 1024 frames. The lock is held for the whole mix, so any buffer call made
// meanwhile waits for it to end.
void sdlMix(void* userdata, Uint8* stream, int len) {
    auto* core = static_cast<SoundMixCore*>(userdata);
    const int32_t frames = len / 4;
    std::lock_guard<std::mutex> hold(core->lock);
    core->mixLocked(reinterpret_cast<int16_t*>(stream), frames);
    core->mixed();
}

// SDL counts subsystem starts, so each success here needs one matching SDL_QuitSubSystem.
bool sdlAudioStart() { return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }

}  // namespace

// One buffer's span of frames into the accumulator; a buffer that ends unlooped stops at 0.
static void mixBuffer(float* acc, int32_t frames, const std::vector<int16_t>& data,
                      uint32_t usable, uint32_t& position, bool& playing, bool looping, uint16_t channels,
                      float gl, float gr) {
    // Bytes per frame. usable must be a non-zero multiple of this and position must lie on a frame
    // boundary, or the loop below could stop making progress.
    const uint32_t align = channels * 2u;
    int32_t done = 0;
    while (done < frames) {
        // Takes what is left of the request or of the buffer, whichever is shorter. A looping mono
        // buffer of 200 bytes asked for 250 frames runs in spans of 100, 100 and 50 and ends with
        // position at 100.
        const int32_t n = int32_t(std::min<uint32_t>(uint32_t(frames - done), (usable - position) / align));
        const int16_t* s = data.data() + position / 2;
        float* a = acc + 2 * done;
        if (channels == 1) {
            for (int32_t k = 0; k < n; ++k) {
                const float v = float(s[k]);
                a[2 * k] += v * gl;
                a[2 * k + 1] += v * gr;
            }
        } else {
            for (int32_t k = 0; k < n; ++k) {
                a[2 * k] += float(s[2 * k]) * gl;
                a[2 * k + 1] += float(s[2 * k + 1]) * gr;
            }
        }
        done += n;
        position += uint32_t(n) * align;
        if (position >= usable) {
            position = 0;
            if (!looping) {
                playing = false;
                // The rest of the accumulator is left alone, so this buffer adds silence from here
                // on.
                return;
            }
        }
    }
}

void SoundMixCore::mixLocked(int16_t* out, int32_t frames) {
    // Summing in float lets loud buffers exceed the 16-bit range until the end: two samples of
    // 30000 add up to 60000 and only then are clipped to 32767.
    accumulator.assign(size_t(frames) * 2, 0.0f);
    for (SoundBuffer* b : buffers) {
        if (!b->playing_) continue;
        // Drops a trailing partial frame: 7 bytes of stereo leave 4 usable. The minimum buffer
        // size of 4 bytes guarantees at least one whole frame.
        const uint32_t usable = b->bytes_ / b->blockAlign_ * b->blockAlign_;
        mixBuffer(accumulator.data(), frames, b->data_, usable, b->position_, b->playing_, b->looping_,
                  b->channels_, b->gainLeft_, b->gainRight_);
        if (!b->playing_) b->looping_ = false;
    }
    for (size_t i = 0; i < accumulator.size(); ++i) {
        const float v = std::nearbyint(accumulator[i]);
        out[i] = int16_t(std::clamp(v, -32768.0f, 32767.0f));
    }
}

// --- SoundBuffer ---------------------------------------------------------------------------------

uint32_t SoundBuffer::AddRef() {
    std::lock_guard<std::mutex> hold(core_->lock);
    return ++refs_;
}

uint32_t SoundBuffer::Release() {
    // A local reference keeps the mutex alive through the unlock, since another thread may drop
    // the last reference and delete this buffer as soon as the lock is free.
    std::shared_ptr<SoundMixCore> core = core_;
    {
        std::lock_guard<std::mutex> hold(core->lock);
        if (--refs_ > 0) return refs_;
        auto& list = core->buffers;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    // Runs after the lock is released and the buffer is off the list, so the mixer can no longer
    // reach it.
    delete this;
    return 0;
}

int32_t SoundBuffer::QueryInterface(SoundBuffer** out) {
    if (!out) return DSERR_INVALIDPARAM;
    AddRef();
    *out = this;
    return DS_OK;
}

// Hands out a staging copy of the range instead of the buffer itself. A range past the end wraps
// to the start: in a 1000-byte buffer, offset 900 with 300 bytes gives a first region of 100 and a
// second of 200. Only one lock may be open at a time, and a failed call leaves the buffer
// unlocked.
int32_t SoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
                          uint32_t* secondBytes, uint32_t flags) {
    if (!first || !firstBytes) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> hold(core_->lock);
    if (locked_) return DSERR_INVALIDCALL;
    if (flags & DSBLOCK_FROMWRITECURSOR) offset = position_;
    // Checked after the write cursor flag, so when both are set the whole buffer from offset 0
    // wins.
    if (flags & DSBLOCK_ENTIREBUFFER) {
        offset = 0;
        bytes = bytes_;
    }
    if (bytes == 0 || bytes > bytes_ || offset >= bytes_) return DSERR_INVALIDPARAM;
    const uint32_t n1 = std::min(bytes, bytes_ - offset);
    const uint32_t n2 = bytes - n1;
    if (n2 > 0 && (!second || !secondBytes)) return DSERR_INVALIDPARAM;
    try {
        staging_.resize(bytes);
    } catch (const std::bad_alloc&) {
        return DSERR_OUTOFMEMORY;
    }
    const auto* raw = reinterpret_cast<const uint8_t*>(data_.data());
    // The staging area starts with the current contents, so bytes the caller leaves untouched are
    // written back unchanged.
    std::memcpy(staging_.data(), raw + offset, n1);
    if (n2 > 0) std::memcpy(staging_.data() + n1, raw, n2);
    locked_ = true;
    lockOffset_ = offset;
    lockBytes_ = bytes;
    *first = staging_.data();
    *firstBytes = n1;
    if (second) *second = n2 > 0 ? staging_.data() + n1 : nullptr;
    if (secondBytes) *secondBytes = n2;
    return DS_OK;
}

// Copies back at most what was locked, even if the caller reports larger sizes; smaller sizes copy
// only that much. A first pointer that is not the one Lock gave is refused and the buffer stays
// locked.
int32_t SoundBuffer::Unlock(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes) {
    std::lock_guard<std::mutex> hold(core_->lock);
    if (!locked_ || first != staging_.data()) return DSERR_INVALIDPARAM;
    const uint32_t n1 = std::min(firstBytes, std::min(lockBytes_, bytes_ - lockOffset_));
    auto* raw = reinterpret_cast<uint8_t*>(data_.data());
    std::memcpy(raw + lockOffset_, staging_.data(), n1);
    // The part that wrapped. For 300 bytes locked at 900 of 1000 this is 300 - 100 = 200, and the
    // second region must then start 100 bytes into the staging area.
    const uint32_t lockedSecond = lockBytes_ - std::min(lockBytes_, bytes_ - lockOffset_);
    if (second && second == staging_.data() + (lockBytes_ - lockedSecond) && lockedSecond > 0) {
        std::memcpy(raw, second, std::min(secondBytes, lockedSecond));
    }
    locked_ = false;
    return DS_OK;
}

// Leaves the cursor where it is, so a stopped buffer resumes from there. On a buffer already
// playing it only changes the looping flag.
int32_t SoundBuffer::Play(uint32_t reserved, uint32_t priority, uint32_t flags) {
    if (reserved != 0 || priority != 0) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> hold(core_->lock);
    playing_ = true;
    looping_ = (flags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
}

int32_t SoundBuffer::Stop() {
    std::lock_guard<std::mutex> hold(core_->lock);
    playing_ = false;
    looping_ = false;
    return DS_OK;
}

int32_t SoundBuffer::GetStatus(uint32_t* status) {
    if (!status) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> hold(core_->lock);
    *status = (playing_ ? DSBSTATUS_PLAYING : 0u) | (playing_ && looping_ ? DSBSTATUS_LOOPING : 0u);
    return DS_OK;
}

int32_t SoundBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) {
    std::lock_guard<std::mutex> hold(core_->lock);
    // The mixer reads nothing ahead of the play cursor, so writing is safe from there on.
    if (play) *play = position_;
    if (write) *write = position_;
    return DS_OK;
}

int32_t SoundBuffer::SetCurrentPosition(uint32_t position) {
    std::lock_guard<std::mutex> hold(core_->lock);
    if (position >= bytes_) return DSERR_INVALIDPARAM;
    // Rounds down to a whole frame, so 6 becomes 4 in stereo. In a 7-byte stereo buffer that is
    // already the end of the usable part, and the next mix wraps or stops at once.
    position_ = position / blockAlign_ * blockAlign_;
    return DS_OK;
}

int32_t SoundBuffer::SetVolume(int32_t volume) {
    // Read without the lock because flags_ is set before the buffer is handed out and does not
    // change afterwards.
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume > DSBVOLUME_MAX || volume < DSBVOLUME_MIN) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> hold(core_->lock);
    volume_ = volume;
    updateGains(volume_, pan_, &gainLeft_, &gainRight_);
    return DS_OK;
}

int32_t SoundBuffer::GetVolume(int32_t* volume) {
    if (!volume) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> hold(core_->lock);
    *volume = volume_;
    return DS_OK;
}

int32_t SoundBuffer::SetPan(int32_t pan) {
    if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> hold(core_->lock);
    pan_ = pan;
    updateGains(volume_, pan_, &gainLeft_, &gainRight_);
    return DS_OK;
}

int32_t SoundBuffer::GetPan(int32_t* pan) {
    if (!pan) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> hold(core_->lock);
    *pan = pan_;
    return DS_OK;
}

// Our buffers live in process memory and are never lost.
int32_t SoundBuffer::Restore() { return DS_OK; }

// --- SoundDevice ---------------------------------------------------------------------------------

SoundDevice::~SoundDevice() {
    // Closing must come first: the callback holds a bare pointer to the core, which core_ keeps
    // alive until this destructor's body has finished.
    if (sdlDevice_ != 0) SDL_CloseAudioDevice(sdlDevice_);  // waits for a running callback
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    FakeState& fake = fakeState();
    std::lock_guard<std::mutex> hold(fake.lock);
    // Clears the slot only if it is still ours; a fake device created later has already put its
    // own core there. Buffers that outlive the device keep the core through their own references.
    if (fake.core == core_) fake.core.reset();
}

uint32_t SoundDevice::AddRef() {
    std::lock_guard<std::mutex> hold(core_->lock);
    return ++refs_;
}

uint32_t SoundDevice::Release() {
    {
        std::lock_guard<std::mutex> hold(core_->lock);
        if (--refs_ > 0) return refs_;
    }
    delete this;
    return 0;
}

int32_t SoundDevice::CreateSoundBuffer(const SoundBufferDesc* desc, SoundBuffer** out, void* outer) {
    if (!desc || !out || outer || !desc->format || (desc->size != 40 && desc->size != 36)) {
        return DSERR_INVALIDPARAM;
    }
    *out = nullptr;
    const SoundWaveFormat& f = *desc->format;
    // The mixer takes one source frame for each output frame and does not resample, so the rate
    // must equal the output's.
    if (f.formatTag != WAVE_FORMAT_PCM || (f.channels != 1 && f.channels != 2) || f.bitsPerSample != 16 ||
        f.samplesPerSec != uint32_t(SOUND_OUTPUT_RATE) || f.blockAlign != f.channels * 2) {
        return DSERR_BADFORMAT;
    }
    if (desc->bufferBytes < DSBSIZE_MIN || desc->bufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
    SoundBuffer* b = nullptr;
    try {
        b = new SoundBuffer();
        // Rounds up to whole samples, so 5 bytes are stored in 3 samples. The zero fill makes a
        // buffer that was never written play as silence.
        b->data_.assign((size_t(desc->bufferBytes) + 1) / 2, 0);
    } catch (const std::bad_alloc&) {
        delete b;
        return DSERR_OUTOFMEMORY;
    }
    b->core_ = core_;
    b->flags_ = desc->flags;
    b->channels_ = f.channels;
    b->blockAlign_ = f.blockAlign;
    b->bytes_ = desc->bufferBytes;
    std::lock_guard<std::mutex> hold(core_->lock);
    core_->buffers.push_back(b);
    *out = b;
    return DS_OK;
}

int32_t SoundDevice::SetCooperativeLevel(void*, uint32_t level) {
    return level >= 1 && level <= 3 ? DS_OK : DSERR_INVALIDPARAM;
}

void SoundDevice::writerAttach() {
    std::lock_guard<std::mutex> hold(core_->lock);
    ++core_->writers;
}

void SoundDevice::writerDetach() {
    std::lock_guard<std::mutex> hold(core_->lock);
    if (core_->writers > 0) --core_->writers;
    // With one writer fewer, a waiting advance() may now have all it needs, so it is woken to
    // check again.
    core_->changed.notify_all();
}

// The generation is read and the writer counted under one hold of the lock, so no mix can slip in
// between and be missed. The notification wakes advance(), which may have been waiting for this
// writer.
void SoundDevice::waitForMix() {
    std::unique_lock<std::mutex> hold(core_->lock);
    const uint64_t seen = core_->generation;
    ++core_->waiting;
    core_->changed.notify_all();
    const bool mixed =
        core_->changed.wait_for(hold, std::chrono::milliseconds(1), [&] { return core_->generation != seen; });
    // On a timeout the writer takes its own count back. After a mix, mixed() has already set
    // waiting to 0, and subtracting again would make it negative.
    if (!mixed) --core_->waiting;
}

int32_t soundEnumerate(SoundEnumCallback callback, void* context) {
    if (!callback) return DSERR_INVALIDPARAM;
    const char* driver = "Clocked fake output";
    if (!soundFakeOutputSelected()) {
        if (!sdlAudioStart()) return DS_OK;
        const char* name = SDL_GetCurrentAudioDriver();
        driver = name ? name : "SDL audio";
    }
    char description[96];
    // Copies the name before the audio subsystem is shut down below, cutting it to 95 characters
    // if it is longer.
    std::snprintf(description, sizeof description, "%s", driver);
    if (callback(nullptr, "Default output", "", context)) callback(&OUTPUT_GUID, description, "yub", context);
    if (!soundFakeOutputSelected()) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return DS_OK;
}

int32_t soundCreateDevice(const SoundGuid* guid, SoundDevice** out, void* outer) {
    if (!out || outer) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (guid && std::memcmp(guid->bytes, OUTPUT_GUID.bytes, sizeof guid->bytes) != 0) return DSERR_NODRIVER;
    auto* device = new SoundDevice();
    device->core_ = std::make_shared<SoundMixCore>();
    if (soundFakeOutputSelected()) {
        device->core_->fake = true;
        FakeState& fake = fakeState();
        std::lock_guard<std::mutex> hold(fake.lock);
        fake.core = device->core_;
        *out = device;
        return DS_OK;
    }
    if (!sdlAudioStart()) {
        delete device;
        return DSERR_NODRIVER;
    }
    // Set before the open, so that deleting the device after a failed open also gives the
    // subsystem back.
    device->sdlStarted_ = true;
    SDL_AudioSpec want{};
    want.freq = SOUND_OUTPUT_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = sdlMix;
    want.userdata = device->core_.get();
    SDL_AudioSpec have{};
    // The final 0 allows no format changes, so SDL converts if the hardware differs and sdlMix can
    // rely on 4-byte frames.
    device->sdlDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->sdlDevice_ == 0) {
        delete device;
        return DSERR_NODRIVER;
    }
    // SDL opens devices paused; the callback starts running from here.
    SDL_PauseAudioDevice(device->sdlDevice_, 0);
    *out = device;
    return DS_OK;
}

void SoundDevice::mixInto(int16_t* out, int32_t frames) {
    std::lock_guard<std::mutex> hold(core_->lock);
    core_->mixLocked(out, frames);
    core_->mixed();
}

// --- the clocked fake ----------------------------------------------------------------------------

void SoundFakeOutput::advance(int32_t frames) {
    if (frames <= 0) return;
    FakeState& fake = fakeState();
    std::shared_ptr<SoundMixCore> core;
    {
        // Only the pointer is taken under this lock. The wait below can last seconds, and holding
        // on would block everyone who reads the record or the selection; the shared reference
        // keeps the core alive if the device goes away meanwhile.
        std::lock_guard<std::mutex> hold(fake.lock);
        core = fake.core;
    }
    std::vector<int16_t> block(size_t(frames) * 2, 0);
    if (core) {
        std::unique_lock<std::mutex> hold(core->lock);
        // Every writer has to return to waitForMix before each block, which gives it the chance to
        // refill its buffer first. If the bound passes, the mix goes ahead with what is there.
        core->changed.wait_for(hold, WRITER_WAIT_BOUND, [&] { return core->waiting >= core->writers; });
        core->mixLocked(block.data(), frames);
        core->mixed();
    }
    std::lock_guard<std::mutex> hold(fake.lock);
    fake.record.insert(fake.record.end(), block.begin(), block.end());
    fake.frames += frames;
}

std::vector<int16_t> SoundFakeOutput::recorded() const {
    FakeState& fake = fakeState();
    std::lock_guard<std::mutex> hold(fake.lock);
    return fake.record;
}

void SoundFakeOutput::clearRecord() {
    FakeState& fake = fakeState();
    std::lock_guard<std::mutex> hold(fake.lock);
    fake.record.clear();
    fake.frames = 0;
}

int64_t SoundFakeOutput::framesMixed() const {
    FakeState& fake = fakeState();
    std::lock_guard<std::mutex> hold(fake.lock);
    return fake.frames;
}

SoundFakeOutput* soundUseFakeOutput() {
    FakeState& fake = fakeState();
    std::lock_guard<std::mutex> hold(fake.lock);
    fake.selected = true;
    return &fakeOutput;
}

void soundUseSdlOutput() {
    FakeState& fake = fakeState();
    std::lock_guard<std::mutex> hold(fake.lock);
    fake.selected = false;
}

bool soundFakeOutputSelected() {
    FakeState& fake = fakeState();
    std::lock_guard<std::mutex> hold(fake.lock);
    return fake.selected;
}

// count is in samples, not frames. The limit keeps the data size plus the 36 header bytes that
// follow the size field within 32 bits.
bool soundWriteWav(const char* path, const int16_t* samples, size_t count) {
    if (count > size_t(0x7FFFFFF0) / 2) return false;
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    const uint32_t dataBytes = uint32_t(count * 2);
    uint8_t header[44];
    // Writes the low byte first whatever the host's byte order, as WAV requires: 44100, or 0xAC44,
    // becomes 44 AC 00 00.
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = uint8_t(v >> (8 * i));
    };
    auto put16 = [&](int at, uint16_t v) {
        header[at] = uint8_t(v);
        header[at + 1] = uint8_t(v >> 8);
    };
    std::memcpy(header, "RIFF", 4);
    put32(4, 36 + dataBytes);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, WAVE_FORMAT_PCM);
    put16(22, 2);
    put32(24, SOUND_OUTPUT_RATE);
    put32(28, SOUND_OUTPUT_RATE * 4);
    put16(32, 4);
    put16(34, 16);
    std::memcpy(header + 36, "data", 4);
    put32(40, dataBytes);
    bool written = std::fwrite(header, 1, sizeof header, file) == sizeof header;
    std::vector<uint8_t> bytes(count * 2);
    for (size_t i = 0; i < count; ++i) {
        bytes[2 * i] = uint8_t(uint16_t(samples[i]));
        bytes[2 * i + 1] = uint8_t(uint16_t(samples[i]) >> 8);
    }
    written = written && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a failed write, and the result of closing counts too, because
    // buffered data may only reach the disk then.
    return std::fclose(file) == 0 && written;
}
