#include "builtins/runtime/text/shared_text_storage.h"

#include "host/main_program.h"
#include "scene/secondary/secondary_scene.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace {

struct BufferPointer {
    char* block = nullptr;
    int32_t size = 0;
};

// Script threads use one entry from one thread at a time (no locks, as every runtime table).
BufferPointer bufferPointerTable[BUFFER_POINTER_ENTRIES];
// Every block stored in the table this run, and the ones whose owner has let them go.
std::unordered_set<char*> sharedBlocks;
std::vector<char*> keptBlocks;

bool isShared(const char* block) { return block && sharedBlocks.count(const_cast<char*>(block)) != 0; }

// An owner lets go of its block: freed unless shared, then kept until the run ends.
void releaseBlock(char* block) {
    if (isShared(block)) {
        if (std::find(keptBlocks.begin(), keptBlocks.end(), block) == keptBlocks.end()) keptBlocks.push_back(block);
    } else {
        std::free(block);
    }
}

// v stops using its storage.
void letStorageGo(ScriptVariable* v) {
    if (scriptTextOwned(v)) releaseBlock(v->text);
    v->text = nullptr;
    v->count = -1;
    v->textBorrow = TEXT_OWN;
}

void detachBorrowers(ScriptVariable* table, int32_t count) {
    if (!table) return;
    for (int32_t i = 0; i < count; ++i) {
        ScriptVariable& v = table[i];
        if (v.kind != VAR_TEXT || v.textBorrow != TEXT_BORROWED || !isShared(v.text)) continue;
        v.text = nullptr;
        v.count = -1;
        v.textBorrow = TEXT_OWN;
    }
}

void detachFunction(CompiledFunction* f) {
    if (f) detachBorrowers(f->locals, std::min(f->localCount, SCRIPT_VARIABLE_LIMIT));
}

void detachProgram(ScriptProgram* program) {
    if (!program) return;
    detachBorrowers(program->globals, std::min(program->globalCount, SCRIPT_GLOBAL_LIMIT));
    detachFunction(program->openFn);
    detachFunction(program->loopFn);
    detachFunction(program->closeFn);
    for (CompiledFunction* f = program->functions; f; f = f->next) detachFunction(f);
}

void clearTable() {
    for (char* block : keptBlocks) std::free(block);
    keptBlocks.clear();
    sharedBlocks.clear();
    std::fill(std::begin(bufferPointerTable), std::end(bufferPointerTable), BufferPointer{});
}

}  // namespace

bool bufferPointerStore(int32_t ndx, const ScriptVariable* v) {
    if (ndx < 0 || ndx >= BUFFER_POINTER_ENTRIES || !v) return false;
    BufferPointer& e = bufferPointerTable[ndx];
    const bool has = v->kind == VAR_TEXT && v->text && v->count > 0;
    e.block = has ? v->text : nullptr;
    e.size = has ? v->count : 0;
    if (e.block) {
        sharedBlocks.insert(e.block);
        // From now on the script's own reallocations keep shared blocks as well.
        scriptTextBlockRelease = releaseBlock;
    }
    return true;
}

bool bufferPointerBorrow(int32_t ndx, ScriptVariable* v) {
    if (ndx >= BUFFER_POINTER_ENTRIES || !v) return false;
    const BufferPointer e = ndx >= 0 ? bufferPointerTable[ndx] : BufferPointer{};
    letStorageGo(v);
    if (e.block) {
        v->text = e.block;
        v->count = e.size;
        v->textBorrow = TEXT_BORROWED;
    }
    return true;
}

void runtimeReplaceTextStorage(ScriptVariable* v, char* block, int32_t size) {
    letStorageGo(v);
    // An empty block would be owned by nobody (only a positive size is freed with the record).
    if (!block || size <= 0) {
        std::free(block);
        return;
    }
    v->text = block;
    v->count = size;
    v->textBorrow = TEXT_OWN;
}

void bufferPointerTableReset(ScriptProgram* program) {
    detachProgram(program);
    clearTable();
}

// Every secondary scene's program borrows from the same table as the main one.
void bufferPointerTableResetMain() {
    for (SecondaryScene* scene : secondarySceneTable)
        if (scene) detachProgram(scene->program);
    detachProgram(mainProgram);
    clearTable();
}
