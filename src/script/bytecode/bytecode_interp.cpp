/*
 * Runs finished instruction blocks over raw memory cells whose addresses each instruction carries.
 * The block entry points test whether a block may run and hand its first instruction to a threaded
 * runner, while the two entry points that take a bare run skip that test. The runner is built
 * twice, for statements and for conditions: comparisons act only in the condition build, offset
 * register loads only in the statement build. Instructions pass values on through the cells they
 * write, so their order in the block is the order of evaluation. Value and condition results are
 * picked up afterwards from slot 0 of the block owner's temporaries.
 */
#include "script/bytecode/bytecode_interp.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>

#include "foundation/wrap_int.h"
#include "script/builtin_row.h"
#include "script/compile/const_expr.h"
#include "script/current_function.h"
#include "script/expressions/expr_operands.h"
#include "script/run/runtime_error.h"
#include "script/run/stores.h"
#include "script/run/tree_eval.h"
#include "script/script_records.h"

// Each register holds a word distance (stride times index), not a byte distance. The offset
// opcodes write it and the struct accesses of groups 1 to 4 read it. Nothing here resets it
// between runs, so a value stays until the next offset opcode on the same thread, and a condition
// run can use what an earlier statement run left.
thread_local int32_t offsetRegisters[BYTECODE_OFFSET_REGISTERS] = {0, 0, 0, 0};

// The conversion used throughout the opcodes here wherever a float becomes an int, so moves,
// element reads and stores, struct fields and handler results all convert alike.
int32_t bytecodeFloatToInt(float value)
{
    return scriptFloatToInt(value);
}

namespace {

// Cells are untyped: the opcode alone decides whether four bytes are an int or a float. Copying
// through memcpy avoids the aliasing and alignment rules that a cast pointer would have to obey,
// and it normally costs no more than a plain load.
int32_t loadInt(const void* p)
{
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

float loadFloat(const void* p)
{
    float v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void storeInt(void* p, int32_t v)
{
    std::memcpy(p, &v, sizeof v);
}

void storeFloat(void* p, float v)
{
    std::memcpy(p, &v, sizeof v);
}

// Reads the pointer held in a cell at the moment of the access. The instruction stores the cell's
// address and not the buffer's, so a pointer changed after the block was built is still followed
// correctly.
template <typename T>
T* loadPointer(const void* cell)
{
    T* p;
    std::memcpy(&p, cell, sizeof p);
    return p;
}

// An int place changed by a float, as the assignment handlers change it.
int32_t intPlusFloat(int32_t e, float v)
{
    return scriptIntAddFloat(e, v);
}

// ---- index tests against the accessed variable ----

bool elementInside(const ScriptVariable* v, int32_t idx)
{
    // The null test has to come before arrayCells. The bound is exclusive: with 10 cells, indexes
    // 0 to 9 pass and 10 fails.
    return idx >= 0 && v != nullptr && idx < arrayCells(v);
}

// A read of a built-in row: the row's element count rides in the instruction.
bool readInside(const BytecodeInstruction& in, int32_t idx)
{
    // With a variable the element count is asked for at each access; only without one does the
    // count stored in the instruction apply.
    return in.variable != nullptr ? elementInside(in.variable, idx) : idx >= 0 && idx < in.rowElements;
}

// Reading and writing have different bounds. Writing needs a buffer that is not marked read-only
// and an index below the count, so a count of -1 refuses each write.
bool charInside(const ScriptVariable* v, const char* text, int32_t idx, bool forWriting)
{
    if (idx < 0 || text == nullptr || v == nullptr) {
        return false;
    }
    if (forWriting) {
        return v->textBorrow != TEXT_READ_ONLY && idx < v->count;
    }
    // A text of unknown buffer (count -1) is read up to its terminator only.
    const int64_t size = v->count >= 0 ? v->count : static_cast<int64_t>(std::strlen(text)) + 1;
    // The terminator itself may be read: "abc" with count -1 gives a size of 4, so index 3 yields
    // 0 and index 4 is refused.
    return idx < size;
}

// The word `word` (counted from `base`) lies inside the struct data of `v`.
bool wordInside(const ScriptVariable* v, const void* base, int64_t word)
{
    // The tests on both pointers must come first, since the distance below is only meaningful when
    // the variable has struct data.
    if (base == nullptr || v == nullptr || v->intData == nullptr) {
        return false;
    }
    // The base may point into the middle of the struct data, so the word is measured again from
    // the start of the data. With a base 8 bytes in and word 3, the byte is 8 + 12 = 20. The
    // 64-bit type keeps a large index from wrapping back into range.
    const int64_t byte =
        (static_cast<const char*>(base) - reinterpret_cast<const char*>(v->intData)) + word * 4;
    // The whole four-byte cell must fit, and count is taken as bytes here: byte 20 needs a count
    // of at least 24.
    return byte >= 0 && byte + 4 <= v->count;
}

// ---- element reads (48 to 59) ----

enum class Elem { Str, Int, Float };

// A read that is refused, by a null base or an index out of range, still writes its destination:
// it stores 0 and reports nothing, unlike a store. The template arguments are constants, so the
// branches on them vanish from each opcode's routine.
template <Elem E, bool FLOAT_RESULT, bool THROUGH_CELL>
[[gnu::always_inline]] inline void readElement(const BytecodeInstruction& in)
{
    // The index is loaded before the destination is written, so both may be the same temporary.
    const int32_t idx = loadInt(in.source2);
    const void* base = THROUGH_CELL ? loadPointer<const void>(in.source) : in.source;
    float f = 0.0f;
    int32_t i = 0;
    if (base != nullptr) {
        if (E == Elem::Str) {
            const char* text = static_cast<const char*>(base);
            if (charInside(in.variable, text, idx, false)) {
                // Going through an unsigned byte gives characters a value from 0 to 255: byte 200
                // reads as 200, not -56.
                i = static_cast<uint8_t>(text[idx]);
                f = static_cast<float>(i);
            }
        } else if (readInside(in, idx)) {
            // Int and float elements both take four bytes. The index is widened before the
            // multiplication so the byte distance cannot overflow an int.
            const void* cell = static_cast<const char*>(base) + static_cast<int64_t>(idx) * 4;
            if (E == Elem::Int) {
                i = loadInt(cell);
                f = static_cast<float>(i);
            } else {
                f = loadFloat(cell);
                i = bytecodeFloatToInt(f);
            }
        }
    }
    if (FLOAT_RESULT) {
        storeFloat(in.destination, f);
    } else {
        storeInt(in.destination, i);
    }
}

// ---- element stores (60 to 93) ----

enum class Op { Store, Add, Sub };

// Element writes, where the roles of the operands differ from a read: the index comes from the
// first source, the value from the second, and the destination is the array base or, with
// THROUGH_CELL, the cell holding it.
template <Elem E, Op O, bool FLOAT_VALUE, bool THROUGH_CELL>
[[gnu::always_inline]] inline void storeElement(const BytecodeInstruction& in)
{
    const int32_t idx = loadInt(in.source);
    void* base = THROUGH_CELL ? loadPointer<void>(in.destination) : in.destination;
    // The value cell is read only as the type the opcode names; the other variable stays 0 and is
    // not used.
    const int32_t vi = FLOAT_VALUE ? 0 : loadInt(in.source2);
    const float vf = FLOAT_VALUE ? loadFloat(in.source2) : 0.0f;
    if (E == Elem::Str) {
        char* text = static_cast<char*>(base);
        // A refused write changes nothing and reports the index. The routine gives the runner no
        // stop signal of its own.
        if (!charInside(in.variable, text, idx, true)) {
            reportIndexOutOfBounds();
            return;
        }
        // Text cells are handled as unsigned bytes, and the result is cut to its low eight bits:
        // 250 plus 10 is 260 and stores 4.
        auto* cell = reinterpret_cast<uint8_t*>(text + idx);
        if (O == Op::Store) {
            *cell = static_cast<uint8_t>(FLOAT_VALUE ? bytecodeFloatToInt(vf) : vi);
        } else if (!FLOAT_VALUE) {
            // Negated in unsigned arithmetic: INT_MIN wraps to itself.
            const int32_t d = O == Op::Add ? vi : static_cast<int32_t>(0u - static_cast<uint32_t>(vi));
            *cell = static_cast<uint8_t>(*cell + static_cast<uint8_t>(d));
        } else {
            *cell = static_cast<uint8_t>(intPlusFloat(*cell, O == Op::Add ? vf : -vf));
        }
        return;
    }
    // The base test covers the plain and the through-a-cell forms alike; the index test then uses
    // the variable's own cell count.
    if (base == nullptr || !elementInside(in.variable, idx)) {
        reportIndexOutOfBounds();
        return;
    }
    void* cell = static_cast<char*>(base) + static_cast<int64_t>(idx) * 4;
    if (E == Elem::Int) {
        const int32_t e = loadInt(cell);
        int32_t r;
        if (O == Op::Store) {
            r = FLOAT_VALUE ? bytecodeFloatToInt(vf) : vi;
        } else if (!FLOAT_VALUE) {
            r = O == Op::Add ? wrapAdd(e, vi) : wrapSub(e, vi);
        } else {
            // A float added to an int element goes through the shared helper, with subtraction
            // expressed as adding the negated value. The element is not turned into a float here.
            r = intPlusFloat(e, O == Op::Add ? vf : -vf);
        }
        storeInt(cell, r);
    } else {
        const float e = loadFloat(cell);
        // An int value becomes a float before it is stored or added, so magnitudes above 2^24 may
        // be rounded.
        const float v = FLOAT_VALUE ? vf : static_cast<float>(vi);
        storeFloat(cell, O == Op::Store ? v : O == Op::Add ? e + v : e - v);
    }
}

// ---- struct accesses (130 to 207) ----

// Reads the field at word `word` of the struct at `base`.
template <bool FLOAT_RESULT, bool INT_FIELD>
[[gnu::always_inline]] inline void readField(const BytecodeInstruction& in, const void* base, int64_t word)
{
    float f = 0.0f;
    int32_t i = 0;
    // A word outside the struct data leaves both results at 0, which is then stored like any other
    // value; no report is made.
    if (wordInside(in.variable, base, word)) {
        const void* cell = static_cast<const char*>(base) + word * 4;
        if (INT_FIELD) {
            i = loadInt(cell);
            f = static_cast<float>(i);
        } else {
            f = loadFloat(cell);
            i = bytecodeFloatToInt(f);
        }
    }
    if (FLOAT_RESULT) {
        storeFloat(in.destination, f);
    } else {
        storeInt(in.destination, i);
    }
}

// The eight read forms in name order: FNSINT, FNSFLOAT, INSINT, INSFLOAT, then the PTR four.
// `word` is the word index before the field offset is added (0 for the Z forms).
[[gnu::always_inline]] inline void readFieldForm(const BytecodeInstruction& in, int32_t form, int64_t word)
{
    // Bit 2 of the form selects the base, the low two bits the result and field types. Form 6 is 4
    // + 2: the base comes from a cell, the field is an int and the result is an int.
    const bool throughCell = form >= 4;
    const void* base = throughCell ? loadPointer<const void>(in.source) : in.source;
    // The field offset counts in words and is added in 64 bits, before the range test sees the
    // position.
    word += in.offset;
    switch (form & 3) {
    case 0: readField<true, true>(in, base, word); break;
    case 1: readField<true, false>(in, base, word); break;
    case 2: readField<false, true>(in, base, word); break;
    default: readField<false, false>(in, base, word); break;
    }
}

// The six write forms in name order: STOREINT, STOREFLOAT, ADDINT, ADDFLOAT, SUBINT, SUBFLOAT.
[[gnu::always_inline]] inline void writeFieldForm(const BytecodeInstruction& in, int32_t form, int64_t word)
{
    // Unlike the reads, no field offset is added here: the word counts from the destination
    // address as given, so that address must already be the field's place in the first element.
    if (!wordInside(in.variable, in.destination, word)) {
        reportIndexOutOfBounds();
        return;
    }
    void* cell = static_cast<char*>(in.destination) + word * 4;
    // The source is loaded as a float whatever the field type, so an int value has to be converted
    // by an earlier instruction.
    const float l = loadFloat(in.source);
    // Even forms have an int field. Form 4 gives operation 2 on an int field, so the field changes
    // by the negated value.
    const bool intField = (form & 1) == 0;
    const int32_t op = form >> 1;  // 0 store, 1 add, 2 subtract
    if (intField) {
        const int32_t e = loadInt(cell);
        storeInt(cell, op == 0 ? bytecodeFloatToInt(l) : intPlusFloat(e, op == 1 ? l : -l));
    } else {
        const float e = loadFloat(cell);
        storeFloat(cell, op == 0 ? l : op == 1 ? e + l : e - l);
    }
}

// Opcodes 138 to 207: the fourteen struct accesses with a run-time index, plain or through an
// offset register. REL counts from BYTECODE_STOREINTSTRUCTF.
template <int32_t REL>
[[gnu::always_inline]] inline void structAccess(const BytecodeInstruction& in)
{
    // Five groups of fourteen cover the 70 opcodes. Distance 20 is group 1, form 6: the first read
    // form, indexed through offset register 0. The split depends on the enumerators staying
    // consecutive and in this order.
    constexpr int32_t group = REL / 14;  // 0: stride x index, 1 to 4: offset register 0 to 3
    constexpr int32_t form = REL % 14;
    int64_t word;
    if constexpr (group == 0) {
        // Multiplied in 64 bits, so an extreme index gives a far-off word that the range test can
        // refuse.
        word = static_cast<int64_t>(in.stride) * loadInt(in.source2);
    } else {
        // The register must have been loaded earlier on this thread by a statement run; this
        // access does not evaluate an index itself.
        word = offsetRegisters[group - 1];
    }
    if constexpr (form < 6) {
        writeFieldForm(in, form, word);
    } else {
        readFieldForm(in, form - 6, word);
    }
}

// ---- arithmetic (4 to 35): MUL, ADD, DIV, SUB with the eight type suffixes ----

float floatOp(int32_t op, float l, float r)
{
    // Operation numbers follow the opcode order: multiply, add, divide, subtract. There is no test
    // for a zero divisor; under IEEE arithmetic the quotient is then an infinity or NaN.
    switch (op) {
    case 0: return l * r;
    case 1: return l + r;
    case 2: return l / r;
    default: return l - r;
    }
}

// Int arithmetic goes through helpers instead of the bare operators, because in C++ signed
// overflow, a zero divisor and INT_MIN / -1 are undefined. Using the tree tier's own division
// keeps both tiers in agreement.
int32_t intOp(int32_t op, int32_t l, int32_t r)
{
    switch (op) {
    case 0: return wrapMul(l, r);
    case 1: return wrapAdd(l, r);
    case 2: return treeDivideInts(l, r);
    default: return wrapSub(l, r);
    }
}

// REL counts from BYTECODE_MULIII: operation REL / 8, type suffix REL % 8.
template <int32_t REL>
[[gnu::always_inline]] inline void arithmetic(const BytecodeInstruction& in)
{
    // Distance 13 gives operation 1 and types 5 (binary 101): an addition with a float
    // destination, an int left and a float right operand.
    constexpr int32_t op = REL / 8;
    constexpr int32_t types = REL % 8;  // bit 2: D float, bit 1: L float, bit 0: R float
    if constexpr (types == 0) {
        // Only the all-int form computes in ints. An int pair with a float destination is
        // converted first, so 7 / 2 there gives 3.5.
        storeInt(in.destination, intOp(op, loadInt(in.source), loadInt(in.source2)));
    } else {
        const float l = (types & 2) != 0 ? loadFloat(in.source) : static_cast<float>(loadInt(in.source));
        const float r = (types & 1) != 0 ? loadFloat(in.source2) : static_cast<float>(loadInt(in.source2));
        const float result = floatOp(op, l, r);
        if constexpr ((types & 4) != 0) {
            storeFloat(in.destination, result);
        } else {
            storeInt(in.destination, bytecodeFloatToInt(result));
        }
    }
}

// Results are written as exactly 0 or 1, which is what lets the AND and OR opcodes combine them
// with bitwise operators.
void setByte(const BytecodeInstruction& in, bool value)
{
    *static_cast<uint8_t*>(in.destination) = value ? 1 : 0;
}

// One instruction of opcode OP (each opcode gets its own routine, the switch folds away).
// CONDITION: the condition runner (comparisons run, offset loads skipped).
template <int32_t OP, bool CONDITION>
[[gnu::always_inline]] inline void execute(const BytecodeInstruction& in)
{
    // The opcode is a compile-time constant, so just one case survives in each instantiation.
    // Opcodes that form regular ranges are not listed in the first switch; they fall out of it and
    // are matched below by range.
    constexpr int32_t op = OP;
    switch (op) {
    case BYTECODE_MOVII: storeInt(in.destination, loadInt(in.source)); return;
    case BYTECODE_MOVIF: storeInt(in.destination, bytecodeFloatToInt(loadFloat(in.source))); return;
    case BYTECODE_MOVFI: storeFloat(in.destination, static_cast<float>(loadInt(in.source))); return;
    case BYTECODE_MOVFF: storeFloat(in.destination, loadFloat(in.source)); return;
    // The count is masked to 0 to 31, since a shift by 32 or more is undefined: a count of 33
    // shifts by 1.
    case BYTECODE_SHR:
        storeInt(in.destination, loadInt(in.source) >> (loadInt(in.source2) & 31));
        return;
    case BYTECODE_SHL:
        // The left shift is done on the unsigned value, so bits may move into or past the sign bit
        // without relying on signed shift rules.
        storeInt(in.destination,
                 static_cast<int32_t>(static_cast<uint32_t>(loadInt(in.source)) << (loadInt(in.source2) & 31)));
        return;
    case BYTECODE_SIN: storeFloat(in.destination, fastSin(loadFloat(in.source))); return;
    case BYTECODE_SINP: storeFloat(in.destination, std::sin(loadFloat(in.source))); return;
    case BYTECODE_SINQ: storeFloat(in.destination, quickSin(loadFloat(in.source))); return;
    case BYTECODE_COS: storeFloat(in.destination, fastCos(loadFloat(in.source))); return;
    case BYTECODE_COSP: storeFloat(in.destination, std::cos(loadFloat(in.source))); return;
    case BYTECODE_COSQ: storeFloat(in.destination, quickCos(loadFloat(in.source))); return;
    case BYTECODE_TAN: storeFloat(in.destination, std::tan(loadFloat(in.source))); return;
    case BYTECODE_SQRT: storeFloat(in.destination, std::sqrt(loadFloat(in.source))); return;
    case BYTECODE_ABS: storeFloat(in.destination, std::fabs(loadFloat(in.source))); return;
    // The remainder uses the tree tier's routine for the same reason as int division: the bare
    // operator is undefined for a zero divisor.
    case BYTECODE_MODULO:
        storeInt(in.destination, treeRemainderInts(loadInt(in.source), loadInt(in.source2)));
        return;
    case BYTECODE_FSTR: readElement<Elem::Str, true, false>(in); return;
    case BYTECODE_FINT: readElement<Elem::Int, true, false>(in); return;
    case BYTECODE_FFLOAT: readElement<Elem::Float, true, false>(in); return;
    case BYTECODE_ISTR: readElement<Elem::Str, false, false>(in); return;
    case BYTECODE_IINT: readElement<Elem::Int, false, false>(in); return;
    case BYTECODE_IFLOAT: readElement<Elem::Float, false, false>(in); return;
    case BYTECODE_FSTRP: readElement<Elem::Str, true, true>(in); return;
    case BYTECODE_FINTP: readElement<Elem::Int, true, true>(in); return;
    case BYTECODE_FFLOATP: readElement<Elem::Float, true, true>(in); return;
    case BYTECODE_ISTRP: readElement<Elem::Str, false, true>(in); return;
    case BYTECODE_IINTP: readElement<Elem::Int, false, true>(in); return;
    case BYTECODE_IFLOATP: readElement<Elem::Float, false, true>(in); return;
    case BYTECODE_STOREINTDII: storeElement<Elem::Int, Op::Store, false, false>(in); return;
    case BYTECODE_STOREINTDIF: storeElement<Elem::Int, Op::Store, true, false>(in); return;
    case BYTECODE_STOREFLOATDII: storeElement<Elem::Float, Op::Store, false, false>(in); return;
    case BYTECODE_STOREFLOATDIF: storeElement<Elem::Float, Op::Store, true, false>(in); return;
    case BYTECODE_ADDINTDII: storeElement<Elem::Int, Op::Add, false, false>(in); return;
    case BYTECODE_ADDINTDIF: storeElement<Elem::Int, Op::Add, true, false>(in); return;
    case BYTECODE_ADDFLOATDII: storeElement<Elem::Float, Op::Add, false, false>(in); return;
    case BYTECODE_ADDFLOATDIF: storeElement<Elem::Float, Op::Add, true, false>(in); return;
    case BYTECODE_SUBINTDII: storeElement<Elem::Int, Op::Sub, false, false>(in); return;
    case BYTECODE_SUBINTDIF: storeElement<Elem::Int, Op::Sub, true, false>(in); return;
    case BYTECODE_SUBFLOATDII: storeElement<Elem::Float, Op::Sub, false, false>(in); return;
    case BYTECODE_SUBFLOATDIF: storeElement<Elem::Float, Op::Sub, true, false>(in); return;
    // The last letter of these four tells which literal member is read, the one before it the
    // destination type. Any conversion happens on each execution.
    case BYTECODE_MOVLITERALII: storeInt(in.destination, in.literal.i); return;
    case BYTECODE_MOVLITERALIF: storeInt(in.destination, bytecodeFloatToInt(in.literal.f)); return;
    case BYTECODE_MOVLITERALFI: storeFloat(in.destination, static_cast<float>(in.literal.i)); return;
    case BYTECODE_MOVLITERALFF: storeFloat(in.destination, in.literal.f); return;
    case BYTECODE_STORECHARDIIPTR: storeElement<Elem::Str, Op::Store, false, true>(in); return;
    case BYTECODE_STORECHARDIFPTR: storeElement<Elem::Str, Op::Store, true, true>(in); return;
    case BYTECODE_STOREINTDIIPTR: storeElement<Elem::Int, Op::Store, false, true>(in); return;
    case BYTECODE_STOREINTDIFPTR: storeElement<Elem::Int, Op::Store, true, true>(in); return;
    case BYTECODE_STOREFLOATDIIPTR: storeElement<Elem::Float, Op::Store, false, true>(in); return;
    case BYTECODE_STOREFLOATDIFPTR: storeElement<Elem::Float, Op::Store, true, true>(in); return;
    case BYTECODE_ADDCHARDIIPTR: storeElement<Elem::Str, Op::Add, false, true>(in); return;
    case BYTECODE_ADDCHARDIFPTR: storeElement<Elem::Str, Op::Add, true, true>(in); return;
    case BYTECODE_ADDINTDIIPTR: storeElement<Elem::Int, Op::Add, false, true>(in); return;
    case BYTECODE_ADDINTDIFPTR: storeElement<Elem::Int, Op::Add, true, true>(in); return;
    case BYTECODE_ADDFLOATDIIPTR: storeElement<Elem::Float, Op::Add, false, true>(in); return;
    case BYTECODE_ADDFLOATDIFPTR: storeElement<Elem::Float, Op::Add, true, true>(in); return;
    case BYTECODE_SUBCHARDIIPTR: storeElement<Elem::Str, Op::Sub, false, true>(in); return;
    case BYTECODE_SUBCHARDIFPTR: storeElement<Elem::Str, Op::Sub, true, true>(in); return;
    case BYTECODE_SUBINTDIIPTR: storeElement<Elem::Int, Op::Sub, false, true>(in); return;
    case BYTECODE_SUBINTDIFPTR: storeElement<Elem::Int, Op::Sub, true, true>(in); return;
    case BYTECODE_SUBFLOATDIIPTR: storeElement<Elem::Float, Op::Sub, false, true>(in); return;
    case BYTECODE_SUBFLOATDIFPTR: storeElement<Elem::Float, Op::Sub, true, true>(in); return;
    // The opcode names the destination first and the handler's return type last. All three forms
    // share the call and differ only in what becomes of the result.
    case BYTECODE_INTFUNCTIONINT:
    case BYTECODE_FLOATFUNCTIONINT:
    case BYTECODE_VOIDFUNCTIONINT: {
        // Without a handler the instruction does nothing, so the destination keeps its previous
        // contents.
        if (in.handler == nullptr) {
            return;
        }
        // The cast must match the handler's real type, since calling through another function type
        // is undefined; that is why int and float handlers have separate opcodes. The handler gets
        // one variable, from the second source, and null for its other two parameters.
        auto handler = reinterpret_cast<IntHandler>(in.handler);
        const int32_t r = handler(static_cast<ScriptVariable*>(in.source2), nullptr, nullptr);
        if (op == BYTECODE_INTFUNCTIONINT) {
            storeInt(in.destination, r);
        } else if (op == BYTECODE_FLOATFUNCTIONINT) {
            storeFloat(in.destination, static_cast<float>(r));
        }
        return;
    }
    case BYTECODE_INTFUNCTIONFLOAT:
    case BYTECODE_FLOATFUNCTIONFLOAT:
    case BYTECODE_VOIDFUNCTIONFLOAT: {
        if (in.handler == nullptr) {
            return;
        }
        auto handler = reinterpret_cast<FloatHandler>(in.handler);
        const float r = handler(static_cast<ScriptVariable*>(in.source2), nullptr, nullptr);
        if (op == BYTECODE_INTFUNCTIONFLOAT) {
            storeInt(in.destination, bytecodeFloatToInt(r));
        } else if (op == BYTECODE_FLOATFUNCTIONFLOAT) {
            storeFloat(in.destination, r);
        }
        return;
    }
    // Copies a whole pointer, so both cells must have pointer width.
    case BYTECODE_PTRPTR: std::memcpy(in.destination, in.source, sizeof(void*)); return;
    // Copies four bytes unchanged, with no conversion between int and float.
    case BYTECODE_PTRINT: std::memcpy(in.destination, in.source, 4); return;
    // In the literal forms the right operand travels in the instruction, which saves a load from
    // memory.
    case BYTECODE_MULLITERALFFF: storeFloat(in.destination, loadFloat(in.source) * in.literal.f); return;
    case BYTECODE_DIVLITERALFFF: storeFloat(in.destination, loadFloat(in.source) / in.literal.f); return;
    case BYTECODE_ADDLITERALFFF: storeFloat(in.destination, loadFloat(in.source) + in.literal.f); return;
    case BYTECODE_SUBLITERALFFF: storeFloat(in.destination, loadFloat(in.source) - in.literal.f); return;
    case BYTECODE_MULLITERALIII: storeInt(in.destination, wrapMul(loadInt(in.source), in.literal.i)); return;
    case BYTECODE_DIVLITERALIII: storeInt(in.destination, treeDivideInts(loadInt(in.source), in.literal.i)); return;
    case BYTECODE_ADDLITERALIII: storeInt(in.destination, wrapAdd(loadInt(in.source), in.literal.i)); return;
    case BYTECODE_SUBLITERALIII: storeInt(in.destination, wrapSub(loadInt(in.source), in.literal.i)); return;
    case BYTECODE_FNSINTZ:
    case BYTECODE_FNSFLOATZ:
    case BYTECODE_INSINTZ:
    case BYTECODE_INSFLOATZ:
    case BYTECODE_FNSINTPTRZ:
    case BYTECODE_FNSFLOATPTRZ:
    case BYTECODE_INSINTPTRZ:
    case BYTECODE_INSFLOATPTRZ:
        // Subtracting the first opcode gives forms 0 to 7, which holds only while these eight are
        // consecutive and in the order readFieldForm expects. With a starting word of 0, the field
        // offset alone picks the cell.
        readFieldForm(in, op - BYTECODE_FNSINTZ, 0);
        return;
    case BYTECODE_OFFSET0:
    case BYTECODE_OFFSET1:
    case BYTECODE_OFFSET2:
    case BYTECODE_OFFSET3:
        // The condition build leaves the registers untouched, so evaluating a condition cannot
        // disturb offsets that statements have set.
        if (!CONDITION) {
            // A stride of 6 and an index of 3 store 18, the word distance of the element. The
            // product is formed in 32 bits, unlike the directly indexed struct access.
            offsetRegisters[op - BYTECODE_OFFSET0] = wrapMul(in.stride, loadInt(in.source2));
        }
        return;
    // A run can join several lines, so the current line number is updated from inside the run.
    case BYTECODE_MARKLINE:
        *currentSourceLineSlot() = in.literal.i;
        return;
    default:
        break;
    }
    // The range arithmetic requires the 32 arithmetic opcodes to be consecutive; a new opcode
    // placed between them would shift the decoded operation and types.
    if constexpr (op >= BYTECODE_MULIII && op <= BYTECODE_SUBFFF) {
        arithmetic<op - BYTECODE_MULIII>(in);
        return;
    }
    if constexpr (op >= BYTECODE_STOREINTSTRUCTF && op <= BYTECODE_INSFLOATPTROFS3) {
        structAccess<op - BYTECODE_STOREINTSTRUCTF>(in);
        return;
    }
    // Numbers with no rule also leave here, in both builds, and so run as nothing.
    if constexpr (!CONDITION || op < BYTECODE_AND || op > BYTECODE_INFIIN) {
        return;  // a comparison outside the condition runner
    }
    switch (op) {
    // Both sides have been evaluated by the time this runs: there is no short circuit, and side
    // effects on the right always happen.
    case BYTECODE_AND:
        *static_cast<uint8_t*>(in.destination) =
            *static_cast<const uint8_t*>(in.source) & *static_cast<const uint8_t*>(in.source2);
        return;
    case BYTECODE_OR:
        *static_cast<uint8_t*>(in.destination) =
            *static_cast<const uint8_t*>(in.source) | *static_cast<const uint8_t*>(in.source2);
        return;
    // These six read both cells as floats, so int operands need converting first. A NaN operand
    // makes each of them false except the not-equal test, which is true.
    case BYTECODE_EQUAL: setByte(in, loadFloat(in.source) == loadFloat(in.source2)); return;
    case BYTECODE_NOTEQUAL: setByte(in, loadFloat(in.source) != loadFloat(in.source2)); return;
    case BYTECODE_SUPEQUAL: setByte(in, loadFloat(in.source) >= loadFloat(in.source2)); return;
    case BYTECODE_INFEQUAL: setByte(in, loadFloat(in.source) <= loadFloat(in.source2)); return;
    case BYTECODE_SUP: setByte(in, loadFloat(in.source) > loadFloat(in.source2)); return;
    case BYTECODE_INF: setByte(in, loadFloat(in.source) < loadFloat(in.source2)); return;
    // The II forms compare as ints and so stay exact where a float would round.
    case BYTECODE_EQUALII: setByte(in, loadInt(in.source) == loadInt(in.source2)); return;
    case BYTECODE_NOTEQUALII: setByte(in, loadInt(in.source) != loadInt(in.source2)); return;
    case BYTECODE_SUPEQUALII: setByte(in, loadInt(in.source) >= loadInt(in.source2)); return;
    case BYTECODE_INFEQUALII: setByte(in, loadInt(in.source) <= loadInt(in.source2)); return;
    case BYTECODE_SUPII: setByte(in, loadInt(in.source) > loadInt(in.source2)); return;
    case BYTECODE_INFII: setByte(in, loadInt(in.source) < loadInt(in.source2)); return;
    case BYTECODE_EQUALIIN: setByte(in, loadInt(in.source) == in.literal.i); return;
    case BYTECODE_NOTEQUALIIN: setByte(in, loadInt(in.source) != in.literal.i); return;
    case BYTECODE_SUPEQUALIIN: setByte(in, loadInt(in.source) >= in.literal.i); return;
    case BYTECODE_INFEQUALIIN: setByte(in, loadInt(in.source) <= in.literal.i); return;
    case BYTECODE_SUPIIN: setByte(in, loadInt(in.source) > in.literal.i); return;
    case BYTECODE_INFIIN: setByte(in, loadInt(in.source) < in.literal.i); return;
    default: return;
    }
}

// The opcodes whose routine may call a function (a library maths routine, strlen, a handler, the
// out-of-bounds report, the int-plus-float change): they run out of line, so the threaded runner
// makes no call of its own and keeps its one register (the next instruction) without saving it.
constexpr bool callsOut(int32_t op)
{
    // For opcodes below the struct range this remainder means nothing; the range test in the last
    // condition keeps it from counting. Forms 0 to 5 are the writes, which can report an index.
    // Opcode 158 is distance 20, form 6, a read, and stays inline.
    const int32_t structForm = (op - BYTECODE_STOREINTSTRUCTF) % 14;
    return (op >= BYTECODE_SIN && op <= BYTECODE_SQRT) || op == BYTECODE_FSTR || op == BYTECODE_ISTR ||
           op == BYTECODE_FSTRP || op == BYTECODE_ISTRP ||
           (op >= BYTECODE_STOREINTDII && op <= BYTECODE_SUBFLOATDIFPTR) ||
           (op >= BYTECODE_INTFUNCTIONINT && op <= BYTECODE_VOIDFUNCTIONFLOAT) ||
           (op >= BYTECODE_STOREINTSTRUCTF && op <= BYTECODE_INSFLOATPTROFS3 && structForm < 6);
}

// The attribute is essential: if this were inlined, the call would land in the threaded runner
// again. Returning the next instruction lets the runner replace its only live value with the
// result.
template <int32_t OP, bool CONDITION>
[[gnu::noinline]] const BytecodeInstruction* runOutOfLine(const BytecodeInstruction* in)
{
    execute<OP, CONDITION>(*in);
    return in + 1;
}

// Runs the instruction at `in` and gives the next one.
template <int32_t OP, bool CONDITION>
[[gnu::always_inline]] inline const BytecodeInstruction* step(const BytecodeInstruction* in)
{
    // Decided at compile time, so the runner holds either a call or the inlined body for an
    // opcode, with no test at run time.
    if constexpr (callsOut(OP)) {
        return runOutOfLine<OP, CONDITION>(in);
    } else {
        execute<OP, CONDITION>(*in);
        return in + 1;
    }
}

// Every low byte of an opcode but the end mark's, as X(hundreds, tens, units): the threaded runner
// has a label for each, so an instruction needs no range test (numbers past the last opcode run as
// nothing; a finished block holds only known numbers and unfilled ones, finishBytecodeBlock).
#define BYTECODE_TEN(X, a, b) \
    X(a, b, 0) X(a, b, 1) X(a, b, 2) X(a, b, 3) X(a, b, 4) X(a, b, 5) X(a, b, 6) X(a, b, 7) X(a, b, 8) X(a, b, 9)
// The three digits are kept apart so that they can be pasted into label names and also recombined
// into a number.
#define BYTECODE_HUNDRED(X, a)                                                                          \
    BYTECODE_TEN(X, a, 0) BYTECODE_TEN(X, a, 1) BYTECODE_TEN(X, a, 2) BYTECODE_TEN(X, a, 3)             \
    BYTECODE_TEN(X, a, 4) BYTECODE_TEN(X, a, 5) BYTECODE_TEN(X, a, 6) BYTECODE_TEN(X, a, 7)             \
    BYTECODE_TEN(X, a, 8) BYTECODE_TEN(X, a, 9)
// Expands to 255 entries, 0 to 254, in rising order. The order matters because the label table is
// indexed by position.
#define BYTECODE_EVERY_OPCODE(X)                                                                        \
    BYTECODE_HUNDRED(X, 0) BYTECODE_HUNDRED(X, 1) BYTECODE_TEN(X, 2, 0) BYTECODE_TEN(X, 2, 1)           \
    BYTECODE_TEN(X, 2, 2) BYTECODE_TEN(X, 2, 3) BYTECODE_TEN(X, 2, 4) X(2, 5, 0) X(2, 5, 1) X(2, 5, 2) \
    X(2, 5, 3) X(2, 5, 4)

// The end mark must be the last byte value, because its label is appended after the other 255. The
// unfilled mark must lie below it so that it gets a routine of its own, one that does nothing.
static_assert(BYTECODE_UNFILLED < BYTECODE_RUN_END && BYTECODE_RUN_END == 255);

// GCC aligns the runner's labels to 64 bytes (see runThreaded).
#if defined(__GNUC__) && !defined(__clang__)
#define BYTECODE_ROUTINES_ALIGNED __attribute__((optimize("align-labels=64")))
#else
#define BYTECODE_ROUTINES_ALIGNED
#endif

// The instructions from `in` up to the block's end mark, each opcode's routine at a label of its own
// and every routine jumping straight to the next instruction's label (direct threading: one
// indirect jump an instruction, each predicted on its own). Each routine starts a 64-byte line of
// its own: packed routines put several of those jumps in one line, and the branch predictor then
// mixes them up (a float loop of a dozen instructions ran twice as long). The alignment pads
// inside a routine too, where a branch joins again; those few no-ops cost less than the mix-up.
template <bool CONDITION>
[[gnu::hot]] BYTECODE_ROUTINES_ALIGNED void runThreaded(const BytecodeInstruction* in)
{
// Pastes the digits into a label name, so 1, 3, 8 becomes op138, and takes its address with the
// GNU && operator.
#define BYTECODE_LABEL_ADDRESS(a, b, c) &&op##a##b##c,
    // Labels belong to one function, so each build of the runner has its own table.
    static const void* const LABELS[] = {BYTECODE_EVERY_OPCODE(BYTECODE_LABEL_ADDRESS) &&end};
#undef BYTECODE_LABEL_ADDRESS
    // With 255 routines and the end label, each possible byte has an entry, which is why the jump
    // needs no bounds test.
    static_assert(std::size(LABELS) == 256);
// Only the low byte of the opcode selects the label.
#define BYTECODE_NEXT() goto* LABELS[static_cast<uint8_t>(in->opcode)]
    BYTECODE_NEXT();
// The digits are turned back into the opcode number as a template argument. The pointer moves on
// before the jump, so the next label is looked up from the following instruction.
#define BYTECODE_ROUTINE(a, b, c)                   \
    op##a##b##c:                                    \
    in = step<a * 100 + b * 10 + c, CONDITION>(in); \
    BYTECODE_NEXT();
    // Routines and table come from the same list, so a label and its position cannot drift apart.
    BYTECODE_EVERY_OPCODE(BYTECODE_ROUTINE)
#undef BYTECODE_ROUTINE
#undef BYTECODE_NEXT
end:
    // The only way out of the runner. A run must therefore finish with the end mark, or execution
    // would go on past its last instruction.
    return;
}

#undef BYTECODE_ROUTINES_ALIGNED
#undef BYTECODE_EVERY_OPCODE
#undef BYTECODE_HUNDRED
#undef BYTECODE_TEN

// Returns whether the block was run, so that callers do not take an old temporary for a fresh
// result.
template <bool CONDITION>
bool runAll(const BytecodeBlock* block)
{
    if (!bytecodeStatementRunnable(block)) {
        return false;
    }
    runThreaded<CONDITION>(bytecodeRunOf(block));
    return true;
}

}  // namespace

// Goes straight to the runner without the runnable test, so the caller must pass a finished run
// that closes with the end mark.
void runBytecodeInstructions(const BytecodeInstruction* run)
{
    runThreaded<false>(run);
}

// Has the same precondition as the statement version, but comparisons take effect and offset loads
// are skipped.
void runBytecodeConditionInstructions(const BytecodeInstruction* run)
{
    runThreaded<true>(run);
}

float runBytecode(BytecodeBlock* block)
{
    // The run comes first in this test: the owner is looked at only once the block has been
    // accepted and executed.
    if (!runAll<false>(block) || block->owner->floatTemps == nullptr) {
        return 0.0f;
    }
    // Slot 0 holds the result only if the block was built with the temporary counter at 0. A
    // refused block returns 0.0, which the caller cannot tell from a computed zero.
    return block->owner->floatTemps[0];
}

void runBytecodeStatement(BytecodeBlock* block)
{
    // The outcome is dropped: a block that is not runnable simply has no effect.
    runAll<false>(block);
}

uint8_t runBytecodeCondition(BytecodeBlock* block)
{
    // A refused block, or an owner without condition slots, counts as false.
    if (!runAll<true>(block) || block->owner->conditionTemps == nullptr) {
        return 0;
    }
    return block->owner->conditionTemps[0];
}
