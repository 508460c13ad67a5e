/*
 * Compiles the body of one script function from its source stream into an array of coded lines.
 * readStatement cuts the stream into statements and notes where each began. The main loop in run
 * cleans each piece, and a handler chosen by its first keyword or its form appends lines to the
 * program's line table. Open bodies live on a block stack, and closing a block writes its end
 * line. Handlers that must look at a statement again rewind the stream to the noted start. At the
 * function's own closing brace, finish moves the lines to the function.
 */
#include "script/compile/function_body.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "script/compile/compile_errors.h"
#include "script/compile/declarations.h"
#include "script/compile/name_lookups.h"
#include "script/compile/parameter_lists.h"
#include "script/compile/program_completion.h"
#include "script/compile/source_stream.h"
#include "script/compile/text_scanners.h"
#include "script/compile/top_level_compile.h"
#include "script/script_program.h"
#include "script/script_records.h"

const char* const StatementCodeNames[STATEMENT_CODE_COUNT] = {
    "",
    "TYPE_OPERATION",
    "TYPE_CONDITION",
    "TYPE_RETOUR",
    "TYPE_ACTION",
    "TYPE_FINCONDITION",
    "TYPE_FOR",
    "TYPE_NEXT",
    "TYPE_SWITCH",
    "TYPE_BREAK",
    "TYPE_CASE",
    "TYPE_ENDSWITCH",
    "TYPE_ELSE",
    "TYPE_WHILE",
    "TYPE_ENDWHILE",
    "TYPE_NEXTFAST",
    "TYPE_OPGENERATED",
    "TYPE_CONDITIONQ",
    "TYPE_CONDITIONQF",
    "TYPE_ENDWHILEQ",
    "TYPE_ENDWHILEQF",
    "TYPE_WHILEQ",
    "TYPE_WHILEQF",
    "TYPE_FORFAST",
    "TYPE_MERGED",
    "TYPE_CONDITIONCODE",
    "TYPE_ACTIONREC",
    "TYPE_ACTIONCODE",
    "TYPE_ACTIONCODEVOID",
    "TYPE_ACTIONCODELINK",
    "TYPE_OPERATIONOLD",
    "TYPE_FORFASTFIXED",
    "TYPE_NEXTFASTFIXED",
    "TYPE_RUNNABLE",
    "TYPE_VECINIT",
    "TYPE_OPERATIONCHST",
    "TYPE_OPERATIONTABST",
};

namespace {

constexpr const char* SYNTAX_ERROR = "syntax error...";
constexpr const char* NESTING_ERROR = "too many nested blocks...";
// Characters that may stand right before the function's name for `name(` to count as a call to
// itself. For a function `f`, `a=f(1)` matches through the `=`, while `buf(1)` does not, as `u` is
// not in the set.
constexpr const char* SELF_CALL_SET = "=+-/*%|^<>!\t() ";
constexpr const char* SELF_CALL_SET_ASSIGN = "=+-/*%|^<>!\t()~ ";

// Kind of a bare `{ }` block: it closes without a line.
constexpr int32_t BLOCK_PLAIN = -1;

struct BodyBlock {
    int32_t kind = 0;         // the code of the line that closes it
    std::string text;         // loop variable or condition copy
    bool single = false;      // body without braces
    bool elseIf = false;      // else part holding an `if` as its body
    bool awaitsBrace = false; // a switch whose `{` comes as a statement of its own
    // Indexes into the program's line table. The jump target of a BREAK is not known until its
    // block ends, so the lines wait here until closeBlock fills them in.
    std::vector<int32_t> breaks;  // BREAK lines that leave this block
};

// Position of the first `c` outside double-quoted and apostrophe-quoted literals, -1 when none.
int32_t bodyIndexOutsideLiterals(const char* text, char c)
{
    bool inDouble = false;
    bool inApostrophe = false;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const char t = text[i];
        if (t == '\\' && text[i + 1] != '\0') {
            ++i;
            continue;
        }
        if (t == '"' && !inApostrophe) {
            inDouble = !inDouble;
        } else if (t == '\'' && !inDouble) {
            inApostrophe = !inApostrophe;
        } else if (t == c && !inDouble && !inApostrophe) {
            return i;
        }
    }
    return -1;
}

// Position of the first `}` outside literals that no `{` before it in the same text opens (a
// brace list such as `= {1, 2}` is not a block end), -1 when none.
int32_t closingBraceIndex(const char* text)
{
    int32_t depth = 0;
    bool inDouble = false;
    bool inApostrophe = false;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const char t = text[i];
        if (t == '\\' && text[i + 1] != '\0') {
            ++i;
            continue;
        }
        if (t == '"' && !inApostrophe) {
            inDouble = !inDouble;
        } else if (t == '\'' && !inDouble) {
            inApostrophe = !inApostrophe;
        } else if (!inDouble && !inApostrophe) {
            if (t == '{') {
                ++depth;
            } else if (t == '}') {
                // At depth 0 no earlier `{` is left to pair with. In `a = {1, 2}; }` the first `}`
                // brings the depth from 1 back to 0 and is passed over; the last one is found
                // here.
                if (depth == 0) {
                    return i;
                }
                --depth;
            }
        }
    }
    return -1;
}

// Cuts the comments of a statement: a `#` or `//` outside literals up to its line end (a statement
// that spans lines keeps the text of its later lines).
void bodyCutComment(char* text)
{
    bool inDouble = false;
    bool inApostrophe = false;
    int32_t out = 0;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const char t = text[i];
        if (t == '\\' && text[i + 1] != '\0') {
            text[out++] = t;
            text[out++] = text[++i];
            continue;
        }
        if (t == '"' && !inApostrophe) {
            inDouble = !inDouble;
        } else if (t == '\'' && !inDouble) {
            inApostrophe = !inApostrophe;
        } else if (!inDouble && !inApostrophe && (t == '#' || (t == '/' && text[i + 1] == '/'))) {
            // Stops on the last character of the comment, so the loop's ++i lands on the line end,
            // which is copied. A call spread over lines thus keeps the arguments after a comment.
            while (text[i + 1] != '\0' && text[i + 1] != '\r' && text[i + 1] != '\n') {
                ++i;
            }
            continue;
        }
        text[out++] = t;
    }
    text[out] = '\0';
}

// Character literals outside strings become their unsigned byte codes.
void replaceCharacterLiterals(char* text, int32_t capacity)
{
    std::string out;
    bool inDouble = false;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const char t = text[i];
        if (t == '\\' && text[i + 1] == '"') {
            out += t;
            out += text[++i];
            continue;
        }
        if (t == '"') {
            inDouble = !inDouble;
        } else if (!inDouble && t == '\'' && text[i + 1] != '\0' && text[i + 2] == '\'') {
            // A literal is three characters and its code at most three digits, so the text never
            // grows: `'A'` becomes 65. `'('` becomes 40 and no longer looks like structure to the
            // steps that follow. The unsigned cast keeps bytes above 127 from turning into
            // negative numbers.
            out += std::to_string(static_cast<unsigned char>(text[i + 1]));
            i += 2;
            continue;
        }
        out += t;
    }
    const size_t length = out.size() < static_cast<size_t>(capacity - 1) ? out.size() : static_cast<size_t>(capacity - 1);
    std::memcpy(text, out.c_str(), length);
    text[length] = '\0';
}

// The text between the first `(` outside literals and its matching `)`; false when absent.
bool textInParentheses(const char* text, std::string& inside)
{
    const int32_t open = bodyIndexOutsideLiterals(text, '(');
    if (open < 0) {
        return false;
    }
    int32_t depth = 0;
    bool inDouble = false;
    bool inApostrophe = false;
    // The scan starts on the opening parenthesis itself, which makes the depth 1, so it is 0 again
    // just at the partner. `if (f(a) > 0)` gives `f(a) > 0`.
    for (int32_t i = open; text[i] != '\0'; ++i) {
        const char t = text[i];
        if (t == '\\' && text[i + 1] != '\0') {
            ++i;
            continue;
        }
        if (t == '"' && !inApostrophe) {
            inDouble = !inDouble;
        } else if (t == '\'' && !inDouble) {
            inApostrophe = !inApostrophe;
        } else if (!inDouble && !inApostrophe) {
            if (t == '(') {
                ++depth;
            } else if (t == ')' && --depth == 0) {
                inside.assign(text + open + 1, static_cast<size_t>(i - open - 1));
                return true;
            }
        }
    }
    return false;
}

std::string bodyWithoutBlanks(TextScratch* ctx, const std::string& text)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    srcStripBlanks(ctx, buffer.data());
    return std::string(buffer.data());
}

// Position of `word` as a whole word outside literals, -1 when absent.
int32_t indexOfKeyword(const char* text, const char* word)
{
    const size_t length = std::strlen(word);
    bool inDouble = false;
    bool inApostrophe = false;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const char t = text[i];
        if (t == '\\' && text[i + 1] != '\0') {
            ++i;
            continue;
        }
        if (t == '"' && !inApostrophe) {
            inDouble = !inDouble;
            continue;
        }
        if (t == '\'' && !inDouble) {
            inApostrophe = !inApostrophe;
            continue;
        }
        if (inDouble || inApostrophe || std::strncmp(text + i, word, length) != 0) {
            continue;
        }
        // Both neighbours must be non-word characters, so `if` is not found in `notify`. At i == 0
        // there is no character before to look at.
        if ((i == 0 || !srcIsWordChar(text[i - 1])) && !srcIsWordChar(text[i + static_cast<int32_t>(length)])) {
            return i;
        }
    }
    return -1;
}

// The text with everything inside parentheses (outside string literals) left out.
std::string outsideParentheses(const char* text)
{
    std::string out;
    int32_t depth = 0;
    bool inDouble = false;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const char t = text[i];
        if (t == '"' && depth == 0) {
            inDouble = !inDouble;
        }
        if (!inDouble && t == '(') {
            ++depth;
            continue;
        }
        if (!inDouble && t == ')' && depth > 0) {
            --depth;
            continue;
        }
        // Text at any depth of parentheses is dropped along with them: `f(a == 1);` leaves `f;`.
        // compileStatement uses this to look for an assignment operator outside a call's
        // arguments.
        if (depth == 0) {
            out += t;
        }
    }
    return out;
}

// Position of a "<<=" or ">>=" outside literals, -1 when none.
int32_t shiftAssignmentAt(const char* text)
{
    bool inDouble = false;
    bool inApostrophe = false;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const char t = text[i];
        if (t == '\\' && text[i + 1] != '\0') {
            ++i;
        } else if (t == '"' && !inApostrophe) {
            inDouble = !inDouble;
        } else if (t == '\'' && !inDouble) {
            inApostrophe = !inApostrophe;
        } else if (!inDouble && !inApostrophe && (t == '<' || t == '>') && text[i + 1] == t && text[i + 2] == '=') {
            return i;
        }
    }
    return -1;
}

bool isBlankStatement(const char* text)
{
    for (; *text != '\0'; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') {
            return false;
        }
    }
    return true;
}

// Holds the state of one compile: the open blocks, the statement in hand and the text read ahead.
// Handlers return false to stop the whole compile and true to go on with the next statement, in
// some cases also after a reported error. The function, stream and program are borrowed, not freed
// here.
class BodyCompiler {
public:
    BodyCompiler(CompiledFunction* function, SourceStream* stream)
        : function_(function), stream_(stream), program_(function->program),
          ctx_(function->scratch.work1 != nullptr ? &function->scratch : &function->program->scratch)
    {
    }

    bool run(const char* parameterText);

private:
    bool compileStatement();
    bool push(int32_t kind, const std::string& text, bool single, bool elseIf = false);
    void closeBlock();
    void closeSingleBlocks();
    bool closeBlocksAtBrace();
    bool openPlainBlock();
    bool openBody(bool isElse);
    void selfCallTest(const char* text, const char* set);
    void finish();

    bool doSwitch();
    bool doCase();
    bool doBreak();
    bool doFor();
    bool doWhile();
    bool doElse();
    bool doIf();
    bool doReturn();
    bool doCall();
    bool doAssignment();
    bool doStructVariable();

    CompiledFunction* function_;
    SourceStream* stream_;
    ScriptProgram* program_;
    TextScratch* ctx_;
    std::vector<BodyBlock> blocks_{1};  // index 0 unused: blocks live at depth 1..31
    int32_t depth_ = 0;
    char text_[STATEMENT_SIZE] = {};
    // The last statement handled. At depth 0 a closing brace in it ends the function, so a handler
    // that has already used up the brace must clear it.
    std::string previous_;
    // Statement text a handler has already read. The main loop takes it before reading the stream
    // again; hasPending_ is kept apart because this text may be empty.
    std::string pending_;
    bool hasPending_ = false;
    std::vector<uint8_t> elseIfEnd_;  // per line: the FINCONDITION closes an else-if part
    int32_t previousLineCount_ = 0;   // lines the function held before this compile
};

// A stack entry is used again after its block has closed, so every field is set here, the break
// list included. At the depth limit nothing is pushed, and the false result ends the compile.
bool BodyCompiler::push(int32_t kind, const std::string& text, bool single, bool elseIf)
{
    if (depth_ >= BLOCK_DEPTH_LIMIT) {
        reportCompileError(NESTING_ERROR, text_);
        return false;
    }
    ++depth_;
    if (static_cast<int32_t>(blocks_.size()) <= depth_) {
        blocks_.resize(static_cast<size_t>(depth_) + 1);
    }
    // Taken after the resize, which may move the entries and would leave an earlier reference
    // dangling.
    BodyBlock& block = blocks_[static_cast<size_t>(depth_)];
    block.kind = kind;
    block.text = text;
    block.single = single;
    block.elseIf = elseIf;
    block.awaitsBrace = false;
    block.breaks.clear();
    return true;
}

// Writes the end line of the innermost block and takes the block off the stack; depth_ must be at
// least 1. For an if or else part the line also notes whether the body had braces, which doElse
// reads later.
void BodyCompiler::closeBlock()
{
    BodyBlock& block = blocks_[static_cast<size_t>(depth_)];
    int32_t line = -1;
    switch (block.kind) {
    case BLOCK_PLAIN:
        break;
    case TYPE_NEXT:
        line = addSourceLine(function_, TYPE_NEXT, nullptr, block.text.c_str(), nullptr);
        break;
    case TYPE_ENDWHILE:
        line = addSourceLine(function_, TYPE_ENDWHILE, nullptr, block.text.c_str(), nullptr);
        break;
    case TYPE_ENDSWITCH:
        line = addSourceLine(function_, TYPE_ENDSWITCH, nullptr, nullptr, nullptr);
        break;
    default:
        line = addSourceLine(function_, TYPE_FINCONDITION, nullptr, nullptr, nullptr);
        if (line >= 0) {
            program_->lineTable[line].depth = static_cast<uint8_t>(depth_);
            program_->lineTable[line].singleStatement = block.single ? 1 : 0;
            if (static_cast<int32_t>(elseIfEnd_.size()) <= line) {
                elseIfEnd_.resize(static_cast<size_t>(line) + 1, 0);
            }
            elseIfEnd_[static_cast<size_t>(line)] = block.elseIf ? 1 : 0;
        }
        break;
    }
    if (line >= 0) {
        for (int32_t b : block.breaks) {
            program_->lineTable[b].jumpTarget = line;
            program_->lineTable[b].depth = static_cast<uint8_t>(depth_);
        }
    }
    block.breaks.clear();
    --depth_;
}

// A finished statement also ends the brace-less bodies it stands in, from the inside out: after
// `if (a) if (b) go();` both ifs close. The walk stops at the first block that is not single.
// Handlers must write their own line before calling this.
void BodyCompiler::closeSingleBlocks()
{
    while (depth_ >= 1 && blocks_[static_cast<size_t>(depth_)].single) {
        closeBlock();
    }
}

// Sets recursive when the text calls the function being compiled; finish then prepares the
// recursion copies. The search goes on after a rejected match: for a function `f`, `buf(f(1))` has
// the real call further on.
void BodyCompiler::selfCallTest(const char* text, const char* set)
{
    if (function_->name == nullptr || function_->name[0] == '\0') {
        return;
    }
    const std::string call = std::string(function_->name) + "(";
    for (const char* at = std::strstr(text, call.c_str()); at != nullptr; at = std::strstr(at + 1, call.c_str())) {
        if (at == text || std::strchr(set, at[-1]) != nullptr) {
            function_->recursive = 1;
            return;
        }
    }
}

// Moves past the rest of a statement: to just after its `;`, or to its line end, outside
// parentheses and double quotes.
void skipStatementRest(SourceStream* stream)
{
    int32_t parens = 0;
    bool inDouble = false;
    while (stream->readPos < stream->size) {
        const char c = stream->data[stream->readPos];
        if ((c == '\r' || c == '\n') && parens <= 0) {
            return;
        }
        readStreamChar(stream);
        if (c == '"') {
            inDouble = !inDouble;
        } else if (!inDouble) {
            parens += c == '(' ? 1 : c == ')' ? -1 : 0;
            if (c == ';' && parens <= 0) {
                return;
            }
        }
    }
}

// Moves the stream from the statement's start past its first `}` that closes a block.
void moveAfterClosingBrace(SourceStream* stream)
{
    // readStatement may have gone past the brace, as in `} else {`, so the scan starts again from
    // the statement's first character. The line counter goes back with the position, or the lines
    // in between would be counted twice.
    stream->readPos = stream->lineStartPos;
    stream->lineCounter = stream->lineStartLine;
    int32_t depth = 0;
    bool inDouble = false;
    bool inApostrophe = false;
    while (stream->readPos < stream->size) {
        const char t = readStreamChar(stream);
        if (t == '\\' && stream->readPos < stream->size) {
            readStreamChar(stream);
            continue;
        }
        if (t == '"' && !inApostrophe) {
            inDouble = !inDouble;
        } else if (t == '\'' && !inDouble) {
            inApostrophe = !inApostrophe;
        } else if (!inDouble && !inApostrophe) {
            if (t == '{') {
                ++depth;
            } else if (t == '}') {
                if (depth == 0) {
                    return;
                }
                --depth;
            }
        }
    }
}

// Called right after push, because it sets the body form on the innermost block. It moves from the
// head to the body and leaves the body's first statement in pending_. That read also makes the
// body's start the new place to rewind to. If nothing follows the head, the compile ends.
bool BodyCompiler::openBody(bool isElse)
{
    BodyBlock& block = blocks_[static_cast<size_t>(depth_)];
    const int32_t single = isSingleStatementBody(stream_, isElse);
    if (single < 0) {
        reportCompileError(SYNTAX_ERROR, text_);
        return false;
    }
    if (isElse) {
        skipElseKeyword(stream_);
    } else {
        skipConditionHeader(stream_);
    }
    block.single = single == 1;
    if (single == 0) {
        // Past the body's opening brace, the first thing after the head.
        while (readStreamChar(stream_) != '{') {
        }
    }
    char next[STATEMENT_SIZE];
    next[0] = '\0';
    readStatement(stream_, ';', next, STATEMENT_SIZE);
    pending_ = next;
    hasPending_ = true;
    return true;
}

// A bare `{` opens a block of its own: its statements compile as if it were not there, and its
// `}` closes it without ending the function.
bool BodyCompiler::openPlainBlock()
{
    if (depth_ >= BLOCK_DEPTH_LIMIT) {
        reportCompileError(NESTING_ERROR, text_);
        return false;
    }
    ++depth_;
    if (static_cast<int32_t>(blocks_.size()) <= depth_) {
        blocks_.resize(static_cast<size_t>(depth_) + 1);
    }
    BodyBlock& block = blocks_[static_cast<size_t>(depth_)];
    block = BodyBlock{};
    block.kind = BLOCK_PLAIN;
    // The statement began at lineStartPos: go on from just after its brace.
    stream_->readPos = stream_->lineStartPos;
    stream_->lineCounter = stream_->lineStartLine;
    bool inDouble = false;
    while (stream_->readPos < stream_->size) {
        const char c = readStreamChar(stream_);
        if (c == '"') {
            inDouble = !inDouble;
        } else if (c == '{' && !inDouble) {
            break;
        }
    }
    previous_.clear();
    return true;
}

// Closes a block for each `}` in hand, then reads on after the brace, since another brace or an
// `else` may follow. The text that remains may hold the brace that ends the function.
bool BodyCompiler::closeBlocksAtBrace()
{
    while (closingBraceIndex(text_) >= 0 && depth_ >= 1) {
        closeBlock();
        closeSingleBlocks();
        moveAfterClosingBrace(stream_);
        text_[0] = '\0';
        readStatement(stream_, ';', text_, STATEMENT_SIZE);
    }
    // previous_ still holds the text with the brace just used. Left there, it would end the
    // function early as soon as the depth is 0.
    previous_.clear();
    pending_ = text_;
    hasPending_ = true;
    return true;
}

bool BodyCompiler::doSwitch()
{
    std::string inside;
    if (!textInParentheses(text_, inside)) {
        reportCompileError("bad argument...", text_);
        return true;
    }
    const std::string expression = bodyWithoutBlanks(ctx_, inside);
    addSourceLine(function_, TYPE_SWITCH, nullptr, expression.c_str(), nullptr);
    const bool braceHere = bodyIndexOutsideLiterals(text_, '{') >= 0;
    if (!push(TYPE_ENDSWITCH, "", false)) {
        return false;
    }
    // With the `{` on a later line, compileStatement must take it as the switch's own. Opened as a
    // plain block instead, it would use up the closing brace and leave the switch open.
    blocks_[static_cast<size_t>(depth_)].awaitsBrace = !braceHere;
    return true;
}

bool BodyCompiler::doCase()
{
    const char* lastColon = std::strrchr(text_, ':');
    if (lastColon == nullptr) {
        reportCompileError(SYNTAX_ERROR, text_);
        return true;
    }
    // The value is found from the colon backwards, up to the nearest blank, `*` or `=`. For `case
    // 1: go();` the colon is at 6 and the blank at 4, so start is 5, the value is `1`, and `
    // go();` becomes the pending statement.
    int32_t start = 0;
    for (int32_t i = static_cast<int32_t>(lastColon - text_) - 1; i >= 0; --i) {
        if (text_[i] == ' ' || text_[i] == '\t' || text_[i] == '*' || text_[i] == '=') {
            start = i + 1;
            break;
        }
    }
    const char* firstColon = std::strchr(text_ + start, ':');
    std::string value(text_ + start, firstColon != nullptr ? static_cast<size_t>(firstColon - (text_ + start)) : 0);
    value = bodyWithoutBlanks(ctx_, value);
    addSourceLine(function_, TYPE_CASE, nullptr, value.c_str(), nullptr);
    // A statement after the label on the same line is compiled next, not dropped.
    if (firstColon != nullptr && !isBlankStatement(firstColon + 1)) {
        pending_ = firstColon + 1;
        hasPending_ = true;
    }
    return true;
}

// Ties the line to the innermost loop or switch, passing over ifs and plain blocks on the way. The
// line must be recorded before closeSingleBlocks, because in `while (a) break;` that call already
// closes the loop and fills in the target.
bool BodyCompiler::doBreak()
{
    const int32_t line = addSourceLine(function_, TYPE_BREAK, nullptr, nullptr, nullptr);
    if (line >= 0) {
        for (int32_t d = depth_; d >= 1; --d) {
            BodyBlock& block = blocks_[static_cast<size_t>(d)];
            if (block.kind == TYPE_NEXT || block.kind == TYPE_ENDWHILE || block.kind == TYPE_ENDSWITCH) {
                block.breaks.push_back(line);
                break;
            }
        }
    }
    closeSingleBlocks();
    return true;
}

// The loop variable is kept as the block's text, and closeBlock writes it on the NEXT line. push
// comes before openBody, which works on the block just opened.
bool BodyCompiler::doFor()
{
    std::string inside;
    ForHeader header;
    if (!textInParentheses(text_, inside) || !splitForHeader(ctx_, bodyWithoutBlanks(ctx_, inside).c_str(), &header)) {
        reportCompileError(SYNTAX_ERROR, text_);
        return false;
    }
    addSourceLineWithValue(function_, TYPE_FOR, header.step, header.variable, header.initial, header.condition);
    return push(TYPE_NEXT, header.variable, false) && openBody(false);
}

// The condition is written twice: on the WHILE line now, and through the block's text on the
// ENDWHILE line when the body closes.
bool BodyCompiler::doWhile()
{
    std::string inside;
    if (!textInParentheses(text_, inside)) {
        reportCompileError(SYNTAX_ERROR, text_);
        return false;
    }
    const std::string condition = bodyWithoutBlanks(ctx_, inside);
    addSourceLine(function_, TYPE_WHILE, nullptr, condition.c_str(), nullptr);
    return push(TYPE_ENDWHILE, condition, false) && openBody(false);
}

// An if is closed before its else is seen, so the else has to undo part of that: the FINCONDITION
// line becomes the ELSE line, and end lines after it are dropped and their blocks opened again.
// The last line written must therefore be a FINCONDITION, or the else has no if to belong to.
bool BodyCompiler::doElse()
{
    SourceLine* table = program_->lineTable;
    const int32_t last = function_->lineCount - 1;
    if (last < 0 || table == nullptr || table[last].type != TYPE_FINCONDITION) {
        reportCompileError("no if matching else...", text_);
        return false;
    }
    auto endsElseIf = [&](int32_t line) {
        return line < static_cast<int32_t>(elseIfEnd_.size()) && elseIfEnd_[static_cast<size_t>(line)] != 0;
    };
    // Step back over the end lines of single-statement ifs the else may belong to; the ones
    // stepped over are opened again. A braced block ends the walk: an else never reaches into it.
    int32_t current = last;
    while (current >= 1 && table[current - 1].type == TYPE_FINCONDITION && table[current].singleStatement != 0 &&
           (table[current - 1].singleStatement != 0 || endsElseIf(current))) {
        if (!push(TYPE_FINCONDITION, "", true, endsElseIf(current))) {
            return false;
        }
        --current;
    }
    table[current].type = TYPE_ELSE;
    // New end lines are written when the opened blocks close. The old strings are freed and the
    // slots zeroed, so no stale pointer stays in the table.
    for (int32_t i = current + 1; i <= last; ++i) {
        std::free(table[i].operand);
        std::free(table[i].expression);
        std::free(table[i].value);
        std::free(table[i].extra);
        std::memset(static_cast<void*>(&table[i]), 0, sizeof(SourceLine));
    }
    function_->lineCount = current + 1;

    // `else if (...) { }`: the if is the single statement of the else part, so it keeps its
    // condition also when its own body is braced.
    const int32_t elseAt = indexOfKeyword(text_, "else");
    const char* afterElse = text_ + elseAt + 4;
    const int32_t ifAt = indexOfKeyword(afterElse, "if");
    const bool elseIf = ifAt >= 0 && isBlankStatement(std::string(afterElse, static_cast<size_t>(ifAt)).c_str());
    if (!push(TYPE_FINCONDITION, "", false, elseIf)) {
        return false;
    }
    if (elseIf) {
        blocks_[static_cast<size_t>(depth_)].single = true;
        skipElseKeyword(stream_);
        char next[STATEMENT_SIZE];
        next[0] = '\0';
        // Reading from just after `else` makes the if the start of the current statement. doIf
        // needs that, as its openBody rewinds to this start to skip the condition.
        readStatement(stream_, ';', next, STATEMENT_SIZE);
        pending_ = next;
        hasPending_ = true;
        return true;
    }
    return openBody(true);
}

bool BodyCompiler::doIf()
{
    std::string inside;
    if (!textInParentheses(text_, inside)) {
        reportCompileError(SYNTAX_ERROR, text_);
        return false;
    }
    selfCallTest(inside.c_str(), SELF_CALL_SET);
    const std::string condition = bodyWithoutBlanks(ctx_, inside);
    addSourceLine(function_, TYPE_CONDITION, nullptr, condition.c_str(), nullptr);
    return push(TYPE_FINCONDITION, "", false) && openBody(false);
}

bool BodyCompiler::doReturn()
{
    if (function_->parallel) {
        reportCompileError("parallels can not return a value", text_);
        return false;
    }
    std::string statement = text_;
    // A `;` inside a string or character literal belongs to the value.
    const int32_t semicolon = srcIndexOutsideQuotes(ctx_, statement.c_str(), ';');
    if (semicolon >= 0) {
        statement.resize(static_cast<size_t>(semicolon));
    }
    const int32_t at = srcIndexOfWord(ctx_, statement.c_str(), "return");
    std::string value = at >= 0 ? statement.substr(static_cast<size_t>(at) + 6) : "";
    selfCallTest(value.c_str(), SELF_CALL_SET);
    value = bodyWithoutBlanks(ctx_, value);
    addSourceLine(function_, TYPE_RETOUR, nullptr, nullptr, value.c_str());
    closeSingleBlocks();
    return true;
}

bool BodyCompiler::doCall()
{
    if (srcIndexOutsideQuotes(ctx_, text_, ';') < 0) {
        reportLineError("missing semicolon...", text_);
        return false;
    }
    if (function_->name != nullptr && function_->name[0] != '\0' && std::strstr(text_, function_->name) != nullptr) {
        function_->recursive = 1;
    }
    addSourceLine(function_, TYPE_ACTION, nullptr, text_, nullptr);
    closeSingleBlocks();
    return true;
}

// Works on a stripped copy, so text_ stays as written for the error messages. The two sides come
// back as heap strings, and the paths that fetched them free them here.
bool BodyCompiler::doAssignment()
{
    selfCallTest(text_, SELF_CALL_SET_ASSIGN);
    std::vector<char> stripped(text_, text_ + std::strlen(text_) + 1);
    srcStripBlanks(ctx_, stripped.data());
    const int32_t op = srcAssignmentOperator(ctx_, stripped.data());
    if (op < 0 || op == OP_TILDE) {
        closeSingleBlocks();
        return true;
    }
    char* target = srcLeftOfAssignment(ctx_, stripped.data());
    const size_t targetLength = target != nullptr ? std::strlen(target) : 0;
    // An unsupported compound operator shows up here: splitting `a%=2` at its `=` leaves `a%` on
    // the left, and the last character names the operator. An empty left side gives '\0', which
    // must be ruled out before strchr, since that would find the terminator.
    const char last = targetLength > 0 ? target[targetLength - 1] : '\0';
    const int32_t shift = shiftAssignmentAt(stripped.data());
    if (shift >= 0) {
        // "a <<= 1" would split at its "<=": there is no shift assignment, said as such.
        std::free(target);
        reportCompileError(stripped[static_cast<size_t>(shift)] == '<' ? "no '<<=' operator..." : "no '>>=' operator...",
                           text_);
        closeSingleBlocks();
        return true;
    }
    if (last != '\0' && std::strchr("%&|^", last) != nullptr) {
        // The language has no "%=", "&=", "|=" or "^=": the statement is refused rather than read
        // as an assignment to a target that names nothing.
        std::free(target);
        const std::string message = last == '%' ? std::string("no '%=' operator, write a = a % b...")
                                                : std::string("no '") + last + "=' operator...";
        reportCompileError(message.c_str(), text_);
        closeSingleBlocks();
        return true;
    }
    char* value = (op == OP_INCREMENT || op == OP_DECREMENT) ? nullptr : srcRightOfAssignment(ctx_, stripped.data());
    addSourceLine(function_, TYPE_OPERATION, target, OperatorTable[op], value != nullptr ? value : "");
    std::free(target);
    std::free(value);
    closeSingleBlocks();
    return true;
}

// Declares a local of a struct type. `struct Point p[3][2];` gives the name `p`, the type `Point`
// and the counts 3 and 2: the name follows the last blank, and the type is the word before it.
bool BodyCompiler::doStructVariable()
{
    const char* semicolon = std::strrchr(text_, ';');
    if (semicolon == nullptr) {
        reportCompileError("structure definition inside function...", text_);
        return false;
    }
    const std::string line(text_, static_cast<size_t>(semicolon - text_));
    size_t nameStart = line.find_last_of(" =");
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    std::string name = line.substr(nameStart);
    if (arrayBoundGroups(name.c_str()) > 2) {
        reportLineError(ARRAY_INDICES_MESSAGE, text_);
        return false;
    }
    // A variable without an index counts as 1. When sscanf reads no number, as for `p[n]`, count
    // still holds that 1, so it is set to 0 to keep the two cases apart.
    int32_t count = 1;
    int32_t count2 = 0;
    const size_t bracket = name.find('[');
    if (bracket != std::string::npos) {
        // Two indices give a two-dimensional array, as for globals, not one read by its first index.
        const int32_t read = std::sscanf(name.c_str() + bracket, "[%d][%d]", &count, &count2);
        if (read < 1) {
            count = 0;
        }
        if (read < 2) {
            count2 = 0;
        }
        name.resize(bracket);
    }
    if (findLocalIndex(function_, name.c_str()) >= 0) {
        reportCompileError("redefinition of variable", name.c_str());
        return false;
    }
    for (int32_t i = 0; i < program_->globalCount; ++i) {
        if (program_->globals[i].name != nullptr && name == program_->globals[i].name) {
            reportCompileError("redefinition of variable (conflict)", name.c_str());
            return false;
        }
    }
    // The type name is the word before the variable name.
    std::string before = line.substr(0, nameStart);
    while (!before.empty() && (before.back() == ' ' || before.back() == '\t' || before.back() == '=')) {
        before.pop_back();
    }
    const size_t typeStart = before.find_last_of(" \t");
    const std::string type = typeStart == std::string::npos ? before : before.substr(typeStart + 1);
    if (count2 >= 1) {
        addLocalStructArray2D(function_, name.c_str(), type.c_str(), count, count2);
    } else {
        addLocalStructVariable(function_, name.c_str(), type.c_str(), count);
    }
    return true;
}

// Sends one cleaned statement to its handler. The order of the tests matters: keywords go before
// calls, as `if (a)` also has parentheses, and declarations before assignments, as a declaration
// may carry a value.
bool BodyCompiler::compileStatement()
{
    const char* t = text_;
    if (t[std::strspn(t, " \t")] == '{') {
        BodyBlock& top = blocks_[static_cast<size_t>(depth_)];
        if (depth_ >= 1 && top.awaitsBrace) {
            top.awaitsBrace = false;  // the switch's own brace
            return true;
        }
        return openPlainBlock();
    }
    // The keyword that comes first decides, so `if (a) break;` is an if and `case 1: break;` a case.
    static const char* const keywords[] = {"switch", "case", "break", "for", "while", "else", "if", "return"};
    // The index found here picks the case below, so the list, the bound 8 and the case numbers
    // must change together. For `else if (a)`, `else` is at 0 and `if` at 5, so doElse gets the
    // statement.
    int32_t first = -1;
    int32_t firstAt = -1;
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t at = indexOfKeyword(t, keywords[k]);
        if (at >= 0 && (firstAt < 0 || at < firstAt)) {
            first = k;
            firstAt = at;
        }
    }
    switch (first) {
    case 0:
        return doSwitch();
    case 1:
        return doCase();
    case 2:
        return doBreak();
    case 3:
        return doFor();
    case 4:
        return doWhile();
    case 5:
        return doElse();
    case 6:
        return doIf();
    case 7:
        return doReturn();
    default:
        break;
    }
    const int32_t op = srcAssignmentOperatorOutsideStrings(ctx_, t);
    // Comparisons inside a call's arguments do not make it an assignment.
    if (bodyIndexOutsideLiterals(t, '(') >= 0 && srcAssignmentOperatorOutsideStrings(ctx_, outsideParentheses(t).c_str()) < 0) {
        // `f(a == 1);` gets here, since only `f;` is left to search; `a = f(1);` does not, because
        // its `=` is outside the parentheses.
        return doCall();
    }
    if (isDeclarationLine(t)) {
        if (std::strstr(t, "sizeof") != nullptr) {
            reportLineError("you can not use 'sizeof' here...", t);
        } else {
            compileLocalDeclaration(ctx_, stream_, function_);
        }
        previous_.clear();
        return true;
    }
    if (op >= 0) {
        return doAssignment();
    }
    if (srcContainsWord(ctx_, t, "struct ")) {
        return doStructVariable();
    }
    // A blank piece returns without closing brace-less blocks, so the body of `if (a)` may stand
    // on the next line. An unmatched `}` that gets here is at depth 0; it writes no line, and the
    // main loop finds it in previous_.
    if (isBlankStatement(t) || bodyIndexOutsideLiterals(t, '}') >= 0 || bodyIndexOutsideLiterals(t, '{') >= 0 ||
        std::strcmp(t, ";") == 0) {
        return true;
    }
    reportLineError("definition syntax error...", t);
    return true;
}

// Moves the finished lines from the program's table to an array of the function's own, so the
// table can serve the next compile.
void BodyCompiler::finish()
{
    if (function_->lines != nullptr) {
        // A body compiled again replaces the lines it had, so lineCount always matches them.
        for (int32_t i = 0; i < previousLineCount_; ++i) {
            SourceLine& old = function_->lines[i];
            std::free(old.operand);
            std::free(old.expression);
            std::free(old.value);
            std::free(old.extra);
        }
        delete[] function_->lines;
        function_->lines = nullptr;
    }
    const int32_t count = function_->lineCount;
    if (count > 0) {
        function_->lines = new SourceLine[count]();
        for (int32_t i = 0; i < count; ++i) {
            // The copy takes over the line's string pointers, so the table slot is zeroed: each
            // string then has one owner and is not freed twice.
            function_->lines[i] = program_->lineTable[i];
            function_->lines[i].ownerFunction = function_;
            std::memset(static_cast<void*>(&program_->lineTable[i]), 0, sizeof(SourceLine));
        }
    }
    if (function_->recursive) {
        prepareRecursionCopies(function_);
    }
}

// Works in three steps: the parameters, the header up to its `{`, then the statements until the
// brace that ends the function. The stream's noted statement start must be at the header. On false
// the error has been reported and finish has not run.
bool BodyCompiler::run(const char* parameterText)
{
    if (function_->locals == nullptr) {
        function_->locals = new ScriptVariable[SCRIPT_VARIABLE_LIMIT];
        for (int32_t i = 0; i < SCRIPT_VARIABLE_LIMIT; ++i) {
            initScriptVariable(&function_->locals[i]);
        }
    }
    if (program_->lineTable == nullptr) {
        program_->lineTable = makeLineTable();
    } else {
        clearLineTable(program_);
    }
    setCompileErrorFunction(function_->name);
    if (parameterText == nullptr) {
        function_->paramCount = 0;
    } else if (bool full = false;
               !isBlankStatement(parameterText) && !compileParameterList(ctx_, function_, parameterText, &full)) {
        static_assert(SCRIPT_PARAM_COUNT == 16, "PARAMETER_LIMIT_MESSAGE names the limit");
        reportCompileError(full ? PARAMETER_LIMIT_MESSAGE : "error defining function...",
                           function_->name != nullptr ? function_->name : "");
        return false;
    }
    // Taken before lineCount starts again from 0, because finish needs the old count to free the
    // old lines.
    previousLineCount_ = function_->lines != nullptr ? function_->lineCount : 0;
    function_->lineCount = 0;

    // The header: everything up to the opening brace. The body is read from just after it, so a
    // body on the header's line (`void f() { a = 1; }`) compiles as the same text over several
    // lines does.
    stream_->readPos = stream_->lineStartPos;
    stream_->lineCounter = stream_->lineStartLine;
    char line[STATEMENT_SIZE];
    line[0] = '\0';
    while (!sourceStreamAtEnd(stream_)) {
        const int32_t lineStart = stream_->readPos;
        const int32_t lineNumber = stream_->lineCounter;
        line[0] = '\0';
        readSourceLine(stream_, line, STATEMENT_SIZE);
        if (srcHasOpenBrace(ctx_, line)) {
            const int32_t open = bodyIndexOutsideLiterals(line, '{');
            if (open >= 0) {
                // In `void f() { a = 1; }` the brace is at 9, so the body is read from offset 10
                // of the line. The line counter has to go back together with the position.
                stream_->readPos = lineStart + open + 1;
                stream_->lineCounter = lineNumber;
            }
            break;
        }
    }
    previous_.clear();

    while (true) {
        if (sourceStreamAtEnd(stream_) && !hasPending_) {
            reportCompileError(SYNTAX_ERROR, text_);
            return false;
        }
        if (depth_ == 0 && closingBraceIndex(previous_.c_str()) >= 0) {
            finish();
            return true;
        }
        if (hasPending_) {
            std::snprintf(text_, sizeof(text_), "%s", pending_.c_str());
            pending_.clear();
            hasPending_ = false;
        } else {
            setCompileErrorLine(stream_->lineCounter);
            text_[0] = '\0';
            const bool complete = readStatement(stream_, ';', text_, STATEMENT_SIZE);
            // A statement longer than the statement buffer is refused rather than cut into pieces;
            // a declaration re-reads its whole line itself.
            if (!complete && !sourceStreamAtEnd(stream_) && !isDeclarationLine(text_)) {
                // An incomplete read away from the stream's end means that readStatement met its
                // size limit. A last statement without `;` is incomplete too, but the end test
                // keeps it out of here.
                reportCompileError(TEXT_TOO_LONG_MESSAGE, text_);
                skipStatementRest(stream_);
                previous_.clear();
                continue;
            }
        }
        // Comments go first: an apostrophe in a comment would otherwise look like the start of a
        // literal to the steps below. bodyCutComment tracks literals itself, so `'#'` is not taken
        // for a comment.
        bodyCutComment(text_);
        replaceCharacterLiterals(text_, STATEMENT_SIZE);
        previous_ = text_;
        if (text_[0] != '\0') {
            const int32_t balance = srcCheckBalance(ctx_, text_);
            if (balance != 0) {
                static const char* const messages[4] = {"hooks missing ???", "quote missing ???",
                                                        "apostrophe missing ???", "bracket missing ???"};
                reportCompileError(messages[-balance - 1], "");
                return false;
            }
        }
        if (isFunctionHeader(text_)) {
            reportCompileError("brace missing ???", text_);
            return false;
        }
        // Inside a block the `}` is handled here. At depth 0 it goes on to compileStatement, and
        // the next turn of the loop ends the function.
        if (depth_ >= 1 && closingBraceIndex(text_) >= 0) {
            closeBlocksAtBrace();
            continue;
        }
        if (!compileStatement()) {
            return false;
        }
    }
}

}  // namespace

// Returns true when the statement ended at the terminator, which is kept in the text, or at a line
// end outside parentheses, which is not. False means that the stream ended or STATEMENT_SIZE
// characters were read. In `for (i = 0; i < 3; i++)` the semicolons are inside parentheses, so the
// head stays in one piece.
bool readStatement(SourceStream* stream, char terminator, char* buffer, int32_t capacity)
{
    // The place that openPlainBlock, moveAfterClosingBrace, skipConditionHeader and
    // skipElseKeyword rewind to. Each new read replaces it, so they must run before the next one.
    stream->lineStartPos = stream->readPos;
    stream->lineStartLine = stream->lineCounter;
    int32_t length = 0;
    int32_t parens = 0;
    bool inDouble = false;
    bool inApostrophe = false;
    bool inComment = false;  // a `#` or `//` comment runs to the line end and is inert text
    bool escaped = false;    // the previous character was a backslash inside a literal
    bool complete = false;
    int32_t read = 0;
    while (stream->data != nullptr && stream->readPos < stream->size) {
        if (read >= STATEMENT_SIZE) {
            break;
        }
        const char c = readStreamChar(stream);
        ++read;
        const bool open = parens > 0;
        if (c == '\r' || c == '\n') {
            // A comment ends with its line even inside parentheses, where the statement itself
            // goes on. With `\r\n` the `\r` ends the statement, and the next call returns an empty
            // one for the `\n`, which compileStatement passes over.
            inComment = false;
            if (!open) {
                complete = true;
                break;
            }
        }
        const bool quoted = inDouble || inApostrophe;
        const bool literalEscape = escaped;
        // A backslash that is itself escaped does not escape the next character: in `"\\"` the
        // second one is only text, so the quote after it closes the string.
        escaped = quoted && !literalEscape && c == '\\';
        if (inComment || literalEscape) {
            // Comment text and an escaped character never change the statement's structure.
        } else if (c == '"' && !inApostrophe) {
            inDouble = !inDouble;
        } else if (c == '\'' && !inDouble) {
            inApostrophe = !inApostrophe;
        } else if (!quoted) {
            if (c == '#' || (c == '/' && stream->readPos < stream->size && stream->data[stream->readPos] == '/')) {
                inComment = true;
            }
            parens += c == '(' ? 1 : c == ')' ? -1 : 0;
        }
        if (length < capacity - 1) {
            buffer[length++] = c;
        }
        if (c == terminator && !inComment && !inDouble && !inApostrophe && parens <= 0) {
            complete = true;
            break;
        }
    }
    if (capacity > 0) {
        buffer[length < capacity ? length : capacity - 1] = '\0';
    }
    return complete;
}

// Looks ahead and puts the stream back where it was: 0 for a body that starts with `{`, 1 for a
// single statement, -1 when nothing follows the head. It works from the noted statement start, not
// from the current position.
int32_t isSingleStatementBody(SourceStream* stream, bool elseBody)
{
    const int32_t savedPos = stream->readPos;
    const int32_t savedLine = stream->lineCounter;
    if (elseBody) {
        skipElseKeyword(stream);
    } else {
        skipConditionHeader(stream);
    }
    // The first thing after the head, past blanks, line ends and comments, decides.
    int32_t pos = stream->readPos;
    int32_t result = -1;
    while (pos < stream->size) {
        const char c = stream->data[pos];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++pos;
        } else if (c == '#' || (c == '/' && pos + 1 < stream->size && stream->data[pos + 1] == '/')) {
            while (pos < stream->size && stream->data[pos] != '\r') {
                ++pos;
            }
        } else {
            result = c == '{' ? 0 : 1;
            break;
        }
    }
    stream->readPos = savedPos;
    stream->lineCounter = savedLine;
    return result;
}

// Leaves the stream just after the `)` that matches the head's first `(`. In `while (f(a)) go();`
// it stops before ` go();`. Without a match the stream is left at its end.
void skipConditionHeader(SourceStream* stream)
{
    stream->readPos = stream->lineStartPos;
    stream->lineCounter = stream->lineStartLine;
    while (stream->readPos < stream->size && readStreamChar(stream) != '(') {
    }
    // A parenthesis inside a string or character literal of the head is text.
    int32_t depth = 1;
    bool inDouble = false;
    bool inApostrophe = false;
    while (stream->readPos < stream->size && depth > 0) {
        const char c = readStreamChar(stream);
        if (c == '\\' && (inDouble || inApostrophe) && stream->readPos < stream->size) {
            readStreamChar(stream);
        } else if (c == '"' && !inApostrophe) {
            inDouble = !inDouble;
        } else if (c == '\'' && !inDouble) {
            inApostrophe = !inApostrophe;
        } else if (!inDouble && !inApostrophe) {
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        }
    }
}

// Leaves the stream just after the first `else`, using a window of the last four characters. Whole
// words are not checked here; doElse is reached only once the keyword has been found.
void skipElseKeyword(SourceStream* stream)
{
    stream->readPos = stream->lineStartPos;
    stream->lineCounter = stream->lineStartLine;
    char last[4] = {0, 0, 0, 0};
    while (stream->readPos < stream->size) {
        last[0] = last[1];
        last[1] = last[2];
        last[2] = last[3];
        last[3] = readStreamChar(stream);
        if (std::memcmp(last, "else", 4) == 0) {
            return;
        }
    }
}

// Cuts `i=0;i<3;i++` at its first `=` and the next two `;` into variable `i`, initial `0`,
// condition `i<3` and step `++`. Each false return comes before the first write, so out is then
// unchanged.
bool splitForHeader(TextScratch* ctx, const char* head, ForHeader* out)
{
    while (*head == ' ' || *head == '\t') {
        ++head;
    }
    if (*head == '\0') {
        return false;
    }
    const char* equal = std::strchr(head, '=');
    if (equal == nullptr) {
        return false;
    }
    const char* first = std::strchr(equal + 1, ';');
    if (first == nullptr) {
        return false;
    }
    const char* second = std::strchr(first + 1, ';');
    if (second == nullptr) {
        return false;
    }
    auto copy = [](char* to, const char* from, size_t length) {
        if (length > STATEMENT_SIZE - 1) {
            length = STATEMENT_SIZE - 1;
        }
        std::memcpy(to, from, length);
        to[length] = '\0';
    };
    copy(out->variable, head, static_cast<size_t>(equal - head));
    copy(out->initial, equal + 1, static_cast<size_t>(first - equal - 1));
    copy(out->condition, first + 1, static_cast<size_t>(second - first - 1));
    out->step[0] = '\0';
    if (std::strstr(head, "++") != nullptr) {
        copy(out->step, "++", 2);
    }
    if (std::strstr(head, "--") != nullptr) {
        copy(out->step, "--", 2);
    }
    // This test comes last, so its result replaces an earlier `++` or `--`. For a step such as
    // `i+=2` srcStepOperator supplies the text; a null result leaves the step as it was.
    if (std::strstr(head, "+=") != nullptr || std::strstr(head, "-=") != nullptr) {
        const char* step = srcStepOperator(ctx, head);
        if (step != nullptr) {
            copy(out->step, step, std::strlen(step));
        }
    }
    return true;
}

// The null tests must come first, because the BodyCompiler constructor reads function and
// function->program. The compiler object lives for this one compile, while the finished lines stay
// with the function.
bool compileFunctionBody(CompiledFunction* function, SourceStream* stream, const char* parameterText)
{
    if (function == nullptr || stream == nullptr || function->program == nullptr) {
        return false;
    }
    BodyCompiler compiler(function, stream);
    return compiler.run(parameterText);
}
