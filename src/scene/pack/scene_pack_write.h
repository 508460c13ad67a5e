#pragma once

// Writing a live scene as a scene pack: the scene is gathered into a pack record (objects, their
// precalculated copies, the device's light maps and lights, bone trees, slots and files) and handed
// to the record writer, which writes a temporary file and renames it over the target only when every
// write succeeded.

#include <cstdint>
#include <string>

struct SceneContext;
struct ScenePackRecord;

// The save request's arguments (the scene's saveGeometry, saveJ2k, savePackLightmaps, saveFlags).
struct ScenePackSaveRequest {
    bool geometry = false;
    int32_t j2k = 0;
    bool packLightmaps = false;
    int32_t flags = 0;
};

// Gathers the scene into *record. The record borrows the scene's meshes and bone trees: call
// scenePackReleaseBorrowed before it is destroyed.
void scenePackGatherScene(SceneContext* scene, const ScenePackSaveRequest& request, ScenePackRecord* record);
void scenePackReleaseBorrowed(ScenePackRecord* record);

// Writes the scene at path; false with the reason in *error (the old file then stays as it was).
bool scenePackWrite(SceneContext* scene, const char* path, const ScenePackSaveRequest& request, std::string* error);
