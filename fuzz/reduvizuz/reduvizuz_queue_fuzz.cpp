// The command queue from arbitrary bytes: the input (up to its first NUL) appended as one text,
// the queue run against a fixture scene of two world boxes and one added box with the size cap
// lowered to 2^10 (a queue repeats a heavy line up to 512 times, so the cap stays small), and the queue's invariants checked: at most 512 lines, each terminated within its
// 128 bytes, and the count kept by the run. The queue, the scene and the addressing state are put
// back before every input.
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "player/frame/selection_state.h"
#include "reduvizuz/queue.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/shape_random.h"
#include "render/editing_state.h"
#include "scene/scene_context.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

MeshObject* box(float size)
{
    MeshObject* o = new MeshObject;
    meshBuildCube(o, size, size, size);
    std::snprintf(o->name, MESH_NAME_SIZE, "BOX");
    return o;
}

SceneContext* fixtureScene()
{
    static SceneContext* scene = [] {
        genSizeCap = int64_t(1) << 10;
        genQueueLog = nullptr;
        return sceneConstruct(sceneAllocate());
    }();
    for (int32_t i = 0; i < GEN_OBJECT_SLOTS; ++i) {
        meshDelete(scene->worldObjects[i]);
        meshDelete(scene->addedObjects[i]);
        scene->worldObjects[i] = nullptr;
        scene->addedObjects[i] = nullptr;
    }
    scene->worldCount = scene->addedCount = 0;
    scene->worldObjects[scene->worldCount++] = box(1.0f);
    scene->worldObjects[scene->worldCount++] = box(2.0f);
    scene->addedObjects[scene->addedCount++] = box(1.0f);
    scene->selectedObject = 0;
    scene->selectedObject2 = 1;
    scene->genFacesMarked = 0;
    scene->genVertexSelectMode = 0;
    return scene;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void checkQueue()
{
    const RedUvizuzQueue& q = redUvizuzQueue;
    check(q.count >= 0 && q.count <= RZ_QUEUE_LINES);
    for (int32_t i = 0; i < q.count; ++i)
        check(std::memchr(q.lines[i], 0, RZ_QUEUE_LINE_SIZE) != nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SceneContext* scene = fixtureScene();
    selectionMode = 0;
    addedSelectionMode = 0;
    std::memset(selectionMarks, 0, sizeof(selectionMarks));
    genShapeClear();
    genRandomRewind();
    currentScene = scene;
    genQueueClean();
    const std::string text(reinterpret_cast<const char*>(data), size);
    genQueueAdd(text.c_str());
    checkQueue();
    const int32_t count = redUvizuzQueue.count;
    genQueueRun();
    checkQueue();
    check(redUvizuzQueue.count == count);
    check(genAddStyle == 0);
    currentScene = &mainScene;
    return 0;
}
