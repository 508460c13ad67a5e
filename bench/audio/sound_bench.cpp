// The sound device stand-in mixing 32 playing sounds for one second, against a plain loop summing
// the same 32 arrays with the same gains into the same clipped 16-bit stereo.
#include "platform/sound/sound_device.h"
#include "ratio_reporter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Mixes the same 32 synthetic sounds in two ways: through a sound device with one looping buffer
// per sound, and through a bare float loop. Both take their samples from one shared table, built
// once before timing. The plain loop reads its gains from that table, while the device is given
// volume and pan by the same formulas, so a change to either formula must be made in both places.
constexpr int32_t SOUNDS = 32;
constexpr int32_t FRAMES = SOUND_OUTPUT_RATE;  // one second

struct Sounds {
    std::vector<std::vector<int16_t>> samples;
    std::vector<float> left, right;
    Sounds() {
        for (int32_t s = 0; s < SOUNDS; ++s) {
            std::vector<int16_t> pcm(static_cast<size_t>(FRAMES));
            for (int32_t i = 0; i < FRAMES; ++i) pcm[size_t(i)] = int16_t((i * (s + 7) * 131) % 20000 - 10000);
            samples.push_back(std::move(pcm));
            // Volume and pan are in hundredths of a decibel, so a gain is 10^(value / 2000), and
            // pan weakens only the side it turns away from. For s = 10 the volume is -400 and the
            // pan -3600: left is 10^-0.2 = 0.63 and right 10^-2 = 0.01.
            const int32_t volume = -40 * s, pan = 600 * (s - 16);
            const float g = std::pow(10.0f, float(volume) / 2000.0f);
            left.push_back(g * (pan > 0 ? std::pow(10.0f, float(-pan) / 2000.0f) : 1.0f));
            right.push_back(g * (pan < 0 ? std::pow(10.0f, float(pan) / 2000.0f) : 1.0f));
        }
    }
};

const Sounds& sounds() {
    static const Sounds s;
    return s;
}

void standInMix(benchmark::State& state) {
    const Sounds& data = sounds();
    soundUseFakeOutput();
    SoundDevice* device = nullptr;
    soundCreateDevice(nullptr, &device, nullptr);
    // Mono 16-bit at the output rate: two bytes a frame, hence the doubled byte rate and the block
    // size of 2.
    SoundWaveFormat format{WAVE_FORMAT_PCM, 1, uint32_t(SOUND_OUTPUT_RATE), uint32_t(SOUND_OUTPUT_RATE * 2), 2, 16, 0};
    std::vector<SoundBuffer*> buffers;
    for (int32_t s = 0; s < SOUNDS; ++s) {
        SoundBufferDesc desc{40, DSBCAPS_STATIC | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME, uint32_t(FRAMES * 2), 0,
                             &format};
        SoundBuffer* b = nullptr;
        device->CreateSoundBuffer(&desc, &b, nullptr);
        void* p1 = nullptr;
        void* p2 = nullptr;
        uint32_t n1 = 0, n2 = 0;
        // Locking the whole buffer from offset 0 leaves nothing to wrap round, so the first region
        // takes all the data.
        b->Lock(0, desc.bufferBytes, &p1, &n1, &p2, &n2, 0);
        std::memcpy(p1, data.samples[size_t(s)].data(), n1);
        b->Unlock(p1, n1, p2, n2);
        b->SetVolume(-40 * s);
        b->SetPan(600 * (s - 16));
        // One pass uses up the whole one-second buffer. Without looping, the passes after the
        // first would have no sound left to mix.
        b->Play(0, 0, DSBPLAY_LOOPING);
        buffers.push_back(b);
    }
    std::vector<int16_t> out(size_t(FRAMES) * 2);
    for (auto _ : state) {
        device->mixInto(out.data(), FRAMES);
        benchmark::DoNotOptimize(out.data());
    }
    // The buffers came from the device, so they are released before it.
    for (SoundBuffer* b : buffers) b->Release();
    device->Release();
}
BENCHMARK(standInMix)->Unit(benchmark::kMillisecond);

void plainSum(benchmark::State& state) {
    const Sounds& data = sounds();
    std::vector<float> sum(size_t(FRAMES) * 2);
    std::vector<int16_t> out(size_t(FRAMES) * 2);
    for (auto _ : state) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (int32_t s = 0; s < SOUNDS; ++s) {
            const int16_t* p = data.samples[size_t(s)].data();
            const float gl = data.left[size_t(s)], gr = data.right[size_t(s)];
            for (int32_t i = 0; i < FRAMES; ++i) {
                sum[size_t(2 * i)] += float(p[i]) * gl;
                sum[size_t(2 * i + 1)] += float(p[i]) * gr;
            }
        }
        for (size_t i = 0; i < sum.size(); ++i) {
            // Rounding and clamping wait until all 32 sounds are summed, so a passing peak can
            // still be cancelled. The clamp has to precede the cast, since converting an
            // out-of-range float to int16_t is undefined.
            out[i] = int16_t(std::clamp(std::nearbyint(sum[i]), -32768.0f, 32767.0f));
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(plainSum)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runRatioBenchmarks(argc, argv, false, {
        {"mixing 32 sounds for one second", "stand-in / plain loop", "standInMix", "plainSum"},
    });
}
