#pragma once

#include <cstddef>
#include <cstdint>

// Generic callbacks: the one do-nothing function every empty callback, destructor and hook points
// to, construction of record arrays, a word copy and a pass-through.

void emptyStub();
// Calls constructor on base + k*step for k = 0 .. count-1.
void arrayConstructEach(void* base, size_t step, int32_t count, void (*constructor)(void*));
// Copies n/4 32-bit words (n is a byte count; a remainder below 4 is not copied).
void copyIntWords(void* dst, const void* src, size_t n);
void* identityPtr(void* p);
