#pragma once

// The compiler's text scanners: quote-, bracket- and token-aware searches, extractors into the
// scratch buffers, operator splitters and in-place rewriters. None writes into a text it only
// searches; extractors refuse (with a compile error) a result longer than their buffer.
// Every routine takes the scanner context (a program's or a function's scratch) first.

#include <cstdint>

struct TextScratch;

inline constexpr int32_t OPERATOR_TABLE_SIZE = 14;
extern const char* const OperatorTable[OPERATOR_TABLE_SIZE];

enum OperatorCode : int32_t {
    OP_NONE = 0,
    OP_EQUAL = 1,
    OP_LESS_EQUAL = 2,
    OP_GREATER_EQUAL = 3,
    OP_LESS = 4,
    OP_GREATER = 5,
    OP_INCREMENT = 6,
    OP_DECREMENT = 7,
    OP_ADD_ASSIGN = 8,
    OP_SUB_ASSIGN = 9,
    OP_MUL_ASSIGN = 10,
    OP_DIV_ASSIGN = 11,
    OP_ASSIGN = 12,
    OP_TILDE = 13,
};

// Line checks.
int32_t srcCheckBalance(TextScratch* ctx, const char* text);  // 0, -1 [ , -2 " , -3 ' , -4 ( )
bool srcIsBlank(TextScratch* ctx, const char* text);
bool srcIsNumber(TextScratch* ctx, const char* text);
bool srcHasOpenBrace(TextScratch* ctx, const char* text);
bool srcHasCloseBrace(TextScratch* ctx, const char* text);
bool srcIsParenthesized(TextScratch* ctx, const char* text);
bool srcIsBalanced(TextScratch* ctx, const char* text);

// Character searches in source text; -1 when not found.
int32_t srcIndexOfChar(TextScratch* ctx, const char* text, char c);
int32_t srcLastIndexOfChar(TextScratch* ctx, const char* text, int32_t position, char c);
int32_t srcCountChar(TextScratch* ctx, const char* text, char c);
int32_t srcIndexOutsideQuotes(TextScratch* ctx, const char* text, char c);
int32_t srcIndexOutsideBraces(TextScratch* ctx, const char* text, char c);
int32_t srcIndexOutsideParens(TextScratch* ctx, const char* text, char c);
int32_t srcIndexAtTopLevel(TextScratch* ctx, const char* text, char c);
int32_t srcLastIndexOutsideParens(TextScratch* ctx, const char* text, int32_t position, char c);
int32_t srcFindClosingBracket(TextScratch* ctx, const char* text, int32_t position);
int32_t srcNameStart(TextScratch* ctx, const char* text);
int32_t srcNameBefore(TextScratch* ctx, const char* text, char c);
int32_t srcNameBeforeSimple(TextScratch* ctx, const char* text, char c);
void srcSplitMember(TextScratch* ctx, const char* text, int32_t* bracket, int32_t* dot);

// Coded-text searches within [start, start + length); the byte after a `T` is never examined.
bool srcIsTokenMarker(char c);
// A letter, digit or underscore.
inline bool srcIsWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
int32_t srcFindCharSkippingTokens(TextScratch* ctx, const char* text, int32_t start, int32_t length, char c);
int32_t srcFindOutsideParensInRange(TextScratch* ctx, const char* text, int32_t start, int32_t length, char c);
// The position of b, or the position of c minus 10000.
int32_t srcFindEitherOutsideParens(TextScratch* ctx, const char* text, int32_t start, int32_t length, char b, char c);
int32_t srcFindClosingParen(TextScratch* ctx, const char* text, int32_t start, int32_t length);
// The "(" of the argument list that follows a coded variable reference starting at `start`, or -1.
int32_t srcFindArgumentsAfterReference(TextScratch* ctx, const char* text, int32_t start, int32_t length);
int32_t srcFindTargetOutsideParens(TextScratch* ctx, const char* text, int32_t start, int32_t length, char c);
int32_t srcIndexInCodedText(TextScratch* ctx, const char* text, char c);

// Text searches.
int32_t srcIndexOfText(TextScratch* ctx, const char* text, const char* part);
bool srcContains(TextScratch* ctx, const char* text, const char* part);
bool srcContainsNearly(TextScratch* ctx, const char* text, const char* part);
int32_t srcIndexOfTextOutsideQuotes(TextScratch* ctx, const char* text, const char* part);  // -1 when absent
bool srcContainsOutsideQuotes(TextScratch* ctx, const char* text, const char* part);
bool srcContainsOutsideAllQuotes(TextScratch* ctx, const char* text, const char* part);
bool srcContainsBeforeTab(TextScratch* ctx, const char* text, const char* part);
// Edits (a character put in, left out, changed, or two neighbours swapped) that turn a into b.
int32_t srcEditDistance(const char* a, const char* b);

// Whole-word searches for keywords and type words: an end of `word` that is a letter, digit or
// underscore must not touch another such character in the text ("if" is found in "if(" and
// "} if (", never in "ifx" or "elif").
int32_t srcIndexOfWord(TextScratch* ctx, const char* text, const char* word);
bool srcContainsWord(TextScratch* ctx, const char* text, const char* word);
bool srcContainsWordOutsideQuotes(TextScratch* ctx, const char* text, const char* word);

// Extractors: the result lives in the named scratch buffer until its next use; null when absent.
char* srcInsideParentheses(TextScratch* ctx, const char* text);     // textA
char* srcHeaderParameters(TextScratch* ctx, const char* text);      // textA
char* srcCallArguments(TextScratch* ctx, const char* text);         // work1
char* srcInsideBrackets(TextScratch* ctx, const char* text);        // work1
char* srcInsideSecondBrackets(TextScratch* ctx, const char* text);  // work2
char* srcInsideApostrophes(TextScratch* ctx, const char* text);     // work1
char* copyQuotedLiteral(TextScratch* ctx, const char* text);        // textA
char* extractQuotedText(TextScratch* ctx, const char* text);        // work1
float* parseFloatPair(TextScratch* ctx, const char* text);          // parsedFloats
float* parseFloatTriple(TextScratch* ctx, const char* text);        // parsedFloats

// Operator splitters. The left/right texts are new malloc'd texts the caller frees.
int32_t srcComparisonCode(TextScratch* ctx, const char* text);
char* srcLeftOfComparison(TextScratch* ctx, const char* text);
char* srcRightOfComparison(TextScratch* ctx, const char* text);
int32_t srcAssignmentOperator(TextScratch* ctx, const char* statement);
int32_t srcAssignmentOperatorOutsideStrings(TextScratch* ctx, const char* statement);
char* srcLeftOfAssignment(TextScratch* ctx, const char* statement);
char* srcRightOfAssignment(TextScratch* ctx, const char* statement);

// In-place rewriters; none makes a text longer, except srcWrapInParentheses, which refuses (false,
// compile error, text unchanged) a result that does not fit `capacity`.
void srcNormalise(TextScratch* ctx, char* text);
void srcStripBlanks(TextScratch* ctx, char* text);
void srcStripWhitespace(TextScratch* ctx, char* text);
void compactDeclarationText(TextScratch* ctx, char* text);
void compactInitialiserText(TextScratch* ctx, char* text);
bool srcWrapInParentheses(TextScratch* ctx, char* text, int32_t capacity);

// Scratch texts of SCRATCH_TEXT_SIZE characters, freed together. Null (with a compile error) when
// the list is full.
char* newScratchText(TextScratch* ctx);
char* newScratchConcat(TextScratch* ctx, const char* a, const char* b);
void freeScratchTexts(TextScratch* ctx);

// Copies up to `count` characters from `position` (never past the text's end) into the buffer.
// A range longer than capacity - 1 is refused: false, a compile error, an empty buffer.
bool srcCopyRange(TextScratch* ctx, const char* text, int32_t position, int32_t count, char* buffer, int32_t capacity);
