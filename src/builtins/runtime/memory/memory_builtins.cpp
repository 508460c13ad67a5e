// Bulk work on script variables' storage: element copies and fills between variables named by
// handle or index (converting ints, floats and bytes), byte arithmetic on texts, struct copies, ints
// and floats at byte offsets of a text, and text storage shared through BufferPointerTable. Every
// range is checked before the first element moves; a call that would reach outside moves nothing.

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"
#include "builtins/runtime/text/shared_text_storage.h"

#include "script/compile/struct_type.h"
#include "script/current_function.h"
#include "script/expressions/expr_operands.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace {

using Args = ScriptVariable*;

// ---- Element copies and fills ----

enum class Cell { Int, Float, Byte };

// One side of a copy or fill: where element 0 lies, what an element is and how many there are.
struct Span {
    void* base = nullptr;
    Cell cell = Cell::Int;
    int64_t elements = 0;
    bool writable = true;
    bool present() const { return base != nullptr; }
};

int64_t arrayElements(const ScriptVariable* v) {
    if (v->count <= 0) return 0;
    return int64_t(v->count) * (v->count2 > 0 ? v->count2 : 1);
}

// A variable as copyMemory and the fills address it: arrays, the one value of an int or float
// variable, the bytes of a text. Other kinds are absent.
Span spanOf(ScriptVariable* v) {
    Span s;
    if (!v) return s;
    switch (v->kind) {
    case VAR_INT:
        return {&v->intValue, Cell::Int, 1};
    case VAR_FLOAT:
        return {&v->floatValue, Cell::Float, 1};
    case VAR_INT_ARRAY:
        if (v->intData) s = {v->intData, Cell::Int, arrayElements(v)};
        return s;
    case VAR_FLOAT_ARRAY:
        if (v->floatData) s = {v->floatData, Cell::Float, arrayElements(v)};
        return s;
    case VAR_TEXT: {
        const RuntimeText t = runtimeText(v);
        if (t.present()) s = {t.text, Cell::Byte, t.capacity, t.writable};
        return s;
    }
    default:
        return s;
    }
}

// Arrays are addressed from the element offset; a scalar at its value and a text from byte 0 take
// none (copyMemory's rule).
int64_t copyStart(const ScriptVariable* v, int32_t offset) {
    return v->kind == VAR_INT_ARRAY || v->kind == VAR_FLOAT_ARRAY ? offset : 0;
}

size_t cellBytes(Cell c) { return c == Cell::Byte ? 1 : 4; }

void* memoryCellAt(const Span& s, int64_t i) { return static_cast<char*>(s.base) + i * int64_t(cellBytes(s.cell)); }

// Conversions: int to byte keeps the low 8 bits, float to int truncates (NaN and out of range give
// INT32_MIN as every script conversion), a byte reads as a signed char.
template <class To>
To convert(int32_t v) {
    if constexpr (std::is_same_v<To, uint8_t>) return uint8_t(uint32_t(v) & 0xFFu);
    else return To(v);
}
template <class To>
To convert(float v) {
    if constexpr (std::is_same_v<To, float>) return v;
    else return convert<To>(scriptFloatToInt(v));
}
template <class To>
To convert(uint8_t v) {
    return convert<To>(int32_t(int8_t(v)));
}

// One loop per pair of cell types, so a long copy converts without a branch per element.
template <class To, class From>
void convertRange(void* to, const void* from, int64_t nb) {
    To* t = static_cast<To*>(to);
    const From* f = static_cast<const From*>(from);
    for (int64_t i = 0; i < nb; ++i) t[i] = convert<To>(f[i]);
}

template <class To>
void convertFrom(Cell from, void* to, const void* source, int64_t nb) {
    switch (from) {
    case Cell::Int: convertRange<To, int32_t>(to, source, nb); break;
    case Cell::Float: convertRange<To, float>(to, source, nb); break;
    case Cell::Byte: convertRange<To, uint8_t>(to, source, nb); break;
    }
}

void copyElements(const Span& to, int64_t toStart, const Span& from, int64_t fromStart, int64_t nb) {
    void* t = memoryCellAt(to, toStart);
    const void* f = memoryCellAt(from, fromStart);
    if (to.cell == from.cell) {
        std::memmove(t, f, size_t(nb) * cellBytes(to.cell));
        return;
    }
    switch (to.cell) {
    case Cell::Int: convertFrom<int32_t>(from.cell, t, f, nb); break;
    case Cell::Float: convertFrom<float>(from.cell, t, f, nb); break;
    case Cell::Byte: convertFrom<uint8_t>(from.cell, t, f, nb); break;
    }
}

bool copyFits(const Span& to, int64_t toStart, const Span& from, int64_t fromStart, int64_t nb) {
    return to.present() && from.present() && to.writable && nb > 0 &&
           runtimeRangeInside(toStart, nb, 1, to.elements) && runtimeRangeInside(fromStart, nb, 1, from.elements);
}

int32_t YUB_MSABI copyMemory(Args a, int32_t*, const char*) {
    CompiledFunction* f = currentFunction();
    ScriptVariable* to = runtimeVariableByHandle(f, a[0].intValue);
    ScriptVariable* from = runtimeVariableByHandle(f, a[2].intValue);
    if (!to || !from) return 0;
    const Span t = spanOf(to), s = spanOf(from);
    const int64_t toStart = copyStart(to, a[1].intValue), fromStart = copyStart(from, a[3].intValue);
    const int64_t nb = a[4].intValue;
    if (copyFits(t, toStart, s, fromStart, nb)) copyElements(t, toStart, s, fromStart, nb);
    return 0;
}

// copyMemi / copyMemf and their global twins: raw copies between two arrays of one element type.
template <ScriptVariable* (*At)(CompiledFunction*, int32_t), int32_t Kind>
int32_t YUB_MSABI copyMem(Args a, int32_t*, const char*) {
    CompiledFunction* f = currentFunction();
    ScriptVariable* to = At(f, a[0].intValue);
    ScriptVariable* from = At(f, a[2].intValue);
    if (!to || !from || to->kind != Kind || from->kind != Kind) return 0;
    const Span t = spanOf(to), s = spanOf(from);
    if (copyFits(t, a[1].intValue, s, a[3].intValue, a[4].intValue))
        copyElements(t, a[1].intValue, s, a[3].intValue, a[4].intValue);
    return 0;
}

// Fills nb elements of a span from start with one value, converted to the span's cells.
void fill(const Span& s, int64_t start, int64_t nb, int32_t asInt, float asFloat) {
    if (!s.present() || !s.writable || nb <= 0 || !runtimeRangeInside(start, nb, 1, s.elements)) return;
    switch (s.cell) {
    case Cell::Int: std::fill_n(static_cast<int32_t*>(s.base) + start, nb, asInt); break;
    case Cell::Float: std::fill_n(static_cast<float*>(s.base) + start, nb, asFloat); break;
    case Cell::Byte: std::memset(static_cast<uint8_t*>(s.base) + start, int(uint32_t(asInt) & 0xFFu), size_t(nb)); break;
    }
}

// The fills address a text from its byte offset; a scalar only at its value.
int64_t fillStart(const ScriptVariable* v, int32_t offset) {
    return v->kind == VAR_INT || v->kind == VAR_FLOAT ? 0 : offset;
}

template <bool FloatValue>
int32_t YUB_MSABI setMemory(Args a, int32_t*, const char*) {
    ScriptVariable* v = runtimeVariableByHandle(currentFunction(), a[0].intValue);
    if (!v) return 0;
    const int32_t asInt = FloatValue ? scriptFloatToInt(a[2].floatValue) : a[2].intValue;
    const float asFloat = FloatValue ? a[2].floatValue : float(a[2].intValue);
    fill(spanOf(v), fillStart(v, a[1].intValue), a[3].intValue, asInt, asFloat);
    return 0;
}

template <ScriptVariable* (*At)(CompiledFunction*, int32_t), int32_t Kind>
int32_t YUB_MSABI setMem(Args a, int32_t*, const char*) {
    ScriptVariable* v = At(currentFunction(), a[0].intValue);
    if (!v || v->kind != Kind) return 0;
    if (Kind == VAR_INT_ARRAY) fill(spanOf(v), a[1].intValue, a[3].intValue, a[2].intValue, 0.0f);
    else fill(spanOf(v), a[1].intValue, a[3].intValue, 0, a[2].floatValue);
    return 0;
}

// ---- Byte arithmetic on texts (context rows) ----

// dest is named in the calling program's running function, src in this thread's.
struct BytePair {
    RuntimeText dest, src;
    bool ok() const { return dest.present() && src.present() && dest.writable; }
};

BytePair bytePair(Args a, ScriptProgram* program, int destArg, int srcArg) {
    return {runtimeNamedText(a[destArg], program), runtimeNamedText(a[srcArg])};
}

template <uint8_t (*Op)(uint8_t dest, uint8_t src)>
int32_t YUB_MSABI byteOp(Args a, ScriptProgram* program, const char*) {
    const BytePair p = bytePair(a, program, 0, 1);
    const int32_t nb = a[2].intValue;
    if (!p.ok() || !runtimeRangeInside(0, nb, 1, p.dest.capacity) || !runtimeRangeInside(0, nb, 1, p.src.capacity))
        return -1;
    auto* d = reinterpret_cast<uint8_t*>(p.dest.text);
    const auto* s = reinterpret_cast<const uint8_t*>(p.src.text);
    for (int32_t i = 0; i < nb; ++i) d[i] = Op(d[i], s[i]);
    return 0;
}

uint8_t addBytes(uint8_t d, uint8_t s) { return uint8_t(std::min(255, d + s)); }
// The source minus the destination: scripts rely on this order.
uint8_t subBytes(uint8_t d, uint8_t s) { return uint8_t(std::max(0, s - d)); }
uint8_t mulBytes(uint8_t d, uint8_t s) { return uint8_t((s * d) >> 8); }

int32_t YUB_MSABI memoryCopy(Args a, ScriptProgram* program, const char*) {
    const BytePair p = bytePair(a, program, 0, 1);
    const int32_t nb = a[2].intValue;
    if (!p.ok() || !runtimeRangeInside(0, nb, 1, p.dest.capacity) || !runtimeRangeInside(0, nb, 1, p.src.capacity))
        return -1;
    std::memmove(p.dest.text, p.src.text, size_t(nb));
    return 0;
}

int32_t YUB_MSABI memoryCopyOffset(Args a, ScriptProgram* program, const char*) {
    const BytePair p = bytePair(a, program, 0, 2);
    const int32_t destOfs = a[1].intValue, srcOfs = a[3].intValue, nb = a[4].intValue;
    if (!p.ok() || !runtimeRangeInside(destOfs, nb, 1, p.dest.capacity) ||
        !runtimeRangeInside(srcOfs, nb, 1, p.src.capacity))
        return -1;
    std::memmove(p.dest.text + destOfs, p.src.text + srcOfs, size_t(nb));
    return 0;
}

int32_t fillBytes(Args a, ScriptProgram* program, int32_t value, int32_t nb) {
    const RuntimeText dest = runtimeNamedText(a[0], program);
    if (!dest.present() || !dest.writable || !runtimeRangeInside(0, nb, 1, dest.capacity)) return -1;
    std::memset(dest.text, int(uint32_t(value) & 0xFFu), size_t(nb));
    return 0;
}

int32_t YUB_MSABI memorySet(Args a, ScriptProgram* program, const char*) {
    return fillBytes(a, program, a[1].intValue, a[2].intValue);
}

int32_t YUB_MSABI memoryZero(Args a, ScriptProgram* program, const char*) {
    return fillBytes(a, program, 0, a[1].intValue);
}

// ---- Struct values ----

// Bytes of one value of the struct type of v; 0 when it has none.
int64_t structTypeSize(const ScriptVariable& v) {
    if (v.kind != VAR_STRUCT || v.structType < 0 || !v.floatData) return 0;
    CompiledFunction* f = currentFunction();
    if (!f || !f->structTypes || !f->structTypeCount) return 0;
    if (v.structType >= std::min(*f->structTypeCount, SCRIPT_STRUCT_TYPE_LIMIT)) return 0;
    return std::max(0, f->structTypes[v.structType].sizeBytes);
}

int32_t YUB_MSABI moveStruct(Args a, int32_t*, const char*) {
    ScriptVariable& to = a[0];
    const ScriptVariable& from = a[1];
    const int64_t size = structTypeSize(to);
    if (size == 0 || from.kind != VAR_STRUCT || from.structType != to.structType || !from.floatData) return 0;
    if (size > to.count || size > from.count) return 0;
    std::memmove(to.floatData, from.floatData, size_t(size));
    return 0;
}

int32_t YUB_MSABI moveStructCharPtr(Args a, int32_t*, const char*) {
    const RuntimeText first = runtimeText(&a[0]);
    const RuntimeText second = runtimeText(&a[1]);
    if (first.present()) {
        const int64_t size = structTypeSize(a[1]);
        if (size > 0 && first.writable && size <= first.capacity && size <= a[1].count)
            std::memmove(first.text, a[1].floatData, size_t(size));
        return 0;
    }
    if (second.present()) {
        const int64_t size = structTypeSize(a[0]);
        if (size > 0 && size <= second.capacity && size <= a[0].count)
            std::memmove(a[0].floatData, second.text, size_t(size));
        return 0;
    }
    return -1;
}

// ---- Ints and floats at byte offsets of a text ----

// The named variable: absent (-1), another kind than text (0), or the text.
struct RawBuffer {
    ScriptVariable* variable = nullptr;
    RuntimeText text;
    int32_t failure() const { return variable ? 0 : -1; }
};

RawBuffer rawBuffer(ScriptVariable& name) {
    RawBuffer b;
    b.variable = runtimeNamedVariable(name);
    if (b.variable && b.variable->kind == VAR_TEXT) b.text = runtimeText(b.variable);
    return b;
}

template <class T>
bool rawInside(const RawBuffer& b, int32_t ofs) {
    return b.text.present() && runtimeRangeInside(ofs, int64_t(sizeof(T)), 1, b.text.capacity);
}

// Little-endian at any byte offset; outside the text the getters read 0.
template <class T>
T rawGet(const RawBuffer& b, int32_t ofs) {
    T value{};
    if (rawInside<T>(b, ofs)) std::memcpy(&value, b.text.text + ofs, sizeof(T));
    return value;
}

template <class T>
int32_t rawSet(ScriptVariable* a, T value) {
    const RawBuffer b = rawBuffer(a[0]);
    if (!b.text.present()) return b.failure();
    if (!b.text.writable || !rawInside<T>(b, a[1].intValue)) return -1;
    std::memcpy(b.text.text + a[1].intValue, &value, sizeof(T));
    return 0;
}

int32_t YUB_MSABI bufferGetInt(Args a, int32_t*, const char*) {
    const RawBuffer b = rawBuffer(a[0]);
    return b.text.present() ? rawGet<int32_t>(b, a[1].intValue) : b.failure();
}

float YUB_MSABI bufferGetFloat(Args a, int32_t*, const char*) {
    const RawBuffer b = rawBuffer(a[0]);
    return b.text.present() ? rawGet<float>(b, a[1].intValue) : float(b.failure());
}

int32_t YUB_MSABI bufferSetInt(Args a, int32_t*, const char*) { return rawSet<int32_t>(a, a[2].intValue); }
int32_t YUB_MSABI bufferSetFloat(Args a, int32_t*, const char*) { return rawSet<float>(a, a[2].floatValue); }

// ---- Shared storage ----

int32_t YUB_MSABI bufferSetCharPtr(Args a, int32_t*, const char*) {
    const ScriptVariable* v = runtimeNamedVariable(a[1]);
    if (!v) return -1;
    if (v->kind != VAR_TEXT) return 0;
    return bufferPointerStore(a[0].intValue, v) ? 1 : -1;
}

int32_t YUB_MSABI bufferGetCharPtr(Args a, int32_t*, const char*) {
    ScriptVariable* v = runtimeNamedVariable(a[1]);
    if (!v) return -1;
    if (v->kind != VAR_TEXT) return 0;
    return bufferPointerBorrow(a[0].intValue, v) ? 1 : -1;
}

const RuntimeIntRow memoryIntRows[] = {
    {"int copyMemory(int nvar1,int offset1,int nvar2,int offset2,int nb)", copyMemory},
    {"int copyMemi(int nvar1,int offset1,int nvar2,int offset2,int nb)", copyMem<runtimeLocalAt, VAR_INT_ARRAY>},
    {"int copyMemf(int nvar1,int offset1,int nvar2,int offset2,int nb)", copyMem<runtimeLocalAt, VAR_FLOAT_ARRAY>},
    {"int copygMemi(int nvar1,int offset1,int nvar2,int offset2,int nb)", copyMem<runtimeGlobalAt, VAR_INT_ARRAY>},
    {"int copygMemf(int nvar1,int offset1,int nvar2,int offset2,int nb)", copyMem<runtimeGlobalAt, VAR_FLOAT_ARRAY>},
    {"int setMemoryi(int nvar,int offset,int value,int nb)", setMemory<false>},
    {"int setMemoryf(int nvar,int offset,float value,int nb)", setMemory<true>},
    {"int setMemi(int nvar,int offset,int value,int nb)", setMem<runtimeLocalAt, VAR_INT_ARRAY>},
    {"int setMemf(int nvar,int offset,float value,int nb)", setMem<runtimeLocalAt, VAR_FLOAT_ARRAY>},
    {"int setgMemi(int nvar,int offset,int value,int nb)", setMem<runtimeGlobalAt, VAR_INT_ARRAY>},
    {"int setgMemf(int nvar,int offset,float value,int nb)", setMem<runtimeGlobalAt, VAR_FLOAT_ARRAY>},
    {"int moveStruct(...)", moveStruct},
    {"int moveStructCharPtr(...)", moveStructCharPtr},
    {"int bufferGetInt(char *svar,int ofs)", bufferGetInt},
    {"int bufferSetInt(char *svar,int ofs,int value)", bufferSetInt},
    {"int bufferSetFloat(char *svar,int ofs,float value)", bufferSetFloat},
    {"int bufferSetCharPtr(int ndx,char *svar)", bufferSetCharPtr},
    {"int bufferGetCharPtr(int ndx,char *svar)", bufferGetCharPtr},
};

const RuntimeFloatRow memoryFloatRows[] = {
    {"float bufferGetFloat(char *svar,int ofs)", bufferGetFloat},
};

const RuntimeContextRow memoryContextRows[] = {
    {"int memoryCopy(char *dest,char *src,int nb)", memoryCopy},
    {"int memoryCopyOffset(char *dest,int destofs,char *src,int srcofs,int nb)", memoryCopyOffset},
    {"int memoryAdd(char *dest,char *src,int nb)", byteOp<addBytes>},
    {"int memoryMul(char *dest,char *src,int nb)", byteOp<mulBytes>},
    {"int memorySub(char *dest,char *src,int nb)", byteOp<subBytes>},
    {"int memoryZero(char *dest,int nb)", memoryZero},
    {"int memorySet(char *dest,int value,int nb)", memorySet},
};

}  // namespace

RuntimeRowList memoryBuiltinRows() {
    return {memoryIntRows, int32_t(std::size(memoryIntRows)), memoryFloatRows, int32_t(std::size(memoryFloatRows)), memoryContextRows,
            int32_t(std::size(memoryContextRows))};
}
