// Section statements and flow control, user functions, macro calls and call arguments.

#include "shader/statements/statements.h"

#include "shader/statements/operands.h"
#include "shader/text/text_routines.h"
#include "shader/translator_lists.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Text = std::string;

// The letter strings "abcd" here in emitRep and in stmt::iter have exactly this many entries, so a
// larger limit needs longer strings in both.
constexpr int32_t MAX_LOOP_DEPTH = 4; // loop variables a0, b1, c2, d3
constexpr int32_t MAX_MACRO_DEPTH = 8; // bounds the stack a self-expanding macro would use

bool flowControlStartsWith(const Text& text, const char* prefix) { return text.compare(0, std::strlen(prefix), prefix) == 0; }

// While this is false, errorText follows the statement being translated; once it is true, the text
// stays on the first failing one. Loop, parameter and flow-limit errors are left out because they
// keep texts of their own.
bool errorReported(const ShaderTranslator& translator) {
    return translator.errorFlags[errorSyntax] || translator.errorFlags[errorModifiers] ||
           translator.errorFlags[errorUndefined];
}

void flowControlFailSyntax(ShaderTranslator& translator, const Text& statement) {
    shtFailSyntax(translator, statement.c_str());
}

// A statement is a flow form only by its beginning (or, for the jump words, as a whole).
enum class Flow { none, jump, endIf, elseBranch, ifBlock, inlineIf, endRep, rep, endWhile, loopWhile };

// The parenthesis is part of the match, so "#if" or "rep" without one directly behind it is no
// flow form. The jump words must match as a whole, which leaves an assignment to a name such as
// "breakage" an ordinary statement.
Flow flowForm(const Text& s) {
    if (s == "break" || s == "continue" || s == "discard")
        return Flow::jump;
    if (flowControlStartsWith(s, "#endif"))
        return Flow::endIf;
    if (flowControlStartsWith(s, "#else"))
        return Flow::elseBranch;
    if (flowControlStartsWith(s, "#if("))
        return Flow::ifBlock;
    if (flowControlStartsWith(s, "if("))
        return Flow::inlineIf;
    if (flowControlStartsWith(s, "endrep"))
        return Flow::endRep;
    if (flowControlStartsWith(s, "rep("))
        return Flow::rep;
    if (flowControlStartsWith(s, "endwhile"))
        return Flow::endWhile;
    if (flowControlStartsWith(s, "while("))
        return Flow::loopWhile;
    return Flow::none;
}

// The statements of a text: words separated by blanks and line feeds. An over-long one fails the
// translation with the syntax error.
std::vector<Text> statementsOf(ShaderTranslator& translator, const char* text) {
    std::vector<Text> statements;
    if (text == nullptr)
        return statements;
    int32_t cursor = 0;
    while (const char* word = txtNextWord(text, cursor))
        statements.emplace_back(word);
    // The loop above ends at the end of the text or at a word that txtNextWord refuses. Only in
    // the second case is the cursor short of the terminator; the rest becomes the error text, and
    // the words gathered so far are still returned.
    if (text[cursor] != '\0')
        flowControlFailSyntax(translator, text + cursor);
    return statements;
}

// Loop heads and braces are written without ';'.
void emitUnterminated(ShaderTranslator& translator, LineList& lines, const Text& line) {
    // The previous setting is put back instead of a fixed 1, so a caller that had already turned
    // termination off keeps it off.
    const uint8_t saved = translator.terminateLines;
    translator.terminateLines = 0;
    shtEmitLine(translator, lines, line.c_str());
    translator.terminateLines = saved;
}

// Missing parentheses give an empty text. For a rep that fails isDigits and so ends as a syntax
// error.
Text insideParentheses(const Text& statement) {
    const char* inside = txtInsideParentheses(statement.c_str());
    return inside != nullptr ? inside : "";
}

// Both flags are cleared afterwards, not restored, so this must not be called in the middle of a
// translation that still relies on them.
const char* translateCondition(ShaderTranslator& translator, const Text& condition) {
    translator.checkReads = 1;
    translator.scalarDestination = 1;
    const char* text = shtTranslateCondition(translator, condition.c_str());
    translator.checkReads = 0;
    translator.scalarDestination = 0;
    return text;
}

// A condition or loop about to open: counted against the program's bounds. Past one, the translation
// fails with the first such statement kept for the report; the construct is still written so the
// blocks stay paired.
void countFlow(ShaderTranslator& translator, const Text& statement) {
    // Ifs and loops share one nesting bound. The counts do not yet include the statement at hand,
    // so with SHT_MAX_FLOW_NESTING constructs open the next one is already too deep. A negative
    // loopDepth counts as zero.
    const bool nesting = translator.openIfCount + std::max(translator.loopDepth, 0) >= SHT_MAX_FLOW_NESTING;
    // The increment comes first in the condition so that a statement nested too deep is counted as
    // well. Neither shtTranslateSection nor shtEmitUserFunctions resets this count, so it adds up
    // across them.
    if (++translator.programFlowCount <= SHT_MAX_FLOW_STATEMENTS && !nesting)
        return;
    if (translator.errorFlags[errorFlowLimit])
        return;
    translator.errorFlags[errorFlowLimit] = 1;
    translator.flowLimitNesting = nesting ? 1 : 0;
    // The text is kept without its leading '#'; placeFlowLimit has to skip the same character when
    // it compares.
    shtCopyText(translator.flowLimitText, statement.c_str() + (flowControlStartsWith(statement, "#") ? 1 : 0));
}

// After statement `at` of a section or function raised the flow bound: how many equal statements
// come before it, so the report can tell it from repeated lines. A bound passed inside a macro's
// expansion is reported at the macro's own statement, which the script holds once.
void placeFlowLimit(ShaderTranslator& translator, const std::vector<Text>& statements, size_t at, bool raisedBefore) {
    // Only the statement that raised the flag is placed. Without the earlier state, each later
    // statement with the same text would overwrite the occurrence.
    if (raisedBefore || !translator.errorFlags[errorFlowLimit])
        return;
    const Text& statement = statements[at];
    // With "rep(4)", "endrep", "rep(4)" and the bound passed at the third, one equal statement
    // comes before it and the occurrence is 1. Inside a macro the kept text differs from the
    // calling statement, and the field is left alone.
    if (statement.compare(flowControlStartsWith(statement, "#") ? 1 : 0, Text::npos, translator.flowLimitText) == 0)
        translator.flowLimitOccurrence =
            int32_t(std::count(statements.begin(), statements.begin() + std::ptrdiff_t(at), statement));
}

// Opens a loop: the depth names its variable.
bool openLoop(ShaderTranslator& translator, const Text& statement) {
    if (translator.loopDepth < 0)
        translator.loopDepth = 0;
    // Refused before anything is counted or written, so the callers can index "abcd" with the
    // depth without a check of their own.
    if (translator.loopDepth >= MAX_LOOP_DEPTH) {
        flowControlFailSyntax(translator, statement);
        return false;
    }
    if (!translator.errorFlags[errorLoop]) // a stray loop end found earlier keeps its place in the report
        shtCopyText(translator.loopErrorText, statement.c_str());
    // Only openLoopCount rises here. The caller raises loopDepth after writing the loop head,
    // because emitRep needs the old depth to name its counter.
    ++translator.openLoopCount;
    return true;
}

// Closes the innermost loop whichever kind it is, so "endrep" and "endwhile" have the same effect.
// The caller must have checked that openLoopCount is above zero; only loopDepth is kept from going
// negative here.
void closeLoop(ShaderTranslator& translator, LineList& lines) {
    emitUnterminated(translator, lines, "}");
    if (translator.loopDepth > 0)
        --translator.loopDepth;
    --translator.openLoopCount;
}

// Nine digits at most keeps the value at or below 999999999, which fits an int, so the later atoi
// cannot overflow. Signs, names and an empty text are refused, which makes every rep count a
// literal.
bool isDigits(const Text& text) {
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// At depth 0, "rep(8)" becomes "[loop] for (int a0=0;a0<8;a0++)" and "{"; a rep inside it counts
// with b1. The count is checked before openLoop, so a bad one leaves the loop counts unchanged.
void emitRep(ShaderTranslator& translator, const Text& statement, LineList& lines) {
    const Text count = insideParentheses(statement);
    if (!isDigits(count)) {
        flowControlFailSyntax(translator, statement);
        return;
    }
    if (!openLoop(translator, statement))
        return;
    const char letter = "abcd"[translator.loopDepth];
    const Text var = letter + std::to_string(translator.loopDepth);
    // Converting the count to a number and back drops leading zeros, so "08" is written as 8.
    emitUnterminated(translator, lines,
                     "[loop] for (int " + var + "=0;" + var + "<" + std::to_string(std::atoi(count.c_str())) + ";" +
                         var + "++)");
    emitUnterminated(translator, lines, "{");
    ++translator.loopDepth;
}

// A while takes up a depth just as a rep does but declares no counter: a rep directly inside an
// outermost while counts with b1, and no a0 exists there.
void emitWhile(ShaderTranslator& translator, const Text& statement, LineList& lines) {
    if (!openLoop(translator, statement))
        return;
    const Text condition = translateCondition(translator, insideParentheses(statement));
    emitUnterminated(translator, lines, "[loop] while (" + condition + ")");
    emitUnterminated(translator, lines, "{");
    ++translator.loopDepth;
}

bool flowControlInTable(const char (*table)[SHT_NAME_SIZE], int32_t count, const Text& name) {
    for (int32_t i = 0; i < count; ++i)
        if (name == table[i])
            return true;
    return false;
}

// Adds a scalar or matrix variable name; it must be an identifier and the table must have room.
bool addVariable(ShaderTranslator& translator, char (*table)[SHT_NAME_SIZE], int32_t& count, const Text& name,
                 const Text& statement) {
    // The longest name accepted is SHT_NAME_SIZE - 1 characters, which leaves room for the
    // terminator. Refusing a longer one, instead of cutting it, keeps the stored name equal to
    // what flowControlInTable looks for later.
    if (!shtIsIdentifier(name.c_str()) || name.size() >= size_t(SHT_NAME_SIZE) || count >= SHT_MAX_TABLE_NAMES) {
        flowControlFailSyntax(translator, statement);
        return false;
    }
    shtCopyText(table[count++], SHT_NAME_SIZE, name.c_str());
    return true;
}

// Call it after the right side has been translated: the name must not yet count as assigned while
// the statement's own reads are handled. Operands that already have a variable index are not
// recorded.
void recordTarget(ShaderTranslator& translator, const Text& destination) {
    if (shtOperandVariableIndex(translator, destination.c_str()) < 0)
        shtRecordAssignedName(translator, destination.c_str());
}

// The register base the statement's temporaries start from: the statement's own, or inside a macro the
// one kept when the expansion began.
void setRegisterBase(ShaderTranslator& translator) {
    translator.statementRegisterBase =
        translator.macroExpansion ? translator.keptRegisterBase : translator.savedStatementRegisterBase;
}

void finishStatement(ShaderTranslator& translator) {
    // Inside a macro the temporaries of the surrounding statement are still in use.
    // shtExpandMacroCall puts the register marks back in one go when the body is done.
    if (!translator.macroExpansion)
        shtReleaseStatementTemps(translator);
}

// x/r, y/g, z/b, w/a each at most once after the first '.'.
bool validSwizzle(const Text& destination) {
    const size_t dot = destination.find('.');
    if (dot == Text::npos)
        return true;
    bool seen[4] = {};
    for (size_t i = dot + 1; i < destination.size(); ++i) {
        const char* at = std::strchr("xyzwrgba", destination[i]);
        // strchr also finds the terminator of its string, so a zero character has to be refused
        // separately.
        if (destination[i] == '\0' || at == nullptr)
            return false;
        // Both alphabets map to the same four slots: 'g' stands at 5 and 'y' at 1, and both give
        // 1. So "r0.xyx" and "r0.rx" fail for a repeated component, while "r0.xg" passes.
        const int32_t slot = int32_t(at - "xyzwrgba") % 4;
        if (seen[slot])
            return false;
        seen[slot] = true;
    }
    return true;
}

// The letters of a two- or three-letter swizzle that ends the operand, and where its dot stands; "" when
// it has none (a number's point is no swizzle).
Text partialSwizzle(const char* operand, size_t& dot) {
    const int32_t at = shtOperandIndexOf(operand, '.');
    if (at < 0 || shtIsNumericLiteral(operand))
        return "";
    const Text letters = operand + at + 1;
    // One letter is left out because a scalar spreads over a whole vector by itself, and four
    // because they fill it; both can be assigned without a mask.
    if (letters.size() < 2 || letters.size() > 3 || letters.find_first_not_of("xyzwrgba") != Text::npos)
        return "";
    dot = size_t(at);
    return letters;
}

// The move into the destination when the value is elsewhere; a failed statement (empty value) writes
// nothing. A two- or three-component value cannot fill a whole vector: only its letters of the
// destination are written, and nothing when the value already stands there (a handler that wrote
// "r0.xy" for the destination r0).
void emitMove(ShaderTranslator& translator, LineList& lines, const char* dest, const char* result) {
    if (result[0] == '\0' || std::strcmp(result, dest) == 0)
        return;
    size_t dot = 0;
    // A scalar variable or a destination with its own swizzle takes the plain assignment.
    // Otherwise "r1.zw" for the destination "r0" is written as "r0.zw = r1.zw", leaving x and y as
    // they were.
    const Text letters = shtIsScalarVariable(translator, dest) || shtOperandIndexOf(dest, '.') >= 0
                             ? Text()
                             : partialSwizzle(result, dot);
    if (letters.empty()) {
        shtEmitLine(translator, lines, (Text(dest) + " = " + result).c_str());
        return;
    }
    // Compares the part before the dot: "r0.xy" for "r0" needs no line, whereas "-r0.xy" differs
    // by its sign and is still written.
    if (Text(result, dot) != dest)
        shtEmitLine(translator, lines, (Text(dest) + "." + letters + " = " + result).c_str());
}

// Requires an '=' in the statement, which emitStatement has checked. The value's text picks one of
// three paths: a matrix call, a scalar assignment, or the general register and variable case. Each
// turns checkReads on only around the translation of the right side.
void emitAssignment(ShaderTranslator& translator, const Text& statement, LineList& lines) {
    shtCopyText(translator.statementText, statement.c_str());
    Text text = statement;
    txtStripBlanks(text.data());
    // The blanks are removed in the string's own buffer, which does not change its size, so the
    // length has to be set again from the terminator.
    text.resize(std::strlen(text.c_str()));
    const size_t equals = text.find('=');
    const Text d = text.substr(0, equals);
    const Text s = text.substr(equals + 1);

    // Decided from the text alone: "mat" anywhere in the value, exactly one pair of parentheses
    // and no "_mat". A value with a nested call does not match and goes on to the tests below.
    const bool matrixForm = s.find("mat") != Text::npos && std::count(s.begin(), s.end(), '(') == 1 &&
                            std::count(s.begin(), s.end(), ')') == 1 && s.find("_mat") == Text::npos;
    if (matrixForm) {
        translator.statementComponents = 4;
        // The first assignment enters the name in the table, later ones find it there. A refused
        // name returns before checkReads is set, so there is no flag to undo. The result is not
        // passed to emitMove in this form.
        if (!flowControlInTable(translator.matrixVariables, translator.matrixVariableCount, d) &&
            !addVariable(translator, translator.matrixVariables, translator.matrixVariableCount, d, statement))
            return;
        translator.checkReads = 1;
        shtTranslateStatement(translator, s.c_str(), shtPoolCopy(d.c_str()), lines);
        translator.checkReads = 0;
        finishStatement(translator);
        recordTarget(translator, d);
        return;
    }

    // A value containing "float" makes its target a scalar wherever the word stands. A scalar
    // value does so only when the destination has no swizzle, so "r0.x" with a scalar on the right
    // takes the general path.
    if (s.find("float") != Text::npos || (shtIsScalarOperand(translator, s.c_str()) && d.find('.') == Text::npos)) {
        translator.statementComponents = 1;
        if (!flowControlInTable(translator.scalarVariables, translator.scalarVariableCount, d)) {
            if (!addVariable(translator, translator.scalarVariables, translator.scalarVariableCount, d, statement))
                return;
            // The declaration is written once, at the first assignment, and before any line the
            // value needs. newScalarDeclared stays set only while this statement is translated.
            shtEmitLine(translator, lines, ("float " + d + ";").c_str());
            translator.newScalarDeclared = 1;
        }
        setRegisterBase(translator);
        translator.checkReads = 1;
        translator.scalarDestination = 1;
        char* dest = shtPoolCopy(d.c_str());
        const char* result = shtTranslateStatement(translator, s.c_str(), dest, lines);
        translator.scalarDestination = 0;
        translator.newScalarDeclared = 0;
        translator.checkReads = 0;
        // `result` may name a temporary that is released here and read by the move after it, so
        // nothing that takes a register may be placed between the two calls.
        finishStatement(translator);
        emitMove(translator, lines, dest, result);
        recordTarget(translator, d);
        return;
    }

    // A plain text search that errs towards true: for "r1=r10+r2" the name "r1" is found inside
    // "r10" and the destination counts as read.
    translator.destinationRead = (!d.empty() && s.find(d) != Text::npos) || shtIsIoOperand(translator, d.c_str());
    translator.writesOutput = d == "Out" || d == "Depth";
    // A scalar declared earlier also comes this way when its new value did not match the test
    // above, so the flag is taken from the variable and not from the value.
    translator.scalarDestination = shtIsScalarVariable(translator, d.c_str());
    if (!validSwizzle(d))
        translator.errorFlags[errorModifiers] = 1;
    const char* translated = shtTranslateOperand(translator, d.c_str(), 0);
    if (translated[0] == 'n')
        translated = shtTranslateOperand(translator, d.c_str(), 0);
    // The handlers take the destination as a writable char*, hence a pool copy. It also keeps the
    // text that emitMove compares with the result.
    char* dest = shtPoolCopy(translated);
    setRegisterBase(translator);
    translator.statementComponents = shtSwizzleLength(translator, dest);
    translator.checkReads = 1;
    const char* result = shtTranslateStatement(translator, s.c_str(), dest, lines);
    translator.checkReads = 0;
    finishStatement(translator);
    emitMove(translator, lines, dest, result);
    recordTarget(translator, d);
    translator.scalarDestination = 0;
}

// Splits at commas outside parentheses; an empty text has no piece.
std::vector<Text> splitArguments(const Text& text) {
    // "a,f(b,c),d" gives "a", "f(b,c)" and "d"; the round at i == size adds the last piece. A
    // trailing comma adds an empty piece, whereas an empty text gives none, so a call without
    // arguments matches a macro without parameters.
    std::vector<Text> pieces;
    if (text.empty())
        return pieces;
    int32_t depth = 0;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || (text[i] == ',' && depth == 0)) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        } else if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')') {
            --depth;
        }
    }
    return pieces;
}

void emitStatement(ShaderTranslator& translator, const Text& s, LineList& lines);

} // namespace

// Run over all statements of a section, function or macro body before the first is translated, so
// that each destination is known by then. The last argument of shtTranslateOperand is 1 here,
// while emitAssignment passes 0 for the same destination.
void shtDeclareAssignmentTarget(ShaderTranslator& translator, const char* statement, LineList&) {
    const Text s = statement != nullptr ? statement : "";
    // flowForm reports "#if" without a parenthesis as none, so the directives are tested again by
    // their bare beginnings.
    if (flowForm(s) != Flow::none || flowControlStartsWith(s, "#if") || flowControlStartsWith(s, "#else") || flowControlStartsWith(s, "#endif"))
        return;
    size_t equals = s.find('=');
    // Matrix targets are not declared here; emitAssignment enters them in the matrix table itself.
    if (equals == Text::npos || s.find("mat", equals + 1) != Text::npos)
        return;
    // Steps back over the operator of "+=" or "-=": in "r0+=r1" the '=' stands at 3, and the name
    // is cut at 2, giving "r0".
    if (equals > 0 && (s[equals - 1] == '+' || s[equals - 1] == '-'))
        --equals;
    shtCopyText(translator.statementText, s.c_str());
    shtTranslateOperand(translator, s.substr(0, equals).c_str(), 1);
}

// Works in two passes, first declaring each destination and then translating in order.
// openLoopCount is not among the counters reset, so a loop left open still shows in it after the
// section.
void shtTranslateSection(ShaderTranslator& translator, const char* text, LineList& lines) {
    translator.currentLines = &lines;
    translator.loopDepth = 0;
    translator.openIfCount = 0;
    translator.macroExpansion = 0;
    const std::vector<Text> statements = statementsOf(translator, text);
    for (const Text& statement : statements) {
        // The pool has limited room, so each statement starts with an empty one. No pool text may
        // be kept from one statement to the next; the statements themselves are Text copies.
        shtResetPool();
        shtDeclareAssignmentTarget(translator, statement.c_str(), lines);
    }
    for (size_t i = 0; i < statements.size(); ++i) {
        if (!errorReported(translator))
            shtCopyText(translator.errorText, statements[i].c_str());
        shtResetPool();
        // Taken before the statement runs, so placeFlowLimit can tell whether this very statement
        // passed the bound.
        const bool flowLimitRaised = translator.errorFlags[errorFlowLimit] != 0;
        shtEmitFlowControl(translator, statements[i].c_str(), lines, 0);
        placeFlowLimit(translator, statements, i, flowLimitRaised);
    }
}

// Statements of a macro body come through here while the outer statement is still being
// translated. The pool is therefore not reset here but by the loops that walk a section or
// function.
void shtEmitFlowControl(ShaderTranslator& translator, const char* statement, LineList& lines, int32_t) {
    const Text s = statement != nullptr ? statement : "";
    emitStatement(translator, s, lines);
    // Pool texts over 63 characters or a statement needing more than the pool holds.
    if (shtPoolFailed())
        flowControlFailSyntax(translator, s);
}

namespace {

void emitStatement(ShaderTranslator& translator, const Text& s, LineList& lines) {
    switch (flowForm(s)) {
    case Flow::jump:
        // A translator not set up by a whole-effect translation has no discard text yet.
        shtEmitLine(translator, lines,
                    s != "discard" ? s.c_str() : translator.discardText != nullptr ? translator.discardText : "discard");
        return;
    case Flow::endIf:
        // With no block open, control falls through to the test for '=', which "#endif" does not
        // pass, and the statement ends as a syntax error.
        if (translator.openIfCount > 0) {
            shtEmitRawLine(translator, lines, "}");
            --translator.openIfCount;
            return;
        }
        break; // nothing open: not a statement
    case Flow::elseBranch:
        // Closes one block and opens another, so openIfCount stays as it is and a single "#endif"
        // closes the pair.
        shtEmitRawLine(translator, lines, "}");
        shtEmitRawLine(translator, lines, "else");
        shtEmitRawLine(translator, lines, "{");
        return;
    case Flow::ifBlock: {
        // Has to come before openIfCount is raised, since countFlow expects the number of
        // constructs already open around this one.
        countFlow(translator, s);
        const Text condition = translateCondition(translator, insideParentheses(s));
        shtEmitRawLine(translator, lines, ("if (" + condition + ")").c_str());
        shtEmitRawLine(translator, lines, "{");
        ++translator.openIfCount;
        return;
    }
    case Flow::inlineIf:
        return;
    case Flow::endRep:
    case Flow::endWhile:
        if (translator.openLoopCount <= 0) {
            // Closing a loop never opened would close the function around it instead.
            shtCopyText(translator.loopErrorText, s.c_str());
            translator.errorFlags[errorLoop] = 1;
            return;
        }
        closeLoop(translator, lines);
        return;
    case Flow::rep:
        countFlow(translator, s);
        emitRep(translator, s, lines);
        return;
    case Flow::loopWhile:
        countFlow(translator, s);
        emitWhile(translator, s, lines);
        return;
    case Flow::none:
        break;
    }
    // Reached by statements of no flow form and by an unmatched "#endif". The check gives
    // emitAssignment the '=' it splits at.
    if (s.find('=') == Text::npos) {
        flowControlFailSyntax(translator, s);
        return;
    }
    emitAssignment(translator, s, lines);
}

} // namespace

// Only the body goes to `lines`, without braces around it; the head with its parameter list is
// left in functionHeadText. Variable tables, parameter names and register marks belong to one
// function, so they are cleared on entry or exit.
const char* shtEmitUserFunctions(ShaderTranslator& translator, UserFunction& record, LineList& lines) {
    translator.matrixVariableCount = 0;
    translator.scalarVariableCount = 0;
    for (char* name : translator.parameterNames)
        name[0] = '\0';
    // Copies as many bytes as the translator's array holds, so the record's array must be at least
    // that large.
    std::memcpy(translator.parameterTypes, record.parameterTypes, sizeof translator.parameterTypes);
    translator.loopDepth = 0;

    translator.userFunctionMode = 1;
    translator.savedStatementRegisterBase = 0;
    shtClearParameterAliases(translator);
    shtClearAliasList(translator.functionAliases);
    translator.statementRegisterBase = 0;
    translator.currentLines = &lines;

    // The head first: the parameters are known names before the body's destinations are declared (an
    // assigned parameter must stay the parameter, not become a local).
    static constexpr const char* RESULT_TYPES[] = {"float4", "float", "float2", "float3"};
    // Result types 1 to 3 give float, float2 and float3; any other value gives float4.
    Text head = Text(RESULT_TYPES[record.resultType >= 1 && record.resultType <= 3 ? record.resultType : 0]) + " " +
                record.head;
    translator.macroExpansion = 0;
    int32_t cursor = 0;
    int32_t index = 0;
    while (const char* field = txtNextField(record.parameters, cursor, ',')) {
        // The index addresses parameterTypes and parameterNames, so the loop stops before it
        // leaves them.
        if (index >= SHT_MAX_PARAMETERS)
            break;
        const Text name = field;
        const int32_t type = record.parameterTypes[index];
        static constexpr const char* TYPE_TEXTS[] = {"float4", "float", "float2", "float3", "float4",
                                                     "float",  "float2", "float3", "float4"};
        // Types 5 to 8 repeat 1 to 4 as inout: a first parameter "p" of type 6 is written as
        // "(inout float2 p". A type outside 1 to 8 becomes a plain float4.
        const bool inout = type >= 5 && type <= 8;
        head += Text(index == 0 ? "(" : ",") + (inout ? "inout " : "") + TYPE_TEXTS[type >= 1 && type <= 8 ? type : 0] +
                " " + name;
        // The parameter is entered as a local variable that is replaced by its own name, so it
        // appears unchanged in the body.
        ParameterAlias alias{};
        alias.kind = ALIAS_LOCAL_VARIABLE;
        shtCopyText(alias.replacement, name.c_str());
        shtCopyText(alias.sourceLine, record.fullHead);
        alias.useCount = 1;
        shtAddParameterAlias(translator.parameterAliases, name.c_str(), alias);
        shtCopyText(translator.parameterNames[index], name.c_str());
        ++index;
    }
    head += index == 0 ? "()" : ")";
    shtCopyText(translator.functionHeadText, head.c_str());

    const std::vector<Text> statements = statementsOf(translator, record.body);
    for (const Text& statement : statements) {
        shtResetPool();
        shtDeclareAssignmentTarget(translator, statement.c_str(), lines);
    }

    translator.openIfCount = 0;
    // Counts the loops of this body alone, next to the translator's openLoopCount, which may hold
    // loops from before. A positive rest at the end means a loop was not closed.
    int32_t openLoops = 0;
    for (size_t i = 0; i < statements.size(); ++i) {
        const Text& statement = statements[i];
        shtResetPool();
        if (!errorReported(translator))
            shtCopyText(translator.errorText, statement.c_str());
        const Flow flow = flowForm(statement);
        if (flow != Flow::none || statement.find('=') != Text::npos) {
            const bool flowLimitRaised = translator.errorFlags[errorFlowLimit] != 0;
            shtEmitFlowControl(translator, statement.c_str(), lines, 0);
            placeFlowLimit(translator, statements, i, flowLimitRaised);
            shtReleaseStatementTemps(translator);
            if (flow == Flow::endRep || flow == Flow::endWhile)
                --openLoops;
            else if (flow == Flow::rep || flow == Flow::loopWhile)
                ++openLoops;
            continue;
        }
        if (statement.empty())
            continue;
        // The value statement: a single operand.
        if (statement.find_first_of("+-/*()") != Text::npos || std::count(statement.begin(), statement.end(), '.') > 1)
            flowControlFailSyntax(translator, statement);
        translator.checkReads = 1;
        const Text value = shtTranslateOperand(translator, statement.c_str(), 0);
        translator.checkReads = 0;
        shtEmitLine(translator, lines, ("return " + value).c_str());
        // This path does not go through shtEmitFlowControl, so it has to check the pool itself.
        if (shtPoolFailed())
            flowControlFailSyntax(translator, statement);
    }

    translator.macroExpansion = 0;
    shtClearAliasList(translator.functionAliases);
    std::memset(translator.heldRegisters, 0, sizeof translator.heldRegisters);
    translator.statementRegisterBase = translator.savedStatementRegisterBase = 0;
    shtReleaseStatementTemps(translator);
    // Pinned registers are cleared by hand, in addition to the release above, so that no mark of
    // this function holds a register in what is translated next.
    for (int32_t& mark : translator.statementRegisters)
        if (mark == SHT_STATEMENT_PINNED)
            mark = 0;
    translator.userFunctionMode = 0;
    for (char* name : translator.parameterNames)
        name[0] = '\0';
    translator.matrixVariableCount = 0;
    translator.scalarVariableCount = 0;
    if (openLoops > 0)
        translator.errorFlags[errorLoop] = 1;
    return record.head;
}

// Writes the body's lines into `lines` ahead of the calling statement and returns the text of the
// body's value. The translator's context is saved, replaced and restored around this; no return
// may be added in between, or the context and macroDepth stay changed.
const char* shtExpandMacroCall(ShaderTranslator& translator, const MacroRecord& macro, const char* arguments,
                               LineList& lines) {
    // A macro that calls itself, directly or through others, would never end.
    if (translator.macroDepth >= MAX_MACRO_DEPTH) {
        flowControlFailSyntax(translator, translator.statementText);
        // The empty text makes emitMove write nothing for the failed call.
        return shtPoolCopy("");
    }
    ++translator.macroDepth;
    // The statement around the call keeps its temporaries and its context.
    int32_t marks[SHT_TEMP_REGISTERS];
    std::memcpy(marks, translator.statementRegisters, sizeof marks);
    const int32_t outerKept = translator.keptRegisterBase;
    const uint8_t outerExpansion = translator.macroExpansion;
    const uint8_t checkReads = translator.checkReads, scalarDestination = translator.scalarDestination,
                  writesOutput = translator.writesOutput, destinationRead = translator.destinationRead;
    const int32_t components = translator.statementComponents;
    LineList* outerLines = translator.currentLines;
    char statementText[sizeof translator.statementText];
    std::memcpy(statementText, translator.statementText, sizeof statementText);

    // setRegisterBase reads this during the expansion, so the assignments of the body start from
    // the same base as the statement around the call.
    translator.keptRegisterBase = translator.statementRegisterBase;
    translator.currentLines = &lines;
    translator.macroExpansion = 1;
    translator.checkReads = 0; // declaring the parameters and destinations reads nothing

    const std::vector<Text> body = statementsOf(translator, macro.body);
    const std::vector<Text> parameters = splitArguments(macro.parameters);
    const std::vector<Text> values = splitArguments(arguments != nullptr ? arguments : "");
    Text value;
    // On a mismatch no line of the body is written, but the restoring below still runs. The first
    // failing statement is kept in parameterErrorText, while unknownName takes the latest macro.
    if (parameters.size() != values.size()) {
        translator.errorFlags[errorParameters] = 1;
        if (translator.parameterErrorText[0] == '\0')
            shtCopyText(translator.parameterErrorText, statementText);
        shtCopyText(translator.unknownName, macro.name);
    } else {
        for (const Text& parameter : parameters)
            shtTranslateOperand(translator, parameter.c_str(), 1);
        for (const Text& statement : body)
            if (flowForm(statement) == Flow::none && statement.find('=') != Text::npos)
                shtDeclareAssignmentTarget(translator, statement.c_str(), lines);
        for (size_t i = 0; i < parameters.size(); ++i) {
            translator.checkReads = 0;
            // Parameters are passed by assignment: a simple value is copied into the parameter, an
            // expression is computed into it. Naming the parameter is not a read of it, so
            // checkReads is off for this line and on for the value.
            char* dest = shtPoolCopy(shtTranslateOperand(translator, parameters[i].c_str(), 1));
            translator.checkReads = 1;
            const char* result = shtIsSimpleOperand(values[i].c_str())
                                     ? shtOperandText(translator, values[i].c_str())
                                     : shtTranslateStatement(translator, values[i].c_str(), dest, lines);
            if (std::strcmp(result, dest) != 0)
                shtEmitLine(translator, lines, (Text(dest) + " = " + result).c_str());
            recordTarget(translator, parameters[i]);
        }
        translator.checkReads = 0;
        for (const Text& statement : body) {
            if (flowForm(statement) != Flow::none || statement.find('=') != Text::npos) {
                shtEmitFlowControl(translator, statement.c_str(), lines, 0);
            } else if (!statement.empty()) {
                translator.checkReads = 1;
                // A statement without '=' is the value of the macro. If the body has several, the
                // last one counts; with none the result is empty.
                value = shtTranslateOperand(translator, statement.c_str(), 0);
                translator.checkReads = 0;
            }
        }
    }

    // Putting the marks back releases the registers the body took, which finishStatement left
    // alone during the expansion.
    std::memcpy(translator.statementRegisters, marks, sizeof marks);
    // Must come before the next line, since keptRegisterBase still holds the outer statement's
    // base only until it is overwritten there.
    translator.statementRegisterBase = translator.keptRegisterBase;
    translator.keptRegisterBase = outerKept;
    translator.macroExpansion = outerExpansion;
    translator.checkReads = checkReads;
    translator.scalarDestination = scalarDestination;
    translator.writesOutput = writesOutput;
    translator.destinationRead = destinationRead;
    translator.statementComponents = components;
    translator.currentLines = outerLines;
    std::memcpy(translator.statementText, statementText, sizeof statementText);
    --translator.macroDepth;
    // `value` is local, so it goes back as a pool copy, which lasts until the next shtResetPool.
    return shtPoolCopy(value.c_str());
}

// Replaces `arguments` with the translated list, joined by commas. On an error it returns early,
// leaves `arguments` unchanged and clears checkReads if it was set.
void shtTranslateCallArguments(ShaderTranslator& translator, const UserFunction& record, Text& arguments,
                               LineList& out) {
    const std::vector<Text> actuals = splitArguments(arguments);
    Text result;
    int32_t cursor = 0;
    size_t next = 0;
    while (const char* field = txtNextField(record.parameters, cursor, ',')) {
        const Text formal = field;
        // Fewer arguments than parameters: the report names the first parameter that got none.
        if (next >= actuals.size()) {
            shtCopyText(translator.unknownName, ("forgetten : \"" + formal + "\"").c_str());
            translator.errorFlags[errorParameters] = 1;
            return;
        }
        const Text& actual = actuals[next++];
        translator.checkReads = 1;
        Text translated;
        if (shtIsSimpleOperand(actual.c_str())) {
            if (shtOperandVariableIndex(translator, actual.c_str()) == -1) {
                translator.checkReads = 0;
                shtCopyText(translator.unknownName, ("unknown : \"" + actual + "\"").c_str());
                translator.errorFlags[errorParameters] = 1;
                return;
            }
            translated = shtTranslateOperand(translator, actual.c_str(), 0);
        } else {
            // An expression is computed into a register of its own, and its lines go to `out`
            // ahead of the call. The register is not given back here, because the call still has
            // to read it.
            const int32_t k = shtAllocTempRegister(translator);
            if (k < 0) {
                translator.checkReads = 0;
                flowControlFailSyntax(translator, translator.statementText);
                return;
            }
            char* dest = shtPoolString();
            std::snprintf(dest, SHT_POOL_SLOT_SIZE, "r%d", k);
            translated = shtTranslateStatement(translator, actual.c_str(), dest, out);
        }
        translator.checkReads = 0;
        // `next` was already raised above, so 1 marks the first argument, which takes no comma.
        result += (next == 1 ? "" : ",") + translated;
    }
    arguments = result;
}
