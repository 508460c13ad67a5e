#pragma once

// The characters a text control takes from the keyboard.

#include <cstdint>

// Letters, digits, the control's punctuation, the double quote and the apostrophe.
bool bwTextAccepts(int32_t ch);
