/*
 * Plays one OGG Vorbis file at a time from a private copy in memory. An open fills the global
 * oggStream, opens the decoder over the copy and starts a thread that alternates between writing a
 * decoded chunk into the looping ring buffer and decoding the next one. Closing raises
 * stopRequest, waits for acknowledge, and only then joins the thread and frees the buffers.
 * Without the thread the caller drives sndOggRefill itself, and the same close frees the stream.
 */
#include "audio/ogg_stream.h"

#include "audio/sound_objects.h"
#include "audio/tracker/music_player.h"
#include "platform/sound/sound_device.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

OggStream oggStream;

namespace {

constexpr int32_t OGG_STREAM_OGG_READ_BYTES = 16384;
// At 44,100 frames a second a chunk lasts 3,528 / 44,100 = 80 ms, so a pause of 70 ms lets the
// writer come back before the chunk it wrote has played out.
constexpr auto OGG_PAUSE = std::chrono::milliseconds(70);
constexpr auto OGG_CLOSE_BOUND = std::chrono::seconds(2);

// Made by startStream just before the thread starts and deleted by sndCloseOggStream after the
// join. The lock covers the hand-over of stopRequest and acknowledge.
struct OggThread {
    std::thread thread;
    std::mutex lock;
    std::condition_variable changed;  // the stop request or the acknowledge
};
OggThread* oggThread = nullptr;
// The device reference taken for the stream thread; it stays null for an unthreaded stream.
SoundDevice* oggDevice = nullptr;

// Serves both the first open and the restart of a looping file, which is why the read position
// goes back to 0 here. A failed ov_open_callbacks needs no ov_clear, so the struct is simply
// deleted.
bool openDecoder() {
    OggStream& s = oggStream;
    ov_callbacks callbacks{};
    callbacks.read_func = sndOggRead;
    callbacks.seek_func = sndOggSeek;
    callbacks.close_func = sndOggClose;
    callbacks.tell_func = sndOggTell;
    s.source.position = 0;
    if (!s.vorbis) s.vorbis = new OggVorbis_File{};
    if (ov_open_callbacks(&s.source, s.vorbis, nullptr, 0, callbacks) == 0) return true;
    delete s.vorbis;
    s.vorbis = nullptr;
    return false;
}

void closeDecoder() {
    OggStream& s = oggStream;
    if (s.vorbis) {
        ov_clear(s.vorbis);
        delete s.vorbis;
        s.vorbis = nullptr;
    }
}

// Also cleans up a half-built stream: each pointer may still be null and is null afterwards. The
// decoder goes first because it reads from the block.
void freeStream() {
    OggStream& s = oggStream;
    closeDecoder();
    std::free(s.block);
    s.block = nullptr;
    s.source = OggMemorySource{};
    std::free(s.chunk);
    s.chunk = nullptr;
    std::free(s.decode);
    s.decode = nullptr;
    if (s.streamBuffer) {
        s.streamBuffer->Stop();
        s.streamBuffer->Release();
        s.streamBuffer = nullptr;
    }
}

void sndOggStreamThread(OggThread* self, SoundDevice* device) {
    OggStream& s = oggStream;
    // A chunk is decoded before playback starts, so the loop below finds one ready on its first
    // write and each later refill prepares the next.
    sndOggRefill(OGG_CHUNK_FRAMES);
    s.streamBuffer->Play(0, 0, DSBPLAY_LOOPING);
    s.ringOffset = 0;
    if (sndWaitForCursor(s.streamBuffer, MUSIC_START_CURSOR, s.stopRequest)) {
        while (!s.stopRequest) {
            if (!sndRingWriteTo(s.streamBuffer, OGG_RING_BYTES, &s.ringOffset, s.chunk, OGG_CHUNK_BYTES,
                                s.stopRequest))
                break;
            sndOggRefill(OGG_CHUNK_FRAMES);
            std::unique_lock<std::mutex> hold(self->lock);
            // A timed wait on the condition, not a plain sleep, so that a close wakes the thread
            // at once.
            self->changed.wait_for(hold, OGG_PAUSE, [&] { return s.stopRequest != 0; });
        }
    }
    // The detach comes before the acknowledge, so a thread that has acknowledged no longer counts
    // as a writer of the device. A thread that left its loop early also gets here, and a later
    // close then finds acknowledge already set.
    device->writerDetach();
    std::lock_guard<std::mutex> hold(self->lock);
    s.acknowledge = 1;
    self->changed.notify_all();
}

// Steps 5 and 6 of an open, over the block already in oggStream.
const char* startStream(int32_t loop, bool thread) {
    OggStream& s = oggStream;
    s.loop = loop == 1 ? 1 : 0;
    s.active = 1;
    SoundDevice* device = sndDeviceState.device;
    if (!openDecoder() || (thread && !device)) {
        // Refused data starts nothing.
        freeStream();
        s.active = 0;
        return nullptr;
    }
    // A threaded close leaves stopRequest at 1. It has to be cleared before the new thread starts,
    // or that thread would stop at once.
    s.acknowledge = 0;
    s.stopRequest = 0;
    s.decodeFill = 0;
    s.chunk = static_cast<int16_t*>(std::calloc(1, size_t(OGG_CHUNK_BYTES)));
    s.decode = static_cast<uint8_t*>(std::calloc(1, size_t(OGG_DECODE_BYTES)));
    if (!s.chunk || !s.decode || (thread && !sndCreateStreamBuffer(OGG_RING_FRAMES))) {
        freeStream();
        s.active = 0;
        return nullptr;
    }
    s.open = 1;
    if (thread) {
        // The reference is taken before the thread exists and is given back in sndCloseOggStream
        // once the thread has been joined.
        device->AddRef();
        oggDevice = device;
        sndStreamPacingDevice(device);
        device->writerAttach();
        oggThread = new OggThread;
        oggThread->thread = std::thread(sndOggStreamThread, oggThread, device);
    }
    return nullptr;
}

const char* openMemory(const uint8_t* data, int32_t size, int32_t loop, bool thread) {
    OggStream& s = oggStream;
    // Tested before anything is stored, because the block pointer of a running stream would
    // otherwise be overwritten.
    if (s.open) return OGG_ALREADY_OPEN;
    if (!data || size <= 0) return nullptr;
    s.block = static_cast<uint8_t*>(std::malloc(size_t(size)));
    if (!s.block) return nullptr;
    std::memcpy(s.block, data, size_t(size));
    s.source = OggMemorySource{s.block, size, 0};
    s.path[0] = 0;
    return startStream(loop, thread);
}

}  // namespace

const char* sndOpenOggFile(const char* path, int32_t loop) {
    OggStream& s = oggStream;
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    // An open stream takes precedence over a missing file: the caller gets OGG_ALREADY_OPEN in
    // both cases.
    if (s.open) {
        if (file) std::fclose(file);
        return OGG_ALREADY_OPEN;
    }
    if (!file) return OGG_NO_FILE;
    std::snprintf(s.path, sizeof s.path, "%s", path);
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    // A source addresses its block with 32-bit offsets.
    if (length <= 0 || length > INT32_MAX) {
        std::fclose(file);
        return nullptr;
    }
    s.block = static_cast<uint8_t*>(std::malloc(size_t(length)));
    const bool read = s.block && std::fread(s.block, 1, size_t(length), file) == size_t(length);
    std::fclose(file);
    if (!read) {
        std::free(s.block);
        s.block = nullptr;
        return nullptr;
    }
    s.source = OggMemorySource{s.block, int32_t(length), 0};
    return startStream(loop, true);
}

const char* sndOpenOggMemory(const uint8_t* data, int32_t size, int32_t loop) {
    return openMemory(data, size, loop, true);
}

const char* sndOpenOggMemoryUnthreaded(const uint8_t* data, int32_t size, int32_t loop) {
    return openMemory(data, size, loop, false);
}

bool sndCreateStreamBuffer(int32_t frames) {
    OggStream& s = oggStream;
    s.streamBuffer = sndMakeStreamBuffer(frames);
    s.ringOffset = 0;
    return s.streamBuffer != nullptr;
}

// Vorbis hands out pieces of varying size, so they gather in decode until a full chunk is there,
// and the surplus moves to the front for the next call. With 13,000 bytes held and a piece of
// 4,096 arriving, 14,112 go out and 2,984 stay.
void sndOggRefill(int32_t frames) {
    OggStream& s = oggStream;
    if (!s.chunk || !s.decode) return;
    frames = std::clamp(frames, 0, OGG_CHUNK_FRAMES);
    const int32_t n = frames * 4;
    uint8_t* chunk = reinterpret_cast<uint8_t*>(s.chunk);
    if (s.active) {
        bool ended = !s.vorbis;
        bool reopened = false;
        while (!ended && s.decodeFill < n) {
            int bitstream = 0;
            // Asks for little-endian signed 16-bit samples. The size is limited to the room left
            // in decode, which is never 0 here because decodeFill is below n, at most 14,112 of
            // 56,448 bytes.
            const long got = ov_read(s.vorbis, reinterpret_cast<char*>(s.decode + s.decodeFill),
                                     std::min(OGG_STREAM_OGG_READ_BYTES, OGG_DECODE_BYTES - s.decodeFill), 0, 2, 1, &bitstream);
            if (got > 0) {
                s.decodeFill += int32_t(got);
                reopened = false;
                continue;
            }
            // A file that gives nothing after a reopen would loop for ever: it ends instead.
            if (got == 0 && s.loop && !reopened) {
                closeDecoder();
                reopened = true;
                if (openDecoder()) continue;
            }
            // The file copy is freed as soon as nothing more can be decoded. What decode still
            // holds goes out below as a last chunk filled up with silence, and active drops to 0.
            closeDecoder();
            std::free(s.block);
            s.block = nullptr;
            s.source = OggMemorySource{};
            ended = true;
            if (got < 0) s.active = 0;
        }
        if (s.decodeFill >= n) {
            std::memcpy(chunk, s.decode, size_t(n));
            s.decodeFill -= n;
            std::memmove(s.decode, s.decode + n, size_t(s.decodeFill));
        } else {
            std::memcpy(chunk, s.decode, size_t(s.decodeFill));
            std::memset(chunk + s.decodeFill, 0, size_t(n - s.decodeFill));
            s.decodeFill = 0;
            s.active = 0;
        }
    } else {
        std::memset(chunk, 0, size_t(n));
    }
    const float volume = s.streamVolume;
    if (volume != 1.0f)
        for (int32_t i = 0; i < frames * 2; ++i)
            s.chunk[i] = int16_t(std::clamp(float(s.chunk[i]) * volume, -32768.0f, 32767.0f));
    // The levels are the mean absolute sample of each channel, taken after the volume was applied,
    // so a stream at volume 0 shows 0.
    if (musicPlayer.levelMetering && frames > 0) {
        int64_t left = 0, right = 0;
        for (int32_t i = 0; i < frames; ++i) {
            left += std::abs(int32_t(s.chunk[2 * i]));
            right += std::abs(int32_t(s.chunk[2 * i + 1]));
        }
        musicPlayer.levelLeft = int16_t(left / frames);
        musicPlayer.levelRight = int16_t(right / frames);
    }
}

void sndSetOggVolume(float v) { oggStream.streamVolume = v; }

void sndCloseOggStream() {
    OggStream& s = oggStream;
    // Stays true for a stream without a thread, so that its buffers are freed below as well.
    bool acknowledged = true;
    if (s.open && oggThread) {
        {
            std::unique_lock<std::mutex> hold(oggThread->lock);
            // Set under the lock: otherwise the thread could test the request, miss the notify and
            // sleep through its whole pause.
            s.stopRequest = 1;
            oggThread->changed.notify_all();
            acknowledged = oggThread->changed.wait_for(hold, OGG_CLOSE_BOUND, [&] { return s.acknowledge != 0; });
        }
        if (acknowledged) {
            oggThread->thread.join();
            delete oggThread;
        } else {
            // The stream's buffers stay: the thread may still use them.
            std::fprintf(stderr, "The OGG stream thread did not end within 2 s\n");
            oggThread->thread.detach();
        }
        oggThread = nullptr;
    }
    if (s.open) {
        if (acknowledged) {
            freeStream();
            if (oggDevice) oggDevice->Release();
        } else {
            s = OggStream{};
        }
        oggDevice = nullptr;
    }
    s.decodeFill = 0;
    s.active = 0;
    s.open = 0;
}
