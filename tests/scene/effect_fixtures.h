#pragma once

// Effects with named constants for the scene pass tests, compiled on the recording device through the
// device tests' kit, and the values the passes left in them.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "device/buffers/effect_storage.h"
#include "device/effects/compiled_effect.h"
#include "device/effects/effect_params.h"
#include "effect_test_kit.h"

// An effect declaring the matrices (arrays as "NAME[n]"), vectors and textures named.
inline EffectBuffer* makeTestEffect(RenderDevice& device, std::initializer_list<const char*> matrices,
                                    std::initializer_list<const char*> vectors,
                                    std::initializer_list<const char*> textures = {})
{
    KitTranslator t = kitTranslator();
    for (const char* m : matrices) {
        std::string name(m);
        const size_t bracket = name.find('[');
        if (bracket == std::string::npos) {
            kitVertexConstant(*t, m, 1);
        } else {
            const int n = std::stoi(name.substr(bracket + 1));
            kitVertexConstant(*t, name.substr(0, bracket).c_str(), 1, n);
        }
    }
    for (const char* v : vectors) kitVertexConstant(*t, v, 2);
    int slot = 0;
    for (const char* tex : textures) kitTexture(*t, slot++, tex);
    EffectBuffer* e = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*e, device);
    EXPECT_EQ(kitAttachEffect(*e, std::move(t)), 0);
    return e;
}

inline void dropTestEffect(EffectBuffer*& e)
{
    if (e == nullptr) return;
    devBufferFree(*e);
    delete e;
    e = nullptr;
}

// The floats of a constant (a whole array for an array), empty when the effect lacks it.
inline std::vector<float> effectValue(const EffectBuffer* e, const char* name)
{
    EffectParam* p = devFxFindParam(e->compiledEffect, name);
    if (p == nullptr) return {};
    const EffectParamDesc& d = *p->desc;
    const float* image = d.pixelSide ? e->compiledEffect->pixelConstants : e->compiledEffect->vertexConstants;
    return {image + d.offset, image + d.offset + d.size};
}

inline std::vector<float> v4(float x, float y, float z, float w) { return {x, y, z, w}; }
