#include "shader/translator.h"

#include "shader/translator_lists.h"

#include <cstring>
#include <new>
#include <string>

void shtCopyText(char* field, int32_t size, const char* text) {
    if (size <= 0)
        return;
    const size_t length = text != nullptr ? strnlen(text, size_t(size - 1)) : 0;
    if (length > 0)
        std::memcpy(field, text, length);
    field[length] = '\0';
}

void shtFailSyntax(ShaderTranslator& translator, const char* text) {
    translator.errorFlags[errorSyntax] = 1;
    shtCopyText(translator.errorText, text);
}

const char* shtFlowLimitMessage(const ShaderTranslator& translator) {
    // Appended piece by piece: GCC 12 misreads `"text" + std::string` as an overlapping copy.
    static const std::string count = [] {
        std::string text = "more than ";
        text += std::to_string(SHT_MAX_FLOW_STATEMENTS);
        text += " conditions and loops in one program";
        return text;
    }();
    static const std::string nesting = [] {
        std::string text = "conditions and loops nested deeper than ";
        text += std::to_string(SHT_MAX_FLOW_NESTING);
        return text;
    }();
    return translator.flowLimitNesting ? nesting.c_str() : count.c_str();
}

namespace {

// What a new translator holds beyond its members' own initial values.
void prepareNew(ShaderTranslator& translator, int32_t effectKind) {
    translator.effectKind = effectKind;
    for (RenderStateTable& table : translator.passRenderStates)
        shtResetSlotTable(table);
}

}  // namespace

void shtInitTranslator(ShaderTranslator& translator, int32_t effectKind) {
    shtFreeTranslator(translator);
    // Everything else goes back to the state of a new translator: the record is plain data.
    translator.~ShaderTranslator();
    new (&translator) ShaderTranslator();
    prepareNew(translator, effectKind);
}

ShaderTranslator* shtNewTranslator(int32_t effectKind) {
    auto* translator = new ShaderTranslator();
    prepareNew(*translator, effectKind);
    return translator;
}
