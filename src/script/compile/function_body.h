#pragma once

// Turns one function body into statement lines: one SourceLine per statement, with its statement
// code and its raw texts (expressions stay text until code generation).

#include <cstdint>

struct CompiledFunction;
struct SourceStream;

enum StatementCode : uint8_t {
    TYPE_OPERATION = 1,
    TYPE_CONDITION = 2,
    TYPE_RETOUR = 3,
    TYPE_ACTION = 4,
    TYPE_FINCONDITION = 5,
    TYPE_FOR = 6,
    TYPE_NEXT = 7,
    TYPE_SWITCH = 8,
    TYPE_BREAK = 9,
    TYPE_CASE = 10,
    TYPE_ENDSWITCH = 11,
    TYPE_ELSE = 12,
    TYPE_WHILE = 13,
    TYPE_ENDWHILE = 14,
    TYPE_NEXTFAST = 15,
    TYPE_OPGENERATED = 16,
    TYPE_CONDITIONQ = 17,
    TYPE_CONDITIONQF = 18,
    TYPE_ENDWHILEQ = 19,
    TYPE_ENDWHILEQF = 20,
    TYPE_WHILEQ = 21,
    TYPE_WHILEQF = 22,
    TYPE_FORFAST = 23,
    TYPE_MERGED = 24,
    TYPE_CONDITIONCODE = 25,
    TYPE_ACTIONREC = 26,
    TYPE_ACTIONCODE = 27,
    TYPE_ACTIONCODEVOID = 28,
    TYPE_ACTIONCODELINK = 29,
    TYPE_OPERATIONOLD = 30,
    TYPE_FORFASTFIXED = 31,
    TYPE_NEXTFASTFIXED = 32,
    TYPE_RUNNABLE = 33,
    TYPE_VECINIT = 34,
    TYPE_OPERATIONCHST = 35,
    TYPE_OPERATIONTABST = 36,
};

inline constexpr int32_t STATEMENT_CODE_COUNT = 37;
extern const char* const StatementCodeNames[STATEMENT_CODE_COUNT];

inline constexpr int32_t BLOCK_DEPTH_LIMIT = 31;
inline constexpr int32_t STATEMENT_SIZE = 256;

// Compiles one body from the line the stream's lineStartPos names (the function's header) to the
// body's closing brace. True at the closing brace; false after a reported fatal error.
//
// A BREAK line leaves the innermost for, while or switch: its jumpTarget is the index of that
// block's end line (NEXT, ENDWHILE or ENDSWITCH) and its depth the block's depth; -1 and 0 when it
// stands in none.
bool compileFunctionBody(CompiledFunction* function, SourceStream* stream, const char* parameterText);

// Reads the next statement up to `terminator`, a line end or the end of the data (none of them
// ends it inside parentheses) and records its start in lineStartPos / lineStartLine.
bool readStatement(SourceStream* stream, char terminator, char* buffer, int32_t capacity);

// From the statement's start, past the head (the parenthesised condition, or `else`): 1 when the
// body is a single statement, 0 when it opens with `{`, -1 when the stream ends first.
int32_t isSingleStatementBody(SourceStream* stream, bool elseBody);
void skipConditionHeader(SourceStream* stream);
void skipElseKeyword(SourceStream* stream);

struct ForHeader {
    char variable[STATEMENT_SIZE];
    char initial[STATEMENT_SIZE];
    char condition[STATEMENT_SIZE];
    char step[STATEMENT_SIZE];
};
// Splits a blank-free for head "v=init;cond;step". False when it does not split.
bool splitForHeader(struct TextScratch* ctx, const char* head, ForHeader* out);
