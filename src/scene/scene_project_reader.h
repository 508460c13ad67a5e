#pragma once

// The player reads its program file through the scene pack reader: header and project blocks into
// the main scene's texts.

#include <string>

struct MainSceneTexts;

bool scenePackReadProjectTexts(const char* path, MainSceneTexts* out, std::string* error);

// Makes scenePackReadProjectTexts the player's program-file reader. Called by the program's
// set-up before the player starts.
void scenePackInstallProjectReader();
