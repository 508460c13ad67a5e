#pragma once

// The files a pack carries, found by their base name.

#include <cstddef>
#include <cstdint>

struct EmbeddedFile;
struct SceneContext;

// The text after the last '/' or '\' of path; a separator in the first character does not count,
// and a path without one is its own base name.
const char* pathBaseName(const char* path);
const char* embeddedFileBaseName(const EmbeddedFile* file);

// The first file whose base name equals name byte for byte; it stays in the list's cursor. Null
// (cursor empty) when none.
EmbeddedFile* sceneFindEmbeddedFile(SceneContext* scene, const char* name);
// Appends a copy of the bytes under the stored path (cut at 1023 characters).
EmbeddedFile* sceneAddEmbeddedFile(SceneContext* scene, const char* path, const uint8_t* data, int32_t size);
