/*
 * Times two generated pixel effects drawn over a render surface and turns the milliseconds into
 * one figure, higher for a faster card. gpuBenchmarkRun compiles both effects, fills one buffer
 * with stacked quads, and keeps the best of several calls to measure. The timer is read twice in
 * measure, the first call opening the interval and the second closing it, so work placed between
 * them counts towards the figure. A stop request comes back from measure as -1 and ends the run
 * with 0. Success, failure and stop all pass through the same clean-up at the end.
 */
#include "builtins/runtime/system/gpu_benchmark.h"

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/vertex_formats.h"
#include "device/device_utils.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_codes.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/view_matrices.h"
#include "script/run/run_stop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The quads lie on top of each other, so a measurement of 1,504 draws lays down 24,064 of them.
constexpr int32_t QUADS = 16;
constexpr int32_t MIXED_DRAWS = 1024;
constexpr int32_t EFFECT_B_DRAWS = 480;
constexpr int32_t MEASUREMENTS = 4;
constexpr float WORK_UNITS = 8091.0f;  // the figure is this over the milliseconds
constexpr int32_t TEXTURE_SLOT = 998;
constexpr int32_t ENVIRONMENT_SLOT = 1027;
// Which effect a mixed draw uses, by draw number modulo 16: 1 is effect B.
constexpr int32_t PATTERN[16] = {1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 1, 0, 1, 0};

// Both effects sample two textures and run 16 rounds of colour arithmetic, each round working on
// the result of the last. B adds a power to every round; A has one closing block instead, with the
// two constants swapped and another coordinate scale.
std::string effectText(bool b) {
    std::string text =
        "[VERTEXFORMAT]\nXYZ DIFFUSE TEX0\n"
        "[DEFINES]\nTEXTURE Tex;\nTEXTURE Env;\nMATRIX PROJ;\n"
        "PSCONST cst = 0.5,0.5,0.5,0.0;\n";
    text += b ? "PSCONST cst2 = 0.77,0.45,0.13,0.0;\nPSCONST cst1 = 0.15,0.75,0.35,0.0;\n"
              : "PSCONST cst1 = 0.77,0.45,0.13,0.0;\nPSCONST cst2 = 0.15,0.75,0.35,0.0;\n";
    text +=
        "[TECHNIQUE] Model3\n[PASS0]\n[POSITION]\noPos = iPos *4 PROJ;\n"
        "[DIFFUSE]\noDiffuse = iDiffuse;\n[MAPPING0]\noTexture0.xy = iTexture0.xy;\n"
        "[SHADER]\nmap = coord(Tex0);\nOut = sample(0,Tex0);\n";
    text += b ? "map.xy = frc(map.xy*1.3);\n" : "map.xy = frc(map.xy*2.7);\n";
    text += "Out += sample(1,map.xy);\n";
    for (int32_t i = 0; i < 16; ++i) {
        text += "Out.rgb = Out.rgb*Diffuse.rgb + 2.7*cst.rgb;\nOut.rgb = Out.rgb*cst1.rgb + 1.3*cst2.rgb;\n";
        if (b) text += "Out.rgb = pow(Out.rgb,17);\n";
    }
    if (!b)
        text +=
            "Out.r = Out.r*sin(map.x*1.77);\nOut.g = Out.g + map.y*3.14159;\nOut.b = clamp(Out.b,0,1);\n"
            "Out.rgb = pow(Out.rgb,177);\nOut.rgb = max(Out.rgb,cst1.rgb);\n";
    text +=
        "Out.a = Out.a*Diffuse.a;\n"
        "[RENDER_STATE]\nTexture[0] Tex\nTexture[1] Env\nTextureCoordinate[0] TexCoo0\n[END]\n";
    return text;
}

// Both texts are built on the first call and live until the program ends, so the pointers given
// out by gpuBenchmarkEffectText stay valid. The index is not checked here and must be 0 or 1.
const std::string& storedText(int32_t which) {
    static const std::string texts[2] = {effectText(false), effectText(true)};
    return texts[which];
}

// 16 identical quads covering [-ox, s - ox] x [-oy, s - oy] at depth 0.5.
void writeQuads(EffectBuffer& geometry, float s, float ox, float oy) {
    static constexpr float CORNER[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    static constexpr float COLOUR[4][4] = {{1, 1, 0.5f, 0.7f},
                                           {0.5f, 1, 0.5f, 0.35f},
                                           {1, 0.5f, 0.16666667f, 0.7f},
                                           {0.2f, 0.33333334f, 0.5f, 0.23333333f}};
    // Wound to face the camera under the device's projection: the other way round they are culled
    // and the measurement times nothing.
    devBufferMapIndices(geometry);
    for (int32_t k = 0; k < QUADS; ++k) {
        // Quad k owns vertices 4k to 4k + 3, so quad 1 is made of triangles 4, 6, 5 and 4, 7, 6.
        devBufferSetTriangle(geometry, 2 * k, 4 * k, 4 * k + 2, 4 * k + 1);
        devBufferSetTriangle(geometry, 2 * k + 1, 4 * k, 4 * k + 3, 4 * k + 2);
    }
    devBufferUnmapIndices(geometry);
    devBufferMap(geometry);
    for (int32_t k = 0; k < QUADS; ++k)
        for (int32_t j = 0; j < 4; ++j) {
            const int32_t v = 4 * k + j;
            // For a width of 800 and offsets of 400 the corners run from -400 to 400 on both axes.
            devBufferSetPosition(geometry, v, CORNER[j][0] * s - ox, CORNER[j][1] * s - oy, 0.5f);
            devBufferSetColourA(geometry, v, COLOUR[j][0], COLOUR[j][1], COLOUR[j][2], COLOUR[j][3]);
            devBufferSetUv(geometry, v, CORNER[j][0], CORNER[j][1]);
        }
    devBufferUnmap(geometry);
}

// Takes the projection as it stands, so measure calls this after devResetProjection.
void bindInputs(RenderDevice& device, EffectBuffer& effect) {
    devBufferSetTexture(effect, "Tex", TEXTURE_SLOT);
    devBufferSetTexture(effect, "Env", ENVIRONMENT_SLOT);
    devBufferSetMatrix(effect, "PROJ", device.projection.m);
}

void draw(RenderDevice& device, EffectBuffer& geometry, EffectBuffer& effect) {
    // Effect and geometry are selected again for each draw, so the cost of switching between the
    // effects is part of what is timed.
    devSetDrawEffect(device, &effect);
    devSetGeometry(device, &geometry);
    devDrawBuffer(device);
}

// One measurement's figure; a reading under 1 ms (or none) counts as 1 ms. -1 when the stop request
// came: each draw looks at it, since one measurement can take seconds on a slow or busy card.
int32_t measure(RenderDevice& device, EffectBuffer& geometry, EffectBuffer& a, EffectBuffer& b) {
    // The surface is selected before the clear so that the clear applies to it.
    devSetState(device, 9, TARGET_SECONDARY_FIRST);
    devClearAll(device);
    devSetState(device, 1, 1);
    devResetProjection(device);
    devSetState(device, 1, 0);
    devSetState(device, 6, 1);
    bindInputs(device, a);
    bindInputs(device, b);
    devFrameTimer();  // the interval starts here
    // The pattern holds nine B and seven A, so the first 1,024 draws split into 576 and 448. The
    // 480 that follow are all B, which makes 1,056 draws of B in total.
    for (int32_t i = 0; i < MIXED_DRAWS + EFFECT_B_DRAWS; ++i) {
        if (scriptWorkMustStop()) return -1;
        draw(device, geometry, i >= MIXED_DRAWS || PATTERN[i % 16] ? b : a);
    }
    const float ms = devFrameTimer();
    // 100 ms gives 80, the fraction being dropped, and the highest possible figure is 8091. A
    // measurement longer than 8,091 ms gives 0, which callers cannot tell from a failed run.
    return int32_t(WORK_UNITS / (std::isfinite(ms) && ms > 1.0f ? ms : 1.0f));
}

bool compile(RenderDevice& device, EffectBuffer& effect, int32_t which) {
    devBufferAttach(effect, device);
    char* error = devBufferSetEffect(effect, storedText(which).c_str());
    const bool ok = error == nullptr && effect.compiledEffect != nullptr;
    // The error text belongs to the caller and is released here; free accepts the null that stands
    // for no error.
    std::free(error);
    return ok;
}

}  // namespace

const char* gpuBenchmarkEffectText(int32_t which) {
    return which == 0 || which == 1 ? storedText(which).c_str() : nullptr;
}

int32_t gpuBenchmarkRun(RenderDevice& device) {
    devStartTimer();
    EffectBuffer a, b, geometry;
    // All three are constructed before anything can fail, because the clean-up frees all three
    // even when an effect did not compile and the geometry was never attached.
    constructEffectBuffer(&a);
    constructEffectBuffer(&b);
    constructEffectBuffer(&geometry);
    int32_t best = 0;
    if (compile(device, a, 0) && compile(device, b, 1)) {
        devBufferAttach(geometry, device);
        geometry.formatFlags = FORMAT_COLOUR | FORMAT_UV;
        // 64 vertices and 96 indices, which is two triangles for each of the 16 quads.
        devBufferAlloc(geometry, 4 * QUADS, 6 * QUADS);
        // The quads cover the surface's whole width, centred on the view axis.
        devSetState(device, 9, TARGET_SECONDARY_FIRST);
        // Read after the surface is selected, since the width is that of the current target. The
        // lower limit of 1 keeps the quads from shrinking to nothing.
        const float s = float(std::max(devTargetWidth(device), 1));
        writeQuads(geometry, s, 0.5f * s, 0.5f * s);
        for (int32_t m = 0; m < MEASUREMENTS; ++m) {
            const int32_t figure = measure(device, geometry, a, b);
            if (figure < 0) {
                // Figures from measurements already finished are thrown away too.
                best = 0;  // a stopped run has no figure
                break;
            }
            // The largest figure comes from the measurement least slowed by other work.
            best = std::max(best, figure);
        }
    }
    devSetState(device, 1, 0);
    devSetState(device, 6, 1);
    // The device is still pointing at buffers local to this function, so both selections are
    // dropped before the buffers are freed.
    devSetDrawEffect(device, nullptr);
    devSetGeometry(device, nullptr);
    devBufferFree(a);
    devBufferFree(b);
    devBufferFree(geometry);
    devSetState(device, 9, TARGET_BACK_BUFFER);
    return best;
}
