// Attribute, naming and light commands: the shading group of world objects, environment mapping and
// the physics shape code of added objects, names joined from the words, the selected light, and a
// light defined in one of the device's slots. Objects named exactly "TAG" (CREATETAG's markers) are
// skipped where the focused forms say so.

#include "reduvizuz/commands/lighting.h"
#include "reduvizuz/families.h"
#include "reduvizuz/interpreter.h"

#include "device/lights/device_lights.h"
#include "device/lights/light_slots.h"
#include "mesh/mesh_record.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/tag_markers.h"
#include "scene/scene_context.h"

#include <cstring>
#include <string>

namespace {

constexpr uint8_t SHAPE_BOX = 0, SHAPE_SPHERE = 4, SHAPE_MESH = 5, SHAPE_FULL_MESH = 6;
constexpr float DEFAULT_PENUMBRA = 0.042f;

bool setShape(RzLine& line, uint8_t code)
{
    SceneContext* s = line.scene;
    genForEachAddedNoTag(s, [&](int32_t i, MeshObject*) { s->propShapes[i] = code; });
    return true;
}

} // namespace

bool rzSmoothing(RzLine& line)
{
    SceneContext* s = line.scene;
    if (addedSelectionMode == 1)
        return true;
    const uint8_t group = uint8_t(rzIntWord(line, 1));
    // The selection form sets every selected world object, markers included.
    genForEachAddressed(s, [&](int32_t i, MeshObject* o) {
        if (selectionMode == 1 || !genIsTagMarker(o))
            s->worldSmoothing[i] = group;
    });
    return true;
}

bool rzEnvMapping(RzLine& line)
{
    const uint8_t on = rzIntWord(line, 1) != 0 ? 1 : 0;
    genForEachAddedNoTag(line.scene, [&](int32_t, MeshObject* o) { o->envMapped = on; });
    return true;
}

bool rzSetMesh(RzLine& line) { return setShape(line, SHAPE_MESH); }
bool rzSetBox(RzLine& line) { return setShape(line, SHAPE_BOX); }
bool rzSetFullMesh(RzLine& line) { return setShape(line, SHAPE_FULL_MESH); }
bool rzSetSphere(RzLine& line) { return setShape(line, SHAPE_SPHERE); }

bool rzSetNames(RzLine& line)
{
    // A blank before every word, so the name starts with one.
    std::string name;
    for (int32_t w = 1; w < line.wordCount() && name.size() < MESH_NAME_SIZE; ++w)
        name += std::string(" ") + line.word(w);
    if (name.size() > MESH_NAME_SIZE - 1)
        name.resize(MESH_NAME_SIZE - 1);
    auto rename = [&](MeshObject* o) {
        std::memset(o->name, 0, MESH_NAME_SIZE);
        std::memcpy(o->name, name.data(), name.size());
    };
    SceneContext* s = line.scene;
    if (selectionMode == 1) {
        genForEachSelected(s, [&](int32_t, MeshObject* o) { rename(o); });
        return true;
    }
    for (int32_t i = 0; i < s->worldCount && i < GEN_OBJECT_SLOTS; ++i)
        if (s->worldObjects[i] != nullptr)
            rename(s->worldObjects[i]);
    return true;
}

bool rzSelectLight(RzLine& line)
{
    genReadInt(line.word(1), genSelectedLight);
    return true;
}

bool rzAddLight(RzLine& line)
{
    int32_t n = -1;
    if (!genReadInt(line.word(1), n) || n < 0 || n >= LIGHT_SLOT_COUNT)
        return true;
    SceneContext* s = line.scene;
    float colour[3] = {0.0f, 0.0f, 0.0f};
    Vec3 position{0.0f, 0.0f, 0.0f};
    float attenuation = 0.4f, range = 12.0f;
    for (int32_t k = 0; k < 3; ++k)
        genReadFloat(line.word(3 + k), colour[k]);
    genReadFloat(line.word(7), position.x);
    genReadFloat(line.word(8), position.y);
    genReadFloat(line.word(9), position.z);
    genReadFloat(line.word(11), attenuation);
    genReadFloat(line.word(12), range);
    if (std::strcmp(line.word(13), "FO") == 0)
        genReadFloat(line.word(14), s->lightFalloff[n]);
    else
        s->lightFalloff[n] = DEFAULT_PENUMBRA;
    if (s->device == nullptr)
        return true;
    devSetLight(*s->device, n, position, colour[0], colour[1], colour[2], attenuation, range);
    devLightEnable(*s->device, n);
    return true;
}
