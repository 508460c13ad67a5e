/*
 * Manages one set of text buffers that a program allocates once and its functions use through
 * copied pointers. scratchOwnership decides who frees: allocProgramScratch sets it to owned,
 * borrowScratchBuffers to borrowed, and freeProgramScratch acts only on an owned header. Functions
 * must borrow after the program has allocated, and must stop using the buffers before it frees
 * them. A thread can put another set in front of these with setThreadScratchBuffers, and
 * scratchBuffers then returns that set in place of the record it was given.
 */
#include "script/text_scratch.h"

#include <cstdlib>
#include <cstring>

#include "script/owned_text.h"

namespace {

// Null when a thread starts, and a set installed on one thread is not seen by another. Not owned:
// the record must stay alive for as long as it is installed.
thread_local const TextScratch* threadBuffers = nullptr;

char* allocText(int32_t size)
{
    // Zero-filled, so a buffer reads as an empty string before its first write.
    return static_cast<char*>(std::calloc(static_cast<size_t>(size), 1));
}

}  // namespace

TextScratch globalTextScratch{};

void initTextScratch(TextScratch* scratch)
{
    std::memset(scratch, 0, sizeof(TextScratch));
    // Needed after the memset: a zeroed field equals SCRATCH_OWNED (0), and freeProgramScratch
    // would take an empty header for an owner.
    scratch->scratchOwnership = SCRATCH_NONE;
    scratch->angleFactor = 1.0f;
}

void allocProgramScratch(TextScratch* program)
{
    program->textA = allocText(SCRATCH_TEXT_A_SIZE);
    program->textB = allocText(SCRATCH_TEXT_B_SIZE);
    program->work1 = allocText(SCRATCH_WORK_SIZE);
    program->work2 = allocText(SCRATCH_WORK_SIZE);
    program->short1 = allocText(SCRATCH_SHORT_SIZE);
    program->short2 = allocText(SCRATCH_SHORT_SIZE);
    program->short3 = allocText(SCRATCH_SHORT_SIZE);
    program->short4 = allocText(SCRATCH_SHORT_SIZE);
    program->short5 = allocText(SCRATCH_SHORT_SIZE);
    program->scratchTexts = static_cast<char**>(std::calloc(SCRATCH_TEXT_LIMIT, sizeof(char*)));
    program->scratchTextCount = 0;
    program->textC = allocText(SCRATCH_TEXT_C_SIZE);
    for (char*& buffer : program->translateBuffers) {
        buffer = allocText(SCRATCH_TRANSLATE_SIZE);
    }
    program->translateDepth = 0;
    program->textD = allocText(SCRATCH_TEXT_D_SIZE);
    program->textE = allocText(SCRATCH_TEXT_E_SIZE);
    program->scratchOwnership = SCRATCH_OWNED;
}

void borrowScratchBuffers(TextScratch* function, const TextScratch* program)
{
    function->textA = program->textA;
    function->textB = program->textB;
    function->work1 = program->work1;
    function->work2 = program->work2;
    function->short1 = program->short1;
    function->short2 = program->short2;
    function->short3 = program->short3;
    function->short4 = program->short4;
    function->short5 = program->short5;
    function->scratchTexts = program->scratchTexts;
    function->textC = program->textC;
    for (int32_t i = 0; i < SCRATCH_TRANSLATE_DEPTH; ++i) {
        function->translateBuffers[i] = program->translateBuffers[i];
    }
    function->textD = program->textD;
    function->textE = program->textE;
    // Makes freeProgramScratch return at once for this header, so the shared buffers are freed
    // only through the program.
    function->scratchOwnership = SCRATCH_BORROWED;
}

void freeProgramScratch(TextScratch* program)
{
    if (program->scratchOwnership != SCRATCH_OWNED) {
        return;
    }
    // Texts still listed belong to the list's block; free them with it.
    if (program->scratchTexts != nullptr) {
        // The second bound keeps the walk inside the block even if the count exceeds the list's
        // capacity.
        for (int32_t i = 0; i < program->scratchTextCount && i < SCRATCH_TEXT_LIMIT; ++i) {
            std::free(program->scratchTexts[i]);
        }
    }
    program->scratchTextCount = 0;
    freeText(program->textA);
    freeText(program->textB);
    freeText(program->work1);
    freeText(program->work2);
    freeText(program->short1);
    freeText(program->short2);
    freeText(program->short3);
    freeText(program->short4);
    freeText(program->short5);
    std::free(program->scratchTexts);
    program->scratchTexts = nullptr;
    freeText(program->textC);
    for (char*& buffer : program->translateBuffers) {
        freeText(buffer);
    }
    freeText(program->textD);
    freeText(program->textE);
    // A repeated call then returns at the ownership test above.
    program->scratchOwnership = SCRATCH_NONE;
}

void setThreadScratchBuffers(const TextScratch* buffers)
{
    threadBuffers = buffers;
}

const TextScratch* scratchBuffers(const TextScratch* ctx)
{
    return threadBuffers != nullptr ? threadBuffers : ctx;
}
