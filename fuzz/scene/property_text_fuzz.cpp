// Arbitrary bytes as an object property text: both readers run over it for an added object of a small
// fixed table (the names the impostor lines look up, vertices the light positions read). Whatever the
// text, the lights stay two, the slot tables stay in range and the stored text stays terminated.
#include "mesh/mesh_object.h"
#include "scene/objects/property_text.h"
#include "scene/scene_context.h"

#include <cstdlib>
#include <cstring>

namespace {

SceneContext* fixtureScene()
{
    static SceneContext* scene = [] {
        SceneContext* s = sceneConstruct(sceneAllocate());
        for (int32_t k = 0; k < 3; ++k) {
            MeshObject* o = new MeshObject;
            meshAllocArrays(o, 3, 2);
            for (int32_t v = 0; v < 3; ++v)
                o->vertices[v].position = {float(v), float(k - v), 1.0f};
            o->faces[0].texture = int16_t(k);
            o->faces[1].texture = int16_t(447 + k);
            std::strcpy(o->name, k == 2 ? "lamp" : "crate");
            s->addedObjects[k] = o;
        }
        s->addedCount = 3;
        return s;
    }();
    return scene;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SceneContext* s = fixtureScene();
    MeshObject* o = s->addedObjects[0];
    std::free(o->text);
    o->text = static_cast<char*>(std::malloc(size + 1));
    std::memcpy(o->text, data, size);
    o->text[size] = 0;
    for (int32_t& v : s->textureSlotOptions)
        v = 0;
    for (int32_t& v : s->bumpSlotOptions)
        v = 0;
    sceneReadTextureFlags(s, o);
    parseAddedObjectProperties(s, 0);
    if (o->text != nullptr && std::strlen(o->text) > size)
        std::abort();
    for (const ObjectLight& light : o->lights)
        if (light.attenuation >= 0.0f && light.detail > 10)
            std::abort();
    for (int32_t v : s->textureSlotOptions)
        if (v < 0 || v > 5)
            std::abort();
    return 0;
}
