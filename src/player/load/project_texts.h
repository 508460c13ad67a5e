#pragma once

// The main scene's texts that the player uses before the scene exists: the four script texts (the
// first is the main program), the script values, the scene text and the project image, as the pack
// reader delivers them, and the look-up the scene installs to read a program file; until it does, no
// program file can be read. The pack's embedded files travel with the texts until the load takes
// them; the scene keeps them and answers the host's embeddedFileFinder from them.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t MAIN_SCRIPT_TEXT_COUNT = 4;

struct ProjectEmbeddedFile {
    std::string name;  // a base name
    std::vector<uint8_t> bytes;
};

struct MainSceneTexts {
    std::string scriptTexts[MAIN_SCRIPT_TEXT_COUNT];  // any length: held without a fixed buffer
    int32_t scriptValues[16] = {};
    std::string sceneText;
    std::vector<uint8_t> image;   // PNG bytes; empty when the pack has none
    uint8_t animationFormat = 0;  // header byte 337
    std::vector<ProjectEmbeddedFile> embeddedFiles;  // handed to projectFilesTaker by the load
};
extern MainSceneTexts mainSceneTexts;

// Reads the project blocks of a program file. False, with the reason in *error, when the file is
// missing, unreadable, truncated or corrupt.
using ProjectFileReader = bool (*)(const char* path, MainSceneTexts* out, std::string* error);
extern ProjectFileReader projectFileReader;

// Takes the embedded files of a program file once it has become the project (they replace the
// previous project's). Installed by the scene; until then the files are dropped.
using ProjectFilesTaker = void (*)(std::vector<ProjectEmbeddedFile>* files);
extern ProjectFilesTaker projectFilesTaker;

// The scene's part of project load, installed by the scene (until then no scene is loaded): the pack
// at path loaded into the main scene and its lighting prepared; when out is given, the same read
// fills the texts. mode 0 first load, 1 reload. False with the reason in *error when the pack is
// refused (the scene is then as it was).
using ProjectSceneLoader = bool (*)(const char* path, int32_t mode, MainSceneTexts* out, std::string* error);
extern ProjectSceneLoader projectSceneLoader;
// After the main program has compiled: the objects' preparation for the first frame.
extern void (*projectSceneFinish)();

inline constexpr const char* NO_PACK_READER_MESSAGE = "This player was built without the scene pack reader.";
