#include "scene/scene_project_reader.h"

#include "player/project_texts.h"
#include "scene/scene_pack_header.h"

#include <utility>

bool scenePackReadProjectTexts(const char* path, MainSceneTexts* out, std::string* error) {
    ScenePackProjectBlocks blocks;
    if (!scenePackReadProjectBlocks(path, &blocks, error)) return false;
    for (int32_t i = 0; i < MAIN_SCRIPT_TEXT_COUNT; ++i) out->scriptTexts[i] = std::move(blocks.scriptTexts[i]);
    for (int32_t i = 0; i < SCENE_SCRIPT_VALUE_COUNT; ++i) out->scriptValues[i] = blocks.scriptValues[i];
    out->sceneText = std::move(blocks.sceneText);
    out->image = std::move(blocks.image);
    out->animationFormat = blocks.header.animationVersion;
    return true;
}

void scenePackInstallProjectReader() { projectFileReader = scenePackReadProjectTexts; }
