// Text to numbers (strscan with a format into named variables, one int or float read from a
// text), numbers to text (printing into or appending to a script string), and the evaluation of a
// text as a constant arithmetic or comparison expression.

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"
#include "builtins/runtime/text/format_scanner.h"

#include "script/compile/const_expr.h"
#include "script/script_records.h"
#include "script/text_scratch.h"
#include "shader/text/text_routines.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// strscan's arguments: the source, the format, then at most 14 names; 1 to 12 destinations scan.
constexpr int32_t FIRST_NAME = 2;
constexpr int32_t MAX_DESTINATIONS = 12;
// The evaluators strip blanks in the stripping routine's area; a longer text is read as it is.
constexpr int32_t SCAN_FORMAT_STRIP_MAX = 2047;
constexpr float DEGREES = 0.017453292f;

RuntimeText scanFormatTextArg(ScriptVariable* args, int k) { return runtimeText(&args[k]); }

// ---- Scanning ----

// The destination a resolved variable gives, or false for a kind strscan does not store into.
bool destinationOf(ScriptVariable* v, ScanDestination& d) {
    if (!v) return false;
    if (v->kind == VAR_INT) {
        d.kind = ScanKind::Int;
        d.intCell = &v->intValue;
        return true;
    }
    if (v->kind == VAR_FLOAT) {
        d.kind = ScanKind::Float;
        d.floatCell = &v->floatValue;
        return true;
    }
    if (v->kind == VAR_TEXT) {
        const RuntimeText t = runtimeText(v);
        if (!t.writable) return false;
        d.kind = ScanKind::Text;
        d.text = t.text;
        d.capacity = t.capacity;
        return true;
    }
    return false;
}

int32_t YUB_MSABI strscan(ScriptVariable* args, int32_t*, const char*) {
    const RuntimeText source = scanFormatTextArg(args, 0);
    const RuntimeText format = scanFormatTextArg(args, 1);
    if (args[0].kind != VAR_TEXT || args[1].kind != VAR_TEXT || !source.readable() || !format.readable()) return 0;
    // Every "%" but a "%%" pair claims a name; a name that names no int, float or text is passed
    // over and the conversion takes the next one.
    ScanDestination destinations[SCRIPT_PARAM_COUNT];
    int32_t count = 0;
    int32_t name = FIRST_NAME;
    for (const char* f = format.text; *f; ++f) {
        if (*f != '%') continue;
        if (f[1] == '%') {
            ++f;
            continue;
        }
        while (name < SCRIPT_PARAM_COUNT) {
            ScriptVariable& arg = args[name++];
            if (arg.kind == VAR_TEXT && destinationOf(runtimeNamedVariable(arg), destinations[count])) {
                ++count;
                break;
            }
        }
    }
    if (count >= 1 && count <= MAX_DESTINATIONS) scanFormatted(source.text, format.text, destinations, count);
    return 0;
}

// C's reading of an int or a float from the start of a text; 0 when nothing is read.
int32_t readInt(const RuntimeText& t) {
    if (!t.readable()) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(std::strtoll(t.text, nullptr, 10)));
}

float readFloat(const RuntimeText& t) { return t.readable() ? std::strtof(t.text, nullptr) : 0.0f; }

int32_t YUB_MSABI scanInt(ScriptVariable* args, int32_t*, const char*) { return readInt(scanFormatTextArg(args, 0)); }
float YUB_MSABI scanFloat(ScriptVariable* args, int32_t*, const char*) { return readFloat(scanFormatTextArg(args, 0)); }
int32_t YUB_MSABI strretrieveint(ScriptVariable* args, int32_t*, const char*) { return readInt(scanFormatTextArg(args, 0)); }
float YUB_MSABI strretrievefloat(ScriptVariable* args, int32_t*, const char*) { return readFloat(scanFormatTextArg(args, 0)); }
int32_t YUB_MSABI retrieveint(ScriptVariable* args, int32_t*, const char*) { return readInt(runtimeNamedText(args[0])); }
float YUB_MSABI retrievefloat(ScriptVariable* args, int32_t*, const char*) {
    return readFloat(runtimeNamedText(args[0]));
}

// ---- Printing ----

int32_t printInto(ScriptVariable* args, const char* printed) {
    return runtimeTextSet(scanFormatTextArg(args, 0), printed) < 0 ? -1 : 0;
}

int32_t YUB_MSABI setStrInt(ScriptVariable* args, int32_t*, const char*) {
    char printed[32];
    std::snprintf(printed, sizeof(printed), "%d", args[1].intValue);
    return printInto(args, printed);
}

int32_t YUB_MSABI setStrEngInt(ScriptVariable* args, int32_t*, const char*) {
    char printed[32];
    std::snprintf(printed, sizeof(printed), "(%d)", args[1].intValue);
    return printInto(args, printed);
}

int32_t YUB_MSABI setStrFloat(ScriptVariable* args, int32_t*, const char*) {
    char printed[128];
    std::snprintf(printed, sizeof(printed), "%5.5f", double(args[1].floatValue));
    return printInto(args, printed);
}

int32_t YUB_MSABI setStrEngFloat(ScriptVariable* args, int32_t*, const char*) {
    char printed[128];
    std::snprintf(printed, sizeof(printed), "(%5.5f)", double(args[1].floatValue));
    return printInto(args, printed);
}

int32_t YUB_MSABI strset(ScriptVariable* args, int32_t*, const char*) {
    const RuntimeText src = scanFormatTextArg(args, 1);
    if (src.present()) runtimeTextPut(scanFormatTextArg(args, 0), 0, src.text, src.length());
    return 0;
}

int32_t YUB_MSABI sprintfd(ScriptVariable* args, int32_t*, const char*) {
    char printed[32];
    std::snprintf(printed, sizeof(printed), "%d", args[1].intValue);
    runtimeTextAppend(scanFormatTextArg(args, 0), printed);
    return 0;
}

int32_t YUB_MSABI sprintff(ScriptVariable* args, int32_t*, const char*) {
    char printed[128];
    std::snprintf(printed, sizeof(printed), "%.3f", double(args[1].floatValue));
    runtimeTextAppend(scanFormatTextArg(args, 0), printed);
    return 0;
}

int32_t YUB_MSABI sprintfs(ScriptVariable* args, int32_t*, const char*) {
    const RuntimeText dest = scanFormatTextArg(args, 0);
    const RuntimeText src = scanFormatTextArg(args, 1);
    if (src.present()) runtimeTextPut(dest, dest.length(), src.text, src.length());
    return 0;
}

// Writes the printed value at byte pos (inside the text) and answers the position after it.
int32_t printAt(ScriptVariable* args, const char* format) {
    const RuntimeText s = scanFormatTextArg(args, 0);
    const int32_t pos = args[1].intValue;
    if (!s.writable || pos < 0 || pos > s.length()) return -1;
    char printed[128];
    const int n = std::snprintf(printed, sizeof(printed), format, args[2].intValue);
    const int32_t written = runtimeTextPut(s, pos, printed, n);
    return written < 0 ? -1 : pos + written;
}

int32_t YUB_MSABI addStrInt(ScriptVariable* args, int32_t*, const char*) { return printAt(args, "%d"); }
int32_t YUB_MSABI addStrEngInt(ScriptVariable* args, int32_t*, const char*) { return printAt(args, "(%d)"); }

// ---- Evaluation ----

// The expression without tabs, line feeds, carriage returns and spaces; the caller's variable
// keeps the stripped text. Null when there is no text.
const char* strippedExpression(const RuntimeText& t, std::string& work) {
    if (!t.readable()) return nullptr;
    const int32_t length = t.length();
    work.assign(t.text, size_t(length));
    if (length > SCAN_FORMAT_STRIP_MAX) return work.c_str();
    txtStripBlanks(work.data());
    work.resize(std::strlen(work.c_str()));
    if (t.writable) runtimeTextSet(t, work.c_str());
    return work.c_str();
}

int32_t YUB_MSABI evalIntString(ScriptVariable* args, int32_t*, const char*) {
    std::string work;
    const char* e = strippedExpression(scanFormatTextArg(args, 0), work);
    return e ? evalConstIntExpr(nullptr, e, 0, int32_t(work.size())) : -1;
}

float YUB_MSABI evalFloatString(ScriptVariable* args, int32_t*, const char*) {
    std::string work;
    const char* e = strippedExpression(scanFormatTextArg(args, 0), work);
    if (!e) return 0.0f;
    // A context of this call's own: the degrees factor reaches no other evaluation.
    TextScratch degrees;
    initTextScratch(&degrees);
    degrees.angleFactor = DEGREES;
    return evalConstFloatExpr(&degrees, e, 0, int32_t(work.size()));
}

int32_t YUB_MSABI evalBoolString(ScriptVariable* args, int32_t*, const char*) {
    std::string work;
    const char* e = strippedExpression(scanFormatTextArg(args, 0), work);
    return e ? (evalConstCondition(nullptr, e, 0, int32_t(work.size())) ? 1 : 0) : -1;
}

int32_t YUB_MSABI evalBoolStringBasic(ScriptVariable* args, int32_t*, const char*) {
    std::string work;
    const char* e = strippedExpression(scanFormatTextArg(args, 0), work);
    return e ? (evalConstConditionBasic(nullptr, e, 0, int32_t(work.size())) ? 1 : 0) : -1;
}

const RuntimeIntRow scanFormatIntRows[] = {
    {"int strscan(...)", strscan},
    {"int scanInt(char *_src)", scanInt},
    {"int strretrieveint(char *_var)", strretrieveint},
    {"int retrieveint(char *_var)", retrieveint},
    {"int setStrInt(char * _s,int val)", setStrInt},
    {"int setStrEngInt(char * _s,int val)", setStrEngInt},
    {"int setStrFloat(char * _s,float val)", setStrFloat},
    {"int setStrEngFloat(char * _s,float val)", setStrEngFloat},
    {"int strset(char *dest,char *src)", strset},
    {"int sprintfd(char *dest,int n)", sprintfd},
    {"int sprintff(char *dest,float f)", sprintff},
    {"int sprintfs(char *dest,char *s)", sprintfs},
    {"int addStrInt(char * _s,int pos,int val)", addStrInt},
    {"int addStrEngInt(char * _s,int pos,int val)", addStrEngInt},
    {"int evalIntString(char *_exp)", evalIntString},
    {"int evalBoolString(char *_exp)", evalBoolString},
    {"int evalBoolStringBasic(char *_exp)", evalBoolStringBasic},
};

const RuntimeFloatRow scanFormatFloatRows[] = {
    {"float scanFloat(char *_src)", scanFloat},
    {"float strretrievefloat(char *_var)", strretrievefloat},
    {"float retrievefloat(char *_var)", retrievefloat},
    {"float evalFloatString(char *_exp)", evalFloatString},
};

}  // namespace

RuntimeRowList scanFormatBuiltinRows() {
    return {scanFormatIntRows, int32_t(std::size(scanFormatIntRows)), scanFormatFloatRows, int32_t(std::size(scanFormatFloatRows))};
}
