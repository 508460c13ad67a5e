/*
 * Translates script expressions and conditions from source text into a compact coded text in which
 * an operand becomes a letter followed by a number byte and operators stand between operands.
 * translateText recurses: it strips enclosing parentheses, splits at an operator whose two halves
 * balance, and hands a text it cannot split to mainOperand, fallbackOperand or pixelRead, which
 * come back to it for indexes and arguments. conditionText works the same way one level up, on
 * logical joins and comparisons. Results stay in std::string until storeResult copies the finished
 * one into the function's scratch texts. The nesting counter and the function's
 * structOperandAllowed flag are shared through the recursion, so whoever changes them must put
 * them back. The routines at the end rewrite source text in place or look up built-in function
 * names.
 */
#include "script/expressions/expr_translate.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "script/compile/compile_errors.h"
#include "script/compile/const_expr.h"
#include "script/compile/name_lookups.h"
#include "script/compile/struct_type.h"
#include "script/compile/text_scanners.h"
#include "script/expressions/call_translate.h"
#include "script/expressions/expr_operands.h"
#include "script/script_records.h"

namespace {

using std::string;

// Each nesting level of an expression costs one recursion; deeper texts are refused.
constexpr int32_t MAX_NESTING = 200;
// Shared by translateText and conditionText, so the levels of a condition and of the expressions
// inside it add up against one limit.
thread_local int32_t nesting = 0;

// Holds one nesting level for as long as it lives. The constructor counts even when the limit is
// passed, so the destructor can always take one off; level 200 is accepted and 201 is not. Copying
// is deleted because a copy would take its level off a second time.
struct NestingGuard {
    bool ok;
    NestingGuard() : ok(++nesting <= MAX_NESTING) {}
    ~NestingGuard() { --nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

// The `)` closing the `(` at `open`, double quotes respected; -1 when it does not close.
int32_t closingParen(const string& t, size_t open)
{
    int32_t depth = 0;
    bool inDouble = false;
    for (size_t i = open; i < t.size(); ++i) {
        const char c = t[i];
        // An escaped quote is stepped over as a pair, so it does not switch the quoted state.
        if (c == '\\' && i + 1 < t.size() && t[i + 1] == '"') {
            ++i;
            continue;
        }
        if (c == '"') {
            inDouble = !inDouble;
        } else if (!inDouble && c == '(') {
            ++depth;
        } else if (!inDouble && c == ')' && --depth == 0) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// The `]` matching the `[` at `open`, or -1 when it does not close. Nested brackets are counted,
// so for "a[b[1]]" with `open` at 1 the answer is 6, not 5. Unlike closingParen it does not look
// at quotes.
int32_t closingBracket(const string& t, size_t open)
{
    int32_t depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i] == '[') {
            ++depth;
        } else if (t[i] == ']' && --depth == 0) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Decides whether an operator may split a text: both halves must pass. In "a*(b+c)" the '+' would
// leave "a*(b" on the left, so that position is passed over.
bool balanced(const string& t)
{
    return srcIsBalanced(nullptr, t.c_str());
}

// Starting and ending with a parenthesis is not enough: in "(a)+(b)" the first one closes at index
// 2, not at the last index 6, and stripping would break the text.
bool enclosedInParens(const string& t)
{
    return t.size() >= 2 && t[0] == '(' && closingParen(t, 0) == static_cast<int32_t>(t.size()) - 1;
}

// Removes every pair of parentheses that encloses the whole text; the number of pairs removed.
int32_t stripEnclosing(string& t)
{
    int32_t pairs = 0;
    while (enclosedInParens(t)) {
        t = t.substr(1, t.size() - 2);
        ++pairs;
    }
    return pairs;
}

// Puts back the pairs that stripEnclosing took off, so the grouping survives in the coded text.
// Zero pairs return `s` unchanged.
string wrapPairs(int32_t pairs, const string& s)
{
    return string(static_cast<size_t>(pairs), '(') + s + string(static_cast<size_t>(pairs), ')');
}

// The first "(" outside square brackets, or npos.
size_t firstParenOutsideBrackets(const string& t)
{
    int32_t depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '[') {
            ++depth;
        } else if (t[i] == ']') {
            // A stray `]` can take the depth below zero, which is why the test below accepts any
            // depth up to 0 as outside.
            --depth;
        } else if (t[i] == '(' && depth <= 0) {
            return i;
        }
    }
    return string::npos;
}

// A hit means only that a split is worth trying. An operator inside square brackets, as in
// "a[i+1]", counts as well but gives no balanced halves, and translateText then falls through to
// fallbackOperand.
bool operatorOutsideParens(const string& t)
{
    for (char c : string("^|+-*/%")) {
        if (srcIndexOutsideParens(nullptr, t.c_str(), c) >= 0) {
            return true;
        }
    }
    return false;
}

// Looks at the shape alone: one optional leading minus, then digits and points. A lone "-" is
// refused because nothing follows the sign. The cast to unsigned char matters, since isdigit is
// undefined for negative values.
bool isNumberText(const string& t)
{
    size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
    if (i >= t.size()) {
        return false;
    }
    for (; i < t.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(t[i])) && t[i] != '.') {
            return false;
        }
    }
    return true;
}

// An operand code is its letter and one byte of 128 + number, so number 5 is stored as byte 133.
// The number must lie in 0 to 127: 128 would wrap to a zero byte, which ends a C string.
string code(char letter, int32_t number)
{
    string s(1, letter);
    s += static_cast<char>(128 + number);
    return s;
}

// `enclosed` is the count of pairs from stripEnclosing, not a flag, so "((a+b))" gets both of its
// pairs back.
string wrapIf(int32_t enclosed, const string& s)
{
    return wrapPairs(enclosed, s);
}

// The contents of the first parenthesis group at or after `from` (to the end when it never closes).
string firstGroup(const string& t, size_t from)
{
    const size_t open = t.find('(', from);
    if (open == string::npos) {
        return "";
    }
    const int32_t close = closingParen(t, open);
    return close < 0 ? t.substr(open + 1) : t.substr(open + 1, static_cast<size_t>(close) - open - 1);
}

// This table and MATHS_LETTERS run in parallel: a name's letter sits at the same index, so "tan"
// at 8 gives 'S'. A new name needs its letter at the same place, because the search takes its
// length from the letters.
const char* const MATHS_NAMES[] = {"cosq", "sinq", "cosp", "sinp", "cos", "acos", "sin", "asin", "tan", "atan", "sqrt", "abs"};
const char MATHS_LETTERS[] = {'Q', 'R', 'q', 'r', 'Z', 'z', 'W', 'w', 'S', 's', 'Y', 'U'};

// Pairs a source name with the number written after the letter 'X'. Several names may share a
// number, as "alloc", "malloc", "newstring" and "stralloc" share 3, so a number does not lead back
// to a single name.
struct StringFunctionName {
    const char* name;
    int32_t code;
};
const StringFunctionName STRING_FUNCTIONS[] = {
    {"memset", 0},   {"memcpy", 1},     {"free", 2},     {"alloc", 3},          {"malloc", 3},
    {"newstring", 3}, {"stralloc", 3},  {"strcmp", 4},   {"strcpy", 5},         {"strmatch", 6},
    {"sprint", 7},   {"sprintf", 7},    {"strlen", 8},   {"strncpy", 9},        {"strconcat", 10},
    {"strchar", 11}, {"strapostrophes", 14}, {"strcrochets", 15}, {"sscan", 16}, {"sscanf", 16},
    {"strcpyofs", 17},
};

// Int and float arrays count whatever their size, a struct only with more than one element. Text
// variables are not arrays here, though they may be indexed, so mainOperand exempts them
// separately.
bool isArrayVariable(const ScriptVariable* v)
{
    return v->kind == VAR_INT_ARRAY || v->kind == VAR_FLOAT_ARRAY || (v->kind == VAR_STRUCT && v->elements > 1);
}

// An element count of 0 is treated like 1. For a struct this is the exact opposite of
// isArrayVariable.
bool isSingleStruct(const ScriptVariable* v)
{
    return v->kind == VAR_STRUCT && v->elements <= 1;
}

// An operand split into its name, element index and member.
struct OperandParts {
    string name;
    // The flags tell an absent index from an empty one: "a[]" sets hasIndex with an empty
    // indexText, while a bracket that never closes leaves it false.
    bool hasIndex = false;
    string indexText;
    bool hasMember = false;
    string fieldName;
    bool memberHasIndex = false;
    string memberIndexText;
};

// Cuts the source text without translating or looking up anything. For "a[i].b[2]", with the
// bracket at 1 and the point at 4, the name is "a", the index "i", the field "b" and the member
// index "2".
OperandParts splitOperand(const string& t)
{
    OperandParts parts;
    int32_t bracket = -1;
    int32_t dot = -1;
    srcSplitMember(nullptr, t.c_str(), &bracket, &dot);
    // A bracket or point inside a call's arguments belongs to them.
    const size_t paren = firstParenOutsideBrackets(t);
    if (paren != string::npos) {
        if (bracket > static_cast<int32_t>(paren)) {
            bracket = -1;
        }
        if (dot > static_cast<int32_t>(paren)) {
            dot = -1;
        }
    }
    parts.name = t;
    if (bracket >= 0) {
        const int32_t close = closingBracket(t, static_cast<size_t>(bracket));
        if (close > bracket) {
            parts.hasIndex = true;
            parts.indexText = t.substr(static_cast<size_t>(bracket) + 1, static_cast<size_t>(close - bracket - 1));
        }
        // The name ends at the bracket even when the bracket never closes, so later lookups do not
        // see the rest of the text.
        parts.name = t.substr(0, static_cast<size_t>(bracket));
    }
    if (dot >= 0) {
        const string memberText = t.substr(static_cast<size_t>(dot) + 1);
        // With a bracket the name has already been cut shorter than the point would cut it, so
        // cutting here would bring the index back into the name.
        if (bracket < 0) {
            parts.name = t.substr(0, static_cast<size_t>(dot));
        }
        parts.hasMember = true;
        const size_t mb = memberText.find('[');
        if (mb == string::npos) {
            parts.fieldName = memberText;
        } else {
            parts.fieldName = memberText.substr(0, mb);
            const int32_t close = closingBracket(memberText, mb);
            if (close > static_cast<int32_t>(mb)) {
                parts.memberHasIndex = true;
                parts.memberIndexText = memberText.substr(mb + 1, static_cast<size_t>(close) - mb - 1);
            }
        }
    }
    return parts;
}

// Turns a two-dimensional access into a single index of j + count2 * i. With a count2 of 4,
// "m[2][3]" becomes "m[(3)+4*(2)]", and then "m[11]" once it is evaluated. Everything before the
// first bracket is taken as the name, so the text must hold one operand. A text with one index, an
// unclosed bracket or an unknown name comes back unchanged.
string flattenText(CompiledFunction* function, const string& t)
{
    const size_t b1 = t.find('[');
    if (b1 == string::npos) {
        return t;
    }
    const int32_t c1 = closingBracket(t, b1);
    // The second bracket must follow the first group directly, so "a[1].b[2]", where it belongs to
    // a member, is left alone.
    if (c1 < 0 || static_cast<size_t>(c1) + 1 >= t.size() || t[static_cast<size_t>(c1) + 1] != '[') {
        return t;
    }
    const int32_t c2 = closingBracket(t, static_cast<size_t>(c1) + 1);
    if (c2 < 0) {
        return t;
    }
    const string name = t.substr(0, b1);
    const string i = t.substr(b1 + 1, static_cast<size_t>(c1) - b1 - 1);
    const string j = t.substr(static_cast<size_t>(c1) + 2, static_cast<size_t>(c2 - c1 - 2));
    const string rest = t.substr(static_cast<size_t>(c2) + 1);
    const ScriptVariable* v = nullptr;
    // A global takes precedence over a local of the same name when the row length is chosen.
    const int32_t g = findGlobalIndex(function, name.c_str());
    if (g >= 0) {
        v = &function->globals[g];
    } else {
        v = findLocalVariable(function, name.c_str());
    }
    if (v == nullptr) {
        return t;
    }
    // The parentheses keep operators inside each index together: a first index of "r+1" must give
    // 4*(r+1), not 4*r+1.
    const string index = "(" + j + ")+" + std::to_string(v->count2) + "*(" + i + ")";
    // Only a text accepted as an integer expression is evaluated now; an index that uses variables
    // stays as a formula and is translated like any other.
    if (isIntExprText(index.c_str())) {
        const int32_t value =
            evalConstIntExpr(&function->scratch, index.c_str(), 0, static_cast<int32_t>(index.size()));
        return name + "[" + std::to_string(value) + "]" + rest;
    }
    return name + "[" + index + "]" + rest;
}

// Declared ahead because the operand helpers translate indexes and arguments through it, while it
// calls those helpers in turn.
string translateText(CompiledFunction* function, const string& input);

// A null list becomes empty text, so callers can append the result without testing it. `callee` is
// the function's number, or -1 for a pixel read, which has no function in the program.
string argumentList(CompiledFunction* function, int32_t callee, const string& arguments, bool checked)
{
    const char* list = checked ? translateArgumentList(function, callee, arguments.c_str())
                               : translateArgumentListUnchecked(function, callee, arguments.c_str());
    return list != nullptr ? string(list) : string();
}

// The function number is written as two base-127 digits, each with 128 added: 300 is 2 * 127 + 46
// and gives bytes 130 and 174. This keeps both bytes nonzero and holds numbers up to 16255.
// Variadic functions take the unchecked argument translation.
string callCode(CompiledFunction* function, int32_t n, const string& t)
{
    const CompiledFunction* callee = functionAt(function, n);
    const bool variadic = callee != nullptr && callee->variadic != 0;
    string s = "F";
    s += static_cast<char>(128 + n / 127);
    s += static_cast<char>(128 + n % 127);
    return s + "(" + argumentList(function, n, firstGroup(t, 0), !variadic) + ")";
}

// A null argument list still leaves an empty pair of parentheses, so the code keeps the form of a
// call.
string stringFunctionCode(CompiledFunction* function, int32_t k, const string& t)
{
    const char* list = translateStringArguments(function, -1, firstGroup(t, 0).c_str());
    return code('X', k) + "(" + (list != nullptr ? list : "") + ")";
}

// The whole group is translated as one expression, so a maths function takes a single argument,
// which may contain operators and further calls.
string mathsCode(CompiledFunction* function, char letter, const string& t)
{
    return string(1, letter) + "(" + translateText(function, firstGroup(t, 0)) + ")";
}

// Fields below 128 are written as '~' and 128 + field, higher ones as '@' and the plain number:
// field 5 gives byte 133 and field 200 gives byte 200. The number byte therefore has its high bit
// set in both forms. A field must not exceed 255, which the callers check first.
string memberCode(CompiledFunction* function, int32_t field, const OperandParts& parts)
{
    string s;
    if (field < 128) {
        s = code('~', field);
    } else {
        s.assign(1, '@');
        s += static_cast<char>(field);
    }
    if (parts.memberHasIndex) {
        s += ":(" + translateText(function, parts.memberIndexText) + ")";
    }
    return s;
}

void reportWithSuggestion(const char* suggested, const string& offending)
{
    reportCompileError(suggested, offending.c_str());
}

// Reports the whole operand but searches for a similar variable by the bare name. It returns empty
// text so that callers can return its result directly.
string unknownOperand(CompiledFunction* function, const string& operand, const string& name)
{
    reportWithSuggestion(suggestVariableName(function, UNKNOWN_OPERAND_MESSAGE, name.c_str()), operand);
    return "";
}

// Codes a pixel read as 'H', its code byte, ':', the object, and the arguments in parentheses.
// `dot` is the position of the ".Peek"; the object lies to its left and has to be found by walking
// backwards.
string pixelRead(CompiledFunction* function, const string& t, size_t dot)
{
    // The object runs back to an operator; an element's index is part of it, operators and all.
    size_t s = dot;
    int32_t brackets = 0;
    while (s > 0) {
        const char c = t[s - 1];
        // Walking leftwards, a `]` enters an index and a `[` leaves it. In "b[i+1].Peek(x)" the
        // '+' is met while the count is 1, so it does not end the object.
        if (c == ']') {
            ++brackets;
        } else if (c == '[' && brackets > 0) {
            --brackets;
        } else if (brackets == 0 && std::strchr("&)*+,-/=^|", c) != nullptr) {
            break;
        }
        --s;
    }
    const string object = t.substr(s, dot - s);
    const string arguments = firstGroup(t, dot);
    // The object is a pixel record, not a value read from it: an element stands as a struct.
    const uint8_t saved = function->structOperandAllowed;
    function->structOperandAllowed = 1;
    const string objectCode = translateText(function, object);
    // The flag is put back before the arguments are translated, so they follow the caller's
    // setting. The saved value is used instead of 0 because this read may lie inside the object of
    // another one.
    function->structOperandAllowed = saved;
    string result = "H";
    result += static_cast<char>(PIXEL_READ_CODE);
    result += ':';
    result += objectCode;
    result += '(';
    result += argumentList(function, -1, arguments, true);
    result += ')';
    return result;
}

// Takes operands in which an operator was seen but no balanced split was found, typically an index
// holding a calculation, such as "a[i+1]". The text arrives without its enclosing parentheses, and
// `enclosed` says how many pairs to put back.
string fallbackOperand(CompiledFunction* function, const string& text, int32_t enclosed)
{
    const string t = flattenText(function, text);
    if (t.find('[') == string::npos) {
        const size_t paren = t.find('(');
        if (paren == string::npos) {
            return isNumberText(t) ? wrapIf(enclosed, t) : unknownOperand(function, t, t);
        }
        const string callName = t.substr(0, paren);
        // A maths name is tried before the program's own functions here, while mainOperand asks
        // for the program's functions first.
        if (const char letter = mathsLetterOfName(callName.c_str())) {
            return wrapIf(enclosed, mathsCode(function, letter, t));
        }
        const int32_t n = findFunctionIndex(function, callName.c_str());
        if (n >= 0) {
            return callCode(function, n, t);
        }
        const int32_t k = findBuiltinStringFunction(function, callName.c_str());
        if (k >= 0) {
            return wrapIf(enclosed, stringFunctionCode(function, k, t));
        }
        return t;
    }
    const OperandParts parts = splitOperand(t);
    const int32_t i = findLocalIndex(function, parts.name.c_str());
    const int32_t g = findGlobalIndex(function, parts.name.c_str());
    const int32_t p = findParameterIndex(function, parts.name.c_str());
    string member;
    if (parts.hasMember) {
        const ScriptVariable* v = i >= 0 ? &function->locals[i]
                                  : p >= 0 ? &function->params[p]
                                  : g >= 0 ? &function->globals[g]
                                           : nullptr;
        const StructType* type = operandStructType(function, v);
        int32_t field = 0;
        if (type != nullptr) {
            field = findStructFieldIndex(type, parts.fieldName.c_str());
            if (field < 0 || field > 255) {
                reportCompileError(UNKNOWN_FIELD_MESSAGE, parts.fieldName.c_str());
                return "";
            }
        }
        member = memberCode(function, field, parts);
    }
    // The index is written without a test because a text that reaches this point contains a
    // bracket.
    const string index = ":(" + translateText(function, parts.indexText) + ")";
    string result;
    if (g >= 0) {
        result = code('G', g) + index + member;
    } else if (i >= 0) {
        result = code('V', i) + index + member;
    } else if (p >= 0) {
        result = code('P', p) + index;
    } else {
        const int32_t row = findBuiltinConstant(function, parts.name.c_str());
        // A constant's row is written as a plain byte without the 128 offset, so 0 would end a C
        // string and anything above 255 would not fit.
        if (row <= 0 || row > 255) {
            return unknownOperand(function, t, parts.name);
        }
        result = "T";
        result += static_cast<char>(row);
        result += index;
    }
    return wrapIf(enclosed, result);
}

// Codes a single operand with no operator outside parentheses. It first gathers every reading of
// the name, then checks how a variable is used, then picks one reading in a fixed order: built-in
// string function, constant row, host value, local, program function, parameter, global. Maths
// functions and plain numbers come into play only when none of these match. Moving a branch
// changes which meaning wins when a name is used twice.
string mainOperand(CompiledFunction* function, const string& text, int32_t enclosed)
{
    const string t = flattenText(function, text);
    const OperandParts parts = splitOperand(t);
    string indexCode;
    // The index is translated before the operand itself is checked, so errors inside it are
    // reported first.
    if (parts.hasIndex) {
        indexCode = translateText(function, parts.indexText);
    }
    const size_t paren = firstParenOutsideBrackets(t);
    const bool hasParen = paren != string::npos;
    const string callName = hasParen ? t.substr(0, paren) : string();
    const int32_t host = findHostValueIndex(function, parts.name.c_str());
    int32_t row = findBuiltinConstant(function, parts.name.c_str());
    if (row > 255) {
        row = -1;  // a row number must fit its byte
    }
    int32_t n = -1;
    int32_t k = -1;
    char letter = 0;
    // Each search runs only when the one before it failed, so at most one of `n`, `k` and `letter`
    // is set. A program function therefore hides a built-in one of the same name.
    if (hasParen) {
        n = findFunctionIndex(function, callName.c_str());
        k = n < 0 ? findBuiltinStringFunction(function, callName.c_str()) : -1;
        letter = n < 0 && k < 0 ? mathsLetterOfName(callName.c_str()) : 0;
    }
    bool classified = host >= 0 || row >= 0 || n >= 0 || k >= 0 || letter != 0;
    // After this test an unclassified text has no parenthesis outside brackets, so the variable
    // checks below never see a call.
    if (hasParen && !classified) {
        reportWithSuggestion(suggestFunctionName(function, UNKNOWN_FUNCTION_MESSAGE, callName.c_str()), callName);
        return "";
    }
    // A leading digit only skips the variable checks. Whether the text really is a number is
    // settled later by isNumberText, so "12ab" is not accepted as one.
    if (!hasParen && !t.empty() && std::isdigit(static_cast<unsigned char>(t[0]))) {
        classified = true;
    }
    const int32_t i = findLocalIndex(function, parts.name.c_str());
    const int32_t g = findGlobalIndex(function, parts.name.c_str());
    const int32_t p = findParameterIndex(function, parts.name.c_str());
    string member;
    if (!classified) {
        // The shape checks use the local if there is one, otherwise the global. A parameter has no
        // part in them and is looked at only in the member search.
        const ScriptVariable* v = i >= 0 ? &function->locals[i] : g >= 0 ? &function->globals[g] : nullptr;
        if (parts.hasMember) {
            // A member of an array needs an element index, and a member of a single struct must
            // not have one. Both are tested before the field search so that the message names the
            // real mistake.
            if (v != nullptr && !parts.hasIndex && isArrayVariable(v)) {
                reportCompileError(ARRAY_AS_SINGLE_MESSAGE, parts.name.c_str());
                return "";
            }
            if (v != nullptr && parts.hasIndex && isSingleStruct(v)) {
                reportCompileError(SINGLE_STRUCT_AS_ARRAY_MESSAGE, parts.name.c_str());
                return "";
            }
            int32_t field = -1;
            bool misused = false;
            for (const ScriptVariable* candidate :
                 {i >= 0 ? &function->locals[i] : nullptr, p >= 0 ? &function->params[p] : nullptr,
                  g >= 0 ? &function->globals[g] : nullptr}) {
                if (candidate == nullptr) {
                    continue;
                }
                const StructType* type = operandStructType(function, candidate);
                if (type == nullptr) {
                    // Only a global without a struct type counts as misuse by itself. A local or
                    // parameter without one merely supplies no field, which the test after the
                    // loop catches if no other candidate has it.
                    misused = misused || candidate == (g >= 0 ? &function->globals[g] : nullptr);
                    continue;
                }
                const int32_t found = findStructFieldIndex(type, parts.fieldName.c_str());
                if (found >= 0) {
                    field = found;
                }
            }
            // A name that is no variable at all passes here without a message, because the unknown
            // operand is reported further down. A field above 255 is refused because its number
            // would not fit its byte.
            if ((i >= 0 || g >= 0 || p >= 0) && (field < 0 || field > 255 || misused)) {
                const char* message = parts.memberHasIndex ? ARRAY_MISUSED_MESSAGE : VARIABLE_MISUSED_MESSAGE;
                reportWithSuggestion(suggestStructVariableName(function, message, parts.name.c_str()), parts.name);
                return "";
            }
            if (field >= 0) {
                member = memberCode(function, field, parts);
            }
        } else if (v != nullptr) {
            if (!parts.hasIndex && isArrayVariable(v)) {
                reportCompileError(ARRAY_AS_SINGLE_MESSAGE, parts.name.c_str());
                return "";
            }
            // A whole struct element is not a value, so it is refused unless structOperandAllowed
            // is set, as pixelRead does while it translates its object.
            if (g >= 0 && parts.hasIndex && function->globals[g].kind == VAR_STRUCT &&
                function->structOperandAllowed == 0) {
                reportCompileError(STRUCT_AS_SINGLE_MESSAGE, parts.name.c_str());
                return "";
            }
            if (parts.hasIndex && isSingleStruct(v)) {
                reportCompileError(SINGLE_STRUCT_AS_ARRAY_MESSAGE, parts.name.c_str());
                return "";
            }
            // Text variables may be used with or without an index, so they are left out of this
            // refusal.
            if (parts.hasIndex && v->kind != VAR_TEXT && !isArrayVariable(v) && v->kind != VAR_STRUCT) {
                reportCompileError(SINGLE_AS_ARRAY_MESSAGE, parts.name.c_str());
                return "";
            }
        }
    }
    if (k >= 0) {
        return wrapIf(enclosed, stringFunctionCode(function, k, t));
    }
    const string index = parts.hasIndex ? ":(" + indexCode + ")" : string();
    if (row >= 0) {
        string result = "T";
        result += static_cast<char>(row);
        return result + index;
    }
    if (i < 0 && g < 0 && n < 0) {
        if (host >= 0) {
            return code('C', host);
        }
        if (p < 0) {
            if (letter != 0) {
                return wrapIf(enclosed, mathsCode(function, letter, t));
            }
            if (isNumberText(t)) {
                return wrapIf(enclosed, t);
            }
            return unknownOperand(function, t, parts.name);
        }
        return code('P', p) + index + member;
    }
    if (host >= 0) {
        return code('C', host);
    }
    if (i >= 0) {
        return code('V', i) + index + member;
    }
    if (n >= 0) {
        return callCode(function, n, t);
    }
    if (p >= 0) {
        return code('P', p) + index + member;
    }
    return code('G', g) + index + member;
}

// The order of the steps matters: enclosing pairs come off before anything is examined, quoted
// text leaves before its contents could be read as operators, and a single operand is recognised
// before any split is tried. Empty input gives empty text, and so does a refused one, after its
// error has been reported.
string translateText(CompiledFunction* function, const string& input)
{
    const NestingGuard guard;
    if (!guard.ok) {
        reportCompileError(TEXT_TOO_LONG_MESSAGE, "");
        return "";
    }
    string text = input;
    // Every enclosing pair goes (one at a time would leave "((a))" read as a call) and comes back.
    const int32_t enclosed = stripEnclosing(text);
    if (text.empty()) {
        return "";
    }
    if (text[0] == '"') {
        // The whitespace routine edits in place and needs a terminated text, hence the writable
        // copy. The quoted text is then returned as it stands, without operand codes.
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        srcStripWhitespace(nullptr, buffer.data());
        return string(buffer.data());
    }
    // A pixel read is one operand: beside other operands it is reached by the split below.
    const int32_t peekAt = srcIndexOfTextOutsideQuotes(nullptr, text.c_str(), ".Peek");
    const size_t peek = peekAt >= 0 ? static_cast<size_t>(peekAt) : string::npos;
    if (peek != string::npos && !operatorOutsideParens(text)) {
        return pixelRead(function, text, peek);
    }
    if (!operatorOutsideParens(text)) {
        return mainOperand(function, text, enclosed);
    }
    // The loosest operators are tried first over the whole text, so "a*b+c" splits at the '+' and
    // keeps "a*b" together. Only when no '+' or '-' gives balanced halves does the second group
    // get its turn.
    for (const char* operators : {"+-", "*/^|%"}) {
        for (size_t i = 0; i < text.size(); ++i) {
            if (std::strchr(operators, text[i]) == nullptr) {
                continue;
            }
            const string left = text.substr(0, i);
            const string right = text.substr(i + 1);
            if (!balanced(left) || !balanced(right)) {
                continue;
            }
            // The right half is translated first, so its errors are reported before those of the
            // left. The codes are joined without new parentheses: "a-b-c" splits at the first '-'
            // but still comes out as a flat chain in source order.
            const string rightCode = translateText(function, right);
            const string leftCode = translateText(function, left);
            // The remainder operator is written as '#'; the other operators keep their own
            // character.
            const char op = text[i] == '%' ? '#' : text[i];
            return wrapIf(enclosed, leftCode + op + rightCode);
        }
    }
    if (peek != string::npos) {
        return pixelRead(function, text, peek);  // operators only inside its object's brackets
    }
    return fallbackOperand(function, text, enclosed);
}

// First position of any of "!<=>" outside quotes.
int32_t firstComparisonChar(const string& t)
{
    bool inDouble = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '\\' && i + 1 < t.size() && t[i + 1] == '"') {
            ++i;
        } else if (c == '"') {
            inDouble = !inDouble;
        } else if (!inDouble && std::strchr("!<=>", c) != nullptr) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// The coded condition; false when a logical join has no balanced split.
bool conditionText(CompiledFunction* function, const string& input, string& result)
{
    const NestingGuard guard;
    if (!guard.ok) {
        reportCompileError(TEXT_TOO_LONG_MESSAGE, "");
        // A refused text returns true with an empty result because its error is already reported;
        // false is kept for a join that cannot be split.
        result.clear();
        return true;
    }
    string text = input;
    const int32_t enclosed = stripEnclosing(text);
    const bool logical = srcIndexOutsideQuotes(nullptr, text.c_str(), '&') >= 0 ||
                         srcIndexOutsideQuotes(nullptr, text.c_str(), '|') >= 0;
    if (!logical) {
        // "<=" and ">=" must come before "<" and ">", since "a<=b" contains both and the first
        // match sets the letter. Each letter in LETTERS belongs to the operator at the same index.
        static const char* const OPERATORS[] = {"==", "<=", ">=", "<", ">", "!="};
        static const char LETTERS[] = {'b', 'c', 'd', 'e', 'f', 'a'};
        char letter = 0;
        for (size_t k = 0; k < 6 && letter == 0; ++k) {
            if (text.find(OPERATORS[k]) != string::npos) {
                letter = LETTERS[k];
            }
        }
        // The operator search ignores quotes but this one respects them, so a comparison sign
        // found only inside a string gives -1 and the text is treated as a plain value.
        const int32_t at = letter != 0 ? firstComparisonChar(text) : -1;
        if (at < 0) {
            const string value = translateText(function, text);
            if (value.empty()) {
                reportCompileError(INVALID_BOOLEAN_MESSAGE, text.c_str());
                result.clear();
                return true;
            }
            // A value without a comparison is tested against zero: 'a' is the letter of "!=", so
            // "x" is coded like "x != 0".
            result = wrapIf(enclosed, value + "a" + translateText(function, "0"));
            return true;
        }
        // Steps over the second character of a two-character operator. In "a<=b" the sign is at 1
        // and the right side starts at 3; in "a<b" it starts at 2.
        size_t from = static_cast<size_t>(at) + 1;
        if (from < text.size() && text[from] == '=') {
            ++from;
        }
        string right = text.substr(from);
        // The condition ends at the first semicolon, so whatever follows it is not translated.
        const size_t semicolon = right.find(';');
        if (semicolon != string::npos) {
            right.resize(semicolon);
        }
        const string leftCode = translateText(function, text.substr(0, static_cast<size_t>(at)));
        const string rightCode = translateText(function, right);
        result = wrapIf(enclosed, leftCode + letter + rightCode);
        return true;
    }
    // "&&" binds tighter than "||": an "||" splits first, so each side keeps its "&&" together.
    for (const char* join : {"||", "&&"}) {
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            if (text.compare(i, 2, join) != 0) {
                continue;
            }
            const string left = text.substr(0, i);
            const string right = text.substr(i + 2);
            if (!balanced(left) || !balanced(right)) {
                continue;
            }
            string rightCode;
            string leftCode;
            // A side that cannot be split makes the whole condition fail, so no half-coded join is
            // returned.
            if (!conditionText(function, right, rightCode) || !conditionText(function, left, leftCode)) {
                return false;
            }
            // The join is stored as a single '|' or '&', although the source needs the doubled
            // sign to split.
            result = wrapIf(enclosed, leftCode + join[0] + rightCode);
            return true;
        }
    }
    // Reached when no doubled sign leaves two balanced halves, which includes a text with only a
    // single '&' or '|'.
    return false;
}

// A writable one-byte text for each thread, cleared on every call because an earlier caller could
// have written to it. It is not heap memory and must not be freed.
char* emptyResult()
{
    thread_local char empty[1];
    empty[0] = '\0';
    return empty;
}

// The result in a new scratch text of the function; the empty text when it does not fit.
char* storeResult(CompiledFunction* function, const string& result)
{
    // One byte of the scratch text is kept for the terminator, so the longest result that fits is
    // SCRATCH_TEXT_SIZE - 1.
    if (static_cast<int32_t>(result.size()) > SCRATCH_TEXT_SIZE - 1) {
        reportCompileError(TEXT_TOO_LONG_MESSAGE, "");
        char* text = newScratchText(&function->scratch);
        return text != nullptr ? text : emptyResult();
    }
    char* text = newScratchText(&function->scratch);
    if (text == nullptr) {
        return emptyResult();
    }
    std::memcpy(text, result.data(), result.size());
    text[result.size()] = '\0';
    return text;
}

}  // namespace

// Never returns null: a null function gives the thread's empty text, and a null `text` is
// translated as an empty one. The result otherwise lives in the function's scratch texts.
char* translateExpression(CompiledFunction* function, const char* text)
{
    if (function == nullptr) {
        return emptyResult();
    }
    return storeResult(function, translateText(function, text != nullptr ? string(text) : string()));
}

// Returns null for a null function or a logical join that cannot be split, so callers must test
// for it. Other errors are reported and still give a text, which may be empty.
char* translateCondition(CompiledFunction* function, const char* text)
{
    if (function == nullptr) {
        return nullptr;
    }
    string result;
    if (!conditionText(function, text != nullptr ? string(text) : string(), result)) {
        return nullptr;
    }
    return storeResult(function, result);
}

// Replaces character literals outside strings by their decimal values, so 'A' becomes 65. The new
// text is built aside and copied back only if it fits with its terminator; otherwise `text` stays
// unchanged and the result is false. The check is needed because a text can grow: a literal of
// three bytes may become "-128".
bool replaceCharLiterals(char* text, int32_t capacity)
{
    string out;
    bool inString = false;
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        // An escape is copied as a pair, so an escaped quote neither opens nor closes a string.
        // Reading one past the last character is fine here, as it is the terminator.
        if (c == '\\' && (text[i + 1] == 'n' || text[i + 1] == '"' || text[i + 1] == '\'')) {
            out += c;
            out += text[++i];
            continue;
        }
        if (c == '"') {
            inString = !inString;
            out += c;
            continue;
        }
        if (inString || c != '\'') {
            out += c;
            continue;
        }
        // A character literal: collect up to the closing quote (an escaped quote does not close).
        size_t j = i + 1;
        string literal;
        while (j < length && text[j] != '\'') {
            // "\\" is one backslash; a backslash before a quote escapes it only when another quote
            // follows, so a lone backslash literal still closes.
            const bool escaped = text[j] == '\\' && (text[j + 1] == '\\' || text[j + 1] == '"' ||
                                                      (text[j + 1] == '\'' && text[j + 2] == '\''));
            // The backslash is taken here and the character after it by the next statement, so an
            // escaped quote is collected without ending the loop.
            if (escaped) {
                literal += text[j++];
            }
            literal += text[j++];
        }
        if (j >= length) {
            out.append(text + i);  // never closed: left as written
            break;
        }
        int32_t value;
        if (literal == "\\0") {
            value = 0;
        } else if (literal == "\\'") {
            value = 39;
        } else if (literal == "\\\"") {
            value = 34;
        } else if (literal == "\\" || literal == "\\\\") {
            value = 92;
        } else {
            // An empty literal counts as 0. Otherwise the first byte is read as signed, so byte
            // 200 gives -56.
            value = literal.empty() ? 0 : static_cast<int32_t>(static_cast<signed char>(literal[0]));
        }
        out += std::to_string(value);
        // `i` now stands on the closing quote, and the loop's own step moves past it.
        i = j;
    }
    if (static_cast<int32_t>(out.size()) > capacity - 1) {
        reportCompileError(TEXT_TOO_LONG_MESSAGE, text);
        return false;
    }
    std::memcpy(text, out.c_str(), out.size() + 1);
    return true;
}

// Replaces sizeof of an unquoted name by a number, in place. Struct type names are tried first,
// then variables with a struct type; a name that is neither gives 0. For a variable the number is
// the size of one struct, without regard to its element count.
void replaceSizeof(CompiledFunction* function, char* text)
{
    const size_t length = std::strlen(text);
    // Nothing shorter than "sizeof()" with its 8 characters can hold a call, so short texts are
    // left at once.
    if (length < 8 || function == nullptr) {
        return;
    }
    string out;
    bool inString = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '"') {
            inString = !inString;
        }
        // A quoted name is left to the sizeof built-in, which measures the variable at run time.
        const char* closing = !inString && length - i >= 9 && std::strncmp(text + i, "sizeof(", 7) == 0 &&
                                      text[i + 7 + std::strspn(text + i + 7, " \t")] != '"'
                                  ? std::strchr(text + i, ')')
                                  : nullptr;
        if (closing == nullptr) {
            out += c;
            continue;
        }
        // Counted from the start of the word: in "sizeof(a)" it is 8, which leaves 8 - 7 = 1
        // character for the name. Adding it to `i` later lands on the parenthesis, and the loop
        // steps past that.
        const size_t close = static_cast<size_t>(closing - (text + i));
        string name(text + i + 7, close - 7);
        name.erase(std::remove_if(name.begin(), name.end(), [](char b) { return b == ' ' || b == '\t'; }), name.end());
        int32_t size = 0;
        bool typed = false;
        // The count is reached through a pointer that may be null, and then no type names are
        // searched. Types of size 0 are passed over, so such a name can still be found as a
        // variable.
        for (int32_t t = 0; function->structTypeCount != nullptr && t < *function->structTypeCount; ++t) {
            const StructType* type = structTypeAt(function, t);
            if (type != nullptr && type->name != nullptr && name == type->name && type->sizeBytes != 0) {
                size = type->sizeBytes;
                typed = true;
                break;
            }
        }
        if (!typed) {
            const StructType* localType = operandStructType(function, findLocalVariable(function, name.c_str()));
            size = localType != nullptr ? localType->sizeBytes : 0;
            const int32_t g = findGlobalIndex(function, name.c_str());
            const StructType* globalType = g >= 0 ? operandStructType(function, &function->globals[g]) : nullptr;
            // A global with a struct type overrides a local of the same name.
            if (globalType != nullptr) {
                size = globalType->sizeBytes;
            }
        }
        out += std::to_string(size);
        i += close;
    }
    // "sizeof(" and its name are never shorter than the number that replaces them.
    if (out.size() <= length) {
        std::memcpy(text, out.c_str(), out.size() + 1);
    }
}

// The flattened text can be longer than the source: with a row length of 4, "m[i][j]" grows from 7
// characters to the 12 of "m[(j)+4*(i)]". `capacity` includes the terminator, and when the result
// does not fit `text` is left unchanged.
bool flattenTwoDimensionalIndex(CompiledFunction* function, char* text, int32_t capacity)
{
    const string result = flattenText(function, text);
    if (static_cast<int32_t>(result.size()) > capacity - 1) {
        reportCompileError(TEXT_TOO_LONG_MESSAGE, text);
        return false;
    }
    std::memcpy(text, result.c_str(), result.size() + 1);
    return true;
}

// Returns the number that goes into the code, not a position in the table, or -1 for no match.
// Spaces and tabs are dropped first, so "strlen (" is recognised once the caller has cut it at the
// parenthesis. The function argument is not used.
int32_t findBuiltinStringFunction(CompiledFunction*, const char* name)
{
    if (name == nullptr) {
        return -1;
    }
    string compact;
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c != ' ' && *c != '\t') {
            compact += *c;
        }
    }
    for (const StringFunctionName& entry : STRING_FUNCTIONS) {
        if (compact == entry.name) {
            return entry.code;
        }
    }
    return -1;
}

// Compares exactly, so a name with a blank in it is not found. The result 0 means no match and
// lets callers use the letter directly as a condition.
char mathsLetterOfName(const char* name)
{
    if (name == nullptr) {
        return 0;
    }
    for (size_t i = 0; i < sizeof MATHS_LETTERS; ++i) {
        if (std::strcmp(name, MATHS_NAMES[i]) == 0) {
            return MATHS_LETTERS[i];
        }
    }
    return 0;
}
