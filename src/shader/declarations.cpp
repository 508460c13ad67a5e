/*
 * Turns the declaration statements of an effect script into tables of names, kinds and default
 * texts in the ShaderTranslator, and writes them out as HLSL declarations. shtReadDefines drives
 * the first half: it takes a keyword and its statement, and declare checks the statement before a
 * table slot is taken. shtWriteVertexFormatDeclarations needs the filled tables; it also writes
 * the vertex input struct and sets the renames that lead to its members. Vertex constants are
 * indexed by register, so a name's slot is also its first register. Entries made before a syntax
 * error stay in the tables.
 */
#include "shader/declarations.h"

#include "shader/effect_script.h"
#include "shader/owned_text.h"
#include "shader/statements/operands.h"
#include "shader/text/text_routines.h"
#include "shader/translator_lists.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using shader_text::ownedCopy;
using shader_text::stripped;

// Longest line any text builder writes for a declaration, its name and default text included.
constexpr size_t LONGEST_PREFIX = sizeof "static const float4x4  " - 1 + sizeof " = {  };" - 1;
// The fixed part counts 23 + 8 = 31 characters, so a name of 10 with a default of 47 needs 88. The
// strict comparison leaves one byte for the terminating zero.
bool lineFits(const std::string& name, const std::string& defaultText) {
    return LONGEST_PREFIX + name.size() + defaultText.size() < size_t(SHT_LINE_SIZE);
}

// "%3.8ff" values joined with ','; false when a value is not finite.
bool formatDefault(const float* values, int32_t count, std::string& out) {
    out.clear();
    for (int32_t i = 0; i < count; ++i) {
        // Infinity and NaN would print as words instead of numbers. After false, out holds just
        // the values before the bad one and is not a usable default.
        if (!std::isfinite(values[i]))
            return false;
        char value[64];
        // The last f is literal text: 0.5 becomes "0.50000000f". The largest float has 39 digits
        // before the point, so with sign, point, 8 decimals and suffix a value takes at most 50
        // characters and fits the buffer.
        std::snprintf(value, sizeof value, "%3.8ff", double(values[i]));
        if (i > 0)
            out += ',';
        out += value;
    }
    return true;
}

// CONST, PSCONST and PSMATRIX: a name of letters, digits and '_' and values of digits, '-', '.' and ','.
bool constantStatementValid(const std::string& statement) {
    // A statement with a bracket, or one without '=', passes here unchecked; declare still tests
    // its name and its parsed values.
    if (statement.find('[') != std::string::npos)
        return true;
    const size_t equals = statement.find('=');
    if (equals == std::string::npos)
        return true;
    for (size_t i = 0; i < statement.size(); ++i) {
        // The first '=' meets neither test below, while a second one is refused as a value
        // character. So are '+', an exponent and an f suffix: "K=1e3" fails at the 'e'.
        const char c = statement[i];
        if (i < equals && !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= '0' && c <= '9')))
            return false;
        if (i > equals && !(c == ',' || c == '-' || c == '.' || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Takes registers for a vertex constant; false (syntax error) when the table is full.
bool declareVertexConstant(ShaderTranslator& translator, const std::string& name, int32_t kind, int32_t arrayLength,
                           const std::string& statement) {
    const int32_t perElement = kind == CONSTANT_MATRIX ? 4 : 1;
    // A plain constant comes with length 0 and still takes one element: a matrix takes 4
    // registers, an array of 3 matrices 12. The 64-bit product cannot overflow before the limit is
    // tested.
    const int64_t registers = int64_t(perElement) * (arrayLength > 0 ? arrayLength : 1);
    const int32_t first = translator.vertexRegisterCount;
    if (first + registers > SHT_MAX_TABLE_NAMES) {
        shtFailSyntax(translator, statement.c_str());
        return false;
    }
    // Only the first register of the block gets a name and a code; the counter merely skips the
    // others. Code that walks the table therefore has to pass over slots without a name.
    std::free(translator.vertexConstantNames[first]);
    translator.vertexConstantNames[first] = ownedCopy(name);
    // The kind sits in the low 16 bits and the array length above them, so a length of 3 adds
    // 196608. Length 0 means "not an array", which keeps "v[1]" distinct from "v".
    translator.vertexConstantCodes[first] = kind | (arrayLength << 16);
    translator.vertexRegisterCount = first + int32_t(registers);
    return true;
}

// Array length of "name[n]": n read as a decimal number, 1 or more; -1 when it is not.
int32_t arrayLengthOf(const std::string& statement) {
    const char* inside = txtInsideBrackets(statement.c_str());
    // Empty brackets count as an error, and so does "v[0]" through the test at the end.
    if (inside == nullptr || inside[0] == '\0')
        return -1;
    int64_t value = 0;
    for (const char* at = inside; *at != '\0'; ++at) {
        if (*at < '0' || *at > '9')
            return -1;
        value = value * 10 + (*at - '0');
        // Clamping after each digit, not once after the loop, keeps the number small, so no amount
        // of digits can overflow it.
        if (value > SHT_MAX_TABLE_NAMES)
            value = SHT_MAX_TABLE_NAMES + 1; // beyond every table either way
    }
    return value > 0 ? int32_t(value) : -1;
}

enum class DeclarationsKeyword { Matrix, Vector, Dword, Const, PsVector, PsConst, PsMatrix, Texture, TextureVs, None };

// The comparison is exact, so the word must already be in upper case, as shtReadDefines makes it.
DeclarationsKeyword keywordOf(const std::string& word) {
    static constexpr struct {
        const char* word;
        DeclarationsKeyword keyword;
    } KEYWORDS[] = {
        {"MATRIX", DeclarationsKeyword::Matrix},     {"VECTOR", DeclarationsKeyword::Vector},     {"DWORD", DeclarationsKeyword::Dword},
        {"CONST", DeclarationsKeyword::Const},       {"PSVECTOR", DeclarationsKeyword::PsVector}, {"PSCONST", DeclarationsKeyword::PsConst},
        {"PSMATRIX", DeclarationsKeyword::PsMatrix}, {"TEXTURE", DeclarationsKeyword::Texture},   {"TEXTUREVS", DeclarationsKeyword::TextureVs},
    };
    for (const auto& entry : KEYWORDS)
        if (word == entry.word)
            return entry.keyword;
    return DeclarationsKeyword::None;
}

// One declaration statement (blanks removed) of a keyword; false with the syntax error raised.
bool declare(ShaderTranslator& translator, DeclarationsKeyword keyword, const std::string& statement) {
    const bool constant = keyword == DeclarationsKeyword::Const || keyword == DeclarationsKeyword::PsConst || keyword == DeclarationsKeyword::PsMatrix;
    // Runs before the split at '=', because it tells name characters from value characters by
    // their position relative to that sign.
    if (constant && !constantStatementValid(statement)) {
        shtFailSyntax(translator, statement.c_str());
        return false;
    }
    const size_t equals = statement.find('=');
    const size_t bracket = statement.find('[');
    // Without '=', both stay the whole statement. For a keyword that takes no values the statement
    // is not split at '=' at all, so the sign stays in the name and reaches the identifier test.
    std::string name = statement;
    std::string values = statement;
    if (constant && equals != std::string::npos) {
        name = statement.substr(0, equals);
        values = statement.substr(equals + 1);
    }
    int32_t arrayLength = 0;
    if ((keyword == DeclarationsKeyword::Matrix || keyword == DeclarationsKeyword::Vector) && bracket != std::string::npos) {
        arrayLength = arrayLengthOf(statement);
        if (arrayLength < 0) {
            shtFailSyntax(translator, statement.c_str());
            return false;
        }
        // A matrix array that is too long is shortened, not refused. A vector array has no such
        // cap and fails in declareVertexConstant if the table cannot hold it.
        if (keyword == DeclarationsKeyword::Matrix && arrayLength > SHT_MAX_MATRIX_ARRAY)
            arrayLength = SHT_MAX_MATRIX_ARRAY;
        name = statement.substr(0, bracket);
    }
    // Has to come before the identifier test, which would otherwise be handed a name with the
    // bracket still in it.
    if (keyword == DeclarationsKeyword::PsVector && bracket != std::string::npos)
        return true; // declares nothing
    std::string defaultText;
    // For keywords without values the first operand settles the matter and defaultText stays
    // empty. PSMATRIX needs 16 parsed values, CONST and PSCONST 4, and the parser's result must
    // hold at least that many.
    const bool formatted =
        !constant || formatDefault(keyword == DeclarationsKeyword::PsMatrix ? shtParseFloatList(values.c_str())
                                                                : shtParseFourFloats(values.c_str()),
                                   keyword == DeclarationsKeyword::PsMatrix ? 16 : 4, defaultText);
    // The last common check before a table changes. The length test belongs here because the lines
    // are later printed into a fixed buffer of SHT_LINE_SIZE, where a longer one would be cut.
    if (!shtIsIdentifier(name.c_str()) || !formatted || !lineFits(name, defaultText)) {
        shtFailSyntax(translator, statement.c_str());
        return false;
    }
    switch (keyword) {
    case DeclarationsKeyword::Matrix: return declareVertexConstant(translator, name, CONSTANT_MATRIX, arrayLength, statement);
    case DeclarationsKeyword::Vector: return declareVertexConstant(translator, name, CONSTANT_VECTOR, arrayLength, statement);
    case DeclarationsKeyword::Dword: return declareVertexConstant(translator, name, CONSTANT_DWORD, 0, statement);
    case DeclarationsKeyword::Const: {
        if (!declareVertexConstant(translator, name, CONSTANT_VECTOR, 0, statement))
            return false;
        // The default goes to the first register of that name (an earlier VECTOR of the same name).
        shtFindVertexConstant(translator, name.c_str());
        // The index is the result of the lookup just made, so no other lookup may come in between.
        // The slot may already hold a default from an earlier CONST of that name, hence the free.
        char*& target = translator.vertexConstantDefaults[translator.foundConstantIndex];
        std::free(target);
        target = ownedCopy(defaultText);
        return true;
    }
    case DeclarationsKeyword::PsVector:
        if (!shtDeclarePixelVector(translator, name.c_str())) {
            shtFailSyntax(translator, statement.c_str());
            return false;
        }
        return true;
    case DeclarationsKeyword::PsConst:
    case DeclarationsKeyword::PsMatrix: {
        const bool matrix = keyword == DeclarationsKeyword::PsMatrix;
        // A matrix is entered with a null default; its 16 values follow as an initializer, which
        // is found by name and so needs the entry to exist first.
        if (!shtDeclarePixelConstant(translator, name.c_str(), matrix ? PIXEL_CONSTANT_MATRIX : PIXEL_CONSTANT_VECTOR,
                                     matrix ? nullptr : defaultText.c_str())) {
            shtFailSyntax(translator, statement.c_str());
            return false;
        }
        if (matrix) {
            // The copy is handed to shtSetPixelConstantInitializer and is not freed here.
            char* text = ownedCopy(defaultText);
            shtSetPixelConstantInitializer(translator, name.c_str(), text);
        }
        return true;
    }
    case DeclarationsKeyword::Texture:
    case DeclarationsKeyword::TextureVs: {
        const bool vertex = keyword == DeclarationsKeyword::TextureVs;
        // A reference, so the increment below advances the counter of the chosen table. TEXTURE
        // and TEXTUREVS fill separate tables, each with its own limit of SHT_MAX_TEXTURES.
        int32_t& count = vertex ? translator.vertexTextureCount : translator.textureCount;
        char** names = vertex ? translator.vertexTextureNames : translator.textureNames;
        if (count >= SHT_MAX_TEXTURES) {
            shtFailSyntax(translator, statement.c_str());
            return false;
        }
        names[count++] = ownedCopy(name);
        return true;
    }
    case DeclarationsKeyword::None: break;
    }
    return false;
}

} // namespace

// A full table gives false without raising an error; the caller has to report it, as declare does
// with the statement at hand.
bool shtDeclarePixelVector(ShaderTranslator& translator, const char* name) {
    if (translator.pixelVectorCount >= SHT_MAX_TABLE_NAMES)
        return false;
    translator.pixelVectorNames[translator.pixelVectorCount++] = ownedCopy(name);
    return true;
}

// Like shtDeclarePixelVector, leaves the error for a full table to the caller. The name and
// default are copied, so the caller keeps its own strings; a null default is stored as null.
bool shtDeclarePixelConstant(ShaderTranslator& translator, const char* name, uint8_t kind, const char* defaultText) {
    const int32_t index = translator.pixelConstantCount;
    if (index >= SHT_MAX_TABLE_NAMES)
        return false;
    translator.pixelConstantNames[index] = ownedCopy(name);
    translator.pixelConstantKinds[index] = kind;
    translator.pixelConstantDefaults[index] = defaultText != nullptr ? ownedCopy(defaultText) : nullptr;
    translator.pixelConstantCount = index + 1;
    return true;
}

bool shtReadDefines(ShaderTranslator& translator, const char* text, int32_t& cursor) {
    for (;;) {
        const int32_t start = cursor;
        const char* read = txtNextWord(text, cursor);
        if (read == nullptr) {
            // Reaching the end of the text is a normal finish, even if no declaration was read.
            if (text[cursor] == '\0')
                return true;
            shtFailSyntax(translator, text + cursor); // a word over 256 characters
            return false;
        }
        std::string word = stripped(read);
        // Keywords match in either case. Only this copy is changed, so the message for an unknown
        // keyword below shows the word as the script wrote it.
        txtToUpper(word.data());
        if (word.empty())
            continue;
        if (word[0] == '[') {
            // A word that opens with '[' ends the declarations. Putting the cursor back lets the
            // caller read that word again.
            cursor = start;
            return true;
        }
        const DeclarationsKeyword keyword = keywordOf(word);
        if (keyword == DeclarationsKeyword::None) {
            shtFailSyntax(translator, stripped(read).c_str());
            return false;
        }
        const char* statement = txtNextStatement(text, cursor);
        if (statement == nullptr) {
            // No ';' in the rest, or a statement over 256 characters.
            int32_t wordStart = start;
            // The start position was taken before the blanks ahead of the keyword, so they are
            // skipped to make the message begin with the keyword itself.
            while (text[wordStart] == ' ' || text[wordStart] == '\t' || text[wordStart] == '\n')
                ++wordStart;
            shtFailSyntax(translator, std::string(text + wordStart, size_t(cursor - wordStart)).c_str());
            return false;
        }
        // A failed statement ends the reading, with its error already raised by declare. Nothing
        // declared earlier is undone.
        if (!declare(translator, keyword, stripped(statement)))
            return false;
    }
}

namespace {

struct TrigonometricConstant {
    const char* name;
    float values[4];
};
constexpr double PI = 3.14159265358979323846;
// trigo_cst2 starts with 1/3!, 1/5! and 1/7!, the sizes of the sine series coefficients;
// trigo_cst3 starts with those of the tangent series and trigo_cst4 with those of the arctangent.
// Order matters, as each value becomes one component of a float4.
const TrigonometricConstant TRIGONOMETRIC[] = {
    {"trigo_mod", {float(PI), float(1.0 / (2.0 * PI)), float(2.0 * PI), float(1.5 * PI)}},
    {"trigo_cst", {0.0f, float(PI / 2.0), 1.0f, float(PI)}},
    {"trigo_cst2", {float(1.0 / 6.0), float(1.0 / 120.0), float(1.0 / 5040.0), 0.5f}},
    {"trigo_cst3", {float(1.0 / 3.0), float(2.0 / 15.0), float(17.0 / 315.0), 0.1f}},
    {"trigo_cst4", {float(-1.0 / 3.0), 0.2f, float(-1.0 / 7.0), 0.25f}},
};

} // namespace

// Compares the name alone, with case. A script constant that has one of these names is treated as
// built in too.
bool shtIsTrigonometricConstant(const char* name) {
    for (const TrigonometricConstant& constant : TRIGONOMETRIC)
        if (std::strcmp(constant.name, name) == 0)
            return true;
    return false;
}

bool shtDeclareTrigonometricConstants(ShaderTranslator& translator) {
    for (const TrigonometricConstant& constant : TRIGONOMETRIC) {
        std::string defaultText;
        // The result can be ignored because the table values are all finite. Eight decimals are
        // kept, so 1/5040 is written as 0.00019841f.
        formatDefault(constant.values, 4, defaultText);
        // Read before the call below, which moves the counter on; it is the register the constant
        // is about to get and the slot for its default.
        const int32_t reg = translator.vertexRegisterCount;
        if (!declareVertexConstant(translator, constant.name, CONSTANT_VECTOR, 0, constant.name))
            return false;
        translator.vertexConstantDefaults[reg] = ownedCopy(defaultText);
    }
    return true;
}

// Member numbers belong to the attribute, not to its place in the struct: a format of VF_XYZ and
// VF_TEX0 gives v0 and v7 with nothing between. The rename targets in
// shtWriteVertexFormatDeclarations rely on these numbers, so both must change together.
void shtAppendVertexInputBlock(LineList& lines, int32_t vertexFormat) {
    shtAppendLine(lines, "struct VS_INPUT");
    shtAppendLine(lines, "{");
    // The morph flag overrides the others and gives a fixed layout of two positions, normals and
    // texture coordinates. Here v1 is the second position, while in the other layout it holds the
    // blend weights.
    if ((vertexFormat & VF_MORPH) != 0) {
        for (const char* member : {"float4 v0 : POSITION0;", "float3 v3 : NORMAL0;", "float2 v7 : TEXCOORD0;",
                                   "float4 v1 : POSITION1;", "float3 v4 : NORMAL1;", "float2 v8 : TEXCOORD1;"})
            shtAppendLine(lines, member);
    } else {
        static constexpr struct {
            int32_t flag;
            const char* member;
        } MEMBERS[] = {
            {VF_XYZ, "float4 v0 : POSITION;"},      {VF_BLEND, "float4 v1 : BLENDWEIGHT;"},
            {VF_NORMAL, "float3 v3 : NORMAL;"},     {VF_DIFFUSE, "float4 v5 : COLOR0;"},
            {VF_SPECULAR, "float4 v6 : COLOR1;"},   {VF_TEX0, "float2 v7 : TEXCOORD0;"},
            {VF_TEX1, "float2 v8 : TEXCOORD1;"},    {VF_TEX2, "float2 v9 : TEXCOORD2;"},
            {VF_TEX3, "float2 v10 : TEXCOORD3;"},
        };
        for (const auto& member : MEMBERS)
            if ((vertexFormat & member.flag) != 0)
                shtAppendLine(lines, member.member);
    }
    shtAppendLine(lines, "};");
}

void shtWriteVertexFormatDeclarations(ShaderTranslator& translator, int32_t pass, int32_t vertexFormat) {
    translator.vertexFormat = vertexFormat;
    translator.temporaryRegisterCount = 0;
    char line[SHT_LINE_SIZE];
    // Tests each slot for a name instead of using the two counters, so empty slots are simply
    // passed over.
    for (char* const* names : {translator.textureNames, translator.vertexTextureNames})
        for (int32_t slot = 0; slot < SHT_MAX_TEXTURES; ++slot)
            if (names[slot] != nullptr) {
                std::snprintf(line, sizeof line, "Texture2D %s;", names[slot]);
                shtAppendLine(translator.effectDeclarationLines, line);
            }
    for (int32_t reg = 0; reg < SHT_MAX_TABLE_NAMES; ++reg) {
        // Null for a free register and also for the later registers of a matrix or array, which
        // the line of its first register already covers.
        const char* name = translator.vertexConstantNames[reg];
        if (name == nullptr)
            continue;
        const char* defaultText = translator.vertexConstantDefaults[reg];
        // Undoes the packing of declareVertexConstant: a vector array of 3 yields its kind from
        // the low half and 3 from the high half, and is written as "float4 name[3];".
        const int32_t kind = translator.vertexConstantCodes[reg] & 0xffff;
        const int32_t length = translator.vertexConstantCodes[reg] >> 16;
        // A default decides the form of the line before kind and length are looked at. Values
        // 1,0,0,1 give "float4 a = { 1.00000000f,0.00000000f,0.00000000f,1.00000000f };".
        if (defaultText != nullptr) {
            if (shtIsTrigonometricConstant(name))
                continue; // the vertex program text declares them for the passes that use them
            std::snprintf(line, sizeof line, "float4 %s = { %s };", name, defaultText);
        } else {
            const char* type = kind == CONSTANT_MATRIX ? "float4x4" : "float4";
            if (length != 0)
                std::snprintf(line, sizeof line, "%s %s[%d];", type, name, length);
            else
                std::snprintf(line, sizeof line, "%s %s;", type, name);
        }
        shtAppendLine(translator.effectDeclarationLines, line);
    }
    // The input struct is written for pass 0 only; a later pass still gets its own format and
    // renames.
    if (pass == 0)
        shtAppendVertexInputBlock(translator.effectInputLines, vertexFormat);

    // Starting again from 0 replaces the renames of the previous call. The longest set, with
    // blending, has 10 entries, and inputRenames must have room for them.
    translator.inputRenameCount = 0;
    auto rename = [&](const char* name, const char* target) {
        translator.inputRenames[translator.inputRenameCount++] = RegisterRename{name, target};
    };
    // Mirrors the morph layout of shtAppendVertexInputBlock. The return keeps the ordinary names
    // from being added after these five.
    if ((vertexFormat & VF_MORPH) != 0) {
        rename("iPos", "i.v0");
        rename("iPos2", "i.v1");
        rename("iNorm", "i.v3");
        rename("iNorm2", "i.v4");
        rename("iTexture0", "i.v7");
        return;
    }
    rename("iPos", "i.v0");
    // The only renames here that depend on a flag of their own. Their targets are plain names, not
    // members of i like the rest.
    if ((vertexFormat & VF_BLEND) != 0) {
        rename("iWeights", "Weights");
        rename("iWIndices", "WInd");
    }
    // These are added whatever the format flags say, while the struct has only the members whose
    // flags are set.
    rename("iNorm", "i.v3");
    rename("iDiffuse", "i.v5");
    rename("iSpecular", "i.v6");
    rename("iTexture0", "i.v7");
    rename("iTexture1", "i.v8");
    rename("iTexture2", "i.v9");
    rename("iTexture3", "i.v10");
}
