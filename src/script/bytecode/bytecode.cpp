/*
 * Builds and owns the instruction blocks of the bytecode tier. Instructions are appended as nodes
 * of a block's linked list; finishing copies them into one contiguous run array with an end mark
 * and frees the list, after which runners get the array through bytecodeRunOf. Allocation uses
 * nothrow new, and a failed node or run array marks the block incomplete instead of throwing.
 */
#include "script/bytecode/bytecode.h"

#include <cstring>
#include <new>

#include "script/script_records.h"

std::atomic<uint8_t> bytecodeTier{0};

namespace {

void destroyHook(BytecodeBlock* block)
{
    destroyBytecodeBlock(block);
}

BytecodeInstruction unfilledInstruction()
{
    BytecodeInstruction in{};
    in.opcode = BYTECODE_UNFILLED;
    return in;
}

// Lines release their blocks through the records' hook; any program that makes a block links this
// file, so the hook is in place before the first block exists.
const bool hookInstalled = [] {
    destroyBytecodeBlockHook = destroyHook;
    return true;
}();

}  // namespace

BytecodeBlock* createBytecodeBlock(CompiledFunction* owner)
{
    // Set again here for a block made during static initialisation, when the initialiser above may
    // not have run yet.
    destroyBytecodeBlockHook = destroyHook;
    auto* block = new (std::nothrow) BytecodeBlock{};
    if (block != nullptr) {
        block->owner = owner;
    }
    return block;
}

void destroyBytecodeBlock(BytecodeBlock* block)
{
    if (block == nullptr) {
        return;
    }
    clearBytecodeList(block);
    delete[] block->run;
    delete block;
}

BytecodeNode* appendInstruction(BytecodeBlock* block)
{
    auto* node = new (std::nothrow) BytecodeNode{};
    if (node == nullptr) {
        block->incomplete = 1;
        return nullptr;
    }
    node->instruction = unfilledInstruction();
    node->previous = block->last;
    if (block->last != nullptr) {
        block->last->next = node;
    } else {
        block->first = node;
    }
    block->last = node;
    ++block->nodeCount;
    return node;
}

void clearBytecodeList(BytecodeBlock* block)
{
    BytecodeNode* node = block->first;
    while (node != nullptr) {
        BytecodeNode* next = node->next;
        delete node;
        node = next;
    }
    block->first = nullptr;
    block->last = nullptr;
    block->cursor = nullptr;
    block->nodeCount = 0;
}

// A block is not appended to itself, because the loop would chase the nodes it adds and not reach
// the end. A failed append stops the copy and leaves this block marked.
void appendBlockCopy(BytecodeBlock* block, const BytecodeBlock* other)
{
    if (other == nullptr || other == block) {
        return;
    }
    for (const BytecodeNode* node = other->first; node != nullptr; node = node->next) {
        BytecodeNode* copy = appendInstruction(block);
        if (copy == nullptr) {
            return;
        }
        copy->instruction = node->instruction;
    }
    block->incomplete |= other->incomplete;
}

void finishBytecodeBlock(BytecodeBlock* block)
{
    if (block == nullptr) {
        return;
    }
    if (block->run == nullptr && block->nodeCount > 0) {
        // One extra entry holds the end mark: three nodes make four entries, with the mark at
        // index 3 and runCount 3.
        block->run = new (std::nothrow) BytecodeInstruction[static_cast<size_t>(block->nodeCount) + 1];
        if (block->run == nullptr) {
            block->incomplete = 1;
        } else {
            int32_t i = 0;
            for (block->cursor = block->first; block->cursor != nullptr && i < block->nodeCount;
                 block->cursor = block->cursor->next) {
                BytecodeInstruction& in = block->run[i++];
                in = block->cursor->instruction;
                // Unknown numbers run as unfilled: the runners then index their tables unchecked.
                if (in.opcode < 0 || in.opcode >= BYTECODE_OPCODE_COUNT) {
                    in.opcode = BYTECODE_UNFILLED;
                }
            }
            block->runCount = i;
            block->run[i] = unfilledInstruction();
            block->run[i].opcode = BYTECODE_RUN_END;
        }
    }
    // The nodes go even when the run array could not be allocated, so such a block is left empty
    // and incomplete.
    clearBytecodeList(block);
}

BytecodeNode* emitInstruction(BytecodeBlock* block, int32_t opcode, void* destination, void* source,
                              void* source2, ScriptVariable* variable)
{
    BytecodeNode* node = appendInstruction(block);
    if (node == nullptr) {
        return nullptr;
    }
    // The direct stores are recognised by opcode number, so an opcode added inside this range gets
    // the same treatment. The pointer is read now, so the array must keep its storage for as long
    // as the instruction is used.
    if (opcode >= BYTECODE_STOREINTDII && opcode <= BYTECODE_SUBFLOATDIF && destination != nullptr) {
        void* data;
        std::memcpy(&data, destination, sizeof data);
        destination = data;
    }
    BytecodeInstruction& in = node->instruction;
    in.opcode = opcode;
    in.destination = destination;
    in.source = source;
    in.source2 = source2;
    in.variable = variable;
    return node;
}

BytecodeNode* emitLiteralInstruction(BytecodeBlock* block, int32_t opcode, void* destination, void* source,
                                     BytecodeLiteral literal)
{
    BytecodeNode* node = appendInstruction(block);
    if (node == nullptr) {
        return nullptr;
    }
    BytecodeInstruction& in = node->instruction;
    in.opcode = opcode;
    in.destination = destination;
    in.source = source;
    in.literal = literal;
    return node;
}

// The shared array is built once on first use. A runner given it meets the end mark at once and
// needs no null test.
const BytecodeInstruction* bytecodeRunOf(const BytecodeBlock* block)
{
    static const BytecodeInstruction EMPTY_RUN = [] {
        BytecodeInstruction in = unfilledInstruction();
        in.opcode = BYTECODE_RUN_END;
        return in;
    }();
    return block != nullptr && block->run != nullptr ? block->run : &EMPTY_RUN;
}
