#pragma once

// Struct assignments: the struct-value tree of a coded value, the store-target node of its coded
// target, the store of an evaluated StructValue, and the compile and run of a whole struct
// assignment line (handler row 9).

#include <cstdint>
#include <string>

#include "script/run/struct_values.h"

struct CompiledFunction;
struct ExprNode;
struct SourceLine;

inline constexpr const char* STRUCT_UNMATCHING_MESSAGE = "unmatching structure type (vector matrix float)";

// Store-target kinds. The value class is the StructValue kind of the value.
enum StructStoreKind : uint8_t {
    STRUCT_STORE_SCALAR_LOCAL = 0,
    STRUCT_STORE_VECTOR_LOCAL = 1,
    STRUCT_STORE_MATRIX_LOCAL = 2,
    STRUCT_STORE_VECTOR_LOCAL_ELEMENT = 3,
    STRUCT_STORE_SCALAR_GLOBAL = 4,
    STRUCT_STORE_VECTOR_GLOBAL = 5,
    STRUCT_STORE_MATRIX_GLOBAL = 6,
    STRUCT_STORE_VECTOR_GLOBAL_ELEMENT = 7,
    STRUCT_STORE_SCALAR_PARAM = 8,
    STRUCT_STORE_VECTOR_PARAM = 9,
    STRUCT_STORE_PIXEL_LOCAL_ELEMENT = 10,
    STRUCT_STORE_PIXEL_GLOBAL_ELEMENT = 11,
    STRUCT_STORE_PIXEL_LOCAL = 12,
    STRUCT_STORE_PIXEL_GLOBAL = 13,
    STRUCT_STORE_PIXEL_PARAM = 14,
    STRUCT_STORE_MATRIX_LOCAL_ELEMENT = 15,
    STRUCT_STORE_MATRIX_GLOBAL_ELEMENT = 16,
    STRUCT_STORE_MATRIX_PARAM = 17,
    // A float into an element or member: `right` is the prepared scalar target tree.
    STRUCT_STORE_SCALAR_PLACE = 18,
};

// The struct-value tree of [start, start + length) of a coded expression, or null after a
// reported error.
ExprNode* buildStructTree(CompiledFunction* function, const char* text, int32_t start, int32_t length);

// The store-target node of a coded target for the value the tree gives, or null when the target
// names no variable the value can go to. `index` is the variable, `next` the element index tree,
// `member` the member's word offset within the element.
ExprNode* buildStoreTarget(CompiledFunction* function, const char* target, const ExprNode* valueTree);

// Writes the value into the target. Words that would fall outside the variable are not written and
// the run-time index error is recorded; a value of another kind than the target's, or with no
// words, writes nothing.
void storeStructValue(CompiledFunction* function, const ExprNode* target, const StructValue& value);

// The address of the first word of the member a coded reference names (element index included),
// or null without a member or outside the variable.
float* memberDataAddress(CompiledFunction* function, const char* text, int32_t start, int32_t length);

// Compiles an assignment line whose value or target is a whole struct value: a compound operator
// becomes a plain assignment, the texts are translated, the value tree and the store target built
// and both sides' kinds compared. False after an error that stops the function's generation.
bool generateStructAssignment(CompiledFunction* function, SourceLine& line, const std::string& op,
                              const std::string& target, const std::string& value);

// Handler row 9: evaluates the line's value tree and stores it into its store target.
void runStructAssignment(SourceLine* line);
