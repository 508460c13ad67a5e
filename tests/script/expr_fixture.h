/*
 * Sets up one program whose records give the expression translator names of many kinds to resolve,
 * then shows its results as readable text. SetUp compiles the struct type, appends the functions,
 * fills locals, globals and parameters, and last binds the functions to the constant rows and
 * builds the function table. That order matters, because struct variables take their size from the
 * type records and the binding works on the finished function list. The enums number the records
 * by position, so they have to follow the order used in SetUp.
 */
#pragma once

// A hand-built program for the expression tests: function f with locals, globals and parameters of
// every kind, a user struct type, a small built-in constant table, and functions that stand for
// built-in rows (int, float and context handlers, a variadic one). The top-level compiler does not
// take part: every record is filled here.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "script/compile/compile_errors.h"
#include "script/compile/source_stream.h"
#include "script/compile/struct_type.h"
#include "script/compile/text_scanners.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_translate.h"
#include "script/script_records.h"

namespace exprtest {

// Stops at the first zero byte, so it suits names and not coded text with zeros inside. The caller
// owns the malloc block.
inline char* heapText(const char* text)
{
    char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

// Coded text made readable: bytes outside printable ASCII as \xNN.
inline std::string hex(const char* text)
{
    // A null text gets its own mark, so it differs from an empty one.
    if (text == nullptr) {
        return "(null)";
    }
    std::string out;
    for (const char* c = text; *c != '\0'; ++c) {
        // Made unsigned first: as a negative char, byte 131 would be widened with its sign and
        // print as more than the two digits of \x83.
        const auto b = static_cast<uint8_t>(*c);
        if (b >= 32 && b < 127) {
            out += *c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", b);
            out += escaped;
        }
    }
    return out;
}

// A tree as text: constants by value (floats with an "f"), other nodes as k<kind>, with #index,
// .member, 'text', (left,right), [next] and {secondIndex} when present.
inline std::string dump(const ExprNode* n)
{
    // A missing child shows as "_", so a node with just a left side still prints both places. Kind
    // 1 over the constants 2 and 3 gives k1(2,3), and kind 20 on variable 3 with index 1 gives
    // k20#3[1].
    if (n == nullptr) {
        return "_";
    }
    char buffer[64];
    if (n->kind == 12) {
        return std::to_string(n->index);
    }
    if (n->kind == 13) {
        // The "f" keeps a float 2 ("2f") apart from an int 2 ("2"). %g keeps six significant
        // digits, so close values can print alike.
        std::snprintf(buffer, sizeof buffer, "%gf", static_cast<double>(n->floatConst));
        return buffer;
    }
    std::string s(1, 'k');
    s += std::to_string(n->kind);
    // For operators and kind 14 the index is left out, so a test will not notice a value there.
    const bool op = (n->kind >= 1 && n->kind <= 5) || (n->kind >= 30 && n->kind <= 37);
    if (!op && n->kind != 14) {
        s += '#';
        s += std::to_string(n->index);
    }
    // Member 0 prints nothing and looks the same as no member.
    if (n->member != 0) {
        s += '.';
        s += std::to_string(n->member);
    }
    if (n->text != nullptr) {
        s += '\'';
        s += hex(n->text);
        s += '\'';
    }
    if (n->left != nullptr || n->right != nullptr) {
        s += '(';
        s += dump(n->left);
        s += ',';
        s += dump(n->right);
        s += ')';
    }
    if (n->next != nullptr) {
        s += '[';
        s += dump(n->next);
        s += ']';
    }
    if (n->secondIndex != nullptr) {
        s += '{';
        s += dump(n->secondIndex);
        s += '}';
    }
    return s;
}

inline int32_t YUB_MSABI intHandler(ScriptVariable*, int32_t*, const char*)
{
    return 0;
}
inline float YUB_MSABI floatHandler(ScriptVariable*, int32_t*, const char*)
{
    return 0.0f;
}

// Local numbers of f.
enum Local : int32_t { X, Y, SPEED, A, FA, S, M, V, VS, P, Q, B, VELOCITY, BS, POSITION, VELOC };
// Global numbers.
enum Global : int32_t { G, GM, GV, GVS };
// Function numbers: f, then built-in stand-ins.
enum Function : int32_t { FN_F, FN_ADD3, FN_VLEN, FN_SAY, FN_PRINTV, FN_CTX, FN_NOARGS };

// Rebuilds all records for each test, so a translation that changes them does not affect the next
// test.
class ExprFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the first compile, so that messages from the struct type are listed as
        // well.
        setCompileErrorMode(COMPILE_ERRORS_LISTED);
        startCompileLog("");
        setCompileErrorFunction(nullptr);
        // The locals b and bs below use struct type 4 and read its size, so this has to succeed
        // before they are made.
        ASSERT_TRUE(compileType("body", "{\nint i;\nfloat f;\nfloat arr[3];\nchar name[5];\nvector pos;\n}\n"));
        setCompileErrorLine(1);

        f = appendScriptFunction(p, "f");
        addBuiltin("add3", NATIVE_INT, {VAR_INT, VAR_INT, VAR_INT});
        addBuiltin("vlen", NATIVE_FLOAT, {VAR_STRUCT});
        // addBuiltin takes just the kinds, so the struct type of the parameter is added
        // afterwards.
        functionAt(FN_VLEN)->params[0].structType = STRUCT_VECTOR;
        addBuiltin("say", NATIVE_INT, {VAR_TEXT});
        addBuiltin("printv", NATIVE_INT, {});
        // Variadic with no declared parameters, so no argument has a kind to be matched against.
        functionAt(FN_PRINTV)->variadic = 1;
        addBuiltin("ctx", NATIVE_CONTEXT, {VAR_FLOAT});
        addBuiltin("noargs", NATIVE_FLOAT, {});

        f->locals = new ScriptVariable[SCRIPT_VARIABLE_LIMIT];
        for (int32_t i = 0; i < SCRIPT_VARIABLE_LIMIT; ++i) {
            initScriptVariable(&f->locals[i]);
        }
        ScriptVariable* l = f->locals;
        scalar(&l[X], "x", VAR_INT);
        scalar(&l[Y], "y", VAR_FLOAT);
        scalar(&l[SPEED], "speed", VAR_FLOAT);
        array(&l[A], "a", VAR_INT_ARRAY, 3, 1);
        array(&l[FA], "fa", VAR_FLOAT_ARRAY, 4, 1);
        text(&l[S], "s", 8);
        structure(&l[M], "m", STRUCT_MATRIX, 1);
        structure(&l[V], "v", STRUCT_VECTOR, 1);
        structure(&l[VS], "vs", STRUCT_VECTOR, 3);
        structure(&l[P], "p", STRUCT_PIXEL, 1);
        structure(&l[Q], "q", STRUCT_QUATERNION, 1);
        structure(&l[B], "b", 4, 1);
        structure(&l[VELOCITY], "velocity", STRUCT_VECTOR, 1);
        structure(&l[BS], "bs", 4, 2);
        scalar(&l[POSITION], "position", VAR_FLOAT);
        scalar(&l[VELOC], "veloc", VAR_FLOAT);
        // VELOC must stay the last enumerator: it is 15, which makes 16 locals. A local added
        // after it would not be counted.
        f->localCount = VELOC + 1;

        scalar(&p->globals[G], "g", VAR_INT);
        // A table with two dimensions, 3 * 4 = 12 cells in one block.
        array(&p->globals[GM], "gm", VAR_INT_ARRAY, 3, 4);
        structure(&p->globals[GV], "gv", STRUCT_VECTOR, 1);
        structure(&p->globals[GVS], "gvs", STRUCT_VECTOR, 2);
        // Follows the last global in the same way as localCount follows VELOC.
        p->globalCount = GVS + 1;

        f->paramData = static_cast<char*>(std::malloc(16));
        // Three names of two letters, each with its zero, take 9 bytes, and the literal's own zero
        // makes 10. The names therefore start at offsets 0, 3 and 6, and the parameters point into
        // this block instead of owning copies.
        std::memcpy(f->paramData, "pn\0pf\0ps\0", 10);
        f->params[0].kind = VAR_INT;
        f->params[0].name = f->paramData;
        f->params[1].kind = VAR_FLOAT;
        f->params[1].name = f->paramData + 3;
        f->params[2].kind = VAR_TEXT;
        f->params[2].name = f->paramData + 6;
        f->paramCount = 3;

        // Needs the complete function list, so it comes after the last addBuiltin.
        bindFunctionsToProgram(p, rows, nullptr, p->functions);
        int32_t n = 0;
        for (CompiledFunction* fn = p->functions; fn != nullptr; fn = fn->next) {
            // The table follows the list order, so a function's table index, its enum number and
            // its place for functionAt are the same.
            p->functionIndex[n++] = fn;
            fn->functionTable = p->functionIndex;
            fn->structTypes = p->structTypes;
            fn->structTypeCount = &p->structTypeCount;
            fn->program = p;
        }
        p->functionIndexCount = n;
        // f works in the program's scratch buffers, so the program has to outlive its use of them.
        borrowScratchBuffers(&f->scratch, &p->scratch);
    }

    void TearDown() override
    {
        // Runs while the holder still exists, because f belongs to its program.
        freeScratchTexts(&f->scratch);
        setCompileErrorMode(COMPILE_ERRORS_DROPPED);
    }

    bool compileType(const char* name, const char* body)
    {
        SourceStream stream{};
        sourceStreamFromText(&stream, body);
        StructType* type = nextStructTypeRecord(p);
        const bool ok = compileStructType(type, name, &stream, p);
        releaseSourceStream(&stream);
        // The record is counted just on success; after a failure it stays outside the used range.
        // The stream is released in both cases.
        if (ok) {
            ++p->structTypeCount;
        }
        return ok;
    }

    // Walks the list from its head; a number past the end gives null.
    CompiledFunction* functionAt(int32_t n)
    {
        CompiledFunction* fn = p->functions;
        for (int32_t i = 0; i < n && fn != nullptr; ++i) {
            fn = fn->next;
        }
        return fn;
    }

    void addBuiltin(const char* name, int32_t mode, std::initializer_list<int32_t> kinds)
    {
        CompiledFunction* fn = appendScriptFunction(p, name);
        fn->nativeMode = mode;
        // A context row gets neither of the two handlers, only its mode.
        if (mode == NATIVE_INT) {
            fn->intHandler = intHandler;
        } else if (mode == NATIVE_FLOAT) {
            fn->floatHandler = floatHandler;
        }
        for (int32_t kind : kinds) {
            // paramCount grows with each kind, so the kinds land in parameters 0, 1, 2 and so on.
            // The list must not be longer than the parameter array.
            fn->params[fn->paramCount++].kind = kind;
        }
    }

    // The first step of the other builders too, which then add their storage.
    static void scalar(ScriptVariable* v, const char* name, int32_t kind)
    {
        v->kind = kind;
        v->name = heapText(name);
    }

    static void array(ScriptVariable* v, const char* name, int32_t kind, int32_t count, int32_t count2)
    {
        scalar(v, name, kind);
        v->count = count;
        v->count2 = count2;
        v->intData = static_cast<int32_t*>(std::calloc(static_cast<size_t>(count * count2), sizeof(int32_t)));
        // Int and float arrays use the same zeroed block of 4-byte cells; the kind decides which
        // pointer is meant.
        v->floatData = reinterpret_cast<float*>(v->intData);
        v->ownsData = 1;
    }

    static void text(ScriptVariable* v, const char* name, int32_t size)
    {
        scalar(v, name, VAR_TEXT);
        v->count = size;
        v->text = static_cast<char*>(std::calloc(static_cast<size_t>(size), 1));
    }

    void structure(ScriptVariable* v, const char* name, int32_t type, int32_t elements)
    {
        scalar(v, name, VAR_STRUCT);
        v->structType = type;
        v->elements = elements;
        // The byte size and not the number of values: 2 values of a 12-byte type give 24.
        v->count = p->structTypes[type].sizeBytes * elements;
        v->intData = static_cast<int32_t*>(std::calloc(static_cast<size_t>(v->count), 1));
        v->floatData = reinterpret_cast<float*>(v->intData);
        v->ownsData = 1;
    }

    // A null result comes back as "(null)", so a failed translation can be compared like any
    // other.
    std::string translate(const char* source) { return hex(translateExpression(f, source)); }

    // Refers to the shared list itself, so later translations can change what a kept reference
    // shows.
    const std::vector<std::string>& errors() { return compileErrorList().messages; }

    float pi = 3.14159265f;
    int32_t maxi = 77;
    int32_t table[4] = {10, 20, 30, 40};
    // The rows hold the addresses of pi, maxi and table, so these must live as long as the fixture
    // does. The BUILTIN_END row closes the table, which is passed on without a length.
    BuiltinRow rows[5] = {
        {BUILTIN_INT, "", nullptr, nullptr, nullptr, nullptr, nullptr},
        {BUILTIN_FLOAT, "PI", nullptr, &pi, nullptr, nullptr, nullptr},
        {BUILTIN_INT, "MAXI", &maxi, nullptr, nullptr, nullptr, nullptr},
        {BUILTIN_INT_ARRAY, "TABLE", table, nullptr, nullptr, nullptr, nullptr},
        {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    // Declared before p, which is initialised from it.
    ProgramHolder holder;
    ScriptProgram* p = holder.program;
    CompiledFunction* f = nullptr;
};

}  // namespace exprtest
