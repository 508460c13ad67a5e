#pragma once

// The player reads its program file through the whole-pack parser: a pack is checked whole before
// the player takes anything from it. The project blocks go into the main scene's texts, the
// embedded files with them; once the load takes them they become the main scene's embedded files,
// which the host's include reader finds by base name.

#include <cstdint>
#include <string>

struct MainSceneTexts;
struct SceneContext;
struct ScenePackRecord;

bool scenePackReadProjectTexts(const char* path, MainSceneTexts* out, std::string* error);

// Project load's scene steps: the pack read once, its texts into *out (when given), its scene loaded
// into the main scene and the lighting it did not carry prepared (the stepwise precalculation, or
// the light volumes of a precalculated pack), object marks cleared, the texture check, light
// assignment, property texts and placement matrices. False with the reason when refused.
bool sceneProjectLoad(const char* path, int32_t mode, MainSceneTexts* out, std::string* error);
// The same steps from a pack already parsed (path names it in refusals and is the folder of its files).
bool sceneProjectLoadRecord(ScenePackRecord& record, const char* path, int32_t mode, MainSceneTexts* out,
                            std::string* error);
// The lighting a loaded pack did not carry, as project load prepares it: with `precalculated` false
// and the scene in high-quality mode the whole stepwise precalculation, else the light volumes.
void scenePrepareLoadedLighting(SceneContext* scene, bool precalculated);
// After the compile: radii, property texts again, added objects' bounds relative to their position,
// and light assignment.
void sceneProjectFinish();

// The current scene's embedded file of that base name.
bool sceneFindEmbeddedFileBytes(const char* name, std::string* bytes);

// Makes scenePackReadProjectTexts the player's program-file reader, the main scene the keeper of
// the program's embedded files and sceneFindEmbeddedFileBytes the host's embeddedFileFinder.
// Called by the program's set-up before the player starts.
void scenePackInstallProjectReader();
