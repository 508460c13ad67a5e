// Effects compiled from effect scripts on llvmpipe: the device's own table, deferred compiles on
// worker threads, and compile errors mapped to the script line that holds them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <deque>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "device/effects/device_effect_table.h"
#include "device/device_log.h"
#include "device/draw/draw_selection.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/draw/object_draw.h"
#include "device/textures/render_targets.h"
#include "device/state_switcher.h"
#include "device/buffers/vertex_formats.h"
#include "device/scripts/device_effect_scripts.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"
#include "shader/translator.h"

namespace {

constexpr const char* TNL_NAMES =
    "Tex WORLD VIEWPROJ LIGHT1 LIGHT2 LIGHT3 LIGHT4 LIGHT5 LIGHT6 LIGHT7 LIGHT8 COUL1 COUL2 COUL3 COUL4 COUL5 COUL6 "
    "COUL7 COUL8 AMBIENT";

// The names the object draw, the batches, the glow passes and point sprites set on each row.
struct RowNames {
    const char* row;
    std::string names;
} const ROW_NAMES[] = {
    {"DIFFUSE", "Tex WORLD VIEWPROJ"},
    {"DIFFUSEAT", "Tex WORLD VIEWPROJ"},
    {"DIFFUSEMDL", "Tex MODEL"},
    {"DIFFUSEATMDL", "Tex MODEL"},
    {"DIFFUSEONLY", "MODEL"},
    {"QUADS", "Tex PROJ"},
    {"QUADSBLEND", "Tex PROJ"},
    {"QUADSAT", "Tex PROJ ALPHA"},
    {"QUAD2", "Tex Tex2 PROJ"},
    {"QUADBLUR", "Tex PROJ"},
    {"QUADBUMP", "Tex Bump Colors Vectors PROJ"},
    {"QUADSPEC", "Bump Vectors PROJ"},
    {"QUADGLOW", "Tex PROJ ALPHA PARAM"},
    {"QUADGLOW2", "Tex PROJ ALPHA PARAM"},
    {"MULTI00", "Tex1 Tex2 MODEL"},
    {"MULTI00AT", "Tex1 Tex2 MODEL ALPHA"},
    {"MULTI01", "Tex1 Tex2 MODEL"},
    {"MULTI01AT", "Tex1 Tex2 MODEL ALPHA"},
    {"MULTI10", "Tex1 Tex2 MODEL"},
    {"MULTI10AT", "Tex1 Tex2 MODEL ALPHA"},
    {"MULTI11", "Tex1 Tex2 MODEL"},
    {"MULTI11AT", "Tex1 Tex2 MODEL ALPHA"},
    {"TNL MORPH", std::string(TNL_NAMES) + " Interpolant"},
    {"TNL SPECULAR MORPH", std::string(TNL_NAMES) + " CAMERA POWER Interpolant"},
    {"TNL MORPH AT", std::string(TNL_NAMES) + " Interpolant ALPHA"},
    {"TNL SPECULAR MORPH AT", std::string(TNL_NAMES) + " CAMERA POWER Interpolant ALPHA"},
    {"TNL", TNL_NAMES},
    {"TNL ALPHA", std::string(TNL_NAMES) + " ALPHA"},
    {"TNL SPECULAR", std::string(TNL_NAMES) + " CAMERA POWER"},
    {"TNL SPECULAR_ALPHA", std::string(TNL_NAMES) + " CAMERA ALPHA POWER"},
    {"STENCIL SIMPLE", "Light VAR VIEWPROJ WORLD"},
    {"STENCIL ALTERNATIVE", "Light VAR VIEWPROJ VIEW WORLD PROJNEARPLANE"},
    {"STENCIL SIMPLE MORPH", "Light VAR VIEWPROJ WORLD Interpolant"},
    {"STENCIL ALTERNATIVE MORPH", "Light VAR VIEWPROJ VIEW WORLD PROJNEARPLANE Interpolant"},
    {"ENVMAP 1", "Tex Env WORLD VIEWPROJ MATLIGHT CAMERA VECLIGHT FactorMap"},
    {"ENVMAP 1 MORPH", "Tex Env WORLD VIEWPROJ MATLIGHT CAMERA VECLIGHT Interpolant FactorMap"},
    {"ENVMAP 2", "Tex Env WORLD VIEWPROJ MATLIGHT CAMERA VECLIGHT VECLIGHT2 AMBIENT FactorMap"},
    {"ENVMAP 2 MORPH", "Tex Env WORLD VIEWPROJ MATLIGHT CAMERA VECLIGHT VECLIGHT2 AMBIENT Interpolant FactorMap"},
    {"BUMP MAPPING", "tex lightmap vectors bump WORLD VIEWPROJ"},
    {"BUMP MAPPING STENCIL", "WORLD VIEWPROJ"},
    {"BUMP MAPPING ANIMATED",
     "vecLight1 vecLight2 vecLight3 vecVar1 vecVar2 vecVar3 tex lightmap vectors bump WORLD VIEWPROJ"},
    {"BUMP MAPPING DISPLACE", "vecLight1 vecLight2 vecLight3 vecVar1 vecVar2 vecVar3 tex lightmap vectors bump "
                              "displace horizon WORLD VIEWPROJ Eye"},
    {"BUMP MAPPING DISPLACE STENCIL", "WORLD VIEWPROJ Eye"},
    {"POINT CLOUDS", "MODEL WORLDVIEW PSIZE Tex"},
};

// Geometry buffer flags for the vertex format a script names.
int32_t formatFlagsOf(const std::string& script) {
    const size_t start = script.find('\n') + 1;
    std::string format = script.substr(start, script.find('\n', start) - start);
    format.erase(0, format.find_first_not_of('\t'));
    const struct {
        const char* words;
        int32_t flags;
    } formats[] = {
        {"XYZ DIFFUSE", FORMAT_COLOUR},
        {"XYZ DIFFUSE TEX0", FORMAT_COLOUR | FORMAT_UV},
        {"XYZ DIFFUSE TEX0 TEX1", FORMAT_COLOUR | FORMAT_UV | FORMAT_UV_PAIR},
        {"XYZ DIFFUSE TEX0 TEX1 TEX2", FORMAT_COLOUR | FORMAT_UV | FORMAT_VECTORS},
        {"XYZ DIFFUSE TEX0 TEX1 TEX2 TEX3", FORMAT_COLOUR | FORMAT_UV | FORMAT_FOUR_PAIRS},
        {"XYZ NORMAL TEX0", FORMAT_NORMAL | FORMAT_UV},
        {"MORPH", FORMAT_NORMAL | FORMAT_UV | FORMAT_KEYS},
        {"XYZ NORMAL DIFFUSE TEX0 TEX1 TEX2 TEX3", FORMAT_NORMAL | FORMAT_VECTORS | FORMAT_ORIENTATION},
    };
    for (const auto& f : formats)
        if (format == f.words) return f.flags;
    ADD_FAILURE() << "vertex format " << format;
    return 0;
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

class EffectCompile : public GlDevice {
protected:
    void SetUp() override {
        GlDevice::SetUp();
        devSetState(*dev, 9, 13);
        devViewportFull(*dev);
        devClearRgba(*dev, 0, 0, 0, 1);
        devClearDepth(*dev);
    }
    void TearDown() override {
        devSetGeometry(*dev, nullptr);
        devSetDrawEffect(*dev, nullptr);
        for (EffectBuffer& b : buffers) devBufferFree(b);
        dev->deferEffectCompile = 0;
    }

    EffectBuffer& attached() {
        EffectBuffer& b = buffers.emplace_back();
        devBufferAttach(b, *dev);
        return b;
    }

    // A quad of the given format (every attribute but the position left zero), keys included.
    EffectBuffer& geometry(int32_t flags) {
        EffectBuffer& q = attached();
        q.formatFlags = flags;
        devBufferAllocEx(q, 4, 6, flags & FORMAT_KEYS ? 1 : 0);
        devBufferMap(q);
        const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        for (int32_t v = 0; v < 4; ++v) devBufferSetPosition(q, v, corners[v][0], corners[v][1], 0.5f);
        devBufferUnmap(q);
        devBufferMapIndices(q);
        devBufferSetTriangle(q, 0, 0, 1, 2);
        devBufferSetTriangle(q, 1, 0, 2, 3);
        devBufferUnmapIndices(q);
        return q;
    }

    // Draws geometry once with effect through the object draw on a 16 x 16 viewport; the text the GL
    // stand-in wrote meanwhile (it reports compile and link failures there).
    std::string drawOnce(EffectBuffer& effect, EffectBuffer& quad) {
        devSetViewport(*dev, 0, 0, 16, 16);
        ::testing::internal::CaptureStderr();
        devSetDrawEffect(*dev, &effect);
        devSetGeometry(*dev, &quad);
        devDrawBuffer(*dev);
        devFrameEndFlush(*dev);
        std::free(devReadBackBuffer(*dev, &width, &height));  // waits for the draw
        devSetGeometry(*dev, nullptr);
        devSetDrawEffect(*dev, nullptr);
        devViewportFull(*dev);
        return ::testing::internal::GetCapturedStderr();
    }

    // A compiled effect: ready, with every name found, and drawn once on a quad of the format flags.
    void expectNamesAndADraw(EffectBuffer& b, const std::string& names, int32_t flags) {
        ASSERT_TRUE(b.formatFlags & FORMAT_EFFECT_READY);
        for (const std::string& name : words(names))
            EXPECT_NE(devFxFindParam(b.compiledEffect, name.c_str()), nullptr) << name;
        EffectBuffer& quad = geometry(flags);
        const std::string glReport = drawOnce(b, quad);
        EXPECT_EQ(glReport.find("d3d11 on GL"), std::string::npos) << glReport;
        EXPECT_NE(bufferD3D11(b).formatLayouts[quad.formatCode], nullptr) << "format " << quad.formatCode;
    }

    std::deque<EffectBuffer> buffers;
    int32_t width = 0, height = 0;
};

class DeviceScript : public EffectCompile, public ::testing::WithParamInterface<int32_t> {};

// Every script of the table compiles through the bridge, declares the names its users set and draws
// once without a GL compile or link failure.
TEST_P(DeviceScript, CompilesDeclaresItsNamesAndDraws) {
    const DeviceEffectScript& row = DEVICE_EFFECT_SCRIPTS[GetParam()];
    EffectBuffer& b = attached();
    char* error = devBufferSetEffect(b, row.script);
    ASSERT_EQ(error, nullptr) << error;
    const RowNames* names = nullptr;
    for (const RowNames& entry : ROW_NAMES)
        if (std::string(entry.row) == row.name) names = &entry;
    ASSERT_NE(names, nullptr);
    expectNamesAndADraw(b, names->names, formatFlagsOf(row.script));
}

INSTANTIATE_TEST_SUITE_P(Rows, DeviceScript, ::testing::Range(0, int32_t(DEVICE_EFFECT_SCRIPT_COUNT)),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             std::string name = std::to_string(info.param) + "_" + DEVICE_EFFECT_SCRIPTS[info.param].name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The environment dome's effect, compiled unchanged from the player's start-up text.
TEST_F(EffectCompile, TheDomeScriptCompilesAndDraws) {
    static const char* const DOME =
        "[VERTEXFORMAT]\n    XYZ NORMAL TEX0\n[DEFINES]\n\tTEXTURE Tex;\n\tTEXTURE Noise;\n\tMATRIX MODEL;\n"
        "\tPSVECTOR KOEF;\n[TECHNIQUE] Model3\n[PASS0]\n\t[POSITION]\n\t\toPos = iPos *4 MODEL;\n\t[MAPPING0]\n"
        "\t\toTexture0.xy = iTexture0.xy;\n\t\toTexture0.z = 1.0-abs(iNorm.y);\n\t[MAPPING1]\n"
        "\t\toTexture1.xyz = iPos.xyz;\n\t[SHADER]\n\t\tcoo = coord(Tex0);\n\t\tlight = sample(0,coo.xy);\n"
        "\t\ts.x = 0.3*light.r+0.6*light.g+0.1*light.b;\n\t\ts.y = 0.43 * pow(s.x,4);\n\t\tnight.rgb = s.yyy;\n"
        "\t\tcol = mix(light,night,KOEF.x);\n\t\tOut.rgb = col.rgb;\n\t\ts.y = mix(0.0,light.b,KOEF.x);\n"
        "\t\ts.y *= coo.z;\n\t\ts.z = coo.z * KOEF.y;\n\t\tcoo = coord(Tex1);\n\t\tif (coo.y<0) s.y=0;\n"
        "\t\tcoo.w = 0;\n\t\talea.x = random(coo);\n\t\ts.x = abs(light.g-light.b);\n\t\tif (s.x<0.15) s.y=0;\n"
        "\t\tif (alea.x<0.92) s.y=0;\n\t\tOut.rgb += s.yyy;\n\t\tOut.r += 0.4*s.z;\n\t\tOut.g += 0.08*s.z;\n"
        "\t\tOut.a = 1.0;\n[PSFUNCTIONS]\n\tfloat random(vec4 x)\n\t{\n\t\tp = floor(x);\n\t\tf = fractionnal(x);\n"
        "\t\tf = f*f*(vec4(3.0,3.0,3.0,3.0)-2.0*f);\n\t\tuv.xy = p.xy + f.xy + vec2(41.0,19.0)*p.zz;\n"
        "\t\tuv.zw = vec2(0,0);\n\t\tuv.xy = (uv.xy + vec2(20.5,0.5))/256.0;\n\t\ta = sample(1,uv);\n"
        "\t\ta.xy = 2.0*a.xy - vec2(1.0,1.0);\n\t\ta.x = mix(a.y, a.x, f.z);\n\t\ta.x = a.x * 1.12;\n\t\ta.x;\n"
        "\t};\n\t[RENDER_STATE]\n\t\tBlend False\n\t\tSrcBlend SrcAlpha\n\t\tDstBlend InvSrcAlpha\n"
        "\t\tTexture[0] Tex\n\t\tTexture[1] Noise\n\t\tTextureCoordinate[0] TexCoo0\n\t\tMip[1] Point\n[END]\n\n";
    EffectBuffer& b = attached();
    char* error = devBufferSetEffect(b, DOME);
    ASSERT_EQ(error, nullptr) << error;
    expectNamesAndADraw(b, "Tex Noise MODEL KOEF", FORMAT_NORMAL | FORMAT_UV);
}

// Device start compiles the at-start rows and no other, writing to the log only the name of a row
// that fails (here "QUADGLOW2", given a broken text); a row that is not compiled at start is compiled
// by the first draw that chooses it.
TEST_F(EffectCompile, DeviceStartCompilesTheSixteenAtStartRowsAndADrawTheOthers) {
    char folder[] = "/tmp/yub_effects_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(folder), 0);  // the log file is written to the working folder
    devLogRestart();
    DeviceEffectRow* rows = dev->effectTable.rows;
    for (int32_t i = 0; i < DEVICE_EFFECT_ROWS; ++i) devBufferFree(*rows[i].buffer);
    const char* glowText = rows[ROW_QUADGLOW2].script;
    rows[ROW_QUADGLOW2].script = "[TECHNIQUE] T0\n\t[PASS0]\n\t\t[SHADER]\n\t\t\tOut = nothing(;\n[END]\n";
    devLoadEffectTable(*dev);
    rows[ROW_QUADGLOW2].script = glowText;
    for (int32_t i = 0; i < DEVICE_EFFECT_ROWS; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(rows[i].buffer->device, dev);
        EXPECT_EQ((rows[i].buffer->formatFlags & FORMAT_EFFECT_READY) != 0, rows[i].compileAtStart == 1 && i != ROW_QUADGLOW2);
    }
    std::ifstream log(std::string(folder) + "/red3a_log.txt");
    std::stringstream logged;
    logged << log.rdbuf();
    EXPECT_EQ(logged.str(), "device effect QUADGLOW2 did not compile\n");
    devBufferFree(*rows[ROW_QUADGLOW2].buffer);
    devBufferAttach(*rows[ROW_QUADGLOW2].buffer, *dev);
    devBufferUnitMesh(*rows[ROW_QUADGLOW2].buffer);
    std::free(devBufferSetEffect(*rows[ROW_QUADGLOW2].buffer, glowText));
    std::remove((std::string(folder) + "/red3a_log.txt").c_str());
    ASSERT_EQ(chdir(previous), 0);
    rmdir(folder);

    // "TNL" (not at start) is chosen by a lit draw of a format-5 buffer.
    EffectBuffer& tnl = dev->effectTable.buffers[ROW_TNL];
    ASSERT_EQ(tnl.compiledEffect, nullptr);
    EffectBuffer& lit = geometry(FORMAT_NORMAL | FORMAT_UV);
    dev->lightingEnabled = 1;
    dev->specularEnabled = 0;
    dev->alphaTestEnabled = 0;
    devSetGeometry(*dev, &lit);
    devDrawBuffer(*dev);
    dev->lightingEnabled = 0;
    for (int32_t i = 0; i < DEVICE_EFFECT_ROWS; ++i)
        if (i != ROW_TNL && !rows[i].compileAtStart && rows[i].buffer->compiledEffect) ADD_FAILURE() << "compiled " << rows[i].name;
    EXPECT_TRUE(tnl.formatFlags & FORMAT_EFFECT_READY);
    EXPECT_NE(devFxFindParam(tnl.compiledEffect, "LIGHT8"), nullptr);
    // A buffer outside the table is left alone.
    EffectBuffer& other = attached();
    devEnsureBuiltinEffect(*dev, other);
    EXPECT_EQ(other.translator, nullptr);
}

// With deferEffectCompile set a text is only translated; 17 workers then compile 17 buffers at once.
// Direct3D 11 keeps no effect-text cache: the same text compiles for each buffer.
TEST_F(EffectCompile, SameTextsCompileApartWithAutomaticCloning) {
    dev->autoCloneShaders = 1;
    EffectBuffer& a = attached();
    EffectBuffer& b = attached();
    const char* text = DEVICE_EFFECT_SCRIPTS[0].script;
    ASSERT_EQ(devBufferSetEffect(a, text), nullptr);
    ASSERT_EQ(devBufferSetEffect(b, text), nullptr);
    dev->autoCloneShaders = 0;
    EXPECT_NE(a.compiledEffect, b.compiledEffect);
    EXPECT_EQ(b.sharesEffect, 0);
}

TEST_F(EffectCompile, DeferredTranslationsCompileOnSeventeenThreads) {
    constexpr int32_t N = 17;
    const char* script = DEVICE_EFFECT_SCRIPTS[ROW_QUADSAT].script;
    dev->deferEffectCompile = 1;
    std::vector<EffectBuffer*> deferred;
    for (int32_t i = 0; i < N; ++i) {
        EffectBuffer& b = attached();
        ASSERT_EQ(devBufferSetEffect(b, i % 2 ? DEVICE_EFFECT_SCRIPTS[ROW_QUADGLOW].script : script), nullptr);
        EXPECT_NE(b.translator, nullptr);
        EXPECT_EQ(b.compiledEffect, nullptr);
        EXPECT_EQ(b.formatFlags & FORMAT_EFFECT_READY, 0);
        deferred.push_back(&b);
    }
    dev->deferEffectCompile = 0;
    std::vector<char*> results(N, reinterpret_cast<char*>(1));
    std::vector<std::thread> workers;
    for (int32_t i = 0; i < N; ++i)
        workers.emplace_back([&, i] { results[size_t(i)] = devBufferSetEffect(*deferred[size_t(i)], nullptr); });
    for (std::thread& w : workers) w.join();
    for (int32_t i = 0; i < N; ++i) {
        EXPECT_EQ(results[size_t(i)], nullptr) << i;
        EXPECT_TRUE(deferred[size_t(i)]->formatFlags & FORMAT_EFFECT_READY) << i;
        EXPECT_NE(devFxFindParam(deferred[size_t(i)]->compiledEffect, "ALPHA"), nullptr) << i;
    }
    // Already compiled: nothing to do, and a new text is ignored.
    EffectBuffer& first = *deferred[0];
    CompiledEffect* before = first.compiledEffect;
    EXPECT_EQ(devBufferSetEffect(first, "not a script"), nullptr);
    EXPECT_EQ(first.compiledEffect, before);
}

// The script line of a compile error: a bad swizzle in a user function of pass 1's pixel program, and
// one in pass 0's pixel main function.
TEST_F(EffectCompile, CompileErrorsNameTheScriptLineThatHoldsThem) {
    const std::string twoPasses =
        "[VERTEXFORMAT]\n\tXYZ DIFFUSE TEX0\n[DEFINES]\n\tMATRIX PROJ;\n\tPSVECTOR TINT;\n[TECHNIQUE]\n"
        "\t[PASS0]\n\t\t[POSITION]\n\t\t\toPos = iPos *4 PROJ;\n\t\t[DIFFUSE]\n\t\t\toDiffuse = iDiffuse;\n"
        "\t\t[SHADER]\n\t\t\tOut = Diffuse@MAIN@;\n"
        "\t[PASS1]\n\t\t[POSITION]\n\t\t\toPos = iPos *4 PROJ;\n\t\t[DIFFUSE]\n\t\t\toDiffuse = iDiffuse;\n"
        "\t\t[SHADER]\n\t\t\tt = TINT;\n\t\t\tc = Shade(t);\n\t\t\tOut = c;\n"
        "\t\t[PSFUNCTIONS]\n\t\tShade(f)\n\t\t{\n\t\t\tk = Diffuse * f;\n\t\t\tk = k * f@FUNCTION@;\n\t\t\tk;\n"
        "\t\t};\n[END]\n";
    auto with = [&](const char* main, const char* function) {
        std::string text = twoPasses;
        text.replace(text.find("@MAIN@"), 6, main);
        text.replace(text.find("@FUNCTION@"), 10, function);
        return text;
    };
    auto lineHolding = [](const std::string& text, const char* what) {
        return int32_t(std::count(text.begin(), text.begin() + text.find(what), '\n'));
    };
    const struct {
        std::string text;
        const char* holder;
    } cases[] = {{with("", ".xyzq"), "f.xyzq"}, {with(".xyzq", ""), "Diffuse.xyzq"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holder);
        EffectBuffer& b = attached();
        char* error = devBufferSetEffect(b, c.text.c_str());
        ASSERT_NE(error, nullptr);
        const std::string message = error;
        std::free(error);
        const int32_t line = lineHolding(c.text, c.holder);
        EXPECT_EQ(b.translator->errorLine, line);
        EXPECT_EQ(message.rfind("Error in line (owner script) : " + std::to_string(line) + "\n", 0), 0u) << message;
        EXPECT_NE(message.find("invalid subscript 'xyzq'"), std::string::npos);
        EXPECT_NE(message.find("0001\t"), std::string::npos);  // the numbered effect text follows
        EXPECT_EQ(b.compiledEffect, nullptr);
        EXPECT_EQ(b.formatFlags & FORMAT_EFFECT_READY, 0);
    }
}

// The first-initial tables of a compiled script: an initial two names share ("LIGHT1".."LIGHT8", the
// "COUL"s and "CAMERA") has no entry; a unique one has its parameter.
TEST_F(EffectCompile, InitialsSharedByTwoNamesLeaveTheirEntriesEmpty) {
    EffectBuffer& b = attached();
    char* error = devBufferSetEffect(b, DEVICE_EFFECT_SCRIPTS[ROW_TNL + 2].script);  // "TNL SPECULAR"
    ASSERT_EQ(error, nullptr) << error;
    EXPECT_EQ(b.vectorIndex[int('L')], nullptr);
    EXPECT_EQ(b.vectorIndex[int('C')], nullptr);
    EXPECT_EQ(b.vectorIndex[int('A')], devFxFindParam(b.compiledEffect, "AMBIENT"));
    EXPECT_EQ(b.vectorIndex[int('P')], devFxFindParam(b.compiledEffect, "POWER"));
    EXPECT_EQ(b.matrixIndex[int('W')], devFxFindParam(b.compiledEffect, "WORLD"));
    EXPECT_EQ(b.matrixIndex[int('V')], devFxFindParam(b.compiledEffect, "VIEWPROJ"));
    EXPECT_EQ(b.usesValueCoef, 0);
}

// A capacity the effect exceeds is no line of the script: line -1 and one line naming it.
TEST_F(EffectCompile, AnEffectOverACapacityIsRefusedWithLineMinusOne) {
    std::string text = "[VERTEXFORMAT]\n\tXYZ DIFFUSE\n[DEFINES]\n\tMATRIX MODEL;\n";
    for (int32_t i = 0; i < 70; ++i) text += "\tPSVECTOR V" + std::to_string(i) + ";\n";
    text += "[TECHNIQUE]\n\t[PASS0]\n\t\t[POSITION]\n\t\t\toPos = iPos *4 MODEL;\n\t\t[DIFFUSE]\n"
            "\t\t\toDiffuse = iDiffuse;\n\t\t[SHADER]\n\t\t\tOut = Diffuse;\n[END]\n";
    EffectBuffer& b = attached();
    char* error = devBufferSetEffect(b, text.c_str());
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error, "Error in line (owner script) : -1\nThe effect has more than 64 pixel vectors.\r\n\n");
    std::free(error);
    EXPECT_EQ(b.compiledEffect, nullptr);
    EXPECT_EQ(b.formatFlags & FORMAT_EFFECT_READY, 0);
}

// A text that names no technique or pass (an empty one, sections only, bytes that are no script) is
// refused rather than kept as an effect that draws nothing.
TEST_F(EffectCompile, AnEffectWithoutATechniqueIsRefused) {
    const std::string sectionsOnly = "[VERTEXFORMAT]\n\tXYZ DIFFUSE\n[DEFINES]\n\tMATRIX MODEL;\n[END]\n";
    const std::string bytes("\x01\x7f\xff garbage \x02", 14);
    for (const std::string& text : {std::string(), sectionsOnly, bytes}) {
        SCOPED_TRACE(text);
        EffectBuffer& b = attached();
        char* error = devBufferSetEffect(b, text.c_str());
        ASSERT_NE(error, nullptr);
        EXPECT_STREQ(error, "Error in line (owner script) : -1\nno technique or pass\n");
        std::free(error);
        EXPECT_EQ(b.compiledEffect, nullptr);
        EXPECT_EQ(b.formatFlags & FORMAT_EFFECT_READY, 0);
    }
}

// A loop that never ends is cut by the compile step's bound: the quad is drawn and the call returns.
TEST_F(EffectCompile, AnEndlessWhileLoopStillDraws) {
    const char* endless =
        "[VERTEXFORMAT]\n\tXYZ DIFFUSE\n[DEFINES]\n\tMATRIX MODEL;\n\tPSCONST pszero;\n[TECHNIQUE]\n\t[PASS0]\n"
        "\t\t[POSITION]\n\t\t\toPos = iPos *4 MODEL;\n\t\t[DIFFUSE]\n\t\t\toDiffuse = iDiffuse;\n\t\t[SHADER]\n"
        "\t\t\tval = pszero;\n\t\t\twhile (val.x<1.0);\n\t\t\tval.y = val.y + 0.001;\n\t\t\tendwhile;\n"
        "\t\t\tOut = Diffuse;\n\t\t\tOut.g = val.y;\n[END]\n";
    EffectBuffer& b = attached();
    char* error = devBufferSetEffect(b, endless);
    ASSERT_EQ(error, nullptr) << error;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    devBufferSetMatrix(b, "MODEL", identity);
    EffectBuffer& quad = geometry(FORMAT_COLOUR);
    EXPECT_EQ(drawOnce(b, quad).find("d3d11 on GL"), std::string::npos);
    uint8_t* pixels = devReadBackBuffer(*dev, &width, &height);
    ASSERT_NE(pixels, nullptr);
    const uint8_t* p = pixels + (size_t(8) * width + 8) * 4;  // inside the 16 x 16 viewport
    EXPECT_GT(p[1], 200);  // 1024 iterations of 0.001
    std::free(pixels);
}

}  // namespace

// A long run of one-line conditions: the longest the translator's bound accepts compiles and draws,
// one more is refused at its own script line with the bound named; neither may take the process down
// inside the compiler.
TEST_F(EffectCompile, AConditionChainIsBoundedAndNamesItsLine) {
    auto chain = [](int32_t count) {
        std::string text = "[VERTEXFORMAT]\n\tXYZ DIFFUSE\n[DEFINES]\n\tMATRIX MODEL;\n[TECHNIQUE]\n\t[PASS0]\n"
                           "\t\t[POSITION]\n\t\t\toPos = iPos *4 MODEL;\n\t\t[DIFFUSE]\n\t\t\toDiffuse = iDiffuse;\n"
                           "\t\t[SHADER]\n\t\t\tOut = Diffuse;\n";
        for (int32_t i = 0; i < count; ++i) text += "\t\t\tif (Diffuse.a < 2.0) Out.g = Out.g + 0.0005;\n";
        return text + "[END]\n";
    };
    const std::string longest = chain(SHT_MAX_FLOW_STATEMENTS);
    EffectBuffer& b = attached();
    char* error = devBufferSetEffect(b, longest.c_str());
    ASSERT_EQ(error, nullptr) << error;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    devBufferSetMatrix(b, "MODEL", identity);
    EffectBuffer& quad = geometry(FORMAT_COLOUR);
    EXPECT_EQ(drawOnce(b, quad).find("d3d11 on GL"), std::string::npos);
    uint8_t* pixels = devReadBackBuffer(*dev, &width, &height);
    ASSERT_NE(pixels, nullptr);
    EXPECT_GT(pixels[(size_t(8) * width + 8) * 4 + 1], 200);  // every condition held: 2000 steps of 0.0005
    std::free(pixels);

    const std::string over = chain(SHT_MAX_FLOW_STATEMENTS + 1);
    EffectBuffer& refused = attached();
    error = devBufferSetEffect(refused, over.c_str());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(std::string(error), "Too many conditions and loops in line : " +
                                      std::to_string(12 + SHT_MAX_FLOW_STATEMENTS) +
                                      " : \"if(Diffuse.a<2.0)\" more than " +
                                      std::to_string(SHT_MAX_FLOW_STATEMENTS) + " conditions and loops in one program");
    std::free(error);
    EXPECT_EQ(refused.compiledEffect, nullptr);
}
