// modinfo FILE: loads a tracker module as the player does and prints one fact a line (format,
// channels, song, orders, non-empty cells, samples, instruments), or "refused" with status 1.
#include "audio/tracker/tracker_module.h"

#include <cstdio>

namespace {

void printSample(int number, const TrackerSample& s) {
    const int first = s.data && s.length > 0 ? s.data[0] : 0;
    const int last = s.data && s.length > 0 ? s.data[s.length - 1] : 0;
    std::printf("sample %d length %d loop %d %d finetune %d volume %d noteoffset %d first %d last %d\n", number,
                s.length, s.loopStart, s.loopLength, s.finetune, s.volume, s.noteOffset, first, last);
}

bool isEmpty(const TrackerModule& m, const TrackerCell& c) {
    const int emptyVolume = m.isS3m ? 255 : 0;
    return c.note == -1 && c.instrument == 0 && c.period == 0 && c.volume == emptyVolume && c.command == 0 &&
           c.parameter == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: modinfo FILE\n");
        return 2;
    }
    const int index = sndLoadModuleFile(argv[1]);
    if (index < 0) {
        std::printf("refused\n");
        return 1;
    }
    const TrackerModule& m = *musicPlayer.playlist[index];
    std::printf("format %s\n", m.isXm ? "XM" : (m.isS3m ? "S3M" : "MOD"));
    std::printf("channels %d\n", m.channelCount);
    std::printf("songlength %d\n", m.songLength);
    std::printf("speed %d\n", m.initialSpeed);
    std::printf("tempo %d\n", m.initialTempo);
    std::printf("patterns %d\n", m.patternCount);
    std::printf("title %.28s\n", m.title);
    for (int i = 0; i < m.songLength; ++i) std::printf("order %d %d\n", i, m.orders[i]);
    for (int p = 0; p < m.patternCount; ++p) {
        const TrackerPattern& pattern = m.patterns[p];
        for (int r = 0; r < pattern.rows; ++r)
            for (int c = 0; c < 32; ++c) {
                if (!pattern.tracks[c]) continue;
                const TrackerCell& cell = pattern.tracks[c][r];
                if (isEmpty(m, cell)) continue;
                std::printf("cell %d %d %d %d %d %d %d %d %d\n", p, r, c, cell.note, cell.instrument, cell.period,
                            cell.volume, cell.command, cell.parameter);
            }
    }
    if (m.isXm) {
        int number = 0;
        for (int i = 1; i <= m.instrumentCount; ++i) {
            const TrackerInstrument& in = m.instruments[i];
            std::printf("instrument %d samples %d keymap", i, in.sampleCount);
            for (int k = 0; k < 96; ++k) std::printf(" %d", in.keymap[k]);
            std::printf("\n");
            for (int s = 0; s < in.sampleCount; ++s) printSample(++number, in.sampleArray[s]);
        }
    } else {
        const int count = m.isS3m ? m.instrumentCount : 31;
        for (int i = 1; i <= count; ++i)
            if (m.samples[i].length > 0) printSample(i, m.samples[i]);
    }
    sndFreeModule(musicPlayer.playlist[index]);
    return 0;
}
