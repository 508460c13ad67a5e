#pragma once

// One pump per pass of the main loop: every queued message through windowProc, then joystick 1
// mapped onto inputState (first stick to the arrow keys, second stick to the virtual mouse, hat to
// arrow combinations, eight buttons to keys).

#include <cstdint>

// False when a WM_CLOSE or WM_QUIT was dispatched (the joystick is then not polled).
bool pumpMessages();

// The step of an axis position: -5 at one end of 0..65535 through 0 to 5 at the other; 0 for an
// axis whose range is empty.
int32_t joyAxisStep(uint32_t minimum, uint32_t maximum, uint32_t position);
