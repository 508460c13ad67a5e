#include "reduvizuz/replace_steps.h"

#include "reduvizuz/reduvizuz_state.h"
#include "mesh/mesh_object.h"

#include <cstring>
#include <string>

void genReplaceObject(MeshObject** table, int32_t index, MeshObject* fresh)
{
    meshDelete(table[index]);
    table[index] = fresh;
}

void genReplaceInPlace(MeshObject* object, MeshObject* fresh)
{
    if (object == fresh || fresh == nullptr)
        return;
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

int32_t genAppendAdded(SceneContext* scene, MeshObject* mesh)
{
    return append(scene->addedObjects, scene->addedCount, mesh);
}

int32_t genOpLookupJoined(const RzLine& line)
{
    const std::string joined = std::string(line.word(0)) + " " + line.word(1);
    return genOpLookup(joined.c_str());
}
