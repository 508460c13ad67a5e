#pragma once

// Calling runtime built-ins in tests: straight into a row's handler with hand-made argument
// records, or through a compiled main program whose OPEN runs once.

#include "apps/player_setup.h"

#include "../host/builtin_call_args.h"
#include "host/main_program.h"
#include "script/compile/name_lookups.h"
#include "script/run/executor.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <gtest/gtest.h>

#include <string>

inline int32_t callRuntimeInt(const char* declaration, BuiltinArgs& args) {
    const BuiltinRow* row = builtinRowOf(declaration);
    EXPECT_NE(row, nullptr) << declaration;
    if (!row || !row->intHandler) return -12345;
    return row->intHandler(args.v, nullptr, nullptr);
}

inline float callRuntimeFloat(const char* declaration, BuiltinArgs& args) {
    const BuiltinRow* row = builtinRowOf(declaration);
    EXPECT_NE(row, nullptr) << declaration;
    if (!row || !row->floatHandler) return -12345.0f;
    return row->floatHandler(args.v, nullptr, nullptr);
}

// A text buffer of a given size holding an initial text, as a script's char array.
struct TextBuffer {
    std::string bytes;
    TextBuffer(const std::string& initial, size_t size) : bytes(size, '\0') { bytes.replace(0, initial.size(), initial); }
    char* data() { return bytes.data(); }
    int32_t size() const { return int32_t(bytes.size()); }
    std::string text() const { return std::string(bytes.c_str()); }
    // Element n of a string array of `stride` bytes.
    std::string element(size_t stride, size_t n) const { return std::string(bytes.c_str() + stride * n); }
};

class RuntimeScript : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(playerStaticSetup()); }
    void TearDown() override {
        dropMainProgram();
        mainProgramText.clear();
    }

    // Compiles globals, functions and an OPEN whose body is `open`.
    bool compile(const std::string& globals, const std::string& functions, const std::string& open) {
        mainProgramText = globals + functions + "void OPEN()\n{\n" + open + "}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        const bool ok = compileMainProgram(1);
        EXPECT_TRUE(ok) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
        return ok;
    }
    // The same, then runs OPEN once.
    void runOpen(const std::string& globals, const std::string& functions, const std::string& open) {
        if (compile(globals, functions, open)) runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    }
    ScriptVariable& global(const char* name) {
        const int32_t i = findGlobalIndex(mainProgram->openFn, name);
        EXPECT_GE(i, 0) << name;
        return mainProgram->globals[i < 0 ? 0 : i];
    }
    int32_t globalInt(const char* name) { return global(name).intValue; }
    float globalFloat(const char* name) { return global(name).floatValue; }
    std::string globalText(const char* name) {
        const ScriptVariable& v = global(name);
        return v.text ? std::string(v.text, strnlen(v.text, size_t(v.count > 0 ? v.count : 0))) : std::string();
    }
    // Element n of a global string array of `stride` bytes.
    std::string globalElement(const char* name, int32_t stride, int32_t n) {
        const ScriptVariable& v = global(name);
        if (!v.text || int64_t(stride) * (n + 1) > v.count) return "<outside>";
        return std::string(v.text + stride * n, strnlen(v.text + stride * n, size_t(stride)));
    }
};
