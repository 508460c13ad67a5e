#pragma once

// 32-bit int arithmetic that wraps as the machine does, for values scripts and files may push past
// the int range (a signed overflow is undefined in C++).

#include <cstdint>

inline int32_t wrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t wrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t wrapMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }
