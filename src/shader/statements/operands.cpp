/*
 * Works on operands as text: finds their swizzles, measures their widths, adds signs and suffixes,
 * and looks their names up in the translator's tables. Most texts it returns live in a per-thread
 * pool of fixed slots that stays valid until shtResetPool, with a sticky flag for texts that did
 * not fit. The same code hands out registers, splits the source of user functions into records and
 * fills the rename tables that the look-ups search. Constant look-ups also leave their hit in
 * foundConstantIndex and foundConstantRegisters, so a later look-up can overwrite an earlier
 * result.
 */
#include "shader/statements/operands.h"

#include "shader/effect_source.h"
#include "shader/text/text_routines.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

thread_local char pool[SHT_POOL_SLOTS][SHT_POOL_SLOT_SIZE];
thread_local char poolSpare[SHT_POOL_SLOT_SIZE]; // handed out once the pool is used up
thread_local int32_t poolNext = 0;
// Stays set until shtResetPool, so a caller can make many pool calls and ask shtPoolFailed once at
// the end.
thread_local bool poolFailed = false;

// The test for '\0' is needed because strchr also finds the terminator of its string, which would
// make the end of an operand count as a letter.
bool isSwizzleLetter(char c) { return c != '\0' && std::strchr("xyzwrgba", c) != nullptr; }

int32_t plainSearch(const char* operand, int32_t from, char c) {
    const int32_t length = int32_t(std::strlen(operand));
    for (int32_t i = from; i < length; ++i)
        if (operand[i] == c)
            return i;
    return -1;
}

// Finds c outside square brackets: for '.' in "Bones[r1.x].y" the result is 11, the swizzle, and
// not the point inside the index. The depth changes before the comparison, so an outermost '[' is
// not found.
int32_t bracketSearch(const char* operand, char c) {
    int32_t depth = 0;
    for (int32_t i = 0; operand[i] != '\0'; ++i) {
        if (operand[i] == '[')
            ++depth;
        else if (operand[i] == ']')
            --depth;
        if (depth == 0 && operand[i] == c)
            return i;
    }
    return -1;
}

// Plain search from `from`, or from 0 when the prefix ends in '.' followed by a swizzle letter (then
// the "prefix" was a variable with its swizzle).
int32_t prefixSearch(const char* operand, int32_t dot, int32_t from, char c) {
    // In "i.t0.xy" the letter after the first point is 't', so the search starts behind the prefix
    // and finds the point at 4. In "i.xy" it is 'x', so the search starts at 0 and finds the point
    // at 1.
    const bool swizzled = operand[dot] == '.' && isSwizzleLetter(operand[dot + 1]);
    return plainSearch(operand, swizzled ? 0 : from, c);
}

// The name of an operand: cut at its first '.' and its first '['.
std::string nameOf(const char* operand) {
    std::string name = operand;
    const size_t cut = name.find_first_of(".[");
    if (cut != std::string::npos)
        name.resize(cut);
    return name;
}

constexpr const char* SCALAR_CONSTANTS[] = {
    "SCALAR_1DIV3", "SCALAR_1DIV5", "SCALAR_1DIV10", "SCALAR_1DIV4", "SCALAR_HALF",
    "SCALAR_ZERO",  "SCALAR_ONE",   "SCALAR_PI",     "SPRITEZVALUE",
};

bool isScalarConstant(const char* operand) {
    for (const char* name : SCALAR_CONSTANTS)
        if (std::strcmp(operand, name) == 0)
            return true;
    return false;
}

bool isParameterName(const ShaderTranslator& translator, const std::string& name) {
    for (const char* parameter : translator.parameterNames)
        if (parameter[0] != '\0' && name == parameter)
            return true;
    return false;
}

// Steps shared by both look-ups: parameters, constants, renames, inputs and "Out".
bool namesKnownThing(ShaderTranslator& translator, const std::string& name) {
    // The look-ups are more than tests: a constant that is found overwrites foundConstantIndex and
    // foundConstantRegisters, and a rename found inside a user function sets pixelInputStatics.
    if (isParameterName(translator, name) || shtFindVertexConstant(translator, name.c_str()) != nullptr ||
        shtFindPixelConstant(translator, name.c_str()) != nullptr ||
        shtFindRegisterRename(translator, name.c_str()) != nullptr || name == "Out")
        return true;
    for (int32_t i = 0; i < translator.inputRenameCount; ++i)
        if (name == translator.inputRenames[i].name)
            return true;
    return false;
}

bool isTemporaryName(const char* operand) { return operand[0] == 'r' && operand[1] >= '0' && operand[1] <= '9'; }

// Letters after the swizzle dot of operand, or -1 without swizzle; 'v' swizzles count as none (4).
int32_t operandsSwizzleLetters(const char* operand, bool& allComponents) {
    // For a 'v' swizzle the raw letter count is still returned, so allComponents has to be checked
    // before the count is used.
    const int32_t dot = shtOperandIndexOf(operand, '.');
    allComponents = dot < 0 || operand[dot + 1] == 'v';
    return dot < 0 ? -1 : int32_t(std::strlen(operand + dot + 1));
}

// Indexed by the number of letters.
constexpr const char* WIDTH_SUFFIX[] = {"", ".x", ".xy", ".xyz"};

// Appends to out the suffix that the operand's swizzle asks for; true when it appended one.
bool appendWidthOf(const ShaderTranslator& translator, std::string& out, const char* operand, bool vIsFull) {
    // It is the number of letters that counts, not which ones: "a.yz" appends ".xy". Without a
    // swizzle, a scalar variable asks for ".x" and anything else for nothing. A false result lets
    // the caller try another operand.
    if (shtIsNumericLiteral(operand)) // '1.25' has a point, not a swizzle
        return false;
    bool all = false;
    const int32_t letters = operandsSwizzleLetters(operand, all);
    if (letters >= 0) {
        if (all) {
            if (vIsFull) {
                out += ".xyzw";
                return true;
            }
            return false;
        }
        if (letters >= 1 && letters <= 3) {
            out += WIDTH_SUFFIX[letters];
            return true;
        }
        return false;
    }
    if (shtIsScalarVariable(translator, operand)) {
        out += ".x";
        return true;
    }
    return false;
}

// size includes the terminator. A text that does not fit raises the syntax error and leaves out
// empty instead of cut off.
void storeFormatted(ShaderTranslator& translator, char* out, int32_t size, const std::string& text) {
    if (int32_t(text.size()) >= size) {
        shtFailSyntax(translator, text.c_str());
        out[0] = '\0';
        return;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
}

// Holds the result of shtFunctionNameOfHead; the next call on the same thread overwrites it.
thread_local char headBuffer[1024];

} // namespace

// Returns an empty slot of SHT_POOL_SLOT_SIZE characters owned by the pool. Once the slots run
// out, further callers share the one spare buffer, so their texts overwrite each other and
// shtPoolFailed reports it.
char* shtPoolString() {
    if (poolNext >= SHT_POOL_SLOTS) {
        poolFailed = true;
        poolSpare[0] = '\0';
        return poolSpare;
    }
    char* slot = pool[poolNext++];
    slot[0] = '\0';
    return slot;
}

// A negative length means the whole text. Null gives an empty slot, and a text that is too long is
// cut to the slot and marks the pool as failed. A given length must not run past the end of text,
// because it is copied without looking for a terminator.
char* shtPoolCopy(const char* text, int32_t length) {
    char* slot = shtPoolString();
    if (text == nullptr)
        return slot;
    size_t size = length >= 0 ? size_t(length) : std::strlen(text);
    if (size > size_t(SHT_POOL_SLOT_SIZE - 1)) {
        poolFailed = true;
        size = SHT_POOL_SLOT_SIZE - 1;
    }
    std::memcpy(slot, text, size);
    slot[size] = '\0';
    return slot;
}

// Makes the slots available again from the first one, so texts handed out earlier will be
// overwritten and must no longer be used.
void shtResetPool() {
    poolNext = 0;
    poolFailed = false;
}

bool shtPoolFailed() { return poolFailed; }

// Finds c, usually the swizzle point, and returns -1 for null or empty text. Translated inputs and
// outputs such as "i.t0" contain a point of their own, so the branches first recognise the prefix
// and search behind it; other names get the bracket-aware search.
int32_t shtOperandIndexOf(const char* operand, char c) {
    if (operand == nullptr || operand[0] == '\0')
        return -1;
    const int32_t length = int32_t(std::strlen(operand));
    // The same prefixes as in the unsigned case below, with the positions moved by one for the
    // sign.
    if (operand[0] == '-' && (operand[1] == 'i' || operand[1] == 'o')) {
        if (operand[2] == 'n')
            return length > 8 ? prefixSearch(operand, 8, 9, c) : plainSearch(operand, 3, c);
        return prefixSearch(operand, 2, 3, c);
    }
    if (operand[0] == '-')
        return bracketSearch(operand, c);
    // Runs back from the end to the last ')', so a swizzle on the constructor is found before the
    // points in its arguments: "float2(a.x,b.y).yx" gives 15 and not 8.
    if (std::strncmp(operand, "float", 5) == 0) {
        for (int32_t i = length - 1; i >= 0 && operand[i] != ')'; --i)
            if (operand[i] == c)
                return i;
        return bracketSearch(operand, c);
    }
    if (operand[0] == 'i' || operand[0] == 'o') {
        if (operand[1] == 'n')
            return length > 7 ? prefixSearch(operand, 7, 8, c) : plainSearch(operand, 2, c);
        return prefixSearch(operand, 1, 2, c);
    }
    if (std::strncmp(operand, "pixel", 5) == 0) {
        const int32_t found = prefixSearch(operand, 5, 6, c);
        return found >= 0 ? found : bracketSearch(operand, c);
    }
    return bracketSearch(operand, c);
}

// Checks characters, not number syntax: digits, '-' and '.' pass anywhere and 'f' at the end. So
// "1.5f", the empty text and "1-2" are literals, while "2e3" is not. A lone "f" is treated as a
// name.
bool shtIsNumericLiteral(const char* operand) {
    if (operand == nullptr)
        return false;
    const size_t length = std::strlen(operand);
    if (length == 1 && operand[0] == 'f')
        return false;
    for (size_t i = 0; i < length; ++i) {
        const char c = operand[i];
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            continue;
        if (c == 'f' && i + 1 == length)
            continue;
        return false;
    }
    return true;
}

// True when the text is one operand with at most a leading "-" or "1-". The sign is skipped first
// so that its '-' does not count as an operator: "1-a" is simple, "a-1" and "mul(a,b)" are not.
// Null counts as simple.
bool shtIsSimpleOperand(const char* operand) {
    if (operand == nullptr || shtIsNumericLiteral(operand))
        return true;
    const char* rest = operand;
    if (rest[0] == '-') {
        ++rest;
        if (shtIsNumericLiteral(rest))
            return true;
    } else if (rest[0] == '1' && rest[1] == '-') {
        rest += 2;
    }
    return std::strpbrk(rest, "+-*/|(^") == nullptr;
}

// The '(' must follow the name directly, which keeps "mul(a,b)" from matching a shorter name such
// as "mu".
bool shtIsCallOf(const char* statement, const char* name) {
    if (statement == nullptr || name == nullptr)
        return false;
    const size_t length = std::strlen(name);
    if (length > 1023)
        return false;
    return std::strncmp(statement, name, length) == 0 && statement[length] == '(';
}

// Splits at the first '+' or '-' that stands between two balanced parts and returns 2 or 1 for it,
// or 0 when there is none. "a*-b+c" gives "a*-b", "c" and 2. Both slots are taken up front, so
// left and right are valid pointers even when nothing is split.
int32_t shtSplitAtAdditive(const char* text, char** left, char** right) {
    *left = shtPoolString();
    *right = shtPoolString();
    if (text == nullptr)
        return 0;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        if (text[i] != '-' && text[i] != '+')
            continue;
        if (i > 0 && std::strchr("*/|^", text[i - 1]) != nullptr)
            continue; // the sign of the next operand: 'a*-b'
        const std::string l(text, size_t(i));
        const char* r = text + i + 1;
        // A sign inside parentheses leaves both sides unbalanced and is passed over, so "(a+b)*c"
        // is not split.
        if (!txtIsBalanced(l.c_str()) || !txtIsBalanced(r))
            continue;
        // Both parts go into the two slots taken above.
        shtCopyText(*left, SHT_POOL_SLOT_SIZE, l.c_str());
        shtCopyText(*right, SHT_POOL_SLOT_SIZE, r);
        // A part that does not fit its slot marks the pool as failed, since the return value alone
        // does not show it.
        if (l.size() >= size_t(SHT_POOL_SLOT_SIZE) || std::strlen(r) >= size_t(SHT_POOL_SLOT_SIZE))
            poolFailed = true;
        return text[i] == '-' ? 1 : 2;
    }
    return 0;
}

// Modes 0, 1 and 2 put "", "-" and "1-" in front, and any other mode acts as 0. No parentheses are
// added, so the text should be a single operand: mode 1 turns "a+b" into "-a+b".
char* shtApplySign(const char* text, int32_t mode) {
    static constexpr const char* SIGNS[] = {"", "-", "1-"};
    const std::string signed_ = std::string(SIGNS[mode >= 0 && mode <= 2 ? mode : 0]) + (text ? text : "");
    return shtPoolCopy(signed_.c_str());
}

// Gives destination the width of source unless it already has a swizzle: "r1" with source "b.zw"
// becomes "r1.xy". If source asks for no width, destination stays unchanged.
void shtAppendSwizzleOf(ShaderTranslator& translator, const char* source, char* destination, int32_t size) {
    if (shtOperandIndexOf(destination, '.') >= 0)
        return;
    std::string out = destination;
    if (appendWidthOf(translator, out, source, false))
        storeFormatted(translator, destination, size, out);
}

// Leaves the bracket open so that the caller can append the rest: "c[12]" gives "c[" and 12,
// "c[i]" gives "c[A0.x+" and 0, and plain "c" gives "c[" and 0.
void shtSplitArrayOperand(const char* operand, char* out, int32_t size, int32_t& index) {
    const char* bracket = std::strchr(operand, '[');
    std::string result;
    if (bracket == nullptr) {
        result = std::string(operand) + "[";
        index = 0;
    } else {
        const std::string name(operand, size_t(bracket - operand));
        const char* inside = txtInsideBrackets(operand);
        bool digits = inside != nullptr;
        for (const char* at = inside; digits && *at != '\0'; ++at)
            digits = *at >= '0' && *at <= '9';
        if (digits) {
            // Empty brackets leave index at the value the caller passed in.
            if (inside[0] != '\0') {
                int32_t value = 0;
                // Stopping once value reaches 100000000 caps the result at nine digits, which fits
                // into int32_t.
                for (const char* at = inside; *at != '\0' && value < 100000000; ++at)
                    value = value * 10 + (*at - '0');
                index = value;
            }
            result = name + "[";
        } else {
            index = 0;
            result = name + "[A0.x+";
        }
    }
    shtCopyText(out, size, result.c_str());
}

// The last matching word wins, so the order of the list matters: "iofloat3" also contains "float",
// "float3" and "iofloat", and the entry "iofloat3" comes after them and gives 8. A new word must
// follow the words it contains. Returns 0 without a match.
int32_t shtTypeWordLength(const char* text) {
    static constexpr const char* WORDS[] = {
        "float",   "float2",   "float3",    "float4",    "vector2",   "vector3", "vector4",
        "vec2",    "vec3",     "vec4",      "iofloat",   "iofloat2",  "iofloat3", "iofloat4",
        "iovector2", "iovector3", "iovector4", "iovec2", "iovec3", "iovec4",
    };
    int32_t length = 0;
    for (const char* word : WORDS)
        if (txtHasSubstring(text, word))
            length = int32_t(std::strlen(word));
    return length;
}

// Drops the sign and, where there is no index, the swizzle before the look-up. The answer depends
// on the mode, because shtFindRegisterRename searches another table inside a user function.
bool shtIsIoOperand(ShaderTranslator& translator, const char* operand) {
    if (operand == nullptr)
        return false;
    const char* rest = operand;
    if (rest[0] == '-')
        rest += 1;
    else if (rest[0] == '1' && rest[1] == '-')
        rest += 2;
    std::string name = rest;
    if (name.find('[') == std::string::npos) {
        const size_t dot = name.find('.');
        if (dot != std::string::npos)
            name.resize(dot);
    }
    return shtFindRegisterRename(translator, name.c_str()) != nullptr;
}

// Adds the name without its swizzle to the list that shtOperandVariableIndex searches, which makes
// later reads of it valid. Repeated assignments take an entry each. A full table or a name that is
// too long is a syntax error, so no shortened name gets stored.
void shtRecordAssignedName(ShaderTranslator& translator, const char* destination) {
    std::string name = destination;
    const size_t dot = name.find('.');
    if (dot != std::string::npos)
        name.resize(dot);
    if (translator.assignmentTargetCount >= SHT_MAX_TABLE_NAMES || name.size() >= size_t(SHT_NAME_SIZE)) {
        shtFailSyntax(translator, destination);
        return;
    }
    shtCopyText(translator.assignmentTargets[translator.assignmentTargetCount++], name.c_str());
}

// On a match the translator takes ownership of text and releases the previous default with free,
// so text must come from malloc or a related function. The search runs backwards, so the latest
// constant of that name receives it.
int32_t shtSetPixelConstantInitializer(ShaderTranslator& translator, const char* name, char* text) {
    for (int32_t i = translator.pixelConstantCount - 1; i >= 0; --i) {
        if (translator.pixelConstantNames[i] == nullptr || std::strcmp(translator.pixelConstantNames[i], name) != 0)
            continue;
        translator.foundConstantIndex = i;
        translator.foundConstantRegisters = 4;
        std::free(translator.pixelConstantDefaults[i]);
        translator.pixelConstantDefaults[i] = text;
        break;
    }
    return translator.foundConstantIndex;
}

namespace {

// Shared by shtParseFourFloats and shtParseFloatList, so the values must be used or copied before
// the next call on the same thread.
thread_local float floatValues[16];

// Clears the whole buffer first, so missing or unreadable fields read as 0: "1,x,3" gives 1, 0, 3,
// 0. count must not exceed 16.
const float* parseFloats(const char* text, int32_t count) {
    for (int32_t i = 0; i < 16; ++i)
        floatValues[i] = 0.0f;
    int32_t cursor = 0;
    for (int32_t i = 0; i < count; ++i) {
        const char* field = txtNextField(text, cursor, ',');
        if (field == nullptr)
            break;
        float value = 0.0f;
        if (std::sscanf(field, "%f", &value) == 1)
            floatValues[i] = value;
    }
    return floatValues;
}

} // namespace

const float* shtParseFourFloats(const char* text) { return parseFloats(text, 4); }
const float* shtParseFloatList(const char* text) { return parseFloats(text, 16); }

// The whole text must match, so a scalar variable written with a swizzle is not recognised.
bool shtIsScalarVariable(const ShaderTranslator& translator, const char* operand) {
    if (operand == nullptr || shtIsNumericLiteral(operand))
        return false;
    for (int32_t i = 0; i < translator.scalarVariableCount; ++i)
        if (std::strcmp(translator.scalarVariables[i], operand) == 0)
            return true;
    return false;
}

// Number of swizzle letters, with 4 for an operand without a swizzle or with a 'v' swizzle, and 0
// for a literal. Scalar variables get no special treatment, unlike in the two functions that
// follow.
int32_t shtSwizzleLength(const ShaderTranslator&, const char* operand) {
    if (shtIsNumericLiteral(operand))
        return 0;
    bool all = false;
    const int32_t letters = operandsSwizzleLetters(operand, all);
    return all ? 4 : letters;
}

// Here 0 means that no component was chosen, by a missing or a 'v' swizzle. A literal gives -1 and
// a scalar variable 1, so the result cannot stand in for that of shtSwizzleLength.
int32_t shtExplicitSwizzleLength(const ShaderTranslator& translator, const char* operand) {
    if (shtIsNumericLiteral(operand))
        return -1;
    if (shtIsScalarVariable(translator, operand))
        return 1;
    bool all = false;
    const int32_t letters = operandsSwizzleLetters(operand, all);
    return all ? 0 : letters;
}

// The width of the value itself: 1 for literals and scalar variables, the declared width for
// parameters, otherwise the swizzle length or 4. A parameter matches by its bare name; "p.xy"
// falls through to the swizzle and gives 2.
int32_t shtOperandComponentCount(const ShaderTranslator& translator, const char* operand) {
    if (shtIsNumericLiteral(operand) || shtIsScalarVariable(translator, operand))
        return 1;
    for (int32_t i = 0; i < SHT_MAX_PARAMETERS; ++i) {
        if (translator.parameterNames[i][0] == '\0' || std::strcmp(translator.parameterNames[i], operand) != 0)
            continue;
        const int32_t type = translator.parameterTypes[i];
        // Types 5, 6 and 7 have the same widths as 1, 2 and 3; any other type counts as four
        // components.
        if (type == 1 || type == 5)
            return 1;
        if (type == 2 || type == 6)
            return 2;
        if (type == 3 || type == 7)
            return 3;
        return 4;
    }
    bool all = false;
    const int32_t letters = operandsSwizzleLetters(operand, all);
    return all ? 4 : letters;
}

// Returns 666 for something known without an assignment and -1 otherwise; the number is no table
// index, and callers test for >= 0. Assigned variables are left out on purpose of the search here,
// which is what shtCheckPassEnd depends on.
int32_t shtOperandKnown(ShaderTranslator& translator, const char* operand) {
    if (operand == nullptr)
        return -1;
    if (shtIsNumericLiteral(operand))
        return 666;
    if (namesKnownThing(translator, nameOf(operand)))
        return 666;
    if (operand[0] == 'S' && isScalarConstant(operand))
        return 666;
    if (std::strcmp(operand, "ZSCALE") == 0 || isTemporaryName(operand))
        return 666;
    return -1;
}

// Like shtOperandKnown, but names recorded by shtRecordAssignedName also count and return their
// index. A sign is not removed, so the caller must strip it first.
int32_t shtOperandVariableIndex(ShaderTranslator& translator, const char* operand) {
    if (operand == nullptr)
        return -1;
    if (shtIsNumericLiteral(operand))
        return 666;
    const std::string name = nameOf(operand);
    for (int32_t i = 0; i < translator.assignmentTargetCount; ++i)
        if (name == translator.assignmentTargets[i])
            return i;
    if (namesKnownThing(translator, name) || isScalarConstant(operand) || std::strcmp(operand, "ZSCALE") == 0 ||
        isTemporaryName(operand))
        return 666;
    return -1;
}

// Inside a user function the function inputs are searched, otherwise the pass names. The scan runs
// backwards, so the latest entry of a name wins. The result points into the translator's table and
// is null when nothing matches.
const RegisterRename* shtFindRegisterRename(ShaderTranslator& translator, const char* name) {
    if (name == nullptr)
        return nullptr;
    const bool inFunction = translator.userFunctionMode != 0;
    const RegisterRename* pairs = inFunction ? translator.functionInputRenames : translator.outputRenames;
    const int32_t count = inFunction ? translator.functionInputRenameCount : translator.outputRenameCount;
    for (int32_t i = count - 1; i >= 0; --i) {
        if (std::strcmp(pairs[i].name, name) != 0)
            continue;
        // Remembers that a function has used one of the renamed inputs; the flag is set here and
        // not cleared.
        if (inFunction)
            translator.pixelInputStatics = 1;
        return &pairs[i];
    }
    return nullptr;
}

// The table may have gaps, so an empty entry is skipped and does not end the scan. On a hit the
// position goes to foundConstantIndex; a miss leaves the values of the previous hit in place.
const char* shtFindVertexConstant(ShaderTranslator& translator, const char* name) {
    for (int32_t r = 0; r < SHT_MAX_TABLE_NAMES; ++r) {
        const char* stored = translator.vertexConstantNames[r];
        if (stored == nullptr || std::strcmp(stored, name) != 0)
            continue;
        translator.foundConstantIndex = r;
        // The low 16 bits of the code decide the register count: 1 means four registers, any other
        // value one.
        translator.foundConstantRegisters = (translator.vertexConstantCodes[r] & 0xffff) == 1 ? 4 : 1;
        return stored;
    }
    return nullptr;
}

// Searches backwards, so the latest constant of a name wins, and reports one register for it.
const char* shtFindPixelConstant(ShaderTranslator& translator, const char* name) {
    for (int32_t i = translator.pixelConstantCount - 1; i >= 0; --i) {
        const char* stored = translator.pixelConstantNames[i];
        if (stored == nullptr || std::strcmp(stored, name) != 0)
            continue;
        translator.foundConstantIndex = i;
        translator.foundConstantRegisters = 1;
        return stored;
    }
    return nullptr;
}

int32_t shtFindPixelVector(const ShaderTranslator& translator, const char* name) {
    for (int32_t i = 0; i < translator.pixelVectorCount; ++i)
        if (translator.pixelVectorNames[i] != nullptr && std::strcmp(translator.pixelVectorNames[i], name) == 0)
            return i;
    return -1;
}

// Returns 1 when "value_coef" is declared and "Range" is not; if both are declared, "Range"
// decides and the result is 0. A vertex constant counts as declared here while it has no default,
// and a pixel vector counts by its name.
uint8_t shtUsesValueCoef(const ShaderTranslator& translator) {
    auto declared = [&](const char* name) {
        for (int32_t r = 0; r < SHT_MAX_TABLE_NAMES; ++r)
            if (translator.vertexConstantNames[r] != nullptr && translator.vertexConstantDefaults[r] == nullptr &&
                std::strcmp(translator.vertexConstantNames[r], name) == 0)
                return true;
        return shtFindPixelVector(translator, name) >= 0;
    };
    if (declared("Range"))
        return 0;
    return declared("value_coef") ? 1 : 0;
}

// Writes expression with the width of operand: "r2" becomes "r2.xyz" for "b.xyz", "r2.x" for a
// literal and stays "r2" for a plain vector. An expression that already has a swizzle is copied
// unchanged.
void shtFormatWithSwizzle(ShaderTranslator& translator, char* out, int32_t size, const char* expression,
                          const char* operand) {
    std::string text = expression;
    // appendWidthOf changes text as part of the condition, so the order of the tests matters: the
    // ".x" for a literal is added after the other steps have appended nothing.
    if (shtOperandIndexOf(expression, '.') < 0 && !appendWidthOf(translator, text, operand, false) &&
        shtIsNumericLiteral(operand))
        text += ".x";
    storeFormatted(translator, out, size, text);
}

void shtFormatWithSwizzleOfTwo(ShaderTranslator& translator, char* out, int32_t size, const char* expression,
                               const char* a, const char* b) {
    std::string text = expression;
    // The first operand that asks for a width decides. With "2.0" and "q.xy" the literal appends
    // nothing and b gives ".xy". A 'v' swizzle on a appends ".xyzw", which also keeps b from being
    // consulted.
    if (shtOperandIndexOf(expression, '.') < 0 && !appendWidthOf(translator, text, a, true) &&
        !appendWidthOf(translator, text, b, false) && (shtIsNumericLiteral(a) || shtIsNumericLiteral(b)))
        text += ".x";
    storeFormatted(translator, out, size, text);
}

// Each argument is copied into a pool slot. The return value is the number found, which can exceed
// capacity although no more than capacity pointers are stored, so the caller can detect surplus
// arguments. An argument too long for a slot gives -1.
int32_t shtSplitArguments(const char* text, char** out, int32_t capacity) {
    if (text == nullptr || text[0] == '\0')
        return 0;
    int32_t count = 0;
    int32_t cursor = 0;
    while (const char* piece = txtNextArgument(text, cursor, ',')) {
        if (std::strlen(piece) >= size_t(SHT_POOL_SLOT_SIZE))
            return -1;
        char* slot = shtPoolCopy(piece);
        if (count < capacity)
            out[count] = slot;
        ++count;
    }
    return text[cursor] == '\0' ? count : -1; // stopped early: a piece over 256 characters
}

// Returns the function name with its parameter list, taken from the last ')' before position:
// "float4 g (a, b)" gives the name g and its list with the blanks stripped. The placeholder is
// copied first, so the early returns hand back a valid text.
const char* shtFunctionNameOfHead(const char* text, int32_t position) {
    static constexpr char UNKNOWN[] = "<Unknown space-time>";
    std::memcpy(headBuffer, UNKNOWN, sizeof UNKNOWN);
    if (text == nullptr)
        return headBuffer;
    int32_t close = std::min<int32_t>(position, int32_t(std::strlen(text))) - 1;
    while (close > 0 && text[close] != ')')
        --close;
    if (close <= 0)
        return headBuffer;
    int32_t open = close;
    while (open >= 0 && text[open] != '(')
        --open;
    if (open < 0)
        return headBuffer;
    // Blanks between the name and its '(' ("g (a)") belong to neither.
    int32_t start = open;
    // The first loop steps over blanks in front of '(' and the second runs to the start of the
    // name. Without the first, "g (a)" would lose its name.
    while (start > 0 && (text[start - 1] == ' ' || text[start - 1] == '\t'))
        --start;
    while (start > 0 && text[start - 1] != ' ' && text[start - 1] != '\t' && text[start - 1] != '\n')
        --start;
    std::string head(text + start, size_t(close + 1 - start));
    // The blanks are stripped in the string's own buffer, which does not change head.size(), so
    // the result is read as C text up to its terminator.
    txtStripBlanks(head.data());
    shtCopyText(headBuffer, sizeof headBuffer, head.c_str());
    return headBuffer;
}

// Takes the lowest register that is neither held nor marked by the current statement, and returns
// -1 when none is left. The mark goes into statementRegisters, which translateIndex saves and
// restores to release temporaries early.
int32_t shtAllocTempRegister(ShaderTranslator& translator) {
    for (int32_t r = 0; r < SHT_TEMP_REGISTERS; ++r) {
        if (translator.heldRegisters[r] != 0 || translator.statementRegisters[r] != 0)
            continue;
        translator.statementRegisters[r] = 1;
        translator.usedRegisters[r] = 1;
        return r;
    }
    return -1;
}

// Takes a register through heldRegisters, so it outlasts the statement. Unlike
// shtAllocTempRegister it does not skip every marked register: of the statement marks,
// SHT_STATEMENT_PINNED alone rules one out. Returns -1 when none is left.
int32_t shtReserveRegister(ShaderTranslator& translator) {
    for (int32_t r = 0; r < SHT_TEMP_REGISTERS; ++r) {
        if (translator.heldRegisters[r] != 0 || translator.statementRegisters[r] == SHT_STATEMENT_PINNED)
            continue;
        translator.heldRegisters[r] = 1;
        translator.usedRegisters[r] = 1;
        return r;
    }
    return -1;
}

// Accepts ASCII letters, digits and '_', with no digit in front. An empty name fails, because its
// terminator is not a letter.
bool shtIsIdentifier(const char* name) {
    if (name == nullptr)
        return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!letter(name[0]))
        return false;
    for (const char* at = name + 1; *at != '\0'; ++at)
        if (!letter(*at) && !(*at >= '0' && *at <= '9'))
            return false;
    return true;
}

namespace {

bool isHeadSeparator(char c) { return c == ';' || c == '\n' || c == '\r' || c == ' ' || c == '\t'; }

// Fills the next record of a bank from the function whose head runs [head, open) and whose body runs
// (open, close); false (syntax error raised) when it does not fit or is ill-formed.
bool parseFunction(ShaderTranslator& translator, UserFunctionBank& bank, int32_t& count, const std::string& head,
                   const std::string& body) {
    // The sizes include the terminator, hence >=. These checks come before a record is reserved,
    // so a function that does not fit leaves the bank and its count unchanged.
    if (count >= SHT_MAX_USER_FUNCTIONS || head.size() >= sizeof(UserFunction::fullHead) ||
        body.size() >= sizeof(UserFunction::body)) {
        shtFailSyntax(translator, head.c_str());
        return false;
    }
    UserFunction& record = bank.reserve()[count++];
    // Clears whatever the slot held before, so no field of an earlier function survives in the new
    // one.
    record = UserFunction{};
    shtCopyText(record.fullHead, head.c_str());
    const size_t open = head.find('(');
    const size_t close = open == std::string::npos ? std::string::npos : head.find(')', open);
    std::string name = head.substr(0, open);
    std::string parameters = close == std::string::npos ? std::string() : head.substr(open + 1, close - open - 1);
    // Both parsers get writable buffers and may shorten the text inside them, so name and
    // parameters are read through c_str() from here on. They must run before the identifier
    // checks, since a return type left in front of the name would fail them.
    shtParseReturnType(record, name.data());
    const int32_t parameterCount = shtParseParameterTypes(record, parameters.data());
    bool valid = close != std::string::npos && shtIsIdentifier(name.c_str()) && parameterCount >= 0 &&
                 parameterCount <= SHT_MAX_PARAMETERS;
    int32_t cursor = 0;
    // Each parameter must be a plain identifier by now; the first one that is not ends the loop
    // and rejects the function.
    while (valid && parameterCount > 0) {
        const char* parameter = txtNextField(parameters.c_str(), cursor, ',');
        if (parameter == nullptr)
            break;
        valid = shtIsIdentifier(parameter);
    }
    if (!valid) {
        shtFailSyntax(translator, head.c_str());
        return false;
    }
    shtCopyText(record.head, name.c_str());
    shtCopyText(record.parameters, parameters.c_str());
    shtCopyText(record.body, body.c_str());
    // Puts the statements of the body on lines of their own: "a=b;c=d;" becomes two lines.
    for (char* at = record.body; *at != '\0'; ++at)
        if (*at == ';')
            *at = '\n';
    record.emitted = 0;
    return true;
}

// Cuts the text into heads and bodies at the outermost braces. For "f(a) { x=a; }" the head is
// "f(a) " and the body " x=a; ". Null text adds no functions, and the first function that fails
// ends the parsing.
void parseFunctions(ShaderTranslator& translator, const char* text, UserFunctionBank& bank, int32_t& count) {
    if (text == nullptr)
        return;
    int32_t depth = 0;
    size_t start = 0;
    size_t open = 0;
    const std::string source = text;
    for (size_t at = 0; at < source.size(); ++at) {
        if (source[at] == '{') {
            // The position is kept for the outermost '{' alone; braces nested in the body change
            // the depth and stay part of the body.
            if (depth++ == 0)
                open = at;
        } else if (source[at] == '}' && depth > 0 && --depth == 0) {
            while (start < open && isHeadSeparator(source[start]))
                ++start;
            if (!parseFunction(translator, bank, count, source.substr(start, open - start),
                               source.substr(open + 1, at - open - 1)))
                return;
            start = at + 1;
        }
    }
    // Text after the last function (or a function never closed) belongs to no function.
    while (start < source.size() && isHeadSeparator(source[start]))
        ++start;
    // Leftover text is reported from its first character that is not a separator, so blank lines
    // and a trailing ';' after the last function are accepted.
    if (start < source.size())
        shtFailSyntax(translator, source.c_str() + start);
}

} // namespace

void shtParseVertexFunctions(ShaderTranslator& translator, const char* text) {
    parseFunctions(translator, text, translator.vertexFunctions, translator.vertexFunctionCount);
}

void shtParsePixelFunctions(ShaderTranslator& translator, const char* text) {
    parseFunctions(translator, text, translator.pixelFunctions, translator.pixelFunctionCount);
}

// The pixel counterpart of shtFindUserFunction: returns the index of the first record whose bare
// name equals the text before '(', or -1.
int32_t shtFindPixelUserFunction(const ShaderTranslator& translator, const char* call) {
    const char* paren = call != nullptr ? std::strchr(call, '(') : nullptr;
    if (paren == nullptr)
        return -1;
    const std::string name(call, size_t(paren - call));
    for (int32_t i = 0; i < translator.pixelFunctionCount; ++i)
        if (name == translator.pixelFunctions[i].head)
            return i;
    return -1;
}

namespace {

// Holds input names as well as outputs, because shtFindRegisterRename searches this one table for
// a whole pass. The targets have the form "i.t0" and "o.t0", which is what the prefix handling in
// shtOperandIndexOf expects.
constexpr RegisterRename HLSL_OUTPUTS[] = {
    {"oPos", "o.p0"},      {"oDiffuse", "o.v0"},  {"oSpecular", "o.v1"},  {"oTexture0", "o.t0"},
    {"oTexture1", "o.t1"}, {"oTexture2", "o.t2"}, {"oTexture3", "o.t3"},  {"oTexture4", "o.t4"},
    {"oTexture5", "o.t5"}, {"oTexture6", "o.t6"}, {"oTexture7", "o.t7"},  {"Position", "i.p0"},
    {"Diffuse", "i.v0"},   {"Specular", "i.v1"},  {"Tex0", "i.t0"},       {"Tex1", "i.t1"},
    {"Tex2", "i.t2"},      {"Tex3", "i.t3"},      {"Tex4", "i.t4"},       {"Tex5", "i.t5"},
    {"Tex6", "i.t6"},      {"Tex7", "i.t7"},
};
// Inside a user function the inputs are names without a point: "Tex0" becomes "it0" here and
// "i.t0" in a pass.
constexpr RegisterRename HLSL_FUNCTION_INPUTS[] = {
    {"Position", "ip0"}, {"Diffuse", "iv0"}, {"Specular", "iv1"}, {"Tex0", "it0"}, {"Tex1", "it1"}, {"Tex2", "it2"},
    {"Tex3", "it3"},     {"Tex4", "it4"},    {"Tex5", "it5"},     {"Tex6", "it6"}, {"Tex7", "it7"},
};

// The pair count comes from the array type, so a table can grow without a second number to
// maintain. Pairs beyond SHT_MAX_RENAMES are dropped without an error.
template <size_t N>
void appendPairs(RegisterRename* table, int32_t& count, const RegisterRename (&pairs)[N]) {
    for (const RegisterRename& pair : pairs)
        if (count < SHT_MAX_RENAMES)
            table[count++] = pair;
}

} // namespace

void shtBuildRegisterNameTables(ShaderTranslator& translator, int32_t selector) {
    // Either of the two bits is enough: selector 2 fills the tables, selector 1 leaves them as
    // they are.
    if ((selector & 0x4002) == 0)
        return;
    // Pairs are appended behind existing entries, and the look-ups search from the end, so these
    // win over earlier entries of the same name.
    appendPairs(translator.outputRenames, translator.outputRenameCount, HLSL_OUTPUTS);
    appendPairs(translator.functionInputRenames, translator.functionInputRenameCount, HLSL_FUNCTION_INPUTS);
    constexpr RegisterRename ADDRESS[] = {{"Address", "a0.x"}};
    appendPairs(translator.inputRenames, translator.inputRenameCount, ADDRESS);
}
