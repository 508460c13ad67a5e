#pragma once

// Writes a scene pack that carries no scene content: the header, the scene text, the project image,
// the script texts and embedded files, with the header values and block forms of the pack writer for
// a scene without objects, textures, light maps or animation. Tests, examples and the make_pack tool
// build their program files with it until the scene can write itself.

#include <cstdint>
#include <string>
#include <vector>

#include "scene/scene_pack_header.h"

struct ScenePackStubFile {
    std::string name;            // stored by its base name
    std::vector<uint8_t> bytes;
};

struct ScenePackStub {
    std::string sceneText;                              // at most 4095 characters are kept
    std::vector<uint8_t> image;                         // PNG bytes; empty: no image block
    std::string scriptTexts[SCENE_SCRIPT_TEXT_COUNT];
    int32_t scriptValues[SCENE_SCRIPT_VALUE_COUNT] = {};
    std::vector<ScenePackStubFile> embeddedFiles;
};

// The header the writer gives such a scene.
ScenePackHeader scenePackStubHeader(const ScenePackStub& stub);

// The whole file.
std::vector<uint8_t> scenePackStubBytes(const ScenePackStub& stub);

// Writes the file; false with a message when it cannot be written.
bool scenePackStubWrite(const ScenePackStub& stub, const char* path, std::string* error);
