#pragma once

// The hook table and request words of the field checker's fixture: each comment says what the
// checker makes of it.
#include <atomic>
#include <cstdint>

struct FixtureHooks {
    void (*installed)(int32_t n);          // called, given a real function: fine
    int32_t (*neverInstalled)();           // called, only ever the "nothing" entry: reported
    void (*nullDefault)() = nullptr;       // called behind a null test, never filled: reported
    void (*notCalled)();                   // neither called nor filled: fine
    int32_t (*lambdaInstalled)();          // filled with a lambda that does something: fine
    void (*levels[2])(int32_t n);          // an array of hooks, filled by a designated initialiser: fine
};
extern FixtureHooks fixtureHooks;
FixtureHooks fixtureHooksNone();

// -666 asks, -1 rests: asked for somewhere, so fine.
extern std::atomic<int32_t> fixtureAskedRequest;
// Only ever reset: reported.
extern std::atomic<int32_t> fixtureResetOnlyRequest;

struct FixtureSlots {
    int32_t slotRequests[4];  // set to 1 per slot: fine
    int32_t idleRequest;      // only cleared to its rest of 0: reported
};
