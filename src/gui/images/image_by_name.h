#pragma once

// Loading an image by its base name: the name's extension (after the last '.' past its first
// character) is dropped and "<name>.png", "<name>.jp2", "<name>.j2k" are tried in that order; the
// first that opens is decoded with the caller's alpha mode. Names longer than 507 characters find
// nothing.

#include <cstdint>

#include "player/image_record.h"

inline constexpr int IMAGE_NAME_BUFFER = 512;

// Nothing happens to the record when no variant exists.
void imageLoadByBaseName(const char* name, ImageRecord* record, int32_t alphaMode);
// The same, telling whether a variant was found and loaded.
bool imageLoadByBaseNameTry(const char* name, ImageRecord* record, int32_t alphaMode);
