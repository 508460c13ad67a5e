#pragma once

// Text storage shared between script variables through the 1024 entries of BufferPointerTable, and
// the one way a runtime built-in gives a text variable new storage. A variable that takes an entry
// borrows the block (never frees or regrows it); a block ever stored in the table is not freed when
// its owner gets new storage but kept until the run ends, so no borrower reads freed storage.

#include <cstdint>

struct ScriptProgram;
struct ScriptVariable;

inline constexpr int32_t BUFFER_POINTER_ENTRIES = 1024;

// Entry ndx takes the storage of text variable v (its block and byte size; none when unallocated).
// False for an ndx outside 0 .. 1023.
bool bufferPointerStore(int32_t ndx, const ScriptVariable* v);

// Text variable v lets its own storage go (kept while shared) and borrows entry ndx's block; with
// ndx < 0 it is left without storage. False for an ndx above 1023.
bool bufferPointerBorrow(int32_t ndx, ScriptVariable* v);

// Gives text variable v the malloc'ed `block` of `size` bytes as its own storage; the storage it
// owned before is freed, or kept until the run ends while the table shares it. A null block or a
// size below 1 leaves v without storage (the block is freed).
void runtimeReplaceTextStorage(ScriptVariable* v, char* block, int32_t size);

// Run start and teardown: every local and global of `program` that borrows a shared block is left
// without storage, the kept blocks are freed and the table is emptied.
void bufferPointerTableReset(ScriptProgram* program);
// The same for the main program and every secondary scene's (the run-start and teardown hook).
void bufferPointerTableResetMain();
