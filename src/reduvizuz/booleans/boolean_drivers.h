#pragma once

// BOOLEAN ADD, BOOLEAN SUB and WAZABOOL on the two focused world objects (A = selectedObject, B =
// selectedObject2). The driver copies the operands, hands each of two worker threads one half of the
// result (its own copies, its own BSP context), waits for both with a bound, and then puts the halves
// in place of the operands. ADD and SUB results pass through the cleaning chain first.
//
// A result the core could not compute keeps both operands and writes one log line. A computed empty
// result removes its operand only when a point of the operand lies, by ray-crossing parity against
// the other operand, on the side the worker's keep mode discards (two separate objects survive ADD;
// with A inside B, ADD removes A and SUB removes B). Results are placed before removals, removals run
// from the higher index down (the last object moving into the freed slot with its bone tree), and the
// focus pair follows its objects and is clamped.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

struct MeshObject;
struct SceneContext;

enum GenBooleanKind : int32_t { GEN_BOOLEAN_ADD, GEN_BOOLEAN_SUB, GEN_BOOLEAN_SPLIT };

// One worker's job: it cuts `first` by `cutter` (both owned copies) with its keep mode and signs.
struct GenBooleanWorker {
    MeshObject* first = nullptr;
    MeshObject* cutter = nullptr;
    int32_t operand = 0;      // 0: the result belongs to A, 1: to B
    int32_t keep = 1;
    float cutterSign = 1.0f;  // -1 turns the cut tree (WAZABOOL's split)
    float testSign = 1.0f;
    bool clean = false;       // ADD and SUB: genBooleanCleanup on the result
    uint8_t exact = 0;        // left Shift: the core's exact face-pair test
    MeshObject* result = nullptr; // null: nothing kept, could not be computed, or stopped
    uint8_t failed = 0;       // the core could not compute the result
    uint8_t stopped = 0;      // the run's stop request came first
};

// What the driver and its two workers share. Each worker sets its done flag last; the driver waits on
// the condition variable.
struct GenBooleanHandoff {
    GenBooleanKind kind = GEN_BOOLEAN_ADD;
    GenBooleanWorker workers[2];
    std::atomic<int32_t> firstDone{0}, secondDone{0};
    std::mutex lock;
    std::condition_variable finished;
    ~GenBooleanHandoff(); // frees what was not handed over
};

// How long a driver waits for its workers (tests shorten it). When it runs out, or the stop request
// is seen, the objects stay as they were; workers still running finish on their own copies.
extern std::atomic<int32_t> genBooleanWaitBoundMs;
// Where the drivers' log lines go (the engine log; tests catch them).
extern void (*genBooleanLog)(const char* line);

// The worker body: its copies spatially sorted, meshBooleanOp in a BSP context of its own, the
// cleaning when asked; result stored, copies freed. Checks the stop request before each step.
void genBooleanRunWorker(GenBooleanWorker& worker);

// The two jobs of the command for the scene's focus pair, with copies of the operands (their part
// numbers written first). False, with nothing changed, when the command does nothing here: selection
// mode on, an index that names no world object, and for ADD and SUB added mode or A equal to B.
bool genBooleanPrepare(SceneContext* scene, GenBooleanKind kind, bool exact, GenBooleanHandoff& handoff);
// Puts the finished results into the world table as the command says (see above). The handoff's
// results are taken over.
void genBooleanApply(SceneContext* scene, GenBooleanHandoff& handoff);

// The drivers: prepare, both workers on threads, wait, apply. leftShift is the state read on the
// script's thread. True when the command ran and placed its results.
bool genBooleanAdd(SceneContext* scene, bool leftShift);
bool genBooleanSub(SceneContext* scene, bool leftShift);
bool genBooleanSplit(SceneContext* scene, bool leftShift);

// Every vertex mark and aux and every face tag and mark of object index of the addressed table set to
// 0; an index naming no object is ignored.
void genClearObjectMarks(SceneContext* scene, int32_t index);

// The world object at index is released (buffers, bone trees, links) and the last world object moves
// into its slot with its buffers, bone trees and node records; the count drops by one.
void genRemoveWorldMovingLast(SceneContext* scene, int32_t index);
