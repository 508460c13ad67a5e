#pragma once

// What the shader translator tests share: an owned translator and the texts of a line list.

#include "shader/translator_lists.h"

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

inline Lines linesOf(const LineList& list) {
    Lines lines;
    for (const LineListNode* node = list.first; node != nullptr; node = node->next)
        lines.emplace_back(node->value.text);
    return lines;
}

}  // namespace shader_test
