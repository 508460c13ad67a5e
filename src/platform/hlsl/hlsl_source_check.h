#pragma once

// Checks made on the source text before the HLSL front end sees it. The front end faults on some
// malformed texts (an array declarator whose "]" is missing, as in "float4 a[2 = { ... };", braces
// that do not pair up, a variable redeclared outside a constant buffer); such texts are refused
// here with a message of the usual form instead.

#include <cstddef>
#include <string>
#include <string_view>

// The libraries behind the compile recurse once per condition or loop of a program (following or
// nested) and once per open bracket; these bounds keep that recursion within the compile thread's
// stack (HLSL_COMPILE_STACK_BYTES). A text past either is refused, naming the bound. The effect
// translator refuses its programs below these (SHT_MAX_FLOW_STATEMENTS, SHT_MAX_FLOW_NESTING), at a
// line of the effect script; these catch any other text.
inline constexpr size_t HLSL_MAX_FLOW_STATEMENTS = 2048;
inline constexpr size_t HLSL_MAX_NESTING = 256;

// Empty when the text passes, else one message line "(line,col): error: ...\n" (sourceName first
// when given).
std::string hlslCheckSource(std::string_view source, std::string_view sourceName);
