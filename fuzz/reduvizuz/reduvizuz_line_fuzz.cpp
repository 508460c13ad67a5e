// Modelling command text from arbitrary bytes: every line of the input through genRunLine against a
// fixture scene of three world and two added objects (the second added one a clone of the first),
// with every object bank filled, bump slot 1 of the main scene holding a small ramp and the size cap
// lowered to 2^14 (a fur or grass line of huge density fills the cap, and inputs stay quick under the
// sanitizers). Texture slot 2 of the fixture scene holds a 2 x 2 image with an encoded copy that no
// codec takes (the reflection words fall back on its pixels); its settings are put back per input.
// Fractures run with one worker; model files are never opened (IMPORT3D and LOADBANK see a model that
// did not load). The grass, scatter and fur
// generators are installed as the player installs them. The scene, the addressing state,
// the shape list and the random position are put back before every input, so inputs replay alike.
// Lines end at line feeds; a line keeps its other control bytes (the interpreter strips tabs and
// carriage returns itself).
#include "foundation/maths/table_random.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "modelling/fur.h"
#include "modelling/grass_scatter.h"
#include "player/frame/selection_state.h"
#include "reduvizuz/commands/import.h"
#include "reduvizuz/fracture/workers.h"
#include "reduvizuz/interpreter.h"
#include "reduvizuz/reduvizuz_install.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/shape_random.h"
#include "render/editing_state.h"
#include "scene/objects/model_file.h"
#include "scene/scene_context.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

MeshObject* box(const char* name, float size)
{
    MeshObject* o = new MeshObject;
    meshBuildCube(o, size, size, size);
    std::snprintf(o->name, MESH_NAME_SIZE, "%s", name);
    return o;
}

SceneContext* fixtureScene()
{
    static SceneContext* scene = [] {
        genSizeCap = int64_t(1) << 14;
        fractureThreadCount = 1;  // one worker: inputs replay quickly under the sanitizers
        // IMPORT3D and LOADBANK open no file: every model "fails to load".
        genModelLoadFile = [](ModelLoader& loader, const char*) { loader.format = ModelFormat::None; };
        genImportLog = [](const char*) {};
        modellingToolHooks.grass = genGrassCards;
        modellingToolHooks.scatter = genScatterCopies;
        modellingToolHooks.fur = genFurCommand;
        // One bump slot of the main scene (TESSELATEBUMP reads the main scene's): a 4 x 4 ramp.
        static uint8_t bump[16];
        for (int i = 0; i < 16; ++i)
            bump[i] = uint8_t(16 * i);
        TextureSlot& slot = mainScene.bumpSlots[1];
        slot.inUse = 1;
        slot.width = slot.height = 4;
        slot.pixels = bump;
        SceneContext* made = sceneConstruct(sceneAllocate());
        TextureSlot& colour = made->textureSlots[2];
        colour.inUse = 1;
        colour.width = colour.height = 2;
        colour.pixels = static_cast<uint8_t*>(std::calloc(16, 1));
        colour.encodedPng = static_cast<uint8_t*>(std::calloc(8, 1));
        colour.encodedPngLength = 8;
        return made;
    }();
    TextureSlot& colour = scene->textureSlots[2];
    colour.alphaPercent = 100;
    colour.remapMode = 0;
    colour.remapParam = 0;
    colour.hasAlpha = 0;
    // Only objects live in the fixture scene: delete them rather than clearing every table.
    for (int32_t i = 0; i < GEN_OBJECT_SLOTS; ++i) {
        meshDelete(scene->worldObjects[i]);
        meshDelete(scene->addedObjects[i]);
        scene->worldObjects[i] = nullptr;
        scene->addedObjects[i] = nullptr;
    }
    scene->worldCount = 0;
    scene->addedCount = 0;
    const char* worldNames[] = {"NAV0", "WALL", "NAV2"};
    for (int i = 0; i < 3; ++i) {
        MeshObject* o = box(worldNames[i], 1.0f + float(i));
        o->renderFlags0 = i;
        o->position = {float(i), 0.0f, 0.0f};
        scene->worldObjects[scene->worldCount++] = o;
    }
    MeshObject* source = box("TREE", 1.0f);
    source->text = strdup("door speed=2");
    MeshObject* clone = box("TREE", 1.0f);
    clone->cloneSource = 0;
    scene->addedObjects[scene->addedCount++] = source;
    scene->addedObjects[scene->addedCount++] = clone;
    scene->selectedObject = 0;
    scene->selectedObject2 = 1;
    scene->genFacesMarked = 0;
    scene->genVertexSelectMode = 0;
    return scene;
}

void resetState()
{
    selectionMode = 0;
    addedSelectionMode = 0;
    std::memset(selectionMarks, 0, sizeof(selectionMarks));
    genAddStyle = 0;
    metaballObjectsChanged = 0;
    genShapeClear();
    genShapeBackupCount = 0;
    genRandomRewind();
    for (int i = 0; i < GEN_BANK_SLOTS; ++i)
        if (objectBank[i] == nullptr)
            objectBank[i] = box("BANK", 2.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SceneContext* scene = fixtureScene();
    resetState();
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // The text as a C string: an embedded NUL ends it, as it would for a queued line.
        line.resize(std::strlen(line.c_str()));
        genRunLine(line.data(), scene);
        start = end + 1;
    }
    return 0;
}
