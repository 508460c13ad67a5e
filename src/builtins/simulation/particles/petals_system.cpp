/*
 * Moves particle records forward frame by frame and decides when a system's memory may go. A
 * calculation either starts a thread or, when the system has a script callback, runs on the
 * calling thread under a PetalsHold; both raise inFlight first and lower it last. Disposal empties
 * the slot, waits for that count to reach zero and frees the system, or on time-out sets
 * PETALS_ORPHAN so that the last step or hold frees it. The busy flag lets one step thread at a
 * time into a system's records. The draw grid is a separate snapshot of particle indices, built on
 * request from the current positions.
 */
#include "builtins/simulation/particles/petals_system.h"

#include "builtins/simulation/particles/petals_static.h"
#include "builtins/simulation/physics/sim_environments.h"
#include "device/render_device.h"
#include "foundation/maths/crt_random.h"
#include "foundation/maths/scalar_math.h"
#include "foundation/maths/sine_constants.h"
#include "host/runtime_code.h"
#include "host/script_host_log.h"
#include "physics/physics_pool.h"
#include "player/window/view_camera.h"
#include "script/compile/struct_type.h"
#include "script/run/run_stop.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <system_error>

PetalsSystem* petalsBanks[PETALS_BANKS][PETALS_SLOTS] = {};
PetalsSystem** petalsSlots = petalsBanks[0];
int32_t petalsBankIndex = 0;
int32_t petalsDrawFlags[PETALS_SLOTS];
std::atomic<float> particleStepFar{-1.0f};
std::atomic<std::thread::id> petalsLastStepThread{};
float petalsSizeScale = 1.0f;

namespace {

// The array starts as zeros, so this initialiser exists only for its side effect of setting each
// flag to 1 during static initialisation.
[[maybe_unused]] const bool drawFlagsSet = [] {
    for (int32_t& flag : petalsDrawFlags) flag = 1;
    return true;
}();

constexpr float PETALS_SYSTEM_PI = kFloatPi;
constexpr float QUARTER_TURN = kFloatPi * 0.5f;
constexpr float PULSE_A = kFloatPi / 4.0f;
constexpr float PULSE_B = 0.44879898f;
constexpr float PULSE_C = 0.62831855f;
constexpr float FADE_PER_FRAME = 0.005f;

// Strips the orphan bit, leaving the bare number of steps and holds: 0x80000002 gives 2.
uint32_t stepsOf(uint32_t inFlight) { return inFlight & ~PETALS_ORPHAN; }

// The alpha step is added once per step whatever dt is, so the fading speed depends on the number
// of steps and not on the frames they cover.
void alphaUpdate(PetalsParticle& p) {
    p.alpha += p.alphaStep;
    if (p.alpha < 0.0f) p.alpha = 0.0f;
    if (p.alpha > 1.0f) p.alpha = 1.0f;
}

// For a sine within -1..1 the result runs from 0.6 to 1.0 of the base, so a pulsing particle never
// shrinks to nothing.
float pulse(float base, float angle) { return base * (quickSin(angle) * 0.2f + 0.8f); }

Vec3 fadeColour(const PetalsParticle& p, float f) {
    return {(p.endColour.x - p.startColour.x) * f + p.startColour.x, (p.endColour.y - p.startColour.y) * f + p.startColour.y,
            (p.endColour.z - p.startColour.z) * f + p.startColour.z};
}

// The fade factor a callback is given: the rate form, or the plain life form for rate 0.
float callbackFade(const PetalsParticle& p) {
    // In the plain form life 200 gives 0 and life 0 gives 1. A rate of 2 stretches this to 400
    // frames: 1 - 0.005 / 2 * 400 = 0. The test also keeps a zero rate out of the division.
    return p.rate != 0.0f ? 1.0f - FADE_PER_FRAME / p.rate * p.life : 1.0f - p.life * FADE_PER_FRAME;
}

// The script moves the particle: copies of its position, velocity and colours by reference in
// parameters 1 to 5, the fade factor and the motion scale in 6 and 7; a result above 0 is the size.
void runCallback(CompiledFunction* f, PetalsParticle& p, float s) {
    const float fade = callbackFade(p);
    p.phase = fade;
    const Vec3 colour = fadeColour(p, fade);
    // This default size stands unless the script returns a value above 0.
    p.size = p.baseSize * 0.25f * (1.0f - fade);
    // Room for a whole vector value (the script's vectors may be wider than three floats).
    float copies[5][16] = {};
    const Vec3 values[5] = {p.position, p.velocity, colour, p.startColour, p.endColour};
    ScriptVariable args[7] = {};
    for (int32_t k = 0; k < 5; ++k) {
        copies[k][0] = values[k].x, copies[k][1] = values[k].y, copies[k][2] = values[k].z;
        args[k].kind = VAR_STRUCT;
        args[k].structType = STRUCT_VECTOR;
        // The three data pointers share one buffer, so a write by the script through whichever of
        // them is seen by the copy back after the run.
        args[k].floatData = copies[k];
        args[k].intData = reinterpret_cast<int32_t*>(copies[k]);
        args[k].text = reinterpret_cast<char*>(copies[k]);
    }
    args[5].kind = VAR_FLOAT;
    args[5].floatValue = fade;
    args[6].kind = VAR_FLOAT;
    args[6].floatValue = s;
    const float result = runWithArgumentsFloat(f, args, 7);
    if (result > 0.0f) p.size = result;
    // Only position, velocity and current colour are copied back. What the script writes to the
    // start and end colours is dropped with the local copies.
    p.position = {copies[0][0], copies[0][1], copies[0][2]};
    p.velocity = {copies[1][0], copies[1][1], copies[1][2]};
    p.colour = {copies[2][0], copies[2][1], copies[2][2]};
}

// The kinds with a rule of their own: true when the particle is done for this step (never removed).
bool stepSpecialKind(PetalsParticle& p, float fi, float dt, float s, float g) {
    // Kinds handled here skip the caller's ageing and height tests, so their count stays constant.
    // Where life runs down, it wraps by 200 instead of ending the particle.
    switch (p.kind) {
    case 14: {
        p.phase += p.speed * 0.05f * dt;
        // The particle's index shifts the angle by 0.77 radians per record, so neighbours do not
        // pulse in unison.
        const float angle = p.phase * PULSE_A + 0.77f * fi;
        p.size = p.pulseMode == 0 ? p.baseSize * (quickSin(angle) * 0.2f + 0.8f) : p.baseSize * (quickSin(angle) * 0.7f + 0.3f);
        // Life falls faster for fast particles. With life 1, dt 1 and speed 3 it reaches -2, wraps
        // to 198, and the fall restarts from a zero offset with the emitted velocity.
        p.life -= dt * p.speed;
        if (p.life < 0.0f) {
            p.life += 200.0f;
            p.aux = {0.0f, 0.0f, 0.0f};
            p.velocity = p.initialVelocity;
        }
        // The movement gathers in aux and leaves position alone, which lets the wrap above restart
        // the fall by clearing aux. The offset uses the velocity from before this step's gravity.
        p.aux.x += p.velocity.x * s;
        p.aux.y += p.velocity.y * s;
        p.aux.z += p.velocity.z * s;
        p.velocity.y += g;
        alphaUpdate(p);
        return true;
    }
    case 13:
        p.phase += dt * 0.01f;
        p.size = pulse(p.baseSize, p.phase * PULSE_A + 0.77f * fi);
        // At a quarter of a frame per frame, a full 200 lasts 800 frames before a new random
        // offset, 0 to 0.99 on each axis, is drawn.
        p.life -= dt * 0.25f;
        if (p.life < 0.0f) {
            p.life += 200.0f;
            p.aux.x = float(crtRand() % 100) * 0.01f;
            p.aux.y = float(crtRand() % 100) * 0.01f;
            p.aux.z = float(crtRand() % 100) * 0.01f;
        }
        alphaUpdate(p);
        return true;
    case 10:
        p.phase += dt * 0.01f;
        p.size = pulse(p.baseSize, p.phase * PULSE_A + 0.77f * fi);
        alphaUpdate(p);
        return true;
    case 15:
        p.phase += dt * 0.01f;
        // Three different frequencies and index shifts make the axes swell independently; size
        // follows the x axis.
        p.size = p.aux.x = pulse(p.baseSize, p.phase * PULSE_A + 0.77f * fi);
        p.aux.y = pulse(p.baseSize, p.phase * PULSE_B + 0.37f * fi);
        p.aux.z = pulse(p.baseSize, p.phase * PULSE_C + 0.17f * fi);
        alphaUpdate(p);
        return true;
    case 3:
    // These kinds stay as emitted: not even alpha moves, though the caller has already shifted
    // their position history.
    case 12:
        return true;
    default:
        return false;
    }
}

// Force, gravity, fade and integration of the general path.
void stepGeneral(PetalsParticle& p, const Vec3& force, float dt, float s, float g) {
    // Kind 7 replaces its velocity further down, so the system's force takes effect only on the
    // other kinds.
    p.velocity.x += force.x * s;
    p.velocity.y += force.y * s;
    p.velocity.z += force.z * s;
    float fade = 0.0f;  // kinds 4 and 5 have no rule of their own
    switch (p.kind) {
    case 0:
    case 9:
    case 11:
        p.velocity.y += g;
        fade = 1.0f - p.life * FADE_PER_FRAME;
        break;
    case 1:
        p.velocity.y -= 0.1f * s;
        fade = 1.0f - p.life * FADE_PER_FRAME;
        break;
    case 6:
    case 8:
        p.velocity.y -= 0.1f * s;
        // Rate scales the life span: with rate 2, a particle with 200 frames left is at 1 - 0.005
        // / 2 * 200 = 0.5.
        fade = 1.0f - FADE_PER_FRAME / p.rate * p.life;
        break;
    default:
        break;
    }
    if (p.kind == 7) {
        // The velocity is made afresh from the position at each step, so nothing carries over from
        // the last one. The call draws one random number.
        p.velocity = petalsTurbulence(p.position);
        const Vec3 d{p.position.x - p.origin.x, p.position.y - p.origin.y, p.position.z - p.origin.z};
        const float length = vec3Length(d);
        if (length > 0.0f) {  // a particle on its origin gets no push
            p.velocity.x += d.x / length * 0.1f;
            p.velocity.z += d.z / length * 0.1f;
        }
        // Rate 1.5 gives a span of 300 frames, so 150 frames left means a fade of 0.5. The
        // downward term below grows with that fade.
        const float lifeSpan = p.rate * 200.0f;
        fade = 1.0f - p.life / lifeSpan;
        p.velocity.y -= 0.1f * s * fade * lifeSpan;
        p.position.x += p.velocity.x * dt * 0.5f;
        p.position.y += p.velocity.y * dt * 0.5f;
        p.position.z += p.velocity.z * dt * 0.5f;
    } else {
        p.position.x += p.velocity.x * s;
        p.position.y += p.velocity.y * s;
        p.position.z += p.velocity.z * s;
        if (p.kind == 11) {
            // The draw lies in -100..99, so the sideways move is between -1.00 and 0.99 times
            // jitter and does not scale with dt.
            p.position.x += float(crtRand() % 200 - 100) * p.jitter * 0.01f;
            p.position.z += float(crtRand() % 200 - 100) * p.jitter * 0.01f;
        }
    }
    p.colour = fadeColour(p, fade);
    // Size shrinks as fade rises: a base size of 8 gives 2 at fade 0, 1 at 0.5 and 0 at 1.
    p.size = p.baseSize * 0.25f * (1.0f - fade);
    p.phase = fade;
}

// Call this only when no step or hold counts on the system and its thread list is empty or joined,
// since destroying a joinable std::thread ends the program. The grid's nodes go before the cell
// array that leads to them. The quad effect is not owned, so its pointer is just dropped.
void freeSystem(PetalsSystem* system) {
    system->count = 0;
    petalsReleaseStatic(system);
    petalsClearGrid(system);
    delete[] system->grid;
    delete[] system->gridCentres;
    system->shaderFunction = -1;
    system->quadEffect = nullptr;
    delete[] system->particles;
    system->particles = nullptr;
    delete system;
}

// The innermost hold of this thread: script code here may be running inside operations on them.
thread_local const PetalsHold* innermostHold = nullptr;

// The end of a step or hold: the last one of a system that left its slot frees it.
void dropInFlight(PetalsSystem* system) {
    // fetch_sub returns the value before the decrement, so 0x80000001 means this was the last user
    // of an orphaned system. Exactly one caller can see that value.
    if (system->inFlight.fetch_sub(1, std::memory_order_acq_rel) == (PETALS_ORPHAN | 1u)) freeSystem(system);
}

// Takes the centre by value because the caller's copy may be gone by the time the thread runs. The
// caller has already counted this step in inFlight.
void stepThread(PetalsSystem* system, float dt, Vec3 centre, float radius) {
    uint8_t expected = 0;
    while (!system->busy.compare_exchange_weak(expected, 1, std::memory_order_acquire)) {
        // A failed exchange writes the value it saw into expected; without the reset the next try
        // could succeed against 1 and let two steps in together.
        expected = 0;
        std::this_thread::yield();
    }
    petalsStepSystem(system, dt, centre, radius);
    // Nothing touches the system after the count drops.
    dropInFlight(system);
}

void joinThreads(PetalsSystem* system) {
    // Joining blocks until each thread returns, so callers first see the in-flight count at zero.
    for (std::thread& t : system->threads)
        if (t.joinable()) t.join();
    system->threads.clear();
}

}  // namespace

PetalsSystem* petalsAt(int32_t n) { return n >= 0 && n < PETALS_SLOTS ? petalsSlots[n] : nullptr; }

PetalsSystem* petalsInitSystem(int32_t capacity) {
    if (capacity < 0 || capacity > PETALS_MAX_CAPACITY) return nullptr;
    PetalsSystem* system = new PetalsSystem;
    system->device = firstRenderDevice;
    system->capacity = capacity;
    // The parentheses zero each record, leaving only alpha and speed to set. Capacity 0 is valid
    // and gives a system with no records.
    system->particles = new PetalsParticle[size_t(capacity)]();
    for (int32_t i = 0; i < capacity; ++i) {
        PetalsParticle& p = system->particles[i];
        p.alpha = 0.3f;
        p.speed = 1.0f;
    }
    return system;
}

void petalsClearGrid(PetalsSystem* system) {
    if (system->grid != nullptr) {
        for (int32_t c = 0; c < PETALS_GRID * PETALS_GRID; ++c) {
            PetalsGridCell& cell = system->grid[c];
            for (PetalsGridNode* node = cell.head; node != nullptr;) {
                // The link is read before the node that holds it is deleted. Resetting the cell
                // afterwards lets the grid be cleared twice or refilled, and the arrays stay
                // allocated for the next build.
                PetalsGridNode* next = node->next;
                delete node;
                node = next;
            }
            cell = PetalsGridCell{};
        }
    }
    system->gridValid = 0;
}

// Holds form a per-thread chain through outer_, so they must end in reverse order of their start,
// as scoped objects do.
PetalsHold::PetalsHold(PetalsSystem* system) : system_(system), outer_(innermostHold) {
    system->inFlight.fetch_add(1, std::memory_order_acq_rel);
    innermostHold = this;
}

PetalsHold::~PetalsHold() {
    // The chain is unlinked first because the drop may free the system this hold points to.
    innermostHold = outer_;
    dropInFlight(system_);
}

bool PetalsHold::heldHere(const PetalsSystem* system) {
    // The outer holds are searched too: with system A held and then B inside it, A still counts as
    // held.
    for (const PetalsHold* hold = innermostHold; hold != nullptr; hold = hold->outer_)
        if (hold->system_ == system) return true;
    return false;
}

namespace {

constexpr float GRID_BOUND = 1000000.0f;

// The cell of a coordinate along an axis of the given extent: (v - low) x 159 / extent, 0 without one.
int32_t gridIndex(float v, float low, float extent) {
    // With low 0 and extent 318, v = 100 gives 100 * 159 / 318 = cell 50, and the highest
    // coordinate lands in cell 159.
    const float q = extent > 0.0f ? (v - low) * float(PETALS_GRID - 1) / extent : 0.0f;
    return q >= 0.0f ? int32_t(std::min(q, float(PETALS_GRID - 1))) : 0;  // NaN too goes to 0
}

}  // namespace

void petalsBuildGrid(PetalsSystem* system) {
    if (system->grid == nullptr) {
        system->grid = new PetalsGridCell[size_t(PETALS_GRID * PETALS_GRID)]();
        system->gridCentres = new Vec3[size_t(PETALS_GRID * PETALS_GRID)]();
    }
    petalsClearGrid(system);
    system->gridValid = 1;
    // The bounds start inverted so that the first particle sets both. A NaN coordinate fails the
    // comparisons and leaves them unchanged.
    Vec3 low{GRID_BOUND, GRID_BOUND, GRID_BOUND}, high{-GRID_BOUND, -GRID_BOUND, -GRID_BOUND};
    for (int32_t i = 0; i < system->count; ++i) {
        const Vec3& p = system->particles[i].position;
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    system->gridMin = low;
    system->gridMax = high;
    const float dx = high.x - low.x, dz = high.z - low.z;
    // This is the diagonal of one cell, not its side: extents of 480 and 640 have a diagonal of
    // 800, which gives 800 / 160 = 5.
    system->gridCellSize = std::sqrt((dx * dx + dz * dz) / float(PETALS_GRID * PETALS_GRID));
    for (int32_t i = 0; i < PETALS_GRID; ++i)
        for (int32_t j = 0; j < PETALS_GRID; ++j)
            system->gridCentres[i * PETALS_GRID + j] = {low.x + (float(i) + 0.5f) * dx / float(PETALS_GRID), 0.0f,
                                                        low.z + (float(j) + 0.5f) * dz / float(PETALS_GRID)};
    for (int32_t p = 0; p < system->count; ++p) {
        const Vec3& at = system->particles[p].position;
        PetalsGridCell& cell = system->grid[gridIndex(at.x, low.x, dx) * PETALS_GRID + gridIndex(at.z, low.z, dz)];
        PetalsGridNode* node = new PetalsGridNode{p, nullptr, cell.tail};
        if (cell.tail != nullptr)
            cell.tail->next = node;
        else
            cell.head = node;
        cell.tail = node;
        ++cell.count;
    }
}

bool petalsAwaitSteps(PetalsSystem* system) {
    // The thread's own hold is part of the count, so without this test the wait could end only by
    // time-out.
    if (PetalsHold::heldHere(system)) return false;  // the wait would be for this thread itself
    if (stepsOf(system->inFlight.load(std::memory_order_acquire)) != 0 &&
        !physicsAwaitBounded([system] { return stepsOf(system->inFlight.load(std::memory_order_acquire)) == 0; },
                             PETALS_WAIT_SECONDS, "the particle system's step end"))
        return false;
    // At a zero count the step threads have finished with the system, so the join waits only for
    // them to exit. After a time-out the threads stay in the list, unjoined.
    joinThreads(system);
    return true;
}

void petalsDisposeSlot(int32_t bank, int32_t n) {
    if (bank < 0 || bank >= PETALS_BANKS || n < 0 || n >= PETALS_SLOTS) return;
    PetalsSystem* system = petalsBanks[bank][n];
    if (system == nullptr) return;
    // The slot is emptied before the wait, so petalsAt stops finding the system and a second
    // disposal of the slot does nothing.
    petalsBanks[bank][n] = nullptr;
    if (petalsAwaitSteps(system)) {
        freeSystem(system);
        return;
    }
    // A step still runs: it keeps the system, and the last one frees it.
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true))
        scriptHostLog("particles: a system's step outlived its slot; it is freed when the step ends.");
    // The threads must be let go before the orphan bit is set, because from then on another thread
    // may free the system along with this list.
    for (std::thread& t : system->threads) t.detach();
    system->threads.clear();
    // The steps may have ended between the time-out and this line, in which case nobody is left to
    // notice the bit and the system is freed here. Otherwise the last drop does it.
    if (stepsOf(system->inFlight.fetch_or(PETALS_ORPHAN, std::memory_order_acq_rel)) == 0) freeSystem(system);
}

void petalsDisposeAll() {
    for (int32_t bank = 0; bank < PETALS_BANKS; ++bank)
        for (int32_t n = 0; n < PETALS_SLOTS; ++n) petalsDisposeSlot(bank, n);
}

void petalsForgetEffect(const EffectBuffer* effect) {
    for (auto& bank : petalsBanks)
        for (PetalsSystem* system : bank)
            if (system != nullptr && system->quadEffect == effect) system->quadEffect = nullptr;
}

void petalsResetSettings(PetalsSystem* system) {
    system->active = 1;
    system->radius = 4.0f;
    system->animFunction = -1;
    system->localOrigin = {0.0f, 0.0f, 0.0f};
    system->force = {0.0f, 0.0f, 0.0f};
    system->additivePass = 0;
    system->alphaTest = 0;
    // Dropping the count retires all live particles without clearing their records.
    system->count = 0;
    system->minY = -100.0f;
}

bool petalsStepSystem(PetalsSystem* system, float dt, const Vec3& centre, float radius) {
    const uint32_t callerState = crtRandCurrentState();
    // The fixed seed makes a step repeat the same random sequence; the state saved above is put
    // back at the end, on a stopped step too.
    crtSrand(1);
    // A step thread has already set this flag by its exchange; for a step on the calling thread
    // this line sets it.
    system->busy.store(1, std::memory_order_relaxed);
    petalsLastStepThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    // At dt 1, s is 0.035 and g is 0.34335.
    const float s = dt * 0.035f;
    const float g = 9.81f * s;
    CompiledFunction* callback = system->animFunction >= 0 ? simMainFunction(system->animFunction) : nullptr;
    PetalsParticle* particles = system->particles;
    bool stopped = false;
    // The loop header does not advance i, because a removal puts an unstepped record into the
    // current place.
    for (int32_t i = 0; i < system->count;) {
        PetalsParticle& p = particles[i];
        // The area is a square on x and z, and height is ignored. Particles outside it are frozen:
        // they neither move nor age.
        if (radius > 0.0f && (std::fabs(p.position.x - centre.x) > radius || std::fabs(p.position.z - centre.z) > radius)) {
            ++i;
            continue;
        }
        // The older position must take the previous one before that is overwritten, or both would
        // hold the same point.
        p.olderPosition = p.previousPosition;
        p.previousPosition = p.position;
        if (stepSpecialKind(p, float(i), dt, s, g)) {
            ++i;
            continue;
        }
        alphaUpdate(p);
        // Each particle's callback is a script run: the step ends with the run that asked for it.
        if (callback != nullptr && scriptWorkMustStop()) {
            // Particles before this one keep their new state and those after it their old one.
            // Leaving by break still clears busy and restores the random state.
            stopped = true;
            break;
        }
        if (callback != nullptr)
            runCallback(callback, p, s);
        else
            stepGeneral(p, system->force, dt, s, g);
        p.life -= dt;
        if (p.life <= 0.0f || p.position.y < system->minY || p.position.y > system->maxY) {
            // The last record fills the hole and is stepped in this same pass.
            particles[i] = particles[system->count - 1];
            --system->count;
            continue;
        }
        ++i;
    }
    // The release pairs with the acquire in stepThread, so the next step sees the records as this
    // one left them.
    system->busy.store(0, std::memory_order_release);
    crtSrand(callerState);
    return !stopped;
}

Vec3 petalsTurbulence(const Vec3& at) {
    // One of 512 evenly spaced start angles turns the whole set of probe directions.
    const float a0 = float(crtRand() & 511) * (2.0f * PETALS_SYSTEM_PI / 512.0f);
    float best = 0.0f;
    Vec3 winner{};
    for (int32_t j = 0; j < 3; ++j) {
        // The elevations are -90, 0 and 90 degrees, each tried with four headings a quarter turn
        // apart. At the two poles the headings all but coincide.
        const float e = -QUARTER_TURN + float(j) * QUARTER_TURN;
        for (int32_t k = 0; k < 4; ++k) {
            const float t = a0 + float(k) * QUARTER_TURN;
            const Vec3 dir{std::cos(e) * std::cos(t), std::cos(e) * std::sin(t), std::sin(e)};
            const Vec3 p{at.x + 0.1f * dir.x, at.y + 0.1f * dir.y, at.z + 0.1f * dir.z};
            const float x = p.x / 2.0f, y = p.y / 2.0f, z = p.z / 2.0f;
            const float product = x * y * z;
            const float f1 = std::cos(std::cos(x * 3.0f * PETALS_SYSTEM_PI / 2.0f) + product + p.z * p.z / 4.0f + p.y * p.y / 4.0f);
            const float f2 = std::cos(std::cos(y * 3.0f * PETALS_SYSTEM_PI / 2.0f) + product + p.z * p.z / 4.0f + p.x * p.x / 4.0f);
            const float f3 = std::cos(p.y * p.y / 4.0f + p.x * p.x / 4.0f + product + std::cos(z * 3.0f * PETALS_SYSTEM_PI / 2.0f));
            const float value = std::exp(-0.0005f * (f1 * f1 + f2 * f2 + f3 * f3));
            // The exponent is never above 0, so the winner is the probe with the smallest sum of
            // squares, and ties keep the earlier one. If the position is NaN no probe wins and the
            // result is zero.
            if (value > best) {
                best = value;
                winner = dir;
            }
        }
    }
    // The particle is sent away from the winning direction at a fixed length of 0.15.
    return {-0.15f * winner.x, -0.15f * winner.y, -0.15f * winner.z};
}

bool petalsCalculateSystem(PetalsSystem* system, float dt) {
    const float radius = particleStepFar.load(std::memory_order_relaxed);
    // Radius and camera position are read here, so a step thread works with the values of the
    // moment it was asked for.
    const Vec3 centre = viewCamera.eye;
    if (system->animFunction < 0) {
        // Threads of steps already done are joined here, so they never pile up.
        if (stepsOf(system->inFlight.load(std::memory_order_acquire)) == 0) joinThreads(system);
        // Counting before the thread exists means a wait that begins right after this call cannot
        // miss the step.
        system->inFlight.fetch_add(1, std::memory_order_acq_rel);
        try {
            system->threads.emplace_back(stepThread, system, dt, centre, radius);
            return true;
        } catch (const std::system_error&) {
            // No thread could be started, so the count is taken back; otherwise the wait below
            // would last for a step that never runs.
            system->inFlight.fetch_sub(1, std::memory_order_acq_rel);
        }
    }
    // Script code runs on the script's thread: this step waits for the others and runs here.
    if (!petalsAwaitSteps(system)) return false;
    // The hold comes after the wait, which would refuse at once if this thread already held the
    // system. For the same reason a callback that calculates its own system gets false and not a
    // nested step.
    const PetalsHold hold(system);
    return petalsStepSystem(system, dt, centre, radius);
}
