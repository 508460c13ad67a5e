#pragma once

// Fixed capacities of a compiled script program and its functions.

#include <cstdint>

inline constexpr int32_t SCRIPT_PARAM_COUNT = 16;           // inline parameter records per function
inline constexpr int32_t SCRIPT_VARIABLE_LIMIT = 128;       // locals per function
inline constexpr int32_t SCRIPT_GLOBAL_LIMIT = 128;         // globals per program
inline constexpr int32_t SCRIPT_LINE_LIMIT = 8192;          // statement lines per function
inline constexpr int32_t SCRIPT_FUNCTION_LIMIT = 4096;      // entries of the function index
inline constexpr int32_t SCRIPT_STRUCT_TYPE_LIMIT = 128;    // struct types per program
inline constexpr int32_t SCRIPT_PREDEFINED_STRUCT_TYPES = 4;
inline constexpr int32_t SCRIPT_DEFINE_LIMIT = 4096;
inline constexpr int32_t SCRIPT_RECURSION_LIMIT = 256;      // self-call levels
inline constexpr int32_t SCRIPT_PARALLEL_SLOTS = 4;
inline constexpr int32_t SCRIPT_SOURCE_LINE_SIZE = 256;     // buffer of one source line
