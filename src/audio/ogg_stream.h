#pragma once

// OGG Vorbis music: one file held in memory, decoded a chunk at a time on a thread of its own and
// written into a looping stream buffer of its own (tracker music keeps its own), optionally
// restarting at its end. The script thread opens, sets the volume and closes.

#include "audio/sound_file.h"
#include "audio/tracker/tracker_module.h"

#include <cstdint>

struct OggVorbis_File;
class SoundBuffer;

inline constexpr int32_t OGG_CHUNK_FRAMES = 3528;
inline constexpr int32_t OGG_CHUNK_BYTES = OGG_CHUNK_FRAMES * 4;  // 14,112
inline constexpr int32_t OGG_DECODE_BYTES = 56448;
inline constexpr int32_t OGG_RING_FRAMES = 28224;
inline constexpr uint32_t OGG_RING_BYTES = OGG_RING_FRAMES * 4;  // 112,896

struct OggStream {
    SharedField<int32_t> open{0};
    SharedField<int32_t> active{0};  // the file still has data to decode
    SharedField<int32_t> loop{0};
    SharedField<int32_t> stopRequest{0};
    SharedField<int32_t> acknowledge{0};
    OggVorbis_File* vorbis = nullptr;  // the decoder while one is open on the block
    OggMemorySource source{};          // over `block`
    uint8_t* block = nullptr;          // the whole file (owned)
    char path[1024] = {};
    int16_t* chunk = nullptr;  // OGG_CHUNK_FRAMES stereo frames
    uint8_t* decode = nullptr;  // OGG_DECODE_BYTES
    int32_t decodeFill = 0;
    SharedField<float> streamVolume{1.0f};
    SoundBuffer* streamBuffer = nullptr;
    uint32_t ringOffset = 0;
};
extern OggStream oggStream;

inline constexpr const char* OGG_ALREADY_OPEN = "Close OGG player before";
inline constexpr const char* OGG_NO_FILE = "File doesn't exist";

// Null when the stream started, or (silently) when vorbisfile refused the data; else the text for
// the caller to show.
const char* sndOpenOggFile(const char* path, int32_t loop);
const char* sndOpenOggMemory(const uint8_t* data, int32_t size, int32_t loop);
// The same open without the stream thread: the caller refills (the fuzz target, the tests).
const char* sndOpenOggMemoryUnthreaded(const uint8_t* data, int32_t size, int32_t loop);
// The OGG stream's buffer: frames of 16-bit stereo, cleared, its ring offset 0; false without a
// device.
bool sndCreateStreamBuffer(int32_t frames);
// Decodes `frames` (at most OGG_CHUNK_FRAMES) frames into the chunk, scaled by streamVolume.
void sndOggRefill(int32_t frames);
void sndSetOggVolume(float v);
// Ends the thread (waiting 2 s at most for its acknowledge) and frees the stream.
void sndCloseOggStream();
