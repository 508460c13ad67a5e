// The texts of a few fixture effects against golden files reviewed by hand. Regenerate them only after
// a deliberate change: YUB_REGENERATE_GOLDEN=1 shader_tests --gtest_filter='GoldenTexts.*'
#include "shader/effect_script.h"
#include "shader/effect_source.h"
#include "shader/program_texts.h"
#include "shader/translator_lists.h"
#include "platform/hlsl/hlsl_compiler.h"
#include "device/scripts/device_effect_scripts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

// A fixture file, or with a row name the script of that row of the device effect table (its golden
// file, when it has one, is still named by name).
struct Fixture {
    const char* name;
    int32_t kind;
    const char* row = nullptr;
    int32_t fsrSources = 0; // bit 0: texture 0 is an upscaling source, bit 1: texture 1
};
constexpr Fixture FIXTURES[] = {
    {"skinning", EFFECT_SKINNED},
    {"depth_functions", EFFECT_BUILT_IN},
    {"two_pass_combiner", EFFECT_BUILT_IN},
    {"macros_loops", EFFECT_BUILT_IN},
    // Three of the device's own effects: a threshold read with the coordinates, reads at bump-offset
    // coordinates, and reads inside a loop (level 0).
    {"device/quadsat", EFFECT_BUILT_IN, "QUADSAT"},
    {"device/quadspec", EFFECT_BUILT_IN, "QUADSPEC"},
    {"device/quadglow", EFFECT_BUILT_IN, "QUADGLOW"},
};

std::string dataPath(const std::string& file) { return std::string(YUB_TEST_DATA) + "/shader/" + file; }

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Texts {
    bool translated = false;
    std::string errorText;
    std::string flags; // indexes of the error flags left set
    std::string effect;
    std::vector<std::string> vertex, pixel;

    std::string joined() const {
        std::ostringstream out;
        out << "=== effect\n" << effect;
        for (size_t p = 0; p < vertex.size(); ++p)
            out << "=== pass " << p << " vertex\n" << vertex[p] << "=== pass " << p << " pixel\n" << pixel[p];
        return out.str();
    }
};

const char* tableScript(const char* row) {
    for (const DeviceEffectScript& entry : DEVICE_EFFECT_SCRIPTS)
        if (std::string(entry.name) == row)
            return entry.script;
    return "";
}

// Translates a fixture and builds its texts in the device's order.
Texts build(const Fixture& fixture) {
    const std::string script =
        fixture.row ? tableScript(fixture.row) : readText(dataPath(std::string(fixture.name) + ".fx"));
    auto deleter = [](ShaderTranslator* t) {
        shtFreeTranslator(*t);
        delete t;
    };
    std::unique_ptr<ShaderTranslator, decltype(deleter)> t(new ShaderTranslator(), deleter);
    shtInitTranslator(*t, fixture.kind);
    t->fsrSource0 = fixture.fsrSources & 1;
    t->fsrSource1 = (fixture.fsrSources >> 1) & 1;
    Texts texts;
    texts.translated = shtTranslateEffectScript(*t, script.c_str());
    texts.errorText = t->errorText;
    for (int32_t flag = 0; flag < SHT_ERROR_COUNT; ++flag)
        if (t->errorFlags[flag])
            texts.flags += std::to_string(flag) + " ";
    if (!texts.translated)
        return texts;
    texts.effect = shtBuildEffectText(*t);
    for (int32_t p = 0; p < shtPassCount(*t); ++p) {
        texts.vertex.push_back(shtBuildVertexProgramText(*t, p));
        texts.pixel.push_back(shtBuildPixelProgramText(*t, p));
    }
    return texts;
}

std::string compileMessages(const std::string& text, int32_t pass, bool vertex) {
    const std::string entry = (vertex ? "RenderPassVS" : "RenderPassPS") + std::to_string(pass);
    HlslBlobPtr code;
    HlslBlobPtr errors;
    const int32_t result =
        hlslCompile(text.data(), text.size(), nullptr, entry.c_str(), vertex ? "vs_5_0" : "ps_5_0",
                    vertex ? HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR
                           : HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR | HLSL_COMPILE_SKIP_OPTIMIZATION,
                    0, &code, &errors);
    return result == HLSL_OK ? std::string() : std::string(hlslBlobText(errors.get())) + "\n" + text;
}

// Translates with no error flag left set, and both programs of every pass compile.
void expectCleanAndCompiled(const Fixture& fixture) {
    const Texts texts = build(fixture);
    ASSERT_TRUE(texts.translated) << fixture.name << ": " << texts.errorText;
    EXPECT_EQ(texts.flags, "") << fixture.name << ": " << texts.errorText;
    for (size_t p = 0; p < texts.vertex.size(); ++p) {
        EXPECT_EQ(compileMessages(texts.vertex[p], int32_t(p), true), "") << fixture.name << " pass " << p;
        EXPECT_EQ(compileMessages(texts.pixel[p], int32_t(p), false), "") << fixture.name << " pass " << p;
    }
}

TEST(GoldenTexts, FixturesMatchTheirGoldenFilesAndCompile) {
    const bool regenerate = std::getenv("YUB_REGENERATE_GOLDEN") != nullptr;
    for (const Fixture& fixture : FIXTURES) {
        const Texts texts = build(fixture);
        ASSERT_TRUE(texts.translated) << fixture.name << ": " << texts.errorText;
        const std::string golden = dataPath(std::string(fixture.name) + ".golden");
        if (regenerate)
            std::ofstream(golden, std::ios::binary) << texts.joined();
        EXPECT_EQ(texts.joined(), readText(golden)) << fixture.name;
        for (size_t p = 0; p < texts.vertex.size(); ++p) {
            EXPECT_EQ(compileMessages(texts.vertex[p], int32_t(p), true), "") << fixture.name << " pass " << p;
            EXPECT_EQ(compileMessages(texts.pixel[p], int32_t(p), false), "") << fixture.name << " pass " << p;
        }
    }
}

// One fixture per statement family, each keyword with an HLSL form used at least once: no golden (the
// statement tables pin the lines), but the whole effect must translate cleanly and compile.
TEST(GoldenTexts, FamilyFixturesTranslateAndCompile) {
    const Fixture families[] = {
        {"family_sampling", EFFECT_BUILT_IN},   {"family_bump", EFFECT_BUILT_IN},
        {"family_arithmetic", EFFECT_BUILT_IN}, {"family_elementwise", EFFECT_BUILT_IN},
        {"family_lighting", EFFECT_BUILT_IN},
    };
    for (const Fixture& fixture : families)
        expectCleanAndCompiled(fixture);
}

// Every script of the device effect table translates with no flag set and both its programs compile.
TEST(GoldenTexts, DeviceEffectsTranslateAndCompile) {
    for (const DeviceEffectScript& entry : DEVICE_EFFECT_SCRIPTS) {
        const Fixture fixture{entry.name, EFFECT_BUILT_IN, entry.name};
        expectCleanAndCompiled(fixture);
    }
}

// The call-statement families, the FSR effects (library text included), and the keywords no family fixture uses: with the family fixtures every keyword with an HLSL form compiles.
TEST(GoldenTexts, CallStatementFixturesTranslateAndCompile) {
    const Fixture fixtures[] = {
        {"family_fsr_easu", EFFECT_BUILT_IN},
        {"family_fsr_rcas", EFFECT_BUILT_IN},
        {"fsr_sources", EFFECT_BUILT_IN, nullptr, 1},
        {"fsr_sources", EFFECT_BUILT_IN, nullptr, 2},
        {"fsr_sources", EFFECT_BUILT_IN, nullptr, 3},
        {"family_interpolation", EFFECT_BUILT_IN},
        {"family_impostor", EFFECT_BUILT_IN},
        {"family_packing", EFFECT_BUILT_IN},
        {"family_quarter", EFFECT_BUILT_IN},
        {"family_local_frame", EFFECT_BUILT_IN},
        {"family_shadow", EFFECT_BUILT_IN},
        {"keywords_rest", EFFECT_BUILT_IN},
    };
    for (const Fixture& fixture : fixtures)
        expectCleanAndCompiled(fixture);
}

TEST(GoldenTexts, TwoThreadsBuildTheSameTextsAsOne) {
    const Texts first = build(FIXTURES[0]);
    const Texts second = build(FIXTURES[1]);
    Texts parallelFirst, parallelSecond;
    std::thread a([&] { parallelFirst = build(FIXTURES[0]); });
    std::thread b([&] { parallelSecond = build(FIXTURES[1]); });
    a.join();
    b.join();
    EXPECT_EQ(parallelFirst.joined(), first.joined());
    EXPECT_EQ(parallelSecond.joined(), second.joined());
}

} // namespace
