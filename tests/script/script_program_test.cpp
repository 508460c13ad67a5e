/*
 * Follows a program record from creation through clearing to destruction. Each program is created
 * in storage the caller provides; tests then hang compiled content on it, and clearing must
 * release that content while keeping the predefined struct types. Destroying releases what is left
 * but not the storage itself, so the tests that allocate it delete it afterwards. Several pointers
 * alias one block or object, and each must be released just once.
 */
#include "script/script_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "program_fixture.h"
#include "script/script_records.h"

TEST(ScriptProgram, NewProgramHasPredefinedTypesAndNothingElse)
{
    ProgramHolder holder;
    ScriptProgram* p = holder.program;
    EXPECT_EQ(p->structTypeCount, 4);
    const struct {
        const char* name;
        int32_t fields;
        int32_t size;
    } expected[] = {{"vector", 3, 12}, {"matrix", 16, 64}, {"pixel", 2, 8}, {"quaternion", 4, 16}};
    for (int32_t k = 0; k < 4; ++k) {
        const StructType& t = p->structTypes[k];
        EXPECT_STREQ(t.name, expected[k].name);
        EXPECT_EQ(t.count, expected[k].fields);
        EXPECT_EQ(t.sizeBytes, expected[k].size);
        EXPECT_EQ(t.owner, p);
        // Fields of the predefined types are single floats without gaps, so the word offset equals
        // the field number and the size is four bytes per field.
        for (int32_t f = 0; f < t.count; ++f) {
            EXPECT_EQ(t.fieldKind[f], FIELD_FLOAT);
            EXPECT_EQ(t.offsetWords[f], f);
        }
    }
    // Pins the order of the matrix names: a12 belongs to word 4, not to word 1.
    EXPECT_STREQ(p->structTypes[STRUCT_MATRIX].fieldName[4], "a12");
    EXPECT_STREQ(p->structTypes[STRUCT_QUATERNION].fieldName[0], "s");
    EXPECT_EQ(p->structTypesMade, SCRIPT_PREDEFINED_STRUCT_TYPES);  // the other heads stay unwritten
    EXPECT_EQ(nextStructTypeRecord(p)->name, nullptr);

    EXPECT_EQ(p->loopFn, nullptr);
    EXPECT_EQ(p->openFn, nullptr);
    EXPECT_EQ(p->closeFn, nullptr);
    EXPECT_EQ(p->functions, nullptr);
    EXPECT_EQ(p->globalCount, 0);
    EXPECT_EQ(p->defineCount, 0);
    EXPECT_EQ(p->functionIndexCount, 0);
    EXPECT_EQ(p->compileState.load(), COMPILE_STATE_CREATED);
    EXPECT_EQ(p->variableLimit, 128);
    EXPECT_EQ(p->scratch.scratchOwnership, SCRATCH_OWNED);
    EXPECT_NE(p->scratch.work2, nullptr);
    // -1, not 0, marks a global without a count or struct type, since 0 is a valid struct type
    // index.
    for (int32_t i = 0; i < SCRIPT_GLOBAL_LIMIT; ++i) {
        EXPECT_EQ(p->globals[i].count, -1);
        EXPECT_EQ(p->globals[i].structType, -1);
    }
    for (const auto& slot : p->parallelSlots) {
        EXPECT_EQ(slot.load(), 0);
    }
}

TEST(ScriptProgram, ClearReleasesCompiledContentAndKeepsPredefinedTypes)
{
    ProgramHolder holder;
    ScriptProgram* p = holder.program;
    CompiledFunction* f = appendScriptFunction(p, "f");
    // The function shares the program's work buffers, so releasing it must leave them to the
    // program.
    borrowScratchBuffers(&f->scratch, &p->scratch);
    f->locals = new ScriptVariable[SCRIPT_VARIABLE_LIMIT];
    p->loopFn = new CompiledFunction;
    createCompiledFunction(p->loopFn);
    p->loopFn->name = static_cast<char*>(std::malloc(5));
    std::strcpy(p->loopFn->name, "LOOP");
    p->defines[0] = new DefineEntry{};
    p->defineCount = 1;
    // A second pointer to a function that the chain already holds; clearing must reset the entry
    // without releasing the function twice.
    p->functionIndex[0] = f;
    p->functionIndexCount = 1;
    StructType* added = nextStructTypeRecord(p);
    added->name = static_cast<char*>(std::malloc(2));
    std::strcpy(added->name, "S");
    added->fieldName[0] = static_cast<char*>(std::calloc(1, 2));
    added->count = 1;
    // The new type sits at index 4, just behind the four predefined ones, and the count must say
    // so for it to be part of the program.
    p->structTypeCount = 5;
    p->globals[0].kind = VAR_FLOAT_ARRAY;
    p->globals[0].name = static_cast<char*>(std::calloc(1, 2));
    p->globals[0].floatData = static_cast<float*>(std::calloc(4, sizeof(float)));
    p->globalCount = 1;
    p->hostValues = new int32_t[2];
    // Both pointers name one block, which must be deleted once.
    p->hostValues2 = reinterpret_cast<float*>(p->hostValues);
    p->hostValueCount = 2;

    clearScriptProgram(p);
    EXPECT_EQ(p->functions, nullptr);
    EXPECT_EQ(p->loopFn, nullptr);
    EXPECT_EQ(p->defines[0], nullptr);
    EXPECT_EQ(p->defineCount, 0);
    EXPECT_EQ(p->functionIndex[0], nullptr);
    // The count falls back to 4 and the fifth record is emptied, while the first still carries its
    // name.
    EXPECT_EQ(p->structTypeCount, 4);
    EXPECT_EQ(p->structTypes[4].name, nullptr);
    EXPECT_EQ(p->structTypes[4].count, 0);
    EXPECT_STREQ(p->structTypes[0].name, "vector");
    EXPECT_EQ(p->globalCount, 0);
    EXPECT_EQ(p->globals[0].floatData, nullptr);
    EXPECT_EQ(p->hostValues, nullptr);
    // The holder clears again and destroys: clearing twice is harmless.
}

TEST(ScriptProgram, CreateInsideALargerRecord)
{
    struct Surface {
        ScriptProgram program;
        int32_t extra;
    };
    // Raw storage without a constructor call: createScriptProgram builds the record in place and
    // returns the same address. The extra field behind it belongs to the surrounding record.
    auto* surface = static_cast<Surface*>(::operator new(sizeof(Surface)));
    ScriptProgram* p = createScriptProgram(&surface->program);
    EXPECT_EQ(p, &surface->program);
    clearScriptProgram(p);
    destroyScriptProgram(p);
    EXPECT_EQ(p->globals, nullptr);
    ::operator delete(surface);
}

// Skips clearScriptProgram on purpose: destroying must itself release functions, parameter data,
// defines and the line table.
TEST(ScriptProgram, DestroyWithoutClearLeavesNothingAllocated)
{
    auto* storage = static_cast<ScriptProgram*>(::operator new(sizeof(ScriptProgram)));
    ScriptProgram* p = createScriptProgram(storage);
    CompiledFunction* f = appendScriptFunction(p, "f");
    f->paramData = static_cast<char*>(std::malloc(4));
    p->defines[0] = new DefineEntry{};
    p->lineTable = makeLineTable();
    destroyScriptProgram(p);  // LeakSanitizer checks the rest
    EXPECT_EQ(p->functions, nullptr);
    ::operator delete(storage);
}
