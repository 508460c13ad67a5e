/*
 * Picks a built-in effect row for a buffer without an effect of its own and fills that row's
 * constants from the device. The entry point at the end tests the base format and flag bits and
 * hands over to one chooser per kind of geometry. A chooser builds a row name from device options,
 * fetches the row by that name, compiling it if needed, and writes matrices, lights and textures
 * into it by parameter name. Values stay in the row after a draw, so they are written again at
 * each choice. Two choosers also change state outside the row: the environment one stores a light
 * direction in the buffer, and the stencil-volume one sets device states.
 */
#include "device/effects/device_effect_choice.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "device/device_utils.h"
#include "device/effects/device_effect_table.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_store.h"
#include "foundation/maths/plane.h"

namespace {

// Bits of the buffer's formatFlags, tested one by one, so a buffer may carry several. The first
// two select a family of rows; FLAG_MORPH only selects the morphing variant within a family.
constexpr int32_t FLAG_ENVIRONMENT = 0x800;
constexpr int32_t FLAG_STENCIL_VOLUME = 0x1000;
constexpr int32_t FLAG_MORPH = 0x80000;
constexpr int32_t TNL_LIGHTS = 8;
// Sizes the two stack arrays in setTnlLights, whose gathering loop must stop at this count.
constexpr int32_t TNL_CANDIDATES = 64;
constexpr int32_t STENCIL_PRESET = 19;  // option 104: the bump rows draw into the stencil only

// Matrices keep their translation in elements 12 to 14, the fourth row.
Vec3 translationOf(const Mat4& m) { return {m.m[12], m.m[13], m.m[14]}; }

// The eye position of a view matrix: the translation row of its inverse.
Vec3 eyeOf(const Mat4& view) {
    // A view that only translates by (0, 0, 5) has an inverse translating by (0, 0, -5), which is
    // where the eye stands.
    Mat4 inverse;
    mat4Inverse(inverse, view);
    return translationOf(inverse);
}

Vec3 minus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// A row of the table, compiled now when its effect is not ready yet (rows not compiled at start).
EffectBuffer* ensuredRow(RenderDevice& device, const char* name) {
    // Null means that no row has this name. The compile's outcome is not passed on, so callers
    // test only for a missing row.
    EffectBuffer* e = devEffectRow(device, name);
    if (e) devEnsureBuiltinEffect(device, *e);
    return e;
}

// Slot numbers outside the array, such as a negative one for no light, give null, and callers
// supply their own fallback.
const LightSlot* lightAt(const RenderDevice& device, int32_t n) {
    return n >= 0 && n < LIGHT_SLOT_COUNT ? &device.lights[n] : nullptr;
}

std::string numbered(const char* name, int32_t k) { return name + std::to_string(k); }

// vecLight1..3 at the buffer's three bump lights, vecVar1..3 zero.
void setBumpLights(RenderDevice& device, EffectBuffer& e, const EffectBuffer& buffer) {
    // Parameter names count from 1 and the buffer's lights from 0, so vecLight1 takes lights[0].
    for (int32_t k = 1; k <= 3; ++k) {
        if (const LightSlot* l = lightAt(device, buffer.lights[k - 1]))
            devBufferSetVector(e, numbered("vecLight", k).c_str(), l->position);
        devBufferSetVector(e, numbered("vecVar", k).c_str(), Vec3{0, 0, 0});
    }
}

// Serves base formats 9 and 7. The stencil preset is tested before the animation option, so under
// that preset a format 7 buffer gets the stencil row whatever the animation option says. Light
// constants are filled only for the rows that set the lights flag.
EffectBuffer* chooseBump(RenderDevice& device, const EffectBuffer& buffer) {
    const bool stencil = devOption(device, OPTION_PASS_PRESET) == STENCIL_PRESET;
    EffectBuffer* e = nullptr;
    bool lights = false;
    if (buffer.baseFormat == 9) {
        e = ensuredRow(device, stencil ? "BUMP MAPPING DISPLACE STENCIL" : "BUMP MAPPING DISPLACE");
        lights = !stencil;
    } else if (stencil) {
        e = ensuredRow(device, "BUMP MAPPING STENCIL");
    } else if (devOption(device, OPTION_BUMP_ANIMATION) == 0) {
        e = ensuredRow(device, "BUMP MAPPING");
    } else {
        e = ensuredRow(device, "BUMP MAPPING ANIMATED");
        lights = true;
    }
    if (!e) return nullptr;
    if (lights) setBumpLights(device, *e, buffer);
    devBufferSetWorld(*e, "WORLD");
    devBufferSetViewProj(*e, "VIEWPROJ");
    if (buffer.baseFormat == 9) devBufferSetVector(*e, "Eye", eyeOf(device.view));
    return e;
}

// The direction from a light to p, or zero without a light.
Vec3 fromLight(const RenderDevice& device, int32_t slot, const Vec3& p) {
    const LightSlot* l = lightAt(device, slot);
    // With a light at (0, 0, 4) and p at (0, 0, 10) the difference is (0, 0, 6) and the result (0,
    // 0, 1).
    return l ? devNormalized(minus(p, l->position)) : Vec3{0, 0, 0};
}

EffectBuffer* chooseEnvironment(RenderDevice& device, EffectBuffer& buffer) {
    const bool morph = buffer.formatFlags & FLAG_MORPH;
    const bool second = devOption(device, OPTION_ENVIRONMENT) == 1;
    EffectBuffer* e = ensuredRow(device, morph ? (second ? "ENVMAP 2 MORPH" : "ENVMAP 1 MORPH")
                                                 : (second ? "ENVMAP 2" : "ENVMAP 1"));
    if (!e) return nullptr;
    const Vec3 camera = eyeOf(device.view), p = translationOf(device.world);
    // Runs from the buffer's camera vector to the object. It serves as the light direction of the
    // first variant, and its negation orients MATLIGHT in both.
    const Vec3 d = devNormalized(minus(p, buffer.cameraVector));
    Vec3 light = d, light2{0, 0, 0};
    if (second) {
        // The nearest slot is found first because the second search takes it as an argument. A
        // search that yields no valid slot leaves a zero direction through fromLight.
        const int32_t nearest = devNearestLights(device, p);
        light = fromLight(device, nearest, p);
        light2 = fromLight(device, devSecondNearestLight(device, nearest, p), p);
    }
    const Vec3 towards{-d.x, -d.y, -d.z};
    buffer.lightDirection = towards;
    Mat4 matLight;
    mat4ViewFromDir(matLight, Vec3{0, 0, 0}, towards, 0.0f);
    if (morph) devBufferSetFloat(*e, "Interpolant", buffer.interpolant);
    devBufferSetMatrix(*e, "MATLIGHT", matLight.m);
    devBufferSetWorld(*e, "WORLD");
    devBufferSetViewProj(*e, "VIEWPROJ");
    devBufferSetVector(*e, "VECLIGHT", light);
    devBufferSetVector(*e, "CAMERA", camera);
    if (second) {
        devBufferSetVector3f(*e, "AMBIENT", device.ambient[0], device.ambient[1], device.ambient[2]);
        devBufferSetVector(*e, "VECLIGHT2", light2);
    }
    // The two variants read the stages in opposite order: ENVMAP 1 has Tex on stage 0 and Env on
    // stage 1, ENVMAP 2 the reverse. A grouped buffer gets no Tex here, and Env from stage 0 only
    // when the option is on.
    if (!buffer.grouped) {
        devBufferSetTexture(*e, "Tex", device.stageSlots[second ? 1 : 0]);
        devBufferSetTexture(*e, "Env", device.stageSlots[second ? 0 : 1]);
    } else if (devOption(device, OPTION_KIND19_FLAG) != 0) {
        devBufferSetTexture(*e, "Env", device.stageSlots[0]);
    }
    devBufferSetVector3f(*e, "FactorMap", 1, 1, 0);
    return e;
}

EffectBuffer* chooseStencilVolume(RenderDevice& device, EffectBuffer& buffer) {
    const bool morph = buffer.formatFlags & FLAG_MORPH;
    const bool alternative = devOption(device, OPTION_STENCIL_METHOD) == 0;
    EffectBuffer* e = ensuredRow(device, morph ? (alternative ? "STENCIL ALTERNATIVE MORPH" : "STENCIL SIMPLE MORPH")
                                                 : (alternative ? "STENCIL ALTERNATIVE" : "STENCIL SIMPLE"));
    if (!e) return nullptr;
    // Kept slightly beyond the near plane: a near distance of 1.0 gives 1.1. The same value goes
    // into VAR and places the plane built below.
    const float d = device.nearPlane + 0.1f;
    const LightSlot* slot = lightAt(device, buffer.lightNumber);
    const Vec3 light = slot ? slot->position : Vec3{0, 0, 0};
    devBufferSetVector3f(*e, "VAR", buffer.varValue, 0, d);
    devBufferSetPoint(*e, "Light", light);
    devBufferSetViewProj(*e, "VIEWPROJ");
    if (alternative) {
        // The near plane, a little in front of the camera, facing the light.
        Mat4 inverse;
        mat4Inverse(inverse, device.cameraView);
        const Vec3 camera = translationOf(inverse);
        const Vec3 f = devNormalized(Vec3{inverse.m[8], inverse.m[9], inverse.m[10]});
        const Vec3 q{camera.x + d * f.x, camera.y + d * f.y, camera.z + d * f.z};
        // The plane passes through q with normal f. With the camera at the origin, f = (0, 0, 1)
        // and d = 1.1, it is (0, 0, 1, -1.1). A light at the origin then has distance -1.1, so all
        // four terms are negated, giving (0, 0, -1, 1.1) and distance 1.1.
        Plane plane{f.x, f.y, f.z, -vec3Dot(q, f)};
        if (planeDistance(plane, light) < 0) plane = {-f.x, -f.y, -f.z, vec3Dot(q, f)};
        Mat4 projection;
        mat4PlanarShadow(projection, Vec4{light.x, light.y, light.z, 1.0f}, plane);
        devBufferSetMatrix(*e, "PROJNEARPLANE", projection.m);
        devBufferSetMatrix(*e, "VIEW", device.cameraView.m);
    }
    devBufferSetMatrix(*e, "WORLD", device.objectMatrix.m);
    if (morph) devBufferSetFloat(*e, "Interpolant", buffer.interpolant);
    // Reached only once a row was found, so a missing row leaves the device states untouched.
    devStencilVolumeStates(device);
    return e;
}

// The eight lights of a vertex-lit draw: up to 64 in-use slots in slot order, nearest first (an
// exchange sort, so equal distances keep slot order), the rest at the object with no colour.
void setTnlLights(RenderDevice& device, EffectBuffer& e) {
    const Vec3 o = translationOf(device.objectMatrix);
    int32_t slots[TNL_CANDIDATES];
    float distances[TNL_CANDIDATES];
    int32_t count = 0;
    for (int32_t i = 0; i < LIGHT_SLOT_COUNT && count < TNL_CANDIDATES; ++i) {
        const LightSlot& l = device.lights[i];
        if (l.inUse != 1) continue;
        slots[count] = i;
        // A directional light keeps its direction in position, so its sort key is that vector's
        // length. A unit direction counts as distance 1: behind a point light 0.5 away, ahead of
        // one 3 away.
        distances[count++] = vec3Length(l.directional ? l.position : minus(l.position, o));
    }
    // Neighbours exchanged only when the later one is strictly nearer: equal distances stay in slot order.
    for (int32_t end = count - 1; end > 0; --end)
        for (int32_t j = 0; j < end; ++j)
            if (distances[j + 1] < distances[j]) {
                // Both arrays are exchanged together so that each distance stays with its slot.
                // Distances 5, 2, 2 in slots 0, 1, 2 end as slots 1, 2, 0.
                std::swap(distances[j], distances[j + 1]);
                std::swap(slots[j], slots[j + 1]);
            }
    for (int32_t i = 0; i < TNL_LIGHTS; ++i) {
        const std::string light = numbered("LIGHT", i + 1), colour = numbered("COUL", i + 1);
        if (i < count) {
            const LightSlot& l = device.lights[slots[i]];
            // A directional light becomes a position 100 direction lengths upstream of the object:
            // direction (0, -1, 0) and object (10, 0, 0) give (10, 100, 0).
            const Vec3 p = l.directional ? Vec3{o.x - 100 * l.position.x, o.y - 100 * l.position.y,
                                                o.z - 100 * l.position.z}
                                         : l.position;
            devBufferSetVector(e, light.c_str(), p);
            devBufferSetPoint(e, colour.c_str(), Vec3{l.colour[0], l.colour[1], l.colour[2]});
        } else {
            // Unused entries must be written too, or the row would keep lights from an earlier
            // draw.
            devBufferSetVector(e, light.c_str(), o);
            devBufferSetVector4f(e, colour.c_str(), 0, 0, 0, 0);
        }
    }
}

float stagePower(RenderDevice& device) {
    const int32_t slot = device.stageSlots[0];
    // The store is tested before it is dereferenced. An empty stage, a texture not yet made or one
    // without a material also gives 20.
    if (slot < 0 || !device.currentStore) return 20.0f;
    const DeviceTexture* t = devTextureGet(*device.currentStore, slot);
    return t && devTextureMade(*t) && t->material ? float(t->material->power) : 20.0f;
}

EffectBuffer* chooseLit(RenderDevice& device, EffectBuffer& buffer) {
    const bool morph = buffer.formatFlags & FLAG_MORPH, specular = device.specularEnabled != 0;
    const bool alphaTest = device.alphaTestEnabled != 0;
    // Three switches select one of eight names. The spelling is irregular, with AT for morphing
    // rows and ALPHA for the others, and must match the table because rows are found by name.
    const char* name = specular ? (morph ? (alphaTest ? "TNL SPECULAR MORPH AT" : "TNL SPECULAR MORPH")
                                         : (alphaTest ? "TNL SPECULAR_ALPHA" : "TNL SPECULAR"))
                                : (morph ? (alphaTest ? "TNL MORPH AT" : "TNL MORPH")
                                         : (alphaTest ? "TNL ALPHA" : "TNL"));
    EffectBuffer* e = ensuredRow(device, name);
    if (!e) return nullptr;
    if (morph) devBufferSetFloat(*e, "Interpolant", buffer.interpolant);
    if (specular) devBufferSetVector(*e, "CAMERA", eyeOf(device.cameraView));
    devBufferSetWorld(*e, "WORLD");
    devBufferSetViewProj(*e, "VIEWPROJ");
    // A grouped buffer gets neither Tex nor, further down, POWER from this function.
    if (!buffer.grouped) devBufferSetTexture(*e, "Tex", device.stageSlots[0]);
    setTnlLights(device, *e);
    devBufferSetVector3f(*e, "AMBIENT", device.ambient[0], device.ambient[1], device.ambient[2]);
    if (alphaTest) devBufferSetFloat(*e, "ALPHA", device.alphaReference);
    if (!buffer.grouped && specular) devBufferSetFloat(*e, "POWER", stagePower(device));
    return e;
}

// Plain, vertex-lit and multi-texture geometry; sets choice.effect only when a row applies.
void chooseByFormat(RenderDevice& device, EffectBuffer& buffer, DeviceEffectChoice& choice) {
    // Formats without a branch here, such as 7, leave the earlier choice standing. A format with a
    // branch overwrites it, even with null when the row is missing.
    const int32_t format = buffer.baseFormat;
    const bool alphaTest = device.alphaTestEnabled != 0;
    if (format == 2) {
        EffectBuffer* e = ensuredRow(device, "DIFFUSEONLY");
        if (e) devBufferSetWorldViewProj(*e, "MODEL");
        choice.effect = e;
    } else if (format == 0 || format == 1 || format == 3) {
        EffectBuffer* e = ensuredRow(device, alphaTest ? "DIFFUSEAT" : "DIFFUSE");
        if (e) {
            if (!buffer.grouped) devBufferSetTexture(*e, "Tex", device.stageSlots[0]);
            devBufferSetWorld(*e, "WORLD");
            devBufferSetViewProj(*e, "VIEWPROJ");
        }
        choice.effect = e;
    } else if (format == 5 && !(buffer.formatFlags & FLAG_ENVIRONMENT)) {
        // Refusal is reported separately from a null effect, so the caller can tell a draw to be
        // skipped from one for which no row applies.
        if (!device.lightingEnabled) {
            choice.refuse = true;
            choice.effect = nullptr;
            return;
        }
        choice.lit = true;
        choice.effect = chooseLit(device, buffer);
    } else if (format == 4 || format == 6) {
        // The longest name, seven characters plus AT and the terminator, takes 10 of the 12 bytes.
        // With modeWordA set, modeWordB zero and alpha testing on, the name is MULTI10AT.
        char name[12] = "MULTI00";
        name[5] = char('0' + (device.modeWordA ? 1 : 0));
        name[6] = char('0' + (device.modeWordB ? 1 : 0));
        if (alphaTest) std::strcat(name, "AT");
        EffectBuffer* e = ensuredRow(device, name);
        if (e) {
            if (!buffer.grouped) {
                devBufferSetTexture(*e, "Tex1", device.stageSlots[0]);
                devBufferSetTexture(*e, "Tex2", device.stageSlots[1]);
            }
            devBufferSetWorldViewProj(*e, "MODEL");
            if (alphaTest) devBufferSetFloat(*e, "ALPHA", device.alphaReference);
        }
        choice.effect = e;
    }
}

}  // namespace

// The result points at a table row whose constants now describe this buffer, so a later choice of
// the same row overwrites them.
DeviceEffectChoice devChooseDeviceEffect(RenderDevice& device, EffectBuffer& buffer) {
    DeviceEffectChoice choice;
    // Each stage replaces what an earlier one chose.
    if (buffer.baseFormat == 9 || buffer.baseFormat == 7)
        choice.effect = chooseBump(device, buffer);
    else if (buffer.formatFlags & FLAG_ENVIRONMENT)
        choice.effect = chooseEnvironment(device, buffer);
    // A stencil volume replaces any earlier choice and skips the format rows, so refuse and lit
    // stay false. Otherwise a format 5 buffer with the environment flag keeps its environment row,
    // because chooseByFormat excludes that pair.
    if (buffer.formatFlags & FLAG_STENCIL_VOLUME)
        choice.effect = chooseStencilVolume(device, buffer);
    else
        chooseByFormat(device, buffer, choice);
    return choice;
}
