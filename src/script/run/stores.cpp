/*
 * Turns an assignment target, given as an expression node or as a coded reference string, into the
 * address of an int cell, a float cell or a byte, and stores, adds or copies a value there. Both
 * routes work in two steps: a resolver evaluates the subscripts and checks them against the
 * storage, then the caller converts the value to the type of the cell it got. An index outside the
 * storage writes nothing and goes to reportIndexOutOfBounds, while a target that names no known
 * place is passed over without a report. The element and struct helpers in the middle hold the
 * bounds checks for both routes, and callers elsewhere can use them too. Struct variables keep all
 * their fields in one block of words, so int, float and character fields are reached by byte
 * offset from intData.
 */
#include "script/run/stores.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "script/builtin_row.h"
#include "script/compile/name_lookups.h"
#include "script/compile/struct_type.h"
#include "script/expressions/expr_node.h"
#include "script/run/coded_eval.h"
#include "script/run/condition_eval.h"
#include "script/run/executor.h"
#include "script/run/runtime_error.h"
#include "script/run/tree_eval.h"
#include "script/script_records.h"

namespace {

// What a node kind names: the variable group and the place inside it.
enum class Place { None, IntVar, FloatVar, IntElement, FloatElement, TextChar, IntField, FloatField,
                   IntArrayField, FloatArrayField, StringField };

// The letter picks the variable table in storeVariableByLetter: V for locals, G for globals, P for
// parameters. It is 0 for a kind that names no such variable.
struct KindInfo {
    char letter;
    Place place;
};

// Kinds 10, 19, 22 and 40 are absent here because they address host cells and built-in constant
// rows, which resolveTarget handles before it asks. For them, and for any other unlisted kind, the
// letter 0 makes the variable lookup return null.
KindInfo kindInfo(int32_t kind)
{
    switch (kind) {
    case 6: return {'V', Place::IntVar};
    case 7: return {'G', Place::IntVar};
    case 9: return {'P', Place::IntVar};
    case 15: return {'V', Place::FloatVar};
    case 16: return {'G', Place::FloatVar};
    case 18: return {'P', Place::FloatVar};
    case 20: return {'V', Place::IntElement};
    case 21: return {'G', Place::IntElement};
    case 23: return {'P', Place::IntElement};
    case 25: return {'V', Place::TextChar};
    case 26: return {'G', Place::TextChar};
    case 28: return {'P', Place::TextChar};
    case 38: return {'V', Place::FloatElement};
    case 39: return {'G', Place::FloatElement};
    case 41: return {'P', Place::FloatElement};
    case 48: return {'V', Place::IntField};
    case 44: return {'G', Place::IntField};
    case 52: return {'P', Place::IntField};
    case 49: return {'V', Place::FloatField};
    case 45: return {'G', Place::FloatField};
    case 53: return {'P', Place::FloatField};
    case 50: return {'V', Place::IntArrayField};
    case 46: return {'G', Place::IntArrayField};
    case 54: return {'P', Place::IntArrayField};
    case 51: return {'V', Place::FloatArrayField};
    case 47: return {'G', Place::FloatArrayField};
    case 55: return {'P', Place::FloatArrayField};
    case 59: return {'V', Place::StringField};
    case 58: return {'G', Place::StringField};
    case 60: return {'P', Place::StringField};
    default: return {0, Place::None};
    }
}

// Null covers a missing function or table, a number past the table's limit and any other letter,
// such as the C and T of coded references. The callers take null as "no place" and do not report
// it as an index error.
ScriptVariable* storeVariableByLetter(CompiledFunction* function, char letter, int32_t i)
{
    if (function == nullptr || i < 0) {
        return nullptr;
    }
    switch (letter) {
    case 'G':
        return function->globals != nullptr && i < SCRIPT_GLOBAL_LIMIT ? &function->globals[i] : nullptr;
    case 'P':
        return i < SCRIPT_PARAM_COUNT ? &function->params[i] : nullptr;
    case 'V':
        return function->locals != nullptr && i < SCRIPT_VARIABLE_LIMIT ? &function->locals[i] : nullptr;
    default:
        return nullptr;
    }
}

// The int and float host cells share one numbering and one count, hostValueCount. The function
// pointer must not be null here; the entry points test it first.
int32_t* hostIntCell(CompiledFunction* function, int32_t i)
{
    if (function->hostInts == nullptr || i < 0 || i >= function->hostValueCount) {
        return nullptr;
    }
    return &function->hostInts[i];
}

float* hostFloatCell(CompiledFunction* function, int32_t i)
{
    if (function->hostFloats == nullptr || i < 0 || i >= function->hostValueCount) {
        return nullptr;
    }
    return &function->hostFloats[i];
}

// Built-in constant row i, when it lies before the end of the constant rows.
BuiltinRow* storeConstantRow(CompiledFunction* function, int32_t i)
{
    if (function->builtinRows == nullptr || i < 0) {
        return nullptr;
    }
    // The row table has no stored length, so the walk starts at row 0 and stops at the end marker;
    // jumping straight to row i could read past the table. With the marker in row 2, i = 1 is
    // found, while i = 2 and i = 5 both give null.
    for (int32_t r = 0; r <= i; ++r) {
        if (function->builtinRows[r].kind == BUILTIN_END) {
            return nullptr;
        }
    }
    return &function->builtinRows[i];
}

// Rows carry no length: the host says how many elements stand behind a row's cell pointer.
bool storeRowHasElement(const BuiltinRow* row, int32_t e)
{
    // Without the host's callback a row counts as one element, so only index 0 passes.
    const int32_t elements = builtinRowElements != nullptr ? builtinRowElements(row) : 1;
    return e >= 0 && e < elements;
}

// A subscript that is not there counts as 0, so a struct field without an element index means the
// first element.
int32_t treeInt(CompiledFunction* function, ExprNode* node)
{
    return node != nullptr ? executorTreeInt(function, node) : 0;
}

// One resolved place: an int cell, a float cell or a byte, or nothing.
struct StoreCellTarget {
    // At most one of the three pointers is set. All null with outside false means the node names
    // nothing that can be stored to, and the store is silently skipped.
    int32_t* intCell = nullptr;
    float* floatCell = nullptr;
    uint8_t* byte = nullptr;
    bool stringField = false;  // a character of a struct string field
    bool outside = false;      // an index fell outside the storage
};

// Evaluates the node's subscripts and finds its cell without writing anything. Evaluating a
// subscript runs script expressions, so each call of this function runs them again. Neither
// function nor node may be null.
StoreCellTarget resolveTarget(CompiledFunction* function, ExprNode* node)
{
    StoreCellTarget t;
    // A node that already carries a direct cell pointer needs no lookup, so the leaves are tried
    // before the kind is looked at.
    if (node->intLeaf != nullptr) {
        t.intCell = node->intLeaf;
        return t;
    }
    if (node->floatLeaf != nullptr) {
        t.floatCell = node->floatLeaf;
        return t;
    }
    switch (node->kind) {
    case 10:
        t.intCell = hostIntCell(function, node->index);
        return t;
    case 19:
        t.floatCell = hostFloatCell(function, node->index);
        return t;
    case 22:
    case 40: {
        const int32_t e = treeInt(function, node->next);
        BuiltinRow* row = storeConstantRow(function, node->index);
        if (row == nullptr) {
            return t;
        }
        // Only a wrong element number counts as outside. A row that has no cell pointer of the
        // wanted type leaves the target empty, without a report.
        if (!storeRowHasElement(row, e)) {
            t.outside = true;
        } else if (node->kind == 22 && row->intVar != nullptr) {
            t.intCell = row->intVar + e;
        } else if (node->kind == 40 && row->floatVar != nullptr) {
            t.floatCell = row->floatVar + e;
        }
        return t;
    }
    default:
        break;
    }
    const KindInfo info = kindInfo(node->kind);
    ScriptVariable* v = storeVariableByLetter(function, info.letter, node->index);
    if (v == nullptr) {
        return t;
    }
    switch (info.place) {
    case Place::None:
        return t;
    case Place::IntVar:
        t.intCell = &v->intValue;
        return t;
    case Place::FloatVar:
        t.floatCell = &v->floatValue;
        return t;
    case Place::IntElement:
        t.intCell = scriptIntElement(v, treeInt(function, node->next));
        break;
    case Place::FloatElement:
        t.floatCell = scriptFloatElement(v, treeInt(function, node->next));
        break;
    case Place::TextChar:
        t.byte = scriptTextChar(v, treeInt(function, node->next), true);
        break;
    case Place::IntField:
    case Place::FloatField:
    case Place::IntArrayField:
    case Place::FloatArrayField:
    case Place::StringField: {
        // Both subscripts are evaluated before either is checked, so an element index outside the
        // variable does not keep the second expression from running.
        const int32_t e = treeInt(function, node->next);
        const int32_t j = treeInt(function, node->secondIndex);
        if (info.place == Place::StringField) {
            t.byte = scriptStructByte(function, v, e, node->member, j);
            t.stringField = true;
        } else if (info.place == Place::IntField || info.place == Place::IntArrayField) {
            t.intCell = scriptStructWord(function, v, e, node->member, j);
        } else {
            // Float fields lie in the same word block as int fields, so the checked word address
            // is simply read as a float address.
            t.floatCell = reinterpret_cast<float*>(scriptStructWord(function, v, e, node->member, j));
        }
        break;
    }
    }
    // Only indexed places get this far; plain variables and unknown kinds have returned already.
    // An empty result here therefore means that the element helpers refused the index or the
    // variable: index 10 of a 10-cell array, for example, or a variable whose current kind does
    // not match the node.
    t.outside = t.intCell == nullptr && t.floatCell == nullptr && t.byte == nullptr;
    return t;
}

void reportOutside(const StoreCellTarget& t)
{
    if (t.outside) {
        reportIndexOutOfBounds();
    }
}

}  // namespace

// Adds a float to an int cell and truncates toward zero: 5 plus 2.75 is 7, and -5 plus 2.75 is -2.
// NaN fails the whole-number test and the range test below, so it ends as INT32_MIN, as does an
// infinite delta.
int32_t scriptIntAddFloat(int32_t value, float delta)
{
    const double d = static_cast<double>(delta);
    // A whole delta that fits an int is added in int arithmetic, so it follows the same overflow
    // rule as an int delta. The bounds are exclusive and one step outside the int range, which
    // lets -2147483648 itself through.
    if (d == std::trunc(d) && d > -2147483649.0 && d < 2147483648.0) {
        return scriptWrapAdd(value, static_cast<int32_t>(d));
    }
    const double sum = static_cast<double>(value) + d;
    // The test is written as a negation so that a NaN sum is caught as well; converting NaN or an
    // out-of-range double to int is undefined in C++. A sum of 2147483647.5 still passes, because
    // truncation brings it back to 2147483647.
    if (!(sum > -2147483649.0 && sum < 2147483648.0)) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(sum);
}

// The kind is checked along with the index, so a variable that is not an int array at the moment
// yields null just like a bad index. The store paths in this file report both as an index error.
int32_t* scriptIntElement(ScriptVariable* v, int32_t element)
{
    if (v == nullptr || v->kind != VAR_INT_ARRAY || v->intData == nullptr || element < 0 ||
        element >= arrayCells(v)) {
        return nullptr;
    }
    return v->intData + element;
}

float* scriptFloatElement(ScriptVariable* v, int32_t element)
{
    if (v == nullptr || v->kind != VAR_FLOAT_ARRAY || v->floatData == nullptr || element < 0 ||
        element >= arrayCells(v)) {
        return nullptr;
    }
    return v->floatData + element;
}

// For writing, the range question is left to scriptTextWritable, and v->text is read only after
// that call has agreed. For reading, the limit is the buffer size, or the text with its terminator
// when the size is unknown: "abc" then allows elements 0 to 3.
uint8_t* scriptTextChar(ScriptVariable* v, int32_t element, bool forWriting)
{
    if (v == nullptr || v->kind != VAR_TEXT || v->text == nullptr || element < 0) {
        return nullptr;
    }
    if (forWriting) {
        return scriptTextWritable(v, element) ? reinterpret_cast<uint8_t*>(v->text) + element : nullptr;
    }
    // A text of unknown buffer (count -1) is read up to its terminator only.
    const int64_t size = v->count >= 0 ? v->count : static_cast<int64_t>(std::strlen(v->text)) + 1;
    if (element >= size) {
        return nullptr;
    }
    return reinterpret_cast<uint8_t*>(v->text) + element;
}

// The type number must lie below the current count as well as below the fixed table limit; a
// negative number means the variable has no struct type.
const StructType* scriptStructTypeOf(const CompiledFunction* function, const ScriptVariable* v)
{
    if (function == nullptr || v == nullptr || v->structType < 0 || function->structTypes == nullptr ||
        function->structTypeCount == nullptr || v->structType >= *function->structTypeCount ||
        v->structType >= SCRIPT_STRUCT_TYPE_LIMIT) {
        return nullptr;
    }
    return &function->structTypes[v->structType];
}

// Returns -1 when the variable has no valid struct type or the member number is out of range, so a
// caller can ask without checking the variable first.
int32_t scriptStructFieldKind(const CompiledFunction* function, const ScriptVariable* v, int32_t member)
{
    const StructType* type = scriptStructTypeOf(function, v);
    if (type == nullptr || member < 0 || member >= type->count || member >= STRUCT_FIELD_CAPACITY) {
        return -1;
    }
    return type->fieldKind[member];
}

namespace {

// Byte offset of word (element x W + O(member)) of a struct variable, with the field's type; -1
// when the element lies outside the variable.
int64_t fieldBase(const CompiledFunction* function, const ScriptVariable* v, int32_t element, int32_t member,
                  const StructType** typeOut)
{
    // For a struct variable count is the size of the block in bytes, and an elements value of zero
    // or less means a single struct. The type is handed out only on success, so callers must test
    // the offset before they use the type.
    if (v == nullptr || v->kind != VAR_STRUCT || v->intData == nullptr || v->count <= 0 || element < 0 ||
        element >= (v->elements > 0 ? v->elements : 1)) {
        return -1;
    }
    const StructType* type = scriptStructTypeOf(function, v);
    if (type == nullptr || member < 0 || member >= type->count || member >= STRUCT_FIELD_CAPACITY) {
        return -1;
    }
    *typeOut = type;
    // With a struct of 12 bytes and a field at word 2, element 3 starts at (3 x 3 + 2) x 4 = byte
    // 44. The sum is made in 64 bits so that a large element number cannot overflow it.
    return (static_cast<int64_t>(element) * (type->sizeBytes / 4) + type->offsetWords[member]) * 4;
}

// Elements of a field: sub-indices below this stay inside the field.
int64_t fieldLength(const StructType* type, int32_t member)
{
    return type->elements[member] > 0 ? type->elements[member] : 1;
}

}  // namespace

// Here sub counts words. With the field base at byte 44, sub 1 is byte 48, which is word 12 of the
// block. The field's kind is not looked at, so the caller must know whether the word holds an int
// or a float.
int32_t* scriptStructWord(const CompiledFunction* function, ScriptVariable* v, int32_t element, int32_t member,
                          int32_t sub)
{
    const StructType* type = nullptr;
    const int64_t base = fieldBase(function, v, element, member, &type);
    // The base is tested first because type is still null when fieldBase fails, and fieldLength
    // reads through it.
    if (base < 0 || sub < 0 || sub >= fieldLength(type, member)) {
        return nullptr;
    }
    const int64_t byte = base + static_cast<int64_t>(sub) * 4;
    // The whole word must lie inside the block: a word at byte 48 needs a count of at least 52.
    if (byte + 4 > v->count) {
        return nullptr;
    }
    return v->intData + byte / 4;
}

// The same lookup for character fields, where sub counts bytes: base 44 with sub 5 is byte 49.
uint8_t* scriptStructByte(const CompiledFunction* function, ScriptVariable* v, int32_t element, int32_t member,
                          int32_t sub)
{
    const StructType* type = nullptr;
    const int64_t base = fieldBase(function, v, element, member, &type);
    if (base < 0 || sub < 0 || sub >= fieldLength(type, member)) {
        return nullptr;
    }
    const int64_t byte = base + sub;
    if (byte >= v->count) {
        return nullptr;
    }
    return reinterpret_cast<uint8_t*>(v->intData) + byte;
}

// Gives the start of a whole character field and its capacity, for references that name the field
// but no single character in it. When the reference is not of that form, null is returned and
// *capacity stays untouched; -1 is written only for an element outside the variable. A caller that
// wants to tell the two apart must set *capacity beforehand.
char* scriptCharFieldText(CompiledFunction* function, const char* reference, int32_t* capacity)
{
    CodedRefParts parts;
    if (reference == nullptr ||
        !parseCodedRef(reference, 0, static_cast<int32_t>(std::strlen(reference)), &parts) || parts.member < 0 ||
        parts.subStart >= 0 || parts.letter == 'T') {
        return nullptr;
    }
    ScriptVariable* v = resolveVariableCode(function, reference);
    if (scriptStructFieldKind(function, v, parts.member) != FIELD_CHARS) {
        return nullptr;
    }
    const int32_t element =
        parts.indexStart >= 0 ? codedIndexEvaluator(function, reference, parts.indexStart, parts.indexLength) : 0;
    const StructType* type = nullptr;
    const int64_t base = fieldBase(function, v, element, parts.member, &type);
    const int64_t size = base >= 0 ? fieldLength(type, parts.member) : 0;
    // The field has to fit to its last byte, since the caller receives its full length as room to
    // use.
    if (base < 0 || base + size > v->count) {
        *capacity = -1;  // a char field, of an element outside the variable
        return nullptr;
    }
    *capacity = static_cast<int32_t>(size);
    return reinterpret_cast<char*>(v->intData) + base;
}

// Returns the variable a node refers to, whatever its subscripts are; none of them is evaluated.
// Host cells and constant rows are not variables and give null.
ScriptVariable* scriptNodeVariable(CompiledFunction* function, const ExprNode* node)
{
    if (node == nullptr) {
        return nullptr;
    }
    return storeVariableByLetter(function, kindInfo(node->kind).letter, node->index);
}

// Works like resolveTarget, but the caller supplies the element number and the node's own
// subscripts are not evaluated, so one node can be used to step through many elements. For struct
// fields the number selects the struct element, and the first word of the field is used.
ScriptPlace scriptElementPlace(CompiledFunction* function, ExprNode* node, int32_t element)
{
    ScriptPlace place;
    if (function == nullptr || node == nullptr) {
        return place;
    }
    if (node->kind == 22 || node->kind == 40) {
        BuiltinRow* row = storeConstantRow(function, node->index);
        if (row == nullptr) {
            return place;
        }
        if (!storeRowHasElement(row, element)) {
            place.outside = true;
        } else if (node->kind == 22 && row->intVar != nullptr) {
            place.intCell = row->intVar + element;
        } else if (node->kind == 40 && row->floatVar != nullptr) {
            place.floatCell = row->floatVar + element;
        }
        return place;
    }
    const KindInfo info = kindInfo(node->kind);
    ScriptVariable* v = storeVariableByLetter(function, info.letter, node->index);
    if (v == nullptr) {
        return place;
    }
    switch (info.place) {
    case Place::IntElement:
        place.intCell = scriptIntElement(v, element);
        break;
    case Place::FloatElement:
        place.floatCell = scriptFloatElement(v, element);
        break;
    case Place::TextChar:
        place.byte = scriptTextChar(v, element, true);
        break;
    case Place::IntField:
        place.intCell = scriptStructWord(function, v, element, node->member, 0);
        break;
    case Place::FloatField:
        place.floatCell = reinterpret_cast<float*>(scriptStructWord(function, v, element, node->member, 0));
        break;
    // Plain variables, array fields and string fields have no place here; the result stays empty
    // and is not marked as outside.
    default:
        return place;
    }
    place.outside = place.intCell == nullptr && place.floatCell == nullptr && place.byte == nullptr;
    return place;
}

void storeFloatToTarget(CompiledFunction* function, float value, ExprNode* node)
{
    if (function == nullptr || node == nullptr) {
        return;
    }
    const StoreCellTarget t = resolveTarget(function, node);
    if (t.intCell != nullptr) {
        *t.intCell = scriptFloatToInt(value);
    } else if (t.floatCell != nullptr) {
        *t.floatCell = value;
    } else if (t.byte != nullptr) {
        *t.byte = static_cast<uint8_t>(scriptFloatToInt(value));
    }
    reportOutside(t);
}

// The value takes the type of the cell. A byte keeps the low 8 bits, so storing 300 leaves 44.
void storeIntToTarget(CompiledFunction* function, int32_t value, ExprNode* node)
{
    if (function == nullptr || node == nullptr) {
        return;
    }
    const StoreCellTarget t = resolveTarget(function, node);
    if (t.intCell != nullptr) {
        *t.intCell = value;
    } else if (t.floatCell != nullptr) {
        *t.floatCell = static_cast<float>(value);
    } else if (t.byte != nullptr) {
        *t.byte = static_cast<uint8_t>(value);
    }
    reportOutside(t);
}

namespace {

// The two overloads let addToTarget serve both delta types with one body. A float delta is added
// before truncation, not truncated first: 5 plus 2.75 gives 7.
int32_t intPlusDelta(int32_t value, float delta)
{
    return scriptIntAddFloat(value, delta);
}

int32_t intPlusDelta(int32_t value, int32_t delta)
{
    return scriptWrapAdd(value, delta);
}

// An int or float delta added to the place: int places in int arithmetic, float places in floats.
template <typename Delta>
void addToTarget(CompiledFunction* function, Delta delta, ExprNode* node)
{
    if (function == nullptr || node == nullptr) {
        return;
    }
    // The target is resolved once and the same cell is read and written, so the subscripts run a
    // single time per addition. Characters of a struct string field are left unchanged by this
    // function; applyOpToTarget is the route that changes them. A text character wraps at 256: 250
    // plus 10 becomes 4.
    const StoreCellTarget t = resolveTarget(function, node);
    if (t.intCell != nullptr) {
        *t.intCell = intPlusDelta(*t.intCell, delta);
    } else if (t.floatCell != nullptr) {
        *t.floatCell += static_cast<float>(delta);
    } else if (t.byte != nullptr && !t.stringField) {
        *t.byte = static_cast<uint8_t>(intPlusDelta(*t.byte, delta));
    }
    reportOutside(t);
}

}  // namespace

void addFloatToTarget(CompiledFunction* function, float delta, ExprNode* node)
{
    addToTarget(function, delta, node);
}

void addIntToTarget(CompiledFunction* function, int32_t delta, ExprNode* node)
{
    addToTarget(function, delta, node);
}

// Subtracts by adding the negated value, computed unsigned because negating INT32_MIN as a signed
// int is undefined.
void subtractIntFromTarget(CompiledFunction* function, int32_t value, ExprNode* node)
{
    // INT32_MIN negates to itself. In wrapping int arithmetic that makes no difference, but a
    // float place would move down by 2147483648 where it should move up, so the positive amount is
    // added as a float.
    if (value == INT32_MIN && !treeIsIntValued(node)) {
        addToTarget(function, 2147483648.0f, node);
        return;
    }
    addToTarget(function, static_cast<int32_t>(0u - static_cast<uint32_t>(value)), node);
}

namespace {

// `=`, `+` or `-` with a value that is an int (isInt) or a float; see applyByteOpToTarget.
void applyOpToTarget(CompiledFunction* function, bool isInt, int32_t i, float f, const char* operatorText,
                     ExprNode* node)
{
    if (function == nullptr || node == nullptr) {
        return;
    }
    // Only the first character of the operator counts. Null, empty or any other operator returns
    // before the subscripts are evaluated, so nothing runs and nothing is reported.
    const char op = operatorText != nullptr ? operatorText[0] : 0;
    if (op != '=' && op != '+' && op != '-') {
        return;
    }
    const StoreCellTarget t = resolveTarget(function, node);
    // This function does the arithmetic itself only for bytes. Int and float cells go to the typed
    // stores, and an outside index is reported here and not passed on.
    if (t.byte == nullptr) {
        if (t.outside) {
            reportOutside(t);
        } else if (op == '=') {
            if (isInt) {
                storeIntToTarget(function, i, node);
            } else {
                storeFloatToTarget(function, f, node);
            }
        } else if (isInt) {
            if (op == '+') {
                addIntToTarget(function, i, node);
            } else {
                subtractIntFromTarget(function, i, node);
            }
        } else {
            addFloatToTarget(function, op == '+' ? f : -f, node);
        }
        return;
    }
    // A float operand becomes an int before the operation, unlike in addToTarget, where the sum is
    // truncated. The result keeps its low 8 bits, so 5 minus 10 leaves 251. Characters of struct
    // string fields are changed here as well.
    const int32_t v = isInt ? i : scriptFloatToInt(f);
    if (op == '=') {
        *t.byte = static_cast<uint8_t>(v);
    } else if (op == '+') {
        *t.byte = static_cast<uint8_t>(*t.byte + static_cast<uint32_t>(v));
    } else {
        *t.byte = static_cast<uint8_t>(*t.byte - static_cast<uint32_t>(v));
    }
}

}  // namespace

void applyByteOpToTarget(CompiledFunction* function, float value, const char* operatorText, ExprNode* node)
{
    applyOpToTarget(function, false, 0, value, operatorText, node);
}

// Ints have their own entry so that they never pass through a float, which cannot hold every int:
// 16777217 would turn into 16777216.
void applyIntByteOpToTarget(CompiledFunction* function, int32_t value, const char* operatorText, ExprNode* node)
{
    applyOpToTarget(function, true, value, 0.0f, operatorText, node);
}

namespace {

// The place a coded reference names, with its conversion class.
struct CodedPlace {
    // As in StoreCellTarget, at most one pointer is set, and none when outside is true.
    int32_t* intCell = nullptr;
    float* floatCell = nullptr;
    uint8_t* byte = nullptr;
    bool outside = false;
};

// A negative start means that the reference has no such subscript, which counts as index 0.
int32_t storeCodedIndex(CompiledFunction* function, const char* code, int32_t start, int32_t length)
{
    return start >= 0 ? evalCodedText(function, code, start, length) : 0;
}

// Resolves a reference from its text: C names a host cell, T a constant row, and the other letters
// go to the variable tables. Unlike resolveTarget, where the node kind fixes the type, the type
// here comes from what the variable, row or field is at the time of the call. The code must not be
// null.
CodedPlace resolveCodedPlace(CompiledFunction* function, const char* code)
{
    CodedPlace place;
    CodedRefParts parts;
    const int32_t length = static_cast<int32_t>(std::strlen(code));
    if (!parseCodedRef(code, 0, length, &parts)) {
        return place;
    }
    if (parts.letter == 'C') {
        if (function->hostTable == nullptr || parts.number >= function->hostValueCount) {
            return place;
        }
        // The two host arrays share their numbering, so the table entry's kind decides which of
        // them holds this value.
        if (function->hostTable[parts.number].kind == 1) {
            place.intCell = hostIntCell(function, parts.number);
        } else {
            place.floatCell = hostFloatCell(function, parts.number);
        }
        return place;
    }
    if (parts.letter == 'T') {
        BuiltinRow* row = storeConstantRow(function, parts.number);
        if (row == nullptr) {
            return place;
        }
        // Without a subscript the row's own cell is taken directly, and the host is not asked for
        // an element count.
        if (parts.indexStart < 0) {
            if (row->kind == BUILTIN_INT) {
                place.intCell = row->intVar;
            } else {
                place.floatCell = row->floatVar;
            }
            return place;
        }
        const int32_t e = storeCodedIndex(function, code, parts.indexStart, parts.indexLength);
        if (!storeRowHasElement(row, e)) {
            place.outside = true;
        } else if (row->kind == BUILTIN_INT_ARRAY) {
            // A null cell pointer is kept null. Adding e to it would give a non-null address, and
            // the stores would write through it.
            place.intCell = row->intVar != nullptr ? row->intVar + e : nullptr;
        } else {
            place.floatCell = row->floatVar != nullptr ? row->floatVar + e : nullptr;
        }
        return place;
    }
    ScriptVariable* v = storeVariableByLetter(function, parts.letter, parts.number);
    if (v == nullptr) {
        return place;
    }
    const bool indexed = parts.indexStart >= 0;
    const int32_t e = indexed ? storeCodedIndex(function, code, parts.indexStart, parts.indexLength) : 0;
    if (v->kind == VAR_STRUCT) {
        // A reference without a member means the first field, and one without an index the first
        // element.
        const int32_t member = parts.member >= 0 ? parts.member : 0;
        const int32_t j = storeCodedIndex(function, code, parts.subStart, parts.subLength);
        switch (scriptStructFieldKind(function, v, member)) {
        case FIELD_INT:
        case FIELD_INT_ARRAY:
            place.intCell = scriptStructWord(function, v, e, member, j);
            break;
        case FIELD_FLOAT:
        case FIELD_FLOAT_ARRAY:
            place.floatCell = reinterpret_cast<float*>(scriptStructWord(function, v, e, member, j));
            break;
        case FIELD_CHARS:
            place.byte = scriptStructByte(function, v, e, member, j);
            break;
        default:
            return place;
        }
        place.outside = place.intCell == nullptr && place.floatCell == nullptr && place.byte == nullptr;
        return place;
    }
    // The bare name of an array or a text is not a single cell, so storing a number to it does
    // nothing and reports nothing.
    if (!indexed) {
        if (v->kind == VAR_INT) {
            place.intCell = &v->intValue;
        } else if (v->kind == VAR_FLOAT) {
            place.floatCell = &v->floatValue;
        }
        return place;
    }
    switch (v->kind) {
    case VAR_INT_ARRAY:
        place.intCell = scriptIntElement(v, e);
        break;
    case VAR_FLOAT_ARRAY:
        place.floatCell = scriptFloatElement(v, e);
        break;
    case VAR_TEXT:
        place.byte = scriptTextChar(v, e, true);
        break;
    default:
        return place;
    }
    place.outside = place.intCell == nullptr && place.floatCell == nullptr && place.byte == nullptr;
    return place;
}

}  // namespace

void storeFloatToCodedRef(CompiledFunction* function, const char* code, float value)
{
    if (function == nullptr || code == nullptr) {
        return;
    }
    const CodedPlace place = resolveCodedPlace(function, code);
    if (place.outside) {
        reportIndexOutOfBounds();
    } else if (place.intCell != nullptr) {
        *place.intCell = scriptFloatToInt(value);
    } else if (place.floatCell != nullptr) {
        *place.floatCell = value;
    } else if (place.byte != nullptr) {
        *place.byte = static_cast<uint8_t>(scriptFloatToInt(value));
    }
}

void storeIntToCodedRef(CompiledFunction* function, const char* code, int32_t value)
{
    if (function == nullptr || code == nullptr) {
        return;
    }
    const CodedPlace place = resolveCodedPlace(function, code);
    if (place.outside) {
        reportIndexOutOfBounds();
    } else if (place.intCell != nullptr) {
        *place.intCell = value;
    } else if (place.floatCell != nullptr) {
        *place.floatCell = static_cast<float>(value);
    } else if (place.byte != nullptr) {
        *place.byte = static_cast<uint8_t>(value);
    }
}

// Copies raw 4-byte words into a struct variable, starting at the field the reference names, with
// no conversion between int and float. The source must hold count words and must not overlap the
// destination, as memcpy requires. Targets that are not structs are ignored.
void copyWordsToCodedRef(CompiledFunction* function, const char* code, const void* words, int32_t count)
{
    if (function == nullptr || code == nullptr || words == nullptr || count <= 0) {
        return;
    }
    CodedRefParts parts;
    if (!parseCodedRef(code, 0, static_cast<int32_t>(std::strlen(code)), &parts)) {
        return;
    }
    ScriptVariable* v = storeVariableByLetter(function, parts.letter, parts.number);
    if (v == nullptr || v->kind != VAR_STRUCT) {
        return;
    }
    const int32_t e = storeCodedIndex(function, code, parts.indexStart, parts.indexLength);
    const int32_t member = parts.member >= 0 ? parts.member : 0;
    const int32_t j = storeCodedIndex(function, code, parts.subStart, parts.subLength);
    const StructType* type = nullptr;
    const int64_t base = fieldBase(function, v, e, member, &type);
    // The subscript j counts words from the start of the field. The sum is meaningless when base
    // is -1, which the test below rejects before anything is copied.
    const int64_t first = base + static_cast<int64_t>(j) * 4;
    // The limit is the end of the variable, not of the field, so one copy can fill several fields
    // in a row. Two words starting at byte 44 need a count of at least 52; otherwise nothing is
    // copied, not even the part that would fit.
    if (base < 0 || j < 0 || first + static_cast<int64_t>(count) * 4 > v->count) {
        reportIndexOutOfBounds();
        return;
    }
    std::memcpy(reinterpret_cast<uint8_t*>(v->intData) + first, words, static_cast<size_t>(count) * 4);
}

// Points a variable at a new text buffer and marks the text as its own. The variable's kind is not
// changed.
void setStringBufferOfCode(CompiledFunction* function, const char* code, char* buffer, int32_t size)
{
    if (function == nullptr || code == nullptr || code[0] == '\0') {
        return;
    }
    // The second byte of the code is the variable number plus 128: 131 means variable 3. The cast
    // matters because plain char may be signed, and such bytes would then compare as negative. A
    // code of one letter has its terminator here and is refused by the test below.
    const auto number = static_cast<uint8_t>(code[1]);
    if (number < 128) {
        return;
    }
    ScriptVariable* v = storeVariableByLetter(function, code[0], number - 128);
    if (v == nullptr) {
        return;
    }
    // A global or local owns a text buffer of positive size; a parameter's belongs to the binding.
    if (code[0] != 'P' && v->kind == VAR_TEXT && scriptTextOwned(v) && v->text != buffer) {
        // The release must come before the fields are overwritten, since the ownership test and
        // the release need the old values. Setting the same buffer again, perhaps with a new size,
        // skips it; otherwise the variable would keep a released pointer.
        scriptTextBlockRelease(v->text);
    }
    v->text = buffer;
    v->count = size;
    v->textBorrow = TEXT_OWN;
}

// A variable with a text buffer gives the start of that buffer, even if the reference has a
// subscript. Only a struct variable uses the subscripts, and the result then points at the
// addressed byte. An index outside the struct gives null without an error report.
char* textOfCodedRef(CompiledFunction* function, const char* code)
{
    if (function == nullptr || code == nullptr) {
        return nullptr;
    }
    CodedRefParts parts;
    if (!parseCodedRef(code, 0, static_cast<int32_t>(std::strlen(code)), &parts)) {
        return nullptr;
    }
    ScriptVariable* v = storeVariableByLetter(function, parts.letter, parts.number);
    if (v == nullptr) {
        return nullptr;
    }
    if (v->text != nullptr) {
        return v->text;
    }
    if (v->kind != VAR_STRUCT) {
        return nullptr;
    }
    const int32_t e = storeCodedIndex(function, code, parts.indexStart, parts.indexLength);
    const int32_t member = parts.member >= 0 ? parts.member : 0;
    const int32_t j = storeCodedIndex(function, code, parts.subStart, parts.subLength);
    return reinterpret_cast<char*>(scriptStructByte(function, v, e, member, j));
}
