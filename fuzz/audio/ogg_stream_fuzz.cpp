// The OGG music stream on arbitrary bytes: the open takes or refuses the block, and 50 refills
// (looping, at a volume that needs clamping) decode into the chunk without reading or writing out
// of range; the close frees everything.
#include "audio/ogg_stream.h"
#include "audio/sound_objects.h"
#include "platform/sound/sound_device.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > size_t(INT32_MAX)) return 0;
    static const bool opened = (soundUseFakeOutput(), sndOpenDevice(nullptr) == 1);
    (void)opened;
    std::vector<uint8_t> block(data, data + size);
    if (sndOpenOggMemoryUnthreaded(block.data(), int32_t(size), size % 2 == 0 ? 1 : 0)) std::abort();
    if (oggStream.open) {
        sndSetOggVolume(size % 3 == 0 ? 1.5f : 1.0f);
        for (int i = 0; i < 50; ++i) {
            sndOggRefill(OGG_CHUNK_FRAMES);
            if (oggStream.decodeFill < 0 || oggStream.decodeFill > OGG_DECODE_BYTES) std::abort();
        }
    }
    sndCloseOggStream();
    if (oggStream.open || oggStream.block || oggStream.chunk) std::abort();
    return 0;
}
