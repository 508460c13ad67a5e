// The saved script state: every global of the running program in one layout (a count, then per
// global a 128-byte name, the kind and the payload), written plain, plain with listed globals left
// empty, or with the larger payloads zlib-packed, to a script file or into a local text. Restoring
// matches records to the globals by name and kind. A state is outside input: every count and size
// is checked against the bytes left before anything is allocated, a record that does not fit ends
// the read with -1, and the values restored before it stay.

#include "builtins/runtime/files/file_slots.h"
#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"
#include "builtins/runtime/text/shared_text_storage.h"

#include "foundation/memory_budget.h"
#include "foundation/packing/zlib_uncompress.h"
#include "foundation/streams/file_note.h"
#include "script/compile/name_lookups.h"
#include "script/current_function.h"
#include "script/script_records.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Args = ScriptVariable*;

constexpr int32_t NAME_FIELD = 128;
constexpr int32_t EMPTY_RECORD = NAME_FIELD + 4;
constexpr int32_t RECORD_HEAD = NAME_FIELD + 8;
constexpr int32_t EMPTY_KIND = -1;
constexpr int32_t UNKNOWN_RECORD = 666;
constexpr int32_t MISMATCH = -1;
// Deflate packs at most 1032 bytes into one, so a stream of n bytes never inflates past this.
constexpr int64_t INFLATE_RATIO = 1032;

enum class Form { Plain, Packed };

std::vector<ScriptVariable*> programGlobals() {
    std::vector<ScriptVariable*> out;
    CompiledFunction* f = currentFunction();
    for (int32_t i = 0; ScriptVariable* g = runtimeGlobalAt(f, i); ++i) out.push_back(g);
    return out;
}

// The bytes a variable saves and restores, from where they lie now.
struct Payload {
    uint8_t* data = nullptr;
    int64_t size = 0;
};

Payload payloadOf(ScriptVariable& v) {
    switch (v.kind) {
    case VAR_INT: return {reinterpret_cast<uint8_t*>(&v.intValue), 4};
    case VAR_FLOAT: return {reinterpret_cast<uint8_t*>(&v.floatValue), 4};
    case VAR_TEXT:
        if (!v.text) return {};
        return {reinterpret_cast<uint8_t*>(v.text), v.count >= 0 ? int64_t(v.count) : int64_t(std::strlen(v.text)) + 1};
    case VAR_INT_ARRAY: return v.intData ? Payload{reinterpret_cast<uint8_t*>(v.intData), int64_t(v.count) * 4} : Payload{};
    case VAR_FLOAT_ARRAY:
        return v.floatData ? Payload{reinterpret_cast<uint8_t*>(v.floatData), int64_t(v.count) * 4} : Payload{};
    case VAR_STRUCT: return v.intData ? Payload{reinterpret_cast<uint8_t*>(v.intData), v.count} : Payload{};
    default: return {};
    }
}

bool raw(int32_t kind) { return kind == VAR_INT || kind == VAR_FLOAT; }

// The names the except forms leave out: nb elements of `size` bytes of the list's storage.
struct NameList {
    RuntimeText list;
    int64_t size = 0;
    int64_t count = 0;

    bool has(const char* name) const {
        const size_t length = std::strlen(name);
        for (int64_t k = 0; k < count; ++k) {
            const RuntimeElement e = runtimeElement(list, size, k);
            if (!e.text) return false;
            if (size_t(e.length) == length && std::memcmp(e.text, name, length) == 0) return true;
        }
        return false;
    }
};

void putInt(std::vector<uint8_t>& out, int32_t v) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), b, b + 4);
}

void putName(std::vector<uint8_t>& out, const char* name) {
    uint8_t field[NAME_FIELD] = {};
    if (name) std::memcpy(field, name, std::min(std::strlen(name), size_t(NAME_FIELD - 1)));
    out.insert(out.end(), field, field + NAME_FIELD);
}

// The layout of every global, and the size the plain layout has (listed globals counted as empty).
struct Written {
    std::vector<uint8_t> bytes;
    int64_t plainSize = 4;
};

Written writeState(Form form, const NameList* except) {
    Written w;
    const std::vector<ScriptVariable*> globals = programGlobals();
    putInt(w.bytes, int32_t(globals.size()));
    for (ScriptVariable* g : globals) {
        putName(w.bytes, g->name);
        const Payload p = payloadOf(*g);
        if (p.size <= 0 || p.size > INT32_MAX || (except && g->name && except->has(g->name))) {
            putInt(w.bytes, EMPTY_KIND);
            w.plainSize += EMPTY_RECORD;
            continue;
        }
        putInt(w.bytes, g->kind);
        putInt(w.bytes, int32_t(p.size));
        w.plainSize += RECORD_HEAD + p.size;
        if (form == Form::Plain || raw(g->kind)) {
            w.bytes.insert(w.bytes.end(), p.data, p.data + p.size);
            continue;
        }
        uLongf packed = std::max<uLongf>(uLongf(double(p.size) * 1.5), compressBound(uLong(p.size)));
        std::vector<uint8_t> stream(packed);
        if (compress2(stream.data(), &packed, p.data, uLong(p.size), 1) != Z_OK) packed = 0;
        putInt(w.bytes, int32_t(packed));
        w.bytes.insert(w.bytes.end(), stream.begin(), stream.begin() + int64_t(packed));
    }
    return w;
}

// The bound item the memory writer gives its buffer: each payload's packed bound.
int64_t memoryBufferSize() {
    int64_t size = 4;
    for (ScriptVariable* g : programGlobals()) {
        const Payload p = payloadOf(*g);
        if (p.size <= 0 || p.size > INT32_MAX)
            size += EMPTY_RECORD;
        else if (raw(g->kind))
            size += RECORD_HEAD + 4;
        else
            size += RECORD_HEAD + 4 + int64_t(compressBound(uLong(p.size)));
    }
    return size;
}

// A restored record's bytes into a global whose name and kind it matches.
void restoreInto(ScriptVariable& g, const std::vector<uint8_t>& bytes) {
    const int64_t size = int64_t(bytes.size());
    if (g.kind == VAR_TEXT && (!g.text || g.count <= 0)) {
        char* block = static_cast<char*>(std::malloc(size_t(size)));
        if (!block) return;
        std::memcpy(block, bytes.data(), size_t(size));
        runtimeReplaceTextStorage(&g, block, int32_t(size));
        return;
    }
    const Payload own = payloadOf(g);
    if (!own.data) return;
    const int64_t n = std::min(size, own.size);
    std::memcpy(own.data, bytes.data(), size_t(n));
    // A text keeps its recorded size: what the record does not fill is cleared.
    if (g.kind == VAR_TEXT) std::memset(own.data + n, 0, size_t(own.size - n));
}

// Reads a state from the slot: 0, or the last -1 (a size mismatch, a payload that does not inflate
// to its size) or 666 (a record no global takes) in record order; -1 once a record does not fit.
// A state cut short or a record that does not inflate is damage: `damage` then says where.
int32_t readState(ScriptFileSlot* in, Form form, const NameList* except, bool memoryForm, std::string* damage = nullptr) {
    auto cut = [&](int32_t record) {
        if (damage) *damage = "is cut short in record " + std::to_string(record + 1);
        return MISMATCH;
    };
    int32_t count = 0;
    if (!fileSlotTake(in, &count, 4)) return cut(-1);
    if (memoryForm && count < 1) return 0;
    const std::vector<ScriptVariable*> globals = programGlobals();
    int32_t result = 0;
    for (int32_t r = 0; r < count; ++r) {
        char name[NAME_FIELD];
        int32_t kind = 0, size = 0;
        if (!fileSlotTake(in, name, NAME_FIELD) || !fileSlotTake(in, &kind, 4)) return cut(r);
        name[NAME_FIELD - 1] = '\0';
        if (kind < 0) continue;
        if (!fileSlotTake(in, &size, 4)) return cut(r);
        if (except && except->has(name)) {
            if (size > 0 && !fileSlotSkip(in, size)) return cut(r);
            continue;
        }
        if (size < 1) continue;
        const bool packed = form == Form::Packed && !raw(kind);
        int32_t stored = size;
        if (packed && (!fileSlotTake(in, &stored, 4) || stored < 0)) return cut(r);
        if (stored > fileSlotRemaining(in)) return cut(r);
        std::vector<ScriptVariable*> matches;
        for (ScriptVariable* g : globals)
            if (g->kind == kind && g->name && std::strcmp(g->name, name) == 0) matches.push_back(g);
        if (matches.empty()) {
            fileSlotSkip(in, stored);
            result = UNKNOWN_RECORD;
            continue;
        }
        std::vector<uint8_t> bytes(static_cast<size_t>(stored));
        if (!fileSlotTake(in, bytes.data(), stored)) return cut(r);
        if (packed) {
            // The buffer grows as the record inflates: its size field alone commits no memory.
            std::vector<uint8_t> unpacked;
            const bool fits = int64_t(size) <= int64_t(stored) * INFLATE_RATIO && memoryBudgetHolds(uint64_t(size));
            if (!fits || !zlibInflateGrowing(bytes.data(), size_t(stored), size_t(size), unpacked) ||
                unpacked.size() != size_t(size)) {
                if (damage) *damage = "has a record \"" + std::string(name) + "\" that does not inflate to its " +
                                      std::to_string(size) + " bytes";
                result = MISMATCH;
                continue;
            }
            bytes.swap(unpacked);
        }
        for (ScriptVariable* g : matches) {
            if (payloadOf(*g).size != size) result = MISMATCH;
            restoreInto(*g, bytes);
        }
    }
    return result;
}

NameList exceptList(Args a) { return {runtimeText(&a[1]), a[2].intValue, a[3].intValue}; }

int32_t writeToSlot(int32_t handle, Form form, const NameList* except) {
    ScriptFileSlot* slot = fileSlotAt(handle);
    if (!slot) return -1;
    const Written w = writeState(form, except);
    fileSlotWrite(slot, w.bytes.data(), int64_t(w.bytes.size()));
    return int32_t(w.plainSize);
}

// A damaged state is noted once by its file's name.
int32_t readFromSlot(int32_t handle, Form form, const NameList* except, const char* builtin) {
    ScriptFileSlot* slot = fileSlotAt(handle);
    if (!slot) return -1;
    std::string damage;
    const int32_t result = readState(slot, form, except, false, &damage);
    if (!damage.empty()) noteUnreadableFile(builtin, fileSlotName(handle), damage);
    return result;
}

int32_t YUB_MSABI fileWriteMachineState(Args a, int32_t*, const char*) { return writeToSlot(a[0].intValue, Form::Plain, nullptr); }
int32_t YUB_MSABI fileReadMachineState(Args a, int32_t*, const char*) { return readFromSlot(a[0].intValue, Form::Plain, nullptr, "fileReadMachineState"); }

int32_t YUB_MSABI fileWriteMachineStateExcept(Args a, int32_t*, const char*) {
    const NameList list = exceptList(a);
    return writeToSlot(a[0].intValue, Form::Plain, &list);
}

int32_t YUB_MSABI fileReadMachineStateExcept(Args a, int32_t*, const char*) {
    const NameList list = exceptList(a);
    return readFromSlot(a[0].intValue, Form::Plain, &list, "fileReadMachineStateExcept");
}

int32_t YUB_MSABI fileWriteMachineStateZlib(Args a, int32_t*, const char*) { return writeToSlot(a[0].intValue, Form::Packed, nullptr); }
int32_t YUB_MSABI fileReadMachineStateZlib(Args a, int32_t*, const char*) { return readFromSlot(a[0].intValue, Form::Packed, nullptr, "fileReadMachineStateZlib"); }

// The memory forms' text: a local of the running function only, so it is never a saved global.
ScriptVariable* stateText(ScriptVariable& name) {
    const RuntimeText n = runtimeText(&name);
    if (!n.readable()) return nullptr;
    ScriptVariable* v = findLocalVariable(currentFunction(), n.text);
    return v && v->kind == VAR_TEXT ? v : nullptr;
}

int32_t YUB_MSABI memWriteMachineStateZlib(Args a, int32_t*, const char*) {
    ScriptVariable* v = stateText(a[0]);
    if (!v) return -1;
    const Written w = writeState(Form::Packed, nullptr);
    const int64_t size = std::max(memoryBufferSize(), int64_t(w.bytes.size()));
    if (size > INT32_MAX) return -1;
    char* block = static_cast<char*>(std::calloc(size_t(size), 1));
    if (!block) return -1;
    std::memcpy(block, w.bytes.data(), w.bytes.size());
    runtimeReplaceTextStorage(v, block, int32_t(size));
    return int32_t(w.bytes.size());
}

int32_t YUB_MSABI memReadMachineStateZlib(Args a, int32_t*, const char*) {
    ScriptVariable* v = stateText(a[0]);
    if (!v) return -1;
    const RuntimeText t = runtimeText(v);
    ScriptFileSlot in = sndStreamFromMemory(t.text, t.capacity);
    return readState(&in, Form::Packed, nullptr, true);
}

const RuntimeIntRow machineStateIntRows[] = {
    {"int fileWriteMachineState(int file)", fileWriteMachineState},
    {"int fileReadMachineState(int file)", fileReadMachineState},
    {"int fileWriteMachineStateExcept(int file,char *list,int size,int nb)", fileWriteMachineStateExcept},
    {"int fileReadMachineStateExcept(int file,char *list,int size,int nb)", fileReadMachineStateExcept},
    {"int fileWriteMachineStateZlib(int file)", fileWriteMachineStateZlib},
    {"int fileReadMachineStateZlib(int file)", fileReadMachineStateZlib},
    {"int memWriteMachineStateZlib(char *_svar)", memWriteMachineStateZlib},
    {"int memReadMachineStateZlib(char *_svar)", memReadMachineStateZlib},
};

}  // namespace

RuntimeRowList machineStateBuiltinRows() { return {machineStateIntRows, int32_t(std::size(machineStateIntRows)), nullptr, 0}; }
