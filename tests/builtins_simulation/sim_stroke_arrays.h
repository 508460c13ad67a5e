#pragma once

// The main program with two global vector arrays, s and e, bound as the stroke arrays of the
// pattern built-ins, and the drawing written into them.

#include "builtins/simulation/pattern/pattern_recogniser.h"
#include "host/main_program.h"
#include "script/script_program.h"
#include "script/script_records.h"
#include "../host/builtin_call_args.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

inline int32_t callPatternRow(const char* declaration, BuiltinArgs args) {
    const BuiltinRow* row = builtinRowOf(declaration);
    EXPECT_NE(row, nullptr) << declaration;
    return row && row->intHandler ? row->intHandler(args.v, nullptr, nullptr) : -12345;
}

struct StrokeArrays {
    ScriptVariable* starts = nullptr;
    ScriptVariable* ends = nullptr;
    int32_t size = 0;

    // Compiles the program with arrays of n vectors and registers them.
    void bind(int32_t n) {
        size = n;
        const std::string decl = "vector s[" + std::to_string(n) + "];\nvector e[" + std::to_string(n) + "];\n";
        mainProgramText = decl + "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        ASSERT_TRUE(compileMainProgram(1));
        char a[4] = "s", b[4] = "e";
        EXPECT_EQ(callPatternRow("int patternRegister(char * sstart,char *send)", BuiltinArgs().text(0, a, 4).text(1, b, 4)), 0);
        starts = named("s");
        ends = named("e");
        ASSERT_NE(starts, nullptr);
        ASSERT_NE(ends, nullptr);
    }
    static ScriptVariable* named(const char* name) {
        for (CompiledFunction* f : {mainProgram->openFn})
            for (int32_t i = 0; f != nullptr && i < f->globalCount; ++i)
                if (f->globals[i].name != nullptr && std::strcmp(f->globals[i].name, name) == 0) return &f->globals[i];
        return nullptr;
    }
    // The drawing into the two arrays (vector values of three floats), the rest zero.
    void draw(const std::vector<PatternSegment>& s) {
        ASSERT_LE(s.size(), size_t(size));
        std::memset(starts->floatData, 0, size_t(size) * 12);
        std::memset(ends->floatData, 0, size_t(size) * 12);
        for (size_t i = 0; i < s.size(); ++i) {
            std::memcpy(starts->floatData + 3 * i, &s[i].start, 12);
            std::memcpy(ends->floatData + 3 * i, &s[i].end, 12);
        }
    }
};
