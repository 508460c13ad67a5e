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
// Non-zero while the current-object indices name entries of the scene's plant list.
extern int32_t plantSelection;
// Per object slot: non-zero for the objects the selection commands marked (tinted while
// selectionHighlight is on).
extern int32_t selectionMarks[8192];
extern int32_t objectBufferReadMode;  // what the object-buffer read built-ins test
