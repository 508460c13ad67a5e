#pragma once

// The environments of the current scene as the simulation built-ins reach them: look-up with the
// bounded wait for a threaded step, creation, the synchronous and threaded steps, and the delivery of
// the props' matrices.

#include <cstdint>

struct CompiledFunction;
struct MeshObject;
struct PhysicsWorld;
struct SceneContext;

inline constexpr int32_t SIM_ENVIRONMENTS = 8192;
inline constexpr int32_t SIM_FOLLOW_BY_HAND = 666; // an added object was moved by hand: nothing followed

// Environment n of the current scene: null outside 0 .. 8191 or without a world.
PhysicsWorld* simEnvironment(int32_t n);
// The same once no threaded step of it runs (bounded wait; null on time-out, logged).
PhysicsWorld* simQuietEnvironment(int32_t n);
bool simValidEnvironment(int32_t n);

// The creation variants; each returns the built-in's result (0, or -1 as its row gives).
int32_t simCreateEnvironment(SceneContext* scene, int32_t env);
int32_t simCreateEnvironmentParams(SceneContext* scene, int32_t env, float response, float friction);
int32_t simCreateEnvironmentFromWorldObject(SceneContext* scene, int32_t env, int32_t n, float response,
                                            float friction);
int32_t simCreateEnvironmentVoid(SceneContext* scene, int32_t env);
int32_t simDeleteEnvironment(SceneContext* scene, int32_t env);

// One call of the synchronous step (dt in sixtieths of a second): 0, also without a world.
int32_t simCalculateEnvironment(SceneContext* scene, int32_t env, float dt);
int32_t simCalculateThreadedEnvironment(SceneContext* scene, int32_t env, float dt);
int32_t simWaitThreadedEnvironment(SceneContext* scene, int32_t env);

// Every prop of the environment takes its body's matrix (placement mode 512).
void simDeliverProps(SceneContext* scene, int32_t env);
// The number of the main program's script function of exactly that name; -1 when there is none.
int32_t simMainFunctionIndex(const char* name);
// The main program's script function of that number; null when there is none.
CompiledFunction* simMainFunction(int32_t index);
// The collision function of the environment, on the calling thread (nothing when none).
void simRunCollisionFunction(SceneContext* scene, int32_t env);

// A static mesh of `env`'s world: depth by the face count, refused (-1, nothing added) past the
// table.
int32_t simAddStaticMesh(PhysicsWorld* world, MeshObject* mesh, float response);

// Run start: the physics settings, and every environment of the main scene without collision
// function, its step accumulator and key time 0.
void simEnvironmentsRunStartReset();
