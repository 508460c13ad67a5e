#pragma once

// Turning a loaded model into usable meshes: each face's material resolved to textures (optionally
// loaded from PNG files and created on the device under an owner name), texture coordinates through
// each texture's matrix, every node placed in the hierarchy, skinned vertices posed, node look-up by
// name, and releasing the model's textures and emptying the loader.

#include <cstdint>

#include "scene/objects/model_file.h"

// Decodes a PNG file to malloc'd RGBA rows; null when the file does not decode. The image library
// fills it; until then the scene's PNG codec hook reads the file.
using ModelPngLoadFn = uint8_t* (*)(const char* path, int32_t* width, int32_t* height, uint8_t* hasAlpha);
extern ModelPngLoadFn modelPngLoad;

// Owner "ZUVED3E_GROUP_<group>", then model3dLoadTextures.
void model3dLoadTexturesAsGroup(ModelLoader& loader, int32_t group, const char* folder);
// Option 0 loads the images ("<folder><base name>", no separator added), option 1 assigns textures to
// faces and transforms texture coordinates, option 2 gives colour-only materials a white texture with
// the material's colours. Textures are made on the loader's device (the program's when none is set).
void model3dLoadTextures(ModelLoader& loader, const char* ownerName, const char* folder);
// Levels and layers of every node (rest pose; key and factor are not applied) and skinned vertices.
void model3dBuildObjects(ModelLoader& loader, int32_t key, float factor);
// The first node in list order named exactly `name`; null when none.
ModelNode* model3dFindNode(ModelLoader& loader, const char* name);
// Releases every device texture made under the loader's owner name.
void model3dFreeTextures(ModelLoader& loader);
// Nodes (with their meshes), materials and textures are deleted; options, placeholder and owner stay.
void model3dClear(ModelLoader& loader);
