// The runtime text built-ins on fuzzed texts. Byte 0 picks the family (tokenizers, extraction,
// strscan with a fuzzed format, the evaluators, the grid fill), bytes 1 and 2 the element size and
// the destination's capacity (1 to 64 bytes), bytes 3 and 4 two small numbers (offsets, grid
// cells); the rest is the text. Every buffer is exactly as large as the handler is told, so any
// byte outside is caught.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "apps/player_setup.h"
#include "host/builtin_table.h"
#include "script/current_function.h"
#include "script/script_records.h"

namespace {

// The text must match the table's row character for character, spaces and parameter names
// included. The first match wins, and rows without a text are skipped.
const BuiltinRow* rowOf(const char* declaration) {
    // Found once per declaration: the table has thousands of rows.
    static std::map<std::string, const BuiltinRow*> found;
    const auto known = found.find(declaration);
    if (known != found.end()) return known->second;
    const BuiltinRow* match = nullptr;
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS && !match; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        if (row->text && std::strcmp(row->text, declaration) == 0) match = row;
    }
    // A miss is kept as nullptr too, so an unknown declaration costs one walk of the table, and
    // stays unknown for the rest of the process.
    found.emplace(declaration, match);
    return match;
}

// Runs the row's intHandler. An unknown declaration, or a row without that handler, gives 0 and
// runs nothing.
int32_t callInt(const char* declaration, ScriptVariable* args) {
    const BuiltinRow* row = rowOf(declaration);
    return row && row->intHandler ? row->intHandler(args, nullptr, nullptr) : 0;
}

float callFloat(const char* declaration, ScriptVariable* args) {
    const BuiltinRow* row = rowOf(declaration);
    return row && row->floatHandler ? row->floatHandler(args, nullptr, nullptr) : 0.0f;
}

// Argument records for one call, filled by chained setters. Sixteen is what strscan takes below:
// source, format and 14 names.
struct Args {
    ScriptVariable v[16];
    Args() {
        for (ScriptVariable& r : v) initScriptVariable(&r);
    }
    // Nothing is copied: the record points into the vector, which must outlive the call and not be
    // resized before it. The count is the whole buffer, terminator included.
    Args& text(int k, std::vector<char>& buffer) {
        v[k].kind = VAR_TEXT;
        v[k].text = buffer.data();
        v[k].count = int32_t(buffer.size());
        v[k].textBorrow = TEXT_BORROWED;
        return *this;
    }
    Args& i(int k, int32_t value) {
        v[k].kind = VAR_INT;
        v[k].intValue = value;
        return *this;
    }
};

// A terminated text in a buffer of exactly its length + 1.
std::vector<char> textOf(const std::string& s) {
    // With no slack after the terminator, a handler that runs one byte past it leaves the vector's
    // elements.
    std::vector<char> b(s.begin(), s.end());
    b.push_back('\0');
    return b;
}

// A destination of exactly `capacity` bytes, ended.
std::vector<char> destination(int32_t capacity) { return std::vector<char>(size_t(capacity), '\0'); }

// strscan resolves names in the running function: one of its own with an int, a float and a text.
struct ScanFunction {
    // The function points at locals, and the records at names and textStorage, all within this
    // object. A copy would still point into the first one, so it is built in place and must
    // outlive its use as the current function.
    CompiledFunction function;
    ScriptVariable locals[3];
    std::vector<char> textStorage;
    char names[3][2] = {"i", "f", "t"};

    explicit ScanFunction(int32_t capacity) : textStorage(size_t(capacity), '\0') {
        createCompiledFunction(&function);
        for (int k = 0; k < 3; ++k) {
            initScriptVariable(&locals[k]);
            locals[k].name = names[k];
        }
        locals[0].kind = VAR_INT;
        locals[1].kind = VAR_FLOAT;
        locals[2].kind = VAR_TEXT;
        locals[2].text = textStorage.data();
        locals[2].count = capacity;
        function.locals = locals;
        function.localCount = 3;
    }
};

// Line n of s, counted from 0, without its newline. For "ab\ncd", 0 gives "ab", 1 gives "cd" and 2
// gives an empty string, as do all higher numbers.
std::string pieceOf(const std::string& s, size_t n) {
    size_t start = 0;
    for (size_t k = 0; k < n; ++k) {
        const size_t at = s.find('\n', start);
        if (at == std::string::npos) return "";
        start = at + 1;
    }
    const size_t end = s.find('\n', start);
    return s.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Done once, ahead of any rowOf: since misses are cached, a row looked up before it exists
    // would never be found later.
    static const bool registered = playerStaticSetup();
    (void)registered;
    if (size < 5) return 0;
    const int32_t family = data[0] % 5;
    // Element size and capacity are independent: bytes 63 and 0 ask for 64-byte elements in a
    // 1-byte destination.
    const int32_t elementSize = 1 + data[1] % 64;
    const int32_t capacity = 1 + data[2] % 64;
    const int32_t a = int32_t(data[3]) - 8;  // a few negative values too
    const int32_t b = data[4];
    const std::string text(reinterpret_cast<const char*>(data) + 5, size - 5);
    // Cut at the first zero byte, so that the length handed over with a text equals its C string
    // length plus one.
    const std::string plain = text.substr(0, text.find('\0'));

    switch (family) {
    case 0: {  // tokenizers
        std::vector<char> src = textOf(plain);
        // One destination serves all five calls, so each later one starts from what the earlier
        // ones left in it.
        std::vector<char> dest = destination(capacity);
        Args t;
        t.text(0, src).text(1, dest).i(2, elementSize);
        callInt("int strdissociate(char *_varsrc,char *_vardest,int size)", t.v);
        Args c;
        c.text(0, src).i(1, a).text(2, dest).i(3, elementSize);
        callInt("int strdissociatecomma(char *_src,int ofs,char *_dest,int size)", c.v);
        Args s;
        // The roles turn round here: the destination is the text compared, and the source the
        // array, with b (0 to 255) as its number of entries whatever its real length.
        s.text(0, dest).i(1, a).text(2, src).i(3, b).i(4, elementSize);
        callInt("int strarraycompare(char * _s,int ofs,char * _vars,int nvars,int len)", s.v);
        Args g;
        g.text(0, src).text(1, dest).i(2, elementSize).i(3, a);
        callInt("int getString(char * _array,char * _str,int size,int n)", g.v);
        Args l;
        l.text(0, src).text(1, dest).i(2, elementSize).i(3, a).i(4, b);
        callInt("int lastString(char * _array,char * _str,int size,int pos,int nb)", l.v);
        break;
    }
    case 1: {  // extraction
        std::vector<char> src = textOf(pieceOf(plain, 0));
        std::vector<char> start = textOf(pieceOf(plain, 1));
        std::vector<char> end = textOf(pieceOf(plain, 2));
        std::vector<char> dest = destination(capacity);
        for (const char* d : {"int strbrackets(char *_src,char *_dest)", "int strparentheses(char *_src,char *_dest)",
                              "int strparenthesesbool(char *_src,char *_dest)", "int strguillemets(char *_src,char *_dest)"}) {
            Args e;
            e.text(0, src).text(1, dest);
            callInt(d, e.v);
        }
        Args o;
        o.text(0, src).i(1, a).text(2, dest);
        callInt("int strbracketsoffset(char *_src,int ofs,char *_dest)", o.v);
        Args m;
        m.text(0, src).text(1, dest).text(2, start).text(3, end);
        callInt("int strmatchingntervals(char *_src,char *_dest,char * _start,char * _end)", m.v);
        Args p;
        // The position runs from -8 to 247 while the buffer has at most 64 bytes, so both ends are
        // overstepped.
        p.text(0, dest).i(1, a).i(2, b);
        callInt("int addStrInt(char * _s,int pos,int val)", p.v);
        break;
    }
    case 2: {  // strscan with a fuzzed format
        ScanFunction scan(capacity);
        setCurrentFunction(&scan.function);
        std::vector<char> src = textOf(pieceOf(plain, 0));
        std::vector<char> format = textOf(pieceOf(plain, 1));
        std::vector<std::vector<char>> names;
        // Two bits of b, from a place that moves with k, pick each name, repeating every four.
        // With b = 6 the names go t, ?, f, i; the question mark matches no local of the function.
        for (int k = 0; k < 14; ++k) names.push_back(textOf(std::string(1, "ift?"[(b >> (k % 4)) % 4])));
        Args s;
        s.text(0, src).text(1, format);
        for (int k = 0; k < 14; ++k) s.text(2 + k, names[size_t(k)]);
        callInt("int strscan(...)", s.v);
        // scan ends with this block, so the current function must not go on pointing at it.
        setCurrentFunction(nullptr);
        break;
    }
    case 3: {  // the evaluators, on a writable copy each
        for (const char* d : {"int evalIntString(char *_exp)", "int evalBoolString(char *_exp)",
                              "int evalBoolStringBasic(char *_exp)"}) {
            // A fresh copy per evaluator, so that each parses the input itself and not what the
            // one before may have left.
            std::vector<char> e = textOf(plain);
            Args x;
            x.text(0, e);
            callInt(d, x.v);
        }
        std::vector<char> e = textOf(plain);
        Args x;
        x.text(0, e);
        callFloat("float evalFloatString(char *_exp)", x.v);
        break;
    }
    default: {  // the grid fill
        for (const char* d : {"int strFill(char *_ptr,int x,int y,int w,int h,int c)",
                              "int strFillDiag(char *_ptr,int x,int y,int w,int h,int c)",
                              "int strMask(char *_ptr,int x,int y,int w,int h,int c)",
                              "int strMaskDiag(char *_ptr,int x,int y,int w,int h,int c)"}) {
            std::vector<char> grid = textOf(plain);
            Args g;
            // Width and height (1 to 64 each) have no tie to the text's length: a 64 by 64 fill
            // may meet a grid of one byte. The column may be negative, the row is 0 to 15.
            g.text(0, grid).i(1, a).i(2, b % 16).i(3, elementSize).i(4, capacity).i(5, 'x');
            callInt(d, g.v);
        }
        break;
    }
    }
    // No result is compared; a failure shows as a crash or a sanitizer report.
    return 0;
}
