#pragma once

// Checks made on the source text before the HLSL front end sees it. The front end faults on some
// malformed texts (an array declarator whose "]" is missing, as in "float4 a[2 = { ... };", braces
// that do not pair up, a variable redeclared outside a constant buffer); such texts are refused
// here with a message of the usual form instead.

#include <string>
#include <string_view>

// Empty when the text passes, else one message line "(line,col): error: ...\n" (sourceName first
// when given).
std::string hlslCheckSource(std::string_view source, std::string_view sourceName);
