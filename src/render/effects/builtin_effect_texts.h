#pragma once

// The effect scripts of the built-in effects, assembled once at static set-up from per-family
// fragments into immutable texts in the device's layout: sections in order, one tab per level, LF
// line ends, closed by [END].

#include <cstdint>

// The script of the built-in effect in owned slot `slot` (creation order); null for a slot outside
// 0..127 and for a row whose text is not written yet.
const char* builtinEffectText(int32_t slot);
