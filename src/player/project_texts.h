#pragma once

// The main scene's texts that the player uses before the scene exists: the four script texts (the
// first is the main program), the script values, the scene text and the project image, as the pack
// reader delivers them, and the look-up the scene installs to read a program file; until it does, no
// program file can be read. (Its embedded files reach include reading through the host's
// embeddedFileFinder.)

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t MAIN_SCRIPT_TEXT_COUNT = 4;

struct MainSceneTexts {
    std::string scriptTexts[MAIN_SCRIPT_TEXT_COUNT];  // any length: held without a fixed buffer
    int32_t scriptValues[16] = {};
    std::string sceneText;
    std::vector<uint8_t> image;   // PNG bytes; empty when the pack has none
    uint8_t animationFormat = 0;  // header byte 337
};
extern MainSceneTexts mainSceneTexts;

// Reads the project blocks of a program file. False, with the reason in *error, when the file is
// missing, unreadable, truncated or corrupt.
using ProjectFileReader = bool (*)(const char* path, MainSceneTexts* out, std::string* error);
extern ProjectFileReader projectFileReader;

inline constexpr const char* NO_PACK_READER_MESSAGE = "This player was built without the scene pack reader.";
