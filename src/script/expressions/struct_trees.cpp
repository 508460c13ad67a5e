/*
 * Compiles assignments of struct values into trees and runs them. generateStructAssignment
 * translates both sides to coded text, builds the value tree with TreeBuilder, checks that the
 * value kinds of the two sides agree and hangs the store target on the line; runStructAssignment
 * later evaluates the value tree and passes the result to storeStructValue. Scalar parts are
 * handed to the scalar tree builder and hang below struct nodes. Intermediate values live in a
 * StructPool, which is reset before each evaluation, so a result has to be stored before its pool
 * is used again.
 */
#include "script/expressions/struct_trees.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "script/compile/compile_errors.h"
#include "script/compile/const_expr.h"
#include "script/compile/struct_type.h"
#include "script/compile/text_scanners.h"
#include "script/expressions/call_translate.h"
#include "script/expressions/coded_walk.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_operands.h"
#include "script/expressions/expr_translate.h"
#include "script/expressions/expr_tree.h"
#include "script/run/coded_eval.h"
#include "script/run/runtime_error.h"
#include "script/run/stores.h"
#include "script/run/tree_eval.h"
#include "script/script_records.h"

namespace {

// Builders recurse once per operator and nesting level; deeper texts are refused.
constexpr int32_t MAX_STRUCT_BUILD_NESTING = 600;

// The first "+" or "-" at depth 0 in [from, end) that is an operator, not a sign (a sign stands at
// `from` or right after another operator). -1 when none.
int32_t structFirstAdditive(const char* text, int32_t from, int32_t end)
{
    int32_t found = -1;
    // Starts true so that a sign at `from` is not taken for an operator: "-a+b" gives 2, and
    // "a*-b" gives -1.
    bool afterOperator = true;
    walkCoded(text, from, end - from, [&](int32_t i, int32_t depth) {
        const char c = text[i];
        if (depth != 0) {
            // Characters inside a group clear the flag, so the "-" in "(a)-b" counts as an
            // operator.
            afterOperator = false;
            return false;
        }
        if ((c == '+' || c == '-') && !afterOperator) {
            found = i;
            return true;
        }
        // Token markers are excluded: a "+" or "-" after one is not a sign.
        afterOperator = isOperatorChar(c) && !srcIsTokenMarker(c);
        return false;
    });
    return found;
}

// The last of "*", "/", "#", "^", "|" at depth 0 (operators of one level group from the left), or -1.
int32_t structLastProduct(const char* text, int32_t start, int32_t end)
{
    int32_t found = -1;
    walkCoded(text, start, end - start, [&](int32_t i, int32_t depth) {
        const char c = text[i];
        if (depth == 0 && (c == '*' || c == '/' || c == '#' || c == '^' || c == '|')) {
            // The walk goes on after a hit so that the last one stays: "a/b*c" gives 3, which
            // makes the tree (a/b)*c.
            found = i;
        }
        return false;
    });
    return found;
}

ExprNode* node(uint8_t kind)
{
    ExprNode* n = createExprNode();
    n->kind = kind;
    return n;
}

// Prepares the tree as a root of its own, at depth 0. The caller owns the result; null means that
// the build failed.
ExprNode* preparedScalar(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    ExprNode* tree = buildExprTree(function, text, start, length);
    if (tree != nullptr) {
        prepareExprTree(function, 0, tree);
    }
    return tree;
}

// Recursive builder for one text. The first failure clears ok_, after which every further build
// call returns null at once, so the unwinding adds no follow-up errors. The tree may then be
// incomplete, and the caller has to test ok() and release what it got.
class TreeBuilder {
public:
    TreeBuilder(CompiledFunction* function, const char* text) : f_(function), text_(text) {}

    ExprNode* build(int32_t start, int32_t length);
    bool ok() const { return ok_; }

private:
    ExprNode* fail(int32_t start, int32_t length);
    ExprNode* scalar(int32_t start, int32_t length);
    ExprNode* chain(int32_t start, int32_t minus, int32_t end);
    ExprNode* operand(int32_t start, int32_t length);
    ExprNode* variable(int32_t start, int32_t length);

    CompiledFunction* f_;
    // Borrowed, not copied: the text must outlive the builder.
    const char* text_;
    bool ok_ = true;
    // The current recursion depth, not a count of operators: each finished build call takes its
    // step back.
    int32_t nesting_ = 0;
};

// Reports the span as an unknown operand and returns null, so that callers can return its result
// directly. An empty or negative length is reported as an empty operand.
ExprNode* TreeBuilder::fail(int32_t start, int32_t length)
{
    const std::string operand(text_ + start, static_cast<size_t>(length > 0 ? length : 0));
    reportCompileError(suggestVariableName(f_, UNKNOWN_OPERAND_MESSAGE, operand.c_str()), operand.c_str());
    ok_ = false;
    return nullptr;
}

// Wraps a scalar tree in a struct node, with the tree on `right`. On failure it only clears ok_
// and adds no message of its own.
ExprNode* TreeBuilder::scalar(int32_t start, int32_t length)
{
    ExprNode* tree = preparedScalar(f_, text_, start, length);
    if (tree == nullptr) {
        ok_ = false;
        return nullptr;
    }
    ExprNode* n = node(STRUCT_NODE_SCALAR);
    n->right = tree;
    return n;
}

// Splits at the loosest operator first: an additive one, then a product, then a leading minus;
// what remains is a single operand. "a+b*c" becomes an add node with "a" on the left and the
// product on the right.
ExprNode* TreeBuilder::build(int32_t start, int32_t length)
{
    if (!ok_) {
        return nullptr;
    }
    // Reached when an operator lacks an operand, as the right side of "a*" does.
    if (length <= 0) {
        return fail(start, 0);
    }
    if (++nesting_ > MAX_STRUCT_BUILD_NESTING) {
        reportCompileError(TEXT_TOO_LONG_MESSAGE, "");
        ok_ = false;
        return nullptr;
    }
    // Each call removes one pair, so "((a))" takes two rounds. "()" ends with length 0, which is
    // why the length is tested again below.
    while (stripSpanParens(text_, &start, &length)) {
    }
    ExprNode* result = nullptr;
    const int32_t end = start + length;
    const int32_t additive = length > 0 ? structFirstAdditive(text_, start, end) : -1;
    const int32_t product = additive < 0 && length > 0 ? structLastProduct(text_, start, end) : -1;
    if (length <= 0) {
        result = fail(start, 0);
    } else if (additive >= 0 && text_[additive] == '-') {
        // A subtraction cannot simply be split at its first "-": the right side would be built as
        // a unit and 9-4-3 would give 9-(4-3) = 8 instead of 2.
        result = chain(start, additive, end);
    } else if (additive >= 0) {
        // Splitting at the first "+" keeps the value even if a "-" follows: 1+5-2 is built as
        // 1+(5-2), which is 4 either way.
        result = node(STRUCT_NODE_ADD);
        result->left = build(start, additive - start);
        result->right = build(additive + 1, end - additive - 1);
    } else if (product >= 0 && text_[product] == '#') {
        // The whole span goes over, not just the two sides. In "a#b*c" the last product is "*", so
        // only "a#b" on its left takes this path.
        result = scalar(start, length);  // a remainder is taken of scalars only
    } else if (product >= 0) {
        const char c = text_[product];
        // "#" was handled above, so the remaining operator in the last case is "|".
        result = node(c == '*' ? STRUCT_NODE_MUL : c == '/' ? STRUCT_NODE_DIV : c == '^' ? STRUCT_NODE_CROSS
                                                                                        : STRUCT_NODE_DOT);
        // The split is at the last operator, so all earlier ones end up on the left: 24/4/2
        // becomes (24/4)/2 = 3, not 24/(4/2) = 12.
        result->right = build(product + 1, end - product - 1);
        result->left = build(start, product - start);
    } else if (text_[start] == '-' && !isSignedNumberText(text_, start, length)) {
        // A leading minus: the scalar -1 times the rest.
        result = node(STRUCT_NODE_MUL);
        ExprNode* minusOne = node(STRUCT_NODE_SCALAR);
        minusOne->right = node(EXPR_INT_CONST);
        // An integer constant node holds its value in `index`. A signed number such as "-5" does
        // not come here; it goes to operand() as one scalar.
        minusOne->right->index = -1;
        result->left = minusOne;
        result->right = build(start + 1, length - 1);
    } else {
        result = operand(start, length);
    }
    --nesting_;
    return result;
}

// Builds "a-b-c+d" as a list linked by `next`. Each link keeps its operand on `left` and its kind
// is the operator that follows that operand: SUB with a, SUB with b, ADD with c. Only the last
// link has a `right`, here d. For plain "a-b" the head is the last link, with b on its right.
ExprNode* TreeBuilder::chain(int32_t start, int32_t minus, int32_t end)
{
    ExprNode* head = node(STRUCT_NODE_SUB);
    head->left = build(start, minus - start);
    ExprNode* link = head;
    int32_t segment = minus + 1;
    // A failed operand clears ok_ and ends the loop; the links made so far stay reachable from
    // head, so the caller can release them.
    while (ok_) {
        const int32_t next = structFirstAdditive(text_, segment, end);
        if (next < 0) {
            link->right = build(segment, end - segment);
            break;
        }
        ExprNode* step = node(text_[next] == '-' ? STRUCT_NODE_SUB : STRUCT_NODE_ADD);
        step->left = build(segment, next - segment);
        link->next = step;
        link = step;
        // After a "+" the rest can be built as an ordinary tree, because adding it as a unit keeps
        // the value: 9-4+3-2 is (9-4)+(3-2) = 6.
        if (step->kind == STRUCT_NODE_ADD) {
            step->right = build(next + 1, end - next - 1);
            break;
        }
        segment = next + 1;
    }
    return head;
}

// Chooses by the first byte of the span, so the span must not be empty; build() sees to that.
ExprNode* TreeBuilder::operand(int32_t start, int32_t length)
{
    const char c = text_[start];
    switch (c) {
    case 'V':
    case 'G':
    case 'P':
        return variable(start, length);
    case 'T':
    case 'C': {
        ExprNode* n = scalar(start, length);
        if (n != nullptr) {
            // The scalar node is kept but relabelled, and the row or host number is put beside the
            // tree. The number byte is used as it is for "T" and less 128 for "C": after "C", byte
            // 133 gives 5. A lone letter gives -1.
            n->kind = c == 'T' ? STRUCT_NODE_CONST_ROW : STRUCT_NODE_HOST;
            n->index = length >= 2 ? static_cast<uint8_t>(text_[start + 1]) - (c == 'T' ? 0 : 128) : -1;
        }
        return n;
    }
    case 'F':
    case 'X':
    case 'H':
        return scalar(start, length);
    default:
        break;
    }
    if (isMathsLetter(c) || isSignedNumberText(text_, start, length)) {
        return scalar(start, length);
    }
    return fail(start, length);
}

// Makes the node for a local, global or parameter reference. The variable's kind, a member and an
// index together choose the node kind, and index expressions become scalar trees of their own.
ExprNode* TreeBuilder::variable(int32_t start, int32_t length)
{
    CodedRefParts parts;
    if (!parseCodedRef(text_, start, length, &parts)) {
        return fail(start, length);
    }
    ScriptVariable* v = operandVariable(f_, parts.letter, parts.number);
    if (v == nullptr) {
        return fail(start, length);
    }
    // Added to the local kind to reach the global and parameter kinds, so in the enum each such
    // trio has to stay consecutive in the order local, global, parameter.
    const int32_t group = parts.letter == 'V' ? 0 : parts.letter == 'G' ? 1 : 2;
    const bool hasIndex = parts.indexStart >= 0;
    ExprNode* n = node(STRUCT_NODE_LOCAL + group);
    n->index = parts.number;
    bool scalarOperand = false;
    switch (v->kind) {
    case VAR_INT:
        n->kind = STRUCT_NODE_INT + group;
        scalarOperand = true;
        break;
    case VAR_FLOAT:
        n->kind = STRUCT_NODE_FLOAT + group;
        scalarOperand = true;
        break;
    case VAR_INT_ARRAY:
    case VAR_FLOAT_ARRAY:
        // An array without an index keeps the plain variable kind and is not treated as a scalar.
        if (hasIndex) {
            n->kind = (v->kind == VAR_INT_ARRAY ? STRUCT_NODE_INT_ARRAY : STRUCT_NODE_FLOAT_ARRAY) + group;
            scalarOperand = true;
        }
        break;
    case VAR_STRUCT:
        // A member takes precedence over an index: for an element's member the node is a member
        // node, and the index still goes into `next` below.
        if (parts.member >= 0) {
            n->kind = STRUCT_NODE_MEMBER + group;
            n->member = parts.member;
        } else if (hasIndex) {
            n->kind = STRUCT_NODE_ELEMENT + group;
        } else if (group < 2 && v->structType >= STRUCT_VECTOR && v->structType <= STRUCT_PIXEL) {
            static constexpr uint8_t WHOLE[3][2] = {{STRUCT_NODE_VECTOR_LOCAL, STRUCT_NODE_VECTOR_GLOBAL},
                                                    {STRUCT_NODE_MATRIX_LOCAL, STRUCT_NODE_MATRIX_GLOBAL},
                                                    {STRUCT_NODE_PIXEL_LOCAL, STRUCT_NODE_PIXEL_GLOBAL}};
            // The type number is the row, so vector, matrix and pixel must keep the numbers 0, 1
            // and 2.
            n->kind = WHOLE[v->structType][group];
        } else {
            n->kind = STRUCT_NODE_STRUCT + group;
        }
        break;
    default:
        break;
    }
    if (scalarOperand) {
        // Scalar operands are read by the scalar evaluator, checks included.
        n->right = preparedScalar(f_, text_, start, length);
        if (n->right == nullptr) {
            freeExprTree(n);
            ok_ = false;
            return nullptr;
        }
        return n;
    }
    // The variable's index goes into `next` and the member's own index into `secondIndex`, so both
    // can be present on one node.
    if (hasIndex) {
        n->next = preparedScalar(f_, text_, parts.indexStart, parts.indexLength);
    }
    if (parts.subStart >= 0) {
        n->secondIndex = preparedScalar(f_, text_, parts.subStart, parts.subLength);
    }
    if ((hasIndex && n->next == nullptr) || (parts.subStart >= 0 && n->secondIndex == nullptr)) {
        freeExprTree(n);
        ok_ = false;
        return nullptr;
    }
    return n;
}

// What a store kind writes: the variable's code letter, the value kind and whether an element
// index applies.
struct StoreShape {
    char letter;
    uint8_t value;
    bool element;
};

// The one table of store kinds. storeKindOf searches it backwards and storeStructValue reads it
// forwards, so building and running agree as long as both go through it.
StoreShape shapeOf(uint8_t kind)
{
    switch (kind) {
    case STRUCT_STORE_SCALAR_LOCAL: return {'V', STRUCT_VALUE_FLOAT, false};
    case STRUCT_STORE_SCALAR_GLOBAL: return {'G', STRUCT_VALUE_FLOAT, false};
    case STRUCT_STORE_SCALAR_PARAM: return {'P', STRUCT_VALUE_FLOAT, false};
    case STRUCT_STORE_VECTOR_LOCAL: return {'V', STRUCT_VALUE_VECTOR, false};
    case STRUCT_STORE_VECTOR_GLOBAL: return {'G', STRUCT_VALUE_VECTOR, false};
    case STRUCT_STORE_VECTOR_LOCAL_ELEMENT: return {'V', STRUCT_VALUE_VECTOR, true};
    case STRUCT_STORE_VECTOR_GLOBAL_ELEMENT: return {'G', STRUCT_VALUE_VECTOR, true};
    case STRUCT_STORE_VECTOR_PARAM: return {'P', STRUCT_VALUE_VECTOR, false};
    case STRUCT_STORE_MATRIX_LOCAL: return {'V', STRUCT_VALUE_MATRIX, false};
    case STRUCT_STORE_MATRIX_GLOBAL: return {'G', STRUCT_VALUE_MATRIX, false};
    case STRUCT_STORE_MATRIX_LOCAL_ELEMENT: return {'V', STRUCT_VALUE_MATRIX, true};
    case STRUCT_STORE_MATRIX_GLOBAL_ELEMENT: return {'G', STRUCT_VALUE_MATRIX, true};
    case STRUCT_STORE_MATRIX_PARAM: return {'P', STRUCT_VALUE_MATRIX, false};
    case STRUCT_STORE_PIXEL_LOCAL: return {'V', STRUCT_VALUE_PIXEL, false};
    case STRUCT_STORE_PIXEL_GLOBAL: return {'G', STRUCT_VALUE_PIXEL, false};
    case STRUCT_STORE_PIXEL_LOCAL_ELEMENT: return {'V', STRUCT_VALUE_PIXEL, true};
    case STRUCT_STORE_PIXEL_GLOBAL_ELEMENT: return {'G', STRUCT_VALUE_PIXEL, true};
    case STRUCT_STORE_PIXEL_PARAM: return {'P', STRUCT_VALUE_PIXEL, false};
    default: return {'\0', STRUCT_VALUE_NONE, false};
    }
}

uint8_t storeKindOf(char letter, uint8_t value, bool element)
{
    // Only kinds numbered between these two are found, so a new store kind has to lie within that
    // range.
    for (uint8_t kind = STRUCT_STORE_SCALAR_LOCAL; kind <= STRUCT_STORE_MATRIX_PARAM; ++kind) {
        const StoreShape shape = shapeOf(kind);
        // Parameter kinds have no element variant, so for "P" the element flag is ignored: "P",
        // vector, true gives STRUCT_STORE_VECTOR_PARAM.
        if (shape.letter == letter && shape.value == value && (shape.element == element || letter == 'P')) {
            return kind;
        }
    }
    return EXPR_KIND_UNSET;
}

// Meant for vector, matrix and pixel values only: any kind other than matrix or pixel counts as
// the three words of a vector.
int32_t wordsOf(uint8_t valueKind)
{
    return valueKind == STRUCT_VALUE_MATRIX ? 16 : valueKind == STRUCT_VALUE_PIXEL ? 2 : 3;
}

size_t listedErrors()
{
    return compileErrorList().messages.size();
}

// `slot` must be null or come from malloc, because the old text is freed here. If the allocation
// fails, the slot becomes null rather than keeping the old text.
void replaceText(char*& slot, const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text.c_str(), text.size() + 1);
    }
    std::free(slot);
    slot = copy;
}

void evaluateAndStore(SourceLine* line, StructPool& pool)
{
    // Starts the pool afresh; anything still held in it from an earlier evaluation is given up.
    pool.used = 0;
    pool.overflow = false;
    const StructValue value = evalStructValue(line->ownerFunction, line->tree, pool);
    storeStructValue(line->ownerFunction, line->tree3, value);
}

}  // namespace

// The span is clipped to the text: for "abc" with start 2 and length 10, the length becomes 1. A
// span left empty is reported as an unknown operand.
ExprNode* buildStructTree(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    if (text == nullptr || start < 0) {
        return nullptr;
    }
    const auto size = static_cast<int32_t>(std::strlen(text));
    if (start > size) {
        start = size;
    }
    if (length > size - start) {
        length = size - start;
    }
    TreeBuilder builder(function, text);
    ExprNode* tree = builder.build(start, length);
    if (!builder.ok()) {
        // The builder can leave a partial tree after an error; callers of this function get a
        // complete tree or null.
        freeExprTree(tree);
        return nullptr;
    }
    return tree;
}

// Makes the node that says where the value goes; the kind of the value, not only the variable's
// type, selects the store kind. It reports nothing itself when it refuses a target, so the caller
// has to.
ExprNode* buildStoreTarget(CompiledFunction* function, const char* target, const ExprNode* valueTree)
{
    if (target == nullptr) {
        return nullptr;
    }
    const auto pool = std::make_unique<StructPool>();
    const uint8_t value = structValueKind(function, valueTree, *pool).kind;
    CodedRefParts parts;
    const auto length = static_cast<int32_t>(std::strlen(target));
    if (!parseCodedRef(target, 0, length, &parts) ||
        (parts.letter != 'V' && parts.letter != 'G' && parts.letter != 'P')) {
        return nullptr;
    }
    ScriptVariable* v = operandVariable(function, parts.letter, parts.number);
    if (v == nullptr) {
        return nullptr;
    }
    const bool hasIndex = parts.indexStart >= 0;
    const bool hasMember = parts.member >= 0;
    ExprNode* n = createExprNode();
    n->index = parts.number;
    if (value == STRUCT_VALUE_FLOAT) {
        if (!hasIndex && !hasMember && (v->kind == VAR_INT || v->kind == VAR_FLOAT)) {
            n->kind = storeKindOf(parts.letter, STRUCT_VALUE_FLOAT, false);
            return n;
        }
        // An element or member takes the float through the general store.
        n->kind = STRUCT_STORE_SCALAR_PLACE;
        // The target is prepared like a readable scalar expression; at run time storeFloatToTarget
        // uses that tree as the place to write to.
        n->right = preparedScalar(function, target, 0, length);
        if (n->right == nullptr) {
            freeExprTree(n);
            return nullptr;
        }
        return n;
    }
    const StructType* type = operandStructType(function, v);
    if (v->kind != VAR_STRUCT || type == nullptr || value == STRUCT_VALUE_NONE) {
        freeExprTree(n);
        return nullptr;
    }
    n->kind = storeKindOf(parts.letter, value, hasIndex);
    if (hasMember) {
        if (parts.member >= type->count || parts.member >= STRUCT_FIELD_CAPACITY) {
            freeExprTree(n);
            return nullptr;
        }
        // `member` holds the field's word offset here, not its number as in the value trees, so
        // storeStructValue can add it directly.
        n->member = type->offsetWords[parts.member];
    }
    if (hasIndex && parts.letter != 'P') {
        n->next = preparedScalar(function, target, parts.indexStart, parts.indexLength);
        if (n->next == nullptr) {
            freeExprTree(n);
            return nullptr;
        }
    }
    return n;
}

// A kind that does not fit the target, or a variable that is not found, leaves everything
// unchanged without a message; only a span outside the storage is reported.
void storeStructValue(CompiledFunction* function, const ExprNode* target, const StructValue& value)
{
    if (function == nullptr || target == nullptr) {
        return;
    }
    if (target->kind == STRUCT_STORE_SCALAR_PLACE) {
        if (value.kind == STRUCT_VALUE_FLOAT) {
            storeFloatToTarget(function, value.scalar, target->right);
        }
        return;
    }
    const StoreShape shape = shapeOf(target->kind);
    ScriptVariable* v = operandVariable(function, shape.letter, target->index);
    if (v == nullptr || value.kind != shape.value) {
        return;
    }
    if (shape.value == STRUCT_VALUE_FLOAT) {
        // Both representations are written whatever the variable's declared kind, so a read as int
        // and a read as float agree.
        v->floatValue = value.scalar;
        v->intValue = scriptFloatToInt(value.scalar);
        return;
    }
    if (value.words == nullptr) {
        return;
    }
    const StructStorage storage = structStorageOf(function, v, shape.letter == 'P');
    if (storage.type == nullptr) {
        return;
    }
    const int64_t element = shape.element && target->next != nullptr ? evalTreeInt(function, target->next) : 0;
    const int32_t n = wordsOf(shape.value);
    // The position is counted in floats. With 24-byte elements, element 2 and a member at word 3,
    // it is 3 + 2*6 = 15. The sum is 64-bit, so a large index cannot wrap round into the valid
    // range.
    float* words = structStorageSpan(storage, target->member + element * (storage.type->sizeBytes / 4), n);
    if (words == nullptr) {
        reportIndexOutOfBounds();
        return;
    }
    // Source and destination may overlap when a value comes from the variable being assigned,
    // hence memmove.
    std::memmove(words, value.words, static_cast<size_t>(n) * sizeof(float));
}

// Gives the address of the member's first word inside the variable's storage, or null. Only that
// one word is checked against the storage, so code that touches more words must make sure of the
// rest itself.
float* memberDataAddress(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    CodedRefParts parts;
    if (function == nullptr || text == nullptr || !parseCodedRef(text, start, length, &parts) ||
        (parts.letter != 'V' && parts.letter != 'G' && parts.letter != 'P') || parts.member < 0) {
        return nullptr;
    }
    ScriptVariable* v = operandVariable(function, parts.letter, parts.number);
    if (v == nullptr || v->kind != VAR_STRUCT) {
        return nullptr;
    }
    const int32_t element = parts.indexStart >= 0 ? evalCodedText(function, text, parts.indexStart, parts.indexLength) : 0;
    const StructStorage storage = structStorageOf(function, v, parts.letter == 'P');
    if (element < 0 || storage.type == nullptr || parts.member >= storage.type->count ||
        parts.member >= STRUCT_FIELD_CAPACITY) {
        return nullptr;
    }
    const int64_t word =
        static_cast<int64_t>(element) * (storage.type->sizeBytes / 4) + storage.type->offsetWords[parts.member];
    return structStorageSpan(storage, word, 1);
}

// False only when the two sides are of different kinds. Other errors are listed and return true,
// with tree or tree3 left null so that the line does nothing when run.
bool generateStructAssignment(CompiledFunction* function, SourceLine& line, const std::string& op,
                              const std::string& target, const std::string& value)
{
    std::string whole = value;
    if (op == "+=" || op == "-=" || op == "*=" || op == "/=") {
        // The parentheses keep each side together: "a /= b+c" becomes "(a)/(b+c)", where bare text
        // would divide by b alone.
        whole = "(" + target + ")" + op[0] + "(" + value + ")";
    }
    replaceText(line.expression, "=");
    // Translation errors show up as growth of the error list, so the count is taken before both
    // sides are translated.
    const size_t errorsBefore = listedErrors();
    const uint8_t saved = function->structOperandAllowed;
    function->structOperandAllowed = 1;
    const std::string operand = translateExpression(function, target.c_str());
    const std::string coded = translateExpression(function, whole.c_str());
    function->structOperandAllowed = saved;
    replaceText(line.operand, operand);
    replaceText(line.value, coded);
    if (listedErrors() != errorsBefore) {
        return true;
    }
    // For these lines, elementWords carries the length of the coded value text.
    line.elementWords = static_cast<int32_t>(coded.size());
    line.tree = buildStructTree(function, coded.c_str(), 0, static_cast<int32_t>(coded.size()));
    if (line.tree == nullptr) {
        return true;
    }
    // The target is built as a value too, just to learn its kind; this tree is released below and
    // the real store target is made last.
    ExprNode* targetTree = buildStructTree(function, operand.c_str(), 0, static_cast<int32_t>(operand.size()));
    if (targetTree == nullptr) {
        freeExprTree(line.tree);
        line.tree = nullptr;
        return true;
    }
    const auto pool = std::make_unique<StructPool>();
    const uint8_t valueKind = structValueKind(function, line.tree, *pool).kind;
    // Read before the pool is used again for the target, so it describes the value alone.
    const bool overflow = pool->overflow;
    pool->used = 0;
    const uint8_t targetKind = structValueKind(function, targetTree, *pool).kind;
    freeExprTree(targetTree);
    // Tested before the kinds are compared, so a value too big for the pool is reported as that
    // and not as a mismatch.
    if (overflow) {
        reportCompileError(STRUCT_POOL_MESSAGE, target.c_str());
        freeExprTree(line.tree);
        line.tree = nullptr;
        return true;
    }
    if (valueKind != targetKind) {
        reportCompileError(STRUCT_UNMATCHING_MESSAGE, target.c_str());
        freeScratchTexts(&function->scratch);  // generation stops before the line's own release
        return false;
    }
    line.tree3 = buildStoreTarget(function, operand.c_str(), line.tree);
    if (line.tree3 == nullptr) {
        reportCompileError(suggestVariableName(function, UNKNOWN_OPERAND_MESSAGE, target.c_str()), target.c_str());
    }
    return true;
}

void runStructAssignment(SourceLine* line)
{
    // A line whose generation failed lacks one of its trees and is skipped.
    if (line == nullptr || line->ownerFunction == nullptr || line->tree == nullptr || line->tree3 == nullptr) {
        return;
    }
    // One pool per thread; an assignment run while another is evaluated (a call inside the value)
    // takes a pool of its own.
    thread_local StructPool threadPool;
    thread_local bool threadPoolBusy = false;
    // An inner run must not take the thread's pool: resetting it would let the inner value
    // overwrite intermediate results the outer evaluation still needs.
    if (!threadPoolBusy) {
        threadPoolBusy = true;
        evaluateAndStore(line, threadPool);
        threadPoolBusy = false;
        return;
    }
    const auto nested = std::make_unique<StructPool>();
    evaluateAndStore(line, *nested);
}
