// Character-level string built-ins: appending, copying, searching, comparing and cleaning texts,
// string arrays (one char array read as fixed-size elements), the tokenizers, lines and fields into
// a string array, and the character-grid flood fill.

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"
#include "builtins/runtime/text/text_routines.h"

#include "foundation/char_grid_fill.h"
#include "script/script_records.h"
#include "shader/text/text_routines.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// The name-resolving rows' results for a name that names no text.
constexpr int32_t NO_NAME = -666;
// The stripping routine's work area holds texts up to this length; longer ones stay as they are.
constexpr int32_t STRING_STRIP_MAX = 2047;

RuntimeText stringTextArg(ScriptVariable* args, int k) { return runtimeText(&args[k]); }

// ---- Appending, copying, searching, comparing ----

int32_t YUB_MSABI stradd(ScriptVariable* args, int32_t*, const char*) {
    const RuntimeText dest = stringTextArg(args, 0);
    const char c = char(args[1].intValue & 0xFF);
    const int32_t length = dest.length();
    // A full text stays as it is: the byte and its zero must both fit.
    if (dest.writable && c != '\0' && int64_t(length) + 2 <= dest.capacity) runtimeTextPut(dest, length, &c, 1);
    return 0;
}

int32_t YUB_MSABI strCopyOffset(ScriptVariable* args, int32_t*, const char*) {
    const RuntimeText dest = stringTextArg(args, 0);
    const RuntimeText src = stringTextArg(args, 1);
    if (!dest.present() || !src.present()) return -1;
    const int32_t ofs = args[2].intValue;
    const int32_t length = src.length();
    if (ofs >= 0 && ofs < length) runtimeTextPut(dest, 0, src.text + ofs, length - ofs);
    return 0;
}

int32_t charPosition(const RuntimeText& t, int32_t c) {
    const char byte = char(c & 0xFF);
    if (byte == '\0') return -1;  // the text ends at its zero: a zero is not in it
    const void* at = std::memchr(t.text, byte, size_t(t.length()));
    return at ? int32_t(static_cast<const char*>(at) - t.text) : -1;
}

int32_t YUB_MSABI charString(ScriptVariable* args, int32_t*, const char*) {
    const RuntimeText t = stringTextArg(args, 0);
    return t.present() ? charPosition(t, args[1].intValue) : -1;
}

int32_t YUB_MSABI strCharString(ScriptVariable* args, ScriptProgram* program, const char*) {
    const RuntimeText t = runtimeNamedText(args[0], program);
    return t.present() ? charPosition(t, args[1].intValue) : NO_NAME;
}

int32_t YUB_MSABI strcompare(ScriptVariable* args, int32_t*, const char*) {
    const RuntimeText a = stringTextArg(args, 0);
    const RuntimeText b = stringTextArg(args, 1);
    if (!a.present() || !b.present()) return -1;
    const int32_t la = a.length();
    const int32_t lb = b.length();
    for (int32_t i = 0;; ++i) {
        const unsigned ca = i < la ? static_cast<unsigned char>(a.text[i]) : 0u;
        const unsigned cb = i < lb ? static_cast<unsigned char>(b.text[i]) : 0u;
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

int32_t YUB_MSABI strcompareofs(ScriptVariable* args, int32_t*, const char*) {
    const RuntimeText s = stringTextArg(args, 0);
    const RuntimeText cmp = stringTextArg(args, 2);
    const int32_t ofs = args[1].intValue;
    if (!s.present() || !cmp.present()) return -1;
    const int32_t length = s.length();
    if (ofs < 0 || ofs > length) return -1;
    const int32_t lc = cmp.length();
    if (lc > length - ofs) return 0;
    return std::memcmp(s.text + ofs, cmp.text, size_t(lc)) == 0 ? 1 : 0;
}

int32_t YUB_MSABI strarraycompare(ScriptVariable* args, int32_t*, const char*) {
    const RuntimeText s = stringTextArg(args, 0);
    const int32_t ofs = args[1].intValue;
    const RuntimeText vars = stringTextArg(args, 2);
    const int32_t nvars = args[3].intValue;
    const int32_t len = args[4].intValue;
    if (!s.present() || !vars.present() || nvars <= 0) return -1;
    const int32_t length = s.length();
    if (ofs < 0 || ofs > length || !runtimeElementsInside(vars, len, nvars)) return -1;
    int32_t best = -1;
    int32_t bestLength = 0;
    for (int32_t i = 0; i < nvars; ++i) {
        const RuntimeElement e = runtimeElement(vars, len, i);
        if (e.length > bestLength && e.length <= length - ofs &&
            std::memcmp(e.text, s.text + ofs, size_t(e.length)) == 0) {
            best = i;
            bestLength = e.length;
        }
    }
    return best;
}

// Removes tabs, line feeds, carriage returns and spaces in place; an over-long text stays as it is,
// as does one not ended inside its storage.
void stripBlanks(const RuntimeText& t) {
    if (!t.writable) return;
    const int32_t length = t.length();
    if (length > STRING_STRIP_MAX || length >= t.capacity) return;
    txtStripBlanks(t.text);
}

int32_t YUB_MSABI cleanString(ScriptVariable* args, int32_t*, const char*) {
    const RuntimeText t = stringTextArg(args, 0);
    if (!t.present()) return -1;
    stripBlanks(t);
    return 0;
}

int32_t YUB_MSABI strCleanString(ScriptVariable* args, ScriptProgram* program, const char*) {
    stripBlanks(runtimeNamedText(args[0], program));
    return 0;
}

// ---- String arrays ----

int32_t setElement(const RuntimeText& array, const RuntimeText& str, int32_t size, int32_t n) {
    if (!array.writable || !str.present()) return -1;
    return runtimeElementPut(array, size, n, str.text, str.length()) ? 0 : -1;
}

int32_t getElement(const RuntimeText& array, const RuntimeText& str, int32_t size, int32_t n) {
    const RuntimeElement e = runtimeElement(array, size, n);
    if (!e.text || !str.writable) return -1;
    runtimeTextPut(str, 0, e.text, e.length);
    return 0;
}

int32_t YUB_MSABI setString(ScriptVariable* args, int32_t*, const char*) {
    return setElement(stringTextArg(args, 0), stringTextArg(args, 1), args[2].intValue, args[3].intValue);
}

int32_t YUB_MSABI strSetString(ScriptVariable* args, ScriptProgram* program, const char*) {
    return setElement(runtimeNamedText(args[0], program), runtimeNamedText(args[1], program), args[2].intValue,
                      args[3].intValue);
}

int32_t YUB_MSABI getString(ScriptVariable* args, int32_t*, const char*) {
    return getElement(stringTextArg(args, 0), stringTextArg(args, 1), args[2].intValue, args[3].intValue);
}

int32_t YUB_MSABI strGetString(ScriptVariable* args, ScriptProgram* program, const char*) {
    return getElement(runtimeNamedText(args[0], program), runtimeNamedText(args[1], program), args[2].intValue,
                      args[3].intValue);
}

// Elements n .. n + count - 1 into the count texts after the array; all must lie inside.
int32_t getElements(ScriptVariable* args, int32_t count) {
    const RuntimeText array = stringTextArg(args, 0);
    const int32_t size = args[count + 1].intValue;
    const int32_t n = args[count + 2].intValue;
    if (!array.present() || size <= 0 || !runtimeRangeInside(n, count, size, array.capacity)) return -1;
    for (int32_t k = 0; k < count; ++k) {
        if (!stringTextArg(args, k + 1).writable) return -1;
    }
    for (int32_t k = 0; k < count; ++k) getElement(array, stringTextArg(args, k + 1), size, n + k);
    return 0;
}

int32_t YUB_MSABI get2Strings(ScriptVariable* args, int32_t*, const char*) { return getElements(args, 2); }
int32_t YUB_MSABI get3Strings(ScriptVariable* args, int32_t*, const char*) { return getElements(args, 3); }
int32_t YUB_MSABI get4Strings(ScriptVariable* args, int32_t*, const char*) { return getElements(args, 4); }

bool elementEquals(const RuntimeElement& e, const RuntimeText& str) {
    return e.text && e.length == str.length() && std::memcmp(e.text, str.text, size_t(e.length)) == 0;
}

int32_t compareElement(const RuntimeText& array, const RuntimeText& str, int32_t size, int32_t nb) {
    if (!str.present()) return -1;
    return elementEquals(runtimeElement(array, size, nb), str) ? 0 : -1;
}

int32_t YUB_MSABI cmpString(ScriptVariable* args, int32_t*, const char*) {
    return compareElement(stringTextArg(args, 0), stringTextArg(args, 1), args[2].intValue, args[3].intValue);
}

int32_t YUB_MSABI strCmpString(ScriptVariable* args, ScriptProgram* program, const char*) {
    const RuntimeText array = runtimeNamedText(args[0], program);
    if (!array.present()) return NO_NAME;
    return compareElement(array, stringTextArg(args, 1), args[2].intValue, args[3].intValue);
}

int32_t findElement(const RuntimeText& array, const RuntimeText& str, int32_t size, int32_t nb) {
    if (!array.present() || !str.present() || nb <= 0 || !runtimeElementsInside(array, size, nb)) return -1;
    for (int32_t i = 0; i < nb; ++i) {
        if (elementEquals(runtimeElement(array, size, i), str)) return i;
    }
    return -1;
}

int32_t YUB_MSABI getNum(ScriptVariable* args, int32_t*, const char*) {
    return findElement(stringTextArg(args, 0), stringTextArg(args, 1), args[2].intValue, args[3].intValue);
}

int32_t YUB_MSABI strGetNum(ScriptVariable* args, ScriptProgram* program, const char*) {
    const RuntimeText array = runtimeNamedText(args[0], program);
    const RuntimeText str = runtimeNamedText(args[1], program);
    if (!array.present() || !str.present()) return NO_NAME;
    return findElement(array, str, args[2].intValue, args[3].intValue);
}

int32_t joinElements(const RuntimeText& array, const RuntimeText& str, int32_t size, int32_t pos, int32_t nb) {
    if (!array.present() || !str.writable) return -1;
    std::string joined;
    if (pos < nb) {
        if (pos < 0 || size <= 0 || !runtimeRangeInside(0, nb, size, array.capacity)) return -1;
        for (int32_t i = pos; i < nb; ++i) {
            const RuntimeElement e = runtimeElement(array, size, i);
            joined.append(e.text, size_t(e.length));
            joined.push_back(' ');
        }
    }
    runtimeTextPut(str, 0, joined.data(), int64_t(joined.size()));
    return 0;
}

int32_t YUB_MSABI lastString(ScriptVariable* args, int32_t*, const char*) {
    return joinElements(stringTextArg(args, 0), stringTextArg(args, 1), args[2].intValue, args[3].intValue, args[4].intValue);
}

int32_t YUB_MSABI strLastString(ScriptVariable* args, ScriptProgram* program, const char*) {
    return joinElements(runtimeNamedText(args[0], program), runtimeNamedText(args[1], program), args[2].intValue,
                        args[3].intValue, args[4].intValue);
}

// ---- Tokenizers ----

enum class Separators { Blanks, Commas };

struct TokenRules {
    Separators separators;
    bool quotes;
    bool parentheses;
};

constexpr TokenRules SPLIT_FULL{Separators::Blanks, true, true};
constexpr TokenRules SPLIT_NO_PARENTHESES{Separators::Blanks, true, false};
constexpr TokenRules SPLIT_PLAIN{Separators::Blanks, false, false};
constexpr TokenRules SPLIT_COMMAS{Separators::Commas, true, false};

bool separates(Separators set, unsigned char c) {
    if (set == Separators::Blanks) return textIsBlank(c);
    return c == 0 || c == 9 || c == 10 || c == 13 || c == 44;
}

// Splits src from byte ofs into elements of `size` bytes of dest, from element 0 on; the tokens
// written. Tokens past the destination's storage are not written.
int32_t splitTokens(const RuntimeText& src, int32_t ofs, const RuntimeText& dest, int32_t size, const TokenRules& rules) {
    if (!src.present() || !dest.writable || size <= 0) return -1;
    const int32_t length = src.length();
    if (ofs < 0 || ofs > length) return -1;
    // Each element is cleared whole before its copy: read a source that shares the destination's
    // storage from a copy.
    std::string copy;
    const char* text = src.text;
    const auto srcAt = reinterpret_cast<uintptr_t>(src.text);
    const auto destAt = reinterpret_cast<uintptr_t>(dest.text);
    if (srcAt < destAt + uintptr_t(dest.capacity) && destAt < srcAt + uintptr_t(length) + 1) {
        copy.assign(src.text, size_t(length));
        text = copy.c_str();
    }
    int32_t tokens = 0;
    int32_t pos = ofs;
    while (pos < length) {
        while (pos < length && separates(rules.separators, static_cast<unsigned char>(text[pos]))) ++pos;
        if (pos >= length) break;
        const int32_t start = pos;
        bool quoted = false;
        int32_t depth = 0;
        while (pos < length &&
               (!separates(rules.separators, static_cast<unsigned char>(text[pos])) || quoted || depth > 0)) {
            const char c = text[pos];
            if (rules.quotes && c == '"') quoted = !quoted;
            if (rules.parentheses && c == '(') ++depth;
            if (rules.parentheses && c == ')') --depth;
            ++pos;
        }
        if (!runtimeElementPut(dest, size, tokens, text + start, pos - start, true)) break;
        ++tokens;
    }
    return tokens;
}

// The name-resolving tokenizers answer 0 for every refusal.
int32_t splitNamed(ScriptVariable* args, ScriptProgram* program, int32_t ofs, int destArg, const TokenRules& rules) {
    const RuntimeText src = runtimeNamedText(args[0], program);
    const RuntimeText dest = runtimeNamedText(args[destArg], program);
    const int32_t tokens = splitTokens(src, ofs, dest, args[destArg + 1].intValue, rules);
    return tokens < 0 ? 0 : tokens;
}

int32_t YUB_MSABI dissociate(ScriptVariable* args, ScriptProgram* program, const char*) {
    return splitNamed(args, program, 0, 1, SPLIT_FULL);
}
int32_t YUB_MSABI dissociatenoprth(ScriptVariable* args, ScriptProgram* program, const char*) {
    return splitNamed(args, program, 0, 1, SPLIT_NO_PARENTHESES);
}
int32_t YUB_MSABI dissociatenostring(ScriptVariable* args, ScriptProgram* program, const char*) {
    return splitNamed(args, program, 0, 1, SPLIT_PLAIN);
}
int32_t YUB_MSABI dissociatecomma(ScriptVariable* args, ScriptProgram* program, const char*) {
    return splitNamed(args, program, args[1].intValue, 2, SPLIT_COMMAS);
}
int32_t YUB_MSABI strdissociate(ScriptVariable* args, int32_t*, const char*) {
    return splitTokens(stringTextArg(args, 0), 0, stringTextArg(args, 1), args[2].intValue, SPLIT_FULL);
}
int32_t YUB_MSABI strdissociatecomma(ScriptVariable* args, int32_t*, const char*) {
    return splitTokens(stringTextArg(args, 0), args[1].intValue, stringTextArg(args, 2), args[3].intValue, SPLIT_COMMAS);
}

// ---- Lines and fields ----

// A private copy of the text without its carriage returns.
std::string withoutCR(const RuntimeText& t) {
    std::string copy(t.text, size_t(t.length()));
    textDropCR(copy.data());
    copy.resize(std::strlen(copy.c_str()));
    return copy;
}

int32_t YUB_MSABI strSetFormattedString(ScriptVariable* args, ScriptProgram* program, const char*) {
    const RuntimeText array = runtimeNamedText(args[0], program);
    const RuntimeText str = runtimeNamedText(args[1], program);
    const int32_t size = args[2].intValue;
    if (!array.writable || !str.present() || size <= 0) return 0;
    const std::string copy = withoutCR(str);
    int32_t lines = 0;
    int32_t pos = 0;
    while (const char* line = textNextLine(copy.c_str(), pos)) {
        if (!runtimeElementPut(array, size, lines, line, int64_t(std::strlen(line)))) break;
        ++lines;
    }
    return lines;
}

int32_t YUB_MSABI strSetFormattedStringChar(ScriptVariable* args, ScriptProgram* program, const char*) {
    const RuntimeText array = runtimeNamedText(args[0], program);
    const RuntimeText str = runtimeNamedText(args[1], program);
    const int32_t size = args[2].intValue;
    if (!array.writable || !str.present() || size <= 0) return 0;
    const std::string copy = withoutCR(str);
    const char c = char(args[3].intValue & 0xFF);
    int32_t fields = 0;
    int32_t cursor = 0;
    while (const char* field = txtNextField(copy.c_str(), cursor, c)) {
        if (!runtimeElementPut(array, size, fields, field, int64_t(std::strlen(field)))) break;
        ++fields;
    }
    return fields;
}

// ---- Character grid ----

int32_t fillGrid(ScriptVariable* args, bool mask, bool diagonal) {
    const RuntimeText grid = stringTextArg(args, 0);
    const int32_t x = args[1].intValue;
    const int32_t y = args[2].intValue;
    const int32_t w = args[3].intValue;
    const int32_t h = args[4].intValue;
    // The grid lies inside the text (its zero stays), the start cell inside the grid.
    if (!grid.writable || w <= 0 || h <= 0 || int64_t(w) * h > grid.length()) return 0;
    if (x < 0 || x >= w || y < 0 || y >= h) return 0;
    return charGridFloodFill(grid.text, w, h, x, y, char(args[5].intValue & 0xFF), mask ? 1 : 0, diagonal ? 1 : 0);
}

int32_t YUB_MSABI strFill(ScriptVariable* args, int32_t*, const char*) { return fillGrid(args, false, false); }
int32_t YUB_MSABI strFillDiag(ScriptVariable* args, int32_t*, const char*) { return fillGrid(args, false, true); }
int32_t YUB_MSABI strMask(ScriptVariable* args, int32_t*, const char*) { return fillGrid(args, true, false); }
int32_t YUB_MSABI strMaskDiag(ScriptVariable* args, int32_t*, const char*) { return fillGrid(args, true, true); }

const RuntimeIntRow stringIntRows[] = {
    {"int stradd(char *dest,int c)", stradd},
    {"int strCopyOffset(char *_dest,char *_src,int ofs)", strCopyOffset},
    {"int charString(char *_svar,int c)", charString},
    {"int strChar(char *_s,int c)", charString},
    {"int strcompare(char * _s1,char * _s2)", strcompare},
    {"int strcompareofs(char * _str,int ofs,char * _cmp)", strcompareofs},
    {"int strarraycompare(char * _s,int ofs,char * _vars,int nvars,int len)", strarraycompare},
    {"int cleanString(char *_s)", cleanString},
    {"int strClean(char *str)", cleanString},
    {"int setString(char * _array,char * _str,int size,int n)", setString},
    {"int getString(char * _array,char * _str,int size,int n)", getString},
    {"int get2Strings(char * _array,char * _str1,char * _str2,int size,int n)", get2Strings},
    {"int get3Strings(char * _array,char * _str1,char * _str2,char * _str3,int size,int n)", get3Strings},
    {"int get4Strings(char * _array,char * _str1,char * _str2,char * _str3,char * _str4,int size,int n)", get4Strings},
    {"int cmpString(char * _array,char * _str,int size,int nb)", cmpString},
    {"int getNum(char * _array,char * _str,int size,int nb)", getNum},
    {"int lastString(char * _array,char * _str,int size,int pos,int nb)", lastString},
    {"int strdissociate(char *_varsrc,char *_vardest,int size)", strdissociate},
    {"int strdissociatecomma(char *_src,int ofs,char *_dest,int size)", strdissociatecomma},
    {"int strFill(char *_ptr,int x,int y,int w,int h,int c)", strFill},
    {"int strFillDiag(char *_ptr,int x,int y,int w,int h,int c)", strFillDiag},
    {"int strMask(char *_ptr,int x,int y,int w,int h,int c)", strMask},
    {"int strMaskDiag(char *_ptr,int x,int y,int w,int h,int c)", strMaskDiag},
};

const RuntimeContextRow stringContextRows[] = {
    {"int strCharString(char *_svar,int c)", strCharString},
    {"int strCleanString(char *_svar)", strCleanString},
    {"int strSetString(char * _array,char * _str,int size,int n)", strSetString},
    {"int strGetString(char * _array,char * _str,int size,int n)", strGetString},
    {"int strCmpString(char * _array,char * _str,int size,int nb)", strCmpString},
    {"int strGetNum(char * _array,char * _str,int size,int nb)", strGetNum},
    {"int strLastString(char * _array,char * _str,int size,int pos,int nb)", strLastString},
    {"int dissociate(char *_varsrc,char *_vardest,int size)", dissociate},
    {"int dissociatenoprth(char *_varsrc,char *_vardest,int size)", dissociatenoprth},
    {"int dissociatenostring(char *_varsrc,char *_vardest,int size)", dissociatenostring},
    {"int dissociatecomma(char *_varsrc,int ofs,char *_vardest,int size)", dissociatecomma},
    {"int strSetFormattedString(char * _array,char * _str,int size)", strSetFormattedString},
    {"int strSetFormattedStringChar(char * _array,char * _str,int size,int c)", strSetFormattedStringChar},
};

}  // namespace

RuntimeRowList stringBuiltinRows() {
    return {stringIntRows, int32_t(std::size(stringIntRows)), nullptr, 0, stringContextRows, int32_t(std::size(stringContextRows))};
}
