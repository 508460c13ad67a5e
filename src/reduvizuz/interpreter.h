#pragma once

// The modelling command interpreter: one line at a time against a scene. The line is cleaned and cut
// into words, the addressed objects are marked changed, and an ordered chain of keyword tests runs the
// first command that matches; lines no test takes are looked up in the operation table at the end.

#include <cstdint>
#include <span>

#include "reduvizuz/words.h"

struct SceneContext;

inline constexpr int32_t GEN_OP_COUNT = 91;
inline constexpr int32_t GEN_OP_NONE = -666;
inline constexpr int32_t INPUT_KEY_LEFT_SHIFT = 160;  // the key table's entry of the left Shift key

// What a command sees of its line.
struct RzLine {
    SceneContext* scene;
    const RedUvizuzWords* words;
    // Set for the operation-table commands at the end of the chain.
    int32_t opIndex;
    float stepFactor;  // 10 when word 1 is "++" or "SPACE", else 1
    bool control;      // word 1 or 2 is "CTRL"
    bool leftShift;    // the left Shift key, read once per line on the interpreter's thread

    const char* word(int32_t i) const { return genWord(*words, i); }
    int32_t wordCount() const { return words->count; }
};

// Word w of the line read as "%d" or "%f" reads it; fallback when it does not start with a number.
inline int32_t rzIntWord(const RzLine& line, int32_t w, int32_t fallback = 0)
{
    int32_t v = fallback;
    genReadInt(line.word(w), v);
    return v;
}
inline float rzFloatWord(const RzLine& line, int32_t w)
{
    float v = 0.0f;
    genReadFloat(line.word(w), v);
    return v;
}

// True ends the line as handled; false lets it go on down the chain (a command that did its work
// and lets the line go on returns false too).
using RzHandler = bool (*)(RzLine& line);

// One test of the chain: word 0 equal to keyword and each non-null args[k] equal to word k + 1. An
// entry without a handler (a command family not built yet) matches nothing.
struct RzChainEntry {
    const char* keyword;
    const char* args[3];
    RzHandler handler;
};

// The chain in test order; entries (and their handlers) may be changed, the order may not.
std::span<RzChainEntry> genChain();

// The operation table: 91 names, then null.
extern const char* const genOpNames[GEN_OP_COUNT + 1];
// Index of the name equal to text, or GEN_OP_NONE.
int32_t genOpLookup(const char* text);
// The indices the end of the chain runs: 23, 24, 25, 34, 45, 59 to 70, 83, 84, 90.
bool genOpRunsAtEnd(int32_t index);
// Handlers of those operations (null: not built, the line stays unhandled), and of CREATEFACE.
extern RzHandler genOpHandlers[GEN_OP_COUNT];
extern RzHandler genCreateFaceHandler;

// Runs one line (changed in place: tab, line feed and carriage return removed). True when a command
// of the chain handled it.
bool genRunLine(char* line, SceneContext* scene);
