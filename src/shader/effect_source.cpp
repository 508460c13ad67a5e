#include "shader/effect_source.h"

#include "shader/text/text_routines.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Comments run from "//" or "#" to the line end, which stays.
std::string withoutComments(const char* text) {
    std::string out;
    out.reserve(std::strlen(text));
    for (const char* at = text; *at != '\0';) {
        if (*at == '#' || (at[0] == '/' && at[1] == '/')) {
            while (*at != '\0' && *at != '\n' && *at != '\r')
                ++at;
            continue;
        }
        out += *at++;
    }
    return out;
}

enum class Call { PositionMatrix, NormalMatrix, Position, Normal };

struct CallName {
    const char* name;
    Call call;
};
// Tested in this order at each position: the longer names first.
constexpr CallName CALLS[] = {
    {"GetPositionMatrix", Call::PositionMatrix},
    {"GetNormalMatrix", Call::NormalMatrix},
    {"GetPosition", Call::Position},
    {"GetNormal", Call::Normal},
};

std::string format(const char* pattern, const std::string& d, const std::string& m = std::string()) {
    // Patterns hold "%d" for the destination and "%m" for the matrix.
    std::string out;
    for (const char* at = pattern; *at != '\0'; ++at) {
        if (at[0] == '%' && (at[1] == 'd' || at[1] == 'm')) {
            out += at[1] == 'd' ? d : m;
            ++at;
        } else {
            out += *at;
        }
    }
    return out;
}

constexpr char SKINNED_POSITION[] =
    "%d = iWeights.xxxx*iPos*4PALETTE[iWIndices.x] + iWeights.yyyy*iPos*4PALETTE[iWIndices.y];\n";
constexpr char SKINNED_NORMAL[] =
    "%d = iWeights.xxxx*iNorm*3PALETTE[iWIndices.x]  + iWeights.yyyy*iNorm*3PALETTE[iWIndices.y];\n"
    "\t%d = normalise(%d);\n";

// The statements that replace a call for kinds -1 to 2.
std::string expansion(Call call, int32_t kind, const std::string& d, const std::string& m) {
    const bool rigid = kind == EFFECT_BUILT_IN || kind == EFFECT_RIGID;
    switch (call) {
    case Call::PositionMatrix:
        if (rigid)
            return format("%d = iPos *4 %m;\n", d, m);
        if (kind == EFFECT_MORPHED)
            return format("%d = interpolate(iPos,iPos2,Interpolant,%m);\n", d, m);
        return format(SKINNED_POSITION, d);
    case Call::NormalMatrix:
        if (rigid)
            return format("%d = iNorm *3 %m;\n", d, m);
        if (kind == EFFECT_MORPHED)
            return format("%d = normal_interpolate(iNorm,iNorm2,Interpolant,%m);\n\t%d = normalise(%d);\n", d, m);
        return format(SKINNED_NORMAL, d);
    case Call::Position:
        if (rigid)
            return format("%d.xyz = iPos.xyz;\n\t%d.w=1.0;\n", d);
        if (kind == EFFECT_MORPHED)
            return format("%d = interpolate_base(iPos,iPos2,Interpolant);\n", d);
        return format(SKINNED_POSITION, d);
    case Call::Normal:
        if (rigid)
            return format("%d.xyz = iNorm.xyz;\n\t%d.w=0.0;\n", d);
        if (kind == EFFECT_MORPHED)
            return format("%d = normal_interpolate_base(iNorm,iNorm2,Interpolant);\n\t%d = normalise(%d);\n", d);
        return format(SKINNED_NORMAL, d);
    }
    return std::string();
}

// The argument text between the outer parentheses of line; empty when there is none.
std::string effectSourceArgumentsOf(const std::string& line) {
    const size_t open = line.find('(');
    if (open == std::string::npos)
        return std::string();
    int32_t depth = 1;
    for (size_t i = open + 1; i < line.size(); ++i) {
        if (line[i] == '(')
            ++depth;
        else if (line[i] == ')' && --depth == 0)
            return line.substr(open + 1, i - open - 1);
    }
    return std::string();
}

} // namespace

char* shtPrepareEffectSource(const char* text, int32_t effectKind) {
    if (text == nullptr)
        return nullptr;
    const std::string source = withoutComments(text);
    const bool expands = effectKind >= EFFECT_BUILT_IN && effectKind <= EFFECT_SKINNED;
    std::string out;
    out.reserve(source.size() + source.size() / 4);
    for (size_t at = 0; at < source.size();) {
        const CallName* found = nullptr;
        for (const CallName& call : CALLS)
            if (source.compare(at, std::strlen(call.name), call.name) == 0) {
                found = &call;
                break;
            }
        if (found == nullptr) {
            out += source[at++];
            continue;
        }
        const size_t lineEnd = source.find_first_of("\n\r", at);
        const size_t end = lineEnd == std::string::npos ? source.size() : lineEnd;
        const std::string line = source.substr(at, end - at);
        const std::string arguments = effectSourceArgumentsOf(line);
        if (arguments.empty())
            return nullptr;
        std::string d = arguments;
        std::string m;
        if (found->call == Call::PositionMatrix || found->call == Call::NormalMatrix) {
            const size_t comma = arguments.find(',');
            if (comma == std::string::npos)
                return nullptr;
            d = arguments.substr(0, comma);
            m = arguments.substr(comma + 1);
        }
        out += expands ? expansion(found->call, effectKind, d, m) : line;
        at = end;
    }
    char* result = static_cast<char*>(std::malloc(out.size() + 1));
    if (result != nullptr)
        std::memcpy(result, out.c_str(), out.size() + 1);
    return result;
}

namespace {

struct TypeWord {
    const char* word;
    int32_t code;
};

// Parameter type words in test order; the last one found in a piece gives its code.
constexpr TypeWord PARAMETER_TYPES[] = {
    {"float", 1},     {"vector2", 2},   {"vector3", 3},   {"vector4", 4},   {"float2", 2},
    {"float3", 3},    {"float4", 4},    {"vec2", 2},      {"vec3", 3},      {"vec4", 4},
    {"iofloat", 5},   {"iofloat2", 6},  {"iofloat3", 7},  {"iofloat4", 8},  {"iovector2", 6},
    {"iovector3", 7}, {"iovector4", 8}, {"iovec2", 6},    {"iovec3", 7},    {"iovec4", 8},
};

// Result type words in test order. The four-component words are tested too: "float4" holds "float",
// and a float4 function must not come out as a float one.
constexpr TypeWord RESULT_TYPES[] = {
    {"float", 1},  {"vector2", 2}, {"vector3", 3}, {"vector4", 4}, {"float2", 2},
    {"float3", 3}, {"float4", 4},  {"vec2", 2},    {"vec3", 3},    {"vec4", 4},
};

template <size_t N>
int32_t lastTypeFound(const char* text, const TypeWord (&words)[N], int32_t none) {
    int32_t code = none;
    for (const TypeWord& type : words)
        if (txtHasSubstring(text, type.word))
            code = type.code;
    return code;
}

// Where the name begins: after the longest type word the text starts with (blanks of the section are
// gone by now, so "float3f" is the type float3 and the name f), and after any blanks.
const char* afterTypeWord(const char* text) {
    size_t longest = 0;
    for (const TypeWord& type : PARAMETER_TYPES) {
        const size_t length = std::strlen(type.word);
        if (length > longest && txtHasPrefix(text, type.word))
            longest = length;
    }
    const char* at = text + longest;
    while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r')
        ++at;
    return at;
}

} // namespace

void shtParseReturnType(UserFunction& record, char* head) {
    record.resultType = 4;
    if (head == nullptr || head[0] == '\0')
        return;
    record.resultType = lastTypeFound(head, RESULT_TYPES, 4);
    const char* name = afterTypeWord(head);
    std::memmove(head, name, std::strlen(name) + 1);
}

int32_t shtParseParameterTypes(UserFunction& record, char* parameters) {
    if (parameters == nullptr)
        return 0;
    // The names are never longer than their pieces, so they are written back over the text.
    std::string names;
    int32_t count = 0;
    int32_t cursor = 0;
    while (const char* piece = txtNextField(parameters, cursor, ',')) {
        if (count < SHT_MAX_PARAMETERS)
            record.parameterTypes[count] = lastTypeFound(piece, PARAMETER_TYPES, 0);
        if (count > 0)
            names += ',';
        names += afterTypeWord(piece);
        ++count;
    }
    if (parameters[cursor] != '\0')
        return -1; // a piece over 256 characters
    std::memcpy(parameters, names.c_str(), names.size() + 1);
    return count;
}

int32_t shtHexDigitValue(char c) {
    if (c >= '1' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

bool shtIsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }
