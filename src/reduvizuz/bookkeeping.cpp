/*
 * Keeps object tables consistent around deletion, search and buffer rebuilds. The renaming and the
 * search work on either the world or the added table, chosen by an argument in one and by the
 * global selection mode in the other, and both clamp the stored count before indexing. The buffer
 * refresh handles added objects only and treats clones as borrowers of their source's buffers.
 */
#include "reduvizuz/bookkeeping.h"

#include "reduvizuz/reduvizuz_state.h"
#include "mesh/mesh_record.h"
#include "player/frame/added_refresh.h"
#include "scene/objects/object_buffers.h"
#include "scene/objects/object_tables.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

bool named(const MeshObject* o, const char* name)
{
    return o != nullptr && strncmp(o->name, name, MESH_NAME_SIZE) == 0;
}

void rename(MeshObject* o, const char* format, int32_t number)
{
    std::snprintf(o->name, MESH_NAME_SIZE, format, number);
}

} // namespace

void genRenameNavPieces(int32_t deleted, SceneContext* scene, bool added)
{
    const int32_t n = genClampedCount(added ? scene->addedCount : scene->worldCount);
    if (n < 1)
        return;
    MeshObject** objects = added ? scene->addedObjects : scene->worldObjects;
    const char* format = added ? "NAVADD%d" : "NAV%d";
    char lastName[32], deletedName[32];
    // With five world objects and index 2 deleted, the names compared are NAV4 and NAV2.
    std::snprintf(lastName, sizeof(lastName), format, n - 1);
    std::snprintf(deletedName, sizeof(deletedName), format, deleted);
    // A last object that carries its own index as its name ends the work here; no other name is
    // touched.
    if (named(objects[n - 1], lastName)) {
        std::snprintf(objects[n - 1]->name, MESH_NAME_SIZE, "TRASH");
        return;
    }
    for (int32_t i = 0; i <= n - 2; ++i)
        if (i != deleted && named(objects[i], lastName))
            rename(objects[i], format, deleted);
    for (int32_t i = 0; i <= n - 1; ++i)
        if (i != deleted && named(objects[i], deletedName))
            rename(objects[i], "TRASH%d", deleted);
}

int32_t genNearestObject(int32_t skip, const Vec3& point, SceneContext* scene)
{
    MeshObject** objects = addedSelectionMode == 1 ? scene->addedObjects : scene->worldObjects;
    const int32_t count = genClampedCount(addedSelectionMode == 1 ? scene->addedCount : scene->worldCount);
    int32_t best = -1;
    float bestDistance = 1e7f;
    for (int32_t i = 0; i < count; ++i) {
        if (i == skip || objects[i] == nullptr)
            continue;
        const Vec3& p = objects[i]->position;
        const float dx = p.x - point.x, dy = p.y - point.y, dz = p.z - point.z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        // The strict comparison keeps the first of equally near objects, and a NaN distance never
        // wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void refreshChangedAddedBuffers(SceneContext* scene)
{
    // The changed flags stay set on this return, so the pending rebuilds happen on a later call in
    // another mode.
    if (playerRunMode == 0)
        return;
    const int32_t count = genClampedCount(scene->addedCount);
    for (int32_t i = 0; i < count; ++i) {
        MeshObject* o = scene->addedObjects[i];
        if (o == nullptr || o->changed == 0)
            continue;
        // Cleared before the clone test, so a changed clone drops its flag without a rebuild; its
        // buffers are renewed only when its source changes.
        o->changed = 0;
        if (o->cloneSource >= 0)
            continue;
        sceneFreeAddedBuffers(scene, i);
        sceneBuildAddedBuffers(scene, i);
        for (int32_t j = 0; j < count; ++j) {
            MeshObject* clone = scene->addedObjects[j];
            if (clone == nullptr || clone->cloneSource != i)
                continue;
            // Clones hold the same table entries as their source. Without this copy they would go
            // on using the entries just freed.
            scene->addedEdgeBuffers[j] = scene->addedEdgeBuffers[i];
            scene->addedBuffers[j] = scene->addedBuffers[i];
            scene->addedMorphBuffers[j] = scene->addedMorphBuffers[i];
        }
    }
}

// Tests the bits: all exponent bits set and a non-zero fraction, so 0x7fc00000 is a NaN and
// 0x7f800000, infinity, is not. An integer test still works where the build lets floating-point
// comparisons assume that NaN never occurs.
bool isNanFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return (bits & 0x7f800000u) == 0x7f800000u && (bits & 0x007fffffu) != 0;
}
