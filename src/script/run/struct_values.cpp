/*
 * Evaluates expression trees whose values are vectors, matrices, pixels or floats. Both entry
 * points run the same recursive Walk, which turns leaves into StructValues and passes operand
 * pairs to the arithmetic functions; one reads real data, the other uses zeros to learn only the
 * kind of the result. A value with words merely points at them, in variable storage, the caller's
 * pool or a constant zero block, so it must not outlive them. Operand kinds without a rule mostly
 * give a default StructValue.
 */
#include "script/run/struct_values.h"

#include <cstring>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"
#include "script/compile/struct_type.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_operands.h"
#include "script/run/stores.h"
#include "script/run/tree_eval.h"
#include "script/script_records.h"

namespace {

// Operand data of the kind-only walk, and of reads outside a variable.
constexpr float ZERO_WORDS[16] = {};

// Nesting of struct-value trees beyond which a node gives no value (script texts cannot exhaust the stack).
constexpr int32_t STRUCT_EVAL_DEPTH_LIMIT = 600;

StructValue scalarValue(float f)
{
    StructValue v;
    v.kind = STRUCT_VALUE_FLOAT;
    v.scalar = f;
    return v;
}

// Keeps the pointer and copies nothing, so the words must stay alive and unchanged while the value
// is in use.
StructValue wordsValue(uint8_t kind, const float* words)
{
    StructValue v;
    v.kind = kind;
    v.words = words;
    return v;
}

// For kinds with words it also requires a pointer, so after a true result the words may be read
// without another test.
bool is(const StructValue& v, uint8_t kind)
{
    return v.kind == kind && (kind == STRUCT_VALUE_FLOAT || v.words != nullptr);
}

Vec3 vec3Of(const StructValue& v)
{
    return Vec3{v.words[0], v.words[1], v.words[2]};
}

// Component-wise f(l, r) over n words into the pool.
template <typename F>
StructValue componentWise(StructPool& pool, uint8_t kind, int32_t n, const float* l, const float* r, F f)
{
    float* out = structPoolTake(pool, n);
    for (int32_t i = 0; i < n; ++i) {
        out[i] = f(l[i], r[i]);
    }
    return wordsValue(kind, out);
}

// f(word, s) for every word of a vector or pixel and one float.
template <typename F>
StructValue withScalar(StructPool& pool, const StructValue& v, float s, F f)
{
    // f receives the word first and the float second, whichever side the float stood on. An
    // operator where order matters has to swap them inside f, as structDivide does.
    const int32_t n = v.kind == STRUCT_VALUE_PIXEL ? 2 : 3;
    float* out = structPoolTake(pool, n);
    for (int32_t i = 0; i < n; ++i) {
        out[i] = f(v.words[i], s);
    }
    return wordsValue(v.kind, out);
}

bool isVectorOrPixel(const StructValue& v)
{
    return is(v, STRUCT_VALUE_VECTOR) || is(v, STRUCT_VALUE_PIXEL);
}

// A vector times a matrix (the same in both orders): the matrix's rows are (m0 m1 m2 m3), ...
StructValue transformPoint(StructPool& pool, const float* m, const float* p)
{
    float* out = structPoolTake(pool, 3);
    const Vec3 point{p[0], p[1], p[2]};
    for (int32_t r = 0; r < 3; ++r) {
        // Each component is a row's first three words dotted with the point, plus the row's fourth
        // word. An identity matrix with m[3] = 5 moves (1,2,3) to (6,2,3). The fourth row is not
        // read.
        out[r] = vec3Dot(Vec3{m[4 * r], m[4 * r + 1], m[4 * r + 2]}, point) + m[4 * r + 3];
    }
    return wordsValue(STRUCT_VALUE_VECTOR, out);
}

// State of one evaluation. With kindOnly set, the same branches are followed, but scalar trees are
// not run and variable data is not read.
struct Walk {
    CompiledFunction* function;
    StructPool& pool;
    bool kindOnly;
    int32_t depth = 0;

    StructValue eval(const ExprNode* node);
    StructValue chain(const ExprNode* node);
    StructValue operand(const ExprNode* node);
    StructValue structPart(const ExprNode* node, ScriptVariable* v, bool parameter, int32_t element);
    float scalar(const ExprNode* tree) { return kindOnly ? 0.0f : evalTreeFloat(function, tree); }
    // Without an index tree the index is 0. Fractions are cut, 2.9 giving 2, and NaN becomes
    // -2147483648, which the later range checks refuse.
    int32_t index(const ExprNode* tree) { return tree != nullptr ? scriptFloatToInt(scalar(tree)) : 0; }
};

StructValue Walk::eval(const ExprNode* node)
{
    if (node == nullptr || depth > STRUCT_EVAL_DEPTH_LIMIT) {
        return StructValue{};
    }
    // Paired with the decrement at the end. The cases below must leave by break, because a return
    // would keep the count raised for the rest of the walk.
    ++depth;
    StructValue result;
    switch (node->kind) {
    case STRUCT_NODE_MUL:
    case STRUCT_NODE_ADD:
    case STRUCT_NODE_DIV:
    case STRUCT_NODE_DOT:
    case STRUCT_NODE_CROSS: {
        // The right side is evaluated first and so takes its pool words first; the operators still
        // receive left and right in written order.
        const StructValue right = eval(node->right);
        const StructValue left = eval(node->left);
        switch (node->kind) {
        case STRUCT_NODE_MUL: result = structMultiply(pool, left, right); break;
        case STRUCT_NODE_ADD: result = structAdd(pool, left, right); break;
        case STRUCT_NODE_DIV: result = structDivide(pool, left, right); break;
        case STRUCT_NODE_DOT: result = structDot(left, right); break;
        default: result = structCross(pool, left, right); break;
        }
        break;
    }
    case STRUCT_NODE_SUB:
        result = chain(node);
        break;
    default:
        result = operand(node);
        break;
    }
    --depth;
    return result;
}

// Evaluates a linked run of subtractions from left to right. The first node gives the start, each
// following link subtracts its left operand, and the last link's right operand ends the run. For
// 10 - 3 - 2 the accumulator goes 10, 7, 5. Links are walked in a loop, so a long run adds no
// nesting depth.
StructValue Walk::chain(const ExprNode* node)
{
    StructValue acc;
    if (node->left != nullptr) {
        acc = eval(node->left);
    } else {
        // A leading minus subtracts from a zero vector.
        float* zero = structPoolTake(pool, 3);
        // The start is a vector, yet negating a pixel still gives a pixel, because structSubtract
        // turns a vector and pixel pair into a pixel.
        zero[0] = zero[1] = zero[2] = 0.0f;
        acc = wordsValue(STRUCT_VALUE_VECTOR, zero);
    }
    const ExprNode* last = node;
    for (const ExprNode* link = node->next; link != nullptr; link = link->next) {
        acc = structSubtract(pool, acc, eval(link->left));
        last = link;
    }
    const StructValue right = eval(last->right);
    // The last link's kind decides the final operation, so a - b + c can end the same run with an
    // addition.
    return last->kind == STRUCT_NODE_ADD ? structAdd(pool, acc, right) : structSubtract(pool, acc, right);
}

// The group of a variable node kind: 0 local, 1 global, 2 parameter.
int32_t groupOf(uint8_t kind)
{
    switch (kind) {
    case STRUCT_NODE_VECTOR_LOCAL:
    case STRUCT_NODE_MATRIX_LOCAL:
    case STRUCT_NODE_PIXEL_LOCAL:
        return 0;
    case STRUCT_NODE_VECTOR_GLOBAL:
    case STRUCT_NODE_MATRIX_GLOBAL:
    case STRUCT_NODE_PIXEL_GLOBAL:
        return 1;
    default:
        // The remaining kinds are numbered in threes from STRUCT_NODE_LOCAL, in the order local,
        // global, parameter: an offset of 4 gives 1, a global. New kinds must keep this pattern or
        // get a case above.
        return (kind - STRUCT_NODE_LOCAL) % 3;
    }
}

// Resolves a leaf to a prepared scalar, a variable, an array cell or part of a struct. Kinds that
// are neither scalar nor variable give a default StructValue.
StructValue Walk::operand(const ExprNode* node)
{
    const uint8_t kind = node->kind;
    if (kind == STRUCT_NODE_CONST_ROW || kind == STRUCT_NODE_HOST || kind == STRUCT_NODE_SCALAR ||
        (kind >= STRUCT_NODE_INT && kind < STRUCT_NODE_STRUCT)) {
        // Scalar operands carry their prepared scalar tree.
        return scalarValue(scalar(node->right));
    }
    // Membership is tested by number range, so a new kind numbered between these limits would be
    // treated as a variable.
    const bool variableKind = (kind >= STRUCT_NODE_LOCAL && kind <= STRUCT_NODE_LOCAL + 2) ||
                              (kind >= STRUCT_NODE_STRUCT && kind <= STRUCT_NODE_PIXEL_GLOBAL && kind != STRUCT_NODE_DIV);
    if (!variableKind) {
        return StructValue{};
    }
    const int32_t group = groupOf(kind);
    // The group selects the code letter: 0 is V, 1 is G, 2 is P.
    ScriptVariable* v = operandVariable(function, "VGP"[group], node->index);
    if (v == nullptr) {
        return StructValue{};
    }
    // Runs before the variable's kind is known, so an index tree is evaluated even for a plain int
    // or float.
    const int32_t element = index(node->next);
    switch (v->kind) {
    case VAR_INT:
        return scalarValue(kindOnly ? 0.0f : static_cast<float>(v->intValue));
    case VAR_FLOAT:
        return scalarValue(kindOnly ? 0.0f : v->floatValue);
    case VAR_INT_ARRAY: {
        // The cell pointer is null outside the array, which reads as 0, and in a kind-only walk,
        // which leaves the storage untouched.
        const int32_t* cell = kindOnly ? nullptr : scriptIntElement(v, element);
        return scalarValue(cell != nullptr ? static_cast<float>(*cell) : 0.0f);
    }
    case VAR_FLOAT_ARRAY: {
        const float* cell = kindOnly ? nullptr : scriptFloatElement(v, element);
        return scalarValue(cell != nullptr ? *cell : 0.0f);
    }
    case VAR_STRUCT:
        return structPart(node, v, group == 2, element);
    // Other variable kinds, a text among them, count as the float 0.
    default:
        return scalarValue(0.0f);
    }
}

// Yields a whole struct, a single word of a member, or a nested struct member, depending on the
// node kind, the field kind and the presence of a sub-index.
StructValue Walk::structPart(const ExprNode* node, ScriptVariable* v, bool parameter, int32_t element)
{
    const StructStorage storage = structStorageOf(function, v, parameter);
    if (storage.type == nullptr) {
        return scalarValue(0.0f);
    }
    const StructType* type = storage.type;
    // The offset is computed in 64 bits so that a huge index cannot wrap back into the storage.
    // Element 3 of a 12-byte type starts at word 3 x 3 = 9.
    const int64_t base = static_cast<int64_t>(element) * (type->sizeBytes / 4);
    // A refused span still gets its value kind, with zero words, so the result's kind does not
    // depend on the index. The zero block has 16 words, enough for a matrix.
    auto span = [&](uint8_t valueKind, int64_t start, int32_t n) {
        const float* words = kindOnly ? nullptr : structStorageSpan(storage, start, n);
        return wordsValue(valueKind, words != nullptr ? words : ZERO_WORDS);
    };
    const bool hasMember = node->kind >= STRUCT_NODE_MEMBER && node->kind < STRUCT_NODE_MEMBER + 3;
    if (!hasMember) {
        switch (v->structType) {
        case STRUCT_VECTOR: return span(STRUCT_VALUE_VECTOR, base, 3);
        case STRUCT_MATRIX: return span(STRUCT_VALUE_MATRIX, base, 16);
        case STRUCT_PIXEL: return span(STRUCT_VALUE_PIXEL, base, 2);
        default: return StructValue{};  // a whole quaternion or user struct has no arithmetic
        }
    }
    const int32_t m = node->member;
    // Must precede the table reads below, which use m as their index.
    if (m < 0 || m >= type->count || m >= STRUCT_FIELD_CAPACITY) {
        return scalarValue(0.0f);
    }
    const uint8_t field = type->fieldKind[m];
    const int64_t at = base + type->offsetWords[m];
    // A sub-index or a plain number field selects one word. An array field without a sub-index
    // falls through to the switch and gives a default StructValue.
    if (node->secondIndex != nullptr || field == FIELD_INT || field == FIELD_FLOAT) {
        const int32_t j = index(node->secondIndex);
        const bool intField = field == FIELD_INT || field == FIELD_INT_ARRAY;
        if (kindOnly || !(intField || field == FIELD_FLOAT || field == FIELD_FLOAT_ARRAY)) {
            return scalarValue(0.0f);
        }
        // A field with no element count holds one word, so only sub-index 0 is accepted.
        const int64_t length = type->elements[m] > 0 ? type->elements[m] : 1;
        // Checked against the field's own length as well as the storage. In a field of 4 words at
        // offset 2, sub-index 3 reads word base + 5, while 4 gives 0 instead of the next field's
        // word.
        const float* word = j >= 0 && j < length ? structStorageSpan(storage, at + j, 1) : nullptr;
        if (word == nullptr) {
            return scalarValue(0.0f);
        }
        if (intField) {
            int32_t i = 0;
            // Int fields lie in the same word storage as floats. Copying the bits recovers the
            // integer; converting the float would turn a stored 1 into 0.
            std::memcpy(&i, word, sizeof i);
            return scalarValue(static_cast<float>(i));
        }
        return scalarValue(*word);
    }
    switch (field) {
    // A nested member's field kind is FIELD_NESTED plus its struct type, and its words start at
    // the member's offset.
    case FIELD_NESTED + STRUCT_VECTOR: return span(STRUCT_VALUE_VECTOR, at, 3);
    case FIELD_NESTED + STRUCT_MATRIX: return span(STRUCT_VALUE_MATRIX, at, 16);
    case FIELD_NESTED + STRUCT_PIXEL: return span(STRUCT_VALUE_PIXEL, at, 2);
    default: return StructValue{};
    }
}

}  // namespace

// Describes the words a struct variable may be read from. A null type means no usable struct; a
// type with null words means a known struct without data, which structPart reads as zeros of the
// right kind.
StructStorage structStorageOf(CompiledFunction* function, ScriptVariable* variable, bool parameter)
{
    StructStorage s;
    const StructType* type = scriptStructTypeOf(function, variable);
    if (type == nullptr || type->sizeBytes <= 0) {
        return s;
    }
    // Set before the data checks so that the kind is still known when there is no storage.
    s.type = type;
    if (variable->floatData == nullptr) {
        return s;
    }
    if (parameter) {
        // A parameter is bound to one value of its type in the caller's storage.
        s.count = type->sizeBytes / 4;
    } else if (variable->kind == VAR_STRUCT && variable->count > 0) {
        // The variable's count is in bytes, the storage's in words: 48 bytes give 12 words, or
        // four 3-word vectors.
        s.count = variable->count / 4;
    } else {
        return s;
    }
    s.words = variable->floatData;
    return s;
}

// Grants the whole span or nothing. With 12 words, start 9 and length 3 fits exactly, while start
// 10 gives null.
float* structStorageSpan(const StructStorage& storage, int64_t start, int32_t n)
{
    if (storage.words == nullptr || start < 0 || n < 0 || start + n > storage.count) {
        return nullptr;
    }
    return storage.words + start;
}

// Hands out consecutive words and never takes any back. On the normal path they are not cleared,
// so the caller must fill all n of them.
float* structPoolTake(StructPool& pool, int32_t n)
{
    // The result is never null, so callers can write without a test. Spilled results share one
    // block and overwrite each other, so once overflow is set the values cannot be relied on.
    if (n < 0 || n > 16 || pool.used > STRUCT_POOL_FLOATS - n) {
        pool.overflow = true;
        std::memset(pool.spill, 0, sizeof pool.spill);
        return pool.spill;
    }
    float* words = pool.words + pool.used;
    pool.used += n;
    return words;
}

// Combinations are tried from the most specific down. Vector with matrix gives the transformed
// point in either order; vector with pixel has no product.
StructValue structMultiply(StructPool& pool, const StructValue& l, const StructValue& r)
{
    const auto times = [](float a, float b) { return a * b; };
    if (is(l, STRUCT_VALUE_VECTOR) && is(r, STRUCT_VALUE_MATRIX)) {
        return transformPoint(pool, r.words, l.words);
    }
    if (is(l, STRUCT_VALUE_MATRIX) && is(r, STRUCT_VALUE_VECTOR)) {
        return transformPoint(pool, l.words, r.words);
    }
    if (is(l, STRUCT_VALUE_MATRIX) && is(r, STRUCT_VALUE_MATRIX)) {
        // Element (r, c) is the sum over k of R(r, k) L(k, c).
        Mat4 a;
        Mat4 b;
        // The right operand goes in as the first factor. A point sent through l times r thus meets
        // l first and then r, as in (v * l) * r, provided the fourth rows are 0 0 0 1.
        std::memcpy(a.m, r.words, sizeof a.m);
        std::memcpy(b.m, l.words, sizeof b.m);
        Mat4 product;
        mat4Multiply(product, a, b);
        float* out = structPoolTake(pool, 16);
        std::memcpy(out, product.m, sizeof product.m);
        return wordsValue(STRUCT_VALUE_MATRIX, out);
    }
    if (is(l, STRUCT_VALUE_FLOAT) && is(r, STRUCT_VALUE_FLOAT)) {
        return scalarValue(l.scalar * r.scalar);
    }
    // Equal kinds multiply word by word: (1,2,3) with (4,5,6) gives (4,10,18). structDot gives the
    // sum instead.
    if (isVectorOrPixel(l) && r.kind == l.kind) {
        return componentWise(pool, l.kind, l.kind == STRUCT_VALUE_PIXEL ? 2 : 3, l.words, r.words, times);
    }
    if (isVectorOrPixel(l) && is(r, STRUCT_VALUE_FLOAT)) {
        return withScalar(pool, l, r.scalar, times);
    }
    if (is(l, STRUCT_VALUE_FLOAT) && isVectorOrPixel(r)) {
        return withScalar(pool, r, l.scalar, times);
    }
    return StructValue{};
}

StructValue structAdd(StructPool& pool, const StructValue& l, const StructValue& r)
{
    const auto plus = [](float a, float b) { return a + b; };
    if (is(l, STRUCT_VALUE_FLOAT) && is(r, STRUCT_VALUE_FLOAT)) {
        return scalarValue(l.scalar + r.scalar);
    }
    if (is(l, STRUCT_VALUE_VECTOR) && is(r, STRUCT_VALUE_VECTOR)) {
        return componentWise(pool, STRUCT_VALUE_VECTOR, 3, l.words, r.words, plus);
    }
    // Reached only when at least one side is a pixel, since two vectors were handled above. The
    // result keeps two words: (1,2,3) plus the pixel (10,20) gives (11,22).
    if (isVectorOrPixel(l) && isVectorOrPixel(r)) {
        return componentWise(pool, STRUCT_VALUE_PIXEL, 2, l.words, r.words, plus);
    }
    // A float is added to every word, and only when it is the right operand.
    if (isVectorOrPixel(l) && is(r, STRUCT_VALUE_FLOAT)) {
        return withScalar(pool, l, r.scalar, plus);
    }
    return StructValue{};
}

// Follows the kind rules of structAdd, including the pixel result for a vector and a pixel;
// matrices have no difference.
StructValue structSubtract(StructPool& pool, const StructValue& l, const StructValue& r)
{
    const auto minus = [](float a, float b) { return a - b; };
    if (is(l, STRUCT_VALUE_FLOAT) && is(r, STRUCT_VALUE_FLOAT)) {
        return scalarValue(l.scalar - r.scalar);
    }
    if (is(l, STRUCT_VALUE_VECTOR) && is(r, STRUCT_VALUE_VECTOR)) {
        return componentWise(pool, STRUCT_VALUE_VECTOR, 3, l.words, r.words, minus);
    }
    if (isVectorOrPixel(l) && isVectorOrPixel(r)) {
        return componentWise(pool, STRUCT_VALUE_PIXEL, 2, l.words, r.words, minus);
    }
    if (isVectorOrPixel(l) && is(r, STRUCT_VALUE_FLOAT)) {
        return withScalar(pool, l, r.scalar, minus);
    }
    return StructValue{};
}

StructValue structDivide(StructPool& pool, const StructValue& l, const StructValue& r)
{
    const auto over = [](float a, float b) { return a / b; };
    if (is(l, STRUCT_VALUE_FLOAT) && is(r, STRUCT_VALUE_FLOAT)) {
        return scalarValue(l.scalar / r.scalar);
    }
    if (isVectorOrPixel(l) && is(r, STRUCT_VALUE_FLOAT)) {
        // One division serves all the words. A divisor of 0 makes the factor infinite, so nonzero
        // words become infinite and zero words become NaN.
        const float inverse = 1.0f / r.scalar;
        return withScalar(pool, l, inverse, [](float a, float s) { return a * s; });
    }
    if (isVectorOrPixel(l) && r.kind == l.kind) {
        return componentWise(pool, l.kind, l.kind == STRUCT_VALUE_PIXEL ? 2 : 3, l.words, r.words, over);
    }
    if (is(l, STRUCT_VALUE_FLOAT) && isVectorOrPixel(r)) {
        // Divides the float by each word, 12 over (2,3,4) giving (6,4,3). The lambda swaps its
        // arguments because withScalar passes the word first.
        return withScalar(pool, r, l.scalar, [](float a, float s) { return s / a; });
    }
    return StructValue{};
}

// Needs no pool, since its results carry no words.
StructValue structDot(const StructValue& l, const StructValue& r)
{
    if (is(l, STRUCT_VALUE_VECTOR) && is(r, STRUCT_VALUE_VECTOR)) {
        return scalarValue(vec3Dot(vec3Of(l), vec3Of(r)));
    }
    if (is(l, STRUCT_VALUE_PIXEL) && is(r, STRUCT_VALUE_PIXEL)) {
        return scalarValue(l.words[0] * r.words[0] + l.words[1] * r.words[1]);
    }
    // A missing operand stays missing, while other unmatched kinds, such as a vector with a float,
    // give the float 0.
    if (l.kind == STRUCT_VALUE_NONE || r.kind == STRUCT_VALUE_NONE) {
        return StructValue{};
    }
    return scalarValue(0.0f);
}

StructValue structCross(StructPool& pool, const StructValue& l, const StructValue& r)
{
    if (l.kind == STRUCT_VALUE_NONE || r.kind == STRUCT_VALUE_NONE) {
        return StructValue{};
    }
    float* out = structPoolTake(pool, 3);
    // Stays zero unless both operands are vectors, so two present operands of any other kinds
    // still produce a vector.
    Vec3 cross{0.0f, 0.0f, 0.0f};
    if (is(l, STRUCT_VALUE_VECTOR) && is(r, STRUCT_VALUE_VECTOR)) {
        vec3Cross(cross, vec3Of(l), vec3Of(r));
    }
    out[0] = cross.x;
    out[1] = cross.y;
    out[2] = cross.z;
    return wordsValue(STRUCT_VALUE_VECTOR, out);
}

// The result may point into the pool or straight into a variable, so use or copy it before either
// changes.
StructValue evalStructValue(CompiledFunction* function, const ExprNode* node, StructPool& pool)
{
    Walk walk{function, pool, false};
    return walk.eval(node);
}

// Only the kind of the result means anything; its numbers come from zeros. The operators still
// take pool words here, so this walk also uses up the pool and can set its overflow flag.
StructValue structValueKind(CompiledFunction* function, const ExprNode* node, StructPool& pool)
{
    Walk walk{function, pool, true};
    return walk.eval(node);
}
