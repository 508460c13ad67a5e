/*
 * Defines the modelling state that outlives a line and the checked access to the scene's two
 * object tables. The addressing helpers read addedSelectionMode at the moment of the call, so a
 * table, its count and an index belong together only while that flag stays unchanged.
 */
#include "reduvizuz/reduvizuz_state.h"

#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"

int32_t genAddStyle = 0;
float genFullSceneScale = 1.0f;
int32_t ghostCopies = 1;
int32_t metaballObjectsChanged = 0;
MeshObject* objectBank[GEN_BANK_SLOTS] = {};
LinkedList<Vec3> genShapePoints;
Vec3 genShapeBackup[GEN_SHAPE_BACKUP_SIZE];
int32_t genShapeBackupCount = 0;
int64_t genSizeCap = int64_t(1) << 24;

void genBanksInit()
{
    // A filled slot is kept, so a repeated call neither leaks the box nor replaces it.
    if (objectBank[GEN_REPLICATE_SLOT] != nullptr)
        return;
    MeshObject* box = new MeshObject;
    meshBuildCube(box, 2.0f, 2.0f, 2.0f);
    objectBank[GEN_REPLICATE_SLOT] = box;
}

void genBanksFree()
{
    // Slots are taken by reference so that they can be nulled; genBanksInit can then build the box
    // again.
    for (MeshObject*& slot : objectBank) {
        meshDelete(slot);
        slot = nullptr;
    }
}

MeshObject** genAddressedArray(SceneContext* scene)
{
    return addedSelectionMode == 1 ? scene->addedObjects : scene->worldObjects;
}

int32_t genAddressedCount(SceneContext* scene)
{
    return genClampedCount(addedSelectionMode == 1 ? scene->addedCount : scene->worldCount);
}

bool genValidWorld(const SceneContext* scene, int32_t index)
{
    return index >= 0 && index < genClampedCount(scene->worldCount) && scene->worldObjects[index] != nullptr;
}

bool genValidAdded(const SceneContext* scene, int32_t index)
{
    return index >= 0 && index < genClampedCount(scene->addedCount) && scene->addedObjects[index] != nullptr;
}

bool genValidAddressed(SceneContext* scene, int32_t index)
{
    return addedSelectionMode == 1 ? genValidAdded(scene, index) : genValidWorld(scene, index);
}

MeshObject* genFocused(SceneContext* scene)
{
    const int32_t focus = scene->selectedObject;
    return genValidAddressed(scene, focus) ? genAddressedArray(scene)[focus] : nullptr;
}

void genFocusNew(SceneContext* scene, int32_t index)
{
    // The old focus is saved before it is overwritten; in the other order both fields would hold
    // index.
    scene->selectedObject2 = scene->selectedObject;
    scene->selectedObject = index;
}
