#pragma once

// The scene draw: the current scene drawn into the current target from the global camera, the
// sibling of the whole frame used by the scene-drawing built-ins and by every capture and probe.
// Unlike the whole frame it tests no skip switch, has a branch for the script's reflection plane,
// draws no object unless the scene is in high-quality mode, and has no marker or clone pass.

#include <cstdint>

struct SceneContext;

// 1 while a probe capture, a reflection capture or the added-object snapshot runs (the flares are
// then drawn whatever LIGHTS says).
extern uint8_t captureActive;

// full 1: the whole draw (mirrors, shadows, reflections, fog layers); 0: the reduced draw at the zfar
// distance with halved ambient.
void renderCurrentScene(uint8_t full);
