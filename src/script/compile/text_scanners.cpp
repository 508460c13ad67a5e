/*
 * Scans, splits and rewrites NUL-terminated script text for the compiler, one character walk at a
 * time. Searches report a byte position, usually with -1 for no match, and differ mainly in
 * whether quotes, parentheses, brackets or coded tokens hide a character. Extractors find their
 * range with these searches and copy it into a buffer of the TextScratch, so a result lasts only
 * until the next call that writes the same buffer. The operator splitters return malloc'd texts
 * instead, which the caller frees. The rewriters work in place and count on a result no longer
 * than its input.
 */
#include "script/compile/text_scanners.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "script/compile/compile_errors.h"
#include "script/text_scratch.h"

// An entry's index is its operator code: firstAssignmentOperator compares the text with entry k
// and hands back k, so the order must stay in step with the OP_ constants. The empty entry 0 would
// match at every position, so a search by prefix must start beyond it.
const char* const OperatorTable[OPERATOR_TABLE_SIZE] = {
    "", "==", "<=", ">=", "<", ">", "++", "--", "+=", "-=", "*=", "/=", "=", "~",
};

namespace {

int32_t textLength(const char* text)
{
    return static_cast<int32_t>(std::strlen(text));
}

// Copies [from, from + length) of text into a buffer of `capacity` characters; a part that does
// not fit is refused with a compile error.
char* scannerStoreResult(const char* text, int32_t from, int32_t length, char* buffer, int32_t capacity)
{
    // A missing buffer gives nullptr without a message; only a text that does not fit is reported.
    if (buffer == nullptr) {
        return nullptr;
    }
    // One character of the capacity is kept for the terminating NUL: a buffer of 8 takes 7
    // characters and refuses 8. Nothing is cut here, so a caller gets the whole part or nullptr.
    if (length < 0 || length > capacity - 1) {
        reportCompileError(TEXT_TOO_LONG_MESSAGE, "");
        return nullptr;
    }
    // memcpy needs separate areas, so the source text must not lie in the destination buffer. An
    // extractor's result is therefore not a valid input for a direct copy into that same buffer.
    std::memcpy(buffer, text + from, static_cast<size_t>(length));
    buffer[length] = '\0';
    return buffer;
}

// The string was built apart from its source, so here the source may lie in the very buffer that
// receives the result.
char* storeString(const std::string& text, char* buffer, int32_t capacity)
{
    return scannerStoreResult(text.c_str(), 0, static_cast<int32_t>(text.size()), buffer, capacity);
}

// A new malloc'd text of SCRATCH_TEXT_SIZE characters holding text cut to fit.
char* newCutText(const char* text, int32_t length)
{
    char* result = static_cast<char*>(std::malloc(SCRATCH_TEXT_SIZE));
    // Cuts silently, unlike scannerStoreResult. The last place is kept for the NUL, and the caller
    // owns the result and frees it.
    if (length > SCRATCH_TEXT_SIZE - 1) {
        length = SCRATCH_TEXT_SIZE - 1;
    }
    if (length < 0) {
        length = 0;
    }
    std::memcpy(result, text, static_cast<size_t>(length));
    result[length] = '\0';
    return result;
}

// Position of the parenthesis closing the first `(` at or after `open`; quotes per the flags.
int32_t matchParenthesis(const char* text, int32_t open, bool honourStrings, bool honourApostrophes, bool skipEscapedQuote)
{
    int32_t depth = 0;
    bool inDouble = false;
    bool inApostrophe = false;
    for (int32_t i = open; text[i] != '\0'; ++i) {
        const char c = text[i];
        // Both characters are passed over, so an escaped quote neither opens nor closes a string.
        if (skipEscapedQuote && c == '\\' && text[i + 1] == '"') {
            ++i;
            continue;
        }
        // Each kind of quote is an ordinary character inside the other, so '"' opens no string. A
        // kind whose flag is off is ignored altogether, and parentheses between such quotes count.
        if (honourStrings && c == '"' && !inApostrophe) {
            inDouble = !inDouble;
            continue;
        }
        if (honourApostrophes && c == '\'' && !inDouble) {
            inApostrophe = !inApostrophe;
            continue;
        }
        if (inDouble || inApostrophe) {
            continue;
        }
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // Callers start at a `(`, so depth is at least 1 before the first `)`. For "(a(b)c)"
            // from 0 the depth runs 1, 2, 1, 0 and position 6 is returned; a text that ends first
            // gives -1.
            if (--depth == 0) {
                return i;
            }
        }
    }
    return -1;
}

// Gives the position of the `]` that closes the first `[` at or after `open`, or -1 when it stays
// open. Nested pairs are counted, so "a[b[1]]" from 1 gives 6. Quotes play no part in the count.
int32_t matchBracket(const char* text, int32_t open)
{
    int32_t depth = 0;
    for (int32_t i = open; text[i] != '\0'; ++i) {
        if (text[i] == '[') {
            ++depth;
        } else if (text[i] == ']') {
            if (--depth == 0) {
                return i;
            }
        }
    }
    return -1;
}

// Quote state is kept for both kinds of quote, and an escaped double quote is stepped over whole.
// In "\"{" the brace is therefore still inside the string and does not count.
bool braceOutsideQuotes(const char* text, char brace)
{
    bool inDouble = false;
    bool inApostrophe = false;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const char c = text[i];
        if (c == '\\' && text[i + 1] == '"') {
            ++i;
            continue;
        }
        if (c == '"' && !inApostrophe) {
            inDouble = !inDouble;
        } else if (c == '\'' && !inDouble) {
            inApostrophe = !inApostrophe;
        } else if (c == brace && !inDouble && !inApostrophe) {
            return true;
        }
    }
    return false;
}

// Walks back from the last `c` to the nearest separator and returns the position after it. For
// "int count(" and `(` the walk starts at 8, stops at the blank at 3 and gives 4. Without a
// separator the name starts at 0.
int32_t nameBefore(const char* text, char c, const char* separators)
{
    const char* last = std::strrchr(text, c);
    // strrchr finds the terminating NUL when asked for it, so a NUL as `c` has to be refused
    // explicitly.
    if (c == '\0' || last == nullptr) {
        return -1;
    }
    for (int32_t i = static_cast<int32_t>(last - text) - 1; i >= 0; --i) {
        if (std::strchr(separators, text[i]) != nullptr && text[i] != '\0') {
            return i + 1;
        }
    }
    return 0;
}

// First match whose position lies outside double quotes (and apostrophes when asked); the quote
// at the position is counted before the test, and a backslash inside a literal hides the next
// character, so an escaped quote closes nothing.
int32_t indexOutside(const char* text, const char* part, bool apostrophes)
{
    const size_t partLength = std::strlen(part);
    bool inDouble = false;
    bool inApostrophe = false;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const char c = text[i];
        if ((inDouble || inApostrophe) && c == '\\' && text[i + 1] != '\0') {
            ++i;
            continue;
        }
        if (c == '"' && !inApostrophe) {
            inDouble = !inDouble;
        } else if (apostrophes && c == '\'' && !inDouble) {
            inApostrophe = !inApostrophe;
        }
        // The quote state has already changed here: in a"b"c position 1 counts as inside and
        // position 3 as outside, so a part that starts with a quote can match at a closing quote.
        if (!inDouble && !inApostrophe && std::strncmp(text + i, part, partLength) == 0) {
            return i;
        }
    }
    // An empty part counts as found even in an empty text or when no position lies outside a
    // literal.
    return partLength == 0 ? 0 : -1;
}

bool containsOutside(const char* text, const char* part, bool apostrophes)
{
    return indexOutside(text, part, apostrophes) >= 0;
}

// Escape handling shared by the rewriters: at a backslash, appends the replacement and returns the
// number of input characters consumed (0 when the character is not an escape handled here).
int32_t appendEscape(const char* text, int32_t i, std::string& out)
{
    if (text[i] != '\\') {
        return 0;
    }
    // No case writes more than the two characters it reads, which copyBack relies on: `\n` turns
    // into CR LF, `\t` shrinks to one tab. Quotes keep their backslash so that later scans still
    // see them as escaped.
    switch (text[i + 1]) {
    case 'n':
        out += "\r\n";
        return 2;
    case 't':
        out += '\t';
        return 2;
    case '"':
    case '\'':
        out += '\\';
        out += text[i + 1];
        return 2;
    // Nothing has been appended here. The caller then treats the backslash as an ordinary
    // character, also when it is the last one of the text.
    default:
        return 0;
    }
}

void copyBack(char* text, const std::string& result)
{
    // Every rewriter's result is at most as long as its input.
    std::memcpy(text, result.c_str(), result.size() + 1);
}

float readFloatPart(TextScratch* ctx, const char* from, const char* to)
{
    // An empty part, as the middle one of "1,,3", reads as 0 and leaves textB alone.
    if (to <= from) {
        return 0.0f;
    }
    const int32_t length = static_cast<int32_t>(to - from);
    // The part goes through textB, so whatever that buffer held is lost. Without the buffer the
    // value is 0; a part too long for it also gives 0, after a compile error.
    if (scratchBuffers(ctx)->textB == nullptr || scannerStoreResult(from, 0, length, scratchBuffers(ctx)->textB, SCRATCH_TEXT_B_SIZE) == nullptr) {
        return 0.0f;
    }
    // strtof stops at the first character that does not fit: "2.5abc" gives 2.5, and a part
    // without a number gives 0.
    return std::strtof(scratchBuffers(ctx)->textB, nullptr);
}

// Reads up to `wanted` comma-separated numbers into the context's own array, which the next call
// overwrites. `wanted` may be at most 3, the slots cleared here. "1.5,2" with 3 wanted gives 1.5,
// 2, 0; parts beyond `wanted` are ignored.
float* parseFloats(TextScratch* ctx, const char* text, int32_t wanted)
{
    ctx->parsedFloats[0] = ctx->parsedFloats[1] = ctx->parsedFloats[2] = 0.0f;
    const char* part = text;
    for (int32_t k = 0; k < wanted && part != nullptr; ++k) {
        const char* comma = std::strchr(part, ',');
        const char* end = comma != nullptr ? comma : part + std::strlen(part);
        ctx->parsedFloats[k] = readFloatPart(ctx, part, end);
        // After the last part there is no comma, and the null pointer ends the loop early; the
        // remaining slots keep their 0.
        part = comma != nullptr ? comma + 1 : nullptr;
    }
    return ctx->parsedFloats;
}

// Looks only for the first character of an operator, so a lone `=` or `!` counts as well. "a>=b"
// gives 1, and rightOfOperatorChar later steps over the `=` that follows.
int32_t scannerFirstComparisonChar(const char* text)
{
    bool inDouble = false;
    bool inApostrophe = false;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const char c = text[i];
        if (c == '"') {
            inDouble = !inDouble;
        } else if (c == '\'') {
            inApostrophe = !inApostrophe;
        } else if (!inDouble && !inApostrophe && (c == '!' || c == '<' || c == '=' || c == '>')) {
            return i;
        }
    }
    return -1;
}

char* rightOfOperatorChar(const char* text, int32_t at)
{
    // Without an operator the result is an empty text, not nullptr, so callers can read and free
    // it in the same way.
    if (at < 0) {
        return newCutText("", 0);
    }
    // Skips the operator's one or two characters. For "a>=b;" with `at` 1, `from` moves to 2 and
    // past the `=` to 3, and the text up to the `;` is "b".
    int32_t from = at + 1;
    if (text[from] == '=') {
        ++from;
    }
    // The value ends at the first `;` outside string and character literals.
    const int32_t semicolon = srcIndexOutsideQuotes(nullptr, text + from, ';');
    // The search ran on text + from, so the position it found is already the length of the value.
    const int32_t length = semicolon >= 0 ? semicolon : textLength(text + from);
    return newCutText(text + from, length);
}

// Position of the statement's assignment operator, its OperatorTable code in *code; -1 when none.
// The leftmost operator outside brackets and parentheses is the statement's (else the leftmost
// anywhere): "x=a--b;" (blanks stripped from `x = a - -b;`) assigns rather than decrements, and so
// does "a[(i--1)]=2;". At one position the table order decides.
int32_t firstAssignmentOperator(const char* statement, int32_t* code)
{
    // Two candidates are kept in step: slot 0 for operators at depth 0, slot 1 for operators at
    // any depth. Both keep their first find, so later operators never displace it.
    int32_t best[2] = {-1, -1};  // outside any bracket, anywhere
    int32_t at[2] = {-1, -1};
    int32_t depth = 0;
    for (int32_t i = 0; statement[i] != '\0'; ++i) {
        const char c = statement[i];
        if (c == '(' || c == '[') {
            // The guard stops a stray closing bracket from taking the depth below 0, which would
            // push the rest of the statement into the nested case.
            ++depth;
        } else if ((c == ')' || c == ']') && depth > 0) {
            --depth;
        }
        // Starts at OP_INCREMENT so that the comparison entries before it are not tried.
        for (int32_t k = OP_INCREMENT; k <= OP_TILDE; ++k) {
            const char* op = OperatorTable[k];
            if (std::strncmp(statement + i, op, std::strlen(op)) != 0) {
                continue;
            }
            // An operator at depth 0 fills both slots if they are free, a nested one only the
            // second. In "a[i--]=2;" the `--` at 3 goes to slot 1 and the `=` at 6 to slot 0, so
            // the statement is an assignment.
            for (int32_t pass = depth == 0 ? 0 : 1; pass < 2; ++pass) {
                if (at[pass] < 0) {
                    at[pass] = i;
                    best[pass] = k;
                }
            }
            break;
        }
    }
    // Falls back to the nested operator only when none stands outside. With no operator at all
    // slot 1 still holds -1 in both arrays, so position and code are both -1.
    const int32_t pass = at[0] >= 0 ? 0 : 1;
    *code = best[pass];
    return at[pass];
}

int32_t assignmentCode(const char* statement)
{
    // A text without any `;` is not taken as a statement and gets -1 even if it holds an operator.
    if (std::strchr(statement, ';') == nullptr) {
        return -1;
    }
    int32_t code = -1;
    firstAssignmentOperator(statement, &code);
    return code;
}

}  // namespace

// ---- Line checks -------------------------------------------------------------------------------

int32_t srcCheckBalance(TextScratch*, const char* text)
{
    bool quoteSeen = false;
    bool inDouble = false;
    bool inApostrophe = false;
    int32_t brackets = 0;
    int32_t parens = 0;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const char c = text[i];
        // An `=` before the first quote ends the check with success, whatever has been opened so
        // far: "f(a=" gives 0. Once a quote of either kind was seen, the text is checked to its
        // end.
        if (c == '=' && !quoteSeen) {
            return 0;
        }
        if (c == '"') {
            quoteSeen = true;
            if (!inApostrophe) {
                inDouble = !inDouble;
            }
        } else if (c == '\'') {
            quoteSeen = true;
            if (!inDouble) {
                inApostrophe = !inApostrophe;
            }
        } else if (!inDouble && !inApostrophe) {
            if (c == '(') {
                ++parens;
            } else if (c == ')') {
                --parens;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            }
        }
    }
    // The order of the tests picks the code when several things are open: "f([" gives -1 for the
    // bracket, not -4 for the parenthesis. Brackets and parentheses inside quotes were not
    // counted.
    if (brackets > 0) {
        return -1;
    }
    if (inDouble) {
        return -2;
    }
    if (inApostrophe) {
        return -3;
    }
    return parens != 0 ? -4 : 0;
}

// Space, tab and line feed are the blanks here; an empty text is blank too.
bool srcIsBlank(TextScratch*, const char* text)
{
    for (; *text != '\0'; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n') {
            return false;
        }
    }
    return true;
}

// Tests the characters, not their arrangement: "1-2" and an empty text pass, "1e5" and "+1" do
// not. A caller that needs a well-formed number must check more.
bool srcIsNumber(TextScratch*, const char* text)
{
    for (; *text != '\0'; ++text) {
        if (!((*text >= '0' && *text <= '9') || *text == '-' || *text == '.')) {
            return false;
        }
    }
    return true;
}

bool srcHasOpenBrace(TextScratch*, const char* text)
{
    return braceOutsideQuotes(text, '{');
}

bool srcHasCloseBrace(TextScratch*, const char* text)
{
    return braceOutsideQuotes(text, '}');
}

bool srcIsParenthesized(TextScratch*, const char* text)
{
    if (text[0] != '(') {
        return false;
    }
    const int32_t length = textLength(text);
    // A lone `(` counts as parenthesized; matchParenthesis would find no partner for it either.
    if (length == 1) {
        return true;
    }
    const int32_t close = matchParenthesis(text, 0, false, false, false);
    // Only a partner that comes before the last character refutes the text: "(a)+(b)" closes at 2
    // of 6 and fails, "(a+(b))" closes at the end and passes. An opening parenthesis that is never
    // closed passes as well.
    return !(close >= 0 && close < length - 1);
}

// Compares totals only. The order is not looked at, so ")(" is balanced, and characters inside
// quotes count like others.
bool srcIsBalanced(TextScratch*, const char* text)
{
    int32_t brackets = 0;
    int32_t parens = 0;
    for (; *text != '\0'; ++text) {
        brackets += *text == '[' ? 1 : *text == ']' ? -1 : 0;
        parens += *text == '(' ? 1 : *text == ')' ? -1 : 0;
    }
    return brackets == 0 && parens == 0;
}

// ---- Character searches ------------------------------------------------------------------------

int32_t srcIndexOfChar(TextScratch*, const char* text, char c)
{
    // strchr would report the terminating NUL as a match, so a search for NUL is answered with -1
    // here.
    const char* found = c != '\0' ? std::strchr(text, c) : nullptr;
    return found != nullptr ? static_cast<int32_t>(found - text) : -1;
}

int32_t srcLastIndexOfChar(TextScratch*, const char* text, int32_t position, char c)
{
    const int32_t length = textLength(text);
    // A position past the end means the last character, so a caller may pass any large number to
    // search the whole text. A negative position, or an empty text, gives -1.
    if (position >= length) {
        position = length - 1;
    }
    for (int32_t i = position; i >= 0; --i) {
        if (text[i] == c) {
            return i;
        }
    }
    return -1;
}

int32_t srcCountChar(TextScratch*, const char* text, char c)
{
    int32_t count = 0;
    for (; *text != '\0'; ++text) {
        count += *text == c ? 1 : 0;
    }
    return count;
}

// Quotes are handled before the comparison, so a quote given as `c` is never found. An escaped
// quote of either kind is stepped over, inside a literal or not.
int32_t srcIndexOutsideQuotes(TextScratch*, const char* text, char c)
{
    bool inDouble = false;
    bool inApostrophe = false;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const char t = text[i];
        if (t == '\\' && (text[i + 1] == '"' || text[i + 1] == '\'')) {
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

int32_t srcIndexOutsideBraces(TextScratch*, const char* text, char c)
{
    bool inDouble = false;
    bool inApostrophe = false;
    int32_t depth = 0;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const char t = text[i];
        if (t == '\\' && text[i + 1] == '"') {
            ++i;
            continue;
        }
        // Tested before the depth changes, so an outer `{` can itself be found, while the `}` that
        // closes it is still at depth 1 and is passed over.
        if (t == c && depth == 0 && !inDouble && !inApostrophe) {
            return i;
        }
        if (t == '"' && !inApostrophe) {
            inDouble = !inDouble;
        } else if (t == '\'' && !inDouble) {
            inApostrophe = !inApostrophe;
        } else if (t == '{') {
            ++depth;
        } else if (t == '}') {
            --depth;
        }
    }
    return -1;
}

int32_t srcIndexOutsideParens(TextScratch*, const char* text, char c)
{
    int32_t depth = 0;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        // The depth changes before the test: an outer `(` already stands at depth 1 and is not
        // found, but its `)` is back at 0 and can be. "f(a)" searched for `)` gives 3.
        depth += text[i] == '(' ? 1 : text[i] == ')' ? -1 : 0;
        if (text[i] == c && depth == 0) {
            return i;
        }
    }
    return -1;
}

int32_t srcIndexAtTopLevel(TextScratch*, const char* text, char c)
{
    int32_t depth = 0;
    bool inDouble = false;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const char t = text[i];
        if (t == '\\' && text[i + 1] == '"') {
            ++i;
            continue;
        }
        if (t == '"') {
            inDouble = !inDouble;
        } else if (!inDouble) {
            // Parentheses inside a string leave the depth alone. In f(")",b),c the quoted one is
            // ignored, the comma at 5 is still nested, and the comma at 8 is the one returned.
            depth += t == '(' ? 1 : t == ')' ? -1 : 0;
        }
        if (t == c && depth == 0 && !inDouble) {
            return i;
        }
    }
    return -1;
}

int32_t srcLastIndexOutsideParens(TextScratch*, const char* text, int32_t position, char c)
{
    const int32_t length = textLength(text);
    if (position >= length) {
        position = length - 1;
    }
    bool inDouble = false;
    bool inApostrophe = false;
    int32_t depth = 0;
    // Walking backwards swaps the roles: `)` enters a nested part and `(` leaves it. In "a+(b+c)"
    // the `+` at 4 is passed at depth 1 and the `+` at 1 is returned, which is the last one at top
    // level.
    for (int32_t i = position; i >= 0; --i) {
        // An escaped character is passed over: it neither matches nor toggles a quote.
        if (i >= 2 && text[i - 1] == '\\') {
            continue;
        }
        const char t = text[i];
        if (t == '"' && !inApostrophe) {
            inDouble = !inDouble;
            continue;
        }
        if (t == '\'' && !inDouble) {
            inApostrophe = !inApostrophe;
            continue;
        }
        if (inDouble || inApostrophe) {
            continue;
        }
        if (t == c && depth == 0) {
            return i;
        }
        if (t == ')') {
            ++depth;
        } else if (t == '(') {
            --depth;
        }
    }
    return -1;
}

int32_t srcFindClosingBracket(TextScratch*, const char* text, int32_t position)
{
    // The range is tested first, so text[position] is read only inside the text. A position that
    // holds no `[` gives -1 instead of a search for a later one.
    if (position < 0 || position >= textLength(text) || text[position] != '[') {
        return -1;
    }
    return matchBracket(text, position);
}

// The name starts after the last blank or star: "char *name" gives 6. With neither the result is
// 0, and a text that ends in a blank gives its own length.
int32_t srcNameStart(TextScratch*, const char* text)
{
    int32_t start = 0;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        if (text[i] == ' ' || text[i] == '*') {
            start = i + 1;
        }
    }
    return start;
}

// Tab and star also end the walk back here. In "int *p[" the name before `[` starts at 5, without
// the star.
int32_t srcNameBefore(TextScratch*, const char* text, char c)
{
    return nameBefore(text, c, " \t*=");
}

// Splits at blanks and `=` only, so a star stays with the name: "int *p[" gives 4, where
// srcNameBefore gives 5.
int32_t srcNameBeforeSimple(TextScratch*, const char* text, char c)
{
    return nameBefore(text, c, " =");
}

void srcSplitMember(TextScratch*, const char* text, int32_t* bracket, int32_t* dot)
{
    const char* b = std::strchr(text, '[');
    const char* d = std::strchr(text, '.');
    const int32_t firstBracket = b != nullptr ? static_cast<int32_t>(b - text) : -1;
    const int32_t firstDot = d != nullptr ? static_cast<int32_t>(d - text) : -1;
    if (firstDot < 0) {
        *dot = -1;
        *bracket = firstBracket;
        return;
    }
    // In "a.b[2]" the bracket belongs to the member, not to the name before the dot, so only the
    // dot is reported: dot 1, bracket -1.
    if (firstBracket < 0 || firstDot < firstBracket) {
        *dot = firstDot;
        *bracket = -1;
        return;
    }
    // A dot inside the index must not split the text. In "a[b.c].d" the bracket at 1 closes at 5,
    // and the search from there finds the dot at 6. "a[b.c]" has no dot after its index and gives
    // dot -1, bracket 1.
    const int32_t close = matchBracket(text, firstBracket);
    const char* after = close >= 0 ? std::strchr(text + close, '.') : nullptr;
    *dot = after != nullptr ? static_cast<int32_t>(after - text) : -1;
    *bracket = (*dot >= 0 && firstBracket > *dot) ? -1 : firstBracket;
}

// ---- Coded-text searches -----------------------------------------------------------------------

bool srcIsTokenMarker(char c)
{
    // The character after a marker belongs to the token. The searches below step over it so that a
    // token's second character is not mistaken for a parenthesis or for the character sought.
    return c == 'T';
}

namespace {

// Clamps a range to the text so that no search reads past its terminating NUL.
int32_t rangeEnd(const char* text, int32_t start, int32_t length)
{
    // Returning `start` makes the range empty. For a negative start the searches also begin at
    // this end, so they read nothing.
    if (start < 0 || length <= 0) {
        return start;
    }
    const int32_t end = start + length;
    // The start itself may lie beyond the end of the text, so everything before it is checked for
    // the NUL first.
    for (int32_t i = 0; i < start; ++i) {
        if (text[i] == '\0') {
            return start;
        }
    }
    for (int32_t i = start; i < end; ++i) {
        if (text[i] == '\0') {
            return i;
        }
    }
    return end;
}

}  // namespace

// Finds the first `c` that is not the second character of a token: in "T(x(" the `(` at 1 is
// skipped and 3 is returned. The start must be the beginning of a token, not its second character,
// or the walk reads it as plain text.
int32_t srcFindCharSkippingTokens(TextScratch*, const char* text, int32_t start, int32_t length, char c)
{
    const int32_t end = rangeEnd(text, start, length);
    for (int32_t i = start < 0 ? end : start; i < end; ++i) {
        if (text[i] == c) {
            return i;
        }
        if (srcIsTokenMarker(text[i])) {
            ++i;
        }
    }
    return -1;
}

int32_t srcFindOutsideParensInRange(TextScratch*, const char* text, int32_t start, int32_t length, char c)
{
    const int32_t end = rangeEnd(text, start, length);
    int32_t depth = 0;
    for (int32_t i = start < 0 ? end : start; i < end; ++i) {
        const char t = text[i];
        // Counted before the test, so an outer `(` is never found here, but the `)` that closes it
        // is. srcFindTargetOutsideParens tests first and can find the `(`.
        depth += t == '(' ? 1 : t == ')' ? -1 : 0;
        if (t == c && depth == 0) {
            return i;
        }
        if (srcIsTokenMarker(t)) {
            ++i;
        }
    }
    return -1;
}

int32_t srcFindEitherOutsideParens(TextScratch*, const char* text, int32_t start, int32_t length, char b, char c)
{
    const int32_t end = rangeEnd(text, start, length);
    int32_t depth = 0;
    for (int32_t i = start < 0 ? end : start; i < end; ++i) {
        const char t = text[i];
        depth += t == '(' ? 1 : t == ')' ? -1 : 0;
        if (depth == 0 && t == b) {
            return i;
        }
        if (depth == 0 && t == c) {
            // The shift by 10000 tells the caller which character was hit: `b` at 12 gives 12, `c`
            // at 12 gives -9988. The coding is unambiguous for positions below 9999, since -1
            // means that neither was found.
            return i - 10000;
        }
        if (srcIsTokenMarker(t)) {
            ++i;
        }
    }
    return -1;
}

int32_t srcFindClosingParen(TextScratch*, const char* text, int32_t start, int32_t length)
{
    const int32_t end = rangeEnd(text, start, length);
    int32_t depth = 0;
    bool opened = false;
    for (int32_t i = start < 0 ? end : start; i < end; ++i) {
        const char t = text[i];
        if (t == '(') {
            ++depth;
            // A `)` before the first `(` is ignored, so the search may start ahead of the group:
            // "a)(b)" gives 4.
            opened = true;
        } else if (t == ')' && opened) {
            if (--depth == 0) {
                return i;
            }
        } else if (srcIsTokenMarker(t)) {
            ++i;
        }
    }
    return -1;
}

int32_t srcFindArgumentsAfterReference(TextScratch*, const char* text, int32_t start, int32_t length)
{
    // Looks for the `(` of the arguments and passes over index groups. In "x:(1)(2)" the first `(`
    // at 2 follows a colon and closes at 4, so the search goes on from 5 and returns 5.
    int32_t open = srcFindCharSkippingTokens(nullptr, text, start, length, '(');
    // ":(" opens the index of an element or member, which belongs to the reference.
    while (open > start && text[open - 1] == ':') {
        const int32_t close = srcFindClosingParen(nullptr, text, open, start + length - open);
        if (close < 0) {
            return -1;
        }
        // The length shrinks by what was passed, so the end of the range stays where the caller
        // set it. A miss gives -1, which also ends the loop because it is not greater than
        // `start`.
        open = srcFindCharSkippingTokens(nullptr, text, close + 1, start + length - close - 1, '(');
    }
    return open;
}

int32_t srcFindTargetOutsideParens(TextScratch*, const char* text, int32_t start, int32_t length, char c)
{
    const int32_t end = rangeEnd(text, start, length);
    int32_t depth = 0;
    for (int32_t i = start < 0 ? end : start; i < end; ++i) {
        const char t = text[i];
        // Tested before the depth changes, so a `(` at top level can be the target: "a(b" searched
        // for `(` gives 1.
        if (t == c) {
            if (depth == 0) {
                return i;
            }
            continue;
        }
        depth += t == '(' ? 1 : t == ')' ? -1 : 0;
        if (srcIsTokenMarker(t)) {
            ++i;
        }
    }
    return -1;
}

int32_t srcIndexInCodedText(TextScratch*, const char* text, char c)
{
    int32_t depth = 0;
    bool inDouble = false;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const char t = text[i];
        if (t == '"') {
            inDouble = !inDouble;
        }
        depth += t == '(' ? 1 : t == ')' ? -1 : 0;
        if (t == c && depth == 0 && !inDouble) {
            return i;
        }
        // Inside a string a `T` is an ordinary letter and takes no character with it. The test for
        // NUL keeps the extra step from jumping over the end of the text.
        if (!inDouble && srcIsTokenMarker(t) && text[i + 1] != '\0') {
            ++i;
        }
    }
    return -1;
}

// ---- Text searches -----------------------------------------------------------------------------

int32_t srcIndexOfText(TextScratch*, const char* text, const char* part)
{
    const char* found = std::strstr(text, part);
    return found != nullptr ? static_cast<int32_t>(found - text) : -1;
}

bool srcContains(TextScratch*, const char* text, const char* part)
{
    return std::strstr(text, part) != nullptr;
}

// Slides the part along the text and accepts a place where at most two characters differ: "pirnt"
// contains "print" nearly, with positions 1 and 2 differing. A part of one or two characters
// matches in any text at least as long.
bool srcContainsNearly(TextScratch*, const char* text, const char* part)
{
    const int32_t textLen = textLength(text);
    const int32_t partLen = textLength(part);
    for (int32_t w = 0; w + partLen <= textLen; ++w) {
        int32_t differing = 0;
        for (int32_t i = 0; i < partLen && differing <= 2; ++i) {
            differing += text[w + i] != part[i] ? 1 : 0;
        }
        if (differing <= 2) {
            return true;
        }
    }
    return false;
}

int32_t srcEditDistance(const char* a, const char* b)
{
    const int32_t n = textLength(a);
    const int32_t m = textLength(b);
    // Three rows of the distance table: two rows back serve the swap of two neighbours.
    std::vector<int32_t> before(static_cast<size_t>(m) + 1);
    std::vector<int32_t> previous(static_cast<size_t>(m) + 1);
    std::vector<int32_t> row(static_cast<size_t>(m) + 1);
    for (int32_t j = 0; j <= m; ++j) {
        // Row 0: turning an empty text into the first j characters of `b` takes j insertions. If
        // `a` is empty this row is the answer.
        previous[j] = j;
    }
    for (int32_t i = 1; i <= n; ++i) {
        row[0] = i;
        for (int32_t j = 1; j <= m; ++j) {
            const int32_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            int32_t d = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + change});
            // Two swapped neighbours cost one step instead of two changes, so "pirnt" and "print"
            // are 1 apart. The cost builds on the row two back, which is why `before` is first
            // read at i = 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d = std::min(d, before[j - 2] + 1);
            }
            row[j] = d;
        }
        // After both swaps `before` holds the old previous row, `previous` the new one, and `row`
        // the oldest, to be overwritten. That is why the result is read from `previous`.
        std::swap(before, previous);
        std::swap(previous, row);
    }
    return previous[m];
}

// Only double quotes hide text here; apostrophes are plain characters, so the `a` in 'a' is found
// at 1.
int32_t srcIndexOfTextOutsideQuotes(TextScratch*, const char* text, const char* part)
{
    return indexOutside(text, part, false);
}

bool srcContainsOutsideQuotes(TextScratch*, const char* text, const char* part)
{
    return containsOutside(text, part, false);
}

bool srcContainsOutsideAllQuotes(TextScratch*, const char* text, const char* part)
{
    return containsOutside(text, part, true);
}

bool srcContainsBeforeTab(TextScratch*, const char* text, const char* part)
{
    const size_t partLength = std::strlen(part);
    bool inDouble = false;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        if (text[i] == '"') {
            inDouble = !inDouble;
        }
        // strncmp has matched the whole part, so the character after it is at most the terminating
        // NUL and may be read.
        if (!inDouble && std::strncmp(text + i, part, partLength) == 0 && text[i + partLength] == '\t') {
            return true;
        }
    }
    return false;
}

int32_t srcIndexOfWord(TextScratch*, const char* text, const char* word)
{
    const size_t wordLength = std::strlen(word);
    if (wordLength == 0) {
        return 0;
    }
    // A border is checked only where the word itself ends in a word character. "int " ends in a
    // blank and needs no check on the right, but its left side is checked, so it is not found in
    // "point x".
    const bool checkLeft = srcIsWordChar(word[0]);
    const bool checkRight = srcIsWordChar(word[wordLength - 1]);
    // Resumes one character further on after a refused match, so overlapping candidates are tried
    // too.
    for (const char* at = std::strstr(text, word); at != nullptr; at = std::strstr(at + 1, word)) {
        const bool leftFree = !checkLeft || at == text || !srcIsWordChar(at[-1]);
        const bool rightFree = !checkRight || !srcIsWordChar(at[wordLength]);
        if (leftFree && rightFree) {
            return static_cast<int32_t>(at - text);
        }
    }
    return -1;
}

bool srcContainsWord(TextScratch* ctx, const char* text, const char* word)
{
    return srcIndexOfWord(ctx, text, word) >= 0;
}

bool srcContainsWordOutsideQuotes(TextScratch*, const char* text, const char* word)
{
    const size_t wordLength = std::strlen(word);
    if (wordLength == 0) {
        return true;
    }
    const bool checkLeft = srcIsWordChar(word[0]);
    const bool checkRight = srcIsWordChar(word[wordLength - 1]);
    bool inDouble = false;
    bool inApostrophe = false;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const char t = text[i];
        if (t == '\\' && (text[i + 1] == '"' || text[i + 1] == '\'')) {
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
        // Follows the border rules of srcIndexOfWord, but quote characters were consumed above, so
        // a word that begins with a quote is never found.
        if (inDouble || inApostrophe || std::strncmp(text + i, word, wordLength) != 0) {
            continue;
        }
        const bool leftFree = !checkLeft || i == 0 || !srcIsWordChar(text[i - 1]);
        const bool rightFree = !checkRight || !srcIsWordChar(text[i + wordLength]);
        if (leftFree && rightFree) {
            return true;
        }
    }
    return false;
}

// ---- Extractors --------------------------------------------------------------------------------

char* srcInsideParentheses(TextScratch* ctx, const char* text)
{
    const int32_t open = srcIndexOfChar(ctx, text, '(');
    if (open < 0) {
        return nullptr;
    }
    // Parentheses inside double quotes do not count, so f(a,")") yields a,")". Nothing to extract
    // gives nullptr without a message, while "()" gives an empty text.
    const int32_t close = matchParenthesis(text, open, true, false, false);
    if (close < 0) {
        return nullptr;
    }
    return scannerStoreResult(text, open + 1, close - open - 1, scratchBuffers(ctx)->textA, SCRATCH_TEXT_A_SIZE);
}

char* srcHeaderParameters(TextScratch* ctx, const char* text)
{
    const int32_t open = srcIndexOfChar(ctx, text, '(');
    if (open < 0) {
        return nullptr;
    }
    const int32_t close = matchParenthesis(text, open, true, false, false);
    if (close < 0) {
        return nullptr;
    }
    // A header's parameter list holds none of these characters, so for (i=0;i<3;++i) is refused
    // here although its parentheses match.
    for (int32_t i = open + 1; i < close; ++i) {
        if (text[i] == ';' || text[i] == '{' || text[i] == '}') {
            return nullptr;
        }
    }
    return scannerStoreResult(text, open + 1, close - open - 1, scratchBuffers(ctx)->textA, SCRATCH_TEXT_A_SIZE);
}

char* srcCallArguments(TextScratch* ctx, const char* text)
{
    // The first `(` outside strings and character literals opens the arguments.
    int32_t open = -1;
    bool inDouble = false;
    bool inApostrophe = false;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const char t = text[i];
        if (t == '\\' && text[i + 1] == '"') {
            ++i;
        } else if (t == '"' && !inApostrophe) {
            inDouble = !inDouble;
        } else if (t == '\'' && !inDouble) {
            inApostrophe = !inApostrophe;
        } else if (t == '(' && !inDouble && !inApostrophe) {
            open = i;
            break;
        }
    }
    if (open < 0) {
        return nullptr;
    }
    // All three flags are on, in line with the loop above, so a parenthesis in a string or
    // character literal neither opens nor closes the arguments.
    const int32_t close = matchParenthesis(text, open, true, true, true);
    if (close < 0) {
        return nullptr;
    }
    return scannerStoreResult(text, open + 1, close - open - 1, scratchBuffers(ctx)->work1, SCRATCH_WORK_SIZE);
}

// Nested brackets stay in the result: "a[b[1]]" gives "b[1]". The text goes to work1, which
// srcCallArguments, srcInsideApostrophes and extractQuotedText also write.
char* srcInsideBrackets(TextScratch* ctx, const char* text)
{
    const int32_t open = srcIndexOfChar(ctx, text, '[');
    const int32_t close = open >= 0 ? matchBracket(text, open) : -1;
    if (close < 0) {
        return nullptr;
    }
    return scannerStoreResult(text, open + 1, close - open - 1, scratchBuffers(ctx)->work1, SCRATCH_WORK_SIZE);
}

char* srcInsideSecondBrackets(TextScratch* ctx, const char* text)
{
    const int32_t firstOpen = srcIndexOfChar(ctx, text, '[');
    const int32_t firstClose = firstOpen >= 0 ? matchBracket(text, firstOpen) : -1;
    if (firstClose < 0) {
        return nullptr;
    }
    const char* second = std::strchr(text + firstClose, '[');
    if (second == nullptr) {
        return nullptr;
    }
    const int32_t open = static_cast<int32_t>(second - text);
    const int32_t close = matchBracket(text, open);
    if (close < 0) {
        return nullptr;
    }
    // Uses work2 so that the first index, which srcInsideBrackets puts in work1, survives: for
    // "a[1][2]" both "1" and "2" can be held at once.
    return scannerStoreResult(text, open + 1, close - open - 1, scratchBuffers(ctx)->work2, SCRATCH_WORK_SIZE);
}

char* srcInsideApostrophes(TextScratch* ctx, const char* text)
{
    const char* open = std::strchr(text, '\'');
    const char* close = open != nullptr ? std::strchr(open + 1, '\'') : nullptr;
    if (close == nullptr) {
        return nullptr;
    }
    return scannerStoreResult(text, static_cast<int32_t>(open - text) + 1, static_cast<int32_t>(close - open) - 1, scratchBuffers(ctx)->work1,
                       SCRATCH_WORK_SIZE);
}

// Reads the first literal as its final value: `\"` becomes a bare quote and `\n` becomes CR LF.
// Other escapes keep both characters. A literal that is never closed runs to the end of the text.
char* copyQuotedLiteral(TextScratch* ctx, const char* text)
{
    const char* open = std::strchr(text, '"');
    if (open == nullptr) {
        return nullptr;
    }
    std::string out;
    for (const char* p = open + 1; *p != '\0' && *p != '"'; ++p) {
        if (p[0] == '\\' && p[1] == 'n') {
            out += "\r\n";
            ++p;
        } else if (p[0] == '\\' && (p[1] == '"' || p[1] == '\'')) {
            out += p[1];
            ++p;
        } else {
            out += *p;
        }
    }
    return storeString(out, scratchBuffers(ctx)->textA, SCRATCH_TEXT_A_SIZE);
}

char* extractQuotedText(TextScratch* ctx, const char* text)
{
    const char* open = std::strchr(text, '"');
    if (open == nullptr || open[1] == '\0') {
        return nullptr;
    }
    std::string out;
    for (const char* p = open + 1;; ++p) {
        // Unlike copyQuotedLiteral, a literal without its closing quote is refused.
        if (*p == '\0') {
            return nullptr;
        }
        if (*p == '"') {
            break;
        }
        if (p[0] == '\\' && p[1] == 'n') {
            out += "\r\n";
            ++p;
        } else if (p[0] == '\\' && p[1] == 't') {
            out += '\t';
            ++p;
        } else if (p[0] == '\\' && (p[1] == '"' || p[1] == '\'')) {
            // Escaped quotes keep their backslash, so the result can be put between quotes again;
            // copyQuotedLiteral drops it.
            out += '\\';
            out += p[1];
            ++p;
        } else {
            out += *p;
        }
    }
    return storeString(out, scratchBuffers(ctx)->work1, SCRATCH_WORK_SIZE);
}

float* parseFloatPair(TextScratch* ctx, const char* text)
{
    return parseFloats(ctx, text, 2);
}

float* parseFloatTriple(TextScratch* ctx, const char* text)
{
    return parseFloats(ctx, text, 3);
}

// ---- Operator splitters ------------------------------------------------------------------------

int32_t srcComparisonCode(TextScratch*, const char* text)
{
    // The two-character operators come first because "<" would also be found in "<=". "!="
    // contains none of the others and can stand last; it yields OP_NONE, which differs from the -1
    // for no comparison. The order outranks the position: "a<b==c" gives OP_EQUAL.
    static const struct {
        const char* op;
        int32_t code;
    } order[] = {{"==", OP_EQUAL}, {"<=", OP_LESS_EQUAL}, {">=", OP_GREATER_EQUAL}, {"<", OP_LESS}, {">", OP_GREATER},
                 {"!=", OP_NONE}};
    for (const auto& entry : order) {
        if (std::strstr(text, entry.op) != nullptr) {
            return entry.code;
        }
    }
    return -1;
}

char* srcLeftOfComparison(TextScratch*, const char* text)
{
    const int32_t at = scannerFirstComparisonChar(text);
    // Without an operator the left side is an empty text, not the whole text. The caller frees the
    // result, which is sized to fit and never cut.
    const int32_t length = at >= 0 ? at : 0;
    char* result = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
    std::memcpy(result, text, static_cast<size_t>(length));
    result[length] = '\0';
    return result;
}

char* srcRightOfComparison(TextScratch*, const char* text)
{
    return rightOfOperatorChar(text, scannerFirstComparisonChar(text));
}

int32_t srcAssignmentOperator(TextScratch*, const char* statement)
{
    return assignmentCode(statement);
}

// Works on a copy with string contents removed but quotes kept: s="a+=b"; becomes s=""; and gives
// the code of `=`. Positions in the copy differ from the statement's, so only the code is of use.
int32_t srcAssignmentOperatorOutsideStrings(TextScratch*, const char* statement)
{
    std::string copy;
    bool inDouble = false;
    for (int32_t i = 0; statement[i] != '\0'; ++i) {
        const char t = statement[i];
        if (inDouble && t == '\\' && statement[i + 1] == '"') {
            ++i;
            continue;
        }
        if (t == '"') {
            inDouble = !inDouble;
            copy += t;
        } else if (!inDouble) {
            copy += t;
        }
    }
    return assignmentCode(copy.c_str());
}

char* srcLeftOfAssignment(TextScratch*, const char* statement)
{
    int32_t code = -1;
    int32_t at = firstAssignmentOperator(statement, &code);
    // Comparisons count as well, and the leftmost operator wins. In "a>=b" the assignment search
    // stops at the `=` at 2, but the `>` at 1 lies before it, so the left side is "a".
    for (const char* op : {">", "<"}) {
        const char* found = std::strstr(statement, op);
        if (found != nullptr && (at < 0 || found - statement < at)) {
            at = static_cast<int32_t>(found - statement);
        }
    }
    if (at < 0) {
        return newCutText("", 0);
    }
    int32_t from = 0;
    // Leading blanks are dropped; blanks just before the operator stay in the result.
    while (from < at && (statement[from] == ' ' || statement[from] == '\t')) {
        ++from;
    }
    return newCutText(statement + from, at - from);
}

char* srcRightOfAssignment(TextScratch*, const char* statement)
{
    // A compound operator is found by its `=`: "x+=2;" stops at 2 and gives "2". A statement such
    // as "x++;" holds none of these characters and gives an empty text.
    const char* found = std::strpbrk(statement, "~<=>");
    return rightOfOperatorChar(statement, found != nullptr ? static_cast<int32_t>(found - statement) : -1);
}

// ---- In-place rewriters ------------------------------------------------------------------------

void srcNormalise(TextScratch*, char* text)
{
    std::string out;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        // Escapes go first, so a written `\t` becomes a real tab while a raw tab becomes a blank.
        // A second run would change the text again: it drops the CR LF that the first run made
        // from `\n`.
        const int32_t used = appendEscape(text, i, out);
        if (used > 0) {
            i += used - 1;
        } else if (text[i] == '\t') {
            out += ' ';
        } else if (text[i] != '\r' && text[i] != '\n') {
            out += text[i];
        }
    }
    copyBack(text, out);
}

namespace {

// Shared walk of the blank-stripping rewriters; `keep` decides for a blank, tab, CR or LF.
template <typename Keep>
void rewriteWithQuotes(char* text, Keep keep)
{
    std::string out;
    bool inDouble = false;
    bool inApostrophe = false;
    bool equalSeen = false;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        // An escaped quote is consumed here and never reaches the toggles below, so it does not
        // end its literal.
        const int32_t used = appendEscape(text, i, out);
        if (used > 0) {
            i += used - 1;
            continue;
        }
        const char t = text[i];
        if (t == '"' && !inApostrophe) {
            inDouble = !inDouble;
        } else if (t == '\'' && !inDouble) {
            inApostrophe = !inApostrophe;
        }
        if (t == ' ' || t == '\t' || t == '\r' || t == '\n') {
            const char replaced = keep(t, inDouble, inApostrophe, equalSeen);
            if (replaced != '\0') {
                out += replaced;
            }
        } else {
            out += t;
        }
        // Set after the character was handled, so blanks before the first `=` are still judged as
        // standing before it.
        equalSeen = equalSeen || t == '=';
    }
    copyBack(text, out);
}

}  // namespace

void srcStripBlanks(TextScratch*, char* text)
{
    rewriteWithQuotes(text, [](char t, bool inDouble, bool inApostrophe, bool) -> char {
        // Line ends go even inside quotes; blanks and tabs stay there. a = "b c" becomes a="b c".
        if (t == '\r' || t == '\n') {
            return '\0';
        }
        if (inDouble || inApostrophe) {
            return t;
        }
        return '\0';
    });
}

void srcStripWhitespace(TextScratch*, char* text)
{
    rewriteWithQuotes(text, [](char t, bool inDouble, bool inApostrophe, bool) -> char {
        // A blank survives in either kind of quote, but tabs and line ends only in double quotes,
        // where srcStripBlanks would drop the line ends.
        if (t == ' ') {
            return inDouble || inApostrophe ? t : '\0';
        }
        return inDouble ? t : '\0';
    });
}

void compactDeclarationText(TextScratch*, char* text)
{
    rewriteWithQuotes(text, [](char t, bool inDouble, bool inApostrophe, bool equalSeen) -> char {
        if (t == '\r' || t == '\n') {
            return '\0';
        }
        // Blanks before the first `=` separate the type from the name and must stay; after it they
        // are dropped outside quotes. "int x = 1 + 2" becomes "int x =1+2".
        if (equalSeen && !inDouble && !inApostrophe) {
            return '\0';
        }
        return t;
    });
}

void compactInitialiserText(TextScratch*, char* text)
{
    std::string out;
    bool leading = true;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const int32_t used = appendEscape(text, i, out);
        if (used > 0) {
            i += used - 1;
            leading = false;
            continue;
        }
        const char t = text[i];
        if (t == '\r' || t == '\n') {
            continue;
        }
        // Tabs before the first other character vanish, later ones become a blank. Blanks are kept
        // everywhere and do not end the leading part.
        if (t == '\t') {
            if (!leading) {
                out += ' ';
            }
            continue;
        }
        if (t != ' ') {
            leading = false;
        }
        out += t;
    }
    copyBack(text, out);
}

bool srcWrapInParentheses(TextScratch*, char* text, int32_t capacity)
{
    const int32_t length = textLength(text);
    // Two parentheses and the NUL are added: a text of 5 characters needs a capacity of 8. On
    // failure the text is unchanged.
    if (length + 3 > capacity) {
        reportCompileError(TEXT_TOO_LONG_MESSAGE, text);
        return false;
    }
    // Source and target overlap by all but one character, so memmove is required. The NUL is not
    // moved but written anew below.
    std::memmove(text + 1, text, static_cast<size_t>(length));
    text[0] = '(';
    text[length + 1] = ')';
    text[length + 2] = '\0';
    return true;
}

// ---- Scratch texts and copies ------------------------------------------------------------------

char* newScratchText(TextScratch* ctx)
{
    if (ctx->scratchTexts == nullptr || ctx->scratchTextCount >= SCRATCH_TEXT_LIMIT) {
        reportCompileError(TOO_MANY_TEXTS_MESSAGE, "");
        return nullptr;
    }
    char* text = static_cast<char*>(std::calloc(SCRATCH_TEXT_SIZE, 1));
    // The context owns the text and freeScratchTexts releases it, so a caller must not free it. It
    // comes zeroed and therefore reads as empty.
    ctx->scratchTexts[ctx->scratchTextCount++] = text;
    return text;
}

char* newScratchConcat(TextScratch* ctx, const char* a, const char* b)
{
    char* text = newScratchText(ctx);
    if (text == nullptr) {
        return nullptr;
    }
    const int32_t lengthA = textLength(a) < SCRATCH_TEXT_SIZE - 1 ? textLength(a) : SCRATCH_TEXT_SIZE - 1;
    std::memcpy(text, a, static_cast<size_t>(lengthA));
    int32_t lengthB = textLength(b);
    // Room left by `a` limits `b`; what does not fit is cut without a message. If `a` already
    // fills the text, nothing of `b` is added.
    if (lengthA + lengthB > SCRATCH_TEXT_SIZE - 1) {
        lengthB = SCRATCH_TEXT_SIZE - 1 - lengthA;
    }
    std::memcpy(text + lengthA, b, static_cast<size_t>(lengthB));
    text[lengthA + lengthB] = '\0';
    return text;
}

// Ends the life of every text handed out by newScratchText and newScratchConcat, so no pointer to
// one may be used afterwards. The table itself stays, and its slots are filled again from 0.
void freeScratchTexts(TextScratch* ctx)
{
    if (ctx->scratchTexts != nullptr) {
        for (int32_t i = 0; i < ctx->scratchTextCount && i < SCRATCH_TEXT_LIMIT; ++i) {
            std::free(ctx->scratchTexts[i]);
            ctx->scratchTexts[i] = nullptr;
        }
    }
    ctx->scratchTextCount = 0;
}

bool srcCopyRange(TextScratch*, const char* text, int32_t position, int32_t count, char* buffer, int32_t capacity)
{
    // Without room for even the NUL nothing can be written, so this comes before the first store.
    if (capacity <= 0) {
        return false;
    }
    buffer[0] = '\0';
    const int32_t length = textLength(text);
    // A range outside the text is no error: the buffer stays empty and the call succeeds.
    if (position < 0 || position > length || count < 0) {
        return true;
    }
    // Compared with the rest of the text instead of adding position and count, so a huge count
    // cannot overflow. "abcdef" from 4 with count 10 gives "ef".
    if (count > length - position) {
        count = length - position;
    }
    // Refused whole instead of cut; the buffer already holds an empty text at this point.
    if (count > capacity - 1) {
        reportCompileError(TEXT_TOO_LONG_MESSAGE, "");
        return false;
    }
    std::memcpy(buffer, text + position, static_cast<size_t>(count));
    buffer[count] = '\0';
    return true;
}
