#pragma once

// Struct types: a flat list of fields with nested struct fields expanded into dotted leaves.

#include <cstdint>

struct ScriptProgram;
struct SourceStream;

inline constexpr int32_t STRUCT_FIELD_CAPACITY = 1024;
inline constexpr int32_t STRUCT_FIELD_LIMIT = 256;  // fields per type, nested leaves counted

enum StructFieldKind : uint8_t {
    FIELD_INT = 1,
    FIELD_FLOAT = 2,
    FIELD_CHARS = 3,
    FIELD_INT_ARRAY = 4,
    FIELD_FLOAT_ARRAY = 6,
    FIELD_NESTED = 128,  // 128 + k: a marker for an embedded struct of type k
};

// Indices of the predefined struct types.
inline constexpr int32_t STRUCT_VECTOR = 0;
inline constexpr int32_t STRUCT_MATRIX = 1;
inline constexpr int32_t STRUCT_PIXEL = 2;
inline constexpr int32_t STRUCT_QUATERNION = 3;

struct StructType {
    // The header first, on one page with the start of the tables: a program's unused records are
    // set up by writing that page only.
    char* name;                                  // owned
    int32_t count;                               // number of fields
    int32_t sizeBytes;                           // size of one value
    ScriptProgram* owner;
    uint8_t fieldKind[STRUCT_FIELD_CAPACITY];    // StructFieldKind, or FIELD_NESTED + k
    char* fieldName[STRUCT_FIELD_CAPACITY];      // owned; nested leaves are "outer.inner"
    int32_t offsetWords[STRUCT_FIELD_CAPACITY];  // offset of each field in 4-byte words
    int32_t elements[STRUCT_FIELD_CAPACITY];     // 1 scalar, n array, rounded bytes of a char field,
                                                 // field count of the nested type for a marker
};

// Empty record: no name, no fields, no owner.
void initStructType(StructType* type);

// Compiles the body that follows in the stream into the record. True when the closing brace or the
// end of the stream was reached; false after a reported error (fields added so far stay).
bool compileStructType(StructType* type, const char* name, SourceStream* stream, ScriptProgram* program);

// Frees the name and field names and clears the pointers and the owner.
void releaseStructType(StructType* type);
