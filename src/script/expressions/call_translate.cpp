/*
 * Turns the text between a call's parentheses into coded text, and later turns such coded text
 * into a linked list of argument nodes. The translate entry points share one routine, which splits
 * the source text, translates the pieces and joins them again with commas in a buffer chosen by
 * the function's current nesting depth. Both node builders split the coded text with a second
 * scanner; one tests arguments against the callee's parameters, the other picks a kind from the
 * text itself. The name suggestions stand apart: they compare an unknown name with the known ones
 * and write their message into the function's suggestionText.
 */
#include "script/expressions/call_translate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "script/compile/compile_errors.h"
#include "script/compile/name_lookups.h"
#include "script/compile/struct_type.h"
#include "script/compile/text_scanners.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_operands.h"
#include "script/expressions/expr_translate.h"
#include "script/expressions/expr_tree.h"
#include "script/owned_text.h"
#include "script/compile/program_completion.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

using std::string;

// One byte is left for the terminator, so a text of exactly this length can still be copied
// together with its zero byte.
constexpr int32_t ARGUMENT_TEXT_LIMIT = SCRATCH_TRANSLATE_SIZE - 1;

// Result for the cases where no translate buffer can be used. The array is per thread and writable
// because callers receive a plain char*, and it is cleared on each call in case a caller wrote
// into it.
char* emptyList()
{
    thread_local char empty[1];
    empty[0] = '\0';
    return empty;
}

// Splits source argument text at the commas at parenthesis depth 0 outside double quotes.
std::vector<string> splitSourceArguments(const string& text)
{
    std::vector<string> parts;
    // Empty text gives zero parts, so f() counts as 0 arguments. Without this test the loop would
    // push one empty part and the count would be 1.
    if (text.empty()) {
        return parts;
    }
    string rest = text;
    while (true) {
        // For "a,f(b,c)" the first comma is at 1, which yields "a" and leaves "f(b,c)". Its comma
        // lies inside parentheses, so the next search fails and the rest becomes the last part.
        const int32_t comma = srcIndexAtTopLevel(nullptr, rest.c_str(), ',');
        if (comma < 0) {
            parts.push_back(rest);
            return parts;
        }
        parts.push_back(rest.substr(0, static_cast<size_t>(comma)));
        rest = rest.substr(static_cast<size_t>(comma) + 1);
    }
}

bool isQuotedLiteral(const string& a)
{
    // The length test keeps a lone quote character from serving as both the opening and the
    // closing quote.
    return a.size() >= 2 && a.front() == '"' && a.back() == '"';
}

// Shared body of the three translate entry points. On an error the message is reported and an
// empty string is returned, so callers get a valid pointer in either case.
char* translateList(CompiledFunction* function, int32_t callee, const char* arguments, bool checkCount)
{
    if (function == nullptr) {
        return emptyList();
    }
    TextScratch& scratch = function->scratch;
    const int32_t depth = scratch.translateDepth;
    const TextScratch* buffers = scratchBuffers(&scratch);
    // The depth picks the buffer, so it is tested against the array bounds and for a buffer that
    // was not allocated before anything is written.
    if (depth < 0 || depth >= SCRATCH_TRANSLATE_DEPTH || buffers->translateBuffers[depth] == nullptr) {
        reportCompileError(CALLS_NESTED_TOO_DEEP, arguments != nullptr ? arguments : "");
        return emptyList();
    }
    char* buffer = buffers->translateBuffers[depth];
    // Emptied at once, so the early returns for text that is too long hand back an empty list and
    // not what an earlier call left here.
    buffer[0] = '\0';
    string source(arguments != nullptr ? arguments : "");
    srcStripWhitespace(nullptr, source.data());  // never makes the text longer
    // Stripping shortens the characters in place, but source.size() stays as it was. Copying from
    // c_str() measures again up to the new terminator, so no leftover characters reach the
    // splitter.
    string text(source.c_str());
    if (static_cast<int32_t>(text.size()) > ARGUMENT_TEXT_LIMIT) {
        reportCompileError(TEXT_TOO_LONG_MESSAGE, "");
        return buffer;
    }
    // Raised before the arguments are translated, because an argument can itself contain a call
    // whose list needs a buffer. In f(g(x)) started at depth 0, the list of f keeps buffer 0 while
    // that of g uses buffer 1.
    scratch.translateDepth = depth + 1;
    const std::vector<string> parts = splitSourceArguments(text);
    string joined;
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) {
            joined += ',';
        }
        // A string literal is passed on with its quotes and escapes as written; the escapes are
        // resolved later, when the node is built.
        if (isQuotedLiteral(parts[k])) {
            joined += parts[k];
            continue;
        }
        // The flag is set for one argument at a time and put back afterwards, so an enclosing
        // expression finds its own setting again after a nested call has been translated.
        const uint8_t saved = function->structOperandAllowed;
        function->structOperandAllowed = 1;
        joined += translateExpression(function, parts[k].c_str());
        function->structOperandAllowed = saved;
    }
    // Compares the number of split parts with the callee's declared count. A negative callee
    // number or one that functionAt cannot resolve skips the test, and a mismatch is reported
    // without dropping the translated text.
    if (checkCount && callee >= 0) {
        const CompiledFunction* target = functionAt(function, callee);
        if (target != nullptr && static_cast<int32_t>(parts.size()) != target->paramCount) {
            reportLineError(PARAMETER_COUNT_MESSAGE, target->name != nullptr ? target->name : "");
        }
    }
    // Restored ahead of the length test, so both remaining exits leave the depth as they found it.
    scratch.translateDepth = depth;
    if (static_cast<int32_t>(joined.size()) > ARGUMENT_TEXT_LIMIT) {
        reportCompileError(TEXT_TOO_LONG_MESSAGE, "");
        return buffer;
    }
    std::memcpy(buffer, joined.c_str(), joined.size() + 1);
    return buffer;
}

// Splits coded argument text at the commas at depth 0 outside double quotes; the byte after a
// "T" is never read as a comma, quote or parenthesis.
std::vector<string> translateSplitArguments(const string& text)
{
    std::vector<string> parts;
    if (text.empty()) {
        return parts;
    }
    // Unlike the source splitter, this one scans by hand, since coded bytes can have the same
    // value as punctuation.
    int32_t depth = 0;
    bool inDouble = false;
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inDouble) {
            // The escaped character is skipped too, so \" inside a literal does not end it and a
            // later comma is not taken for a separator.
            if (c == '\\' && i + 1 < text.size()) {
                ++i;
            } else if (c == '"') {
                inDouble = false;
            }
            continue;
        }
        if (srcIsTokenMarker(c)) {
            ++i;
        } else if (c == '"') {
            inDouble = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            parts.push_back(text.substr(from, i - from));
            from = i + 1;
        }
    }
    // The last piece has no comma after it and is pushed here, even when empty: a text ending in a
    // comma yields a final empty part.
    parts.push_back(text.substr(from));
    return parts;
}

bool isVariableLetter(char c)
{
    return c == 'G' || c == 'P' || c == 'V';
}

// A two-byte variable code: letter and 128 + number.
bool isPlainCode(const string& a)
{
    // Exactly two bytes means no index group or member code follows. The cast matters because a
    // plain char may be signed, and codes from 128 up would then compare as negative.
    return a.size() == 2 && static_cast<uint8_t>(a[1]) >= 128;
}

// The content of the first double-quoted literal with its escapes resolved; false without one.
bool literalContent(const string& a, string& content)
{
    const size_t open = a.find('"');
    if (open == string::npos) {
        return false;
    }
    content.clear();
    for (size_t i = open + 1; i < a.size(); ++i) {
        const char c = a[i];
        if (c == '\\' && i + 1 < a.size()) {
            const char n = a[i + 1];
            // \n becomes a carriage return and a line feed, while \" and \' lose their backslash.
            // Other escapes keep it: \t stays as the two characters backslash and t.
            if (n == 'n') {
                content += "\r\n";
                ++i;
                continue;
            }
            if (n == '"' || n == '\'') {
                content += n;
                ++i;
                continue;
            }
        }
        if (c == '"') {
            return true;
        }
        content += c;
    }
    // Reached when the closing quote is absent; the content up to the end of the text is then
    // accepted.
    return true;
}

bool operatorAtTopLevel(const string& a)
{
    int32_t depth = 0;
    bool inDouble = false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char c = a[i];
        if (c == '"') {
            inDouble = !inDouble;
        } else if (inDouble) {
            continue;
        } else if (srcIsTokenMarker(c)) {
            ++i;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // strchr would also match a zero byte, but the text comes from a C string and so
            // contains none. Operators inside parentheses are not counted, as in a call with a sum
            // as its argument.
            --depth;
        } else if (depth == 0 && std::strchr("+-*/#^|", c) != nullptr) {
            return true;
        }
    }
    return false;
}

const char* nameOf(const ScriptVariable* v)
{
    return v != nullptr && v->name != nullptr ? v->name : "";
}

const char* typeNameOf(const StructType* type)
{
    return type != nullptr && type->name != nullptr ? type->name : "";
}

// Position of a member code ("~" or "@") after the variable code and its index group, or -1.
int32_t memberCodePosition(const string& a)
{
    // Starts behind the letter and number of the variable. A group opened by ":" is skipped as a
    // whole, so a "~" or "@" inside an index is not mistaken for the member code of the variable
    // itself.
    size_t i = 2;
    if (i < a.size() && a[i] == ':') {
        const int32_t close = srcFindClosingParen(nullptr, a.c_str(), static_cast<int32_t>(i),
                                                  static_cast<int32_t>(a.size() - i));
        if (close < 0) {
            return -1;
        }
        i = static_cast<size_t>(close) + 1;
    }
    // A member code counts when one more byte follows it, which lets callers read the field byte
    // at the returned position plus 1.
    return i + 1 < a.size() && (a[i] == '~' || a[i] == '@') ? static_cast<int32_t>(i) : -1;
}

// Fills a node for a string parameter in one of two forms: a variable keeps its number in index
// and its full code in text, while a literal keeps its resolved content in text and the marker
// STRING_LITERAL_ARGUMENT in index.
void checkStringArgument(CompiledFunction* caller, ExprNode* node, const string& a)
{
    if (!a.empty() && isVariableLetter(a[0]) && a.size() >= 2 && static_cast<uint8_t>(a[1]) >= 128) {
        node->index = static_cast<uint8_t>(a[1]) - 128;
        node->text = copyText(a);
        const ScriptVariable* v = operandVariable(caller, a[0], node->index);
        // Parameters of the caller are exempt from this kind test, and variables with a struct
        // type pass it because one of their fields may be the string, which the member test below
        // decides.
        if (v != nullptr && a[0] != 'P' && v->kind != VAR_TEXT && v->structType < 0) {
            reportCompileError(PARAMETER_ERROR, NEEDS_STRING_DETAIL);
        }
        const int32_t marker = memberCodePosition(a);
        if (marker >= 0) {
            const auto b = static_cast<uint8_t>(a[static_cast<size_t>(marker) + 1]);
            // The two member codes store the field number differently: "~" followed by byte 130
            // means field 2, while "@" followed by byte 2 also means field 2.
            const int32_t field = a[static_cast<size_t>(marker)] == '~' ? b - 128 : b;
            const StructType* type = operandStructType(caller, v);
            if (type == nullptr || field < 0 || field >= type->count || type->fieldKind[field] != FIELD_CHARS) {
                reportCompileError(PARAMETER_ERROR, NEEDS_STRING_FIELD_DETAIL);
            }
        }
        return;
    }
    string content;
    if (!literalContent(a, content)) {
        reportCompileError(PARAMETER_ERROR, NEEDS_STRING_DETAIL);
        return;
    }
    node->text = copyText(content);
    node->index = STRING_LITERAL_ARGUMENT;
}

// Keeps the argument's code in the node and reports when it cannot stand for a struct of the
// wanted type. The text is stored first, so the node has it even after a reported mismatch.
void checkStructArgument(CompiledFunction* caller, ExprNode* node, const string& a, const ScriptVariable& param)
{
    node->text = copyText(a);
    const char* wanted = typeNameOf(structTypeAt(caller, param.structType));
    char detail[COMPILE_ERROR_TEXT_SIZE];
    // The result of an operator is a temporary value with no variable behind it, so it is rejected
    // before the single-variable tests.
    if (operatorAtTopLevel(a)) {
        std::snprintf(detail, sizeof detail, "a %s can not be volatile", wanted);
        reportCompileError(PARAMETER_INVALID, detail);
        return;
    }
    if (a.size() == 2 && a[0] == 'T') {
        const BuiltinRow* row = builtinConstantRow(caller, static_cast<uint8_t>(a[1]));
        std::snprintf(detail, sizeof detail, "%s is a constant, you must set a -%s-",
                      row != nullptr && row->text != nullptr ? row->text : "", wanted);
        reportCompileError(PARAMETER_DO_NOT_MATCH, detail);
        return;
    }
    if (!isPlainCode(a) || !isVariableLetter(a[0])) {
        return;  // members and elements are not tested
    }
    const ScriptVariable* v = operandVariable(caller, a[0], static_cast<uint8_t>(a[1]) - 128);
    if (v == nullptr) {
        return;
    }
    if (v->kind == VAR_STRUCT) {
        if (v->structType == param.structType) {
            return;
        }
        std::snprintf(detail, sizeof detail, "%s must be a -%s- not a %s", nameOf(v), wanted,
                      typeNameOf(operandStructType(caller, v)));
    } else if (v->kind == VAR_INT) {
        std::snprintf(detail, sizeof detail, "%s must be a -%s- not an int", nameOf(v), wanted);
    } else if (v->kind == VAR_FLOAT) {
        std::snprintf(detail, sizeof detail, "%s must be a -%s- not a float", nameOf(v), wanted);
    } else {
        // Other kinds are reported with an empty detail; the buffer must still be terminated,
        // since it is passed on below.
        detail[0] = '\0';
    }
    reportCompileError(PARAMETER_DO_NOT_MATCH, detail);
}

// Builds and prepares in one step, because the leaf pointers and value kinds of a node are set by
// preparation. The returned tree belongs to the node it is stored in.
ExprNode* valueTree(CompiledFunction* caller, const string& a)
{
    ExprNode* tree = buildExprTree(caller, a.c_str(), 0, static_cast<int32_t>(a.size()));
    prepareExprTree(caller, 0, tree);
    return tree;
}

// Formats into the function's single suggestion buffer, cutting at FUNCTION_LINE_TEXT_SIZE. A null
// format writes the message through "%s", so percent signs in it are not interpreted; a null b
// selects the form with one name.
const char* suggestionResult(CompiledFunction* function, const char* message, const char* format, const char* a,
                             const char* b)
{
    char* out = functionTextBuffer(function->suggestionText);
    if (format == nullptr) {
        std::snprintf(out, FUNCTION_LINE_TEXT_SIZE, "%s", message);
    } else if (b == nullptr) {
        std::snprintf(out, FUNCTION_LINE_TEXT_SIZE, format, message, a);
    } else {
        std::snprintf(out, FUNCTION_LINE_TEXT_SIZE, format, message, a, b);
    }
    return out;
}

}  // namespace

char* translateArgumentList(CompiledFunction* function, int32_t callee, const char* arguments)
{
    return translateList(function, callee, arguments, true);
}

char* translateArgumentListUnchecked(CompiledFunction* function, int32_t callee, const char* arguments)
{
    return translateList(function, callee, arguments, false);
}

char* translateStringArguments(CompiledFunction* function, int32_t callee, const char* arguments)
{
    if (function != nullptr) {
        // Set before translation, so the mark stays even when the list turns out empty or too
        // long.
        function->usesStringFunctions = 1;
    }
    return translateList(function, callee, arguments, false);
}

ExprNode* checkBuiltinArguments(CompiledFunction* function, CompiledFunction* caller, CompiledFunction* callee,
                                const char* codedArguments)
{
    if (codedArguments == nullptr || codedArguments[0] == '\0' || callee == nullptr) {
        return nullptr;
    }
    // Variables in the arguments are resolved in the caller, while the kinds to test against come
    // from the callee.
    if (caller == nullptr) {
        caller = function;
    }
    const string text(codedArguments);
    if (static_cast<int32_t>(text.size()) > ARGUMENT_TEXT_LIMIT) {
        reportCompileError(TEXT_TOO_LONG_MESSAGE, "");
        return nullptr;
    }
    const std::vector<string> parts = translateSplitArguments(text);
    ExprNode* head = nullptr;
    ExprNode* last = nullptr;
    // Parameter records exist for SCRIPT_PARAM_COUNT positions; further arguments get no node.
    for (size_t k = 0; k < parts.size() && k < static_cast<size_t>(SCRIPT_PARAM_COUNT); ++k) {
        const string& a = parts[k];
        const ScriptVariable& param = callee->params[k];
        ExprNode* node = createExprNode();
        if (param.kind == VAR_INT || param.kind == VAR_FLOAT) {
            // A bare struct variable cannot serve as a number. The message is reported, yet the
            // value tree is still built below, so the node list keeps its full length.
            if (isPlainCode(a) && isVariableLetter(a[0])) {
                const ScriptVariable* v = operandVariable(caller, a[0], static_cast<uint8_t>(a[1]) - 128);
                if (v != nullptr && v->kind == VAR_STRUCT) {
                    char detail[COMPILE_ERROR_TEXT_SIZE];
                    std::snprintf(detail, sizeof detail, "%s must be a value not a %s", nameOf(v),
                                  typeNameOf(operandStructType(caller, v)));
                    reportCompileError(PARAMETER_DOES_NOT_MATCH, detail);
                }
            }
            node->right = valueTree(caller, a);
        } else if (param.kind == VAR_TEXT) {
            callee->copyBackStrings = 1;
            checkStringArgument(caller, node, a);
        } else if (param.kind == VAR_STRUCT) {
            checkStructArgument(caller, node, a, param);
        }
        // Nodes are appended in argument order, including those whose parameter kind matched no
        // branch, so the position in the list equals the parameter number.
        if (last == nullptr) {
            head = node;
        } else {
            last->next = node;
        }
        last = node;
    }
    return head;
}

ExprNode* buildVariadicArguments(CompiledFunction* function, CompiledFunction* caller, CompiledFunction* callee,
                                 const char* codedArguments)
{
    if (codedArguments == nullptr || codedArguments[0] == '\0') {
        return nullptr;
    }
    if (caller == nullptr) {
        caller = function;
    }
    const string text(codedArguments);
    if (static_cast<int32_t>(text.size()) > ARGUMENT_TEXT_LIMIT) {
        return nullptr;
    }
    const std::vector<string> parts = translateSplitArguments(text);
    ExprNode* head = createExprNode();
    // The full set of records is allocated and initialised whatever the number of arguments, so
    // unused positions are defined too. The head node owns the array.
    head->argRecords = new ScriptVariable[SCRIPT_PARAM_COUNT];
    for (int32_t k = 0; k < SCRIPT_PARAM_COUNT; ++k) {
        initScriptVariable(&head->argRecords[k]);
        head->argRecords[k].count2 = 0;
    }
    ExprNode* node = head;
    for (size_t k = 0; k < parts.size() && k < static_cast<size_t>(SCRIPT_PARAM_COUNT); ++k) {
        const string& a = parts[k];
        // The first argument uses the head node itself, and later ones get a node of their own
        // linked behind it.
        if (k > 0) {
            node->next = createExprNode();
            node = node->next;
        }
        // A number is the fallback: text is tested first, then struct, and what is neither is
        // evaluated as a value tree and recorded as VAR_FLOAT.
        int32_t kind = VAR_FLOAT;
        if (referenceIsText(caller, a.c_str())) {
            kind = VAR_TEXT;
        } else if (referenceIsStructValue(caller, a.c_str())) {
            kind = VAR_STRUCT;
        }
        head->argRecords[k].kind = kind;
        if (kind == VAR_FLOAT) {
            node->right = valueTree(caller, a);
        } else if (kind == VAR_TEXT) {
            if (callee != nullptr) {
                callee->copyBackStrings = 1;
            }
            if (!a.empty() && isVariableLetter(a[0]) && a.size() >= 2) {
                node->index = static_cast<uint8_t>(a[1]) - 128;
                node->text = copyText(a);
            } else {
                string content;
                // The result is not needed: without a literal, content stays empty and the node
                // receives an empty text.
                literalContent(a, content);
                node->text = copyText(content);
                node->index = STRING_LITERAL_ARGUMENT;
            }
        } else {
            node->text = copyText(a);
        }
    }
    return head;
}

const char* suggestFunctionName(CompiledFunction* function, const char* message, const char* text)
{
    if (function == nullptr) {
        return message;
    }
    // Writes the plain message first, so the exits without a suggestion can return the buffer as
    // it is.
    suggestionResult(function, message, nullptr, nullptr, nullptr);
    if (text == nullptr || text[0] == '\0') {
        return functionTextBuffer(function->suggestionText);
    }
    string typed(text);
    // A typed call such as "prnt(x)" is cut to "prnt", so that its arguments do not count as
    // edits.
    const size_t paren = typed.find('(');
    if (paren != string::npos) {
        typed.resize(paren);
    }
    std::string best;
    int32_t bestDistance = 10000;
    const auto consider = [&](std::string_view name) {
        const int32_t difference = static_cast<int32_t>(name.size()) - static_cast<int32_t>(typed.size());
        // An edit distance is at least the difference in length, so this cheap test removes
        // distant names before the costlier comparison.
        if (difference < -2 || difference > 2) {
            return;
        }
        const std::string candidate(name);
        const int32_t distance = srcEditDistance(candidate.c_str(), typed.c_str());
        // A name that needs more edits than half the typed characters is no likely meaning.
        if (distance * 2 <= static_cast<int32_t>(typed.size()) && distance <= bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    };
    // The script's functions, then the built-in rows in table order (their records exist only
    // once called).
    const ScriptProgram* program = function->program;
    const bool rows = program != nullptr && builtinNameCount(program) > 0;
    for (const CompiledFunction* f = function->chainHead; f != nullptr; f = f->next) {
        // When the built-in table is present, native functions in the chain are passed over, since
        // the loop over the rows offers their names.
        if (f->name != nullptr && !(rows && f->nativeMode != NATIVE_SCRIPT)) {
            consider(f->name);
        }
    }
    for (int32_t row = 0; rows && row < builtinNameCount(program); ++row) {
        consider(builtinNameAt(program, row));
    }
    if (!best.empty()) {
        return suggestionResult(function, message, "%s, did you mean '%s' ?", best.c_str(), nullptr);
    }
    return functionTextBuffer(function->suggestionText);
}

const char* suggestVariableName(CompiledFunction* function, const char* message, const char* text)
{
    if (function == nullptr) {
        return message;
    }
    suggestionResult(function, message, nullptr, nullptr, nullptr);
    if (text == nullptr || text[0] == '\0') {
        return functionTextBuffer(function->suggestionText);
    }
    const char* found = nullptr;
    // The last match wins, and globals are searched after locals, so a matching global replaces a
    // matching local.
    for (int32_t i = 0; function->locals != nullptr && i < function->localCount && i < SCRIPT_VARIABLE_LIMIT; ++i) {
        const char* name = function->locals[i].name;
        if (name != nullptr && srcContainsNearly(nullptr, name, text)) {
            found = name;
        }
    }
    for (int32_t i = 0; function->globals != nullptr && i < function->globalCount && i < SCRIPT_GLOBAL_LIMIT; ++i) {
        const char* name = function->globals[i].name;
        if (name != nullptr && srcContainsNearly(nullptr, name, text)) {
            found = name;
        }
    }
    if (found != nullptr) {
        return suggestionResult(function, message, "%s, did you mean '%s' ?", found, nullptr);
    }
    return functionTextBuffer(function->suggestionText);
}

const char* suggestStructVariableName(CompiledFunction* function, const char* message, const char* text)
{
    if (function == nullptr) {
        return message;
    }
    suggestionResult(function, message, nullptr, nullptr, nullptr);
    if (text == nullptr || text[0] == '\0') {
        return functionTextBuffer(function->suggestionText);
    }
    const ScriptVariable* found = nullptr;
    auto consider = [&](const ScriptVariable& v) {
        // Variables without a valid struct type are left out before the names are compared, so the
        // type name printed later belongs to an existing type.
        if (v.name != nullptr && operandStructType(function, &v) != nullptr && srcContainsNearly(nullptr, v.name, text)) {
            found = &v;
        }
    };
    for (int32_t i = 0; function->locals != nullptr && i < function->localCount && i < SCRIPT_VARIABLE_LIMIT; ++i) {
        consider(function->locals[i]);
    }
    for (int32_t i = 0; function->globals != nullptr && i < function->globalCount && i < SCRIPT_GLOBAL_LIMIT; ++i) {
        consider(function->globals[i]);
    }
    if (found != nullptr) {
        return suggestionResult(function, message, "%s, did you mean (%s)'%s' ?",
                                typeNameOf(operandStructType(function, found)), found->name);
    }
    return functionTextBuffer(function->suggestionText);
}
