#pragma once

// Struct values: vector, matrix and pixel expressions (a point times a matrix, a cross product, a
// scaled sum of vectors) evaluated into one StructValue by their own small evaluator. Results of
// arithmetic go to a StructPool that the caller owns: one evaluation at a time per pool, so
// threads and nested evaluations never share scratch.

#include <cstdint>

struct CompiledFunction;
struct ExprNode;
struct ScriptVariable;
struct StructType;

// Kinds of a StructValue.
enum StructValueKind : uint8_t {
    STRUCT_VALUE_VECTOR = 0,
    STRUCT_VALUE_MATRIX = 1,
    STRUCT_VALUE_FLOAT = 2,
    STRUCT_VALUE_PIXEL = 3,
    STRUCT_VALUE_NONE = 255,
};

// Node kinds of struct-value trees.
enum StructNodeKind : uint8_t {
    STRUCT_NODE_MUL = 0,
    STRUCT_NODE_ADD = 1,
    STRUCT_NODE_SUB = 2,  // difference chain, linked through `next` as the scalar chain is
    STRUCT_NODE_DOT = 3,
    STRUCT_NODE_CROSS = 4,
    STRUCT_NODE_LOCAL = 5,  // 5, 6, 7: local, global, parameter of no other kind
    STRUCT_NODE_CONST_ROW = 8,
    STRUCT_NODE_HOST = 9,
    STRUCT_NODE_SCALAR = 10,      // `right` is a prepared scalar tree
    STRUCT_NODE_INT = 11,         // 11 to 13
    STRUCT_NODE_FLOAT = 14,       // 14 to 16
    STRUCT_NODE_INT_ARRAY = 17,   // 17 to 19
    STRUCT_NODE_FLOAT_ARRAY = 20, // 20 to 22
    STRUCT_NODE_STRUCT = 23,      // 23 to 25: quaternion or user type, or a parameter of any struct type
    STRUCT_NODE_MEMBER = 26,      // 26 to 28: with `member` (field number) and `secondIndex`
    STRUCT_NODE_ELEMENT = 29,     // 29 to 31: element `next` of a struct array
    STRUCT_NODE_VECTOR_LOCAL = 32,
    STRUCT_NODE_VECTOR_GLOBAL = 33,
    STRUCT_NODE_MATRIX_LOCAL = 34,
    STRUCT_NODE_MATRIX_GLOBAL = 35,
    STRUCT_NODE_DIV = 36,
    STRUCT_NODE_PIXEL_LOCAL = 37,
    STRUCT_NODE_PIXEL_GLOBAL = 38,
};

// A float (kind 2) or the words of a vector (3), matrix (16, element (r, c) at 4r + c) or pixel (2).
// The words point into a variable's storage or into a pool.
struct StructValue {
    uint8_t kind = STRUCT_VALUE_NONE;
    float scalar = 0.0f;
    const float* words = nullptr;
};

// Floats one struct assignment may take for its intermediate results; code generation refuses an
// expression that needs more.
inline constexpr int32_t STRUCT_POOL_FLOATS = 1024;
inline constexpr const char* STRUCT_POOL_MESSAGE = "structure expression too large...";

struct StructPool {
    float words[STRUCT_POOL_FLOATS];
    int32_t used = 0;
    bool overflow = false;
    float spill[16];  // handed out once the pool is full, so nothing is written past it
};

// The words of a struct variable: its type, its buffer and how many words it holds; a parameter
// holds one value of its type in the caller's storage. Without a buffer the words are null; without
// a struct type the type is null too.
struct StructStorage {
    float* words = nullptr;
    int64_t count = 0;
    const StructType* type = nullptr;
};
StructStorage structStorageOf(CompiledFunction* function, ScriptVariable* variable, bool parameter);
// The address of n words from word `start`, or null unless all of them lie inside.
float* structStorageSpan(const StructStorage& storage, int64_t start, int32_t n);

// n floats from the pool (n at most 16), zeroed only when the pool is full.
float* structPoolTake(StructPool& pool, int32_t n);

// The arithmetic of the struct operators. A pair of kinds an operator does not handle gives no
// value (kind 255), and so does any operation with an operand that has none.
StructValue structMultiply(StructPool& pool, const StructValue& left, const StructValue& right);
StructValue structAdd(StructPool& pool, const StructValue& left, const StructValue& right);
StructValue structSubtract(StructPool& pool, const StructValue& left, const StructValue& right);
StructValue structDivide(StructPool& pool, const StructValue& left, const StructValue& right);
StructValue structDot(const StructValue& left, const StructValue& right);
StructValue structCross(StructPool& pool, const StructValue& left, const StructValue& right);

// Evaluates a struct-value tree in the running function. Element and member reads outside their
// variable read zeros.
StructValue evalStructValue(CompiledFunction* function, const ExprNode* node, StructPool& pool);

// The same walk with zeroed operands and no scalar tree evaluated: only the kind of the result
// (255 for a missing tree) and the pool the expression takes matter.
StructValue structValueKind(CompiledFunction* function, const ExprNode* node, StructPool& pool);
