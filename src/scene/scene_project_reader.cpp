/*
 * Connects the player's program-file hooks to the scene pack parser and the embedded-file tables.
 * Reading fills a MainSceneTexts without touching a scene; the file taker later moves the embedded
 * files into mainScene, while lookups by name search currentScene.
 */
#include "scene/scene_project_reader.h"

#include "host/include_reader.h"
#include "player/project_texts.h"
#include "scene/embedded_files.h"
#include "scene/object_tables.h"
#include "scene/scene_context.h"
#include "scene/scene_pack_parse.h"

#include <utility>

namespace {

// The program's files replace the previous program's in the main scene.
void takeProjectFiles(std::vector<ProjectEmbeddedFile>* files) {
    // Clearing first keeps files of the previous program from being found by name; the caller's
    // list is left empty afterwards.
    sceneClearEmbeddedFiles(mainScene.embeddedFiles);
    for (const ProjectEmbeddedFile& file : *files)
        sceneAddEmbeddedFile(&mainScene, file.name.c_str(), file.bytes.data(), int32_t(file.bytes.size()));
    files->clear();
}

}  // namespace

bool scenePackReadProjectTexts(const char* path, MainSceneTexts* out, std::string* error) {
    ScenePackRecord record;
    // Both the parse and the project check come before the first write to out, so a failed read
    // leaves its earlier contents whole.
    if (!scenePackParse(path, &record, error)) return false;
    ScenePackProjectBlocks& blocks = record.project;
    if (!scenePackCheckProject(blocks, path, error)) return false;
    // The record is local and dies on return, so its large blocks are moved out instead of copied.
    for (int32_t i = 0; i < MAIN_SCRIPT_TEXT_COUNT; ++i) out->scriptTexts[i] = std::move(blocks.scriptTexts[i]);
    for (int32_t i = 0; i < SCENE_SCRIPT_VALUE_COUNT; ++i) out->scriptValues[i] = blocks.scriptValues[i];
    out->sceneText = std::move(blocks.sceneText);
    out->image = std::move(blocks.image);
    out->animationFormat = blocks.header.animationVersion;
    out->embeddedFiles.clear();
    for (PackEmbeddedFile& file : record.embeddedFiles)
        out->embeddedFiles.push_back({std::move(file.name), std::move(file.bytes)});
    return true;
}

bool sceneFindEmbeddedFileBytes(const char* name, std::string* bytes) {
    // With no current scene or no such file the result is false and bytes is unchanged.
    const EmbeddedFile* file = currentScene ? sceneFindEmbeddedFile(currentScene, name) : nullptr;
    if (!file) return false;
    bytes->assign(reinterpret_cast<const char*>(file->data), size_t(file->size));
    return true;
}

void scenePackInstallProjectReader() {
    projectFileReader = scenePackReadProjectTexts;
    projectFilesTaker = takeProjectFiles;
    embeddedFileFinder = sceneFindEmbeddedFileBytes;
}
