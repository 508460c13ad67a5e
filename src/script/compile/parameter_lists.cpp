#include "script/compile/parameter_lists.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "script/compile/compile_errors.h"
#include "script/compile/source_stream.h"
#include "script/compile/struct_type.h"
#include "script/compile/text_scanners.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

struct ParamShape {
    int32_t kind = 0;
    int32_t structType = -1;
    int32_t count = -1;
    bool byReference = false;
};

// The first row of the parameter table the piece matches; type words count as whole words.
bool matchParameterPiece(TextScratch* ctx, const CompiledFunction* function, const std::string& piece,
                         ParamShape& shape)
{
    const char* p = piece.c_str();
    if (srcContainsWord(ctx, p, "int ")) {
        shape = {VAR_INT, -1, -1, false};
        return true;
    }
    for (const char* word : {"string ", "char* ", "char * ", "char *", "char*"}) {
        if (srcContainsWord(ctx, p, word)) {
            shape = {VAR_TEXT, -1, -1, true};
            return true;
        }
    }
    if (srcContainsWord(ctx, p, "float ")) {
        shape = {VAR_FLOAT, -1, -1, false};
        return true;
    }
    static const struct {
        const char* word;
        int32_t type;
        int32_t bytes;
    } structRows[] = {{"vector ", STRUCT_VECTOR, 12}, {"pixel ", STRUCT_PIXEL, 8}, {"matrix ", STRUCT_MATRIX, 64}};
    for (const auto& row : structRows) {
        if (srcContainsWord(ctx, p, row.word)) {
            shape = {VAR_STRUCT, row.type, row.bytes, false};
            return true;
        }
    }
    const ScriptProgram* program = function->program;
    if (program != nullptr && program->structTypeCount > 3) {
        for (int32_t k = 3; k < program->structTypeCount && k < SCRIPT_STRUCT_TYPE_LIMIT; ++k) {
            const StructType& type = program->structTypes[k];
            if (type.name == nullptr) {
                continue;
            }
            const std::string pattern = std::string("struct ") + type.name + " ";
            if (srcContainsWord(ctx, p, pattern.c_str())) {
                shape = {VAR_STRUCT, k, type.sizeBytes, false};
                return true;
            }
        }
    }
    return false;
}

std::vector<std::string> splitAtCommas(const char* text)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == ',') {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += *c;
        }
    }
    pieces.push_back(piece);
    return pieces;
}

std::string trimmedRight(const std::string& text)
{
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' || text[end - 1] == '\n')) {
        --end;
    }
    return text.substr(0, end);
}

bool isAllowedArrayChar(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',' || c == '-' || c == '.' ||
           (c >= '0' && c <= '9') || c == ';' || c == '=' || c == '{' || c == '}';
}

bool isAllowedTextChar(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '"' || c == ';' || c == '=';
}

}  // namespace

bool compileParameterList(TextScratch* ctx, CompiledFunction* function, const char* text, bool* full)
{
    std::vector<std::string> pieces = splitAtCommas(text);
    for (std::string& piece : pieces) {
        piece = trimmedRight(piece);
    }
    // Names already held, then the new ones; the block is rebuilt so every name stays valid.
    std::vector<std::string> names;
    for (int32_t i = 0; i < function->paramCount; ++i) {
        names.push_back(function->params[i].name != nullptr ? function->params[i].name : "");
    }
    std::vector<ParamShape> shapes;
    bool result = true;
    for (const std::string& piece : pieces) {
        ParamShape shape;
        if (static_cast<int32_t>(names.size()) >= SCRIPT_PARAM_COUNT) {
            if (full != nullptr) {
                *full = true;
            }
            result = false;
            break;
        }
        if (!matchParameterPiece(ctx, function, piece, shape)) {
            result = false;
            break;
        }
        names.push_back(piece.substr(static_cast<size_t>(srcNameStart(ctx, piece.c_str()))));
        shapes.push_back(shape);
    }
    size_t size = 0;
    for (const std::string& name : names) {
        size += name.size() + 1;
    }
    char* data = static_cast<char*>(std::malloc(size > 0 ? size : 1));
    int32_t used = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        std::memcpy(data + used, names[i].c_str(), names[i].size() + 1);
        ScriptVariable& record = function->params[i];
        record.name = data + used;
        used += static_cast<int32_t>(names[i].size() + 1);
        if (static_cast<int32_t>(i) < function->paramCount) {
            continue;
        }
        const ParamShape& shape = shapes[i - static_cast<size_t>(function->paramCount)];
        record.kind = shape.kind;
        record.structType = shape.structType;
        record.count = shape.count;
        record.byReference = shape.byReference ? 1 : 0;
        record.intData = nullptr;
        record.floatData = nullptr;
        record.text = nullptr;
        record.initData = nullptr;
        record.ownsData = 0;
    }
    std::free(function->paramData);
    function->paramData = data;
    function->paramDataUsed = used;
    function->paramCount = static_cast<int32_t>(names.size());

    for (int32_t i = 0; i < function->paramCount; ++i) {
        for (int32_t j = 0; j < function->localCount && function->locals != nullptr; ++j) {
            if (function->locals[j].name != nullptr && std::strcmp(function->params[i].name, function->locals[j].name) == 0) {
                reportCompileError("redefinition of variable in parameters", function->params[i].name);
            }
        }
    }
    return result;
}

char* readInitialiserStatement(TextScratch* ctx, SourceStream* stream, int32_t arrayMode)
{
    stream->readPos = stream->lineStartPos;
    stream->lineCounter = stream->lineStartLine;
    std::string head;
    std::string statement;
    bool headDone = false;
    bool inString = false;
    bool inBraces = false;
    bool equalSeen = false;
    bool inComment = false;
    bool tooLong = false;
    while (true) {
        stream->charMarkPos = stream->readPos;
        stream->charMarkLine = stream->lineCounter;
        const char c = readStreamChar(stream);
        if (inComment) {
            if (c == '\r' || c == '\n') {
                inComment = false;
            } else if (c != 0) {
                continue;
            }
        }
        if (c == '#' || (c == '/' && stream->readPos < stream->size && stream->data[stream->readPos] == '/')) {
            inComment = true;
            continue;
        }
        if (c == '"') {
            inString = !inString;
        } else if (c == '{' && !inString) {
            inBraces = true;
        } else if (c == '}' && !inString) {
            inBraces = false;
        }
        if (!headDone) {
            head += c;
            if (c == '=') {
                headDone = true;
            }
            if (head.size() >= INITIALISER_HEAD_SIZE) {
                tooLong = true;
            }
        }
        bool allowed = true;
        if (equalSeen) {
            if (arrayMode != 0) {
                allowed = !inBraces || isAllowedArrayChar(c);
                if (c == 0) {
                    allowed = false;
                }
            } else if (!inBraces && !inString && c != '"') {
                allowed = isAllowedTextChar(c);
            }
        }
        if (c == 0) {
            allowed = false;
        }
        if (c == '=') {
            equalSeen = true;
        }
        if (!allowed || tooLong) {
            stream->readPos = stream->charMarkPos;
            stream->lineCounter = stream->charMarkLine;
            std::vector<char> headText(head.begin(), head.end());
            headText.push_back('\0');
            compactInitialiserText(ctx, headText.data());
            reportCompileError(tooLong ? TEXT_TOO_LONG_MESSAGE
                               : arrayMode != 0 ? "missing semi-colon or erronous array content definition"
                                                : "missing semi-colon or erronous string content definition",
                               headText.data());
            // Resynchronise at the next line that holds code structure.
            char line[INITIALISER_HEAD_SIZE];
            while (!sourceStreamAtEnd(stream)) {
                const int32_t start = stream->readPos;
                const int32_t startLine = stream->lineCounter;
                line[0] = '\0';
                readSourceLine(stream, line, INITIALISER_HEAD_SIZE);
                const bool structural = std::strchr(line, '"') == nullptr && std::strpbrk(line, "(){}") != nullptr;
                if (structural) {
                    stream->readPos = start;
                    stream->lineCounter = startLine;
                    break;
                }
            }
            return nullptr;
        }
        if (c == '\r' || c == '\n') {
            continue;
        }
        statement += c;
        if (statement.size() >= INITIALISER_TEXT_SIZE) {
            tooLong = true;
            continue;
        }
        if (c == ';' && !inString) {
            break;
        }
    }
    std::vector<char> compact(statement.begin(), statement.end());
    compact.push_back('\0');
    compactDeclarationText(ctx, compact.data());
    // Adjacent literals ("a" "b" across lines) join into one.
    std::string joined;
    for (size_t i = 0; compact[i] != '\0'; ++i) {
        if (compact[i] == '"' && compact[i + 1] == '"' && i > 0 && compact[i - 1] != '\\') {
            ++i;
            continue;
        }
        joined += compact[i];
    }
    char* result = static_cast<char*>(std::malloc(joined.size() + 1));
    std::memcpy(result, joined.c_str(), joined.size() + 1);
    return result;
}

char* srcStepOperator(TextScratch* ctx, const char* text)
{
    const char* plus = std::strstr(text, "+=");
    const char* minus = std::strstr(text, "-=");
    const char* at = plus;
    if (at == nullptr || (minus != nullptr && minus < at)) {
        at = minus;
    }
    if (at == nullptr || ctx->short5 == nullptr) {
        return nullptr;
    }
    // The operator and the whole integer constant after it (any step, not one digit).
    int32_t length = 2;
    if (at[length] == '-' || at[length] == '+') {
        ++length;
    }
    while (at[length] >= '0' && at[length] <= '9') {
        ++length;
    }
    if (length == 2 && at[2] != '\0') {
        length = 3;
    }
    if (length >= SCRATCH_SHORT_SIZE) {
        return nullptr;
    }
    std::memcpy(ctx->short5, at, static_cast<size_t>(length));
    ctx->short5[length] = '\0';
    return ctx->short5;
}
