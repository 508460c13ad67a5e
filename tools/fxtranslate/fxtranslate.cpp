// fxtranslate: runs the stages of the shader translator over an effect-script file and prints what
// they make of it.
//
//   fxtranslate [--kind N] [--fsr0] [--fsr1] [--effect] FILE
//                                           translates the script: per pass of the translated technique
//                                           its sections in line form, output mask and render states, its
//                                           vertex and pixel program texts (each compiled as the device
//                                           does), then the declarations the effect text starts with, and
//                                           with --effect the effect text; --fsr0/--fsr1 mark the
//                                           upscaling sources as set
//   fxtranslate [--kind N] --prepare FILE   the text after comment removal and expansion of the
//                                           vertex-transform calls for effect kind N (default -1)
//
// Errors print as "FILE:LINE: error: FLAG: TEXT", LINE counted from 1 in the script (left out when the
// text is not found).
// Compiler messages print as "FILE: pass P vertex: (line,col): error: ..." (or "pixel"), lines counted
// in the program text as printed.
// Exit status: 0 done, 1 the effect script is ill-formed or has no technique or pass, a program does
// not compile (messages on stderr; a warning alone fails nothing) or FILE cannot be read, 2 a wrong
// command line. Options may follow FILE; --help prints the usage.
#include "shader/effect_script.h"
#include "shader/effect_source.h"
#include "shader/program_texts.h"
#include "platform/hlsl/hlsl_compiler.h"
#include "shader/render_states.h"
#include "shader/translator_lists.h"
#include "tool_args.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const USAGE =
    "usage: fxtranslate [--kind N] [--fsr0] [--fsr1] [--effect] FILE\n"
    "       fxtranslate [--kind N] --prepare FILE\n"
    "Shows what each stage of the shader translator makes of the effect script FILE: per pass its\n"
    "sections, output mask, render states and compiled programs (--effect: the effect text too;\n"
    "--fsr0/--fsr1: the upscaling sources set). --prepare prints the text after comment removal and\n"
    "expansion of the vertex-transform calls for effect kind N. Options may follow FILE.\n"
    "Status 1 when the script is ill-formed, a program does not compile or FILE cannot be read,\n"
    "2 for a wrong command line.\n";

bool readFile(const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A script line or searched text as the search compares them: blanks removed, upper case.
std::string prepared(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        out += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    return out;
}

// "X=X+Y" also matches a line written "X+=Y"; empty when the text has no such form.
std::string alternativeOf(const std::string& text) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        return std::string();
    const size_t op = text.find_first_of("+-", equals + 1);
    if (op == std::string::npos)
        return std::string();
    const std::string left = text.substr(0, equals);
    if (left != text.substr(equals + 1, op - equals - 1))
        return std::string();
    return left + text[op] + "=" + text.substr(op + 1);
}

// The first script line (from 0) holding the text after `skip` earlier lines holding it, or -1; a
// statement split over two lines is found at the first of them.
int32_t findStatementLine(const std::string& script, const std::string& text, int32_t skip) {
    const std::string wanted = prepared(text);
    const std::string alternative = alternativeOf(wanted);
    std::string previous;
    int32_t previousLine = -1;
    int32_t line = 0;
    for (size_t begin = 0; begin <= script.size(); ++line) {
        size_t end = script.find('\n', begin);
        if (end == std::string::npos)
            end = script.size();
        std::string current = prepared(script.substr(begin, end - begin));
        const size_t comment = current.find('#');
        if (comment != std::string::npos)
            current.resize(comment);
        if (current.find(wanted) != std::string::npos ||
            (!alternative.empty() && current.find(alternative) != std::string::npos)) {
            if (skip-- == 0)
                return line;
        } else if (previousLine >= 0 && previous.find(wanted) == std::string::npos &&
                   (previous + current).find(wanted) != std::string::npos && skip-- == 0) {
            return previousLine;
        }
        if (!current.empty()) {
            previous = current;
            previousLine = line;
        }
        if (end == script.size())
            break;
        begin = end + 1;
    }
    return -1;
}

struct FlagReport {
    ShaderError flag;
    const char* name;
};
constexpr FlagReport FLAGS[] = {
    {errorSyntax, "syntax"},       {errorRenderState, "render-state"}, {errorBraces, "braces"},
    {errorModifiers, "modifiers"}, {errorUndefined, "undefined"},     {errorUnusedVariable, "deprecated"},
    {errorCondition, "condition"}, {errorParameters, "parameters"},   {errorLoop, "loop"},
    {errorFlowLimit, "limit"},
};

// The text a flag's line is searched for, and the texts it prints.
void flagTexts(const ShaderTranslator& t, ShaderError flag, std::string& searched, std::string& shown) {
    const std::string unknown = t.unknownName[0] != '\0' ? std::string(" \"") + t.unknownName + "\"" : "";
    switch (flag) {
    case errorRenderState:
        searched = "[RENDER_STATE]";
        shown = std::string("'") + t.renderStateErrorText + "'";
        return;
    case errorUnusedVariable:
        searched = t.deprecatedStatementText;
        shown = std::string("\"") + t.deprecatedStatementText + "\"" + unknown;
        return;
    case errorParameters:
        searched = t.parameterErrorText;
        shown = std::string("\"") + t.parameterErrorText + "\"" + unknown;
        return;
    case errorLoop:
        searched = t.loopErrorText;
        shown = std::string("\"") + t.loopErrorText + "\"";
        return;
    case errorFlowLimit:
        searched = t.flowLimitText;
        shown = std::string("\"") + t.flowLimitText + "\": " + shtFlowLimitMessage(t);
        return;
    default:
        searched = t.errorText;
        shown = std::string("\"") + t.errorText + "\"" + (flag == errorUndefined ? unknown : "");
        return;
    }
}

std::string hex(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", unsigned(value));
    return text;
}

std::string valueName(int32_t code) {
    if (code == SHT_STATE_VARIABLE)
        return "VAR";
    int32_t count = 0;
    const RenderStateValue* values = shtRenderStateValues(count);
    for (int32_t i = 0; i < count; ++i)
        if (values[i].code == code)
            return values[i].keyword;
    return std::to_string(code);
}

void printLines(const char* text, const char* indent) {
    std::string lines = text;
    size_t begin = 0;
    while (begin < lines.size()) {
        size_t end = lines.find('\n', begin);
        if (end == std::string::npos)
            end = lines.size();
        std::printf("%s%s\n", indent, lines.substr(begin, end - begin).c_str());
        begin = end + 1;
    }
}

void printList(const LineList& list) {
    for (const LineListNode* node = list.first; node != nullptr; node = node->next)
        std::printf("  %s\n", node->value.text);
}

void printTranslation(const ShaderTranslator& t, const EffectSections& sections,
                      const std::vector<std::string>& vertexTexts, const std::vector<std::string>& pixelTexts) {
    int32_t keywordCount = 0;
    const RenderStateKeyword* keywords = shtRenderStateKeywords(keywordCount);
    for (int32_t pass = 0; pass < t.passCount; ++pass) {
        const int32_t slot = t.chosenTechnique * SHT_PASSES_PER_TECHNIQUE + pass;
        std::printf("pass %d: output mask %s\n", pass, hex(t.passOutputMask[pass]).c_str());
        for (int32_t kind = 0; kind < SECTION_KINDS; ++kind)
            if (const char* text = sections.statements[kind][slot]) {
                std::printf("  %s\n", shtSectionHeader(kind));
                printLines(text, "    ");
            }
        const char* functionHeaders[FUNCTION_KINDS] = {"[FUNCTIONS]", "[PSFUNCTIONS]"};
        for (int32_t kind = 0; kind < FUNCTION_KINDS; ++kind)
            if (const char* text = sections.functions[kind][slot]) {
                std::printf("  %s\n", functionHeaders[kind]);
                printLines(text, "    ");
            }
        const RenderStateTable& states = t.passRenderStates[slot];
        for (int32_t i = 0; i < keywordCount; ++i)
            if (states.cells[keywords[i].cell] != SHT_STATE_UNDEFINED)
                std::printf("  state %s %s\n", keywords[i].keyword, valueName(states.cells[keywords[i].cell]).c_str());
        for (int32_t stage = 0; stage < SHT_MAX_TEXTURES; ++stage) {
            if (states.pixelStageTexture[stage] != nullptr)
                std::printf("  state TEXTURE[%d] %s\n", stage, states.pixelStageTexture[stage]);
            if (states.vertexStageTexture[stage] != nullptr)
                std::printf("  state TEXTUREVS[%d] %s\n", stage, states.vertexStageTexture[stage]);
        }
        std::printf("  vertex program:\n");
        printLines(vertexTexts[size_t(pass)].c_str(), "    ");
        std::printf("  pixel program:\n");
        printLines(pixelTexts[size_t(pass)].c_str(), "    ");
    }
    std::printf("declarations:\n");
    printList(t.effectDeclarationLines);
    printList(t.effectInputLines);
}

// Compiles a program text as the device layer does; its messages go to stderr, each line prefixed with
// the file, the pass and the program.
bool compileProgram(const char* path, int32_t pass, bool vertex, const std::string& text) {
    char entry[32];
    std::snprintf(entry, sizeof entry, vertex ? "RenderPassVS%d" : "RenderPassPS%d", pass);
    const uint32_t flags = vertex ? HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR
                                  : HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR | HLSL_COMPILE_SKIP_OPTIMIZATION;
    HlslBlobPtr code;
    HlslBlobPtr errors;
    const bool ok = hlslCompile(text.data(), text.size(), nullptr, entry, vertex ? "vs_5_0" : "ps_5_0", flags, 0,
                                &code, &errors) == HLSL_OK;
    const std::string messages = hlslBlobText(errors.get());
    for (size_t begin = 0; begin < messages.size();) {
        size_t end = messages.find('\n', begin);
        if (end == std::string::npos)
            end = messages.size();
        if (end > begin)
            std::fprintf(stderr, "%s: pass %d %s: %s\n", path, pass, vertex ? "vertex" : "pixel",
                         messages.substr(begin, end - begin).c_str());
        begin = end + 1;
    }
    return ok;
}

int translateFile(const char* path, const std::string& text, int32_t kind, int32_t fsr0, int32_t fsr1,
                  bool effect) {
    std::unique_ptr<ShaderTranslator> t(new ShaderTranslator());
    shtInitTranslator(*t, kind);
    t->fsrSource0 = fsr0;
    t->fsrSource1 = fsr1;
    EffectSections sections;
    const bool ok = shtTranslateEffectScript(*t, text.c_str(), &sections);
    for (const FlagReport& report : FLAGS) {
        if (t->errorFlags[report.flag] == 0)
            continue;
        std::string searched;
        std::string shown;
        flagTexts(*t, report.flag, searched, shown);
        const int32_t line =
            findStatementLine(text, searched, report.flag == errorFlowLimit ? t->flowLimitOccurrence : 0);
        const char* severity = report.flag == errorUnusedVariable ? "warning" : "error"; // it fails nothing
        if (line >= 0)
            std::fprintf(stderr, "%s:%d: %s: %s: %s\n", path, line + 1, severity, report.name, shown.c_str());
        else
            std::fprintf(stderr, "%s: %s: %s: %s\n", path, severity, report.name, shown.c_str());
    }
    bool compiled = true;
    if (ok && shtPassCount(*t) <= 0) {
        // Nothing to draw with: the device would have no pass to set.
        std::fprintf(stderr, "%s: error: no technique or pass\n", path);
        compiled = false;
    } else if (ok) {
        // The device's order: the effect text once, then every pass's texts, then the compiles.
        const std::string effectText = shtBuildEffectText(*t);
        std::vector<std::string> vertexTexts;
        std::vector<std::string> pixelTexts;
        for (int32_t pass = 0; pass < shtPassCount(*t); ++pass) {
            vertexTexts.push_back(shtBuildVertexProgramText(*t, pass));
            pixelTexts.push_back(shtBuildPixelProgramText(*t, pass));
        }
        for (int32_t pass = 0; pass < shtPassCount(*t); ++pass) {
            compiled = compileProgram(path, pass, true, vertexTexts[size_t(pass)]) && compiled;
            compiled = compileProgram(path, pass, false, pixelTexts[size_t(pass)]) && compiled;
        }
        printTranslation(*t, sections, vertexTexts, pixelTexts);
        if (effect) {
            std::printf("effect text:\n");
            printLines(effectText.c_str(), "  ");
        }
    }
    shtFreeEffectSections(sections);
    shtFreeTranslator(*t);
    return ok && compiled ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    ToolArgs args("fxtranslate", USAGE,
                  {{"--kind", true}, {"--prepare", false}, {"--effect", false}, {"--fsr0", false}, {"--fsr1", false}});
    if (!args.read(argc, argv, 1, 1)) return args.status();
    long kindValue = EFFECT_BUILT_IN;
    if (!args.number("--kind", INT32_MIN, INT32_MAX, &kindValue)) return TOOL_USAGE;
    const int32_t kind = int32_t(kindValue);
    const bool prepareOnly = args.has("--prepare");
    const bool effect = args.has("--effect");
    const int32_t fsr0 = args.has("--fsr0") ? 1 : 0;
    const int32_t fsr1 = args.has("--fsr1") ? 1 : 0;
    const char* file = args.file(0);

    if (!toolReadableFile(args, file)) return TOOL_REFUSED;
    std::string text;
    if (!readFile(file, text)) return args.refuse(std::string("\"") + file + "\" cannot be read");
    if (!prepareOnly)
        return translateFile(file, text, kind, fsr0, fsr1, effect);
    char* preparedText = shtPrepareEffectSource(text.c_str(), kind);
    if (preparedText == nullptr) {
        std::fprintf(stderr, "%s: error: Illegal call of function.\n", file);
        return 1;
    }
    std::fputs(preparedText, stdout);
    std::free(preparedText);
    return 0;
}
