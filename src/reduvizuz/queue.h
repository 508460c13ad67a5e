#pragma once

// The program-wide queue of modelling command lines that scripts fill and run: cleared, appended to
// from a text (one line, or one line per line feed), and run line by line through the interpreter
// against the current scene, after which the scene's new added objects are refreshed and the frame
// timer restarts. Running keeps the lines.

#include <cstddef>
#include <cstdint>

inline constexpr int32_t RZ_QUEUE_LINES = 512;
inline constexpr int32_t RZ_QUEUE_LINE_SIZE = 128;  // 127 characters and the terminator

struct RedUvizuzQueue {
    int32_t count;
    char lines[RZ_QUEUE_LINES][RZ_QUEUE_LINE_SIZE];
};
// Never cleared by a restart or a reload.
extern RedUvizuzQueue redUvizuzQueue;

// Where the queue's notes go (a cut or dropped line); the engine log unless a test sets another.
extern void (*genQueueLog)(const char* text);

// The next line of text at cursor: blanks, tabs and line feeds skipped, then up to the next line feed
// (not included; carriage returns and trailing blanks kept); the cursor moves past that line feed.
// At most capacity - 1 characters go to out, which always ends with a terminator. Returns the line's
// full length, or -1 (nothing taken) when the cursor stands on the text's end.
int64_t genQueueNextLine(const char* text, size_t& cursor, char* out, size_t capacity);

// Count 0 and genAddStyle 0.
void genQueueClean();
// A text without a line feed is one line as it stands; otherwise every non-empty line the splitter
// takes. Lines over 127 characters are cut, lines past the 512th dropped (one note per case and call).
void genQueueAdd(const char* text);
// Every queued line through genRunLine with the scene current at that moment (the run's stop request
// is looked at between lines); then the style reset, the added objects from the noted count
// refreshed (with a secondary scene's own lights on the device), the frame timer ticked and the
// frame step set to 1.
void genQueueRun();
