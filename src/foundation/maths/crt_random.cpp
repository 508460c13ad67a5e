/*
 * Keeps the per-thread state that drawing advances, seeding replaces and reading leaves unchanged.
 */
#include "foundation/maths/crt_random.h"

namespace {
thread_local uint32_t crtRandState = 1;
}

int crtRand()
{
    return crtRandStep(crtRandState);
}

void crtSrand(uint32_t seed)
{
    crtRandState = seed;
}

uint32_t crtRandCurrentState()
{
    return crtRandState;
}
