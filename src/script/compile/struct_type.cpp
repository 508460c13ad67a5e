#include "script/compile/struct_type.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "script/compile/compile_errors.h"
#include "script/compile/source_stream.h"
#include "script/compile/text_scanners.h"
#include "script/owned_text.h"
#include "script/script_program.h"

namespace {

constexpr const char* FIELD_SYNTAX_ERROR = "field syntax error...";
constexpr const char* STATIC_CHARS_ERROR = "field syntax error only static chars allowed...";
constexpr const char* FIELD_LIMIT_ERROR = "structures are limited to 256 fields and derivates...";
constexpr const char* STRUCT_ARRAY_ERROR = "structure arrays not allowed...";
constexpr const char* CHAR_SUBCLASS_ERROR = "char Strings can not be subclassed...";
constexpr const char* ARRAY_SUBCLASS_ERROR = "arrays can not be subclassed...";

// The largest value a struct type may take; keeps every offset and size far inside int32.
constexpr int32_t MAX_STRUCT_BYTES = 1 << 24;

std::string structTypeWithoutBlanks(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\t') {
            out += c;
        }
    }
    return out;
}

// Adds the fields of one struct body to its record; error() names the first error.
class StructCompiler {
public:
    StructCompiler(StructType* type, ScriptProgram* program) : type_(type), program_(program) {}

    bool addField(uint8_t kind, const std::string& name, int32_t elements, int32_t sizeBytes)
    {
        if (type_->count >= STRUCT_FIELD_CAPACITY || type_->sizeBytes > MAX_STRUCT_BYTES - sizeBytes) {
            error_ = type_->count >= STRUCT_FIELD_CAPACITY ? FIELD_LIMIT_ERROR : FIELD_SYNTAX_ERROR;
            return false;
        }
        const int32_t i = type_->count++;
        type_->fieldKind[i] = kind;
        type_->fieldName[i] = copyText(name.c_str());
        type_->elements[i] = elements;
        type_->offsetWords[i] = type_->sizeBytes / 4;
        type_->sizeBytes += sizeBytes;
        return true;
    }

    // The declaration after the type word at `wordEnd`, up to the first `;` after it.
    bool declarationAfter(const char* line, int32_t wordEnd, std::string& declaration)
    {
        const char* semicolon = std::strchr(line + wordEnd, ';');
        if (semicolon == nullptr) {
            error_ = FIELD_SYNTAX_ERROR;
            return false;
        }
        declaration.assign(line + wordEnd, semicolon);
        return true;
    }

    bool splitNames(const std::string& list, std::vector<std::string>& names)
    {
        size_t from = 0;
        while (true) {
            const size_t comma = list.find(',', from);
            std::string name = structTypeWithoutBlanks(list.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (name.empty()) {
                error_ = FIELD_SYNTAX_ERROR;
                return false;
            }
            names.push_back(name);
            if (comma == std::string::npos) {
                return true;
            }
            from = comma + 1;
        }
    }

    // Splits "name[n]" into the name and n; false with an error for a bad name or size.
    bool arrayDeclaration(const std::string& declaration, std::string& name, int32_t& n)
    {
        const size_t open = declaration.find('[');
        name = structTypeWithoutBlanks(declaration.substr(0, open));
        if (name.empty()) {
            error_ = FIELD_SYNTAX_ERROR;
            return false;
        }
        int64_t value = 0;
        size_t i = open + 1;
        while (i < declaration.size() && declaration[i] == ' ') {
            ++i;
        }
        for (; i < declaration.size() && declaration[i] >= '0' && declaration[i] <= '9'; ++i) {
            value = value * 10 + (declaration[i] - '0');
            if (value > MAX_STRUCT_BYTES) {
                error_ = FIELD_SYNTAX_ERROR;
                return false;
            }
        }
        n = static_cast<int32_t>(value);
        return true;
    }

    bool charField(const char* line, int32_t wordEnd)
    {
        std::string declaration;
        if (!declarationAfter(line, wordEnd, declaration)) {
            return false;
        }
        if (std::strchr(line, '[') == nullptr) {
            error_ = STATIC_CHARS_ERROR;
            return false;
        }
        std::string name;
        int32_t n = 0;
        if (declaration.find('[') == std::string::npos) {
            error_ = FIELD_SYNTAX_ERROR;
            return false;
        }
        if (!arrayDeclaration(declaration, name, n)) {
            return false;
        }
        const int32_t rounded = (n + 3) / 4 * 4;
        return addField(FIELD_CHARS, name, rounded, rounded);
    }

    bool numberField(const char* line, int32_t wordEnd, uint8_t scalarKind, uint8_t arrayKind)
    {
        std::string declaration;
        if (!declarationAfter(line, wordEnd, declaration)) {
            return false;
        }
        if (declaration.find('[') != std::string::npos) {
            std::string name;
            int32_t n = 0;
            if (!arrayDeclaration(declaration, name, n) || n > MAX_STRUCT_BYTES / 4) {
                error_ = error_ != nullptr ? error_ : FIELD_SYNTAX_ERROR;
                return false;
            }
            return addField(arrayKind, name, n, 4 * n);
        }
        std::vector<std::string> names;
        if (!splitNames(declaration, names)) {
            return false;
        }
        for (const std::string& name : names) {
            if (!addField(scalarKind, name, 1, 4)) {
                return false;
            }
        }
        return true;
    }

    bool nestedField(const char* line, int32_t wordEnd, int32_t k)
    {
        std::string declaration;
        if (!declarationAfter(line, wordEnd, declaration)) {
            return false;
        }
        if (std::strchr(line, '[') != nullptr) {
            error_ = STRUCT_ARRAY_ERROR;
            return false;
        }
        std::vector<std::string> names;
        if (!splitNames(declaration, names)) {
            return false;
        }
        const StructType& inner = program_->structTypes[k];
        for (const std::string& name : names) {
            if (!addField(static_cast<uint8_t>(FIELD_NESTED + k), name, inner.count, 0)) {
                return false;
            }
            for (int32_t f = 0; f < inner.count; ++f) {
                const uint8_t kind = inner.fieldKind[f];
                const std::string leaf = name + "." + (inner.fieldName[f] != nullptr ? inner.fieldName[f] : "");
                bool added = true;
                if (kind == FIELD_INT || kind == FIELD_FLOAT) {
                    added = addField(kind, leaf, inner.elements[f], 4);
                } else if (kind == FIELD_NESTED + STRUCT_VECTOR) {
                    added = addField(kind, leaf, 3, 0);
                } else if (kind == FIELD_NESTED + STRUCT_MATRIX) {
                    added = addField(kind, leaf, 16, 0);
                } else if (kind == FIELD_CHARS) {
                    error_ = CHAR_SUBCLASS_ERROR;
                    return false;
                } else if (kind == FIELD_INT_ARRAY || kind == FIELD_FLOAT_ARRAY) {
                    error_ = ARRAY_SUBCLASS_ERROR;
                    return false;
                }
                if (!added) {
                    return false;
                }
            }
        }
        return true;
    }

    // Adds the fields of one body line, declaration by declaration in source order; false with
    // error() set on an error.
    bool compileLine(const char* line)
    {
        const char* from = line;
        while (true) {
            const char* semicolon = std::strchr(from, ';');
            const std::string declaration = semicolon != nullptr ? std::string(from, semicolon + 1) : std::string(from);
            if (!compileDeclaration(declaration.c_str())) {
                return false;
            }
            if (semicolon == nullptr) {
                break;
            }
            from = semicolon + 1;
        }
        if (type_->count >= STRUCT_FIELD_LIMIT) {
            error_ = FIELD_LIMIT_ERROR;
            return false;
        }
        return true;
    }

    // One declaration, up to and with its `;` (the last one of a line may have none).
    bool compileDeclaration(const char* text)
    {
        // Type words are whole words, so a type named `point` does not hold the word `int`.
        for (int32_t k = 0; k < program_->structTypeCount && k < SCRIPT_STRUCT_TYPE_LIMIT; ++k) {
            const char* typeName = program_->structTypes[k].name;
            if (typeName == nullptr || typeName[0] == '\0') {
                continue;
            }
            const std::string word = std::string(typeName) + " ";
            const int32_t at = srcIndexOfWord(nullptr, text, word.c_str());
            if (at >= 0 && !nestedField(text, at + static_cast<int32_t>(word.size()), k)) {
                return false;
            }
        }
        int32_t at = srcIndexOfWord(nullptr, text, "char ");
        if (at >= 0 && !charField(text, at + 5)) {
            return false;
        }
        at = srcIndexOfWord(nullptr, text, "float ");
        if (at >= 0 && !numberField(text, at + 6, FIELD_FLOAT, FIELD_FLOAT_ARRAY)) {
            return false;
        }
        at = srcIndexOfWord(nullptr, text, "int ");
        if (at >= 0 && !numberField(text, at + 4, FIELD_INT, FIELD_INT_ARRAY)) {
            return false;
        }
        return true;
    }

    const char* error() const { return error_; }

private:
    StructType* type_;
    ScriptProgram* program_;
    const char* error_ = nullptr;
};

// Ends the line at a comment: the first `#` outside quotes, then the first `/` outside quotes
// that another `/` follows.
void structTypeCutComment(char* line)
{
    const int32_t hash = srcIndexOutsideQuotes(nullptr, line, '#');
    if (hash >= 0) {
        line[hash] = '\0';
    }
    const int32_t slash = srcIndexOutsideQuotes(nullptr, line, '/');
    if (slash >= 0 && line[slash + 1] == '/') {
        line[slash] = '\0';
    }
}

}  // namespace

void initStructType(StructType* type)
{
    // The field tables are read below `count` only: a program's 128 records of 17 KB each are not
    // cleared whole (their storage is then never written for the types a program does not declare).
    type->name = nullptr;
    type->count = 0;
    type->sizeBytes = 0;
    type->owner = nullptr;
}

void releaseStructType(StructType* type)
{
    std::free(type->name);
    type->name = nullptr;
    type->owner = nullptr;
    // Fields are added at `count`: the slots beyond it were never written.
    for (int32_t i = 0; i < type->count && i < STRUCT_FIELD_CAPACITY; ++i) {
        std::free(type->fieldName[i]);
        type->fieldName[i] = nullptr;
    }
    // Without names the fields are gone; a reused record starts empty.
    type->count = 0;
    type->sizeBytes = 0;
}

bool compileStructType(StructType* type, const char* name, SourceStream* stream, ScriptProgram* program)
{
    type->owner = program;
    std::free(type->name);
    type->name = copyText(name != nullptr ? name : "");

    char last[SCRIPT_SOURCE_LINE_SIZE + 1] = "";
    while (!sourceStreamAtEnd(stream) && !srcHasOpenBrace(nullptr, last)) {
        readCompilerLine(stream, last);
        setCompileErrorLine(stream->lineCounter - 1);
    }

    StructCompiler compiler(type, program);
    // Fields on the brace's line (up to a closing brace there) compile as a line of their own does,
    // so `struct pt { int n; float y; };` is the same type as when spread over lines.
    if (const char* open = std::strchr(last, '{')) {
        char first[SCRIPT_SOURCE_LINE_SIZE + 1];
        std::snprintf(first, sizeof first, "%s", open + 1);
        structTypeCutComment(first);
        char* close = std::strchr(first, '}');
        if (close != nullptr) {
            *close = '\0';
        }
        if (!compiler.compileLine(first)) {
            reportLineError(compiler.error(), first);
            releaseStructType(type);
            return false;
        }
        if (close != nullptr) {
            return true;
        }
        last[0] = '\0';
    }
    char line[SCRIPT_SOURCE_LINE_SIZE + 1];
    while (!sourceStreamAtEnd(stream) && !srcHasCloseBrace(nullptr, last)) {
        line[0] = '\0';
        const bool cut = readCompilerLine(stream, line);
        setCompileErrorLine(stream->lineCounter - 1);
        structTypeCutComment(line);
        std::memcpy(last, line, sizeof line);
        if (!compiler.compileLine(line)) {
            // What a cut field line lacks is its end: the line limit is named, not a syntax error.
            reportLineError(cut ? LINE_LIMIT_MESSAGE : compiler.error(), line);
            // A failed definition leaves nothing behind: the next one may reuse the record.
            releaseStructType(type);
            return false;
        }
    }
    return true;
}
