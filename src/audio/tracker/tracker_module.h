#pragma once

// Tracker modules (MOD, S3M, XM) in one record, the period tables that turn notes into rates, format
// detection and the playlist entry points. Module files are outside input: every read is bounded by
// the data and a module whose structure does not fit the record is refused as a whole.

#include <cstdint>

struct StreamSource;

struct TrackerCell {
    int16_t note;  // -1 none
    uint8_t reserved;
    uint8_t instrument;
    int16_t period;
    uint8_t volume;
    uint8_t command;
    uint8_t parameter;
};

struct TrackerPattern {
    TrackerCell* tracks[32];  // `rows` cells each; null for channels the module does not have
    int32_t rows;
};

struct TrackerSample {
    char name[28];
    int32_t length;
    int32_t finetune;
    int32_t volume;
    int32_t loopStart;
    int32_t loopLength;
    int32_t relativeNote;
    int32_t loopType;
    int32_t pan;
    int16_t* data;
    int32_t is16Bit;
    int32_t c2Speed;
    int32_t fileOffset;
    int32_t looping;
    int32_t stereo;
    int32_t noteOffset;
};

struct TrackerEnvelopePoint {
    uint16_t tick;
    int16_t value;
};

struct TrackerInstrument {
    char name[22];
    int32_t sampleCount;
    int32_t keymap[96];
    TrackerEnvelopePoint volumeEnvelope[12];
    TrackerEnvelopePoint panEnvelope[12];
    int32_t panPointCount;
    int32_t volumePointCount;
    int32_t volumeSustain;
    int32_t volumeLoopStart;
    int32_t volumeLoopEnd;
    int32_t panSustain;
    int32_t panLoopStart;
    int32_t panLoopEnd;
    int32_t volumeType;
    int32_t panType;
    int32_t vibratoType;
    int32_t vibratoDepth;
    int32_t vibratoSweep;
    int32_t vibratoRate;
    int32_t fadeout;
    TrackerSample* sampleArray;
};

inline constexpr int32_t TRACKER_MAX_CHANNELS = 32;
inline constexpr int32_t TRACKER_MAX_ORDERS = 4096;
inline constexpr int32_t TRACKER_MAX_PATTERNS = 256;
inline constexpr int32_t TRACKER_MAX_S3M_INSTRUMENTS = 255;
inline constexpr int32_t TRACKER_MAX_XM_INSTRUMENTS = 128;
inline constexpr int32_t TRACKER_MAX_XM_SAMPLES = 16;
inline constexpr int32_t TRACKER_PLAYLIST_SIZE = 32;

struct TrackerModule {
    int32_t isXm;
    int32_t isS3m;
    int32_t channelCount;
    int32_t orders[4096];
    uint8_t channelSettings[32];
    int32_t patternCount;
    TrackerPattern* patterns;
    int32_t songLength;
    char title[28];
    TrackerInstrument instruments[129];
    int32_t instrumentCount;
    int32_t linearFrequency;
    TrackerSample samples[256];
    float channelPan[32];
    int32_t restartPosition;
    int32_t initialTempo;
    int32_t initialSpeed;
    int32_t globalVolume;
    int32_t globalVolumeSlide;
    uint8_t s3mHeaderBytes[6];
    uint16_t s3mInstrumentPointers[512];
    uint16_t s3mPatternPointers[513];
    // MOD: 1 when the signature was one of the PC multichannel kinds; kept, not used by playback.
    int32_t pcMultichannel;
};

// The music player; Audio III and IV add its playback fields.
struct MusicPlayer {
    TrackerModule* playlist[32];
    int32_t moduleCount;
    int32_t currentIndex;
    TrackerModule* currentModule;
    int32_t hasModules;
    int32_t songEnded;
};
extern MusicPlayer musicPlayer;

// Playback rates from a period: MOD and S3M, and XM.
inline constexpr double TRACKER_AMIGA_RATE_CLOCK = 7159090.5;
inline constexpr double TRACKER_XM_RATE_CLOCK = 28634112.0;

extern const int32_t finePeriodBase[128];
extern int32_t periodTableMod[16][108];
extern int32_t periodTableS3m[16][108];
void sndBuildPeriodTables();
// Note 0..107, finetune -128..127.
int32_t sndPeriodForNote(int32_t note, int32_t finetune);

// Detection. The memory forms take the block's size.
bool sndDetectS3mFile(const char* path);
bool sndDetectS3mMemory(const void* data, int32_t size);
bool sndDetectXmFile(const char* path);
bool sndDetectXmMemory(const void* data, int32_t size);
// Channels from the MOD signature (4, 6, 8, 16), 16 + 256 for the 256-order variant, 0 for a
// 15-sample module; pcMultichannel (may be null) says whether the signature was a PC kind.
int32_t sndDetectModChannels(const char* path, int32_t* pcMultichannel);
int32_t sndDetectModChannelsMemory(const void* data, int32_t size, int32_t* pcMultichannel);

// Loaders: fill a zeroed module; false when the module is refused (the caller frees it).
bool sndLoadModFile(const char* path, TrackerModule* module);
bool sndLoadModMemory(const void* data, int32_t size, TrackerModule* module);
bool sndLoadS3mFile(const char* path, TrackerModule* module);
bool sndLoadS3mMemory(const void* data, int32_t size, TrackerModule* module);
bool sndLoadXmFile(const char* path, TrackerModule* module);
bool sndLoadXmMemory(const void* data, int32_t size, TrackerModule* module);
bool sndLoadModStream(StreamSource* source, TrackerModule* module);
bool sndLoadS3mStream(StreamSource* source, TrackerModule* module);
bool sndLoadXmStream(StreamSource* source, TrackerModule* module);

// Entry points: detect, load into a new module, append it to the playlist and return its index;
// -1 (playlist unchanged) when the module is refused or the playlist is full.
int32_t sndLoadModuleFile(const char* path);
int32_t sndLoadModuleMemory(const void* data, int32_t size);
// Loads into a new module without touching the playlist; null when refused.
TrackerModule* sndLoadModuleStream(StreamSource* source);
void sndFreeModule(TrackerModule* module);
// Empties the playlist (the modules are not freed) and rebuilds the period tables.
void sndClearPlaylist();
