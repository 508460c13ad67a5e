/*
 * Replaces names in the unread part of a source stream. applyDefineEntries runs the program's
 * define entries in table order, and each one makes its own pass through substituteInSource. A
 * pass builds the new text in a separate string, leaves double-quoted parts alone and puts the
 * replacement in place of whole-word matches. For class entries it also turns method-call forms
 * into routine calls through emitMethodCall. The stream gets the new buffer only when the pass
 * reaches the end of the text, so a pass that stops early leaves it as it was.
 */
#include "script/compile/source_substitution.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "script/compile/source_stream.h"
#include "script/script_program.h"

namespace {

constexpr const char* METHOD_ROUTINE = "secondarySceneExecuteMethod";

bool isIdentifierChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool startsWith(const SourceStream* stream, int32_t position, const std::string& pattern)
{
    return position + static_cast<int32_t>(pattern.size()) <= stream->size &&
           std::memcmp(stream->data + position, pattern.data(), pattern.size()) == 0;
}

int32_t find(const SourceStream* stream, int32_t from, char c)
{
    for (int32_t i = from; i < stream->size; ++i) {
        if (stream->data[i] == c) {
            return i;
        }
    }
    return -1;
}

// Appends the routine name, "(", the replacement and the method argument for a method-call form
// whose method text runs from `methodStart` to the `(` at `open`; returns the position after it.
int32_t emitMethodCall(const SourceStream* stream, std::string& out, bool floatForm, const std::string& replacement,
                       const std::string& element, int32_t methodStart, int32_t open)
{
    // With replacement 7, `obj.run(5)` becomes `secondarySceneExecuteMethod(7,"run",` and the
    // caller's scan then copies `5)`. The form `objf[2].&fn()` becomes
    // `secondarySceneExecuteMethodFloatPtr(7+(2),fn` with no comma, because a `)` follows
    // directly.
    std::string method(stream->data + methodStart, static_cast<size_t>(open - methodStart));
    const bool pointer = !method.empty() && method[0] == '&';
    out += METHOD_ROUTINE;
    if (floatForm) {
        out += "Float";
    }
    if (pointer) {
        out += "Ptr";
        method.erase(0, 1);
    }
    out += "(";
    out += replacement;
    if (!element.empty()) {
        out += "+(" + element + ")";
    }
    out += ",";
    out += pointer ? method : "\"" + method + "\"";
    if (open + 1 < stream->size && stream->data[open + 1] != ')') {
        out += ",";
    }
    return open + 1;
}

}  // namespace

// Checks the boundary on the right only: `N` is refused at the start of `N2` but accepted inside
// `xN+1`, so substituteInSource tests the character on the left itself.
bool streamMatchesWord(const SourceStream* stream, int32_t position, const char* word, int32_t length)
{
    if (position < 0 || length <= 0 || position + length >= stream->size) {
        return false;
    }
    if (std::memcmp(stream->data + position, word, static_cast<size_t>(length)) != 0) {
        return false;
    }
    // Only a name that ends in an identifier character needs a boundary after it.
    return !isIdentifierChar(word[length - 1]) || !isIdentifierChar(stream->data[position + length]);
}

// Returns -1 when the pass completes or has nothing to replace, otherwise the position that
// stopped it, which is size for an odd quote count. Text before readPos is copied verbatim, so
// readPos and offsets below it stay valid after the buffer is swapped.
int32_t substituteInSource(SourceStream* stream, const char* name, const char* replacement, bool classForms)
{
    if (stream->data == nullptr || name == nullptr || name[0] == '\0') {
        return -1;
    }
    const std::string n = name;
    const std::string value = replacement != nullptr ? replacement : "";
    const int32_t length = static_cast<int32_t>(n.size());
    const bool checkLeft = isIdentifierChar(n[0]);

    // Nothing to rewrite when the name does not occur at all.
    const std::string_view rest(stream->data + stream->readPos,
                                static_cast<size_t>(stream->size > stream->readPos ? stream->size - stream->readPos : 0));
    if (rest.find(n) == std::string_view::npos) {
        int32_t quotes = 0;
        for (char c : rest) {
            quotes += c == '"' ? 1 : 0;
        }
        return quotes % 2 != 0 ? stream->size : -1;
    }

    // An odd number of double quotes in the rest of the text leaves it unchanged.
    int32_t quotes = 0;
    for (int32_t i = stream->readPos; i < stream->size; ++i) {
        quotes += stream->data[i] == '"' ? 1 : 0;
    }
    if (quotes % 2 != 0) {
        return stream->size;
    }

    const std::string element = n + "[";
    const std::string floatElement = n + "f[";
    const std::string floatMember = n + "f.";
    const std::string member = n + ".";
    std::string out(stream->data, static_cast<size_t>(stream->readPos));
    bool inString = false;
    int32_t p = stream->readPos;
    while (p < stream->size) {
        const char c = stream->data[p];
        if (c == '"') {
            inString = !inString;
            out += c;
            ++p;
            continue;
        }
        // With the name `obj`, the match inside `myobj` is not free on the left and is copied as
        // it stands.
        const bool leftFree = !checkLeft || p == 0 || !isIdentifierChar(stream->data[p - 1]);
        if (inString || !leftFree) {
            out += c;
            ++p;
            continue;
        }
        // The class forms are tried before the plain word test, which would also match `obj` in
        // `obj[2].run(5)`, since `[` ends the word, and would replace the name alone.
        if (classForms && (startsWith(stream, p, element) || startsWith(stream, p, floatElement))) {
            const bool floatForm = !startsWith(stream, p, element);
            const int32_t open = p + length + (floatForm ? 1 : 0);
            int32_t close = open + 1;
            while (close < stream->size && stream->data[close] != ']') {
                // An index holding a dot stops the pass: `obj[a.b].run()` returns the position of
                // the dot between a and b.
                if (stream->data[close] == '.') {
                    return close;
                }
                ++close;
            }
            int32_t dot = close;
            while (dot < stream->size && stream->data[dot] != '.') {
                if (stream->data[dot] == '(' || stream->data[dot] == ')') {
                    return dot;
                }
                ++dot;
            }
            const std::string element(stream->data + open + 1, static_cast<size_t>(close - open - 1 > 0 ? close - open - 1 : 0));
            int32_t call = dot + 1;
            int32_t depth = 0;
            // A parenthesis inside square brackets does not open the argument list: in
            // `list[(1)](2)` the one before 2 is taken.
            while (call < stream->size && !(stream->data[call] == '(' && depth == 0)) {
                depth += stream->data[call] == '[' ? 1 : stream->data[call] == ']' ? -1 : 0;
                ++call;
            }
            if (call >= stream->size) {
                p = dot + 1;
                continue;
            }
            // The scan resumes just after the `(`, so names within the arguments are replaced in
            // the same pass.
            p = emitMethodCall(stream, out, floatForm, value, element, dot + 1, call);
            continue;
        }
        const bool floatDot = classForms && startsWith(stream, p, floatMember);
        if (classForms && (floatDot || startsWith(stream, p, member))) {
            const int32_t dot = p + length + (floatDot ? 1 : 0);
            const int32_t call = find(stream, dot + 1, '(');
            if (call < 0) {
                p = dot + 1;
                continue;
            }
            p = emitMethodCall(stream, out, floatDot, value, "", dot + 1, call);
            continue;
        }
        if (streamMatchesWord(stream, p, n.c_str(), length)) {
            // The scan moves on in the old text, so the inserted value is not searched again:
            // replacing `N` by `N+1` adds 1 once and cannot loop.
            out += value;
            p += length;
            continue;
        }
        out += c;
        ++p;
    }
    char* data = static_cast<char*>(std::malloc(out.size() + 2));
    std::memcpy(data, out.data(), out.size());
    data[out.size()] = '\n';
    data[out.size() + 1] = '\0';
    std::free(stream->data);
    stream->data = data;
    stream->size = static_cast<int32_t>(out.size());
    return -1;
}

// The order of the entries matters, as each pass sees the result of those before it. With A
// defined as `B+1` and then B as `2`, A ends up as `2+1`; with the two entries swapped it stays
// `B+1`.
void applyDefineEntries(const ScriptProgram* program, SourceStream* stream)
{
    for (int32_t i = 0; i < program->defineCount && i < SCRIPT_DEFINE_LIMIT; ++i) {
        const DefineEntry* entry = program->defines[i];
        if (entry != nullptr) {
            substituteInSource(stream, entry->name, entry->value, program->defineIsClass[i] != 0);
        }
    }
}
