#pragma once

// Seeded random script programs for the differential tests: int and float locals, globals,
// parameters and array elements, compound assignments, conditions, nested for and while loops,
// built-in and script function calls (a self-calling one of three parameters among them, also in
// loops), int values of any size (wrapping), int quotients and
// remainders (zero divisors included), a sign right after an operator, everything printed at the end.

#include <cstdint>
#include <string>

std::string randomScriptProgram(uint32_t seed);
