/*
 * Cuts macro text into records, finds or adds names, and clears the lists, register marks and
 * texts a translator holds. shtStoreMacros scans for outermost brace pairs and hands each to
 * storeMacro, which either appends a record to translator.macros or raises the syntax error. The
 * two release routines share statementRegisters and statementRegisterBase, and
 * shtClearParameterAliases resets the saved base they start from. shtFreeTranslator runs the
 * list-clearing routines together and nulls the owned pointers, so it can run again on the same
 * translator.
 */
#include "shader/translator_lists.h"

#include <cstdlib>
#include <cstring>

// Linear search by full, case-sensitive name. The stored copy is cut to the field, so a longer
// name would not compare equal at its next look-up.
ListNode<JumpLabel>* shtFindOrAddName(LabelList& list, const char* name) {
    for (ListNode<JumpLabel>* node = list.first; node != nullptr; node = node->next)
        if (std::strcmp(node->value.name, name) == 0)
            return node;
    // Zeroed, so both value pointers start null and shtClearLabelList can pass them to free even
    // if they were never set.
    JumpLabel label{};
    shtCopyText(label.name, name);
    return listAppend(list, label);
}

// JumpLabel has no destructor, so the two malloc'ed texts must go while the nodes can still be
// reached; dropping the nodes alone would leak them.
void shtClearLabelList(LabelList& list) {
    for (ListNode<JumpLabel>* node = list.first; node != nullptr; node = node->next) {
        std::free(node->value.thenValue);
        std::free(node->value.elseValue);
    }
    listFreeAllNodes(list);
}

ListNode<MacroRecord>* shtAppendMacroRecord(MacroList& list, const MacroRecord& record) {
    return listAppend(list, record);
}

// The position lives in the list itself, so two walks over one list disturb each other. Once null
// it stays null until shtListFirst starts again.
ListNode<MacroRecord>* shtMacroListNext(MacroList& list) {
    if (list.walk != nullptr)
        list.walk = list.walk->next;
    return list.walk;
}

namespace {

// Copies [begin, end) into a record field; false (nothing copied) when it does not fit.
bool copyPart(char* field, size_t size, const char* begin, const char* end) {
    const size_t length = size_t(end - begin);
    // Equality is refused too, because the terminator needs a byte: a field of 1,024 takes at most
    // 1,023 characters.
    if (length >= size)
        return false;
    std::memcpy(field, begin, length);
    field[length] = '\0';
    return true;
}

bool isSeparator(char c) { return c == ';' || c == '\n' || c == '\r' || c == ' ' || c == '\t'; }

// Stores the definition whose head runs [head, open) and body (open, close).
void storeMacro(ShaderTranslator& translator, const char* head, const char* open, const char* close) {
    // The record takes over 11 KB, so it is built on the heap and deleted once the list has its
    // copy.
    MacroRecord* record = new MacroRecord{};
    // The search stops at the brace, so a parenthesis in the body is not taken for the parameter
    // list. "add(a,b){x=a;y=b;}" gives the name "add", the parameters "a,b" and the body
    // "x=a;y=b;". Without "(" the name runs to the brace and the parameters are empty.
    const char* paren = static_cast<const char*>(std::memchr(head, '(', size_t(open - head)));
    const char* nameEnd = paren != nullptr ? paren : open;
    const char* parametersBegin = paren != nullptr ? paren + 1 : open;
    const char* parametersEnd = static_cast<const char*>(
        std::memchr(parametersBegin, ')', size_t(open - parametersBegin)));
    if (parametersEnd == nullptr)
        parametersEnd = open;
    const bool fits = copyPart(record->name, sizeof record->name, head, nameEnd) &&
                      copyPart(record->parameters, sizeof record->parameters, parametersBegin, parametersEnd) &&
                      copyPart(record->body, sizeof record->body, open + 1, close);
    if (fits) {
        for (char* at = record->body; *at != '\0'; ++at)
            if (*at == ';')
                *at = '\n';
        shtAppendMacroRecord(translator.macros, *record);
    } else {
        // The source is not terminated at the brace, so the quoted text may run on into the body.
        // strnlen caps it at 255 characters, which always fits here.
        char text[SHT_LINE_SIZE];
        copyPart(text, sizeof text, head, head + strnlen(head, sizeof text - 1));
        shtFailSyntax(translator, text);
    }
    delete record;
}

} // namespace

void shtStoreMacros(ShaderTranslator& translator, const char* text) {
    if (text == nullptr)
        return;
    const char* head = text;
    const char* open = nullptr;
    int32_t depth = 0;
    // Only a brace at depth 0 opens a definition and only its partner closes it, so
    // "f(a){if(a){b;}}" is one definition whose body keeps the inner pair. A "}" at depth 0 leaves
    // the depth alone.
    for (const char* at = text; *at != '\0'; ++at) {
        if (*at == '{') {
            if (depth++ == 0)
                open = at;
        } else if (*at == '}' && depth > 0 && --depth == 0) {
            // The separators after a definition ("};" and line ends) belong to no head.
            while (head < open && isSeparator(*head))
                ++head;
            // A definition that does not fit raises the error but does not stop the scan; later
            // ones are still stored.
            storeMacro(translator, head, open, at);
            head = at + 1;
        }
    }
}

void shtAddParameterAlias(AliasList& list, const char* key, const ParameterAlias& record) {
    ListNode<ParameterAlias>* node = listAppend(list, record);
    // Written after the append, so the key goes into the list's copy: whatever record.key held is
    // replaced there and the caller's record stays unchanged.
    shtCopyText(node->value.key, key);
}

void shtClearAliasList(AliasList& list) { listFreeAllNodes(list); }

// Unlike the release routines below, this wipes pinned marks as well. usedRegisters is left as it
// is, and statementRegisterBase keeps its value until the next release.
void shtClearParameterAliases(ShaderTranslator& translator) {
    shtClearAliasList(translator.parameterAliases);
    translator.savedStatementRegisterBase = 0;
    std::memset(translator.heldRegisters, 0, sizeof translator.heldRegisters);
    std::memset(translator.statementRegisters, 0, sizeof translator.statementRegisters);
}

void shtReleaseStatementTemps(ShaderTranslator& translator) {
    translator.statementRegisterBase = translator.savedStatementRegisterBase;
    // Comparing with 1 rather than testing for non-zero is what spares marks of
    // SHT_STATEMENT_PINNED. heldRegisters is not touched, so named variables keep their registers.
    for (int32_t& mark : translator.statementRegisters)
        if (mark == 1)
            mark = 0;
}

// With first 5 and marks of 1 on r3 and r5 and a pin on r7, only r5 is freed. The saved base does
// not change, so the next shtReleaseStatementTemps overrides the base set here.
void shtReleaseTempsFrom(ShaderTranslator& translator, int32_t first) {
    translator.statementRegisterBase = first;
    for (int32_t i = first < 0 ? 0 : first; i < SHT_TEMP_REGISTERS; ++i)
        if (translator.statementRegisters[i] == 1)
            translator.statementRegisters[i] = 0;
}

// Unset is 500, not 0, so a zero-initialised table still needs this call before use.
void shtResetSlotTable(RenderStateTable& table) {
    for (int32_t& cell : table.cells)
        cell = SHT_STATE_UNDEFINED;
    for (int32_t i = 0; i < SHT_MAX_TEXTURES; ++i) {
        table.pixelStageTexture[i] = nullptr;
        table.vertexStageTexture[i] = nullptr;
    }
}

void shtFreeOutputLines(ShaderTranslator& translator) {
    shtClearLineList(translator.effectLines);
    shtClearLineList(translator.effectDeclarationLines);
    shtClearLineList(translator.functionScratchLines);
    shtClearLineList(translator.effectPixelConstantLines);
    shtClearLineList(translator.effectInputLines);
    for (int32_t pass = 0; pass < SHT_MAX_PASSES; ++pass) {
        shtClearLineList(translator.vertexMainLines[pass]);
        shtClearLineList(translator.vertexFunctionLines[pass]);
        shtClearLineList(translator.pixelMainLines[pass]);
        shtClearLineList(translator.pixelFunctionLines[pass]);
    }
}

namespace {

// Takes the array by reference so that N is deduced and every slot is visited. Nulling each slot
// makes a repeated call harmless, since free ignores null.
template <size_t N>
void freeTexts(char* (&texts)[N]) {
    for (char*& text : texts) {
        std::free(text);
        text = nullptr;
    }
}

} // namespace

// The user-function banks are not released here; their unique_ptr does that when the translator is
// destroyed. Some counts and flags also keep their values, which is why shtInitTranslator
// constructs the record anew afterwards.
void shtFreeTranslator(ShaderTranslator& translator) {
    translator.matrixVariableCount = 0;
    translator.scalarVariableCount = 0;
    freeTexts(translator.textureNames);
    freeTexts(translator.vertexTextureNames);
    translator.textureCount = 0;
    translator.vertexTextureCount = 0;
    // The stage tables point at the texture names just released.
    for (RenderStateTable& table : translator.passRenderStates)
        for (int32_t i = 0; i < SHT_MAX_TEXTURES; ++i)
            table.pixelStageTexture[i] = table.vertexStageTexture[i] = nullptr;
    freeTexts(translator.vertexConstantNames);
    freeTexts(translator.vertexConstantDefaults);
    freeTexts(translator.pixelConstantNames);
    freeTexts(translator.pixelConstantDefaults);
    freeTexts(translator.pixelVectorNames);
    translator.pixelConstantCount = 0;
    translator.pixelVectorCount = 0;
    shtFreeOutputLines(translator);
    shtClearLabelList(translator.labels);
    listFreeAllNodes(translator.macros);
    shtClearAliasList(translator.parameterAliases);
    shtClearAliasList(translator.functionAliases);
    translator.currentLines = nullptr;
}
