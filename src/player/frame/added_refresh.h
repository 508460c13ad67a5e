#pragma once

// The frame's rebuild of the added objects' buffers after the modelling commands changed them. The
// modelling library puts its refresh into the hook; until then the frame calls nothing.

#include <cstdint>

extern int32_t playerRunMode;         // non-zero: the frame refreshes changed added objects; 0 at start
extern uint8_t addedChangesPending;   // set by whoever changed added objects; cleared by the frame
extern void (*addedRefreshHook)();    // null until installed

// Once per frame: the hook when playerRunMode is non-zero and changes are pending, then the pending
// byte cleared.
void frameRefreshPendingAdded();
