#pragma once

// The header of a scene pack read without loading the pack, for project browsers: its description
// text and preview image. The file is outside input: every length it gives is checked against the
// bytes it still holds.

#include "player/image_record.h"

#include <string>

struct PackHeaderContent {
    std::string text;   // the description, up to its first zero (empty when the pack has none)
    ImageRecord image;  // owned pixels (malloc): the decoded preview, else 16 x 16 zero bytes
};

// The current scene's embedded file whose base name is `name` first, else the file at `path`.
// False, out untouched, when neither opens; a short or damaged header reads what there is.
bool packHeaderRead(const char* name, const char* path, PackHeaderContent* out);
