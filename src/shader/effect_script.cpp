/*
 * Turns an effect script into vertex and pixel programs in two stages. The reader walks the
 * prepared text with one cursor: each header picks a handler, which consumes its section and
 * leaves the cursor on the next header, while the collected texts and render states are filed
 * under a slot of technique and pass. Built-in constants and sampling functions are added once the
 * whole script has been read, since they depend on the first pass's states. Only then are the
 * passes of the first technique parsed and built, in order. Errors travel as flags in the
 * translator, so a false return just stops the work and the flags decide the final result.
 */
#include "shader/effect_script.h"
#include "shader/pass_programs.h"

#include "shader/declarations.h"
#include "shader/effect_source.h"
#include "shader/render_states.h"
#include "shader/sections.h"
#include "shader/shader_literals.h"
#include "shader/statements/operands.h"
#include "shader/statements/statements.h"
#include "shader/text/text_routines.h"
#include "shader/translator_lists.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Indexed by EffectSection: the position of a matching header becomes the kind under which its
// text is stored, so the order must follow the enum.
constexpr const char* SECTION_HEADERS[SECTION_KINDS] = {
    "[POSITION]", "[DIFFUSE]",  "[SPECULAR]", "[MAPPING0]", "[MAPPING1]", "[MAPPING2]",
    "[MAPPING3]", "[MAPPING4]", "[MAPPING5]", "[MAPPING6]", "[MAPPING7]", "[SHADER]",
};
// Same order as the headers, e.g. "[MAPPING3]" is kind 6 and gives 0x200. The bits are not evenly
// spaced: "[MAPPING4]" has 0x400 and "[MAPPING5]" jumps to 1 << 20. "[SHADER]" has 0 because it
// adds nothing to the output mask.
constexpr int32_t SECTION_BITS[SECTION_KINDS] = {
    0x4, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 1 << 20, 1 << 21, 1 << 22, 0,
};

// The built-in pixel user functions the first pass may need.
constexpr char TILED_SAMPLE0[] = "TiledSample0(float2 m)\n{\n c=sample(0,m.xy);\n c;\n};\n";
// Takes the place of TiledSample0 when there is a first FSR source; the two are not added
// together.
constexpr char FSR_SAMPLE0[] = "FSRSample0(float2 m)\n{\n c=sample(0,m.xy);\n c;\n};\n";
constexpr char FSR_SAMPLE1[] = "FSRSample1(float2 m)\n{\n c=sample(1,m.xy);\n c;\n};\n";

// Works on a copy. The blanks are stripped in place, which shortens the C string but not the
// std::string, so the size is set again from the terminator; otherwise comparisons with header
// texts would fail on the leftover tail.
std::string upperWord(const char* word) {
    std::string text = word;
    txtStripBlanks(text.data());
    text.resize(std::strlen(text.c_str()));
    txtToUpper(text.data());
    return text;
}

// Reading state of one script.
struct EffectScriptReader {
    ShaderTranslator& translator;
    // The prepared source, owned by the caller, which must outlive the reader.
    const char* text;
    EffectSections& sections;
    RenderStateTable scratch{}; // what one "[RENDER_STATE]" section reads

    // Sections ahead of the first "[TECHNIQUE]" count as technique 0 and so share its slots.
    int32_t technique() const { return sections.techniqueCount == 0 ? 0 : sections.techniqueCount - 1; }
    // With two techniques read and pass 1 current this is 1 * 4 + 1 = 5. The limits on techniques
    // and pass digits keep it below SHT_SECTION_SLOTS.
    int32_t slot() const { return technique() * SHT_PASSES_PER_TECHNIQUE + sections.currentPass; }

    // The next word from cursor, upper-cased without blanks; false at the end of the text, or with the
    // syntax error for a word over 256 characters.
    bool nextWord(int32_t& cursor, std::string& word, int32_t& start) {
        // Kept so that a caller that meets a header can step back and leave it to the section
        // loop.
        start = cursor;
        const char* read = txtNextWord(text, cursor);
        if (read == nullptr) {
            // A null word means either the end or an overlong word; text left at the cursor tells
            // them apart.
            if (text[cursor] != '\0') {
                shtFailSyntax(translator, text + cursor);
            }
            return false;
        }
        word = upperWord(read);
        return true;
    }

    // Words of a technique or vertex-format section, up to the next header.
    template <class Handle>
    bool readWords(int32_t& cursor, Handle handle) {
        std::string word;
        int32_t start = 0;
        while (nextWord(cursor, word, start)) {
            if (!word.empty() && word[0] == '[') {
                cursor = start;
                return true;
            }
            handle(word);
        }
        // nextWord also returns false at the normal end of the text, so the flag decides whether
        // that was a failure.
        return translator.errorFlags[errorSyntax] == 0;
    }

    // Unknown words are ignored. The modes belong to the translator, not to one technique, so a
    // word in a later technique affects the first one too.
    bool readTechnique(int32_t& cursor) {
        // Checked before counting, so a fifth header fails and the slot index stays in range.
        if (sections.techniqueCount >= SHT_MAX_TECHNIQUES) {
            shtFailSyntax(translator, "[TECHNIQUE]");
            return false;
        }
        ++sections.techniqueCount;
        return readWords(cursor, [&](const std::string& word) {
            if (word == "POINTS")
                translator.pointsMode = 1;
            else if (word == "TILED")
                translator.tiledMode = 1;
            else if (word == "MODEL3NOFLOW")
                translator.preferFlowControl = 0;
        });
    }

    // The flags are collected from zero and then replace the previous format, so the defaults are
    // not merged in and a second section overrides the first. A word can set several flags:
    // IMPOSTOR gives 0x80 | 0x100 = 0x180. Unknown words are ignored.
    bool readVertexFormat(int32_t& cursor) {
        static constexpr struct {
            const char* word;
            int32_t flags;
        } WORDS[] = {
            {"XYZ", VF_XYZ},       {"NORMAL", VF_NORMAL}, {"DIFFUSE", VF_DIFFUSE}, {"SPECULAR", VF_SPECULAR},
            {"TEX0", VF_TEX0},     {"TEX1", VF_TEX1},     {"TEX2", VF_TEX2},       {"TEX3", VF_TEX3},
            {"IMPOSTOR", VF_TEX1 | VF_TEX2}, {"BLEND", VF_BLEND}, {"MORPH", VF_MORPH},
        };
        int32_t flags = 0;
        const bool read = readWords(cursor, [&](const std::string& word) {
            for (const auto& entry : WORDS)
                if (word == entry.word)
                    flags |= entry.flags;
        });
        translator.vertexFormat = flags;
        translator.hasBlend = (flags & VF_BLEND) != 0 ? 1 : 0;
        // Keeps a later "[DEFINES]" from putting the default format back.
        sections.formatSeen = 1;
        return read;
    }

    // Strips each line and joins them all without separators before the conditionals are resolved,
    // so a conditional may span lines. The section ends at a line whose first non-blank character
    // is '['.
    bool readMacros(int32_t& cursor) {
        std::string joined;
        for (;;) {
            const int32_t start = cursor;
            const char* line = txtNextField(text, cursor, '\n');
            if (line == nullptr) {
                if (text[cursor] == '\0')
                    break;
                // Looks past the indentation with a separate index, so the cursor still stands
                // before the header when the section ends here.
                int32_t first = cursor;
                while (text[first] == ' ' || text[first] == '\t' || text[first] == '\r')
                    ++first;
                if (text[first] == '[')
                    break; // a header of any length ends the section
                shtFailSyntax(translator, text + cursor); // a line over 256 characters
                return false;
            }
            std::string piece = line;
            txtStripBlanks(piece.data());
            piece.resize(std::strlen(piece.c_str()));
            if (!piece.empty() && piece[0] == '[') {
                // Back to the start of the line, so that the section loop reads the header itself.
                cursor = start;
                break;
            }
            joined += piece;
        }
        char* lowered = shtLowerConditionals(translator, joined.c_str());
        if (lowered != nullptr)
            shtStoreMacros(translator, lowered);
        std::free(lowered);
        return translator.errorFlags[errorSyntax] == 0 && translator.errorFlags[errorCondition] == 0;
    }

    // Reads into the scratch table and copies it to the pass only on success, so a failed section
    // leaves the pass's states as they were. Because scratch is reset first, a second section for
    // the same pass replaces the earlier one entirely rather than adding to it.
    bool readRenderStates(int32_t& cursor) {
        shtResetSlotTable(scratch);
        const bool read = shtParseRenderState(translator, text, cursor, scratch);
        if (translator.errorFlags[errorSyntax] != 0)
            return false;
        // Reached only without a syntax error, so the more specific flag is not raised on top of
        // that one.
        if (!read) {
            translator.errorFlags[errorRenderState] = 1;
            return false;
        }
        translator.passRenderStates[slot()] = scratch;
        return true;
    }

    // Takes ownership of the collected text. A repeated section in the same technique and pass
    // frees and replaces the earlier text; on failure the new text is freed and the slot keeps
    // what it had.
    bool readStatementSection(int32_t& cursor, int32_t kind) {
        char* collected = shtCollectSectionStatements(translator, text, cursor);
        if (collected == nullptr || translator.errorFlags[errorCondition] != 0 ||
            translator.errorFlags[errorSyntax] != 0) {
            std::free(collected);
            return false;
        }
        char*& target = sections.statements[kind][slot()];
        std::free(target);
        target = collected;
        return true;
    }

    // Same ownership and replacement rules as readStatementSection, for the function texts.
    bool readFunctionSection(int32_t& cursor, int32_t kind) {
        char* collected = shtCollectFunctionBodies(translator, text, cursor);
        if (collected == nullptr || translator.errorFlags[errorCondition] != 0 ||
            translator.errorFlags[errorSyntax] != 0) {
            // A null result with neither flag set has no reported cause yet, so it is recorded as
            // a brace error; without this the translation could fail with no flag set.
            if (collected == nullptr && translator.errorFlags[errorSyntax] == 0 &&
                translator.errorFlags[errorCondition] == 0)
                translator.errorFlags[errorBraces] = 1;
            std::free(collected);
            return false;
        }
        char*& target = sections.functions[kind][slot()];
        std::free(target);
        target = collected;
        return true;
    }

    // One header and its section; false on the first error.
    bool readSection(const std::string& header, int32_t& cursor) {
        if (header == "[TECHNIQUE]")
            return readTechnique(cursor);
        // Accepts exactly "[PASS0]" to "[PASS3]". "[PASS4]" or "[PASS10]" falls through to the
        // syntax error at the end.
        if (header.size() == 7 && header.compare(0, 5, "[PASS") == 0 && header[5] >= '0' && header[5] <= '3' &&
            header[6] == ']') {
            sections.currentPass = header[5] - '0';
            sections.lastPassHeader = sections.currentPass;
            return true;
        }
        if (header == "[VERTEXFORMAT]")
            return readVertexFormat(cursor);
        if (header == "[DEFINES]") {
            if (sections.formatSeen == 0)
                translator.vertexFormat = VF_DEFAULT;
            return shtReadDefines(translator, text, cursor);
        }
        for (int32_t kind = 0; kind < SECTION_KINDS; ++kind)
            if (header == SECTION_HEADERS[kind])
                return readStatementSection(cursor, kind);
        if (header == "[FUNCTIONS]")
            return readFunctionSection(cursor, FUNCTIONS_VERTEX);
        if (header == "[PSFUNCTIONS]")
            return readFunctionSection(cursor, FUNCTIONS_PIXEL);
        if (header == "[MACROS]")
            return readMacros(cursor);
        if (header == "[RENDER_STATE]")
            return readRenderStates(cursor);
        // Does not stop the reading: plain words after it are skipped, and a further header would
        // still be handled.
        if (header == "[END]")
            return true;
        shtFailSyntax(translator, header.c_str());
        return false;
    }

    bool readAll() {
        int32_t cursor = 0;
        std::string word;
        int32_t start = 0;
        while (nextWord(cursor, word, start)) {
            // Raised before the word is handled, so a script without any "[PASSn]" gets one pass
            // from its first word, and the word that follows "[PASS1]" raises the count to 2. The
            // count never goes down when a lower pass header comes later.
            int32_t& passCount = sections.passCounts[technique()];
            if (passCount < sections.currentPass + 1)
                passCount = sections.currentPass + 1;
            // Words outside a section, such as those after a "[PASSn]" header, are passed over.
            if (word.empty() || word[0] != '[')
                continue;
            if (!readSection(word, cursor))
                return false;
        }
        return translator.errorFlags[errorSyntax] == 0;
    }

    // Before the section loop: "DEPTH" among the words of any technique.
    void scanForDepth() {
        // Uses its own cursor, so readAll still starts at the beginning. An overlong word ends
        // this scan without an error, because readAll reports it when it gets there.
        int32_t cursor = 0;
        bool inTechnique = false;
        while (const char* read = txtNextWord(text, cursor)) {
            const std::string word = upperWord(read);
            if (!word.empty() && word[0] == '[')
                inTechnique = word == "[TECHNIQUE]";
            else if (inTechnique && word == "DEPTH")
                translator.writesDepth = 1;
        }
    }

    // Appends a built-in pixel user function to the first pass's "[PSFUNCTIONS]" text.
    bool appendPixelFunction(const char* source) {
        // The built-in source goes through the same collection as script functions and is placed
        // after any the script has. The joined copy is made before the old text is freed, and a
        // slot that was null simply receives the new text.
        int32_t cursor = 0;
        char* collected = shtCollectFunctionBodies(translator, source, cursor);
        if (collected == nullptr)
            return false;
        char*& target = sections.functions[FUNCTIONS_PIXEL][0];
        const std::string joined = std::string(target != nullptr ? target : "") + collected;
        std::free(collected);
        std::free(target);
        target = static_cast<char*>(std::malloc(joined.size() + 1));
        std::memcpy(target, joined.c_str(), joined.size() + 1);
        return true;
    }

    // Must follow readAll, because it looks at the first pass's finished render states, and
    // precede the parsing of the passes, because it may extend the first pass's function text.
    bool declareBuiltIns() {
        // Holds for -1 (no pass header) and 0. When the last pass header names a later pass, only
        // the trigonometric constants are added.
        if (sections.lastPassHeader <= 0) {
            const RenderStateTable& first = translator.passRenderStates[0];
            if (first.cells[RS_ALPHAREF] == SHT_STATE_VARIABLE && !shtDeclarePixelVector(translator, "REFALPHA"))
                return fullTable("REFALPHA");
            // The sampling helpers are added only if stage 0 has a texture. With an FSR source for
            // that stage, SIZEDESTZ is still declared but FSRSample0 is used instead of
            // TiledSample0.
            if (translator.tiledMode != 0 && first.pixelStageTexture[0] != nullptr) {
                if (!shtDeclarePixelVector(translator, "SIZEDESTZ"))
                    return fullTable("SIZEDESTZ");
                if (translator.fsrSource0 == 0 && !appendPixelFunction(TILED_SAMPLE0))
                    return false;
            }
            if (translator.fsrSource0 != 0 && first.pixelStageTexture[0] != nullptr) {
                if (!shtDeclarePixelVector(translator, "SIZEDEST0"))
                    return fullTable("SIZEDEST0");
                if (!appendPixelFunction(FSR_SAMPLE0))
                    return false;
            }
            if (translator.fsrSource1 != 0 && first.pixelStageTexture[1] != nullptr) {
                if (!shtDeclarePixelVector(translator, "SIZEDEST1"))
                    return fullTable("SIZEDEST1");
                if (!appendPixelFunction(FSR_SAMPLE1))
                    return false;
            }
        }
        return shtDeclareTrigonometricConstants(translator);
    }

    bool fullTable(const char* name) {
        shtFailSyntax(translator, name);
        return false;
    }
};

// An unused variable is only a notice; any other flag makes the translation fail.
bool anyFailingFlag(const ShaderTranslator& translator) {
    for (int32_t flag = 0; flag < SHT_ERROR_COUNT; ++flag)
        if (flag != errorUnusedVariable && translator.errorFlags[flag] != 0)
            return true;
    return false;
}

// The programs of one pass: the vertex main function and user functions, then the pixel program
// of its "[SHADER]" section or else of the fixed combiner.
void buildPassPrograms(ShaderTranslator& translator, const EffectSections& sections, int32_t slot) {
    // The pass number selects where the programs go, while slot selects the section texts and
    // states they are built from.
    const int32_t pass = translator.currentPass;
    // One entry for each kind before SECTION_SHADER, null where the script has no such section.
    // The texts stay owned by sections.
    const char* vertexSections[SECTION_SHADER];
    for (int32_t kind = SECTION_POSITION; kind < SECTION_SHADER; ++kind)
        vertexSections[kind] = sections.statements[kind][slot];
    shtBuildVertexMain(translator, pass, vertexSections);
    shtBuildVertexFunctions(translator, pass, sections.functions[FUNCTIONS_VERTEX][slot] != nullptr);
    if (sections.statements[SECTION_SHADER][slot] != nullptr)
        shtBuildShaderPixelProgram(translator, pass, sections.statements[SECTION_SHADER][slot],
                                   sections.functions[FUNCTIONS_PIXEL][slot] != nullptr,
                                   translator.passRenderStates[slot]);
    else
        shtBuildCombinerPixelProgram(translator, pass, translator.passRenderStates[slot]);
}

} // namespace

// Each pointer is nulled after its release, so a second call does no harm. The counters are left
// alone; the caller resets them where needed.
void shtFreeEffectSections(EffectSections& sections) {
    for (auto& kind : sections.statements)
        for (char*& text : kind) {
            std::free(text);
            text = nullptr;
        }
    for (auto& kind : sections.functions)
        for (char*& text : kind) {
            std::free(text);
            text = nullptr;
        }
}

const char* shtSectionHeader(int32_t section) {
    return section >= 0 && section < SECTION_KINDS ? SECTION_HEADERS[section] : "";
}

int32_t shtSectionOutputBit(int32_t section) {
    return section >= 0 && section < SECTION_KINDS ? SECTION_BITS[section] : 0;
}

// When keep is given, its old texts are released first, so it must be a properly initialised
// object. It then holds the texts of all techniques, even though only the first is built, and is
// filled as far as reading got when an error occurs.
bool shtTranslateEffectScript(ShaderTranslator& translator, const char* text, EffectSections* keep) {
    EffectSections local;
    EffectSections& sections = keep != nullptr ? *keep : local;
    shtFreeEffectSections(sections);
    sections = EffectSections{};
    translator.preferFlowControl = 1;

    char* prepared = shtPrepareEffectSource(text, translator.effectKind);
    shtTakeLiterals(translator.literals);
    // Besides a null text, this happens when a call such as GetPosition has no arguments, or when
    // GetPositionMatrix or GetNormalMatrix has no comma between destination and matrix.
    if (prepared == nullptr) {
        shtFailSyntax(translator, "Illegal call of function.");
        return false;
    }
    translator.discardText = "discard";
    translator.scratchRegisterNames[0] = "r31";
    translator.scratchRegisterNames[1] = "r30";
    translator.scratchRegisterNames[2] = "r29";

    translator.vertexFormat = VF_DEFAULT; // until a "[VERTEXFORMAT]" says otherwise
    EffectScriptReader reader{translator, prepared, sections};
    reader.scanForDepth();
    // The order matters: each step runs only if the one before succeeded. A script without
    // "[TECHNIQUE]" is read but gets no programs, and the return value then depends on the flags
    // alone.
    if (!translator.errorFlags[errorSyntax] && reader.readAll() && reader.declareBuiltIns() &&
        sections.techniqueCount > 0) {
        translator.chosenTechnique = 0;
        if (!shtDeclarePixelConstant(translator, "zerocinq", PIXEL_CONSTANT_VECTOR, "0.5f,0.5f,0.5f,0.0f"))
            reader.fullTable("zerocinq");
        shtBuildRegisterNameTables(translator, 2);
        translator.passCount = sections.passCounts[0];
        // A syntax error in one pass, or a full table just above, keeps the remaining passes from
        // being built.
        for (int32_t pass = 0; pass < translator.passCount && !translator.errorFlags[errorSyntax]; ++pass) {
            const int32_t slot = translator.chosenTechnique * SHT_PASSES_PER_TECHNIQUE + pass;
            translator.currentPass = pass;
            // Per-pass state is cleared here so that variables, aliases and constant use from one
            // pass do not carry over into the next.
            for (int32_t& use : translator.passConstantUse[pass])
                use = 0;
            // The pass's states stay in passRenderStates[slot]; the pixel program reads them there.
            translator.assignmentTargetCount = 0;
            translator.scalarVariableCount = 0;
            translator.matrixVariableCount = 0;
            shtClearParameterAliases(translator);
            translator.statementRegisterBase = 0;
            // Collects which outputs the pass writes: "[POSITION]", "[DIFFUSE]" and "[MAPPING0]"
            // give 0x4 | 0x10 | 0x40 = 0x54.
            int32_t mask = 0;
            for (int32_t kind = 0; kind < SECTION_KINDS; ++kind)
                if (sections.statements[kind][slot] != nullptr)
                    mask |= SECTION_BITS[kind];
            if (pass == 0)
                shtWriteVertexFormatDeclarations(translator, 0, translator.vertexFormat | 0x10002);
            translator.passOutputMask[pass] = mask;
            // User functions are parsed before the programs are built, and an error in them skips
            // the build. Either text may be null when the pass has no such section.
            shtParseVertexFunctions(translator, sections.functions[FUNCTIONS_VERTEX][slot]);
            shtParsePixelFunctions(translator, sections.functions[FUNCTIONS_PIXEL][slot]);
            if (!translator.errorFlags[errorSyntax])
                buildPassPrograms(translator, sections, slot);
        }
    }
    // Released only now because the reader works directly on this buffer; the section texts are
    // separate allocations and stay valid for keep.
    std::free(prepared);
    if (keep == nullptr)
        shtFreeEffectSections(sections);
    return !anyFailingFlag(translator);
}
