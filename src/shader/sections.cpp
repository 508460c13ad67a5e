/*
 * Gathers the statements of a section or a run of function bodies into one text and rewrites it so
 * that compound assignments become plain ones and conditionals become preprocessor lines. Both
 * collectors read from the cursor to the next section header and pass the joined text to the same
 * finishing steps: compound expansion first, then lowering, which begins by putting braces around
 * bare branches. Failures are noted in the translator's flags and error text, and the result is
 * then null. Results are heap copies released with std::free. Apart from this path, single branch
 * statements can be filed as labels, keyed by assigned name or by jump.
 */
#include "shader/sections.h"

#include "shader/owned_text.h"
#include "shader/statements/operands.h"
#include "shader/text/text_routines.h"
#include "shader/translator_lists.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using shader_text::ownedCopy;
using shader_text::stripped;

// Where a line of piece (not its first) begins with a section header ('[' and a letter after blanks);
// npos when none. A statement holding one has lost its ';'.
size_t headerLineIn(const std::string& piece) {
    // The search starts at a line feed, which is why the first line is left out. The letter after
    // '[' keeps a continuation line such as "[0]" from passing for a header. The result is the
    // index of the line feed, so cutting there drops the header.
    for (size_t line = piece.find('\n'); line != std::string::npos; line = piece.find('\n', line + 1)) {
        size_t at = line + 1;
        while (at < piece.size() && (piece[at] == ' ' || piece[at] == '\t' || piece[at] == '\r'))
            ++at;
        if (at + 1 < piece.size() && piece[at] == '[' &&
            ((piece[at + 1] >= 'A' && piece[at + 1] <= 'Z') || (piece[at + 1] >= 'a' && piece[at + 1] <= 'z')))
            return line;
    }
    return std::string::npos;
}

// The collected text through the compound expansion and the lowering.
char* finishSection(ShaderTranslator& translator, const std::string& joined) {
    // The order matters: the expansion splits at ';', and the lowering turns each ';' into a line
    // feed.
    char* expanded = shtExpandCompoundAssign(translator, joined.c_str());
    char* lowered = shtLowerConditionals(translator, expanded);
    std::free(expanded);
    return lowered;
}

// "if(" where a statement or body begins: not inside a name such as "modif(".
bool isIfAt(const std::string& text, size_t at) {
    if (text.compare(at, 3, "if(") != 0)
        return false;
    // The ')' admits an if that is the bare body of another, as in "if(a>0)if(b>0)". An if after
    // "else" fails this test, so shtRewriteElse checks for it separately.
    return at == 0 || text[at - 1] == ';' || text[at - 1] == '{' || text[at - 1] == '}' || text[at - 1] == ')';
}

// Index of the ')' closing the first '(' at or after from; npos when it never closes.
size_t closingParenthesis(const std::string& text, size_t from) {
    // In "if((a)>0)x" the depth goes 1, 2, 1, 0 and the result is 8, the outer parenthesis.
    int32_t depth = 0;
    for (size_t at = from; at < text.size(); ++at) {
        if (text[at] == '(')
            ++depth;
        else if (text[at] == ')' && --depth == 0)
            return at;
    }
    return std::string::npos;
}

// at may equal the text's size, but beyond it compare throws std::out_of_range.
bool sectionsStartsWith(const std::string& text, size_t at, const char* prefix) {
    return text.compare(at, std::strlen(prefix), prefix) == 0;
}

// A leading sign counts as well, so the right side "-b" is put in parentheses.
bool hasArithmetic(const std::string& text) { return text.find_first_of("+-*/") != std::string::npos; }

} // namespace

// Reads statements up to the next header or the end of the text. Null means a statement lost its
// ';'; the cursor is then back at that statement's start.
char* shtCollectSectionStatements(ShaderTranslator& translator, const char* text, int32_t& cursor) {
    std::string joined;
    for (;;) {
        const int32_t start = cursor;
        const char* statement = txtNextStatement(text, cursor);
        // Null: the rest holds no ';', or the statement is over 256 characters.
        const std::string raw = statement != nullptr ? std::string(statement)
                                                     : std::string(text + start, size_t(cursor - start));
        const std::string piece = stripped(raw);
        if (piece.empty() && statement == nullptr) {
            cursor = start;
            break;
        }
        // The header is left unread for the caller.
        if (!piece.empty() && piece[0] == '[') {
            cursor = start;
            break;
        }
        // Searched in raw, not in the stripped piece, because the offset is added to start to
        // place the cursor in the text.
        const size_t header = headerLineIn(raw);
        const std::string beforeHeader = stripped(raw.substr(0, header));
        // For "}" on one line and "[NEXT]" on the following one, "}" is kept and the cursor stops
        // at the line feed before the header.
        if ((statement == nullptr || header != std::string::npos) &&
            beforeHeader.find_first_not_of('}') == std::string::npos) {
            // Closing braces need no ';': the section ends after them.
            joined += beforeHeader;
            cursor = header != std::string::npos ? start + int32_t(header) : start + int32_t(raw.size());
            break;
        }
        // A statement that runs into a header or into the end has lost its ';'. For "a=b", a line
        // feed and "[NEXT]", the error names "a=b".
        if (statement == nullptr || header != std::string::npos) {
            shtFailSyntax(translator, beforeHeader.c_str());
            cursor = start;
            return nullptr;
        }
        joined += piece;
        joined += ';';
    }
    return finishSection(translator, joined);
}

// Reads smaller pieces than the section collector, ending at a ';' or a line end, so that braces
// can be counted and an error can name its function.
char* shtCollectFunctionBodies(ShaderTranslator& translator, const char* text, int32_t& cursor) {
    std::string joined;
    int32_t depth = 0;
    for (;;) {
        const int32_t start = cursor;
        const char* statement = txtNextStatementInLine(text, cursor);
        if (statement == nullptr && cursor == start)
            break; // end of the text
        // Null otherwise: the rest holds neither ';' nor a line end, or the piece is over 256 characters.
        const std::string raw = statement != nullptr ? std::string(statement)
                                                     : std::string(text + start, size_t(cursor - start));
        const std::string piece = stripped(raw);
        if (!piece.empty() && piece[0] == '[') {
            cursor = start;
            break;
        }
        // The piece limit is checked here because an over-long piece and an unfinished last one
        // both come back as null.
        if (raw.size() > size_t(TXT_PIECE_MAX)) {
            shtFailSyntax(translator, piece.c_str());
            return nullptr;
        }
        const size_t open = raw.find('{');
        if (open != std::string::npos) {
            // Stored before anything is wrong: if the braces do not balance, errorText already
            // names the function. Inner braces, at depth 1 or more, leave it alone.
            if (depth == 0)
                shtCopyText(translator.errorText, shtFunctionNameOfHead(text, start + int32_t(open)));
            ++depth;
        }
        if (raw.find('}') != std::string::npos) {
            // An inner "}" may stand alone, but the one that brings the depth to 0 needs a ';' in
            // the same piece: "};" passes, "}" and a line end does not.
            if (depth == 0 || (--depth == 0 && raw.find(';') == std::string::npos))
                return nullptr; // braces error: a function must end with "};"
        }
        joined += piece;
        if (statement == nullptr)
            break;
    }
    if (depth > 0) {
        translator.errorFlags[errorSyntax] = 1; // errorText names the function left open
        return nullptr;
    }
    // Whatever follows the last ';' is an unfinished statement; for "...};foo" the error gets
    // "foo".
    const size_t lastEnd = joined.rfind(';');
    const size_t tail = lastEnd == std::string::npos ? 0 : lastEnd + 1;
    if (tail < joined.size()) {
        shtFailSyntax(translator, joined.c_str() + tail);
        return nullptr;
    }
    return finishSection(translator, joined);
}

// Rewrites "a+=b;" as "a=a+b;", statement by statement, and copies the rest. A null text counts as
// empty.
char* shtExpandCompoundAssign(ShaderTranslator& translator, const char* text) {
    const std::string source = text != nullptr ? text : "";
    std::string out;
    out.reserve(source.size() + source.size() / 4);
    size_t begin = 0;
    while (begin < source.size()) {
        size_t end = source.find(';', begin);
        if (end == std::string::npos)
            end = source.size();
        const std::string statement = source.substr(begin, end - begin);
        const bool terminated = end < source.size();
        begin = end + 1;
        if (!terminated) { // closing braces after the last statement
            out += statement;
            break;
        }
        const bool compound = statement.find("+=") != std::string::npos || statement.find("-=") != std::string::npos ||
                              statement.find("*=") != std::string::npos || statement.find("/=") != std::string::npos;
        if (statement.size() < 2 || !compound) {
            out += statement;
            out += ';';
            continue;
        }
        // Marks how much of the statement has already been copied to out; the steps below move it
        // past the condition, the else and the braces until the assignment is left.
        size_t at = 0;
        size_t condition = statement.find("if(");
        while (condition != std::string::npos && !isIfAt(statement, condition))
            condition = statement.find("if(", condition + 1);
        if (condition != std::string::npos) {
            const size_t close = closingParenthesis(statement, 0);
            // The broken statement is dropped and the loop goes on; the flag, not the result,
            // tells of the error.
            if (close == std::string::npos) {
                translator.errorFlags[errorCondition] = 1;
                shtCopyText(translator.errorText, statement.c_str());
                continue;
            }
            at = close + 1;
            if (at < statement.size() && statement[at] == '{')
                ++at;
            out += statement.substr(0, at);
        }
        // The forms with a brace come first so that the brace is copied with its else.
        for (const char* prefix : {"}else{", "}else", "else{", "else"})
            if (sectionsStartsWith(statement, at, prefix)) {
                out += prefix;
                at += std::strlen(prefix);
                break;
            }
        // Braces before the assignment (a function head, a block closed on the same statement) stay.
        const size_t firstOp = statement.find_first_of("+-*/", at);
        // Looks for the last brace before the first operator. In "floatf(floata){a*=2" that is the
        // '{', so the head is copied and "a*=2" remains.
        const size_t brace = statement.find_last_of("{}", firstOp == std::string::npos ? std::string::npos : firstOp);
        if (brace != std::string::npos && brace >= at) {
            out.append(statement, at, brace + 1 - at);
            at = brace + 1;
        }
        const std::string assignment = stripped(statement.substr(at));
        size_t op = std::string::npos;
        for (const char* candidate : {"*=", "/=", "+=", "-="}) {
            op = assignment.find(candidate);
            if (op != std::string::npos)
                break;
        }
        // The operator lay in the part already copied, so the remainder needs no expansion.
        if (op == std::string::npos) {
            out += assignment;
            out += ';';
            continue;
        }
        const std::string left = assignment.substr(0, op);
        const std::string right = assignment.substr(op + 2);
        const char sign = assignment[op];
        // Parentheses keep the right side together: "a*=b+c" becomes "a=a*(b+c)" and "a-=b-c"
        // becomes "a=a-(b-c)". After '+' they would change nothing, so "a+=b-c" becomes "a=a+b-c".
        const bool enclose = sign != '+' && hasArithmetic(right);
        out += left + "=" + left + sign + (enclose ? "(" + right + ")" : right) + ";";
    }
    return ownedCopy(out);
}

// Gives bare branches their braces, so that the lowering can rely on a '{' after a condition.
// "if(a>0)b=1;elsec=2;" becomes "if(a>0){b=1;}else{c=2;}".
char* shtRewriteElse(const char* text) {
    const std::string source = text != nullptr ? text : "";
    std::string out;
    out.reserve(source.size() + source.size() / 4);
    // True while a '{' added here still waits for its '}', which the next ';' brings.
    bool pendingClose = false;
    for (size_t at = 0; at < source.size();) {
        if (isIfAt(source, at) || (sectionsStartsWith(source, at, "if(") && at >= 4 && source.compare(at - 4, 4, "else") == 0)) {
            const size_t close = closingParenthesis(source, at);
            // Such a condition is copied unchanged, character by character, and left for
            // shtLowerConditionals to judge.
            if (close == std::string::npos || close + 1 - at > size_t(TXT_PIECE_MAX)) {
                out += source[at++];
                continue;
            }
            out.append(source, at, close + 1 - at);
            out += '{';
            at = close + 1;
            if (at < source.size() && source[at] == '{')
                ++at;
            else
                pendingClose = true;
        } else if (source[at] == ';') {
            out += ';';
            if (pendingClose)
                out += '}';
            pendingClose = false;
            ++at;
        } else if (sectionsStartsWith(source, at, "}else{")) {
            // The longer forms are tested before the shorter ones; if "}else" came first, the
            // script's own '{' would follow the added one.
            out += "}else{";
            at += 6;
        } else if (sectionsStartsWith(source, at, "}else")) {
            // Completed like a plain else: its body is the next statement alone.
            out += "}else{";
            pendingClose = true;
            at += 5;
        } else if (sectionsStartsWith(source, at, "else{")) {
            // Still pending here when the then part was empty: "if(a>0)else{" becomes
            // "if(a>0){}else{".
            if (pendingClose)
                out += '}';
            out += "else{";
            pendingClose = false;
            at += 5;
        } else if (sectionsStartsWith(source, at, "else")) {
            if (pendingClose)
                out += '}';
            out += "else{";
            pendingClose = true;
            at += 4;
        } else {
            out += source[at++];
        }
    }
    return ownedCopy(out);
}

namespace {

void failCondition(ShaderTranslator& translator, const std::string& text) {
    translator.errorFlags[errorCondition] = 1;
    shtCopyText(translator.errorText, text.c_str());
}

} // namespace

// Turns "if(a>0){b=1;}else{b=2;}" into the lines "#if(a>0)", "b=1", "#else", "b=2" and "#endif".
// Null means a condition was refused or a syntax error had already been flagged.
char* shtLowerConditionals(ShaderTranslator& translator, const char* text) {
    const std::string original = text != nullptr ? text : "";
    // Must run before the rewriting, which would split "elseif(" into an else block with an if
    // inside. The error text ends before the next ';' or '{'.
    const size_t chain = original.find("elseif(");
    if (chain != std::string::npos) {
        const size_t stop = original.find_first_of(";{", chain);
        failCondition(translator, original.substr(chain, stop == std::string::npos ? std::string::npos : stop - chain));
        return nullptr;
    }
    char* rewritten = shtRewriteElse(original.c_str());
    const std::string source = rewritten != nullptr ? rewritten : "";
    std::free(rewritten);
    std::string out;
    out.reserve(source.size() + source.size() / 2);
    // Counts the #if lines not yet closed. While it is above 0 a '}' becomes #endif; at 0 it
    // belongs to something else, such as a function body, and is kept.
    int32_t open = 0;
    for (size_t at = 0; at < source.size();) {
        if (isIfAt(source, at) || (sectionsStartsWith(source, at, "if(") && at >= 5 && source.compare(at - 5, 5, "else{") == 0)) {
            const size_t start = at;
            out += "#if";
            at += 2;
            bool comparison = false;
            bool stopped = false;
            int32_t depth = 0;
            while (at < source.size() && source[at] != '{') {
                const char c = source[at++];
                out += c;
                // A condition must hold a comparison: "if(a)" is refused, while "if(a!=0)" passes
                // through its '='.
                if (c == '<' || c == '=' || c == '>')
                    comparison = true;
                else if (c == '(')
                    ++depth;
                else if (c == ')')
                    --depth;
                else if (c == ';') {
                    stopped = true;
                    break;
                }
            }
            if (stopped || !comparison || depth > 0) {
                failCondition(translator, source.substr(start, at - start));
                return nullptr;
            }
            // A preprocessor directive runs to the end of its line, so the body has to start on a
            // new one.
            out += '\n';
            if (at < source.size())
                ++at; // the '{'
            ++open;
        } else if (sectionsStartsWith(source, at, "}else{")) {
            out += "#else\n";
            at += 6;
        } else if (source[at] == '}') {
            if (open > 0) {
                out += "#endif\n";
                --open;
            } else {
                out += '}';
            }
            ++at;
        } else if (source[at] == ';') {
            out += '\n';
            ++at;
        } else {
            out += source[at++];
        }
    }
    // An if left without its '}' would leave an #if without #endif; the whole text is reported
    // because the place is not known.
    if (open > 0) {
        failCondition(translator, original);
        return nullptr;
    }
    if (translator.errorFlags[errorSyntax] != 0)
        return nullptr;
    return ownedCopy(out);
}

// Files one statement of a branch under a label; a non-zero part is the then branch, zero the else
// branch. A statement with neither a jump word nor a '=' is ignored, and the result is still true.
bool shtRewriteJumpLabels(const char* statement, LabelList& labels, int32_t part) {
    const std::string text = statement != nullptr ? statement : "";
    struct Jump {
        const char* word;
        const char* prefix;
        int32_t JumpLabel::*mark;
    };
    static constexpr Jump JUMPS[] = {
        {"break", "bk%d", &JumpLabel::breakMark},
        {"continue", "co%d", &JumpLabel::continueMark},
        {"discard", "di%d", &JumpLabel::discardMark},
    };
    for (const Jump& jump : JUMPS) {
        if (text.find(jump.word) == std::string::npos)
            continue;
        char name[32];
        // The current label count makes the name: with two labels in the list, a break is filed as
        // "bk2".
        std::snprintf(name, sizeof name, jump.prefix, labels.count);
        JumpLabel& label = shtFindOrAddName(labels, name)->value;
        label.*jump.mark = 1;
        label.inThenPart = part;
        return true;
    }
    const std::string assignment = stripped(text);
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos)
        return true;
    JumpLabel& label = shtFindOrAddName(labels, assignment.substr(0, equals).c_str())->value;
    // Both branches share one label per variable: "a=b" in the then part and "a=c" in the else
    // part fill thenValue "b" and elseValue "c". A second assignment in the same part replaces the
    // first, whose text is freed.
    char*& value = part != 0 ? label.thenValue : label.elseValue;
    std::free(value);
    value = shader_text::ownedCopy(assignment.substr(equals + 1));
    label.inThenPart = part;
    return true;
}
