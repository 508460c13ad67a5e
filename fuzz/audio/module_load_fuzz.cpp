// Module detection and the memory loaders on arbitrary bytes: reads stay inside the block, a
// refused module leaves the playlist as it was, and a kept one holds what its counts say and plays
// 500 ticks of its own format without reading or writing out of range; every kept module also
// renders one second offline, which restores the player as it found it.
#include "audio/stream_source.h"
#include "audio/tracker/music_player.h"
#include "audio/tracker/tracker_module.h"
#include "audio/tracker/tracker_play.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void play(TrackerModule* m) {
    // The buffers live as long as the process, like the player's.
    static const bool buffers = sndAllocChannelBuffers();
    if (!buffers) return;
    MusicPlayer& mp = musicPlayer;
    for (TrackerChannel& ch : mp.channels) ch = TrackerChannel{};
    sndStartModule(m);
    mp.renderStop = -1;
    for (int32_t n = 0; n < 500; ++n) {
        mp.fill = 0;
        if (m->isS3m) sndS3mTick(m);
        else if (m->isXm) sndXmTick(m);
        else sndModTick(m);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > size_t(INT32_MAX)) return 0;
    // A copy of exactly the input's size, so a read past it is seen.
    std::vector<uint8_t> block(data, data + size);
    const int32_t n = int32_t(size);
    sndDetectS3mMemory(block.data(), n);
    sndDetectXmMemory(block.data(), n);
    sndDetectModChannelsMemory(block.data(), n, nullptr);

    const int32_t before = musicPlayer.moduleCount;
    const int32_t index = sndLoadModuleMemory(block.data(), n);
    if (index < 0) {
        if (musicPlayer.moduleCount != before) std::abort();
    } else {
        const TrackerModule* m = musicPlayer.playlist[index];
        if (m->channelCount > TRACKER_MAX_CHANNELS || m->patternCount > TRACKER_MAX_PATTERNS ||
            m->songLength > TRACKER_MAX_ORDERS)
            std::abort();
        // Touch every cell the record claims, so a short allocation shows.
        int64_t sum = 0;
        for (int32_t p = 0; p < m->patternCount; ++p)
            for (const TrackerCell* track : m->patterns[p].tracks)
                if (track)
                    for (int32_t r = 0; r < m->patterns[p].rows; ++r) sum += track[r].note;
        if (sum == INT64_MIN) std::abort();
        play(musicPlayer.playlist[index]);
        static std::vector<int16_t> second(size_t(44100) * 2);
        const int32_t tick = musicPlayer.tick, order = musicPlayer.orderPosition;
        const int32_t frames = sndRenderModuleToPcm(block.data(), n, 0, second.data(), 1, 0);
        if (frames < 0 || frames > 44100 || musicPlayer.tick != tick || musicPlayer.orderPosition != order)
            std::abort();
        sndFreeModule(musicPlayer.playlist[index]);
        musicPlayer.moduleCount = before;
    }
    return 0;
}
