// The fluid particles of an environment's world: the pool, spawning, the fluid constants, pushes,
// single particles and the static-mesh contact query; and the settings of the particle systems'
// drawing and calculation. Each environment built-in waits for the environment's threaded step first (bounded;
// on time-out it does nothing and answers 0). An environment without a world, a particle number
// outside the pool, or an empty pool does nothing and answers 0 (getters 0, vectors not written).

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/scene/camera/camera_view.h"
#include "builtins/scene/scene_access.h"
#include "builtins/simulation/particles/petals_system.h"
#include "builtins/simulation/physics/sim_environments.h"
#include "physics/physics_math.h"
#include "physics/particles/physics_particles.h"
#include "physics/physics_world.h"
#include "platform/window/window_system.h"
#include "player/window/display_state.h"
#include "render/drawing/draw_device.h"
#include "device/render_device.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <atomic>
#include <cmath>
#include <iterator>

// Gives scripts access to the particle pool of an environment's physics world. Handlers reach it
// through three helpers: pool() for calls that need particles, sphParticleAt() for a single one,
// and onWorld() for constants that can be set before any particle exists. All three go through
// simQuietEnvironment, so the world is not changed in the middle of a threaded step. The drawing
// and calculation settings near the end bypass the environments and write shared values. This
// switch is one of them: it starts at 1, toggleInteractions changes it and sphRunReset restores
// it.
std::atomic<int32_t> interactionsSwitch{1};

namespace {

using Args = ScriptVariable*;

// Stands for "no limit" where a script gives a negative saturation.
constexpr float NO_SATURATION = 1000000.0f;
// This is 256 x 256 x 256, the largest number of grid cells a script may ask for.
constexpr int64_t GRID_CELL_LIMIT = 16777216;

// The environment's world when it has particles (after its step).
PhysicsWorld* pool(int32_t env) {
    PhysicsWorld* world = simQuietEnvironment(env);
    // Callers rely on all three conditions: they index the particles without testing the pointer
    // or the count again.
    return world != nullptr && world->particleCount > 0 && world->particles != nullptr ? world : nullptr;
}

PhysicsParticle* sphParticleAt(int32_t env, int32_t n) {
    PhysicsWorld* world = pool(env);
    // The pointer leads into the pool itself, so it is good only within the current built-in: a
    // later step may move the particle and freeParticles releases the pool.
    return world != nullptr && n >= 0 && n < world->particleCount ? &world->particles[n] : nullptr;
}

// Runs `each` on every active particle of the pool.
template <class Each>
int32_t eachActive(int32_t env, Each each) {
    // Particles that are inactive now are not touched, so one activated later does not carry the
    // value set by this call. The callback also gets the pool index, which setPush needs.
    if (PhysicsWorld* world = pool(env))
        for (int32_t i = 0; i < world->particleCount; ++i)
            if (world->particles[i].active) each(world->particles[i], i);
    return 0;
}

// Runs `set` on the environment's world (particles or not).
template <class Set>
int32_t onWorld(int32_t env, Set set) {
    if (PhysicsWorld* world = simQuietEnvironment(env)) set(*world);
    return 0;
}

int32_t YUB_MSABI initParticles(Args a, int32_t*, const char*) {
    PhysicsWorld* world = simQuietEnvironment(a[0].intValue);
    // An existing pool is left as it is, whatever its size. To change the size a script has to
    // call freeParticles first.
    if (world != nullptr && world->particleCount <= 0) physicsAllocParticles(world, a[1].intValue);
    return 0;
}

// A grid of the old size goes with the old sizes, so the next step makes one that fits.
int32_t YUB_MSABI initParticlesBounds(Args a, int32_t*, const char*) {
    const int32_t x = a[1].intValue, y = a[2].intValue, z = a[3].intValue;
    // The product of two sides is tested before the third is multiplied in. Two sides of up to 31
    // bits fit in 64 bits, but three might not; once x * y is within the limit, the full product
    // fits. 256, 256, 256 passes exactly, and 257, 256, 256 gives 16842752 and is refused.
    if (x < 1 || y < 1 || z < 1 || int64_t(x) * y > GRID_CELL_LIMIT || int64_t(x) * y * z > GRID_CELL_LIMIT) return -1;
    return onWorld(a[0].intValue, [&](PhysicsWorld& w) {
        if (w.particleGrid != nullptr) {
            // The old sizes are still needed here to find each cell's list, so this has to happen
            // before the new sizes are stored. Freeing the array alone would lose the list nodes.
            const int64_t cells = int64_t(w.gridX) * w.gridY * w.gridZ;
            for (int64_t c = 0; c < cells; ++c) listFreeAllNodes(w.particleGrid[c]);
            delete[] w.particleGrid;
            w.particleGrid = nullptr;
        }
        w.gridX = x, w.gridY = y, w.gridZ = z;
    });
}

int32_t YUB_MSABI freeParticles(Args a, int32_t*, const char*) {
    // Going through pool() makes a second free harmless: without particles it does nothing.
    if (PhysicsWorld* world = pool(a[0].intValue)) physicsFreeParticles(world);
    return 0;
}

int32_t YUB_MSABI resetParticles(Args a, int32_t*, const char*) {
    // The pool stays allocated and inactive particles are cleared as well. Fields not named here,
    // such as age and push, keep their values until something else writes them.
    if (PhysicsWorld* world = pool(a[0].intValue))
        for (int32_t i = 0; i < world->particleCount; ++i) {
            PhysicsParticle& p = world->particles[i];
            p.active = 0;
            p.dependency = 1;
            p.position = {0, 0, 0};
            p.velocity = {0, 0, 0};
        }
    return 0;
}

template <bool Viscous>
int32_t YUB_MSABI addParticle(Args a, int32_t*, const char*) {
    Vec3 position, velocity;
    PhysicsWorld* world = pool(a[0].intValue);
    // Everything is checked before the spawn, so a bad vector never leaves a half-made particle.
    if (world == nullptr || !argVec3(a[1], position) || !argVec3(a[2], velocity)) return 0;
    // The viscous form has one more float at a[4], which moves the replace argument from a[4] to
    // a[5].
    if (Viscous)
        physicsSpawnParticleVisc(world, position, velocity, a[3].floatValue, a[4].floatValue, a[5].intValue);
    else
        physicsSpawnParticle(world, position, velocity, a[3].floatValue, a[4].intValue);
    return 0;
}

int32_t YUB_MSABI setSph(Args a, int32_t*, const char*) {
    // A value that is not finite is refused and the old one kept: it would make every particle NaN.
    return onWorld(a[0].intValue, [a](PhysicsWorld& w) {
        // Each value is judged alone: a bad radius does not stop a good density. The radius goes
        // through a physics function, while the other two are plain fields.
        if (std::isfinite(a[1].floatValue)) physicsSetSphRadius(&w, a[1].floatValue);
        if (std::isfinite(a[2].floatValue)) w.sphDensity = a[2].floatValue;
        if (std::isfinite(a[3].floatValue)) w.sphPressure = a[3].floatValue;
    });
}

int32_t YUB_MSABI setInteraction(Args a, int32_t*, const char*) {
    return onWorld(a[0].intValue, [a](PhysicsWorld& w) {
        w.interactionStep = a[1].floatValue;
        w.interactionIter = a[2].intValue;
    });
}

int32_t YUB_MSABI sphSetIter(Args a, int32_t*, const char*) {
    return onWorld(a[0].intValue, [a](PhysicsWorld& w) { w.iterDt = a[1].floatValue; });
}

int32_t YUB_MSABI setInteractionMul(Args a, int32_t*, const char*) {
    return onWorld(a[0].intValue, [a](PhysicsWorld& w) {
        w.interactionMul = a[1].floatValue;
        // Zero is a real limit and is kept. A negative value fails the comparison, and so does
        // NaN, and both become NO_SATURATION.
        w.interactionSat = a[2].floatValue >= 0.0f ? a[2].floatValue : NO_SATURATION;
    });
}

int32_t YUB_MSABI setViscosity(Args a, int32_t*, const char*) {
    return onWorld(a[0].intValue, [a](PhysicsWorld& w) {
        w.viscosityV = a[1].floatValue;
        w.viscosityMulIn = a[2].floatValue;
        w.viscosityMulOut = a[3].floatValue;
    });
}

int32_t YUB_MSABI sphSetGravity(Args a, int32_t*, const char*) {
    // Only exactly 1 turns gravity on; other values turn it off. It is stored per particle, not in
    // the world.
    const uint8_t on = a[1].intValue == 1 ? 1 : 0;
    return eachActive(a[0].intValue, [on](PhysicsParticle& p, int32_t) { p.gravity = on; });
}

int32_t YUB_MSABI setPush(Args a, int32_t*, const char*) {
    Vec3 push;
    if (!argVec3(a[3], push)) return 0;
    const int32_t first = a[1].intValue, end = a[2].intValue;
    return eachActive(a[0].intValue, [&](PhysicsParticle& p, int32_t i) {
        // The range is half open over pool indexes: 10 and 20 reach particles 10 to 19. Bounds
        // outside the pool do no harm, because they are only compared with i and never used as an
        // index.
        if (i >= first && i < end) p.push = push;
    });
}

int32_t YUB_MSABI setPushAll(Args a, int32_t*, const char*) {
    Vec3 push;
    if (!argVec3(a[1], push)) return 0;
    return eachActive(a[0].intValue, [&](PhysicsParticle& p, int32_t) { p.push = push; });
}

int32_t YUB_MSABI setWind(Args a, int32_t*, const char*) {
    Vec3 wind{};
    const bool on = a[1].intValue == 1;
    // The vector matters only when the wind is switched on, so a script may pass an unreadable one
    // to switch it off.
    if (on && !argVec3(a[2], wind)) return 0;
    return eachActive(a[0].intValue, [&](PhysicsParticle& p, int32_t) {
        // Switching off clears the accumulate flag but leaves the last push vector in the
        // particle.
        p.pushAccumulate = on ? 1 : 0;
        if (on) p.push = wind;
    });
}

// Every particle (active or not) within R of p is pushed away by force x (R - r) / R.
int32_t YUB_MSABI pushRadial(Args a, int32_t*, const char*) {
    Vec3 centre;
    PhysicsWorld* world = pool(a[0].intValue);
    if (world == nullptr || !argVec3(a[1], centre)) return 0;
    const float radius = a[2].floatValue, force = a[3].floatValue;
    for (int32_t i = 0; i < world->particleCount; ++i) {
        PhysicsParticle& p = world->particles[i];
        const Vec3 d = p.position - centre;
        const float r = vec3Length(d);
        // The offset d is not normalised, so its length counts too: with R 4, force 2 and d = (2,
        // 0, 0), the push is 2 * 2 * (4 - 2) / 4 = 2. It is 0 at the centre and fades to 0 at the
        // rim. Since r is never negative, r < radius also ensures that the divisor is above 0. The
        // result replaces an earlier push and is not added to it.
        if (r < radius) p.push = {d.x * force * (radius - r) / radius, d.y * force * (radius - r) / radius,
                                  d.z * force * (radius - r) / radius};
    }
    return 0;
}

int32_t YUB_MSABI getActive(Args a, int32_t*, const char*) {
    const PhysicsParticle* p = sphParticleAt(a[0].intValue, a[1].intValue);
    // A particle number outside the pool and an inactive particle both answer 0.
    return p != nullptr && p->active ? 1 : 0;
}

int32_t YUB_MSABI sphSetActive(Args a, int32_t*, const char*) {
    if (PhysicsParticle* p = sphParticleAt(a[0].intValue, a[1].intValue)) p->active = a[2].intValue == 1 ? 1 : 0;
    return 0;
}

// The member pointer is a template argument, so position and velocity share one body and each row
// picks its field at compile time.
template <Vec3 PhysicsParticle::*Field>
int32_t YUB_MSABI getVector(Args a, int32_t*, const char*) {
    if (const PhysicsParticle* p = sphParticleAt(a[0].intValue, a[1].intValue)) setArgVec3(a[2], p->*Field);
    return 0;
}

template <Vec3 PhysicsParticle::*Field>
int32_t YUB_MSABI setVector(Args a, int32_t*, const char*) {
    Vec3 v;
    PhysicsParticle* p = sphParticleAt(a[0].intValue, a[1].intValue);
    // A vector that is not finite is refused: the particle keeps its old one.
    if (p != nullptr && argVec3(a[2], v) && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))
        p->*Field = v;
    return 0;
}

float YUB_MSABI getTime(Args a, int32_t*, const char*) {
    const PhysicsParticle* p = sphParticleAt(a[0].intValue, a[1].intValue);
    return p != nullptr ? p->age : 0.0f;
}

int32_t YUB_MSABI setTime(Args a, int32_t*, const char*) {
    if (PhysicsParticle* p = sphParticleAt(a[0].intValue, a[1].intValue)) p->age = a[2].floatValue;
    return 0;
}

int32_t YUB_MSABI setDependency(Args a, int32_t*, const char*) {
    // The flag is 1 only for exactly 1, as with the active flag. resetParticles puts it back to 1.
    if (PhysicsParticle* p = sphParticleAt(a[0].intValue, a[1].intValue)) p->dependency = a[2].intValue == 1 ? 1 : 0;
    return 0;
}

// The last step's contact record of static mesh `mesh`: its box, and the contact sum over the
// sub-steps (integer division, at least 1); 0 when it was not touched.
int32_t YUB_MSABI collidingMesh(Args a, int32_t*, const char*) {
    const PhysicsWorld* world = simQuietEnvironment(a[0].intValue);
    const int32_t mesh = a[1].intValue;
    // Two upper bounds apply: the number of meshes in the world and the size limit of the hit
    // records, so a mesh past either has no record to read.
    if (world == nullptr || mesh < 0 || mesh >= world->staticMeshCount || mesh >= PHYSICS_MAX_STATIC_MESHES) return 0;
    const PhysicsStaticParticleHits& hits = world->staticParticleHits[mesh];
    if (!hits.hit) return 0;
    setArgVec3(a[2], hits.boundsMin);
    setArgVec3(a[3], hits.boundsMax);
    // With 7 contacts over 3 sub-steps the result is 7 / 3 = 2. With 2 over 4 the division gives
    // 0, which is raised to 1, because 0 is reserved for a mesh that was not touched. The divisor
    // is at least 1 even if no sub-step was counted.
    const int32_t steps = hits.subSteps > 0 ? hits.subSteps : 1;
    const int32_t result = hits.hitCount / steps;
    return result > 1 ? result : 1;
}

int32_t YUB_MSABI stepFar(Args a, int32_t*, const char*) {
    // The value stands alone, so a relaxed store is enough; it would not be if other data had to
    // become visible together with it.
    particleStepFar.store(a[0].floatValue, std::memory_order_relaxed);
    return 0;
}

int32_t YUB_MSABI renderScale(Args a, int32_t*, const char*) {
    particleDrawScale = a[0].floatValue;
    return 0;
}

// 1: the back buffer's width over the window's client width (1 while no window reports one).
int32_t YUB_MSABI renderOffScreenScale(Args a, int32_t*, const char*) {
    // Set first so that each early way out leaves a scale of 1. It also overwrites what
    // renderScaleParticles stored, so the later of the two calls wins.
    particleDrawScale = 1.0f;
    if (a[0].intValue != 1) return 0;
    WinRect client{};
    // The render window is preferred, and the plain window handle is used only when there is none.
    WinWindow* window = displayState.renderWindow ? displayState.renderWindow : displayState.windowHandle;
    const int32_t width = winGetClientRect(window, &client) ? client.right - client.left : 0;
    // A back buffer 3840 wide over a client area 1920 wide gives 2. The width test keeps a window
    // with no client area from causing a division by zero.
    if (width > 0) particleDrawScale = float(drawDevice().width) / float(width);
    return 0;
}

int32_t YUB_MSABI drawFar(Args a, int32_t*, const char*) {
    // Kept in the scene, so it applies to the scene that is current now. It is separate from the
    // calculation distance set by zfarParticlesCalculate.
    if (currentScene != nullptr) currentScene->particleDrawFar = a[0].floatValue;
    return 0;
}

int32_t YUB_MSABI toggleInteractions(Args a, int32_t*, const char*) {
    // The integer is stored unchanged, not reduced to 0 or 1.
    interactionsSwitch.store(a[0].intValue, std::memory_order_relaxed);
    return 0;
}

// Each signature lists its parameters in the order in which the handler indexes a[]. Inserting one
// means renumbering the reads in the handler.
const BuiltinIntRow sphIntRows[] = {
    {"int initParticles(int wo,int nb)", initParticles},
    {"int initParticlesBounds(int wo,int dimx,int dimy,int dimz)", initParticlesBounds},
    {"int freeParticles(int wo)", freeParticles},
    {"int resetParticles(int wo)", resetParticles},
    {"int addParticle(int wo,vector pos,vector vit,float mass,int replace)", addParticle<false>},
    {"int addParticleVisc(int wo,vector pos,vector vit,float mass,float visce,int replace)", addParticle<true>},
    {"int setSPHParticles(int env,float radius,float density,float presure)", setSph},
    {"int setInteractionParticles(int wo,float step,int iter)", setInteraction},
    {"int setIterParticles(int env,float dt)", sphSetIter},
    {"int setInteractionMulParticles(int wo,float mul,float sat)", setInteractionMul},
    {"int setViscosityParticles(int wo,float v,float mulin,float mulout)", setViscosity},
    {"int setGravityParticles(int wo,int onoff)", sphSetGravity},
    {"int setPushParticles(int wo,int a,int b,vector push)", setPush},
    {"int setPushAllParticles(int wo,vector push)", setPushAll},
    {"int setWindParticles(int wo,int onoff,vector wind)", setWind},
    {"int pushParticles(int wo,vector p,float R,float force)", pushRadial},
    {"int getParticlesActive(int wo,int n)", getActive},
    {"int setParticlesActive(int wo,int n,int toggle)", sphSetActive},
    {"int getParticlesXYZ(int wo,int n,vector pos)", getVector<&PhysicsParticle::position>},
    {"int setParticlesXYZ(int wo,int n,vector pos)", setVector<&PhysicsParticle::position>},
    {"int getParticlesVitXYZ(int wo,int n,vector vit)", getVector<&PhysicsParticle::velocity>},
    {"int setParticlesVitXYZ(int wo,int n,vector vit)", setVector<&PhysicsParticle::velocity>},
    {"int setParticlesTime(int wo,int n,float t)", setTime},
    {"int setParticlesDependency(int wo,int n,int value)", setDependency},
    {"int isAnyParticlesCollidingMesh(int env,int mesh,vector mini,vector maxi)", collidingMesh},
    {"int zfarParticlesCalculate(float zfar)", stepFar},
    {"int renderScaleParticles(float scale)", renderScale},
    {"int renderOffScreenScaleParticles(int onoff)", renderOffScreenScale},
    {"int zfarParticles(float zfar)", drawFar},
    {"int toggleInteractions(int state)", toggleInteractions},
};

const BuiltinFloatRow sphFloatRows[] = {
    {"float getParticlesTime(int wo,int n)", getTime},
};

}  // namespace

BuiltinRowList sphBuiltinRows() { return {sphIntRows, int32_t(std::size(sphIntRows)), sphFloatRows, int32_t(std::size(sphFloatRows))}; }

// Must store the same value as the initialiser of interactionsSwitch, or a later run would start
// differently from the first.
void sphRunReset() { interactionsSwitch.store(1, std::memory_order_relaxed); }
