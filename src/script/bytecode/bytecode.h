#pragma once

// The bytecode tier's records: one typed instruction per operation, built as a linked list while a
// line is compiled and finished into a contiguous array that the runners walk. Operands are
// addresses fixed at build time (variables, constants inside tree nodes, the owner's temporaries).

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "script/bytecode/bytecode_opcodes.h"

struct CompiledFunction;
struct ScriptVariable;

// Non-zero selects the bytecode tier instead of generated machine code. Clear at start; read when a
// function is generated and by the executor and the handler-table choice.
extern std::atomic<uint8_t> bytecodeTier;

union BytecodeLiteral {
    int32_t i;
    float f;
};

struct BytecodeInstruction {
    int32_t opcode;          // BytecodeOpcode; BYTECODE_UNFILLED does nothing
    int16_t offset;          // word offset of a struct field (struct reads)
    int16_t stride;          // struct size in words (indexed struct access, offset-register loads)
    void* destination;       // result; array base or the cell holding it for element stores
    void* source;            // left operand; array or struct base for reads; index for element stores
    void* source2;           // right operand; index for element reads; parameter records for calls
    BytecodeLiteral literal;
    void* handler;           // IntHandler or FloatHandler of the call opcodes
    ScriptVariable* variable;  // the array, text or struct accessed, for the index test
    int32_t rowElements;       // element reads of a built-in row (no variable): elements it has
};

struct BytecodeNode {
    BytecodeInstruction instruction;
    BytecodeNode* next;
    BytecodeNode* previous;
};

struct BytecodeBlock {
    BytecodeNode* first;
    BytecodeNode* last;
    BytecodeNode* cursor;
    int32_t nodeCount;
    BytecodeInstruction* run;  // none until finished (and none for an empty block); the runCount
    int32_t runCount;          // instructions are followed by a BYTECODE_RUN_END mark
    CompiledFunction* owner;   // whose temporaries the instructions use
    uint8_t incomplete;        // a tree had a node the builder has no rule for: do not run it
};

// An empty block owned by `owner`; null when memory runs out.
BytecodeBlock* createBytecodeBlock(CompiledFunction* owner);
// Frees the nodes, the run array and the block; null is ignored.
void destroyBytecodeBlock(BytecodeBlock* block);

// A new unfilled node at the end of the list (null when memory runs out; the block is then marked
// incomplete).
BytecodeNode* appendInstruction(BytecodeBlock* block);
void clearBytecodeList(BytecodeBlock* block);
// Appends copies of every node of `other`, in order (and its incomplete mark).
void appendBlockCopy(BytecodeBlock* block, const BytecodeBlock* other);
// Makes the run array from the nodes when there is none yet (their instructions and the end mark),
// then frees the nodes.
void finishBytecodeBlock(BytecodeBlock* block);

// The run array of a finished block for a runner that runs up to the end mark: for a block without
// instructions (or none), a shared array holding the mark alone.
const BytecodeInstruction* bytecodeRunOf(const BytecodeBlock* block);

// Fills a new node: opcode, destination, source, second source and the variable accessed. For
// the direct element stores (BYTECODE_STOREINTDII to BYTECODE_SUBFLOATDIF) `destination` is the
// cell that holds the array pointer, and the instruction receives the pointer read from it now.
BytecodeNode* emitInstruction(BytecodeBlock* block, int32_t opcode, void* destination, void* source,
                              void* source2, ScriptVariable* variable = nullptr);
BytecodeNode* emitLiteralInstruction(BytecodeBlock* block, int32_t opcode, void* destination, void* source,
                                     BytecodeLiteral literal);
