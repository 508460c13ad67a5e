#pragma once

// The block of scratch text buffers a program owns and its functions borrow. It leads both
// ScriptProgram and CompiledFunction, so the compiler's text routines take either as a TextScratch.

#include <cstdint>

inline constexpr int32_t SCRATCH_TEXT_A_SIZE = 512;
inline constexpr int32_t SCRATCH_TEXT_B_SIZE = 1024;
inline constexpr int32_t SCRATCH_WORK_SIZE = 32768;
inline constexpr int32_t SCRATCH_SHORT_SIZE = 512;
inline constexpr int32_t SCRATCH_TEXT_LIMIT = 8192;     // entries of the scratchTexts list
inline constexpr int32_t SCRATCH_TEXT_SIZE = 256;       // size of one scratch text
inline constexpr int32_t SCRATCH_TRANSLATE_DEPTH = 16;
inline constexpr int32_t SCRATCH_TRANSLATE_SIZE = 512;
inline constexpr int32_t SCRATCH_TEXT_C_SIZE = 512;
inline constexpr int32_t SCRATCH_TEXT_D_SIZE = 1024;
inline constexpr int32_t SCRATCH_TEXT_E_SIZE = 512;

enum ScratchOwnership : int32_t {
    SCRATCH_NONE = -1,
    SCRATCH_OWNED = 0,
    SCRATCH_BORROWED = 1,
};

struct TextScratch {
    int32_t scratchOwnership;  // ScratchOwnership
    char* textA;               // extracting scanners' results
    char* textB;               // float readers' work area
    float parsedFloats[3];     // result of parseFloatPair / parseFloatTriple
    char* work1;               // call-argument and bracket scanners
    char* work2;
    char* short1;
    char* short2;
    char* short3;
    char* short4;
    char* short5;              // step operator text
    char** scratchTexts;       // up to SCRATCH_TEXT_LIMIT texts freed together
    int32_t scratchTextCount;  // per record, never shared
    char* textC;
    char* translateBuffers[SCRATCH_TRANSLATE_DEPTH];  // stack of the expression translation
    int32_t translateDepth;    // per record: next free translate buffer
    char* textD;
    char* textE;
    float angleFactor;         // per record; 1.0, so constant trigonometry is in radians
};

// The scratch record the compiler and the expression evaluators use outside a program; the player's
// static set-up allocates its buffers.
extern TextScratch globalTextScratch;

// An empty header: no buffers, ownership none, angle factor 1.
void initTextScratch(TextScratch* scratch);

// Allocates every buffer and marks them owned.
void allocProgramScratch(TextScratch* program);

// Copies every buffer pointer (not the counters or the angle factor) and marks them borrowed.
void borrowScratchBuffers(TextScratch* function, const TextScratch* program);

// Frees the buffers when they are owned, then marks the header as holding none.
void freeProgramScratch(TextScratch* program);

// A parallel run writes its own set of buffers: while one is installed on a thread, the text
// routines of that thread write its buffers instead of those of the record they were handed (whose
// counters and angle factor still serve). Null removes it.
void setThreadScratchBuffers(const TextScratch* buffers);

// The record whose buffers the text routines write for `ctx` on this thread.
const TextScratch* scratchBuffers(const TextScratch* ctx);
