/*
 * Plays tracker modules by rendering them tick by tick, mixing the channels to stereo and feeding
 * a looping device buffer from a thread of its own. sndMixBlock ticks the current module until
 * enough frames lie in the channel buffers, mixes them into mixOutput and keeps the surplus for
 * the next block; the thread then copies the result into the ring behind the play cursor. Module
 * state in musicPlayer changes under musicMutex, while requests, fades and the stop flag are plain
 * stores that the mixing side picks up. sndStopMusicPlayer ends the thread before it frees
 * anything the thread uses.
 */
#include "audio/tracker/music_player.h"

#include "audio/sound_objects.h"
#include "audio/tracker/tracker_play.h"
#include "platform/sound/sound_device.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

int16_t mixOutput[MUSIC_MIX_OUTPUT_SAMPLES];

namespace {

// Held while a block is mixed and while start and stop change modules or buffers, so a module is
// not swapped or freed in the middle of a tick.
std::mutex musicMutex;
int16_t clipTable[MUSIC_CLIP_TABLE_SIZE];
std::once_flag clipOnce;

// The device the stream threads pace themselves on (one reference held while a stream runs).
std::atomic<SoundDevice*> pacingDevice{nullptr};

// The music thread and the event it signals when its procedure has returned; kept apart from the
// player so that a thread that does not end in time can be left with what it uses.
struct MusicThread {
    std::thread thread;
    std::mutex lock;
    std::condition_variable ended;
    bool finished = false;
};
MusicThread* musicThread = nullptr;
SoundDevice* musicDevice = nullptr;

// The longest sndStopMusicPlayer waits before it gives the thread up.
constexpr auto THREAD_END_BOUND = std::chrono::seconds(2);

// One pause of a stream thread: until the output's next mix, 1 ms at most.
void streamPause() {
    if (SoundDevice* device = pacingDevice.load()) device->waitForMix();
    else std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

int32_t clampFrames(int32_t frames) {
    return frames < 0 ? 0 : (frames > TRACKER_CHANNEL_BUFFER_FRAMES ? TRACKER_CHANNEL_BUFFER_FRAMES : frames);
}

}  // namespace

// Sends the tick to the player of the module's format; a module with neither flag set is played as
// MOD. sndMixBlock calls this until `fill` covers its block.
void sndTickModule(TrackerModule* module) {
    if (module->isS3m == 1) sndS3mTick(module);
    else if (module->isXm) sndXmTick(module);
    else sndModTick(module);
    // A very slow tempo asks for more frames than a channel buffer holds; the rest was not rendered.
    musicPlayer.fill = clampFrames(musicPlayer.fill);
}

namespace {

// Runs once before each tick, so the speed of a fade follows the song's tempo. From level 1 with a
// step of 0.25, command 1 gives 0.75, 0.5, 0.25 and 0; the tick after that goes below 0, is held
// at 0 and ends the command with -1.
void applyLevelCommand() {
    MusicPlayer& mp = musicPlayer;
    float level = mp.musicLevel.load();
    switch (mp.fadeCommand.load()) {
        case 1:
            level -= mp.fadeStep;
            if (level < 0.0f) {
                level = 0.0f;
                mp.fadeCommand = -1;
            }
            break;
        case 2:
            level += mp.fadeStep;
            if (level > 1.0f) {
                level = 1.0f;
                mp.fadeCommand = -1;
            }
            break;
        case 3:
            level = 0.0f;
            mp.fadeCommand = -1;
            break;
        case 4:
            level = 1.0f;
            mp.fadeCommand = -1;
            break;
        default: break;
    }
    // The cap applies on every tick, with or without a command, so lowering it takes effect at the
    // next tick.
    mp.musicLevel = std::min(level, mp.volumeCap.load());
}

void clearChannelBuffers() {
    for (int16_t* buffer : musicPlayer.channelBuffers)
        if (buffer) std::memset(buffer, 0, size_t(TRACKER_CHANNEL_BUFFER_BYTES));
}

// Moves what lies past `frames` to the front of every channel buffer.
void shiftChannelBuffers(int32_t frames) {
    MusicPlayer& mp = musicPlayer;
    // A frame is two samples, left and right. With 1,500 frames filled and 1,000 used, 500 move to
    // the front; the two ranges can overlap, hence memmove.
    const int32_t rest = mp.fill - frames;
    if (rest > 0)
        for (int16_t* buffer : mp.channelBuffers)
            if (buffer) std::memmove(buffer, buffer + size_t(frames) * 2, size_t(rest) * 2 * sizeof(int16_t));
    mp.fill = rest > 0 ? rest : 0;
}

void measureLevels(const int16_t* samples, int32_t frames) {
    if (frames <= 0) return;
    int64_t left = 0, right = 0;
    for (int32_t i = 0; i < frames; ++i) {
        // Widening before abs lets -32,768 become 32,768, which does not fit 16 bits. The level is
        // the mean of these values over the block.
        left += std::abs(int32_t(samples[2 * i]));
        right += std::abs(int32_t(samples[2 * i + 1]));
    }
    musicPlayer.levelLeft = int32_t(left / frames);
    musicPlayer.levelRight = int32_t(right / frames);
}

// Takes the pointer by reference so that the owner's copy becomes null along with the release.
void releaseBuffer(SoundBuffer*& buffer) {
    if (!buffer) return;
    buffer->Stop();
    buffer->Release();
    buffer = nullptr;
}

// The thread's whole life: wait until playing is set, start the ring, let the cursor get ahead,
// then mix and write block after block until stopRequest. Every way out passes the detach and the
// `finished` signal at the end, which sndStopMusicPlayer waits for.
void sndMixerThread(MusicThread* self, SoundDevice* device) {
    MusicPlayer& mp = musicPlayer;
    SoundBuffer* buffer = mp.streamBuffer;
    std::vector<int16_t> block(size_t(MUSIC_BLOCK_FRAMES) * 2);
    {
        std::lock_guard<std::mutex> hold(musicMutex);
        mp.fill = 0;
    }
    while (!mp.playing && !mp.stopRequest) streamPause();
    if (!mp.stopRequest) {
        // The first block is mixed and not written: the buffer starts on silence.
        std::lock_guard<std::mutex> hold(musicMutex);
        sndMixBlock(MUSIC_BLOCK_FRAMES);
    }
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    mp.ringOffset = 0;
    // Writing starts at offset 0 once the cursor has moved on, so new blocks go where the output
    // has already played.
    if (sndWaitForCursor(buffer, MUSIC_START_CURSOR, mp.stopRequest)) {
        while (!mp.stopRequest) {
            if (!mp.playing) {
                streamPause();
                continue;
            }
            {
                std::lock_guard<std::mutex> hold(musicMutex);
                sndMixBlock(MUSIC_BLOCK_FRAMES);
                // Copied out under the lock because sndRingWrite can wait a long time for room;
                // holding the mutex through that would block everyone else who needs it.
                std::memcpy(block.data(), mixOutput, block.size() * sizeof(int16_t));
            }
            if (!mp.stopRequest) sndRingWrite(block.data(), MUSIC_BLOCK_BYTES);
            // Not a wait for the output: the clocked fake mixes only once the ring is full.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Matches the writerAttach made before the thread was started.
    device->writerDetach();
    // `finished` is set under the lock so that the waiter cannot miss it between its test and its
    // sleep. The object is deleted only after join, when this guard is gone.
    std::lock_guard<std::mutex> hold(self->lock);
    self->finished = true;
    self->ended.notify_all();
}

}  // namespace

std::mutex& sndMusicLock() { return musicMutex; }

// With null here, stream threads pause by sleeping 1 ms instead of waiting for a mix.
void sndStreamPacingDevice(SoundDevice* device) { pacingDevice = device; }

void sndBuildClipTable() {
    // call_once lets several threads ask for the table; later callers wait until the first has
    // filled it.
    std::call_once(clipOnce, [] {
        for (int32_t i = 0; i < MUSIC_CLIP_TABLE_SIZE; ++i)
            clipTable[i] = int16_t(std::clamp(i - 65536, -32767, 32767));
    });
}

const int16_t* sndClipTable() {
    sndBuildClipTable();
    return clipTable;
}

// Adds the channels at half strength into `out`, which is cleared first. A running sum lies within
// ±32,767 and a halved sample within -16,384..16,383, so the table must cover -49,151..49,150
// around its centre.
void sndMixChannels(int16_t* out, int32_t frames, int32_t channels) {
    MusicPlayer& mp = musicPlayer;
    // The centre entry is 0, so the pointer can be indexed by negative sums too.
    const int16_t* clip = sndClipTable() + 65536;
    channels = std::clamp(channels, 0, TRACKER_MAX_CHANNELS);
    const size_t samples = size_t(clampFrames(frames)) * 2;
    std::memset(out, 0, samples * sizeof(int16_t));
    // Channel by channel over the block: the running sum of every sample is clipped after each.
    for (int32_t c = 0; c < channels; ++c) {
        const int16_t* in = mp.channelBuffers[c];
        if (!in) continue;
        // Clipping after each channel makes their order matter: samples 20,000, 20,000, 20,000,
        // 20,000 and -20,000 reach 40,000, are cut to 32,767 and end at 22,767, where one clip at
        // the end would give 30,000.
        for (size_t k = 0; k < samples; ++k) out[k] = clip[out[k] + (in[k] >> 1)];
    }
}

// Fills mixOutput with `frames` stereo frames. The mixer thread calls it with musicMutex held, as
// it may change the current module and moves the channel buffers' contents.
void sndMixBlock(int32_t frames) {
    MusicPlayer& mp = musicPlayer;
    frames = std::clamp(frames, 0, MUSIC_MIX_OUTPUT_SAMPLES / 2);
    // With a block of at most half the channel buffer, a tick begun just short of the block still
    // has half the buffer to render into.
    frames = std::min(frames, TRACKER_CHANNEL_BUFFER_FRAMES / 2);
    // Without a module or buffers the block is silence, and the metered levels drop to 0 with it.
    if (!mp.currentModule || !mp.channelBuffers[0]) {
        std::memset(mixOutput, 0, size_t(frames) * 2 * sizeof(int16_t));
        if (mp.levelMetering) measureLevels(mixOutput, frames);
        return;
    }
    // A tick rarely ends on the block's edge; the surplus frames stay in the buffers and count
    // towards the next call.
    while (mp.fill < frames) {
        applyLevelCommand();
        sndTickModule(mp.currentModule);
        // The exchange takes the request and clears it in one step, so it is served once and a
        // request stored meanwhile is not wiped out. An index that fails the test below is
        // dropped.
        const int32_t requested = mp.hasModules == 1 ? mp.requestedIndex.exchange(-1) : -1;
        if (requested >= 0 && requested < mp.moduleCount && mp.playlist[requested]) {
            // A request starts its module at once: what this block rendered so far is dropped.
            mp.currentIndex = requested;
            mp.currentModule = mp.playlist[requested];
            mp.fill = 0;
            clearChannelBuffers();
            sndStartModule(mp.currentModule);
        } else if (mp.hasModules == 1 && mp.songEnded == 1 && mp.moduleCount > 0) {
            // The frames already rendered stay: songs follow each other without a gap.
            if (!mp.loopModule) mp.currentIndex = (mp.currentIndex + 1) % mp.moduleCount;
            // Covers an index left outside a playlist that has changed. In the normal step, index
            // 2 of 3 modules gives (2 + 1) % 3 = 0.
            if (mp.currentIndex < 0 || mp.currentIndex >= mp.moduleCount) mp.currentIndex = 0;
            // An empty playlist entry leaves the current module in place, which then starts over.
            if (mp.playlist[mp.currentIndex]) mp.currentModule = mp.playlist[mp.currentIndex];
            sndStartModule(mp.currentModule);
        }
    }
    // Mixing has to come before the shift, which overwrites the frames just used.
    sndMixChannels(mixOutput, frames, mp.channelCount);
    shiftChannelBuffers(frames);
    if (mp.levelMetering) measureLevels(mixOutput, frames);
}

SoundBuffer* sndMakeStreamBuffer(int32_t frames) {
    SoundDevice* device = sndDeviceState.device;
    if (!device || frames <= 0) return nullptr;
    // Two channels of 16 bits make 4 bytes a frame, and 44,100 × 4 = 176,400 bytes a second.
    SoundWaveFormat format{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    SoundBufferDesc desc{40, MUSIC_STREAM_FLAGS | (musicPlayer.globalFocus ? DSBCAPS_GLOBALFOCUS : 0u),
                         uint32_t(frames) * 4, 0, &format};
    SoundBuffer* buffer = nullptr;
    if (device->CreateSoundBuffer(&desc, &buffer, nullptr) != DS_OK || !buffer) return nullptr;
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstBytes = 0, secondBytes = 0;
    // The ring loops from the moment it is started, so it is zeroed to play silence until the
    // first block arrives.
    if (buffer->Lock(0, 0, &first, &firstBytes, &second, &secondBytes, DSBLOCK_ENTIREBUFFER) == DS_OK) {
        if (first) std::memset(first, 0, firstBytes);
        buffer->Unlock(first, firstBytes, second, secondBytes);
    }
    return buffer;
}

// The cursor is tested before the stop flag, so true can be returned with a stop already pending;
// callers test the flag again.
bool sndWaitForCursor(SoundBuffer* buffer, uint32_t cursor, const std::atomic<int32_t>& stop) {
    for (;;) {
        uint32_t play = 0;
        buffer->GetCurrentPosition(&play, nullptr);
        if (play >= cursor) return true;
        if (stop) return false;
        streamPause();
    }
}

// Waits for room, copies one block at *ringOffset and moves the offset on. The ring must hold at
// least 4 × bytes, since room never exceeds ringBytes and a smaller ring would wait until the
// stop.
bool sndRingWriteTo(SoundBuffer* buffer, uint32_t ringBytes, uint32_t* ringOffset, const void* pcm,
                    uint32_t bytes, const std::atomic<int32_t>& stop) {
    if (!buffer || ringBytes == 0) return false;
    for (;;) {
        uint32_t play = 0;
        buffer->GetCurrentPosition(&play, nullptr);
        // The distance from the write offset forward to the play cursor, round the end if needed.
        // In a ring of 16,384 with offset 12,000 and cursor 4,000 it is 8,384, enough for a block
        // of 2,048 (8,192 needed). Equal positions count as a whole ring of room.
        const uint32_t room = play > *ringOffset ? play - *ringOffset : play + ringBytes - *ringOffset;
        if (room >= 4 * bytes) break;
        if (stop) return false;
        streamPause();
    }
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstBytes = 0, secondBytes = 0;
    int32_t result = buffer->Lock(*ringOffset, bytes, &first, &firstBytes, &second, &secondBytes, 0);
    // A lost buffer is restored and locked once more.
    if (result == DSERR_BUFFERLOST) {
        buffer->Restore();
        result = buffer->Lock(*ringOffset, bytes, &first, &firstBytes, &second, &secondBytes, 0);
    }
    // If the lock still fails the block is dropped, but the offset moves on and the result is
    // true, so the stream keeps its pace.
    if (result == DS_OK) {
        const uint8_t* from = static_cast<const uint8_t*>(pcm);
        firstBytes = std::min(firstBytes, bytes);
        if (first) std::memcpy(first, from, firstBytes);
        // The second part is there when the block crosses the ring's end; it takes the rest of the
        // block from the ring's start.
        if (second && secondBytes) std::memcpy(second, from + firstBytes, std::min(secondBytes, bytes - firstBytes));
        buffer->Unlock(first, firstBytes, second, secondBytes);
    }
    *ringOffset = (*ringOffset + bytes) % ringBytes;
    return true;
}

bool sndRingWrite(const void* pcm, uint32_t bytes) {
    MusicPlayer& mp = musicPlayer;
    return sndRingWriteTo(mp.streamBuffer, MUSIC_RING_BYTES, &mp.ringOffset, pcm, bytes, mp.stopRequest);
}

// Does nothing when already started or when device, playlist or current module is missing. The
// buffers come first, so a failure there returns with the player's state still unstarted.
void sndStartMusicPlayer() {
    MusicPlayer& mp = musicPlayer;
    if (mp.musicStarted == 1 || musicThread) return;
    SoundDevice* device = sndDeviceState.device;
    if (!device || mp.hasModules != 1 || mp.moduleCount <= 0 || !mp.currentModule) return;
    SoundBuffer* buffer = sndMakeStreamBuffer(int32_t(MUSIC_RING_BYTES / 4));
    if (!buffer) return;
    if (!sndAllocChannelBuffers()) {
        releaseBuffer(buffer);
        return;
    }
    {
        std::lock_guard<std::mutex> hold(musicMutex);
        mp.musicStarted = 1;
        mp.fill = 0;
        sndBuildPeriodTables();
        sndBuildClipTable();
        mp.streamBuffer = buffer;
        mp.ringOffset = 0;
        mp.playing = 0;
        clearChannelBuffers();
        // The module is started and stopRequest cleared before the thread exists, so the thread
        // cannot see the last run's stop.
        sndStartModule(mp.currentModule);
        mp.playing = 1;
        mp.stopRequest = 0;
        mp.requestedIndex = -1;
    }
    // This reference keeps the device alive for the thread; sndStopMusicPlayer gives it back only
    // when the thread has ended.
    device->AddRef();
    musicDevice = device;
    pacingDevice = device;
    // Counted from here on, so the clocked fake mixes nothing before the thread reaches its waits.
    device->writerAttach();
    musicThread = new MusicThread;
    musicThread->thread = std::thread(sndMixerThread, musicThread, device);
}

// Asks the thread to stop, waits for it, then frees buffer, modules and channel buffers under the
// mutex. A later start needs the playlist filled again, since the modules go with the player.
void sndStopMusicPlayer() {
    MusicPlayer& mp = musicPlayer;
    if (mp.musicStarted != 1) return;
    mp.stopRequest = 1;
    bool ended = true;
    if (musicThread) {
        {
            std::unique_lock<std::mutex> hold(musicThread->lock);
            // The predicate covers a thread that finished before the wait began as well as a
            // wake-up without a signal.
            ended = musicThread->ended.wait_for(hold, THREAD_END_BOUND, [] { return musicThread->finished; });
        }
        if (ended) {
            musicThread->thread.join();
            delete musicThread;
        } else {
            // Its buffers, modules and device stay as they are: the thread may still use them.
            std::fprintf(stderr, "The music thread did not end within 2 s\n");
            musicThread->thread.detach();
        }
        musicThread = nullptr;
    }
    std::lock_guard<std::mutex> hold(musicMutex);
    if (ended) {
        releaseBuffer(mp.streamBuffer);
        for (int32_t i = 0; i < mp.moduleCount && i < TRACKER_PLAYLIST_SIZE; ++i) {
            sndFreeModule(mp.playlist[i]);
            mp.playlist[i] = nullptr;
        }
        mp.currentModule = nullptr;
        mp.currentIndex = 0;
        sndFreeChannelBuffers();
        if (musicDevice) musicDevice->Release();
    } else {
        // Only the pointers are dropped here; the memory and the device reference stay with the
        // detached thread.
        mp.streamBuffer = nullptr;
        for (TrackerModule*& module : mp.playlist) module = nullptr;
        mp.currentModule = nullptr;
        for (int16_t*& channel : mp.channelBuffers) channel = nullptr;
    }
    musicDevice = nullptr;
    mp.moduleCount = 0;
    mp.hasModules = 0;
    mp.playing = 0;
    mp.musicStarted = 0;
}

// Only stores the number; sndMixBlock acts on it after its next tick, and a newer request replaces
// one not yet taken. Negative values are turned away because -1 stands for no request.
void sndRequestModule(int32_t index) {
    if (index < 0 || index >= musicPlayer.moduleCount) return;
    musicPlayer.requestedIndex = index;
}

// Any value but 0 repeats the current module when its song ends instead of moving to the next.
void sndSetModuleLoop(int32_t flag) { musicPlayer.loopModule = flag; }

// 1 fades down, 2 fades up, 3 goes to silence and 4 to full level, all from the next tick on and
// within the cap.
void sndSetMusicFadeMode(int32_t command) { musicPlayer.fadeCommand = command; }

void sndSetMusicVolumeCap(float cap) {
    // The cap is stored before the command. Command 5 has no case in applyLevelCommand, so it ends
    // a running fade and leaves just the cap at work; raising the cap does not by itself raise the
    // level.
    musicPlayer.volumeCap = cap;
    musicPlayer.fadeCommand = 5;
}
