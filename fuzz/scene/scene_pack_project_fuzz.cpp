// The project blocks of a scene pack from arbitrary bytes: never a read outside the input, and a
// refused pack always says why.
#include "scene/scene_pack_header.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly `size` bytes, so a read past the end is caught by the sanitizer.
    std::vector<uint8_t> bytes(data, data + size);
    ScenePackProjectBlocks blocks;
    std::string error;
    const bool ok = scenePackReadProjectBlocksMemory(bytes.data(), bytes.size(), "fuzz.yub", &blocks, &error);
    if (!ok && error.empty()) std::abort();
    if (ok && blocks.image.size() > size) std::abort();
    return 0;
}
