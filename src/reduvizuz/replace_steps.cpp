/*
 * Supplies the shared last steps of modelling commands: appending a mesh, exchanging one,
 * chamfering, and finding where a new object goes. Ownership runs through all of it: a mesh passed
 * to an append or replace function belongs to that function afterwards, even when it is refused.
 */
#include "reduvizuz/replace_steps.h"

#include "reduvizuz/reduvizuz_state.h"
#include "scene/scene_context.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/refine/bevel.h"
#include "mesh/topology/coplanar_simplify.h"
#include "mesh/topology/vertex_weld.h"

#include <algorithm>

#include <cstring>
#include <string>

void genReplaceObject(MeshObject** table, int32_t index, MeshObject* fresh)
{
    meshDelete(table[index]);
    table[index] = fresh;
}

void genReplaceInPlace(MeshObject* object, MeshObject* fresh)
{
    // With object equal to fresh, the steps below would free the arrays that are about to be kept.
    // A null fresh leaves object as it was.
    if (object == fresh || fresh == nullptr)
        return;
    // What object owns is released before the copy, since memcpy overwrites the pointers to it.
    // Afterwards both records point to the same arrays, so freeing fresh's arrays too would leave
    // object with dangling pointers.
    meshFree(object);
    meshPhysicsBodyRelease(object);
    std::memcpy(static_cast<void*>(object), fresh, sizeof(MeshObject));
    // The record was moved: its destructor is trivial, so only its memory goes.
    delete fresh;
}

void genFinishMarksCleared(MeshObject* object) { meshResetFaceMarks(object); }

namespace {

int32_t append(MeshObject** table, int32_t& count, MeshObject* mesh)
{
    // The mesh is deleted on refusal, so a caller that gets -1 must not touch it again.
    if (count < 0 || count >= GEN_OBJECT_SLOTS) {
        meshDelete(mesh);
        return -1;
    }
    table[count] = mesh;
    return count++;
}

} // namespace

int32_t genAppendWorld(SceneContext* scene, MeshObject* mesh)
{
    return append(scene->worldObjects, scene->worldCount, mesh);
}

void genDropMorphKeys(MeshObject* o)
{
    for (int32_t k = 0; k < o->morphKeyCount && k < MESH_MAX_MORPH_KEYS; ++k) {
        delete[] o->morphKeys[k];
        o->morphKeys[k] = nullptr;
    }
    o->morphKeyCount = 0;
}

int32_t genAppendAdded(SceneContext* scene, MeshObject* mesh)
{
    return append(scene->addedObjects, scene->addedCount, mesh);
}

int32_t genOpLookupJoined(const RzLine& line)
{
    const std::string joined = std::string(line.word(0)) + " " + line.word(1);
    return genOpLookup(joined.c_str());
}

Vec3 genPlaceNewObject(SceneContext* scene)
{
    if (!genValidAddressed(scene, scene->selectedObject))
        return {0, 0, 0};
    MeshObject* o = genAddressedArray(scene)[scene->selectedObject];
    meshUpdateWorldCoords(o);
    float* b = o->worldBounds;
    // Bounds are stored as min and max pairs for x, y and z. They start inverted so that the first
    // vertex sets both ends; an object without vertices keeps the inverted values.
    b[0] = b[2] = b[4] = 10000.0f;
    b[1] = b[3] = b[5] = -10000.0f;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        const Vec3& w = o->vertices[i].worldPosition;
        b[0] = std::min(b[0], w.x), b[1] = std::max(b[1], w.x);
        b[2] = std::min(b[2], w.y), b[3] = std::max(b[3], w.y);
        b[4] = std::min(b[4], w.z), b[5] = std::max(b[5], w.z);
    }
    return o->position;
}

MeshObject* genChamfer(MeshObject* source)
{
    MeshObject* bevelled = meshBevel(source, 0.4f);
    MeshObject* welded = meshWeldDefault(bevelled);
    // On this path bevelled is the result and must stay alive. On the other path its name is
    // copied out before it is deleted.
    if (welded == nullptr)
        return bevelled;
    MeshObject* result = meshWeldAndSimplify(welded);
    std::memcpy(result->name, bevelled->name, MESH_NAME_SIZE);
    meshDelete(welded);
    meshDelete(bevelled);
    return result;
}

void genKeepPlacement(MeshObject* fresh, const MeshObject* old)
{
    fresh->position = old->position;
    fresh->rotation = old->rotation;
    fresh->renderFlags0 = old->renderFlags0;
}

void genReplaceFocused(SceneContext* scene, MeshObject* fresh)
{
    // The focus index is not tested here, so the caller has to know that it names a valid slot.
    genReplaceObject(genAddressedArray(scene), scene->selectedObject, fresh);
}
