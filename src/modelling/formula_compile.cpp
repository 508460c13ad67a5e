// Compiling a formula into the builder's program, and evaluating it at a point.

#include <cstdio>
#include <mutex>
#include <vector>

#include "host/running_program.h"
#include "modelling/formula_table.h"
#include "modelling/surface_builder.h"
#include "script/compile/compile_errors.h"
#include "script/compile/name_lookups.h"
#include "script/compile/program_completion.h"
#include "script/compile/source_stream.h"
#include "script/compile/top_level_compile.h"
#include "script/run/executor.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

constexpr size_t FORMULA_TEXT_SIZE = 65536; // the composed text holds at most 65,535 characters

// The first slot takes the declarations, beside the variables f, x, y and z; the second takes the
// formula as the right side of the assignment in LOOP. The formula x*x+y*y-1 thus becomes
// f=x*x+y*y-1; there.
constexpr const char* FORMULA_TEMPLATE = "{\nfloat f;\nfloat x;\nfloat y;\nfloat z;\n%s\nvoid OPEN()\n{\n\n}\nvoid "
                                         "CLOSE()\n{\n\n}\nvoid LOOP()\n{\nf=%s;\n}\n}\n";

} // namespace

int32_t surfaceCompileFormula(SurfaceBuilder* b, const char* formula, const char* declarations,
                              std::vector<std::string>* errors) {
    // Cleared before anything can fail, so that after an unsuccessful compile surfaceEvaluate
    // returns 0 instead of running a cleared program.
    b->compiled = 0;
    clearScriptProgram(b->program); // a builder compiles once per build; an earlier program goes
    std::vector<char> text(FORMULA_TEXT_SIZE);
    const int written = std::snprintf(text.data(), text.size(), FORMULA_TEMPLATE, declarations ? declarations : "",
                                      formula ? formula : "");
    // snprintf returns the length the whole text needs without its terminator, so 65,535 still
    // fits and 65,536 means the text was cut.
    if (written < 0 || size_t(written) >= text.size()) {
        if (errors != nullptr) errors->emplace_back(TEXT_TOO_LONG_MESSAGE);
        return 0;
    }

    // Held until the function returns, so it also covers the reading and clearing of the error
    // list.
    const std::lock_guard<std::mutex> compiling(scriptCompileLock());
    // The thread's error mode is handed back afterwards: left in listed mode, later errors of the
    // thread would pile up in a list nobody reads.
    const int32_t previousMode = compileErrorMode();
    SourceStream stream{};
    sourceStreamFromText(&stream, text.data());
    setCompileErrorMode(COMPILE_ERRORS_LISTED);
    startCompileLog("");
    setCompileErrorFunction(nullptr);
    compileTopLevel(b->program, &stream);
    compileScriptUnit(b->program, formulaBuiltinTable, formulaHostValueTable);

    ScriptProgram* p = b->program;
    // A missing loop function counts as failure even without messages, since the lookups below and
    // every evaluation go through it. The messages are copied out before the list is cleared.
    if (!compileErrorList().messages.empty() || p->loopFn == nullptr) {
        if (errors != nullptr)
            errors->insert(errors->end(), compileErrorList().messages.begin(), compileErrorList().messages.end());
        releaseSourceStream(&stream);
        clearScriptProgram(p);
        clearCompileErrors();
        setCompileErrorMode(previousMode);
        return 0;
    }
    releaseSourceStream(&stream);
    setCompileErrorMode(previousMode);
    b->xIndex = findGlobalIndex(p->loopFn, "x");
    b->yIndex = findGlobalIndex(p->loopFn, "y");
    b->zIndex = findGlobalIndex(p->loopFn, "z");
    b->fIndex = findGlobalIndex(p->loopFn, "f");
    tetraBaseCorners(b->cell);
    b->vertexCount = 0;
    b->triangleCount = 0;
    // All four indexes must be found, because surfaceEvaluate uses them on the globals without a
    // further check.
    b->compiled = b->xIndex >= 0 && b->yIndex >= 0 && b->zIndex >= 0 && b->fIndex >= 0;
    return b->compiled;
}

// The point goes in and the result comes out through the program's globals, so evaluations of one
// builder must not overlap.
float surfaceEvaluate(SurfaceBuilder* b, Vec3 point) {
    if (!b->compiled) return 0.0f;
    ScriptProgram* p = b->program;
    p->globals[b->xIndex].floatValue = point.x;
    p->globals[b->yIndex].floatValue = point.y;
    p->globals[b->zIndex].floatValue = point.z;
    callScriptFunction(p->loopFn, p->hostValues, nullptr);
    return p->globals[b->fIndex].floatValue;
}
