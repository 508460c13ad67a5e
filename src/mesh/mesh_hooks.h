#pragma once

// Calls mesh code makes into layers built after it. Each layer fills its entries from an explicit
// registration call at static set-up (or in a test); a null entry is skipped, since only that layer
// creates what it would free.

#include <cstdint>

#include "foundation/maths/vec.h"

struct EffectBuffer;
struct MeshObject;
struct ObbTreeNode;
struct PhysicsBody;

struct MeshHooks {
    // Frees everything a device buffer owns and deletes the record.
    void (*devBufferDelete)(EffectBuffer* buffer) = nullptr;
    // Frees a collision tree node's children recursively, then the node.
    void (*physicsFreeObbTree)(PhysicsBody* body, ObbTreeNode* node) = nullptr;
    // Builds one oriented box over the faces whose tag is `tag` (counters: a pair the builder updates).
    ObbTreeNode* (*physicsBuildObbTree)(int32_t* counters, MeshObject* mesh, int32_t tag, int32_t levels) = nullptr;
    // Copies a node's three unit axes (the node's layout belongs to physics).
    void (*physicsObbTreeAxes)(const ObbTreeNode* node, Vec3 axes[3]) = nullptr;
    // True when the script run that called the pass must stop (the run's stop request).
    bool (*workMustStop)() = nullptr;
};

extern MeshHooks meshHooks;

// The check of a pass whose work grows past linear with its input (a weld's window search), made
// every few thousand steps: such a pass then ends its search early and gives a whole, valid result.
inline bool meshWorkMustStop() { return meshHooks.workMustStop != nullptr && meshHooks.workMustStop(); }
