#pragma once

// Which object the editor-style selection and the object refresh work on.

#include <cstdint>

struct PreviousCurrentObject {
    int32_t first;   // the scene's currentObject as last seen
    int32_t second;  // and currentObjectSecond
    int32_t kind;    // the current-object kind kept with them
};
extern PreviousCurrentObject previousCurrentObject;
extern int32_t currentObjectKind;     // 0 world objects
extern int32_t selectionHighlight;
extern int32_t objectBufferReadMode;  // what the object-buffer read built-ins test
