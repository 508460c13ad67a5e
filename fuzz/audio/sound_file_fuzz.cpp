// The sound-file loader on arbitrary bytes (OGG, else WAV): it never reads outside the block, and
// a sound it makes holds at most 2^27 samples.
#include "audio/sound_file.h"
#include "audio/sound_objects.h"
#include "platform/sound/sound_device.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        soundUseFakeOutput();
        return sndOpenDevice(nullptr) == 1;
    }();
    if (!ready || size > size_t(INT32_MAX)) return 0;
    // A copy of exactly the input's size, so a read past it is seen.
    std::vector<uint8_t> block(data, data + size);
    SoundObject* sound = sndLoadSoundMemory(block.empty() ? nullptr : block.data(), int32_t(size));
    if (sound) {
        void* p1 = nullptr;
        void* p2 = nullptr;
        uint32_t n1 = 0, n2 = 0;
        if (sound->buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER) != DS_OK) std::abort();
        if (n1 == 0 || n1 > uint32_t(SND_MAX_SAMPLES * 2)) std::abort();
        sound->buffer->Unlock(p1, 0, p2, 0);
        sndDestroySound(sound);
    }
    return 0;
}
