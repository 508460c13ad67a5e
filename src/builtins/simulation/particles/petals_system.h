#pragma once

// Particle systems: 16 banks of 128 slots, each slot holding a system that owns a fixed array of
// particle records. Emitters fill the records, a step advances them by kind, and `petalsCalculate`
// runs that step on a thread of its own. A started step holds its system (never a slot looked up
// later) and is counted in flight from before its thread starts; whatever reads or changes a system
// from the script's thread first waits, bounded, until none of its steps is in flight.

#include "foundation/maths/vec.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

struct EffectBuffer;
struct RenderDevice;

inline constexpr int32_t PETALS_SLOTS = 128;
inline constexpr int32_t PETALS_BANKS = 16;
inline constexpr int32_t PETALS_GRID = 160;
inline constexpr int32_t PETALS_MAX_CAPACITY = 1048576;
// How long a built-in waits for the steps of its system before it gives up.
inline constexpr double PETALS_WAIT_SECONDS = 5.0;

struct PetalsParticle {
    Vec3 colour;       // current RGB, 0..1
    float alpha;       // kept in 0..1 by the step
    float alphaStep;   // added to alpha each step
    Vec3 endColour;    // at fade factor 1
    Vec3 startColour;  // at fade factor 0
    Vec3 position;     // in the system's own frame
    Vec3 velocity;
    Vec3 origin;           // emitter origin (FireChaos, FireBlend)
    Vec3 aux;              // fall offset (14), per-axis pulse sizes (15), random offset (13)
    Vec3 initialVelocity;  // restored at each kind-14 respawn
    Vec3 previousPosition;
    Vec3 olderPosition;
    float size;        // drawn half extent
    float baseSize;
    float life;        // frames left
    int32_t uForward, vForward;
    int32_t texture;
    int32_t kind;      // 0..15 (2 is never produced)
    float rate;        // life scale of kinds 6, 7, 8
    float phase;       // pulse phase, or the fade factor of the last step
    int32_t pulseMode; // kind 14: 0 gentle, 1 strong
    float jitter;      // kind 11: sideways step amplitude
    float speed;       // kind 14: length of the emitted velocity
};

// The draw grid's lists (filled by the draw side): particle indices per cell.
struct PetalsGridNode {
    int32_t particle;
    PetalsGridNode* next;
    PetalsGridNode* previous;
};
struct PetalsGridCell {
    PetalsGridNode* head;
    PetalsGridNode* tail;
    PetalsGridNode* cursor;
    int32_t count;
};

struct PetalsSystem {
    uint32_t additivePass = 0;
    int32_t capacity = 0;
    int32_t count = 0;
    PetalsParticle* particles = nullptr;  // owned
    RenderDevice* device = nullptr;
    float minY = -100.0f;
    float maxY = 100.0f;
    Vec3 localOrigin{};
    Vec3 force{};
    EffectBuffer* staticGeometry = nullptr;  // owned
    EffectBuffer* staticEffect = nullptr;
    int32_t alphaTest = 0;
    float radius = 4.0f;
    uint8_t active = 1;
    // Functions of the main program by number, -1 for none: looked up when run, so a program
    // compiled again never leaves a dangling function behind.
    int32_t animFunction = -1;
    float alpha = 1.0f;
    float particleAlpha = 0.3f;
    float particleAlphaStep = 0.0f;
    Vec3 translation{};
    Vec3 rotation{};
    // The draw grid: PETALS_GRID x PETALS_GRID cells and their centres, allocated when built.
    PetalsGridCell* grid = nullptr;
    Vec3* gridCentres = nullptr;
    Vec3 gridMin{}, gridMax{};
    uint8_t gridValid = 0;
    float gridCellSize = 0.0f;
    std::atomic<uint8_t> busy{0};
    int32_t shaderFunction = -1;
    EffectBuffer* quadEffect = nullptr;

    // Steps started and not yet finished, with PETALS_ORPHAN set once the system left its slot
    // while they ran (the last of them then frees it).
    std::atomic<uint32_t> inFlight{0};
    // The step threads started from the script's thread, joined by it once they are done.
    std::vector<std::thread> threads;
};
inline constexpr uint32_t PETALS_ORPHAN = 0x80000000u;

extern PetalsSystem* petalsBanks[PETALS_BANKS][PETALS_SLOTS];
extern PetalsSystem** petalsSlots;  // the current bank
extern int32_t petalsBankIndex;
// Draw flags by slot number, shared by the banks; 1 at start-up.
extern int32_t petalsDrawFlags[PETALS_SLOTS];
// The half side of the square around the camera that `petalsCalculate` steps; -1 (everything)
// from run start.
extern std::atomic<float> particleStepFar;
// The thread the last step ran on (for inspection).
extern std::atomic<std::thread::id> petalsLastStepThread;

// The system in slot n of the current bank; null outside 0..127 or for an empty slot.
PetalsSystem* petalsAt(int32_t n);

// A new system of the given capacity with every default, its records cleared and given alpha 0.3,
// speed 1. Null when the capacity is outside 0..PETALS_MAX_CAPACITY.
PetalsSystem* petalsInitSystem(int32_t capacity);
// Frees the grid's nodes and empties every cell; gridValid 0.
void petalsClearGrid(PetalsSystem* system);
// Builds the draw grid from the live particles: their x-z extent in 160 x 160 cells, each cell
// listing the particles that fell into it, in particle order (a snapshot of indices). An axis on
// which every particle shares one value maps to cell 0.
void petalsBuildGrid(PetalsSystem* system);

// The size factor of every system's dynamic draw (petalsScale); 1 by default.
extern float petalsSizeScale;

// Waits (bounded) until no step of the system is in flight, then joins their threads. False, logged,
// when a step still runs after the bound; false at once on the thread that holds the system (script
// code run from its own step or generation).
bool petalsAwaitSteps(PetalsSystem* system);

// Holds a system on the calling thread while script code may run inside an operation on it: the
// hold counts as a step in flight, so a disposal from that code leaves the system to the hold's end.
class PetalsHold {
public:
    explicit PetalsHold(PetalsSystem* system);
    ~PetalsHold();
    PetalsHold(const PetalsHold&) = delete;
    PetalsHold& operator=(const PetalsHold&) = delete;
    // Whether a hold of the calling thread is on the system.
    static bool heldHere(const PetalsSystem* system);

private:
    PetalsSystem* system_;
    const PetalsHold* outer_;
};
// Disposes the system in slot n of bank b: waits for its steps, or on time-out lets the last of
// them free it. The slot is empty afterwards.
void petalsDisposeSlot(int32_t bank, int32_t n);
// Run teardown: every slot of every bank.
void petalsDisposeAll();
// Every system whose quad effect is this one draws with none from now on (the effect is being freed).
void petalsForgetEffect(const EffectBuffer* effect);
// The defaults `petalsReset` restores (active, radius, callback, origin, force, passes, count, minY).
void petalsResetSettings(PetalsSystem* system);

// Advances the live particles by dt frames. The C runtime generator starts from seed 1, as on a
// fresh thread; the calling thread's own sequence is put back afterwards. With radius > 0 only
// particles within radius of centre on x and z are stepped. The animation callback runs script code:
// a system that has one is stepped on the script's thread only, and the script stop request ends
// that step part way (false).
bool petalsStepSystem(PetalsSystem* system, float dt, const Vec3& centre, float radius);
// The FireChaos field's new velocity at p.
Vec3 petalsTurbulence(const Vec3& p);

// One calculation of the system by dt: on a thread of its own, or on the calling thread when it has
// an animation callback (after its earlier steps) or no thread can be started. False when the
// system's earlier steps did not end within the bound (nothing started) or the stop request cut
// the step short.
bool petalsCalculateSystem(PetalsSystem* system, float dt);
