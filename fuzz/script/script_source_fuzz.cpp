// Script text through the front end's first stages: the source stream, every scanner on every
// line, the constant evaluators and a struct body compile.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "script/compile/compile_errors.h"
#include "script/compile/const_expr.h"
#include "script/compile/source_stream.h"
#include "script/compile/struct_type.h"
#include "script/compile/text_scanners.h"
#include "script/script_program.h"

namespace {

// Runs one line through the scanners and evaluators, mostly ignoring what they return. The line
// itself is const, so routines that edit text work on copies further down.
void scanLine(TextScratch* ctx, const char* line)
{
    const int32_t length = static_cast<int32_t>(std::strlen(line));
    srcCheckBalance(ctx, line);
    srcIsParenthesized(ctx, line);
    srcHasOpenBrace(ctx, line);
    srcIndexOutsideQuotes(ctx, line, ';');
    srcIndexOutsideBraces(ctx, line, ';');
    srcIndexAtTopLevel(ctx, line, ',');
    srcLastIndexOutsideParens(ctx, line, length, '+');
    // A line without a bracket passes on the not-found result of the inner search, which exercises
    // that case too.
    srcFindClosingBracket(ctx, line, srcIndexOfChar(ctx, line, '['));
    srcNameBefore(ctx, line, '(');
    int32_t bracket = 0;
    int32_t dot = 0;
    srcSplitMember(ctx, line, &bracket, &dot);
    srcFindEitherOutsideParens(ctx, line, 0, length, '*', '/');
    srcFindClosingParen(ctx, line, 0, length);
    srcFindTargetOutsideParens(ctx, line, 0, length, ')');
    srcIndexInCodedText(ctx, line, ',');
    srcEditDistance(line, "setGravity");
    srcContainsNearly(ctx, line, "float");
    srcContainsWordOutsideQuotes(ctx, line, "if");
    srcInsideParentheses(ctx, line);
    srcHeaderParameters(ctx, line);
    srcCallArguments(ctx, line);
    srcInsideBrackets(ctx, line);
    srcInsideSecondBrackets(ctx, line);
    srcInsideApostrophes(ctx, line);
    copyQuotedLiteral(ctx, line);
    extractQuotedText(ctx, line);
    parseFloatTriple(ctx, line);
    srcComparisonCode(ctx, line);
    // The texts on either side of a comparison or assignment are heap blocks the caller owns, and
    // free accepts null when there is none.
    std::free(srcLeftOfComparison(ctx, line));
    std::free(srcRightOfComparison(ctx, line));
    srcAssignmentOperatorOutsideStrings(ctx, line);
    std::free(srcLeftOfAssignment(ctx, line));
    std::free(srcRightOfAssignment(ctx, line));

    using Rewriter = void (*)(TextScratch*, char*);
    // Every rewriter gets a fresh copy, so none sees another's edits. The buffer is exactly the
    // line and its terminator, which leaves no room for the text to grow.
    for (Rewriter rewrite : {srcNormalise, srcStripBlanks, srcStripWhitespace, compactDeclarationText,
                             compactInitialiserText}) {
        std::string copy(line);
        rewrite(ctx, copy.data());
    }
    std::string wrapped(line);
    // Makes room for the two parentheses. A line of 5 characters gives a size of 7, and the
    // capacity passed on is 8 with the terminator; the added bytes are zero, so the text still
    // ends where it did.
    wrapped.resize(wrapped.size() + 2);
    srcWrapInParentheses(ctx, wrapped.data(), static_cast<int32_t>(wrapped.size() + 1));

    evalConstIntExpr(ctx, line, 0, length);
    evalConstFloatExpr(ctx, line, 0, length);
    evalConstCondition(ctx, line, 0, length);
    evalConstConditionBasic(ctx, line, 0, length);
    int32_t start = 0;
    int32_t span = length;
    codedOperatorMask(ctx, line, &start, &span);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Kept across inputs; it lends its scratch buffers to the scanners and a struct slot to the
    // compile below.
    static ScriptProgram* program =
        createScriptProgram(static_cast<ScriptProgram*>(::operator new(sizeof(ScriptProgram))));
    setCompileErrorMode(COMPILE_ERRORS_LISTED);
    startCompileLog("");

    SourceStream stream{};
    sourceStreamFromText(&stream, text.c_str());
    char line[SCRIPT_SOURCE_LINE_SIZE + 1];
    while (!sourceStreamAtEnd(&stream)) {
        readCompilerLine(&stream, line);
        scanLine(&program->scratch, line);
    }
    // The loop above has read the stream to its end, so it is rewound to let the struct compile
    // see the same text from the start.
    stream.readPos = 0;
    StructType* type = &program->structTypes[4];
    compileStructType(type, "Fuzz", &stream, program);
    // Empties the slot, because the next input compiles into the same one.
    releaseStructType(type);
    releaseSourceStream(&stream);
    clearCompileErrors();
    return 0;
}
