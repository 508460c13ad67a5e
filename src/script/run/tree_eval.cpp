/*
 * Evaluates a prepared expression tree to an int or a float by walking it recursively. evalTreeInt
 * and evalTreeFloat are the entry points: each answers null trees and leaf pointers itself, then
 * hands other nodes to its own switch for arithmetic and calls. Kinds outside that switch go to
 * two shared readers, commonInt and commonFloat, whose result is converted to the type wanted.
 * Function calls, string functions and pixel reads leave through hooks. A call or string function
 * without its hook yields 0 and records a message per thread, so a caller clears the failure
 * before a walk and looks at it afterwards.
 */
#include "script/run/tree_eval.h"

#include <cmath>
#include <cstring>

#include "script/compile/struct_type.h"
#include "script/compile/text_scanners.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_operands.h"
#include "script/expressions/expr_translate.h"
#include "script/expressions/expr_tree.h"
#include "script/script_records.h"

// The hooks start as null and are tested at each use, so a tree can be walked before they are set.
// Unlike the failure message, they are shared by all threads.
TreeCallIntHook treeCallIntHook = nullptr;
TreeCallFloatHook treeCallFloatHook = nullptr;
TreeStringFunctionHook treeStringFunctionHook = nullptr;
TreePixelHook treePixelHook = nullptr;
BuiltinRowElements builtinRowElements = nullptr;

namespace {

// Holds the pointer, not a copy of the text, so a recorded message has to outlive the evaluation;
// the ones recorded here are constants. It stays set across evaluations until
// clearTreeEvalFailure.
thread_local const char* failure = nullptr;

void recordFailure(const char* message)
{
    // The first message wins. The walk goes on with 0 after a failure, so later messages may be
    // mere consequences of the first.
    if (failure == nullptr) {
        failure = message;
    }
}

constexpr int32_t PIXEL_READ_BUFFER = 1024;
constexpr int32_t PIXEL_READ_VALUES = 7;

// Maps a node kind to the scope letter operandVariable takes. Whatever is neither the local nor
// the global kind becomes 'P', so it must be called only under case labels that admit just the
// three kinds of one family.
char letterOfKind(int32_t kind, int32_t local, int32_t global)
{
    return kind == local ? 'V' : kind == global ? 'G' : 'P';
}

// Elements of an int or float array record; a record without a size has none.
int64_t arrayElements(const ScriptVariable* v)
{
    if (v->count <= 0) {
        return 0;
    }
    // A second dimension of 0 or less counts as 1: count 3 with count2 0 gives 3 elements, with
    // count2 4 it gives 12. The product is formed in 64 bits so two large dimensions cannot
    // overflow.
    return static_cast<int64_t>(v->count) * (v->count2 > 0 ? v->count2 : 1);
}

int32_t intElement(const ScriptVariable* v, int32_t e)
{
    // The null test must come first, since arrayElements reads the record. The index is flat, so a
    // two-dimensional array is bounded by its total size and not row by row.
    if (v == nullptr || v->intData == nullptr || e < 0 || e >= arrayElements(v)) {
        return 0;
    }
    return v->intData[e];
}

float floatElement(const ScriptVariable* v, int32_t e)
{
    if (v == nullptr || v->floatData == nullptr || e < 0 || e >= arrayElements(v)) {
        return 0.0f;
    }
    return v->floatData[e];
}

// Character e of a text record as an unsigned byte; a borrowed text (count -1) ends at its terminator.
int32_t textCharacter(const ScriptVariable* v, int32_t e)
{
    if (v == nullptr || v->text == nullptr || e < 0) {
        return 0;
    }
    if (v->count > 0) {
        return e < v->count ? static_cast<uint8_t>(v->text[e]) : 0;
    }
    // An index equal to the length is let through and reads the terminator, which is 0; anything
    // further would lie beyond the text. The length is measured anew on each read because a
    // borrowed text carries none.
    if (v->count == -1 && e <= static_cast<int64_t>(std::strlen(v->text))) {
        return static_cast<uint8_t>(v->text[e]);
    }
    return 0;
}

// Word e * W + O(m) + j of a struct record, or -1 when it lies outside the element, the field or
// the storage.
int64_t structWord(CompiledFunction* function, const ScriptVariable* v, int32_t e, int32_t m, int32_t j)
{
    const StructType* type = operandStructType(function, v);
    // A record with no element count is treated as one struct, so only e = 0 passes for it.
    if (v == nullptr || type == nullptr || v->intData == nullptr || m < 0 || m >= type->count || e < 0 ||
        e >= (v->elements > 0 ? v->elements : 1) || j < 0) {
        return -1;
    }
    const uint8_t fieldKind = type->fieldKind[m];
    // Only int and float array fields take a subscript of their own. Other fields, strings
    // included, count as one element and accept j = 0 alone.
    const int32_t fieldElements =
        fieldKind == FIELD_INT_ARRAY || fieldKind == FIELD_FLOAT_ARRAY ? type->elements[m] : 1;
    if (j >= fieldElements) {
        return -1;
    }
    // With 12-byte structs (3 words), element 2 and a field at word offset 1, this gives 2 * 3 + 1
    // = 7. The 64-bit arithmetic keeps a large e from wrapping back into range.
    const int64_t word = static_cast<int64_t>(e) * (type->sizeBytes / 4) + type->offsetWords[m] + j;
    // The record's count is in bytes here, hence the division by 4: word 7 needs a count of at
    // least 32. This also catches a buffer shorter than its element count implies.
    return word >= 0 && word < v->count / 4 ? word : -1;
}

int32_t structInt(CompiledFunction* function, const ScriptVariable* v, int32_t e, int32_t m, int32_t j)
{
    const int64_t word = structWord(function, v, e, m, j);
    return word >= 0 ? v->intData[word] : 0;
}

float structFloat(CompiledFunction* function, const ScriptVariable* v, int32_t e, int32_t m, int32_t j)
{
    const int64_t word = structWord(function, v, e, m, j);
    return word >= 0 ? reinterpret_cast<const float*>(v->intData)[word] : 0.0f;
}

// Character j of string field m of element e, as an unsigned byte.
int32_t structCharacter(CompiledFunction* function, const ScriptVariable* v, int32_t e, int32_t m, int32_t j)
{
    // Locates the first word of the field, so j is passed as 0 and the character offset is added
    // in bytes below.
    const int64_t word = structWord(function, v, e, m, 0);
    const StructType* type = operandStructType(function, v);
    // The word test has to stay first: a word of 0 or more proves that both the record and its
    // type exist, and only then may the type be read.
    if (word < 0 || j < 0 || j >= type->elements[m]) {
        return 0;
    }
    // A field starting at word 7 has its character 2 at byte 7 * 4 + 2 = 30. The field limit was
    // checked above; the storage limit still has to be checked in bytes.
    const int64_t byte = word * 4 + j;
    if (byte >= v->count) {
        return 0;
    }
    return reinterpret_cast<const uint8_t*>(v->intData)[byte];
}

int32_t hostInt(CompiledFunction* function, int32_t i)
{
    return function->hostInts != nullptr && i >= 0 && i < function->hostValueCount ? function->hostInts[i] : 0;
}

float hostFloat(CompiledFunction* function, int32_t i)
{
    return function->hostFloats != nullptr && i >= 0 && i < function->hostValueCount ? function->hostFloats[i] : 0.0f;
}

const BuiltinRow* rowOf(CompiledFunction* function, int32_t i)
{
    return function->builtinRows != nullptr && i >= 0 ? &function->builtinRows[i] : nullptr;
}

bool rowHasElement(const BuiltinRow* row, int32_t e)
{
    // Without the hook a row is taken to hold a single value, so only element 0 can be read. The
    // callers test the row for null before coming here.
    const int32_t elements = builtinRowElements != nullptr ? builtinRowElements(row) : 1;
    return e >= 0 && e < elements;
}

// Negation as the machine does it: INT32_MIN stays itself.
int32_t absInt(int32_t a)
{
    return a < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a)) : a;
}

// Reads a pixel from the node's text rather than from child nodes: it finds the argument list,
// evaluates it, resolves the variable named before it and passes both to the pixel hook. Text that
// does not have the expected shape gives 0.
int32_t treePixelRead(CompiledFunction* function, const ExprNode* node)
{
    char buffer[PIXEL_READ_BUFFER];
    const size_t size = std::strlen(node->text);
    // The text must leave room for its terminator, so 1023 characters is the longest accepted. At
    // least 4 are needed because the search below starts at offset 3.
    if (size >= sizeof buffer || size < 4) {
        return 0;
    }
    // Works on a copy, since the parentheses are overwritten with terminators and the node's text
    // must stay intact for the next evaluation.
    std::memcpy(buffer, node->text, size + 1);
    if (static_cast<uint8_t>(buffer[1]) != PIXEL_READ_CODE) {
        return 0;
    }
    const int32_t open = srcFindArgumentsAfterReference(nullptr, buffer, 3, static_cast<int32_t>(size) - 3);
    if (open < 0) {
        return 0;
    }
    const int32_t close = srcFindClosingParen(nullptr, buffer, open, static_cast<int32_t>(size) - open);
    if (close < 0) {
        return 0;
    }
    // Cutting at both parentheses splits the copy into two strings: the reference before the list
    // and the arguments inside it. The argument evaluator then stops at the closing one, and the
    // search for ':' cannot run into the arguments.
    buffer[open] = '\0';
    buffer[close] = '\0';
    // Zeroed first, so an argument that is not filled in reads as 0.
    int32_t values[PIXEL_READ_VALUES] = {};
    evalIntArgumentList(function, buffer + open + 1, values, PIXEL_READ_VALUES);
    const char* object = std::strchr(buffer, ':');
    if (object == nullptr || object[1] == '\0' || object[2] == '\0') {
        return 0;
    }
    // The byte after ':' is the scope letter and the next one the variable's index plus 128: a
    // byte of 130 means index 2. The cast to unsigned matters, because a signed char would make
    // such bytes negative.
    ScriptVariable* pixel = operandVariable(function, object[1], static_cast<uint8_t>(object[2]) - 128);
    if (pixel == nullptr) {
        return 0;
    }
    // With no hook the result is -1, not the 0 used for malformed text, and no failure is
    // recorded.
    return treePixelHook != nullptr ? treePixelHook(pixel, values, 1) : -1;
}

float mathsValue(CompiledFunction* function, const ExprNode* node)
{
    // A routine already stored in the node is used directly; otherwise it is looked up by the
    // first letter of the text. The operand hangs on `next` and is evaluated as a float even when
    // an int is wanted. Letters 'H' and 'U' are taken out by the callers beforehand when no
    // routine is stored.
    MathsRoutine routine = node->mathsRoutine;
    if (routine == nullptr && node->text != nullptr) {
        routine = mathsRoutineOfLetter(node->text[0]);
    }
    return routine != nullptr ? routine(evalTreeFloat(function, node->next)) : 0.0f;
}

// Evaluates a difference chain from left to right in a loop, so a long chain costs no recursion
// per link. Each link's left operand is subtracted, and the last link's kind decides whether its
// right operand is added or subtracted. For 10 - 3 - 2 + 4 the lefts are 10, 3 and 2: 10 - 3 = 7,
// 7 - 2 = 5, and a last link of kind EXPR_ADD gives 5 + 4 = 9. A node without links is simply left
// minus right.
template <typename T, typename Eval, typename Sub, typename Add>
T chainValue(CompiledFunction* function, const ExprNode* node, Eval eval, Sub sub, Add add)
{
    T r = eval(function, node->left);
    const ExprNode* last = node;
    for (const ExprNode* link = node->next; link != nullptr; link = link->next) {
        r = sub(r, eval(function, link->left));
        last = link;
    }
    const T right = eval(function, last->right);
    return last->kind == EXPR_ADD ? add(r, right) : sub(r, right);
}

int32_t callInt(CompiledFunction* function, const ExprNode* node)
{
    if (treeCallIntHook == nullptr) {
        recordFailure(UNLINKED_CALL_MESSAGE);
        return 0;
    }
    return treeCallIntHook(function, node);
}

float callFloat(CompiledFunction* function, const ExprNode* node)
{
    if (treeCallFloatHook == nullptr) {
        recordFailure(UNLINKED_CALL_MESSAGE);
        return 0.0f;
    }
    return treeCallFloatHook(function, node);
}

int32_t stringFunction(CompiledFunction* function, const ExprNode* node)
{
    if (treeStringFunctionHook == nullptr) {
        recordFailure(UNLINKED_STRING_FUNCTION_MESSAGE);
        return 0;
    }
    // The hook is handed an empty string in place of a null text.
    return treeStringFunctionHook(function, node->index, node->text != nullptr ? node->text : "");
}

// Values that both evaluators read the same way, as an int; `handled` is false for other kinds.
int32_t commonInt(CompiledFunction* function, const ExprNode* node, bool& handled)
{
    // Set even when a read fails and yields 0, so the caller does not go on to try the other
    // reader. Only the default case clears it.
    handled = true;
    const int32_t i = node->index;
    switch (node->kind) {
    case EXPR_INT_ELEMENT_LOCAL:
    case EXPR_INT_ELEMENT_GLOBAL:
    case EXPR_INT_ELEMENT_PARAM: {
        const ScriptVariable* v = operandVariable(
            function, letterOfKind(node->kind, EXPR_INT_ELEMENT_LOCAL, EXPR_INT_ELEMENT_GLOBAL), i);
        return intElement(v, evalTreeInt(function, node->next));
    }
    case EXPR_INT_ELEMENT_ROW: {
        const BuiltinRow* row = rowOf(function, i);
        // The subscript is evaluated before the row is checked, so a call inside it runs even when
        // the row turns out to be missing.
        const int32_t e = evalTreeInt(function, node->next);
        return row != nullptr && row->intVar != nullptr && rowHasElement(row, e) ? row->intVar[e] : 0;
    }
    case EXPR_CHAR_LOCAL:
    case EXPR_CHAR_GLOBAL:
    case EXPR_CHAR_PARAM: {
        const ScriptVariable* v =
            operandVariable(function, letterOfKind(node->kind, EXPR_CHAR_LOCAL, EXPR_CHAR_GLOBAL), i);
        return textCharacter(v, evalTreeInt(function, node->next));
    }
    case EXPR_INT_FIELD_LOCAL:
    case EXPR_INT_FIELD_GLOBAL:
    case EXPR_INT_FIELD_PARAM: {
        const ScriptVariable* v =
            operandVariable(function, letterOfKind(node->kind, EXPR_INT_FIELD_LOCAL, EXPR_INT_FIELD_GLOBAL), i);
        const int32_t e = node->next != nullptr ? evalTreeInt(function, node->next) : 0;
        return structInt(function, v, e, node->member, 0);
    }
    case EXPR_INT_ARRAY_FIELD_LOCAL:
    case EXPR_INT_ARRAY_FIELD_GLOBAL:
    case EXPR_INT_ARRAY_FIELD_PARAM: {
        const ScriptVariable* v = operandVariable(
            function, letterOfKind(node->kind, EXPR_INT_ARRAY_FIELD_LOCAL, EXPR_INT_ARRAY_FIELD_GLOBAL), i);
        const int32_t e = node->next != nullptr ? evalTreeInt(function, node->next) : 0;
        const int32_t j = node->secondIndex != nullptr ? evalTreeInt(function, node->secondIndex) : 0;
        return structInt(function, v, e, node->member, j);
    }
    case EXPR_CHARS_FIELD_LOCAL:
    case EXPR_CHARS_FIELD_GLOBAL:
    case EXPR_CHARS_FIELD_PARAM: {
        const ScriptVariable* v = operandVariable(
            function, letterOfKind(node->kind, EXPR_CHARS_FIELD_LOCAL, EXPR_CHARS_FIELD_GLOBAL), i);
        const int32_t e = node->next != nullptr ? evalTreeInt(function, node->next) : 0;
        const int32_t j = node->secondIndex != nullptr ? evalTreeInt(function, node->secondIndex) : 0;
        return structCharacter(function, v, e, node->member, j);
    }
    case EXPR_SHIFT_LEFT:
    case EXPR_SHIFT_RIGHT: {
        const int32_t value = evalTreeInt(function, node->left);
        // The count is taken straight from the right node's index and never evaluated, so it has
        // to be a constant. Masking with 31 keeps the shift defined: a count of 33 shifts by 1.
        const int32_t count = node->right != nullptr ? node->right->index & 31 : 0;
        // The left shift goes through unsigned so that negative values and lost high bits wrap
        // instead of being undefined.
        return node->kind == EXPR_SHIFT_LEFT ? static_cast<int32_t>(static_cast<uint32_t>(value) << count)
                                             : value >> count;
    }
    case EXPR_STRING_FUNCTION:
        return stringFunction(function, node);
    case EXPR_HOST_INT:
        return hostInt(function, i);
    case EXPR_INT_CONST:
        return i;
    case EXPR_INT_LOCAL:
    case EXPR_INT_GLOBAL:
    case EXPR_INT_PARAM: {
        const ScriptVariable* v =
            operandVariable(function, letterOfKind(node->kind, EXPR_INT_LOCAL, EXPR_INT_GLOBAL), i);
        // Scalars come from the record's own value, while the element and field cases read its
        // data buffer.
        return v != nullptr ? v->intValue : 0;
    }
    case EXPR_INT_CONST_ROW: {
        const BuiltinRow* row = rowOf(function, i);
        return row != nullptr && row->intVar != nullptr ? *row->intVar : 0;
    }
    default:
        handled = false;
        return 0;
    }
}

// Values that both evaluators read as a float; `handled` is false for other kinds.
float commonFloat(CompiledFunction* function, const ExprNode* node, bool& handled)
{
    handled = true;
    const int32_t i = node->index;
    switch (node->kind) {
    case EXPR_FLOAT_ELEMENT_LOCAL:
    case EXPR_FLOAT_ELEMENT_GLOBAL:
    case EXPR_FLOAT_ELEMENT_PARAM: {
        const ScriptVariable* v = operandVariable(
            function, letterOfKind(node->kind, EXPR_FLOAT_ELEMENT_LOCAL, EXPR_FLOAT_ELEMENT_GLOBAL), i);
        return floatElement(v, evalTreeInt(function, node->next));
    }
    case EXPR_FLOAT_ELEMENT_ROW: {
        const BuiltinRow* row = rowOf(function, i);
        // Float elements still take an int subscript, so a float index expression is converted
        // before use.
        const int32_t e = evalTreeInt(function, node->next);
        return row != nullptr && row->floatVar != nullptr && rowHasElement(row, e) ? row->floatVar[e] : 0.0f;
    }
    case EXPR_FLOAT_FIELD_LOCAL:
    case EXPR_FLOAT_FIELD_GLOBAL:
    case EXPR_FLOAT_FIELD_PARAM: {
        const ScriptVariable* v = operandVariable(
            function, letterOfKind(node->kind, EXPR_FLOAT_FIELD_LOCAL, EXPR_FLOAT_FIELD_GLOBAL), i);
        const int32_t e = node->next != nullptr ? evalTreeInt(function, node->next) : 0;
        return structFloat(function, v, e, node->member, 0);
    }
    case EXPR_FLOAT_ARRAY_FIELD_LOCAL:
    case EXPR_FLOAT_ARRAY_FIELD_GLOBAL:
    case EXPR_FLOAT_ARRAY_FIELD_PARAM: {
        const ScriptVariable* v = operandVariable(
            function, letterOfKind(node->kind, EXPR_FLOAT_ARRAY_FIELD_LOCAL, EXPR_FLOAT_ARRAY_FIELD_GLOBAL), i);
        const int32_t e = node->next != nullptr ? evalTreeInt(function, node->next) : 0;
        const int32_t j = node->secondIndex != nullptr ? evalTreeInt(function, node->secondIndex) : 0;
        return structFloat(function, v, e, node->member, j);
    }
    case EXPR_HOST_FLOAT:
        return hostFloat(function, i);
    case EXPR_FLOAT_CONST:
        return node->floatConst;
    case EXPR_FLOAT_LOCAL:
    case EXPR_FLOAT_GLOBAL:
    case EXPR_FLOAT_PARAM: {
        const ScriptVariable* v =
            operandVariable(function, letterOfKind(node->kind, EXPR_FLOAT_LOCAL, EXPR_FLOAT_GLOBAL), i);
        return v != nullptr ? v->floatValue : 0.0f;
    }
    case EXPR_FLOAT_CONST_ROW: {
        const BuiltinRow* row = rowOf(function, i);
        return row != nullptr && row->floatVar != nullptr ? *row->floatVar : 0.0f;
    }
    default:
        handled = false;
        return 0.0f;
    }
}

}  // namespace

const char* treeEvalFailure()
{
    return failure;
}

void clearTreeEvalFailure()
{
    failure = nullptr;
}

namespace {

// Maths, element, member and row values: out of line, so the arithmetic nodes stay cheap.
[[gnu::noinline]] int32_t intOtherValue(CompiledFunction* function, const ExprNode* node)
{
    if (node->kind == EXPR_MATHS) {
        if (node->mathsRoutine == nullptr && node->text != nullptr) {
            if (node->text[0] == 'H') {
                return treePixelRead(function, node);
            }
            if (node->text[0] == 'U') {
                // Stays in ints, because a float cannot hold every int: 16777217 would come back
                // as 16777216.
                return absInt(evalTreeInt(function, node->next));
            }
        }
        return scriptFloatToInt(mathsValue(function, node));
    }
    bool handled = false;
    const int32_t value = commonInt(function, node, handled);
    if (handled) {
        return value;
    }
    // Reached only for kinds commonInt declined. A kind neither reader knows evaluates to 0
    // without recording a failure.
    const float f = commonFloat(function, node, handled);
    return handled ? scriptFloatToInt(f) : 0;
}

// The nodes below leaves: kept out of line, so a leaf costs its evaluator no register saves.
[[gnu::noinline]] int32_t intNodeValue(CompiledFunction* function, const ExprNode* node)
{
    switch (node->kind) {
    case EXPR_ADD:
    case EXPR_SUB:
    case EXPR_MUL:
    case EXPR_DIV:
        // Arithmetic with float parts is computed in float and truncated once, as an int
        // assignment takes it; only int-valued arithmetic wraps in ints.
        if (node->valueKind == EXPR_VALUE_FLOAT_PARTS) {
            // Adding 1.5 and 1.5 this way gives 3, whereas converting each operand first would
            // give 2. Passing the same node on cannot loop, since the float evaluator computes
            // these four kinds itself.
            return scriptFloatToInt(evalTreeFloat(function, node));
        }
        break;
    default:
        break;
    }
    switch (node->kind) {
    case EXPR_ADD: {
        // The left value is stored first because C++ leaves the order of function arguments open,
        // and calls in the operands must run left to right. The cases below do the same.
        const int32_t l = evalTreeInt(function, node->left);
        return treeWrapAdd(l, evalTreeInt(function, node->right));
    }
    case EXPR_SUB:
        // The common two-operand difference skips the loop; chainValue would give the same result.
        if (node->next == nullptr) {
            const int32_t l = evalTreeInt(function, node->left);
            return treeWrapSub(l, evalTreeInt(function, node->right));
        }
        return chainValue<int32_t>(function, node, evalTreeInt, treeWrapSub, treeWrapAdd);
    case EXPR_MUL: {
        const int32_t l = evalTreeInt(function, node->left);
        return treeWrapMul(l, evalTreeInt(function, node->right));
    }
    case EXPR_DIV: {
        const int32_t l = evalTreeInt(function, node->left);
        return treeDivideInts(l, evalTreeInt(function, node->right));
    }
    case EXPR_REM: {
        const int32_t l = evalTreeInt(function, node->left);
        return treeRemainderInts(l, evalTreeInt(function, node->right));
    }
    case EXPR_CALL:
    case EXPR_SELF_CALL:
        // Every call in an int context goes to the int hook, whatever the node's valueKind; only
        // the float side chooses between the hooks.
        return callInt(function, node);
    default:
        return intOtherValue(function, node);
    }
}

[[gnu::noinline]] float floatOtherValue(CompiledFunction* function, const ExprNode* node)
{
    if (node->kind == EXPR_MATHS) {
        if (node->mathsRoutine == nullptr && node->text != nullptr) {
            if (node->text[0] == 'H') {
                return static_cast<float>(treePixelRead(function, node));
            }
            if (node->text[0] == 'U') {
                // Keeps the fraction: an operand of -2.7 gives 2.7 here, but 2 through the int
                // evaluator.
                return std::fabs(evalTreeFloat(function, node->next));
            }
        }
        return mathsValue(function, node);
    }
    // Mirrors intOtherValue with the readers in the opposite order. Each kind is handled by just
    // one of them, so the order affects cost and not the result.
    bool handled = false;
    const float value = commonFloat(function, node, handled);
    if (handled) {
        return value;
    }
    const int32_t i = commonInt(function, node, handled);
    return handled ? static_cast<float>(i) : 0.0f;
}

// The evaluator that was called decides the arithmetic, not the operands: 7 / 2 over int operands
// is divided as floats and gives 3.5 here, while evalTreeInt hands 7 and 2 to treeDivideInts.
[[gnu::noinline]] float floatNodeValue(CompiledFunction* function, const ExprNode* node)
{
    switch (node->kind) {
    case EXPR_ADD: {
        const float l = evalTreeFloat(function, node->left);
        return l + evalTreeFloat(function, node->right);
    }
    case EXPR_SUB:
        return chainValue<float>(
            function, node, evalTreeFloat, [](float a, float b) { return a - b; },
            [](float a, float b) { return a + b; });
    case EXPR_MUL: {
        const float l = evalTreeFloat(function, node->left);
        return l * evalTreeFloat(function, node->right);
    }
    case EXPR_DIV: {
        const float l = evalTreeFloat(function, node->left);
        return l / evalTreeFloat(function, node->right);
    }
    case EXPR_REM: {
        // The remainder is defined on ints, so both operands are converted first: 7.9 and 4.2 are
        // taken as 7 and 4.
        const int32_t l = scriptFloatToInt(evalTreeFloat(function, node->left));
        return static_cast<float>(treeRemainderInts(l, scriptFloatToInt(evalTreeFloat(function, node->right))));
    }
    case EXPR_CALL:
    case EXPR_SELF_CALL:
        // An int function's value is its int result wherever it is used.
        if (node->valueKind == EXPR_VALUE_INT) {
            return static_cast<float>(callInt(function, node));
        }
        return callFloat(function, node);
    default:
        return floatOtherValue(function, node);
    }
}

}  // namespace

int32_t evalTreeInt(CompiledFunction* function, const ExprNode* node)
{
    // A missing subtree counts as 0, which lets callers pass optional children such as a subscript
    // without testing them. A null function gives 0 even for a leaf.
    if (node == nullptr || function == nullptr) {
        return 0;
    }
    // Leaves are read through their pointer on every evaluation, so a tree sees the current value
    // without being rebuilt, and the storage must outlive the tree. If both pointers are set, the
    // int one wins, here and in evalTreeFloat.
    if (node->intLeaf != nullptr) {
        return *node->intLeaf;
    }
    if (node->floatLeaf != nullptr) {
        return scriptFloatToInt(*node->floatLeaf);
    }
    return intNodeValue(function, node);
}

float evalTreeFloat(CompiledFunction* function, const ExprNode* node)
{
    if (node == nullptr || function == nullptr) {
        return 0.0f;
    }
    if (node->intLeaf != nullptr) {
        // Ints beyond 2^24 in magnitude may be rounded by this conversion.
        return static_cast<float>(*node->intLeaf);
    }
    if (node->floatLeaf != nullptr) {
        return *node->floatLeaf;
    }
    return floatNodeValue(function, node);
}
