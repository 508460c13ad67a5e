/*
 * Sets up a table of hook pointers and two request words, then uses them in one frame. The table
 * starts from fixtureHooksNone, and fixtureInstall later replaces some entries. fixtureFrame calls
 * through the table, writes the slots and takes the requests.
 */
#include "player/fixture_hooks.h"

namespace {

void fixtureNothing() {}
void fixtureNothingInt(int32_t) {}
int32_t fixtureZero() { return int32_t(0); }
int32_t counter = 0;
void count(int32_t n) { counter += n; }

}  // namespace

FixtureHooks fixtureHooksNone() {
    FixtureHooks h{};
    h.installed = fixtureNothingInt;
    h.neverInstalled = fixtureZero;
    h.notCalled = fixtureNothing;
    h.lambdaInstalled = [] { return int32_t(-1); };
    return h;
}

FixtureHooks fixtureHooks = fixtureHooksNone();
std::atomic<int32_t> fixtureAskedRequest{-1};
std::atomic<int32_t> fixtureResetOnlyRequest{-1};

void fixtureInstall() {
    fixtureHooks.installed = count;
    fixtureHooks.lambdaInstalled = [] { return counter; };
    FixtureHooks levels{.levels = {count, count}};
    fixtureHooks.levels[0] = levels.levels[0];
}

int32_t fixtureFrame(FixtureSlots& slots, int32_t n) {
    fixtureHooks.installed(n);
    if (fixtureHooks.nullDefault != nullptr) fixtureHooks.nullDefault();
    fixtureHooks.levels[n & 1](n);
    // With n = 4 the request becomes -666 and the exchange below takes it, leaving -1; with n = 2
    // it yields -1.
    if (n > 3) fixtureAskedRequest = -666;
    fixtureResetOnlyRequest.store(-1);
    // The mask keeps the index in 0..3: n = 6 sets slot 2.
    slots.slotRequests[n & 3] = 1;
    slots.idleRequest = 0;
    const int32_t asked = fixtureAskedRequest.exchange(-1) + fixtureResetOnlyRequest.exchange(-1);
    return fixtureHooks.neverInstalled() + fixtureHooks.lambdaInstalled() + asked + slots.idleRequest +
           slots.slotRequests[0];
}
