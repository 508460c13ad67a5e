// Arbitrary bytes as a scene pack, its header read for browsing from an embedded file of the main
// scene holding them. The read must stay inside the bytes given and always leave an image.
#include "builtins/runtime/files/pack_header_reader.h"
#include "scene/objects/object_tables.h"
#include "scene/pack/embedded_files.h"
#include "scene/scene_context.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    currentScene = &mainScene;
    sceneAddEmbeddedFile(&mainScene, "browse.yub", data, int32_t(size));
    PackHeaderContent content;
    if (!packHeaderRead("browse.yub", "/nonexistent/browse.yub", &content)) std::abort();
    if (!content.image.pixels || content.image.width < 1 || content.image.height < 1) std::abort();
    if (content.text.size() > 4096) std::abort();
    std::free(content.image.pixels);
    sceneClearEmbeddedFiles(mainScene.embeddedFiles);
    return 0;
}
