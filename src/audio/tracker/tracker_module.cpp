/*
 * Loads tracker modules, keeps the playlist and builds the period tables that turn notes into
 * pitch. A file or memory block is wrapped in a StreamSource, its first bytes choose the S3M, XM
 * or MOD loader, and the finished module is appended to the shared musicPlayer under
 * sndMusicLock(). The helpers in the tracker namespace give the loaders bounded reads and zeroed
 * memory, so a load that fails halfway can be undone by sndFreeModule. That function uses free for
 * the arrays and delete for the module, so allocations have to match.
 */
#include "audio/tracker/tracker_module.h"

#include "audio/stream_source.h"
#include "audio/tracker/music_player.h"
#include "audio/tracker/tracker_read.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

MusicPlayer musicPlayer{};

// Eight steps per semitone, falling as the pitch rises. Entry 8 is the first note of an octave at
// finetune 0, and entry 104 is half of it, one octave higher. interpolatedPeriod reads entries 0
// to 104.
const int32_t finePeriodBase[128] = {
    15356, 15245, 15136, 15027, 14919, 14811, 14705, 14599, 14494, 14390, 14286, 14183, 14081,
    13980, 13879, 13780, 13680, 13582, 13484, 13387, 13291, 13195, 13100, 13006, 12913, 12820,
    12727, 12636, 12545, 12455, 12365, 12276, 12188, 12100, 12013, 11927, 11841, 11756, 11671,
    11587, 11504, 11421, 11339, 11257, 11176, 11096, 11016, 10937, 10858, 10780, 10702, 10625,
    10549, 10473, 10398, 10323, 10249, 10175, 10102, 10029, 9957,  9885,  9814,  9743,  9673,
    9604,  9535,  9466,  9398,  9330,  9263,  9197,  9130,  9065,  8999,  8935,  8870,  8807,
    8743,  8680,  8618,  8556,  8494,  8433,  8373,  8312,  8253,  8193,  8134,  8076,  8018,
    7960,  7903,  7846,  7789,  7733,  7678,  7622,  7568,  7513,  7459,  7405,  7352,  7299,
    7247,  7195,  7143,  7091,  7040,  6990,  6939,  6890,  6840,  6791,  6742,  6693,  6645,
    6597,  6550,  6503,  6456,  6410,  6363,  6318,  6272,  6227,  6182,  6138};

// The row is the finetune, with 8 for none, and the column the note. Both tables hold zeros until
// sndBuildPeriodTables runs.
int32_t periodTableMod[16][108];
int32_t periodTableS3m[16][108];

namespace {

// The interpolation both tables and the XM scale share; B[j] is entry j + 8 of the base table.
int32_t interpolatedPeriod(int32_t note, int32_t finetune) {
    // The clamps keep the octave at 0 to 8 and both table reads inside finePeriodBase.
    if (note < 0) note = 0;
    if (note > 107) note = 107;
    if (finetune < -128) finetune = -128;
    if (finetune > 127) finetune = 127;
    const int32_t s = note % 12;
    const int32_t o = note / 12;
    // Note 49 with finetune 24 gives semitone 1, octave 4, k = 9 and x = 0.5. Entries 17 and 18
    // (13,582 and 13,484) scale to 3,395 and 3,371, and the result lies halfway, at 3,383.
    const int32_t k = s * 8 + finetune / 16;  // -8 .. 95
    const float x = float((finetune + 128) % 16) / 16.0f;
    const int32_t c = finePeriodBase[k + 8];
    const int32_t d = finePeriodBase[k + 9];
    int32_t c1, d1;
    // Each octave halves the period: 4 times the base value in octave 0, 2 times in octave 1, the
    // value itself in octave 2. Octave 0 is separate because its shift count would be negative.
    if (o < 1) {
        c1 = 4 * c;
        d1 = 4 * d;
    } else {
        c1 = (2 * c) / (1 << (o - 1));
        d1 = (2 * d) / (1 << (o - 1));
    }
    return int32_t((1.0f - x) * float(c1) + x * float(d1));
}

bool headerMatches(const void* data, int32_t size, int32_t offset, const char* text, int32_t length) {
    // The length test comes first, so memcmp stays inside the block; a size of 0 never matches.
    if (!data || size < offset + length) return false;
    return std::memcmp(static_cast<const uint8_t*>(data) + offset, text, size_t(length)) == 0;
}

// The first `count` bytes of a file (fewer when it is shorter); 0 when it does not open.
int32_t readFileHead(const char* path, uint8_t* buffer, int32_t count) {
    StreamSource source{};
    if (!path || !sndStreamOpenFile(&source, path)) return 0;
    const int32_t n = source.size < count ? source.size : count;
    if (n > 0) sndStreamRead(buffer, 1, n, &source);
    sndStreamClose(&source);
    return n;
}

void freeSampleData(TrackerSample& sample) {
    std::free(sample.data);
    sample.data = nullptr;
}

// Takes over the module and returns its index; a null from a failed load passes through as -1. The
// caller has to make sure the playlist has room and must not hold sndMusicLock().
int32_t appendToPlaylist(TrackerModule* module) {
    if (!module) return -1;
    // The music thread reads the playlist and the current module between blocks.
    std::lock_guard<std::mutex> hold(sndMusicLock());
    const int32_t index = musicPlayer.moduleCount;
    musicPlayer.playlist[index] = module;
    musicPlayer.moduleCount = index + 1;
    musicPlayer.currentModule = musicPlayer.playlist[0];
    musicPlayer.hasModules = 1;
    musicPlayer.songEnded = 0;
    return index;
}

}  // namespace

int32_t sndPeriodForNote(int32_t note, int32_t finetune) { return interpolatedPeriod(note, finetune); }

void sndBuildPeriodTables() {
    for (int32_t r = 0; r < 16; ++r) {
        // Rows 0 to 15 stand for finetunes -64 to 56 in steps of 8. For row 8, note 49 the period
        // 3,420 is stored as 855 for MOD and 1,710 for S3M.
        const int32_t f = 8 * (r - 8);
        for (int32_t n = 0; n < 108; ++n) {
            periodTableMod[r][n] = interpolatedPeriod(n, f) / 4;
            periodTableS3m[r][n] = sndPeriodForNote(n, f) / 2;
        }
    }
}

bool sndDetectS3mMemory(const void* data, int32_t size) { return headerMatches(data, size, 44, "SCRM", 4); }
bool sndDetectXmMemory(const void* data, int32_t size) { return headerMatches(data, size, 0, "Extended M", 10); }

bool sndDetectS3mFile(const char* path) {
    uint8_t head[48];
    // readFileHead fills head while the arguments are evaluated, before the check looks at it. The
    // returned count keeps the check away from bytes that were not read, and a file that does not
    // open counts as 0 bytes.
    return sndDetectS3mMemory(head, readFileHead(path, head, 48));
}

bool sndDetectXmFile(const char* path) {
    uint8_t head[10];
    return sndDetectXmMemory(head, readFileHead(path, head, 10));
}

// Returns the channel count, or 0 when no known mark is found. The second result may be null and
// is set to 0 unless a multichannel mark matches.
int32_t sndDetectModChannelsMemory(const void* data, int32_t size, int32_t* pcMultichannel) {
    // The first 1,212 bytes; bytes a short block lacks read as zero.
    uint8_t head[1212] = {};
    if (data && size > 0) std::memcpy(head, data, size_t(size < 1212 ? size : 1212));
    struct Signature {
        const char* text;
        int32_t channels;
        int32_t pc;
    };
    static const Signature signatures[] = {{"M.K.", 4, 0}, {"6CHN", 6, 1}, {"8CHN", 8, 1}, {"16CH", 16, 1},
                                           {"FLT4", 4, 0}, {"FLT8", 8, 0}, {"4FLT", 4, 0}, {"8FLT", 8, 0}};
    if (pcMultichannel) *pcMultichannel = 0;
    for (const Signature& s : signatures) {
        if (std::memcmp(head + 1080, s.text, 4) == 0) {
            if (pcMultichannel) *pcMultichannel = s.pc;
            return s.channels;
        }
    }
    if (std::memcmp(head + 1208, "16CH", 4) == 0) {
        if (pcMultichannel) *pcMultichannel = 1;
        // The low byte still holds the 16 channels; the added 256 tells a mark at 1,208 from the
        // same one at 1,080.
        return 16 + 256;
    }
    return 0;
}

int32_t sndDetectModChannels(const char* path, int32_t* pcMultichannel) {
    uint8_t head[1212];
    return sndDetectModChannelsMemory(head, readFileHead(path, head, 1212), pcMultichannel);
}

TrackerModule* sndLoadModuleStream(StreamSource* source) {
    // Detection looks at the first bytes whatever the source is.
    uint8_t head[1212] = {};
    const int32_t headSize = source->size < 1212 ? source->size : 1212;
    sndStreamSeek(source, 0);
    if (headSize > 0) sndStreamRead(head, 1, headSize, source);
    sndStreamSeek(source, 0);
    // The loader starts at byte 0 without a fault left over from reading the head.
    source->fault = 0;

    TrackerModule* module = new (std::nothrow) TrackerModule{};
    if (!module) return nullptr;
    bool ok;
    // There is no test for MOD: whatever is neither S3M nor XM goes to the MOD loader, whose
    // result decides whether the data is accepted.
    if (sndDetectS3mMemory(head, headSize)) ok = sndLoadS3mStream(source, module);
    else if (sndDetectXmMemory(head, headSize)) ok = sndLoadXmStream(source, module);
    else ok = sndLoadModStream(source, module);
    if (!ok) {
        sndFreeModule(module);
        return nullptr;
    }
    return module;
}

int32_t sndLoadModuleFile(const char* path) {
    if (musicPlayer.moduleCount >= TRACKER_PLAYLIST_SIZE) return -1;
    std::vector<uint8_t> bytes;
    if (!tracker::readWholeFile(path, bytes) || bytes.empty()) return -1;
    // The bytes are released on return, so a loader has to copy what the module keeps, as the S3M
    // loader does with its samples.
    return sndLoadModuleMemory(bytes.data(), int32_t(bytes.size()));
}

int32_t sndLoadModuleMemory(const void* data, int32_t size) {
    // Checked before loading because appendToPlaylist writes at moduleCount without a test of its
    // own.
    if (musicPlayer.moduleCount >= TRACKER_PLAYLIST_SIZE || !data || size <= 0) return -1;
    StreamSource source = sndStreamFromMemory(data, size);
    return appendToPlaylist(sndLoadModuleStream(&source));
}

void sndFreeModule(TrackerModule* module) {
    if (!module) return;
    // Every pointer a loader set is freed; the ones it did not reach are still null.
    if (module->patterns) {
        // Walks patternCount entries, so that count must never exceed the allocated array. Tracks
        // go before the array that holds their pointers.
        for (int32_t p = 0; p < module->patternCount; ++p)
            for (TrackerCell*& track : module->patterns[p].tracks) {
                std::free(track);
                track = nullptr;
            }
        std::free(module->patterns);
        module->patterns = nullptr;
    }
    for (TrackerSample& sample : module->samples) freeSampleData(sample);
    for (TrackerInstrument& instrument : module->instruments) {
        if (!instrument.sampleArray) continue;
        for (int32_t s = 0; s < instrument.sampleCount; ++s) freeSampleData(instrument.sampleArray[s]);
        std::free(instrument.sampleArray);
        instrument.sampleArray = nullptr;
    }
    delete module;
}

// Frees no module: the count drops to 0 and the next append writes entry 0 again. Takes
// sndMusicLock(), so the caller must not hold it.
void sndClearPlaylist() {
    std::lock_guard<std::mutex> hold(sndMusicLock());
    musicPlayer.moduleCount = 0;
    musicPlayer.currentIndex = 0;
    sndBuildPeriodTables();
}

namespace tracker {

// An empty file succeeds with an empty vector, which is why the callers also test empty().
bool readWholeFile(const char* path, std::vector<uint8_t>& bytes) {
    StreamSource source{};
    if (!path || !sndStreamOpenFile(&source, path)) return false;
    bytes.assign(size_t(source.size > 0 ? source.size : 0), 0);
    if (!bytes.empty()) sndStreamRead(bytes.data(), 1, source.size, &source);
    // The fault is read before the stream is closed.
    const bool ok = !source.fault;
    sndStreamClose(&source);
    return ok;
}

bool loadFileWith(const char* path, TrackerModule* module, bool (*loader)(StreamSource*, TrackerModule*)) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes) || bytes.empty()) return false;
    StreamSource source = sndStreamFromMemory(bytes.data(), int32_t(bytes.size()));
    return loader(&source, module);
}

// Cuts the request to what is left and returns that number, so a truncated sample is a short read
// and not a failed load.
int64_t readAvailable(StreamSource* source, void* buffer, int64_t bytes) {
    const int64_t n = bytes < remaining(source) ? bytes : remaining(source);
    if (n > 0) sndStreamRead(buffer, 1, int32_t(n), source);
    return n > 0 ? n : 0;
}

// Charges only values the data does not contain. From a budget of 1,148,576, a sample wanting
// 1,000,000 with 50,000 present takes 950,000 and leaves 198,576; a second one like it is refused
// and the budget stays as it was.
bool SampleBudget::take(int64_t wanted, int64_t present) {
    const int64_t missing = wanted > present ? wanted - present : 0;
    if (missing > missingValues) return false;
    missingValues -= missing;
    return true;
}

SampleBudget makeSampleBudget(const StreamSource* source) {
    // The source's size plus 1,048,576 values, shared by all samples of a module.
    return SampleBudget{int64_t(source->size) + (int64_t(1) << 20)};
}

// Null means either no values wanted or no memory, so a caller has to sort out empty samples
// first.
int16_t* allocSamples(int64_t count) {
    if (count <= 0) return nullptr;
    return static_cast<int16_t*>(std::calloc(size_t(count), sizeof(int16_t)));
}

TrackerPattern* allocPatterns(int32_t count) {
    if (count <= 0) return nullptr;
    // Zeroed memory makes the track pointers null, which sndFreeModule relies on for patterns that
    // were never read.
    return static_cast<TrackerPattern*>(std::calloc(size_t(count), sizeof(TrackerPattern)));
}

TrackerCell* allocCells(int32_t count, TrackerCell initial) {
    auto* cells = static_cast<TrackerCell*>(std::calloc(size_t(count), sizeof(TrackerCell)));
    if (cells)
        for (int32_t i = 0; i < count; ++i) cells[i] = initial;
    return cells;
}

}  // namespace tracker
