#pragma once

// A virtual joystick of SDL for driving the joystick calls without hardware (tests).

#include <cstdint>

// Attaches a gamepad-like virtual joystick; false when SDL refuses. Detach before attaching again.
bool joyVirtualAttach(int axes, int buttons, int hats);
void joyVirtualDetach();
// Position 0..65535 as the joystick calls report it.
void joyVirtualSetAxis(int axis, uint32_t position);
void joyVirtualSetButton(int button, bool down);
// Point of view in hundredths of a degree (0, 4500 ... 31500) or JOY_POVCENTERED.
void joyVirtualSetPov(int hat, uint32_t pov);
