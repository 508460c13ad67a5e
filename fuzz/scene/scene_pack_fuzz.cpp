// A scene pack from arbitrary bytes, through the project-block reader and the whole-pack parser:
// never a read outside the input, and a refused pack always says why.
#include "scene/pack/scene_pack_header.h"
#include "scene/pack/scene_pack_parse.h"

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
    ScenePackRecord record;
    error.clear();
    const bool parsed = scenePackParseMemory(bytes.data(), bytes.size(), "fuzz.yub", &record, &error);
    if (!parsed && error.empty()) std::abort();
    if (parsed && record.parsedEnd > size) std::abort();
    return 0;
}
