#pragma once

// The music player: the playlist's modules mixed block by block on a thread of their own into a
// looping stream buffer, with level commands (fades), playlist switching and level metering; and
// the offline render of a module into PCM. The script thread sets requests and levels through the
// setters; the music thread and a render exclude each other through sndMusicLock().

#include "audio/tracker/tracker_module.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class SoundBuffer;
class SoundDevice;

inline constexpr int32_t MUSIC_BLOCK_FRAMES = 3528;              // 80 ms
inline constexpr int32_t MUSIC_BLOCK_BYTES = MUSIC_BLOCK_FRAMES * 4;  // 14,112
inline constexpr uint32_t MUSIC_RING_BYTES = 113408;             // 0x1B900
inline constexpr uint32_t MUSIC_START_CURSOR = 56448;            // the cursor the thread waits for
inline constexpr int32_t MUSIC_MIX_OUTPUT_SAMPLES = 705600;      // 8 s of stereo
inline constexpr int32_t MUSIC_CLIP_TABLE_SIZE = 131072;
inline constexpr uint32_t MUSIC_STREAM_FLAGS = 0x10002;          // current position 2 | static

// The last mixed block (or rendered second), interleaved left and right.
extern int16_t mixOutput[MUSIC_MIX_OUTPUT_SAMPLES];

// Held by the music thread for each mixed block and by a render from its save to its restore;
// loading into the playlist takes it too.
std::mutex& sndMusicLock();

// Entry i + 65,536 holds i clamped to -32,767..32,767. Built once.
void sndBuildClipTable();
const int16_t* sndClipTable();

// Starts nothing when already started, when the playlist is empty or when no stream buffer can be
// made (no device open). Otherwise prepares the player and starts the music thread.
void sndStartMusicPlayer();
// Ends the thread (joined, 2 s at most), releases the stream buffer and frees every module of the
// playlist and the channel buffers.
void sndStopMusicPlayer();
// Index outside the playlist: ignored.
void sndRequestModule(int32_t index);
void sndSetModuleLoop(int32_t flag);
void sndSetMusicFadeMode(int32_t command);
void sndSetMusicVolumeCap(float cap);

// Mixes `frames` (1..88,456 - the longest tick) frames of the playlist into mixOutput; the caller
// holds sndMusicLock() when the thread may run.
void sndMixBlock(int32_t frames);
// One tick of the module by its format; `fill` stays within the channel buffers.
void sndTickModule(TrackerModule* module);
// Sums `frames` frames of the first `channels` channel buffers into out through the clip table.
void sndMixChannels(int16_t* out, int32_t frames, int32_t channels);

// Writes bytes of pcm into a looping buffer of ringBytes bytes at *ringOffset once the play cursor
// is 4 × bytes ahead; false (nothing written, offset kept) when `stop` was set while waiting.
bool sndRingWriteTo(SoundBuffer* buffer, uint32_t ringBytes, uint32_t* ringOffset, const void* pcm,
                    uint32_t bytes, const std::atomic<int32_t>& stop);
// The music's ring.
bool sndRingWrite(const void* pcm, uint32_t bytes);
// Waits until the buffer's play cursor reaches `cursor` bytes; false when `stop` ended the wait.
bool sndWaitForCursor(SoundBuffer* buffer, uint32_t cursor, const std::atomic<int32_t>& stop);
// The device the stream threads pace on (the clocked fake mixes once they wait); the caller holds
// a reference for as long as a stream thread runs.
void sndStreamPacingDevice(SoundDevice* device);
// A looping 16-bit stereo 44,100 Hz stream buffer of frames × 4 bytes, cleared; null without a
// device.
SoundBuffer* sndMakeStreamBuffer(int32_t frames);

// Renders the module in data (MOD, S3M or XM) from startOrder into out, which holds seconds ×
// 44,100 frames; wholeDuration 0 stops at the first pattern that runs past its last row. The live
// player's state is saved and restored around it. Returns the frames written; 0 for data no loader
// accepts.
int32_t sndRenderModuleToPcm(const void* data, int32_t size, int32_t startOrder, int16_t* out, int32_t seconds,
                             int32_t wholeDuration);
