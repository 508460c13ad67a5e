#pragma once

// Tracker modules (MOD, S3M, XM) in one record, the period tables that turn notes into rates, format
// detection and the playlist entry points. Module files are outside input: every read is bounded by
// the data and a module whose structure does not fit the record is refused as a whole.

#include <atomic>
#include <cstdint>

struct StreamSource;
class SoundBuffer;

// A field that one thread writes and another reads. Copying (the tests reset the player by
// assignment) copies the value.
template <typename T>
struct SharedField : std::atomic<T> {
    SharedField(T value = T()) noexcept : std::atomic<T>(value) {}
    SharedField(const SharedField& other) noexcept : std::atomic<T>(other.load()) {}
    SharedField& operator=(const SharedField& other) noexcept {
        this->store(other.load());
        return *this;
    }
    using std::atomic<T>::operator=;
};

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

// Frames the tick functions may write into one channel buffer (interleaved stereo int16); the
// buffers are allocated with TRACKER_CHANNEL_BUFFER_BYTES.
inline constexpr int32_t TRACKER_CHANNEL_BUFFER_FRAMES = 88456;
inline constexpr int32_t TRACKER_CHANNEL_BUFFER_BYTES = 707648;

// One playing channel: the current note, its effect memories and the XM instrument state.
struct TrackerChannel {
    int32_t period;        // 0 = silent
    int32_t outputPeriod;  // after vibrato or arpeggio
    int32_t tremoloDepth;
    int32_t tremoloSpeed;
    int32_t instrument;  // sample (MOD, S3M) or instrument (XM) number; 0 = none
    float position;      // in samples
    int32_t extraFineCounter;
    int32_t volume;  // 0..63 after clamping
    int32_t volumeSlide;
    int32_t cutTick;  // -1 = none
    int32_t note;
    int32_t finetune;  // MOD, S3M: period-table row; XM: the sample's finetune
    int32_t fineVolumeSlide;
    int32_t vibratoDepth;
    int32_t vibratoSpeed;
    int32_t delayTick;
    int32_t finePortaDown;
    int32_t finePortaUp;
    int32_t extraFinePortaDown;
    int32_t extraFinePortaUp;
    int32_t arpeggioPhase;
    int32_t arpeggioX;
    int32_t arpeggioY;
    int32_t portaUpSpeed;
    int32_t portaDownSpeed;
    int32_t vibratoPosition;
    int32_t tremoloPosition;
    int32_t delayedVolume;
    float delayedPosition;
    int32_t delayedPeriod;
    int32_t tonePortaSpeed;
    int32_t tonePortaTarget;
    // XM
    int32_t fade;  // 65,536 = full
    int32_t fadeoutStep;
    int32_t rawNote;
    int32_t sampleIndex;
    int32_t volumeEnvelopeTick;
    int32_t panEnvelopeTick;
};

// The music player: the playlist, the playback state of the tick functions and the mixer's fields
// (music_player.h). The fields the script thread and the music thread share are atomic.
struct MusicPlayer {
    TrackerModule* playlist[32];
    int32_t moduleCount;
    int32_t currentIndex;
    TrackerModule* currentModule;
    int32_t hasModules;
    int32_t songEnded;

    int32_t tick = 0;
    int32_t row = 0;
    int32_t orderPosition = 0;
    int32_t speed = 6;
    float tickRate = 50.0f;
    int32_t samplesPerTick = 882;
    int32_t patternDelay = 0;
    int32_t loopCount = 0;
    int32_t loopRow = 0;
    int32_t renderStop = -1;
    int32_t fill = 0;             // frames already rendered into the channel buffers
    int32_t channelCount = 0;     // the current module's, set by every tick
    int16_t* channelBuffers[32];  // owned by whoever allocated them (sndAllocChannelBuffers)
    float channelPans[32];        // live pan of each channel: 0 full left, 1 full right
    SharedField<float> musicLevel{1.0f};
    TrackerChannel channels[32];

    int32_t musicStarted = 0;
    SharedField<int32_t> stopRequest{0};
    SoundBuffer* streamBuffer = nullptr;  // the music's looping stream buffer
    uint32_t ringOffset = 0;              // next byte to write in streamBuffer
    SharedField<int32_t> playing{0};
    SharedField<int32_t> requestedIndex{-1};
    SharedField<int32_t> loopModule{0};
    SharedField<int32_t> fadeCommand{-1};  // 1 fade out, 2 fade in, 3 mute, 4 full; -1 none
    SharedField<float> volumeCap{1.0f};
    float fadeStep = 0.1f;
    SharedField<int32_t> levelLeft{0};
    SharedField<int32_t> levelRight{0};
    SharedField<int32_t> globalFocus{0};
    SharedField<int32_t> levelMetering{0};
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
