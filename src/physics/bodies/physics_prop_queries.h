#pragma once

// Between steps: does a prop touch the environment's static meshes, another listed body, or another
// prop? Each refreshes the world-space state of the bodies it tests first. A query waits (bounded)
// for a threaded step on the environment to end; it answers 0 when the step did not end, when a
// number is out of range, or when a prop has no body listed in the environment.

#include <cstdint>

struct SceneContext;

int32_t physicsPropCollidingEnv(SceneContext* scene, int32_t env, int32_t n);
int32_t physicsPropCollidingObjs(SceneContext* scene, int32_t env, int32_t n);
int32_t physicsPropCollidingProp(SceneContext* scene, int32_t env, int32_t a, int32_t c);
