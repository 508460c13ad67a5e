// Effect scripts compiled as whole effect files on Direct3D 10.1, through the shared compile path.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "d3d10_test_support.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/vertex_formats.h"
#include "device/effects/effect_compile.h"
#include "device/scripts/device_effect_scripts.h"
#include "shader/translator.h"

namespace {

// Owns the buffers a test attaches. They are deleted before the base class releases the device
// they are attached to.
class EffectCompile10 : public Recorded10 {
protected:
    void TearDown() override {
        for (EffectBuffer* b : made) devBufferDelete(b);
        Recorded10::TearDown();
    }

    // The list holds pointers, so a returned reference stays valid when later calls make the list
    // grow.
    EffectBuffer& attached() {
        made.push_back(new EffectBuffer());
        devBufferAttach(*made.back(), *dev);
        return *made.back();
    }

    // Null at whichever stage is missing, so a test can ask before, after or without a compile.
    static const D3D10Effect* effectOf(const EffectBuffer& b) {
        return b.compiledEffect && b.compiledEffect->backend ? b.compiledEffect->backend->effect.get() : nullptr;
    }

    std::vector<EffectBuffer*> made;
};

const char* const SCRIPT =
    "[VERTEXFORMAT]\n\tXYZ DIFFUSE\n[DEFINES]\n\tMATRIX PROJ;\n[TECHNIQUE]@WORDS@\n"
    "\t[PASS0]\n\t\t[POSITION]\n\t\t\toPos = iPos *4 PROJ;\n\t\t[DIFFUSE]\n\t\t\toDiffuse = iDiffuse;\n"
    "\t\t[SHADER]\n\t\t\tOut = Diffuse@MAIN@;\n[END]\n";

// Both markers must be present in the template, as the search results are not checked; 7 and 6 are
// the markers' lengths.
std::string script(const char* words, const char* main) {
    std::string text = SCRIPT;
    text.replace(text.find("@WORDS@"), 7, words);
    text.replace(text.find("@MAIN@"), 6, main);
    return text;
}

TEST_F(EffectCompile10, EveryDeviceEffectScriptCompilesAsAnEffectFile) {
    for (const DeviceEffectScript& s : DEVICE_EFFECT_SCRIPTS) {
        EffectBuffer& b = attached();
        // Null means success. Otherwise the text belongs to the caller, who releases it with free.
        char* error = devBufferSetEffect(b, s.script);
        EXPECT_EQ(error, nullptr) << s.name << ":\n" << (error ? std::string(error).substr(0, 2000) : "");
        std::free(error);
        // ASSERT, because the lines below dereference the compiled effect.
        ASSERT_NE(effectOf(b), nullptr) << s.name;
        EXPECT_NE(b.formatFlags & FORMAT_EFFECT_READY, 0) << s.name;
        int32_t passes = 0;
        devFxPassCount(b.compiledEffect->technique, &passes);
        EXPECT_EQ(passes, b.translator->passCount) << s.name;
        EXPECT_TRUE(b.compiledEffect->backend->technique->IsValid()) << s.name;
    }
}

TEST_F(EffectCompile10, FlowControlIsPreferredUnlessTheTechniqueSaysNot) {
    const struct {
        const char* words;
        // The two values differ by 0x400, Direct3D's flag for preferring flow control; only
        // MODEL3NOFLOW drops it.
        uint32_t flags;
    } cases[] = {{"", 0xC00}, {"\n\tMODEL3NOFLOW", 0x800}, {"\n\tTILED", 0xC00}};
    for (const auto& c : cases) {
        EffectBuffer& b = attached();
        char* error = devBufferSetEffect(b, script(c.words, "").c_str());
        ASSERT_EQ(error, nullptr) << error;
        ASSERT_NE(effectOf(b), nullptr);
        EXPECT_EQ(effectOf(b)->hlslFlags(), c.flags) << c.words;
    }
}

TEST_F(EffectCompile10, CompileErrorNamesTheScriptLineAndNumbersTheEffectText) {
    // The swizzle names a component q, which does not exist, so translation passes the text on and
    // the shader compile fails.
    const std::string text = script("", ".xyzq");
    EffectBuffer& b = attached();
    char* error = devBufferSetEffect(b, text.c_str());
    ASSERT_NE(error, nullptr);
    const std::string message = error;
    std::free(error);
    // Counts the line breaks before the faulty text, so lines number from 0: eleven breaks come
    // first here, and the expected line is 11.
    const int32_t line = int32_t(std::count(text.begin(), text.begin() + text.find("Diffuse.xyzq"), '\n'));
    EXPECT_EQ(b.translator->errorLine, line);
    EXPECT_EQ(message.rfind("Error in line (owner script) : " + std::to_string(line) + "\n", 0), 0u) << message;
    EXPECT_NE(message.find("\r\n"), std::string::npos);
    // The message also carries the effect text, with four-digit line numbers starting at 0001.
    EXPECT_NE(message.find("0001\t"), std::string::npos);
    EXPECT_EQ(b.compiledEffect, nullptr);
    EXPECT_EQ(b.formatFlags & FORMAT_EFFECT_READY, 0);
}

TEST_F(EffectCompile10, DeferredCompileTranslatesFirstAndCompilesOnTheSecondCall) {
    EffectBuffer& b = attached();
    const std::string text = script("", "");
    // While this is set, the call stops after translation: a translator exists but no effect.
    dev->deferEffectCompile = 1;
    EXPECT_EQ(devBufferSetEffect(b, text.c_str()), nullptr);
    EXPECT_NE(b.translator, nullptr);
    EXPECT_EQ(effectOf(b), nullptr);
    dev->deferEffectCompile = 0;
    // A null script keeps the earlier translation and finishes it, so the text need not be passed
    // again.
    EXPECT_EQ(devBufferSetEffect(b, nullptr), nullptr);
    EXPECT_NE(effectOf(b), nullptr);
}

}  // namespace

namespace {

// With the cache on, a text compiled before shares that buffer's effect; any other text compiles anew.
TEST_F(EffectCompile10, TheEffectTextCacheSharesOneEffect) {
    dev->autoCloneShaders = 1;
    const std::string text = script("", "");
    EffectBuffer& owner = attached();
    ASSERT_EQ(devBufferSetEffect(owner, text.c_str()), nullptr);
    EffectBuffer& sharer = attached();
    ASSERT_EQ(devBufferSetEffect(sharer, text.c_str()), nullptr);
    // Equal pointers: the sharer holds the owner's own effect, technique and translator, not
    // copies.
    EXPECT_EQ(sharer.compiledEffect, owner.compiledEffect);
    EXPECT_EQ(sharer.technique, owner.technique);
    EXPECT_EQ(sharer.translator, owner.translator);
    EXPECT_NE(sharer.formatFlags & FORMAT_EFFECT_READY, 0);
    // One character more, or one other: not the same text.
    for (const std::string& other : {text + " ", script("", ".x")}) {
        EffectBuffer& b = attached();
        ASSERT_EQ(devBufferSetEffect(b, other.c_str()), nullptr);
        // The trailing space alone is enough to miss the cache, though the script means the same.
        EXPECT_NE(b.compiledEffect, owner.compiledEffect);
    }
    // Freed first, the owner leaves its effect to the sharer and its text to nobody.
    devBufferFree(owner);
    // The owner has been emptied but not deleted, which TearDown still does. The effect must live
    // on for the sharer, and its pass must still apply.
    ASSERT_NE(effectOf(sharer), nullptr);
    EXPECT_EQ(sharer.compiledEffect->backend->technique->GetPassByIndex(0)->Apply(0), S_OK);
    EffectBuffer& again = attached();
    ASSERT_EQ(devBufferSetEffect(again, text.c_str()), nullptr);
    // The sharer still holds an effect for this text, but the cache finds texts through the buffer
    // that compiled them, and that one is gone.
    EXPECT_NE(again.compiledEffect, sharer.compiledEffect);
    // Off, nothing is shared.
    dev->autoCloneShaders = 0;
    EffectBuffer& plain = attached();
    ASSERT_EQ(devBufferSetEffect(plain, text.c_str()), nullptr);
    // Compared with again, which compiled this very text with the cache on and is still alive, so
    // only the switch explains the difference.
    EXPECT_NE(plain.compiledEffect, again.compiledEffect);
}

}  // namespace
