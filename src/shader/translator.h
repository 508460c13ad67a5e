#pragma once

// The state of one effect-script translation into shader-model-5 HLSL: declarations, the per-pass
// output line lists the program texts are built from, user functions and macros, temporary-register
// marks and the error state. One per effect buffer; about a megabyte, so always on the heap:
//   ShaderTranslator* t = shtNewTranslator(kind);  ...
//   shtFreeTranslator(*t);  delete t;
// A translator is used by one thread at a time.

#include "foundation/lists/linked_list.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Limits of the record's tables; exceeding one fails the translation rather than writing past it.
constexpr int32_t SHT_MAX_PASSES = 8;
constexpr int32_t SHT_MAX_TABLE_NAMES = 2048;   // constants, registers, names per name table
constexpr int32_t SHT_NAME_SIZE = 32;           // names of the name tables, terminator included
constexpr int32_t SHT_MAX_TEXTURES = 16;
constexpr int32_t SHT_MAX_RENAMES = 32;
constexpr int32_t SHT_MAX_USER_FUNCTIONS = 24;  // per bank
constexpr int32_t SHT_MAX_PARAMETERS = 4;
constexpr int32_t SHT_TEMP_REGISTERS = 32;      // r0 .. r31
constexpr int32_t SHT_LINE_SIZE = 256;          // a generated line: 255 characters and the terminator
constexpr int32_t SHT_RENDER_STATE_CELLS = 124;
constexpr int32_t SHT_RENDER_STATE_TABLES = 16; // four techniques of four passes
constexpr int32_t SHT_STATE_UNDEFINED = 500;    // value code of "UNDEFINED": the state is not set
constexpr int32_t SHT_STATEMENT_PINNED = 666;   // statement mark of a register no statement may take
// The compiler behind the device recurses once per condition or loop of a program, following or
// nested: a program is refused past these bounds rather than handed on (the compile's own bounds,
// hlsl_source_check.h, leave room above them for the fixed library code a program may add).
constexpr int32_t SHT_MAX_FLOW_STATEMENTS = 2000; // conditions and loops in one vertex or pixel program
constexpr int32_t SHT_MAX_FLOW_NESTING = 64;      // conditions and loops open at once

// Indexes of ShaderTranslator::errorFlags; any set flag fails the effect.
enum ShaderError : int32_t {
    errorSyntax = 0,
    errorRenderState,
    errorBraces,
    errorModifiers,
    errorUndefined,
    errorUnusedVariable, // a name assigned and never read ("deprecated")
    errorCondition,
    errorParameters,
    errorLoop,
    errorFlowLimit, // a program past SHT_MAX_FLOW_STATEMENTS or SHT_MAX_FLOW_NESTING
    SHT_ERROR_COUNT
};

// One generated line.
struct LineText {
    char text[SHT_LINE_SIZE];
};
using LineList = LinkedList<LineText>;
using LineListNode = ListNode<LineText>;

// A name met inside `if`/`else` bodies by the jump-label rewriting, with its conditional values.
struct JumpLabel {
    char* thenValue;        // owned (malloc), null until set
    char* elseValue;        // owned (malloc), null until set
    int32_t breakMark;
    int32_t continueMark;
    int32_t discardMark;
    int32_t inThenPart;
    char name[512];
};
using LabelList = LinkedList<JumpLabel>;

// A "[MACROS]" definition.
struct MacroRecord {
    char name[1024];       // the head before "("
    char parameters[1024]; // between "(" and ")", as written
    char body[9384];       // between the braces, every ";" turned into a line feed
};
using MacroList = LinkedList<MacroRecord>;

// Kinds of ParameterAlias.
enum AliasKind : int32_t {
    ALIAS_DECLARED_CONSTANT = 1,
    ALIAS_LOCAL_VARIABLE = 2,
    ALIAS_VERTEX_INPUT = 3,
    ALIAS_INPUT_OUTPUT = 4,
};

// Binds an effect-language name to the target text that stands for it.
struct ParameterAlias {
    int32_t kind;            // AliasKind
    char replacement[64];    // the target text
    char sourceLine[256];    // the statement in which the alias was made
    int32_t useCount;        // reads of the alias
    char key[512];           // the effect-language name
};
using AliasList = LinkedList<ParameterAlias>;

// Render states of one pass: a value code per state (SHT_STATE_UNDEFINED when not given, -666 when the
// running script supplies it), then the declared textures bound to the sampler stages (null: none).
struct RenderStateTable {
    int32_t cells[SHT_RENDER_STATE_CELLS];
    const char* pixelStageTexture[SHT_MAX_TEXTURES];  // names owned by the translator's texture lists
    const char* vertexStageTexture[SHT_MAX_TEXTURES];
};

// A user function of "[FUNCTIONS]" or "[PSFUNCTIONS]".
struct UserFunction {
    char head[1024];        // the name: the head before '(' without its result type word
    char parameters[1024];  // the parameter names, comma-separated, type words removed
    char body[8320];        // the statements between the braces, each ';' turned into a line feed
    int32_t parameterTypes[SHT_MAX_PARAMETERS]; // 1-4 float..float4, 5-8 their inout forms
    int32_t resultType;     // 1 float, 2 float2, 3 float3, 4 otherwise
    int32_t emitted;        // 0 when parsed
    char fullHead[1024];    // the whole head as written, up to '{'
};

// The user functions of one bank, SHT_MAX_USER_FUNCTIONS records that read as empty until written.
// Most effects have none, and as a plain array the records are over half a translator, so they are
// made (cleared) when one is first written to.
class UserFunctionBank {
public:
    UserFunction* reserve() {
        if (!records_) records_.reset(new UserFunction[SHT_MAX_USER_FUNCTIONS]());
        return records_.get();
    }
    // Null while nothing was written.
    UserFunction* records() { return records_.get(); }
    UserFunction& operator[](int32_t i) { return reserve()[size_t(i)]; }
    const UserFunction& operator[](int32_t i) const {
        static const UserFunction EMPTY{};
        return records_ ? records_[size_t(i)] : EMPTY;
    }

private:
    std::unique_ptr<UserFunction[]> records_;
};

// An effect-language register name and its text in the generated program; both constant texts.
struct RegisterRename {
    const char* name;
    const char* target;
};

// The two script-tunable literals as one translation uses them (taken once when it starts).
struct ShaderLiterals {
    char sharpness[32];
    char bumpy[32];
};

struct ShaderTranslator {
    int32_t foundConstantIndex{};          // constant found by the last look-up by name
    int32_t foundConstantRegisters{};      // its registers per element (4 matrix, 1 otherwise)
    int32_t savedStatementRegisterBase{};  // what statementRegisterBase returns to after a statement
    int32_t statementRegisterBase{};       // first statement register the release routines free
    int32_t passConstantUse[SHT_MAX_PASSES][6]{}; // trigo_mod, trigo_cst, trigo_cst2..4, zerocinq used
    int32_t vertexFormat{};
    int32_t currentPass{};
    char lineBuffer[SHT_LINE_SIZE]{};      // where an emitter formats its line
    LineList effectLines{};                // the text a builder is assembling
    LineList vertexMainLines[SHT_MAX_PASSES]{};
    LineList vertexFunctionLines[SHT_MAX_PASSES]{};
    LineList pixelMainLines[SHT_MAX_PASSES]{};
    LineList pixelFunctionLines[SHT_MAX_PASSES]{};
    LineList effectDeclarationLines{};
    LineList functionScratchLines{};
    LineList effectPixelConstantLines{};
    LineList effectInputLines{};
    int32_t passCount{};
    int32_t temporaryRegisterCount{};
    int32_t passOutputMask[SHT_MAX_PASSES]{};
    uint8_t macroExpansion{};              // 1 while a macro call is expanded in place
    char* pixelConstantNames[SHT_MAX_TABLE_NAMES]{};    // owned
    uint8_t pixelConstantKinds[SHT_MAX_TABLE_NAMES]{};  // 1 vector, 4 matrix
    char* pixelConstantDefaults[SHT_MAX_TABLE_NAMES]{}; // owned
    char* vertexConstantDefaults[SHT_MAX_TABLE_NAMES]{}; // owned, by vertex register
    char matrixVariables[SHT_MAX_TABLE_NAMES][SHT_NAME_SIZE]{};
    int32_t matrixVariableCount{};
    char scalarVariables[SHT_MAX_TABLE_NAMES][SHT_NAME_SIZE]{};
    int32_t scalarVariableCount{};
    char assignmentTargets[SHT_MAX_TABLE_NAMES][SHT_NAME_SIZE]{}; // swizzle cut off
    int32_t assignmentTargetCount{};
    char* vertexConstantNames[SHT_MAX_TABLE_NAMES]{};   // owned, by register
    int32_t vertexConstantCodes[SHT_MAX_TABLE_NAMES]{}; // kind and array length by register
    int32_t vertexRegisterCount{};         // next free vertex register
    char* pixelVectorNames[SHT_MAX_TABLE_NAMES]{};      // owned
    int32_t pixelVectorCount{};
    int32_t pointsMode{};
    char* textureNames[SHT_MAX_TEXTURES]{};             // owned, pixel-shader textures in order
    int32_t textureCount{};
    char* vertexTextureNames[SHT_MAX_TEXTURES]{};       // owned
    int32_t vertexTextureCount{};
    RegisterRename inputRenames[SHT_MAX_RENAMES]{};
    int32_t inputRenameCount{};
    RegisterRename outputRenames[SHT_MAX_RENAMES]{};
    int32_t outputRenameCount{};
    RegisterRename functionInputRenames[SHT_MAX_RENAMES]{};
    int32_t functionInputRenameCount{};
    AliasList parameterAliases{};          // names met while a pass's statements are translated
    RenderStateTable passRenderStates[SHT_RENDER_STATE_TABLES]{}; // technique t, pass p at t * 4 + p
    LineList* currentLines{};              // where the statements of the current section go
    int32_t chosenTechnique{};
    MacroList macros{};
    uint8_t countInstructions{};           // 1 while pixel code is translated
    int32_t pixelConstantCount{};
    uint8_t destinationRead{};
    uint8_t hasBlend{};
    UserFunctionBank vertexFunctions{};
    UserFunctionBank pixelFunctions{};
    int32_t vertexFunctionCount{};
    int32_t pixelFunctionCount{};
    int32_t passVertexFunctionCount[SHT_MAX_PASSES]{};
    int32_t passPixelFunctionCount[SHT_MAX_PASSES]{};
    uint8_t terminateLines{};              // 1: shtEmitLine ends each line with ';'
    int32_t heldRegisters[SHT_TEMP_REGISTERS]{};      // 1: held by a named variable
    int32_t statementRegisters[SHT_TEMP_REGISTERS]{}; // 1: taken by this statement; 666: pinned
    int32_t usedRegisters[SHT_TEMP_REGISTERS]{};      // 1: used anywhere in the current program
    char functionHeadText[1024]{};
    uint8_t userFunctionMode{};            // 1 while a user function body is translated
    int32_t loopDepth{};
    int32_t writesDepth{};
    char errorText[256]{};                 // the failing header, word, declaration or statement
    char renderStateErrorText[256]{};
    char parameterErrorText[256]{};
    char statementText[256]{};             // the assignment being translated
    char deprecatedStatementText[256]{};
    uint8_t errorFlags[SHT_ERROR_COUNT]{}; // indexed by ShaderError
    char loopErrorText[128]{};
    char unknownName[131]{};
    int32_t errorLine{};
    int32_t vertexFunctionMarks[SHT_MAX_USER_FUNCTIONS + 1][SHT_MAX_PASSES]{};
    int32_t pixelFunctionMarks[SHT_MAX_USER_FUNCTIONS + 1][SHT_MAX_PASSES]{};
    int32_t vertexEntryLine[SHT_MAX_PASSES]{};
    int32_t pixelEntryLine[SHT_MAX_PASSES]{};
    char vertexFunctionNames[SHT_MAX_USER_FUNCTIONS][SHT_MAX_PASSES][64]{};
    char pixelFunctionNames[SHT_MAX_USER_FUNCTIONS][SHT_MAX_PASSES][64]{};
    char parameterNames[SHT_MAX_PARAMETERS][64]{}; // of the current user function
    int32_t parameterTypes[SHT_MAX_PARAMETERS]{};
    uint8_t writesOutput{};                // the statement assigns Out or Depth
    uint8_t scalarDestination{};
    uint8_t newScalarDeclared{};
    int32_t statementComponents{4};
    uint8_t pixelInputStatics{};
    uint8_t passInputStatics[SHT_MAX_PASSES]{};
    uint8_t checkReads{};                  // 1: reading an unknown name raises errorUndefined
    int32_t openIfCount{};
    int32_t openLoopCount{};
    int32_t programFlowCount{};            // conditions and loops of the program being built
    char flowLimitText[256]{};             // the first statement past a flow bound, without its '#'
    int32_t flowLimitOccurrence{};         // equal statements before it in its section or function
    uint8_t flowLimitNesting{};            // 1: the nesting bound was passed, 0: the count
    int32_t effectKind{-1};                // -1 built-in, 0 rigid, 1 morphed, 2 skinned, 55 coloured
    const char* discardText{};             // constant text
    int32_t fsrStatementMode{};            // 1 after "fsrEASU", 2 after "fsrRCAS"
    int32_t fsrSource0{};
    int32_t fsrSource1{};
    int32_t tiledMode{};
    // 1 at construction and at the start of each translation, 0 once the [TECHNIQUE] words name
    // "MODEL3NOFLOW"; the Direct3D 10.1 program compiles with flow control preferred while it is 1.
    // The translated text does not depend on it.
    int32_t preferFlowControl{1};
    int32_t outsidePixelFunctions{1};      // 0 while a pixel user function is emitted

    // Statement-translator state beside the record above.
    uint8_t noScalarWidening{};            // set and cleared by the division
    int32_t keptRegisterBase{};            // the register base a macro expansion's statements start from
    int32_t macroDepth{};                  // macro expansions under way (a macro may call another)
    char conditionText[1024]{};            // the last translated condition
    AliasList functionAliases{};           // the user-function alias list
    LabelList labels{};
    ShaderLiterals literals{};             // taken once when a translation starts
    const char* scratchRegisterNames[3]{}; // constant texts; only an assembler lowering would read them
};

// Prepares a translator for a new effect text: releases what it owns, empties every list, table,
// record, flag and text, sets every render-state table to unset and stores the kind (any value).
void shtInitTranslator(ShaderTranslator& translator, int32_t effectKind);

// What errorFlowLimit stands for: the bound passed, with its figure.
const char* shtFlowLimitMessage(const ShaderTranslator& translator);

// A new translator in the state shtInitTranslator leaves (its megabyte cleared once, not twice).
ShaderTranslator* shtNewTranslator(int32_t effectKind);

// Raises the syntax error with the offending text (cut to 255 characters) in errorText.
void shtFailSyntax(ShaderTranslator& translator, const char* text);

// Copies text into a fixed field of size bytes, cut to size - 1 characters and terminated.
void shtCopyText(char* field, int32_t size, const char* text);
template <unsigned long N>
void shtCopyText(char (&field)[N], const char* text) { shtCopyText(field, int32_t(N), text); }
