#pragma once

// The built-in effect slots the scene's own code names; the slot numbers themselves are in
// builtin_effects.h. The render library fills the slots; the scene only reads them (an empty slot
// means "no effect yet").

#include <cstdint>

#include "scene/builtin_effects.h"

// The effect world-object main buffers share: the bump2 role slot, which the whole-scene renders
// repoint between passes.
inline constexpr int32_t WORLD_OBJECT_EFFECT = ROLE_BUMP2_EFFECT;
