// The effect draws on llvmpipe: the four effect texts compile, the ribbon strip's vertices follow the
// frame of each point, short ribbons draw no triangle, and the refusals draw nothing.

#include "../device_d3d11/device_test_support.h"
#include "../device_d3d11/effect_test_kit.h"
#include "apps/player_setup.h"
#include "builtins/simulation/volumes/effect_draws.h"
#include "device/buffers/effect_buffer.h"
#include "device/effects/effect_compile.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/render_device.h"
#include "device/buffers/vertex_formats.h"
#include "host/main_program.h"
#include "render/drawing/draw_device.h"
#include "script/script_program.h"
#include "script/script_records.h"
#include "../host/builtin_call_args.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* const RIBBON = "int ribbonDraw(char * pos,char * norms,int nb,vector coo,vector scl,vector rot,float size,int nt)";
const char* const SCALED =
    "int ribbonScaleDraw(char * pos,char * norms,char *scales,int nb,vector coo,vector scl,vector rot,float size,int nt)";

class SimEffectDraws : public GlDevice {
protected:
    void SetUp() override {
        GlDevice::SetUp();
        ASSERT_TRUE(playerStaticSetup());
        drawDeviceUse(dev);
        mainProgramText = "vector P[70];\nvector N[70];\nfloat S[70];\nvoid OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
    }
    void TearDown() override {
        fxKindsRelease();
        if (mainProgram != nullptr) dropMainProgram();
        mainProgramText.clear();
        drawDeviceUse(nullptr);
    }
    static ScriptVariable* global(const char* name) {
        for (int32_t i = 0; i < mainProgram->globalCount; ++i)
            if (std::strcmp(mainProgram->globals[i].name, name) == 0) return &mainProgram->globals[i];
        ADD_FAILURE() << name;
        return nullptr;
    }
    static void setVector(const char* name, int32_t i, Vec3 v) {
        const int32_t stride = mainProgram->structTypes[STRUCT_VECTOR].sizeBytes / int32_t(sizeof(float));
        float* p = global(name)->floatData + size_t(i) * size_t(stride);
        p[0] = v.x, p[1] = v.y, p[2] = v.z;
    }
    // A ribbon of nb points through the named arrays at the origin, unscaled and unturned.
    static int32_t ribbon(const char* pos, const char* norms, int32_t nb, float size, const char* scales = nullptr) {
        static char names[3][8];
        std::strncpy(names[0], pos, 7);
        std::strncpy(names[1], norms, 7);
        std::strncpy(names[2], scales ? scales : "", 7);
        float zero[3] = {0, 0, 0}, one[3] = {1, 1, 1};
        BuiltinArgs a;
        a.text(0, names[0], 8).text(1, names[1], 8);
        const int32_t o = scales ? 1 : 0;
        if (scales) a.text(2, names[2], 8);
        a.i(2 + o, nb).vec(3 + o, zero).vec(4 + o, one).vec(5 + o, zero).f(6 + o, size).i(7 + o, 0);
        const BuiltinRow* row = builtinRowOf(scales ? SCALED : RIBBON);
        EXPECT_NE(row, nullptr);
        return row ? row->intHandler(a.v, nullptr, nullptr) : -12345;
    }
    static Vec3 vertex(int32_t i) {
        const EffectBuffer* b = fxKinds[FX_RIBBON].geometry;
        const int32_t code = devFormatCode(b->formatFlags);
        const float* p = reinterpret_cast<const float*>(b->cpuVertices + size_t(i) * devFormatStride(code));
        return {p[0], p[1], p[2]};
    }
};

}  // namespace

TEST_F(SimEffectDraws, EveryEffectTextCompiles) {
    for (const char* text : {FX_BUBBLE_EFFECT, FX_SMOKE_EFFECT, FX_SHOCK_WAVE_EFFECT, FX_RIBBON_EFFECT})
        EXPECT_EQ(kitEffectCompileError(*dev, text), "") << text;
}

// Three points along x with normals (0, 1, 0): s = n x d = (0, 0, -1), so o = (0, 1, 1)'s first row
// (s.x, n.x, d.x) = (0, 0, 1): the strip spans 2 size across z, in the x-z plane; the last point keeps
// the frame and the position of the one before it.
TEST_F(SimEffectDraws, ARibbonAlongXLiesInTheXzPlane) {
    for (int32_t i = 0; i < 3; ++i) {
        setVector("P", i, {2.0f * float(i), 0, 0});
        setVector("N", i, {0, 1, 0});
    }
    EXPECT_EQ(ribbon("P", "N", 3, 0.5f), 0);
    const EffectBuffer* b = fxKinds[FX_RIBBON].geometry;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->vertexCount, 6);
    EXPECT_EQ(b->indexCount, 24);
    const Vec3 expected[6] = {{0, 0, -0.5f}, {0, 0, 0.5f}, {2, 0, -0.5f}, {2, 0, 0.5f}, {2, 0, -0.5f}, {2, 0, 0.5f}};
    for (int32_t i = 0; i < 6; ++i) {
        const Vec3 v = vertex(i);
        EXPECT_NEAR(v.x, expected[i].x, 1e-6f) << i;
        EXPECT_NEAR(v.y, expected[i].y, 1e-6f) << i;
        EXPECT_NEAR(v.z, expected[i].z, 1e-6f) << i;
    }
    // The scaled form widens each point by its scale.
    global("S")->floatData[0] = 2.0f;
    global("S")->floatData[1] = 3.0f;
    EXPECT_EQ(ribbon("P", "N", 2, 0.5f, "S"), 0);
    EXPECT_NEAR(vertex(1).z, 1.0f, 1e-6f);
    EXPECT_NEAR(vertex(3).z, 1.5f, 1e-6f);
    EXPECT_NEAR(vertex(3).x, 0.0f, 1e-6f);  // the last point keeps the frame of the first
}

TEST_F(SimEffectDraws, ShortRibbonsAndRefusals) {
    EXPECT_EQ(ribbon("P", "N", 1, 1), 0);
    EXPECT_EQ(fxKinds[FX_RIBBON].geometry->indexCount, 0);
    EXPECT_EQ(ribbon("P", "N", 0, 1), 0);
    EXPECT_EQ(fxKinds[FX_RIBBON].geometry->indexCount, 0);
    // A missing name, an array of another kind, more points than the strip or the arrays hold.
    EXPECT_EQ(ribbon("Q", "N", 2, 1), -1);
    EXPECT_EQ(ribbon("P", "S", 2, 1), -1);
    EXPECT_EQ(ribbon("P", "N", 65, 1), -1);
    EXPECT_EQ(ribbon("P", "N", 71, 1), -1);
    EXPECT_EQ(ribbon("P", "N", 2, 1, "N"), -1);
    EXPECT_EQ(ribbon("P", "N", 2, 1), 0);
    EXPECT_EQ(fxKinds[FX_RIBBON].geometry->indexCount, 12);
}

// The three mesh kinds build their geometry on the first call: the bubble the inside-out sphere, the
// smoke and shock-wave meshes 64 vertices and 32 faces each.
TEST_F(SimEffectDraws, TheMeshKindsBuildTheirGeometryOnce) {
    float pos[3] = {0, 0, 10}, scale[3] = {1, 2, 3}, light[3] = {0, 0, 1}, amb[3] = {0, 0, 0}, colour[3] = {1, 0, 0};
    const char* rows[] = {
        "int fxDrawBubbleXYZ(vector pos,vector scale,vector veclight,vector amb,vector color,float alpha,int nt)",
        "int fxDrawSmoky(vector pos,vector scale,vector veclight,vector amb,vector color,float alpha,int nt)",
        "int fxDrawChocWave(vector pos,vector scale,vector rot,vector amb,vector color,float alpha,int nt)"};
    for (int32_t k = 0; k < 3; ++k) {
        const BuiltinRow* row = builtinRowOf(rows[k]);
        ASSERT_NE(row, nullptr);
        BuiltinArgs a = BuiltinArgs().vec(0, pos).vec(1, scale).vec(2, light).vec(3, amb).vec(4, colour).f(5, 1).i(6, 0);
        EXPECT_EQ(row->intHandler(a.v, nullptr, nullptr), 0);
        EffectBuffer* g = fxKinds[k].geometry;
        ASSERT_NE(g, nullptr);
        EXPECT_NE(fxKinds[k].effect->compiledEffect, nullptr) << k;
        if (k > 0) {
            EXPECT_EQ(g->vertexCount, 64);
            EXPECT_EQ(g->indexCount, 96);
        }
        EXPECT_EQ(row->intHandler(a.v, nullptr, nullptr), 0);
        EXPECT_EQ(fxKinds[k].geometry, g);
        EXPECT_EQ(dev->drawEffect, nullptr);  // cleared after the draw
    }
}
