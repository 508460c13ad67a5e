// Extraction built-ins: the content of brackets, parentheses, double quotes or between two markers
// written into a destination text, and the word boundaries around a position.

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"
#include "builtins/runtime/text/text_routines.h"

#include "script/script_records.h"
#include "shader/text/text_routines.h"

#include <cstring>
#include <iterator>

namespace {

// Writes content (null: an empty text) into dest; the answer, or `failure` when dest cannot be
// written or there is no source.
int32_t deliver(const RuntimeText& src, const RuntimeText& dest, const char* content, int32_t answer, int32_t failure) {
    if (!src.readable() || !dest.writable) return failure;
    runtimeTextSet(dest, content ? content : "");
    return answer;
}

// ---- Brackets ----

int32_t bracketsOf(const RuntimeText& src, const RuntimeText& dest) {
    if (!src.readable()) return 0;
    const char* content = txtInsideBrackets(src.text);
    return deliver(src, dest, content, content ? 1 : 0, 0);
}

int32_t YUB_MSABI brackets(ScriptVariable* args, ScriptProgram* program, const char*) {
    return bracketsOf(runtimeNamedText(args[0], program), runtimeNamedText(args[1], program));
}

int32_t YUB_MSABI strbrackets(ScriptVariable* args, int32_t*, const char*) {
    return bracketsOf(runtimeText(&args[0]), runtimeText(&args[1]));
}

int32_t bracketsFrom(const RuntimeText& src, int32_t ofs, const RuntimeText& dest) {
    if (!src.readable() || ofs < 0 || ofs > src.length()) return 0;
    int32_t after = 0;
    const char* content = textBracketContent(src.text + ofs, after);
    return deliver(src, dest, content, content ? ofs + after : 0, 0);
}

int32_t YUB_MSABI bracketsoffset(ScriptVariable* args, ScriptProgram* program, const char*) {
    return bracketsFrom(runtimeNamedText(args[0], program), args[1].intValue, runtimeNamedText(args[2], program));
}

int32_t YUB_MSABI strbracketsoffset(ScriptVariable* args, int32_t*, const char*) {
    return bracketsFrom(runtimeText(&args[0]), args[1].intValue, runtimeText(&args[2]));
}

// ---- Parentheses and quotes ----

int32_t YUB_MSABI parentheses(ScriptVariable* args, ScriptProgram* program, const char*) {
    const RuntimeText src = runtimeNamedText(args[0], program);
    return deliver(src, runtimeNamedText(args[1], program), src.readable() ? txtInsideParentheses(src.text) : nullptr, 1, 0);
}

int32_t YUB_MSABI strparentheses(ScriptVariable* args, int32_t*, const char*) {
    const RuntimeText src = runtimeText(&args[0]);
    return deliver(src, runtimeText(&args[1]), src.readable() ? txtInsideParentheses(src.text) : nullptr, 1, -1);
}

// From the first "(" to the first blank met outside every group: later groups and bytes glued to
// the first group belong to it. Empty without "(" or when the text ends inside a group.
int32_t YUB_MSABI strparenthesesbool(ScriptVariable* args, int32_t*, const char*) {
    const RuntimeText src = runtimeText(&args[0]);
    const RuntimeText dest = runtimeText(&args[1]);
    if (!src.readable() || !dest.writable) return -1;
    const int32_t length = src.length();
    const void* found = std::memchr(src.text, '(', size_t(length));
    int32_t end = -1;
    const int32_t open = found ? int32_t(static_cast<const char*>(found) - src.text) : -1;
    if (open >= 0) {
        int32_t depth = 1;
        for (int32_t i = open + 1;; ++i) {
            const unsigned char c = i < length ? static_cast<unsigned char>(src.text[i]) : 0;
            if (c == 0) {
                end = depth > 0 ? -1 : i;
                break;
            }
            if (depth == 0 && textIsBlank(c)) {
                end = i;
                break;
            }
            if (c == '(') ++depth;
            else if (c == ')') --depth;
        }
    }
    if (end < 0) runtimeTextSet(dest, "");
    else runtimeTextPut(dest, 0, src.text + open, end - open);
    return 1;
}

int32_t YUB_MSABI guillemets(ScriptVariable* args, ScriptProgram* program, const char*) {
    const RuntimeText src = runtimeNamedText(args[0], program);
    return deliver(src, runtimeNamedText(args[1], program), src.readable() ? textQuotedContent(src.text) : nullptr, 1, 0);
}

int32_t YUB_MSABI strguillemets(ScriptVariable* args, int32_t*, const char*) {
    const RuntimeText src = runtimeText(&args[0]);
    return deliver(src, runtimeText(&args[1]), src.readable() ? textQuotedContent(src.text) : nullptr, 1, -1);
}

int32_t YUB_MSABI strmatchingntervals(ScriptVariable* args, int32_t*, const char*) {
    const RuntimeText src = runtimeText(&args[0]);
    const RuntimeText start = runtimeText(&args[2]);
    const RuntimeText end = runtimeText(&args[3]);
    if (!start.readable() || !end.readable()) return -1;
    return deliver(src, runtimeText(&args[1]), src.readable() ? textBetweenMarkers(src.text, start.text, end.text) : nullptr,
                   1, -1);
}

// ---- Word boundaries ----

int32_t YUB_MSABI leftspacechar(ScriptVariable* args, ScriptProgram* program, const char*) {
    const RuntimeText t = runtimeNamedText(args[0], program);
    const int32_t pos = args[1].intValue;
    if (!t.present() || pos < 0 || pos > t.length()) return 0;
    return textWordStart(t.text, t.length(), pos);
}

int32_t YUB_MSABI rightspacechar(ScriptVariable* args, ScriptProgram* program, const char*) {
    const RuntimeText t = runtimeNamedText(args[0], program);
    const int32_t pos = args[1].intValue;
    if (!t.present() || pos < 0) return 0;
    return textWordEnd(t.text, t.length(), pos);
}

const RuntimeIntRow textExtractIntRows[] = {
    {"int strbrackets(char *_src,char *_dest)", strbrackets},
    {"int strbracketsoffset(char *_src,int ofs,char *_dest)", strbracketsoffset},
    {"int strparentheses(char *_src,char *_dest)", strparentheses},
    {"int strparenthesesbool(char *_src,char *_dest)", strparenthesesbool},
    {"int strguillemets(char *_src,char *_dest)", strguillemets},
    {"int strmatchingntervals(char *_src,char *_dest,char * _start,char * _end)", strmatchingntervals},
};

const RuntimeContextRow textExtractContextRows[] = {
    {"int brackets(char *_varsrc,char *_vardest)", brackets},
    {"int bracketsoffset(char *_varsrc,int ofs,char *_vardest)", bracketsoffset},
    {"int parentheses(char *_varsrc,char *_vardest)", parentheses},
    {"int guillemets(char *_varsrc,char *_vardest)", guillemets},
    {"int leftspacechar(char *_var,int pos)", leftspacechar},
    {"int rightspacechar(char *_var,int pos)", rightspacechar},
};

}  // namespace

RuntimeRowList textExtractBuiltinRows() {
    return {textExtractIntRows, int32_t(std::size(textExtractIntRows)), nullptr, 0, textExtractContextRows, int32_t(std::size(textExtractContextRows))};
}
