#pragma once

// A virtual joystick of SDL for driving the joystick calls without hardware (tests).

#include <cstdint>

// Attaches a virtual joystick; false when SDL refuses. Detach before attaching again. A game
// controller has SDL's standard mapping: buttons 0..14 A, B, X, Y, Back, Guide, Start, left and
// right stick, left and right shoulder, d-pad up, down, left, right; axes 0..5 left x, left y,
// right x, right y, left and right trigger.
bool joyVirtualAttach(int axes, int buttons, int hats, bool gameController = false);
void joyVirtualDetach();
// Position 0..65535 (SDL -32768..32767) of SDL axis axis.
void joyVirtualSetAxis(int axis, uint32_t position);
void joyVirtualSetButton(int button, bool down);
// Point of view in hundredths of a degree (0, 4500 ... 31500) or JOY_POVCENTERED.
void joyVirtualSetPov(int hat, uint32_t pov);
