#pragma once

// What the shader translator tests share: an owned translator, owned texts and the texts of a line
// list.

#include "shader/translator_lists.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace shader_test {

using Lines = std::vector<std::string>;

struct TranslatorDeleter {
    void operator()(ShaderTranslator* translator) const {
        shtFreeTranslator(*translator);
        delete translator;
    }
};
using TranslatorPtr = std::unique_ptr<ShaderTranslator, TranslatorDeleter>;
inline TranslatorPtr newTranslator() { return TranslatorPtr(new ShaderTranslator()); }

// A malloc copy of `text`, as the translator's lists take over their texts.
inline char* owned(const char* text) { return strdup(text); }

inline Lines linesOf(const LineList& list) {
    Lines lines;
    for (const LineListNode* node = list.first; node != nullptr; node = node->next)
        lines.emplace_back(node->value.text);
    return lines;
}

}  // namespace shader_test
