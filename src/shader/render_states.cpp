/*
 * Turns a pass's state section into integer cells and texture bindings, and keeps the keyword
 * tables that decide what may stand there. Words are taken in pairs through one reader, which
 * moves the caller's cursor and remembers whether anything failed. The first word of a pair
 * selects a sampler stage or a cell, the second a declared texture or a value code. A word that
 * cannot be read does not stop the reading, but an over-long one does. The default blend factors
 * come last, once the whole section is known.
 */
#include "shader/render_states.h"

#include "shader/effect_source.h"
#include "shader/statements/operands.h"
#include "shader/text/text_routines.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A run of staged keywords "PREFIX[0]" .. "PREFIX[count-1]" on consecutive cells.
struct StagedKeywords {
    const char* prefix;
    const char* effectPrefix;
    int32_t firstCell;
    int32_t count;
    bool written; // written into effect text in high-level output
};
// The runs must stay contiguous and in cell order: 7 runs of 4 fill cells 0 to 27, 5 runs of 16
// fill 28 to 107, and SINGLE goes on at 108. "MIP[3]" is cell 28 + 3 = 31.
constexpr StagedKeywords STAGED[] = {
    {"ALPHAOP", "AlphaOp", 0, 4, true},      {"ALPHAARG1", "AlphaArg1", 4, 4, true},
    {"ALPHAARG2", "AlphaArg2", 8, 4, true},  {"COLOROP", "ColorOp", 12, 4, true},
    {"COLORARG1", "ColorArg1", 16, 4, true}, {"COLORARG2", "ColorArg2", 20, 4, true},
    {"TEXTURECOORDINATE", "TexCoordIndex", 24, 4, false},
    {"MIP", "MipFilter", 28, 16, false},     {"MAG", "MagFilter", 44, 16, false},
    {"MIN", "MinFilter", 60, 16, false},     {"ADDRESSU", "AddressU", 76, 16, true},
    {"ADDRESSV", "AddressV", 92, 16, true},
};
// A null effect name marks a state that has a cell but no spelling in effect text.
constexpr RenderStateKeyword SINGLE[] = {
    {"BLEND", 108, "AlphaBlendEnable"}, {"SRCBLEND", 109, "SrcBlend"},      {"DSTBLEND", 110, "DestBlend"},
    {"ZBUFFER", 111, "ZEnable"},        {"ZBUFFERWRITE", 112, "ZWriteEnable"}, {"ZBIAS", 113, "Zbias"},
    {"SHADEMODE", 114, "ShadeMode"},    {"ZFUNC", 115, "ZFunc"},        {"ALPHATEST", 116, "AlphaTestEnable"},
    {"ALPHAREF", 117, "AlphaRef"},      {"ALPHAFUNC", 118, "AlphaFunc"}, {"DITHER", 119, "DitherEnable"},
    {"CULL", 120, "CullMode"},          {"RENDERTARGET", 121, nullptr}, {"STENCIL", 122, nullptr},
};

// STENCIL and ZBUFFER are state words as well. The position in the pair decides which table is
// searched, so the two meanings do not clash.
constexpr RenderStateValue VALUES[] = {
    {"UNDEFINED", 500, nullptr},       {"MODULATE", 501, "Modulate"},     {"BUMPENVMAPPING", 567, "BumpEnvMap"},
    {"ADD", 502, "Add"},               {"DOT3", 503, "DotProduct3"},      {"DIFFUSE", 511, "Diffuse"},
    {"SPECULAR", 512, "Specular"},     {"TEXTURE", 510, "Texture"},       {"CURRENT", 513, "Current"},
    {"DISABLE", 504, "Disable"},       {"TRUE", 508, "True"},             {"FALSE", 509, "False"},
    {"ZERO", 517, "Zero"},             {"ONE", 518, "One"},               {"INVSRCALPHA", 520, "InvSrcAlpha"},
    {"SRCALPHA", 519, "SrcAlpha"},     {"INVDSTALPHA", 524, "InvDestAlpha"}, {"DSTALPHA", 523, "DestAlpha"},
    {"INVSRCCOLOR", 522, "InvSrcColor"}, {"SRCCOLOR", 521, "SrcColor"},   {"INVDSTCOLOR", 526, "invDestColor"},
    {"DSTCOLOR", 525, "DestColor"},    {"NONE", 514, "None"},             {"CW", 515, "Cw"},
    {"CCW", 516, "Ccw"},               {"ADDSIGNED", 505, "AddSigned"},   {"ADDSIGNED2X", 570, "AddSigned2x"},
    {"MODULATE2X", 506, "Modulate2x"}, {"SUBTRACT", 507, "Subtract"},     {"SELECTARG1", 564, "SelectArg1"},
    {"SELECTARG2", 565, "SelectArg2"}, {"TEXCOO0", 527, "0"},             {"TEXCOO1", 528, "1"},
    {"TEXCOO2", 529, "2"},             {"TEXCOO3", 571, "3"},             {"STENCIL", 530, nullptr},
    {"TWOSIDED", 666, nullptr},        {"RENDER", 531, nullptr},          {"BOTHZ", 573, nullptr},
    {"BOTH", 532, nullptr},            {"STENCIL_NOZTEST", 533, nullptr}, {"ZBUFFER", 534, nullptr},
    {"INCREMENT", 535, nullptr},       {"DECREMENT", 536, nullptr},       {"SET_ONE", 537, nullptr},
    {"EQUAL_ZERO", 538, nullptr},      {"EQUAL_ONE", 539, nullptr},       {"ALWAYS", 540, "Always"},
    {"NOT_ONE", 541, nullptr},         {"NOT_ZERO", 542, nullptr},        {"LEQUAL_ONE", 543, nullptr},
    {"GEQUAL_ONE", 544, nullptr},      {"SMOOTH", 547, "Gouraud"},        {"FLAT", 548, "Flat"},
    {"OFFSET_0", 549, "0"},            {"OFFSET_1", 550, "1"},            {"OFFSET_2", 551, "2"},
    {"OFFSET_3", 552, "3"},            {"OFFSET_4", 553, "4"},            {"OFFSET_5", 554, "5"},
    {"OFFSET_6", 555, "6"},            {"OFFSET_7", 556, "7"},            {"NEVER", 557, "Never"},
    {"LESS", 558, "Less"},             {"EQUAL", 559, "Equal"},           {"LEQUAL", 560, "LessEqual"},
    {"GREATER", 561, "Greater"},       {"NOTEQUAL", 562, "NotEqual"},     {"GEQUAL", 563, "GreaterEqual"},
    {"CLAMP", 568, "Clamp"},           {"REPEAT", 569, "Wrap"},           {"LINEAR", 566, "Linear"},
    {"POINT", 572, "Point"},
};
static_assert(sizeof VALUES / sizeof VALUES[0] == 73);

// The keyword table with its texts, built once (constant afterwards, so threads may share it).
struct KeywordTable {
    // Owns the characters that the staged rows point into, so it must not change once the rows are
    // built, and the table must not be copied.
    std::vector<std::string> names;
    std::vector<RenderStateKeyword> rows;
    KeywordTable() {
        names.reserve(2 * 123);
        for (const StagedKeywords& run : STAGED)
            for (int32_t n = 0; n < run.count; ++n) {
                names.push_back(std::string(run.prefix) + "[" + std::to_string(n) + "]");
                names.push_back(std::string(run.effectPrefix) + "[" + std::to_string(n) + "]");
            }
        // The rows are made in a second pass, when names has its final size, because a growing
        // vector would move the strings and leave the pointers dangling. Keywords sit at even
        // indices and their effect names right after: ALPHAARG1[0] follows four pairs, so its
        // texts are names[8] and names[9].
        size_t text = 0;
        for (const StagedKeywords& run : STAGED)
            for (int32_t n = 0; n < run.count; ++n, text += 2)
                rows.push_back({names[text].c_str(), run.firstCell + n, run.written ? names[text + 1].c_str() : nullptr});
        for (const RenderStateKeyword& row : SINGLE)
            rows.push_back(row);
    }
};

const KeywordTable& keywordTable() {
    // Built on the first call; the language makes concurrent first calls wait for the one that
    // initialises it.
    static const KeywordTable table;
    return table;
}

// The word must match a whole row, index included: "ALPHAOP" without "[n]" and "MIP[16]" both give
// -1.
int32_t findKeyword(const std::string& word) {
    for (const RenderStateKeyword& row : keywordTable().rows)
        if (word == row.keyword)
            return row.cell;
    return -1;
}

// "PREFIX[n]" with n 0 to 15 written in digits; -1 otherwise.
int32_t stageOf(const std::string& word, const char* prefix) {
    // The prefix includes its '[', so one or two digits and the ']' make the word 2 or 3
    // characters longer. "TEXTURE[12]" has 11 characters against a prefix of 8 and gives 1 * 10 +
    // 2 = 12; "TEXTURE[]" is too short.
    const size_t length = std::strlen(prefix);
    if (word.compare(0, length, prefix) != 0 || word.size() < length + 2 || word.size() > length + 3 ||
        word.back() != ']')
        return -1;
    int32_t stage = 0;
    for (size_t at = length; at + 1 < word.size(); ++at) {
        if (word[at] < '0' || word[at] > '9')
            return -1;
        stage = stage * 10 + (word[at] - '0');
    }
    return stage < SHT_MAX_TEXTURES ? stage : -1;
}

// Value code of a value word (upper case); false when it cannot be read.
bool valueOf(const std::string& word, int32_t& code) {
    // A prefix test: whatever follows VAR is ignored. No keyword in VALUES starts this way, so
    // none is hidden by testing it first.
    if (word.compare(0, 3, "VAR") == 0) {
        code = SHT_STATE_VARIABLE;
        return true;
    }
    for (const RenderStateValue& value : VALUES)
        if (word == value.keyword) {
            code = value.code;
            return true;
        }
    // The two characters after the prefix make the code, so "0X80" gives 16 * 8 + 0 = 128.
    if (word.compare(0, 2, "0X") == 0) {
        const char high = word.size() > 2 ? word[2] : '\0';
        const char low = word.size() > 3 ? word[3] : '\0';
        code = 16 * shtHexDigitValue(high) + shtHexDigitValue(low);
        return true;
    }
    // A number: its integer part; "-" or "." alone read nothing and are refused.
    if (!shtIsNumericLiteral(word.c_str()))
        return false;
    char* end = nullptr;
    // Reading stops at the first character that is not a digit, so "1.5" gives 1, while ".5" reads
    // nothing and is refused below.
    const long value = std::strtol(word.c_str(), &end, 10);
    if (end == word.c_str())
        return false;
    // long may be wider than 32 bits, so the value is clamped rather than cut: 3000000000 becomes
    // 2147483647.
    code = int32_t(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
    return true;
}

} // namespace

// The rows belong to the static table: the caller must not free them, and they stay valid while
// the program runs.
const RenderStateKeyword* shtRenderStateKeywords(int32_t& count) {
    count = int32_t(keywordTable().rows.size());
    return keywordTable().rows.data();
}

const RenderStateValue* shtRenderStateValues(int32_t& count) {
    count = int32_t(sizeof VALUES / sizeof VALUES[0]);
    return VALUES;
}

namespace {

// Holds the caller's cursor by reference, so reading moves it directly. ok falls on the first
// failure and never rises again; overLong tells the one failure that ends the reading from the
// others.
struct RenderStatesReader {
    ShaderTranslator& translator;
    const char* text;
    int32_t& cursor;
    bool ok = true;
    bool overLong = false;

    // The next word, blanks removed, case kept; false at the end of the section (cursor back on a
    // header) or of the text, or for an over-long word (syntax error raised).
    bool next(std::string& word, int32_t& start) {
        for (;;) {
            start = cursor;
            const char* read = txtNextWord(text, cursor);
            if (read == nullptr) {
                // Null means either the end of the text or an over-long word; characters left at
                // the cursor tell the two apart.
                if (text[cursor] != '\0') {
                    // The length is bounded because the rest of the text may be long; one
                    // character above the limit is enough to show the word is too long.
                    std::string piece(text + cursor, strnlen(text + cursor, TXT_PIECE_MAX + 1));
                    shtFailSyntax(translator, piece.c_str());
                    overLong = true;
                    ok = false;
                }
                return false;
            }
            word = read;
            txtStripBlanks(word.data());
            // The blanks are removed inside the buffer, which leaves the string's size as it was.
            // Without the resize, comparisons would see the old tail.
            word.resize(std::strlen(word.c_str()));
            if (word.empty())
                continue;
            if (word[0] == '[') {
                // Hands the header back, so that whoever reads the next section finds it.
                cursor = start;
                return false;
            }
            return true;
        }
    }

    // Keeps the first bad word. After an over-long word ok is already false, so the state word
    // waiting for its value is not recorded.
    void fail(const std::string& word) {
        if (ok)
            shtCopyText(translator.renderStateErrorText, word.c_str());
        ok = false;
    }
};

// Takes a copy, so the caller keeps the script's spelling for error texts and texture names.
std::string upper(std::string word) {
    txtToUpper(word.data());
    return word;
}

// The declared texture called name (case kept), or null.
const char* declaredTexture(char* const* names, const std::string& name) {
    for (int32_t i = 0; i < SHT_MAX_TEXTURES; ++i)
        if (names[i] != nullptr && name == names[i])
            return names[i];
    return nullptr;
}

} // namespace

bool shtParseRenderState(ShaderTranslator& translator, const char* text, int32_t& cursor, RenderStateTable& table) {
    RenderStatesReader reader{translator, text, cursor};
    std::string raw;
    int32_t start = 0;
    while (reader.next(raw, start)) {
        const std::string word = upper(raw);
        // The search finds the bracketed name anywhere in the word; stageOf then insists that it
        // stands at the start. TEXTURECOORDINATE[0] has no "TEXTURE[" in it and goes on to the
        // keyword lookup.
        const bool vertexStage = word.size() >= 10 && word.find("TEXTUREVS[") != std::string::npos;
        const bool pixelStage = !vertexStage && word.size() >= 8 && word.find("TEXTURE[") != std::string::npos;
        if (vertexStage || pixelStage) {
            const int32_t stage = stageOf(word, vertexStage ? "TEXTUREVS[" : "TEXTURE[");
            // The name after a bad stage is not skipped but read as the next state word. It may
            // fail too, but the first error text stays.
            if (stage < 0) {
                reader.fail(raw);
                continue;
            }
            std::string name;
            int32_t nameStart = 0;
            if (!reader.next(name, nameStart)) {
                reader.fail(raw);
                break;
            }
            const char* texture = declaredTexture(vertexStage ? translator.vertexTextureNames : translator.textureNames, name);
            // Both words are used up here, so the reading stays in step with the pairs.
            if (texture == nullptr) {
                reader.fail(name);
                continue;
            }
            (vertexStage ? table.vertexStageTexture : table.pixelStageTexture)[stage] = texture;
            continue;
        }
        const int32_t cell = findKeyword(word);
        // As with a bad stage, the value word that follows is taken for a state word next.
        if (cell < 0) {
            reader.fail(raw);
            continue;
        }
        std::string value;
        int32_t valueStart = 0;
        // The section ended between a state and its value, so the state word is the one reported.
        if (!reader.next(value, valueStart)) {
            reader.fail(raw);
            break;
        }
        int32_t code = 0;
        if (valueOf(upper(value), code))
            table.cells[cell] = code;
        else
            reader.fail(value);
    }
    // Leaves before the defaults below; cells already read stay in the table.
    if (reader.overLong)
        return false;
    // Done after the loop so that the order of BLEND and SRCBLEND in the script does not matter. A
    // script that sets BLEND but no SRCBLEND gets ordinary alpha blending.
    if (table.cells[RS_BLEND] != SHT_STATE_UNDEFINED && table.cells[RS_SRCBLEND] == SHT_STATE_UNDEFINED) {
        table.cells[RS_SRCBLEND] = 519; // SRCALPHA
        table.cells[RS_DSTBLEND] = 520; // INVSRCALPHA
    }
    return reader.ok;
}
