#include "passes_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "device/buffers/effect_storage.h"
#include "device/effects/compiled_effect.h"
#include "foundation/lists/linked_list.h"
#include "host/builtin_table.h"
#include "script/script_records.h"

namespace {

constexpr const char* MATRICES[] = {"WORLD", "REFLEC", "VIEWPROJ", "REF", "REF1", "REF2", "REF3", "REF4", "LIGHT"};
constexpr const char* VECTORS[] = {"Interpolant", "VSParams", "LIGHTPOS", "MULTI",       "Radius", "FALLOFF",
                                   "Ambient",     "Light",    "Color",    "Attenuation", "SMSIZE", "CAMERA",
                                   "VECLIGHT",    "Camera",   "Factor",   "LightDir",    "PARAMS"};
constexpr int16_t PALETTE_FLOATS = 192 * 16;

// An effect record laid out as the compiler would lay out the declarations, without shaders: the
// setters write its images and a draw with it draws nothing.
CompiledEffect* probeEffect(bool valueCoef)
{
    CompiledEffect* fx = new CompiledEffect;
    int32_t offset = 0;
    // Appends one vertex constant directly after the previous one. The nine matrices fill floats
    // 0-143, the seventeen vectors 144-211, value_coef or Range 212-215, and PALETTE starts at
    // 216.
    auto add = [&](const char* name, int16_t size) {
        const int32_t i = fx->vertexParamCount++;
        EffectParamDesc& d = fx->descriptors[i];
        std::strncpy(d.name, name, FX_NAME_SIZE - 1);
        d.offset = offset;
        d.size = size;
        d.handleIndex = fx->handleCount++;
        // Handles point back into this same record, so it must stay at its address for as long as
        // they are used.
        fx->handles[d.handleIndex].effect = fx;
        fx->handles[d.handleIndex].desc = &d;
        offset += size;
    };
    for (const char* m : MATRICES) add(m, 16);
    for (const char* v : VECTORS) add(v, 4);
    add(valueCoef ? "value_coef" : "Range", 4);
    // The skinning palette, reached by the array setter through the initial's entry.
    add("PALETTE", PALETTE_FLOATS);
    EffectParamDesc& p = fx->descriptors[FX_FIRST_PIXEL_DESCRIPTOR];
    std::strncpy(p.name, "PSParams", FX_NAME_SIZE - 1);
    p.size = 4;
    p.pixelSide = 1;
    p.handleIndex = fx->handleCount++;
    fx->handles[p.handleIndex].effect = fx;
    fx->handles[p.handleIndex].desc = &p;
    fx->pixelParamCount = 1;
    for (int32_t k = 0; k < FX_TEXTURES; ++k) {
        // Handle 0 already belongs to WORLD, so an entry without a handle needs -1.
        fx->descriptors[FX_FIRST_PIXEL_TEXTURE + k].handleIndex = -1;
        fx->descriptors[FX_FIRST_VERTEX_TEXTURE + k].handleIndex = -1;
    }
    return fx;
}

}  // namespace

ProbeEffects::~ProbeEffects()
{
    for (EffectBuffer* e : made_) {
        CompiledEffect* fx = e->compiledEffect;
        // Detached before the buffer goes, which leaves the delete below as the one release of the
        // effect made by probeEffect.
        e->compiledEffect = nullptr;
        devBufferDelete(e);
        delete fx;
    }
}

EffectBuffer* ProbeEffects::make(bool valueCoef)
{
    EffectBuffer* e = new EffectBuffer;
    devBufferAttach(*e, device_);
    e->compiledEffect = probeEffect(valueCoef);
    e->matrixIndex[uint8_t('P')] = devFxFindParam(e->compiledEffect, "PALETTE");
    e->usesValueCoef = valueCoef;
    e->lastLight = 0;
    made_.push_back(e);
    return e;
}

std::vector<float> constantOf(const EffectBuffer& e, const char* name)
{
    EffectParam* p = e.compiledEffect != nullptr ? devFxFindParam(e.compiledEffect, name) : nullptr;
    if (p == nullptr || p->desc == nullptr) return {};
    // Vertex and pixel offsets index separate arrays, so the side must be chosen before the offset
    // means anything.
    const float* image = p->desc->pixelSide ? e.compiledEffect->pixelConstants : e.compiledEffect->vertexConstants;
    return {image + p->desc->offset, image + p->desc->offset + p->desc->size};
}

// A constant sent as all zeros, or one the effect does not declare, gives false.
bool wasSent(const EffectBuffer& e, const char* name)
{
    for (float v : constantOf(e, name))
        if (v != 0.0f) return true;
    return false;
}

void SceneRecordDeleter::operator()(SceneContext* scene) const
{
    // The lists and the draw list are reached through the scene, so they are freed before it.
    listFreeAllNodes(scene->secondaryScenes);
    for (MirrorPlane& m : scene->mirrorPlanes) listFreeAllNodes(m.objects);
    delete[] scene->drawList;
    delete scene;
}

SceneRecord makeSceneRecord(RenderDevice& device)
{
    SceneRecord s(sceneAllocate());
    s->device = &device;
    s->shadowMapOneSize = s->shadowMapFourtySize = -1;
    return s;
}

namespace {

int32_t YUB_MSABI standInTemporaryWO(ScriptVariable* args, int32_t*, const char*)
{
    currentScene->drawObject = args[0].intValue;
    return 0;
}

int32_t YUB_MSABI standInDoNotDraw(ScriptVariable*, int32_t*, const char*)
{
    currentScene->draw = 0;
    return 0;
}

void registerStandIn(const char* name, IntHandler handler)
{
    for (int32_t r = 0; r < BUILTIN_FUNCTION_ROWS; ++r) {
        const char* text = builtinFunctionRow(r)->text;
        const char* at = text != nullptr ? std::strstr(text, name) : nullptr;
        // The parenthesis must follow at once, so a longer name that merely begins with this one
        // does not match.
        if (at != nullptr && at[std::strlen(name)] == '(') {
            // A row that already has its handler keeps it, and the search still ends here.
            if (builtinRowPending(r)) registerBuiltinHandler(r, handler);
            return;
        }
    }
    ADD_FAILURE() << name << " has no row";
}

}  // namespace

void registerCloneBuiltinStandIns()
{
    registerStandIn("setTemporaryCloneWO", standInTemporaryWO);
    registerStandIn("actualCloneDoNotDraw", standInDoNotDraw);
}
