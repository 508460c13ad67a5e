// modinfo FILE: loads a tracker module as the player does and prints one fact a line (format,
// channels, song, orders, non-empty cells, samples, instruments), or "refused" with status 1.
// modinfo --ticks N [--channels OUT.raw] FILE: plays N ticks from the first row and prints each
// tick's position and timing and every sounding channel (the period it played at, volume, pan);
// OUT.raw receives, tick after tick, the frames of channel 0, 1, ... (interleaved stereo int16,
// little-endian).
#include "audio/tracker/tracker_module.h"
#include "audio/tracker/tracker_play.h"
#include "tool_args.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The first and last values let a reader check that the data was decoded from end to end without
// printing all of it. Both are 0 for a sample without data.
void printSample(int number, const TrackerSample& s) {
    const int first = s.data && s.length > 0 ? s.data[0] : 0;
    const int last = s.data && s.length > 0 ? s.data[s.length - 1] : 0;
    std::printf("sample %d length %d loop %d %d finetune %d volume %d noteoffset %d first %d last %d\n", number,
                s.length, s.loopStart, s.loopLength, s.finetune, s.volume, s.noteOffset, first, last);
}

bool isEmpty(const TrackerModule& m, const TrackerCell& c) {
    // In an S3M cell 255 marks an absent volume, because 0 is a real volume there; in the other
    // formats 0 means none.
    const int emptyVolume = m.isS3m ? 255 : 0;
    return c.note == -1 && c.instrument == 0 && c.period == 0 && c.volume == emptyVolume && c.command == 0 &&
           c.parameter == 0;
}

// Drives the player by hand, one tick a pass, through the shared musicPlayer. The caller keeps
// ownership of the module and frees it, also when this returns 1.
int playTicks(TrackerModule* m, int ticks, const char* channelsPath) {
    std::FILE* raw = nullptr;
    // Opened before anything is played, so a bad path is reported without any tick output.
    if (channelsPath && !(raw = std::fopen(channelsPath, "wb"))) {
        std::fprintf(stderr, "modinfo: \"%s\" cannot be written\n", channelsPath);
        return 1;
    }
    if (!sndAllocChannelBuffers()) {
        std::fprintf(stderr, "modinfo: out of memory\n");
        if (raw) std::fclose(raw);
        return 1;
    }
    MusicPlayer& mp = musicPlayer;
    sndStartModule(m);
    for (int n = 0; n < ticks; ++n) {
        // Printed before the tick runs, so it shows the position and timing the tick starts from;
        // the channel lines below are read after it.
        std::printf("tick %d row %d order %d speed %d rate %g frames %d\n", mp.tick, mp.row, mp.orderPosition, mp.speed,
                    double(mp.tickRate), mp.samplesPerTick);
        // Starts each tick at the front of the channel buffers, so that fill afterwards is the
        // number of frames this tick made.
        mp.fill = 0;
        if (m->isS3m) sndS3mTick(m);
        else if (m->isXm) sndXmTick(m);
        else sndModTick(m);
        // Keeps the reads below inside the channel buffers should fill be larger than they are.
        const int frames = mp.fill < TRACKER_CHANNEL_BUFFER_FRAMES ? mp.fill : TRACKER_CHANNEL_BUFFER_FRAMES;
        for (int c = 0; c < mp.channelCount; ++c) {
            const int16_t* buffer = mp.channelBuffers[c];
            bool sounding = false;
            // Counts int16 values, two a frame, so a channel heard on one side only is still
            // found. The search ends at the first value that is not zero.
            for (int k = 0; k < 2 * frames && !sounding; ++k) sounding = buffer[k] != 0;
            if (sounding)
                std::printf("ch %d period %d volume %d pan %g\n", c, mp.channels[c].outputPeriod, mp.channels[c].volume,
                            double(mp.channelPans[c]));
            // Silent channels are written too. Each tick thus adds channelCount blocks of frames *
            // 4 bytes, and channel c starts c blocks into it.
            if (raw) std::fwrite(buffer, sizeof(int16_t), size_t(frames) * 2, raw);
        }
    }
    sndFreeChannelBuffers();
    // The close flushes the remaining frames, so its failure makes the status 1.
    if (raw && std::fclose(raw) != 0) return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("modinfo",
                  "usage: modinfo [--ticks N [--channels OUT.raw]] FILE\n"
                  "  prints what a tracker module holds, one fact a line; with --ticks, plays N ticks and\n"
                  "  prints each tick's position and its sounding channels (--channels: their frames, raw)\n",
                  {{"--ticks", true}, {"--channels", true}});
    if (!args.read(argc, argv, 1, 1)) return args.status();
    // -1 stands for no --ticks and must survive the call below when the option is absent. 0 is a
    // valid count, which starts the module and plays nothing.
    long ticks = -1;
    if (!args.number("--ticks", 0, 1000000, &ticks)) return TOOL_USAGE;
    const char* channelsPath = args.value("--channels");
    if (channelsPath && ticks < 0) return args.usageError("--channels needs --ticks");
    const char* path = args.file(0);
    if (!toolReadableFile(args, path)) return TOOL_REFUSED;
    const int index = sndLoadModuleFile(path);
    if (index < 0) {
        // The word goes to standard output, where the facts would have stood, so a caller reading
        // only that output sees the refusal too.
        std::printf("refused\n");
        return args.refuse(std::string("\"") + path + "\": not a module this player plays");
    }
    if (ticks >= 0) {
        // The cast cannot overflow, as --ticks is limited to 1000000. The status is kept so that
        // the module can be freed before returning.
        const int status = playTicks(musicPlayer.playlist[index], int(ticks), channelsPath);
        sndFreeModule(musicPlayer.playlist[index]);
        return status;
    }
    // The reference is valid only until sndFreeModule at the end, so everything is printed before
    // that.
    const TrackerModule& m = *musicPlayer.playlist[index];
    std::printf("format %s\n", m.isXm ? "XM" : (m.isS3m ? "S3M" : "MOD"));
    std::printf("channels %d\n", m.channelCount);
    std::printf("songlength %d\n", m.songLength);
    std::printf("speed %d\n", m.initialSpeed);
    std::printf("tempo %d\n", m.initialTempo);
    std::printf("patterns %d\n", m.patternCount);
    // Reads at most 28 characters, even if no terminator comes before that.
    std::printf("title %.28s\n", m.title);
    for (int i = 0; i < m.songLength; ++i) std::printf("order %d %d\n", i, m.orders[i]);
    for (int p = 0; p < m.patternCount; ++p) {
        const TrackerPattern& pattern = m.patterns[p];
        for (int r = 0; r < pattern.rows; ++r)
            for (int c = 0; c < 32; ++c) {
                // The loop tries all 32 track slots whatever the channel count; a null one has no
                // cells.
                if (!pattern.tracks[c]) continue;
                const TrackerCell& cell = pattern.tracks[c][r];
                if (isEmpty(m, cell)) continue;
                std::printf("cell %d %d %d %d %d %d %d %d %d\n", p, r, c, cell.note, cell.instrument, cell.period,
                            cell.volume, cell.command, cell.parameter);
            }
    }
    if (m.isXm) {
        // XM samples belong to instruments, so they are numbered through the whole module: after
        // an instrument with two samples, the next one's first is sample 3. Empty ones are printed
        // and counted as well.
        int number = 0;
        for (int i = 1; i <= m.instrumentCount; ++i) {
            const TrackerInstrument& in = m.instruments[i];
            std::printf("instrument %d samples %d keymap", i, in.sampleCount);
            for (int k = 0; k < 96; ++k) std::printf(" %d", in.keymap[k]);
            std::printf("\n");
            for (int s = 0; s < in.sampleCount; ++s) printSample(++number, in.sampleArray[s]);
        }
    } else {
        // A MOD has 31 sample slots, used or not. Slots without data are skipped but keep their
        // numbers, so gaps in the printed numbers show unused slots. Slot 0 is not printed.
        const int count = m.isS3m ? m.instrumentCount : 31;
        for (int i = 1; i <= count; ++i)
            if (m.samples[i].length > 0) printSample(i, m.samples[i]);
    }
    sndFreeModule(musicPlayer.playlist[index]);
    return 0;
}
