/*
 * Holds the loaded texts and the replaceable functions that read them; the default reader refuses
 * each file with a message, and the others start null.
 */
#include "player/load/project_texts.h"

MainSceneTexts mainSceneTexts;

namespace {

bool noReader(const char* path, MainSceneTexts*, std::string* error) {
    if (error) *error = std::string(NO_PACK_READER_MESSAGE) + " \"" + path + "\" was not loaded.";
    return false;
}

}  // namespace

ProjectFileReader projectFileReader = noReader;

ProjectFilesTaker projectFilesTaker = nullptr;

ProjectSceneLoader projectSceneLoader = nullptr;

void (*projectSceneFinish)() = nullptr;
