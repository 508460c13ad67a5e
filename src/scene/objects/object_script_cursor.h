#pragma once

// The cursor of the line-based script texts: the added object whose property text is read line by
// line, the line count of the last count, and the current line (its text lives in the line reader's
// buffer of the thread that read it, valid until that thread's next line read).

#include <cstdint>

struct ObjectScriptCursor {
    int32_t object = -1;  // none chosen
    int32_t lineCount = 0;
    int32_t line = -1;
    const char* lineText = nullptr;
};

inline ObjectScriptCursor objectScriptCursor;
