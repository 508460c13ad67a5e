/*
 * Builds WAV and OGG Vorbis files in memory, decodes OGG data back to samples, and sets up and
 * tears down the sound state that tests share. WAV data goes through little-endian writes into a
 * 44-byte header with the samples behind it; OGG data is pushed through libvorbis block by block
 * and gathered page by page. The device helpers change global state, so a test that opens the fake
 * device closes it again before the next test relies on that state.
 */
#include "audio_fixtures.h"

#include "audio/sound_3d.h"
#include "audio/stream_source.h"
#include "audio/sound_file.h"
#include "audio/sound_numbers.h"
#include "audio/sound_objects.h"
#include "audio/tracker/tracker_module.h"
#include "platform/sound/sound_device.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Writes in place without growing the vector, so at + 3 must already be inside it. Shifting gives
// little-endian order on any host: 0x01020304 is stored as 04 03 02 01.
void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(x >> (8 * i));
}
void put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
}

// The page only points into libogg's own storage, which later calls on the stream may overwrite,
// so its bytes are copied out at once.
void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> wavFile(int32_t rate, uint16_t bits, uint16_t channels, const std::vector<uint8_t>& data,
                             int32_t declaredLength) {
    std::vector<uint8_t> v(44, 0);
    std::memcpy(v.data(), "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 plus the data. It follows
    // the real data size even when declaredLength differs.
    put32(v, 4, uint32_t(36 + data.size()));
    std::memcpy(v.data() + 8, "WAVEfmt ", 8);
    put32(v, 16, 16);
    put16(v, 20, 1);
    put16(v, 22, channels);
    put32(v, 24, uint32_t(rate));
    put32(v, 28, uint32_t(rate) * channels * bits / 8);
    put16(v, 32, uint16_t(channels * bits / 8));
    put16(v, 34, bits);
    std::memcpy(v.data() + 36, "data", 4);
    // Zero is written as zero; only a negative value falls back to the real size.
    put32(v, 40, uint32_t(declaredLength < 0 ? int32_t(data.size()) : declaredLength));
    v.insert(v.end(), data.begin(), data.end());
    return v;
}

std::vector<uint8_t> wav16(int32_t rate, const std::vector<int16_t>& samples, uint16_t channels) {
    std::vector<uint8_t> data(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) put16(data, 2 * i, uint16_t(samples[i]));
    return wavFile(rate, 16, channels, data);
}

std::vector<uint8_t> oggFile(int32_t channels, int32_t rate, int32_t frames, float (*sample)(int32_t i, int32_t c)) {
    vorbis_info info;
    vorbis_info_init(&info);
    std::vector<uint8_t> out;
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing forces the three headers out onto pages of their own, so the first audio packet
    // starts on a fresh page, as Ogg Vorbis requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);
    int32_t written = 0;
    bool ended = false;
    while (!ended) {
        // 4410 frames go in as four passes of 1024 and one of 314; the next pass finds n = 0.
        const int32_t n = frames - written < 1024 ? frames - written : 1024;
        if (n > 0) {
            float** buffers = vorbis_analysis_buffer(&dsp, n);
            for (int32_t i = 0; i < n; ++i) {
                for (int32_t c = 0; c < channels; ++c) buffers[c][i] = sample(written + i, c);
            }
            vorbis_analysis_wrote(&dsp, n);
            written += n;
        } else {
            // Zero frames mark the end of input. The last packet then carries the end-of-stream
            // flag, without which the outer loop wouldn't finish.
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<int16_t> soundSamples(SoundObject* sound) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    std::vector<int16_t> samples;
    if (sound->buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER) != DS_OK) return samples;
    samples.resize(n1 / 2);
    std::memcpy(samples.data(), p1, samples.size() * 2);
    // Zero lengths tell Unlock that nothing was written.
    sound->buffer->Unlock(p1, 0, p2, 0);
    return samples;
}

void openFakeDevice() {
    soundUseFakeOutput()->clearRecord();
    sndOpenDevice(nullptr);
}

void closeSoundState() {
    sound3DListClear();
    // Only forgets the pointers; this loop releases none of the objects.
    for (SoundObject*& s : soundNumberTable) s = nullptr;
    sndCloseDevice();
    sndDeviceState = SoundDeviceState{};
    soundUseFakeOutput()->clearRecord();
}

std::vector<int16_t> oggDecode(const std::vector<uint8_t>& file) {
    OggMemorySource source{file.data(), int32_t(file.size()), 0};
    ov_callbacks callbacks{sndOggRead, sndOggSeek, sndOggClose, sndOggTell};
    OggVorbis_File vf;
    std::vector<int16_t> out;
    if (ov_open_callbacks(&source, &vf, nullptr, 0, callbacks) != 0) return out;
    char buffer[4096];
    int bitstream = 0;
    long got;
    // Asks for little-endian, 16-bit, signed samples. The result is a byte count, 0 at the end and
    // negative on an error, so damaged data ends the loop with what was decoded so far.
    while ((got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &bitstream)) > 0)
        out.insert(out.end(), reinterpret_cast<int16_t*>(buffer), reinterpret_cast<int16_t*>(buffer + got));
    ov_clear(&vf);
    return out;
}

void ModuleDeleter::operator()(TrackerModule* m) const { sndFreeModule(m); }

ModulePtr loadModule(const std::vector<uint8_t>& bytes) {
    // The copy is freed on return, so the module must not depend on it afterwards.
    auto copy = std::make_unique<uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    StreamSource source = sndStreamFromMemory(copy.get(), int32_t(bytes.size()));
    return ModulePtr(sndLoadModuleStream(&source));
}
