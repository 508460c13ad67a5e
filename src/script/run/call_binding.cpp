#include "script/run/call_binding.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "script/compile/name_lookups.h"
#include "script/compile/struct_type.h"
#include "script/compile/text_scanners.h"
#include "script/expressions/call_translate.h"
#include "script/expressions/expr_node.h"
#include "script/run/coded_eval.h"
#include "script/run/executor.h"
#include "script/run/stores.h"
#include "script/script_records.h"

namespace {

// A new STRING_ARGUMENT_SIZE buffer holding as much of `text` as fits.
char* stringCopy(const char* text, int32_t length)
{
    char* buffer = static_cast<char*>(std::calloc(STRING_ARGUMENT_SIZE, 1));
    if (buffer != nullptr && text != nullptr) {
        const int32_t n = length < STRING_ARGUMENT_SIZE - 1 ? length : STRING_ARGUMENT_SIZE - 1;
        std::memcpy(buffer, text, static_cast<size_t>(n > 0 ? n : 0));
    }
    return buffer;
}

// Length of a variable's text within its buffer.
int32_t textLengthOf(const ScriptVariable* v)
{
    if (v->text == nullptr) {
        return 0;
    }
    if (v->count > 0) {
        const void* end = std::memchr(v->text, '\0', static_cast<size_t>(v->count));
        return end != nullptr ? static_cast<int32_t>(static_cast<const char*>(end) - v->text) : v->count;
    }
    return static_cast<int32_t>(std::strlen(v->text));
}

// Frees a parameter's own text buffer: a copy made by binding or one the callee allocated. A text
// shared with the caller is only let go.
void releaseParameterText(ScriptVariable* p)
{
    if (scriptTextOwned(p)) {
        std::free(p->text);
    }
    p->text = nullptr;
    p->textBorrow = TEXT_OWN;
}

// Binds a parameter to a buffer it does not own: the text and the size of the buffer, so reads and
// stores through the parameter stay inside it.
void borrowText(ScriptVariable* p, char* text, int32_t size, bool readOnly)
{
    releaseParameterText(p);
    p->text = text;
    p->count = text != nullptr ? size : -1;
    p->textBorrow = readOnly ? TEXT_READ_ONLY : TEXT_BORROWED;
}

// A terminated copy of `size` bytes in one of this thread's buffers, taken in turn: it serves one
// built-in call, and no thread ever frees a copy another thread's call reads.
char* terminatedCopy(const char* text, int32_t size)
{
    constexpr int32_t RING = 16;
    thread_local std::string ring[RING];
    thread_local int32_t next = 0;
    std::string& copy = ring[next];
    next = (next + 1) % RING;
    copy.assign(text, static_cast<size_t>(size));
    return copy.data();
}

// Bytes of a text variable's buffer; a text of unknown buffer counts up to its terminator.
int32_t bufferSizeOf(const ScriptVariable* v)
{
    if (v->text == nullptr) {
        return -1;
    }
    return v->count > 0 ? v->count : static_cast<int32_t>(std::strlen(v->text)) + 1;
}

// A terminated copy of the char field a reference names, in a buffer of `size` bytes; null when it
// names none.
char* charFieldCopy(CompiledFunction* caller, const char* code, int32_t* size)
{
    int32_t capacity = 0;
    const char* field = scriptCharFieldText(caller, code, &capacity);
    if (field == nullptr) {
        return nullptr;
    }
    *size = capacity + 1;
    char* buffer = static_cast<char*>(std::calloc(static_cast<size_t>(*size), 1));
    if (buffer != nullptr) {
        std::memcpy(buffer, field, strnlen(field, static_cast<size_t>(capacity)));
    }
    return buffer;
}

// The address a struct argument refers to: element and member of the caller's variable.
float* structReference(CompiledFunction* caller, ScriptVariable* v, const char* code)
{
    if (v == nullptr || v->floatData == nullptr) {
        return nullptr;
    }
    const int32_t length = static_cast<int32_t>(std::strlen(code));
    CodedRefParts parts;
    if (!parseCodedRef(code, 0, length, &parts)) {
        return v->floatData;
    }
    const int32_t element = parts.indexStart >= 0 ? evalCodedText(caller, code, parts.indexStart, parts.indexLength) : 0;
    if (parts.member >= 0) {
        return reinterpret_cast<float*>(scriptStructWord(caller, v, element, parts.member, 0));
    }
    if (element == 0) {
        return v->floatData;
    }
    const StructType* type = scriptStructTypeOf(caller, v);
    if (type == nullptr || type->sizeBytes <= 0) {
        return nullptr;
    }
    const int64_t byte = static_cast<int64_t>(element) * type->sizeBytes;
    if (element < 0 || byte + type->sizeBytes > v->count) {
        return nullptr;
    }
    return v->floatData + byte / 4;
}

bool hasMemberCode(const char* code)
{
    return code != nullptr && (std::strchr(code, '~') != nullptr || std::strchr(code, '@') != nullptr);
}

struct BindingValue {
    int32_t i;
    float f;
};

void bindTree(CompiledFunction* caller, CompiledFunction* callee, ExprNode* arguments, bool self)
{
    if (caller == nullptr || callee == nullptr) {
        return;
    }
    // All values first: a self call's parameters are the records its arguments read. Only the
    // entries of bound arguments are set and read (the array is not cleared: this runs per call).
    BindingValue values[SCRIPT_PARAM_COUNT];
    int32_t k = 0;
    for (ExprNode* a = arguments; a != nullptr && k < SCRIPT_PARAM_COUNT; a = a->next, ++k) {
        values[k] = BindingValue{0, 0.0f};
        const int32_t kind = callee->params[k].kind;
        const ExprNode* value = a->right;
        // A variable or constant argument is read where it lives.
        if (kind == VAR_INT) {
            values[k].i = value != nullptr && value->intLeaf != nullptr ? *value->intLeaf
                                                                         : executorTreeInt(caller, a->right);
        } else if (kind == VAR_FLOAT) {
            values[k].f = value != nullptr && value->floatLeaf != nullptr ? *value->floatLeaf
                                                                           : executorTreeFloat(caller, a->right);
        }
    }
    const int32_t bound = k;
    k = 0;
    for (ExprNode* a = arguments; k < bound; a = a->next, ++k) {
        ScriptVariable* p = &callee->params[k];
        switch (p->kind) {
        case VAR_INT:
            p->intValue = values[k].i;
            break;
        case VAR_FLOAT:
            p->floatValue = values[k].f;
            if (callee->variadic) {
                p->intValue = scriptFloatToInt(values[k].f);
            }
            break;
        case VAR_TEXT: {
            if (a->index < 0 || a->text == nullptr || a->text[0] == '\0' || a->text[0] == '"') {
                const char* literal = a->text != nullptr ? a->text : "";
                const int32_t length = static_cast<int32_t>(std::strlen(literal));
                if (p->byReference) {
                    borrowText(p, a->text, static_cast<int32_t>(std::strlen(literal)) + 1, true);
                } else {
                    releaseParameterText(p);
                    p->text = stringCopy(literal, length);
                    p->count = p->text != nullptr ? STRING_ARGUMENT_SIZE : 0;
                }
                break;
            }
            if (self && a->text[0] == 'P') {
                break;  // the caller's own parameter record is this one
            }
            ScriptVariable* v = resolveVariableCode(caller, a->text);
            if (v == nullptr) {
                break;
            }
            if (p->byReference) {
                if (v->structType >= 0 && v->kind == VAR_STRUCT) {
                    float* address = structReference(caller, v, a->text);
                    // The struct's bytes from the referenced place to the end of its storage.
                    const int64_t offset = address != nullptr ? reinterpret_cast<char*>(address) -
                                                                    reinterpret_cast<char*>(v->floatData)
                                                              : 0;
                    borrowText(p, reinterpret_cast<char*>(address), static_cast<int32_t>(v->count - offset), false);
                    p->intData = reinterpret_cast<int32_t*>(address);
                    p->floatData = address;
                } else if (v->kind == VAR_TEXT && callee->nativeMode != NATIVE_SCRIPT && v->text != nullptr &&
                           v->count > 0 && std::memchr(v->text, '\0', static_cast<size_t>(v->count)) == nullptr) {
                    // Built-ins read a text up to its terminator: a buffer without one is handed
                    // over as a terminated copy, so none reads past it.
                    borrowText(p, terminatedCopy(v->text, v->count), v->count + 1, false);
                } else if (v->kind == VAR_TEXT) {
                    borrowText(p, v->text, bufferSizeOf(v), v->textBorrow == TEXT_READ_ONLY);
                } else {
                    releaseParameterText(p);
                }
                break;
            }
            releaseParameterText(p);
            int32_t fieldSize = 0;
            if (char* field = v->kind == VAR_STRUCT ? charFieldCopy(caller, a->text, &fieldSize) : nullptr) {
                p->text = field;
                p->count = fieldSize;
                break;
            }
            const int32_t length = textLengthOf(v);
            const int32_t size = v->count > length ? v->count : length + 1;
            char* buffer = static_cast<char*>(std::calloc(static_cast<size_t>(size > 0 ? size : 1), 1));
            if (buffer != nullptr && v->text != nullptr) {
                std::memcpy(buffer, v->text, static_cast<size_t>(length));
            }
            p->text = buffer;
            p->count = buffer != nullptr ? (size > 0 ? size : 1) : 0;
            break;
        }
        case VAR_STRUCT: {
            ScriptVariable* v = a->text != nullptr ? resolveVariableCode(caller, a->text) : nullptr;
            float* address = structReference(caller, v, a->text != nullptr ? a->text : "");
            p->text = reinterpret_cast<char*>(address);
            p->intData = reinterpret_cast<int32_t*>(address);
            p->floatData = address;
            p->textBorrow = TEXT_BORROWED;  // the caller's storage: a later text binding never frees it
            // Written only when they change: calls off the main thread copy the declaration from
            // these records meanwhile.
            if (v != nullptr && !hasMemberCode(a->text)) {
                if (p->kind != v->kind) {
                    p->kind = v->kind;
                }
                if (p->structType != v->structType) {
                    p->structType = v->structType;
                }
            }
            // The bytes from the referenced value to the end of the struct's storage, so a handler
            // never copies past it.
            if (v != nullptr && v->kind == VAR_STRUCT && address != nullptr && v->floatData != nullptr) {
                const int64_t offset = reinterpret_cast<char*>(address) - reinterpret_cast<char*>(v->floatData);
                p->count = offset >= 0 && offset <= v->count ? static_cast<int32_t>(v->count - offset) : 0;
            }
            break;
        }
        default:
            break;
        }
    }
}

// Splits coded argument text at commas at depth 0 outside double quotes.
std::vector<std::string> splitCodedArguments(const char* text)
{
    std::vector<std::string> parts;
    if (text == nullptr || text[0] == '\0') {
        return parts;
    }
    std::string current;
    int32_t depth = 0;
    bool quoted = false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '"') {
            quoted = !quoted;
        } else if (!quoted && *c == '(') {
            ++depth;
        } else if (!quoted && *c == ')') {
            --depth;
        } else if (!quoted && depth == 0 && *c == ',') {
            parts.push_back(current);
            current.clear();
            continue;
        }
        current += *c;
    }
    parts.push_back(current);
    return parts;
}

int32_t parameterLimit(const CompiledFunction* callee)
{
    return callee->paramCount < SCRIPT_PARAM_COUNT ? callee->paramCount : SCRIPT_PARAM_COUNT;
}

}  // namespace

void bindCallArguments(CompiledFunction* caller, CompiledFunction* callee, ExprNode* arguments)
{
    bindTree(caller, callee, arguments, false);
}

void bindSelfCallArguments(CompiledFunction* caller, CompiledFunction* callee, ExprNode* arguments)
{
    bindTree(caller, callee, arguments, true);
}

void adoptStringArguments(CompiledFunction* caller, CompiledFunction* callee, ExprNode* arguments)
{
    if (caller == nullptr || callee == nullptr) {
        return;
    }
    int32_t k = 0;
    for (ExprNode* a = arguments; a != nullptr && k < SCRIPT_PARAM_COUNT; a = a->next, ++k) {
        ScriptVariable* p = &callee->params[k];
        if (p->kind != VAR_TEXT) {
            continue;
        }
        if (a->index >= 0 && a->text != nullptr && (a->text[0] == 'G' || a->text[0] == 'V')) {
            ScriptVariable* v = resolveVariableCode(caller, a->text);
            if (v != nullptr && v != p && v->structType < 0 && v->text == nullptr && scriptTextOwned(p)) {
                v->text = p->text;
                v->count = p->count;
                p->text = nullptr;
            }
        }
        releaseParameterText(p);
    }
    for (int32_t i = 0; i < parameterLimit(callee); ++i) {
        if (callee->params[i].kind == VAR_TEXT) {
            releaseParameterText(&callee->params[i]);
        } else if (callee->params[i].byReference) {
            callee->params[i].text = nullptr;
        }
    }
}

void bindCallArgumentsFromText(CompiledFunction* caller, CompiledFunction* callee, const char* text)
{
    if (caller == nullptr || callee == nullptr) {
        return;
    }
    for (int32_t i = 0; i < SCRIPT_PARAM_COUNT; ++i) {
        ScriptVariable* p = &callee->params[i];
        if (p->kind == VAR_TEXT) {
            releaseParameterText(p);
        } else if (p->byReference || p->kind == VAR_STRUCT) {
            p->text = nullptr;
        }
        p->intValue = 0;
        p->floatValue = 0.0f;
    }
    const std::vector<std::string> parts = splitCodedArguments(text);
    BindingValue values[SCRIPT_PARAM_COUNT];
    for (size_t k = 0; k < parts.size() && k < SCRIPT_PARAM_COUNT; ++k) {
        const int32_t kind = callee->params[k].kind;
        const int32_t length = static_cast<int32_t>(parts[k].size());
        if (kind == VAR_INT) {
            values[k].i = evalCodedText(caller, parts[k].c_str(), 0, length);
        } else if (kind == VAR_FLOAT) {
            values[k].f = evalCodedTextFloat(caller, parts[k].c_str(), 0, length);
        }
    }
    for (size_t k = 0; k < parts.size() && k < SCRIPT_PARAM_COUNT; ++k) {
        ScriptVariable* p = &callee->params[k];
        const std::string& a = parts[k];
        switch (p->kind) {
        case VAR_INT:
            p->intValue = values[k].i;
            break;
        case VAR_FLOAT:
            p->floatValue = values[k].f;
            break;
        case VAR_TEXT: {
            if (a.find('"') == std::string::npos) {
                ScriptVariable* v = resolveVariableCode(caller, a.c_str());
                int32_t fieldSize = 0;
                char* field = v != nullptr && v->kind == VAR_STRUCT ? charFieldCopy(caller, a.c_str(), &fieldSize) : nullptr;
                if (field != nullptr) {
                    p->text = stringCopy(field, static_cast<int32_t>(std::strlen(field)));
                    std::free(field);
                } else {
                    p->text = stringCopy(v != nullptr ? v->text : nullptr, v != nullptr ? textLengthOf(v) : 0);
                }
            } else {
                const char* literal = copyQuotedLiteral(&caller->scratch, a.c_str());
                p->text = stringCopy(literal, literal != nullptr ? static_cast<int32_t>(std::strlen(literal)) : 0);
            }
            p->count = p->text != nullptr ? STRING_ARGUMENT_SIZE : 0;
            p->byReference = 0;
            p->textBorrow = TEXT_OWN;
            break;
        }
        case VAR_STRUCT: {
            ScriptVariable* v = resolveVariableCode(caller, a.c_str());
            if (v != nullptr) {
                p->kind = v->kind;
                p->structType = v->structType;
                p->intData = reinterpret_cast<int32_t*>(v->floatData);
                p->floatData = v->floatData;
            }
            break;
        }
        default:
            break;
        }
    }
}

void returnStringArgumentsFromText(CompiledFunction* caller, CompiledFunction* callee, const char* text)
{
    if (caller == nullptr || callee == nullptr) {
        return;
    }
    const std::vector<std::string> parts = splitCodedArguments(text);
    for (size_t k = 0; k < parts.size() && k < SCRIPT_PARAM_COUNT; ++k) {
        ScriptVariable* p = &callee->params[k];
        if (p->kind != VAR_TEXT) {
            continue;
        }
        const std::string& a = parts[k];
        if (a.find('"') == std::string::npos && !a.empty() && (a[0] == 'G' || a[0] == 'V') && p->text != nullptr) {
            ScriptVariable* v = resolveVariableCode(caller, a.c_str());
            if (v != nullptr && v->text != nullptr && v->count > 0) {
                const int32_t length = textLengthOf(p);
                const int32_t n = length < v->count - 1 ? length : v->count - 1;
                std::memcpy(v->text, p->text, static_cast<size_t>(n));
                v->text[n] = '\0';
            }
        }
        releaseParameterText(p);
    }
    for (int32_t i = 0; i < parameterLimit(callee); ++i) {
        if (callee->params[i].kind == VAR_TEXT) {
            releaseParameterText(&callee->params[i]);
        }
    }
}
