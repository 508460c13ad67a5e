// The offline render: a module held in memory played tick by tick on the live player's fields,
// which are saved first and restored at the end, so a render can come between two blocks of live
// music. The music thread stays out through sndMusicLock() for the whole render.

#include "audio/stream_source.h"
#include "audio/tracker/music_player.h"
#include "audio/tracker/tracker_play.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Holds the player fields a render overwrites, plus the last mixed block. channelBuffers keeps the
// 32 pointers, not the samples behind them. A field that a tick or sndStartModule changes has to
// be listed here, in sndSaveState and in sndRestoreState, or live music resumes with the render's
// value.
struct SavedState {
    TrackerChannel channels[32];
    int16_t* channelBuffers[32];
    float channelPans[32];
    TrackerModule* currentModule;
    int32_t tick, row, orderPosition, speed;
    float tickRate;
    int32_t samplesPerTick, fill, patternDelay, loopCount, loopRow, renderStop, songEnded;
    int32_t playing;
    float musicLevel;
    int32_t levelLeft, levelRight, channelCount, levelMetering;
    int16_t mixOutput[MUSIC_MIX_OUTPUT_SAMPLES];
};

void sndSaveState(SavedState& s) {
    const MusicPlayer& mp = musicPlayer;
    std::memcpy(s.channels, mp.channels, sizeof s.channels);
    std::memcpy(s.channelBuffers, mp.channelBuffers, sizeof s.channelBuffers);
    std::memcpy(s.channelPans, mp.channelPans, sizeof s.channelPans);
    // The XM tick sets the current module; the live one must come back.
    s.currentModule = mp.currentModule;
    s.tick = mp.tick;
    s.row = mp.row;
    s.orderPosition = mp.orderPosition;
    s.speed = mp.speed;
    s.tickRate = mp.tickRate;
    s.samplesPerTick = mp.samplesPerTick;
    s.fill = mp.fill;
    s.patternDelay = mp.patternDelay;
    s.loopCount = mp.loopCount;
    s.loopRow = mp.loopRow;
    s.renderStop = mp.renderStop;
    s.songEnded = mp.songEnded;
    s.playing = mp.playing;
    s.musicLevel = mp.musicLevel;
    s.levelLeft = mp.levelLeft;
    s.levelRight = mp.levelRight;
    s.channelCount = mp.channelCount;
    s.levelMetering = mp.levelMetering;
    std::memcpy(s.mixOutput, mixOutput, sizeof s.mixOutput);
}

void sndRestoreState(const SavedState& s) {
    MusicPlayer& mp = musicPlayer;
    std::memcpy(mp.channels, s.channels, sizeof s.channels);
    std::memcpy(mp.channelBuffers, s.channelBuffers, sizeof s.channelBuffers);
    std::memcpy(mp.channelPans, s.channelPans, sizeof s.channelPans);
    mp.currentModule = s.currentModule;
    mp.tick = s.tick;
    mp.row = s.row;
    mp.orderPosition = s.orderPosition;
    mp.speed = s.speed;
    mp.tickRate = s.tickRate;
    mp.samplesPerTick = s.samplesPerTick;
    mp.fill = s.fill;
    mp.patternDelay = s.patternDelay;
    mp.loopCount = s.loopCount;
    mp.loopRow = s.loopRow;
    mp.renderStop = s.renderStop;
    mp.songEnded = s.songEnded;
    mp.playing = s.playing;
    mp.musicLevel = s.musicLevel;
    mp.levelLeft = s.levelLeft;
    mp.levelRight = s.levelRight;
    mp.channelCount = s.channelCount;
    mp.levelMetering = s.levelMetering;
    std::memcpy(mixOutput, s.mixOutput, sizeof s.mixOutput);
}

}  // namespace

int32_t sndRenderModuleToPcm(const void* data, int32_t size, int32_t startOrder, int16_t* out, int32_t seconds,
                             int32_t wholeDuration) {
    constexpr int32_t SECOND = 44100;
    if (!data || size <= 0 || !out || seconds <= 0) return 0;
    MusicPlayer& mp = musicPlayer;
    // Held until the return. std::mutex is not recursive, so nothing below may take it again:
    // sndLoadModuleStream leaves it alone, whereas sndLoadModuleMemory locks it to append to the
    // playlist.
    std::lock_guard<std::mutex> hold(sndMusicLock());

    StreamSource source = sndStreamFromMemory(data, size);
    TrackerModule* module = sndLoadModuleStream(&source);
    if (!module) return 0;
    // mixOutput alone makes this over 1.4 MB, hence the heap; nothrow turns a failed allocation
    // into null, which ends in the clean-up below.
    std::unique_ptr<SavedState> saved(new (std::nothrow) SavedState);
    int16_t* buffers[32] = {};
    bool ready = saved != nullptr;
    for (int16_t*& buffer : buffers) {
        if (!ready) break;
        buffer = static_cast<int16_t*>(std::calloc(1, size_t(TRACKER_CHANNEL_BUFFER_BYTES)));
        ready = buffer != nullptr;
    }
    // The live fields have not been replaced yet, so there is nothing to restore; entries not
    // reached are null, which free accepts.
    if (!ready) {
        for (int16_t* buffer : buffers) std::free(buffer);
        sndFreeModule(module);
        return 0;
    }

    // Has to run before the memcpy and sndStartModule below, which replace the live pointers and
    // values.
    sndSaveState(*saved);
    sndBuildPeriodTables();
    sndBuildClipTable();
    std::memcpy(mp.channelBuffers, buffers, sizeof buffers);
    // The channels start as a new song does; the music level stays as the live player left it.
    sndStartModule(module);
    mp.renderStop = -1;
    mp.fill = 0;
    mp.playing = 1;
    mp.orderPosition = std::max(startOrder, 0);

    const int64_t limit = int64_t(seconds) * SECOND;
    int64_t written = 0;
    // Each pass ticks until at least one second is buffered, mixes exactly 44,100 frames and keeps
    // the surplus. With fill at 44,500, 400 frames (1,600 bytes per channel) move to the front and
    // the next tick appends after them.
    while (written < limit) {
        while (mp.fill < SECOND) sndTickModule(module);
        int16_t* second = out + size_t(written) * 2;
        sndMixChannels(second, SECOND, mp.channelCount);
        const int32_t stop = mp.renderStop;
        // Shift by the second's frames.
        const int32_t rest = mp.fill - SECOND;
        // memmove, since the ranges can overlap: a tick may add up to 88,456 frames, leaving more
        // than a second to move.
        for (int16_t* buffer : buffers)
            std::memmove(buffer, buffer + size_t(SECOND) * 2, size_t(rest) * 2 * sizeof(int16_t));
        mp.fill = rest;
        // Only the value 1 plays on past a stop mark; other values end the render at the first
        // one.
        if (wholeDuration == 1) {
            mp.renderStop = -1;
        } else if (stop >= 0) {
            // The second is mixed in full but counted up to the mark: a stop at frame 30,000 of
            // the third second returns 118,200. The cap keeps the count within the mixed second.
            written += std::min(stop, SECOND);
            break;
        }
        written += SECOND;
    }

    // The player's pointers dangle until sndRestoreState overwrites them, which it does without
    // reading the buffers; the module goes last, once currentModule is the live one again.
    for (int16_t* buffer : buffers) std::free(buffer);
    sndRestoreState(*saved);
    sndFreeModule(module);
    return int32_t(written);
}
