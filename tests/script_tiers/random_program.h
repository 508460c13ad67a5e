#pragma once

// Seeded random script programs for the differential tests: int and float locals, globals,
// parameters and array elements, compound assignments, conditions, nested for and while loops,
// built-in and script function calls, everything printed at the end.
//
// Kept out while the tree tier's int path is made exact: int values beyond +-2^24 (int results are
// reduced with % by constants), int/int division, unary minus and INT_MIN literals.

#include <cstdint>
#include <string>

std::string randomScriptProgram(uint32_t seed);
