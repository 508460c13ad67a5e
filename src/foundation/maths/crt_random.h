#pragma once

#include <cstdint>

// The C runtime generator every script and engine routine draws from in place of rand() and
// srand(). It reproduces the sequence of the runtime the content was written against (41, 18467,
// 6334, ... from seed 1), so it never calls the host C library. Each thread has its own state,
// seeded with 1 when the thread starts.

inline constexpr int CRT_RAND_MAX = 0x7FFF;

// The next value in 0 .. CRT_RAND_MAX of the calling thread's sequence.
int crtRand();

// Restarts the calling thread's sequence from seed.
void crtSrand(uint32_t seed);
// The calling thread's state: crtSrand(crtRandCurrentState()) later resumes the sequence there.
uint32_t crtRandCurrentState();

// One step of the sequence: advances state and returns the value drawn.
constexpr int crtRandStep(uint32_t& state)
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}
