/*
 * Turns one declaration statement of the script into variable records, in a function for locals or
 * in the program for globals, and gives them their initial values. An entry point builds a
 * Declaration whose run() reads the statement from the stream's line start, joins it when it spans
 * lines, and passes it to the single or the comma-separated form. Both find the name and bounds,
 * refuse redefinitions, create the records and only then handle the value. Constants are stored in
 * the record, while other values of locals become assignment lines of the function. Number and
 * brace initialisers rewind the shared stream, so run() repositions it afterwards.
 */
#include "script/compile/declarations.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "script/compile/compile_errors.h"
#include "script/compile/const_expr.h"
#include "script/compile/function_body.h"
#include "script/compile/name_lookups.h"
#include "script/compile/parameter_lists.h"
#include "script/compile/program_completion.h"
#include "script/compile/source_stream.h"
#include "script/compile/struct_type.h"
#include "script/compile/text_scanners.h"
#include "script/expressions/expr_operands.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

// Room for 511 characters and the ending zero; the message for a longer line names that limit, and
// run() asserts that the two agree.
constexpr int32_t DECLARATION_LINE_SIZE = 512;
constexpr const char* ARRAY_ERROR = "error defining array...";
constexpr const char* CHAR_TABLE_ERROR = "char arrays have one index only...";
constexpr const char* ARRAY_VALUES_ERROR = "array values must follow '=' in braces, as in = {1, 2}...";
constexpr const char* CHAR_TEXT_ERROR = "text longer than its char array...";


// Chooses the initialiser single() uses. INIT_NONE stands both for "not set yet" and for types
// whose value is not read here.
enum InitClass { INIT_NONE, INIT_NUMBER, INIT_TEXT, INIT_VECTOR, INIT_PIXEL };

// What an array declaration's `=` is followed by, up to its `;`.
enum ArrayValues { ARRAY_VALUES_NONE, ARRAY_VALUES_BRACES, ARRAY_VALUES_TEXT, ARRAY_VALUES_OTHER };

// Index of `c` outside double-quoted and apostrophe-quoted literals, -1 when none.
int32_t indexOutsideLiterals(const std::string& text, char c)
{
    bool inDouble = false;
    bool inApostrophe = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char t = text[i];
        // A backslash hides the next character, so an escaped quote neither opens nor closes a
        // literal. This applies outside literals as well.
        if (t == '\\' && i + 1 < text.size()) {
            ++i;
            continue;
        }
        if (t == '"' && !inApostrophe) {
            inDouble = !inDouble;
        } else if (t == '\'' && !inDouble) {
            inApostrophe = !inApostrophe;
        } else if (t == c && !inDouble && !inApostrophe) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// The values read from the source start at the statement's first `{`: an array whose `=` is not
// followed by one would take the braces of whatever comes next (a function's body) as its values.
ArrayValues arrayValuesOf(const std::string& text)
{
    const int32_t equal = indexOutsideLiterals(text, '=');
    if (equal < 0) {
        return ARRAY_VALUES_NONE;
    }
    // Cutting at the `;` keeps a following statement on the same line out of the test, so for
    // `char s[4] = "ab"; x = 1;` only the quoted text is judged.
    std::string value = text.substr(static_cast<size_t>(equal) + 1);
    const int32_t semicolon = indexOutsideLiterals(value, ';');
    if (semicolon >= 0) {
        value.resize(static_cast<size_t>(semicolon));
    }
    const size_t first = value.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return ARRAY_VALUES_OTHER;
    }
    if (value[first] == '{') {
        return ARRAY_VALUES_BRACES;
    }
    if (value[first] != '"') {
        return ARRAY_VALUES_OTHER;
    }
    size_t close = first + 1;
    while (close < value.size() && value[close] != '"') {
        // Steps over an escaped character as a pair, so the loop stops at the real closing quote
        // or runs past the end, which the next test covers.
        close += value[close] == '\\' ? 2 : 1;
    }
    // Only blanks may follow the closing quote; `"a" + b` is not a plain text and counts as
    // ARRAY_VALUES_OTHER.
    const bool alone = close < value.size() && value.find_first_not_of(" \t\r\n", close + 1) == std::string::npos;
    return alone ? ARRAY_VALUES_TEXT : ARRAY_VALUES_OTHER;
}

// The pieces of a declaration between its commas outside literals, braces, parentheses and square
// brackets: a comma of a call's arguments or of a brace list separates no declarations.
std::vector<std::string> splitDeclarationItems(const std::string& text)
{
    std::vector<std::string> items;
    std::string item;
    bool inDouble = false;
    bool inApostrophe = false;
    int32_t depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size() && (inDouble || inApostrophe)) {
            item += c;
            item += text[++i];
            continue;
        }
        if (c == '"' && !inApostrophe) {
            inDouble = !inDouble;
        } else if (c == '\'' && !inDouble) {
            inApostrophe = !inApostrophe;
        } else if (!inDouble && !inApostrophe) {
            // One depth serves all three bracket kinds. In "int a = f(1, 2), b" the first comma
            // stands at depth 1 and the second at 0, which gives two items.
            depth += (c == '{' || c == '(' || c == '[') ? 1 : (c == '}' || c == ')' || c == ']') ? -1 : 0;
            if (c == ',' && depth == 0) {
                items.push_back(item);
                item.clear();
                continue;
            }
        }
        item += c;
    }
    // The last piece has no comma after it. It is added even when empty, so the result has at
    // least one item and run() can decide on a size above 1.
    items.push_back(item);
    return items;
}

// Escapes converted and the comment cut (from `#` or `//` outside literals).
std::string cleanLine(const char* raw)
{
    std::string out;
    bool inDouble = false;
    bool inApostrophe = false;
    for (size_t i = 0; raw[i] != '\0'; ++i) {
        const char t = raw[i];
        // The two characters backslash and n become a real CR LF, so the cleaned line can be
        // longer than the raw one and may hold line ends.
        if (t == '\\' && raw[i + 1] == 'n') {
            out += "\r\n";
            ++i;
            continue;
        }
        if (t == '\\' && raw[i + 1] == 't') {
            out += '\t';
            ++i;
            continue;
        }
        if (t == '"' && !inApostrophe) {
            inDouble = !inDouble;
        } else if (t == '\'' && !inDouble) {
            inApostrophe = !inApostrophe;
        } else if (!inDouble && !inApostrophe && (t == '#' || (t == '/' && raw[i + 1] == '/'))) {
            break;
        }
        out += t;
    }
    return out;
}

// Takes no notice of quotes, unlike the function below.
std::string withoutBlanks(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            out += c;
        }
    }
    return out;
}

// Blanks removed outside string and character literals, as an assignment's text is.
std::string withoutBlanksOutsideLiterals(TextScratch* ctx, const std::string& text)
{
    // srcStripBlanks works in place on a zero-terminated text, hence the writable copy with its
    // own terminator.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    srcStripBlanks(ctx, buffer.data());
    return std::string(buffer.data());
}

// A number read as it stands: an optional leading "-", digits and at most one ".". A "-" further on
// makes an expression ("-2147483647-1" is not read as its first number).
bool isPlainNumber(const std::string& text)
{
    size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // At least one digit is required, so "-", "." and an empty text are not numbers.
    return digit;
}

// Looks at the characters alone, so it allows an evaluation but does not promise a well-formed
// expression. An empty text is refused.
bool isConstFloatText(const std::string& text)
{
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (std::strchr("0123456789.+-*/()", c) == nullptr) {
            return false;
        }
    }
    return true;
}

// The code of the character literal that opens the value, or -1 (g('a') is a call, not 97).
int32_t apostropheCode(const std::string& text)
{
    const size_t open = text.find('\'');
    if (open != 0 || open + 1 >= text.size()) {
        return -1;
    }
    // Read as unsigned, so a byte of 200 gives 200; a negative code would be mistaken for "no
    // literal".
    return static_cast<unsigned char>(text[open + 1]);
}

int32_t constIntValue(const std::string& text)
{
    // "2*3" is computed here as 6. Other text falls to sscanf, which reads the leading number
    // ("1.5" gives 1) and leaves 0 when there is none.
    if (isConstIntExprText(text.c_str())) {
        return evalConstIntExpr(nullptr, text.c_str(), 0, static_cast<int32_t>(text.size()));
    }
    int32_t value = 0;
    std::sscanf(text.c_str(), "%d", &value);
    return value;
}

// Moves to the start of the next line: up to the `\r`, past it, then past the `\n` characters that
// follow. At the end of the stream it stays there.
void skipRestOfLine(SourceStream* stream)
{
    while (stream->readPos < stream->size && stream->data[stream->readPos] != '\r') {
        stream->readPos += 1;
    }
    if (stream->readPos < stream->size) {
        readStreamChar(stream);
    }
    while (stream->readPos < stream->size && stream->data[stream->readPos] == '\n') {
        stream->readPos += 1;
    }
}

// The entry points set exactly one of the two pointers, and local() tells the cases apart by
// `function`.
struct Target {
    CompiledFunction* function = nullptr;  // locals when set
    ScriptProgram* program = nullptr;
    bool local() const { return function != nullptr; }
};

// Serves one statement: the flags and the init class build up while it is compiled and are never
// reset, so each statement needs a new object. The context, stream and target are borrowed.
class Declaration {
public:
    Declaration(TextScratch* ctx, SourceStream* stream, Target target) : ctx_(ctx), stream_(stream), target_(target)
    {
        // For a local the target holds no program; it is taken from the function so that
        // redefined() can search the globals.
        program_ = target.local() ? target.function->program : target.program;
    }

    void run();

private:
    // Searches the whole statement, not one item. In "int a, b" the item "b" carries no type, and
    // this is how it still becomes an int.
    bool hasWord(const char* word) const { return srcContainsWordOutsideQuotes(ctx_, line_.c_str(), word); }
    bool readBounds(const std::string& text, int32_t& n, int32_t& m, bool& isArray);
    bool redefined(const std::string& name);
    // Declares `name` by the type words; returns the records made (null entries skipped).
    std::vector<ScriptVariable*> declare(const std::string& name, bool isArray, int32_t n, int32_t m, bool& stop);
    // Inside a function the message can name that function; a global's message gives the line
    // alone.
    void lineError(const char* message, const char* text)
    {
        if (target_.local()) {
            reportCompileError(message, text);
        } else {
            reportLineError(message, text);
        }
    }
    void single();
    void list();
    void numberScalar(ScriptVariable* v, const std::string& name);
    void numberArray(ScriptVariable* v, const std::string& name, int32_t n);
    void structInit(ScriptVariable* v, const std::string& name, int32_t floats, bool isArray);
    void charBufferText(const std::vector<ScriptVariable*>& made);
    // For locals only, as it needs the function. The value is then computed by the function's own
    // code rather than stored in the record.
    void addAssignment(const std::string& target, const std::string& value)
    {
        addSourceLine(target_.function, 1, target.c_str(), "=", value.c_str());
    }

    TextScratch* ctx_;
    SourceStream* stream_;
    Target target_;
    ScriptProgram* program_;
    // The cleaned statement, joined from several source lines when its first line has no `;`.
    std::string line_;
    InitClass initClass_ = INIT_NONE;
    // Set by declare() when the type is float; the initialisers then read the value as a float.
    bool floatLine_ = false;
    // Set when numberScalar() has moved the stream just past a local's `;`. run() then leaves it
    // there, so further statements on the same line are still read.
    bool leaveAfterValue_ = false;
};

// Sets the element counts, 1 and 1 for a scalar. False means the declaration must be dropped. From
// list() the text is the bracket part of one item, not the whole statement.
bool Declaration::readBounds(const std::string& text, int32_t& n, int32_t& m, bool& isArray)
{
    n = 1;
    m = 1;
    const int32_t bracket = indexOutsideLiterals(text, '[');
    const int32_t equal = indexOutsideLiterals(text, '=');
    // For a local, a bracket after the `=` belongs to the value: "int a = b[2];" declares a
    // scalar.
    isArray = bracket >= 0 && (!target_.local() || equal < 0 || bracket < equal);
    if (!isArray) {
        return true;
    }
    // Shapes the language has no storage for are refused, not read as a smaller shape.
    const int32_t groups = arrayBoundGroups(text.c_str() + bracket);
    if (groups > 2) {
        reportLineError(ARRAY_INDICES_MESSAGE, line_.c_str());
        return false;
    }
    if (groups == 2 && hasWord("char ")) {
        reportLineError(CHAR_TABLE_ERROR, line_.c_str());
        return false;
    }
    const char* first = srcInsideBrackets(ctx_, text.c_str());
    const std::string bound = first != nullptr ? withoutBlanks(first) : "";
    if (bound == "auto") {
        // The bracket part list() passes has no `=`, so 'auto' is refused there even when the item
        // has values.
        if (equal < 0) {
            reportLineError("error defining array, 'auto' needs values...", text.c_str());
            return false;
        }
        const ArrayValues values = arrayValuesOf(text);
        if (values == ARRAY_VALUES_TEXT && hasWord("char ")) {
            // A char buffer sized by its text holds the text and its ending zero.
            const char* literal = extractQuotedText(ctx_, text.c_str() + equal);
            // "abc" gives 3 + 1 = 4 bytes.
            n = literal != nullptr ? static_cast<int32_t>(std::strlen(literal)) + 1 : 0;
            return n > 0;
        }
        if (values != ARRAY_VALUES_BRACES) {
            lineError(ARRAY_VALUES_ERROR, line_.c_str());
            return false;
        }
        // Count the values of the brace list in the source.
        int32_t pos = stream_->lineStartPos;
        // Reads the source rather than the text at hand, from the statement's start to its first
        // closing brace. "{1, 2, 3}" has two commas and so three values.
        while (pos < stream_->size && stream_->data[pos] != '{') {
            ++pos;
        }
        int32_t commas = 0;
        for (++pos; pos < stream_->size && stream_->data[pos] != '}'; ++pos) {
            commas += stream_->data[pos] == ',' ? 1 : 0;
        }
        n = commas + 1;
    } else {
        // "[2*3]" gives 6. An empty or non-constant bound becomes 0, which the range test below
        // refuses.
        n = isConstIntExprText(bound.c_str()) ? constIntValue(bound) : 0;
    }
    const char* second = srcInsideSecondBrackets(ctx_, text.c_str());
    if (second != nullptr) {
        const std::string bound2 = withoutBlanks(second);
        if (!isConstIntExprText(bound2.c_str())) {
            reportLineError(ARRAY_ERROR, text.c_str());
            return false;
        }
        m = constIntValue(bound2);
    }
    // Catches zero and negative sizes of both bounds, such as "[2-2]", before anything is
    // allocated from them.
    if (n < 1 || m < 1) {
        reportLineError(ARRAY_ERROR, text.c_str());
        return false;
    }
    return true;
}

bool Declaration::redefined(const std::string& name)
{
    if (target_.local()) {
        // A local may not repeat another local's name, nor hide a global: the loop below refuses
        // that with its own message.
        if (findLocalIndex(target_.function, name.c_str()) >= 0) {
            reportCompileError("redefinition of variable", name.c_str());
            return true;
        }
        for (int32_t i = 0; i < program_->globalCount; ++i) {
            if (program_->globals[i].name != nullptr && name == program_->globals[i].name) {
                reportCompileError("redefinition of variable (conflict)", name.c_str());
                return true;
            }
        }
        return false;
    }
    for (int32_t i = 0; i < program_->globalCount; ++i) {
        if (program_->globals[i].name != nullptr && name == program_->globals[i].name) {
            reportLineError("redefinition of global variable", name.c_str());
            return true;
        }
    }
    // An empty global name is reported but not counted as a redefinition; for locals both callers
    // drop an empty name themselves.
    if (name.empty()) {
        reportCompileError("snew = \"\"", line_.c_str());
    }
    return false;
}

std::vector<ScriptVariable*> Declaration::declare(const std::string& name, bool isArray, int32_t n, int32_t m,
                                                  bool& stop)
{
    std::vector<ScriptVariable*> made;
    stop = false;
    CompiledFunction* f = target_.function;
    ScriptProgram* p = target_.program;
    // These three helpers hide whether the record goes to the function or the program, so the type
    // tests below are written once.
    auto scalar = [&](int32_t kind) {
        return f != nullptr ? addLocalScalar(f, name.c_str(), kind) : addGlobalScalar(p, name.c_str(), kind);
    };
    auto array = [&](int32_t kind) {
        return f != nullptr ? addLocalArray(f, name.c_str(), kind, n, m) : addGlobalArray(p, name.c_str(), kind, n, m);
    };
    auto structValue = [&](const char* type, bool asArray) -> ScriptVariable* {
        if (!asArray) {
            return f != nullptr ? addLocalStructVariable(f, name.c_str(), type, 1)
                                : addGlobalStructVariable(p, name.c_str(), type, 1);
        }
        // A second bound of 1 takes the one-dimensional path, so "[4][1]" is stored like "[4]".
        if (m > 1) {
            return f != nullptr ? addLocalStructArray2D(f, name.c_str(), type, n, m)
                                : addGlobalStructArray2D(p, name.c_str(), type, n, m);
        }
        return f != nullptr ? addLocalStructVariable(f, name.c_str(), type, n)
                            : addGlobalStructVariable(p, name.c_str(), type, n);
    };
    // A record that could not be made is left out, so callers never meet a null. The first class
    // other than INIT_NONE stays for the whole statement, later items of a list included.
    auto keep = [&](ScriptVariable* v, InitClass cls) {
        if (v != nullptr) {
            made.push_back(v);
        }
        if (initClass_ == INIT_NONE) {
            initClass_ = cls;
        }
    };

    // The type tests are separate ifs, not a chain, so a statement matching several type words
    // creates several records; that is why a vector is returned.
    if (f != nullptr && hasWord("hash ")) {
        ScriptVariable* v = scalar(VAR_HASH);
        if (v != nullptr) {
            v->intInit = -1;
        }
        keep(v, INIT_NONE);
    }
    // The pointer forms must be tested before the plain types: "float *p" also holds the word
    // "float " and would otherwise be declared as a float. `stop` makes the caller drop the rest
    // of the statement.
    if (hasWord("float *") || hasWord("float* ")) {
        lineError("'float' pointer unsupported", line_.c_str());
        stop = true;
        return made;
    }
    if (hasWord("int *") || hasWord("int* ")) {
        lineError("'int' pointer unsupported", line_.c_str());
        stop = true;
        return made;
    }
    if (hasWord("vector ")) {
        keep(structValue("vector", isArray), INIT_VECTOR);
    }
    if (hasWord("pixel ")) {
        keep(structValue("pixel", isArray), INIT_PIXEL);
    }
    if (hasWord("matrix ")) {
        keep(structValue("matrix", isArray), INIT_NONE);
    }
    if (hasWord("quaternion ") && !isArray) {
        keep(structValue("quaternion", false), INIT_NONE);
    }
    if (hasWord("float ")) {
        floatLine_ = true;
        // A table with a second bound above 1 gets INIT_NONE, so no values are read for it.
        keep(isArray ? array(VAR_FLOAT_ARRAY) : scalar(VAR_FLOAT), (!isArray || m == 1) ? INIT_NUMBER : INIT_NONE);
    }
    if (hasWord("int ")) {
        keep(isArray ? array(VAR_INT_ARRAY) : scalar(VAR_INT), (!isArray || m == 1) ? INIT_NUMBER : INIT_NONE);
    }
    const bool textWord = hasWord("string ") || hasWord("char* ") || hasWord("char *") || hasWord("char * ");
    if (textWord) {
        // A `char` without brackets or a star matches neither branch and creates no record.
        keep(scalar(VAR_TEXT), INIT_TEXT);
    } else if (hasWord("char ") && isArray) {
        // A char buffer has the byte cap of every other array.
        ScriptVariable* v = scriptArrayFits(n, 1, 1, name.c_str()) ? scalar(VAR_TEXT) : nullptr;
        if (v != nullptr) {
            // Zero-filled, so the buffer is an ended text before anything is written to it.
            // `count` holds its size in bytes, which later bounds each write.
            v->text = static_cast<char*>(std::calloc(static_cast<size_t>(n), 1));
            v->count = n;
            v->count2 = 0;
        }
        keep(v, INIT_NUMBER);
    }
    return made;
}

void Declaration::numberScalar(ScriptVariable* v, const std::string& name)
{
    // The value is the source text after the first `=` up to the next `;`.
    stream_->readPos = stream_->lineStartPos;
    // The source is read again instead of the cleaned line, because this also brings the stream to
    // the end of the value. The position and the line number must be set back together.
    stream_->lineCounter = stream_->lineStartLine;
    std::string value;
    bool equalSeen = false;
    bool inDouble = false;
    bool inApostrophe = false;
    bool escaped = false;
    while (stream_->readPos < stream_->size) {
        const char c = readStreamChar(stream_);
        // A `;` inside a string or character literal is part of the value.
        const bool literalEscape = escaped;
        // A backslash that is itself escaped escapes nothing, so in '\\' the closing apostrophe
        // still ends the literal.
        escaped = (inDouble || inApostrophe) && !literalEscape && c == '\\';
        if (!literalEscape) {
            if (c == '"' && !inApostrophe) {
                inDouble = !inDouble;
            } else if (c == '\'' && !inDouble) {
                inApostrophe = !inApostrophe;
            } else if (c == ';' && !inDouble && !inApostrophe) {
                // In "int c = ';';" the first semicolon lies inside the literal and is kept; the
                // second ends the value.
                break;
            }
        }
        // The first `=` is dropped and later ones are kept, so "x = a==b" gives the value "a==b".
        if (equalSeen) {
            value += c;
        } else if (c == '=') {
            equalSeen = true;
        }
    }
    value = withoutBlanksOutsideLiterals(ctx_, value);
    // Set before the checks, since the stream is already past the `;` even when the value is
    // refused.
    leaveAfterValue_ = target_.local();
    // Must come before any conversion, as an oversized literal would otherwise wrap or be misread
    // without a message.
    if (!intLiteralsFit(value.c_str())) {
        reportCompileError(INT_LITERAL_RANGE_MESSAGE, value.c_str());
        return;
    }
    if (target_.local()) {
        if (value.empty()) {
            reportCompileError("error in definition...", line_.c_str());
            return;
        }
        const int32_t code = apostropheCode(value);
        if (code >= 0) {
            if (floatLine_) {
                v->floatInit = static_cast<float>(code);
            } else {
                v->intInit = code;
            }
        } else if (isPlainNumber(value)) {
            if (floatLine_) {
                v->floatInit = std::strtof(value.c_str(), nullptr);
            } else {
                std::sscanf(value.c_str(), "%d", &v->intInit);
            }
        } else {
            // Anything but a character or a plain number is left to the function's code: a local
            // "int a = 2*3;" becomes the line a=2*3, while a global is computed below.
            addAssignment(name, value);
        }
        return;
    }
    v->hasInit = 1;
    const int32_t code = apostropheCode(value);
    if (code >= 0) {
        v->intInit = code;
        v->floatInit = static_cast<float>(code);
    } else if (floatLine_) {
        // A text such as "1e3" holds a character isConstFloatText does not know, so strtof reads
        // it, giving 1000.
        v->floatInit = isConstFloatText(value)
                           ? evalConstFloatExpr(nullptr, value.c_str(), 0, static_cast<int32_t>(value.size()))
                           : std::strtof(value.c_str(), nullptr);
    } else {
        v->intInit = constIntValue(value);
    }
}

// Reads the brace list from the source, one value per round, and stores each by the kind of the
// record. A refused value or one too many ends the reading without setting hasInit; elements
// already stored stay.
void Declaration::numberArray(ScriptVariable* v, const std::string& name, int32_t n)
{
    stream_->readPos = stream_->lineStartPos;
    stream_->lineCounter = stream_->lineStartLine;
    skipToChar(stream_, '{');
    if (stream_->readPos >= stream_->size) {
        return;
    }
    readStreamChar(stream_);
    int32_t index = 0;
    bool closed = false;
    while (!closed && stream_->readPos < stream_->size) {
        std::string value;
        while (stream_->readPos < stream_->size) {
            const char c = readStreamChar(stream_);
            if (c == ',' || c == '}') {
                closed = c == '}';
                break;
            }
            // A comment inside the list is skipped up to its line end, or its commas and braces
            // would be taken as part of the list.
            if (c == '#' || (c == '/' && stream_->readPos < stream_->size && stream_->data[stream_->readPos] == '/')) {
                skipToChar(stream_, '\r');
                continue;
            }
            value += c;
        }
        value = withoutBlanks(value);
        // "{}" has no values; without this test its empty text would count as the first element.
        if (value.empty() && closed && index == 0) {
            break;
        }
        if (!intLiteralsFit(value.c_str())) {
            reportCompileError(INT_LITERAL_RANGE_MESSAGE, value.c_str());
            return;
        }
        // Tested before the store, which keeps the int and float writes below inside their n
        // elements.
        if (index >= n) {
            reportLineError("wrong sized array", name.c_str());
            return;
        }
        const int32_t code = apostropheCode(value);
        float f = 0.0f;
        int32_t i = 0;
        bool stored = true;
        if (code >= 0) {
            f = static_cast<float>(code);
            i = code;
        } else if (target_.local()) {
            if (isPlainNumber(value)) {
                f = std::strtof(value.c_str(), nullptr);
                std::sscanf(value.c_str(), "%d", &i);
            } else {
                // A local element that is not a plain number becomes a line such as a[2]=x+1, and
                // nothing is stored for it here. It still counts towards the number of values.
                addAssignment(name + "[" + std::to_string(index) + "]", value);
                stored = false;
            }
        } else if (value.find_first_of("+-*/") != std::string::npos && isConstFloatText(value)) {
            f = evalConstFloatExpr(nullptr, value.c_str(), 0, static_cast<int32_t>(value.size()));
            // An int element takes the int value, not the float one cut down (exact beyond 2^24).
            i = isConstIntExprText(value.c_str()) ? constIntValue(value) : scriptFloatToInt(f);
        } else {
            f = std::strtof(value.c_str(), nullptr);
            std::sscanf(value.c_str(), "%d", &i);
        }
        if (stored) {
            if (v->kind == VAR_FLOAT_ARRAY) {
                v->floatData[index] = f;
            } else if (v->kind == VAR_INT_ARRAY) {
                v->intData[index] = i;
            } else if (v->kind == VAR_TEXT && v->text != nullptr && index < v->count) {
                // A char buffer keeps the low byte of the number.
                v->text[index] = static_cast<char>(i);
            }
        }
        ++index;
    }
    if (target_.local()) {
        // A local list must have exactly n values. A global one may have fewer, and its remaining
        // elements keep what they held.
        if (index != n) {
            reportCompileError("number of data do not match definition...", line_.c_str());
            return;
        }
        if (v->kind == VAR_INT_ARRAY || v->kind == VAR_FLOAT_ARRAY) {
            // Elements are 4 bytes for both kinds, so 3 values make 12 bytes. The record gets its
            // own copy of the starting values, and `elements` holds that copy's size in bytes, not
            // a number of values.
            const size_t bytes = static_cast<size_t>(index) * 4;
            v->initData = std::malloc(bytes > 0 ? bytes : 4);
            std::memcpy(v->initData, v->kind == VAR_INT_ARRAY ? static_cast<void*>(v->intData) : static_cast<void*>(v->floatData),
                        bytes);
            v->elements = static_cast<int32_t>(bytes);
        }
    }
    v->hasInit = 1;
}

// `floats` is 3 for a vector and 2 for a pixel. With braces the numbers go straight into the
// record; without them a local gets an assignment and a global's record is left unchanged.
void Declaration::structInit(ScriptVariable* v, const std::string& name, int32_t floats, bool isArray)
{
    if (isArray) {
        return;
    }
    if (indexOutsideLiterals(line_, '{') >= 0) {
        stream_->readPos = stream_->lineStartPos;
        stream_->lineCounter = stream_->lineStartLine;
        // The brace text is copied into a fixed buffer, and readDelimitedText is given its size.
        char inside[DECLARATION_LINE_SIZE];
        inside[0] = '\0';
        readDelimitedText(stream_, '{', '}', inside, DECLARATION_LINE_SIZE);
        const float* values = floats == 3 ? parseFloatTriple(ctx_, inside) : parseFloatPair(ctx_, inside);
        // `count` is compared in bytes: at least 12 for three floats and 8 for two, or nothing is
        // written.
        if (v->floatData != nullptr && v->count >= floats * 4) {
            for (int32_t k = 0; k < floats; ++k) {
                v->floatData[k] = values[k];
            }
        }
        v->hasInit = 1;
        return;
    }
    if (target_.local()) {
        const int32_t equal = indexOutsideLiterals(line_, '=');
        // single() has already returned when there is no `=`, so `equal` is a valid position here.
        std::string value = line_.substr(static_cast<size_t>(equal) + 1);
        const int32_t semicolon = indexOutsideLiterals(value, ';');
        if (semicolon >= 0) {
            value.resize(static_cast<size_t>(semicolon));
        }
        addAssignment(name, withoutBlanksOutsideLiterals(ctx_, value));
    }
}

// `char name[N] = "text";` reads as the text in the N-byte buffer, as in C.
void Declaration::charBufferText(const std::vector<ScriptVariable*>& made)
{
    const char* literal = extractQuotedText(ctx_, line_.c_str() + indexOutsideLiterals(line_, '='));
    for (ScriptVariable* v : made) {
        if (v->kind != VAR_TEXT || v->text == nullptr || literal == nullptr) {
            continue;
        }
        const size_t length = std::strlen(literal);
        // The ending zero needs room too: "abc" takes 4 bytes and is refused for a buffer of 3.
        // Shorter text leaves the zeros after it in place.
        if (length + 1 > static_cast<size_t>(v->count)) {
            lineError(CHAR_TEXT_ERROR, line_.c_str());
            return;
        }
        std::memcpy(v->text, literal, length + 1);
        v->hasInit = 1;
    }
}

// Handles a statement with one variable. The record is created before the `;` and the value are
// checked, so a statement reported for either of these still leaves its variable declared.
void Declaration::single()
{
    int32_t n = 1;
    int32_t m = 1;
    bool isArray = false;
    if (!readBounds(line_, n, m, isArray)) {
        return;
    }
    // The name: the last word before the first `[`, `=` or `;`.
    std::string head = line_;
    const int32_t bracket = isArray ? indexOutsideLiterals(head, '[') : -1;
    const int32_t equal = indexOutsideLiterals(head, '=');
    const int32_t semicolon = indexOutsideLiterals(head, ';');
    // An array's name ends at its bracket, any other at the `=`, or at the `;` when there is no
    // value. Since `bracket` is set only for arrays, "int a = b[1];" is cut at the `=`.
    const int32_t cut = bracket >= 0 ? bracket : equal >= 0 ? equal : semicolon;
    if (cut >= 0) {
        head.resize(static_cast<size_t>(cut));
    }
    // Without this trim the blank in "int a =" would be the last separator, and the name would
    // come out empty.
    while (!head.empty() && (head.back() == ' ' || head.back() == '\t')) {
        head.pop_back();
    }
    // The star is a separator as well, so "char *s" gives "s".
    const size_t start = head.find_last_of(" *\t");
    const std::string name = withoutBlanks(start == std::string::npos ? head : head.substr(start + 1));
    if (redefined(name) || (target_.local() && name.empty())) {
        return;
    }
    bool stop = false;
    const std::vector<ScriptVariable*> made = declare(name, isArray, n, m, stop);
    if (stop) {
        return;
    }
    if (equal < 0) {
        if (srcCountChar(ctx_, line_.c_str(), '[') != srcCountChar(ctx_, line_.c_str(), ']')) {
            reportLineError("missing or failed hooks...", line_.c_str());
        } else if (semicolon < 0) {
            reportLineError("missing semicolon...", line_.c_str());
        }
        return;
    }
    if (semicolon < 0) {
        reportLineError("missing semicolon...", line_.c_str());
        return;
    }
    if (isArray && initClass_ != INIT_TEXT) {
        const ArrayValues values = arrayValuesOf(line_);
        // Text is accepted for char buffers, which declare() marks INIT_NUMBER; charBufferText
        // skips records of other kinds.
        if (values == ARRAY_VALUES_TEXT && initClass_ == INIT_NUMBER) {
            charBufferText(made);
            return;
        }
        if (values != ARRAY_VALUES_BRACES) {
            lineError(ARRAY_VALUES_ERROR, line_.c_str());
            return;
        }
    }
    for (ScriptVariable* v : made) {
        switch (initClass_) {
        case INIT_TEXT:
            if (v->kind == VAR_TEXT) {
                const char* literal = extractQuotedText(ctx_, line_.c_str());
                if (literal == nullptr) {
                    reportLineError("problem in initialisation...", "");
                    break;
                }
                const size_t length = std::strlen(literal);
                // A count above 0 marks a text block the record already owns. It is released
                // before the new copy replaces it, and the new count includes the ending zero.
                if (v->count > 0) {
                    std::free(v->text);
                }
                v->text = static_cast<char*>(std::malloc(length + 1));
                std::memcpy(v->text, literal, length + 1);
                v->count = static_cast<int32_t>(length + 1);
                v->hasInit = 1;
            }
            break;
        case INIT_NUMBER:
            if (isArray) {
                numberArray(v, name, n);
            } else if (v->kind == VAR_INT || v->kind == VAR_FLOAT) {
                numberScalar(v, name);
            }
            break;
        case INIT_VECTOR:
            structInit(v, name, 3, isArray);
            break;
        case INIT_PIXEL:
            structInit(v, name, 2, isArray);
            break;
        default:
            break;
        }
    }
}

// Handles several variables of one type. A bad name or bound skips that item and goes on with the
// next, while a pointer type or a value that cannot be used ends the whole statement. Items
// declared before that stay.
void Declaration::list()
{
    std::string body = line_;
    const int32_t semicolon = indexOutsideLiterals(body, ';');
    if (semicolon >= 0) {
        body.resize(static_cast<size_t>(semicolon));
    }
    const std::vector<std::string> items = splitDeclarationItems(body);
    for (const std::string& item : items) {
        const size_t equal = item.find('=');
        std::string head = equal != std::string::npos ? item.substr(0, equal) : item;
        const size_t bracketAt = head.find('[');
        // Keeps only the brackets, as in "[2][3]", so each item has bounds of its own.
        const std::string shape = bracketAt != std::string::npos ? head.substr(bracketAt) : "";
        if (bracketAt != std::string::npos) {
            head.resize(bracketAt);
        }
        while (!head.empty() && (head.back() == ' ' || head.back() == '\t' || head.back() == '\r')) {
            head.pop_back();
        }
        const size_t start = head.find_last_of(" *\t");
        const std::string name = withoutBlanks(start == std::string::npos ? head : head.substr(start + 1));
        if (redefined(name) || (target_.local() && name.empty())) {
            continue;
        }
        int32_t n = 1;
        int32_t m = 1;
        bool isArray = false;
        if (!shape.empty() && !readBounds(shape, n, m, isArray)) {
            continue;
        }
        bool stop = false;
        const std::vector<ScriptVariable*> made = declare(name, isArray, n, m, stop);
        // The type is shared by the whole statement, so an unsupported one would fail for each
        // further item too.
        if (stop) {
            return;
        }
        if (equal == std::string::npos) {
            continue;
        }
        if (isArray && arrayValuesOf(item) != ARRAY_VALUES_BRACES) {
            lineError(ARRAY_VALUES_ERROR, line_.c_str());
            continue;
        }
        const std::string value = withoutBlanks(item.substr(equal + 1));
        if (!intLiteralsFit(value.c_str())) {
            reportCompileError(INT_LITERAL_RANGE_MESSAGE, value.c_str());
            return;
        }
        const bool intLine = hasWord("int ");
        // In a list, initial values are accepted for int and float alone.
        if (!floatLine_ && !intLine) {
            reportCompileError("impossible initialisation of variable", item.c_str());
            return;
        }
        for (ScriptVariable* v : made) {
            const int32_t code = apostropheCode(value);
            const bool scalar = v->kind == VAR_INT || v->kind == VAR_FLOAT;
            // Unlike in numberScalar(), a constant expression counts as constant for locals too:
            // "2*3" is stored as 6 at once, while "a+1" becomes an assignment.
            const bool constantText = code >= 0 || isPlainNumber(value) ||
                                      (v->kind == VAR_FLOAT ? isConstFloatText(value)
                                                            : isConstIntExprText(value.c_str()));
            if (target_.local() && scalar && !constantText) {
                // Computed on each call, as the same value declared alone is.
                addAssignment(name, withoutBlanksOutsideLiterals(ctx_, item.substr(equal + 1)));
                continue;
            }
            // A constant expression is computed, not read up to its first operator.
            const bool constant = code < 0 && !isPlainNumber(value);
            if (floatLine_ && v->kind == VAR_FLOAT) {
                if (code >= 0) {
                    v->floatInit = static_cast<float>(code);
                } else if (constant && isConstFloatText(value)) {
                    v->floatInit = evalConstFloatExpr(nullptr, value.c_str(), 0, static_cast<int32_t>(value.size()));
                } else {
                    v->floatInit = std::strtof(value.c_str(), nullptr);
                }
            } else if (v->kind == VAR_INT) {
                if (code >= 0) {
                    v->intInit = code;
                } else {
                    v->intInit = constIntValue(value);
                }
            }
            // A local's scalar value is kept without hasInit, as numberScalar() does.
            if (!target_.local()) {
                v->hasInit = 1;
            }
        }
    }
    // Checked once for the statement, after the loop, so the items are already declared when a
    // message appears.
    if (srcCountChar(ctx_, line_.c_str(), '[') != srcCountChar(ctx_, line_.c_str(), ']')) {
        reportLineError("missing or failed hooks...", line_.c_str());
    } else if (semicolon < 0) {
        reportLineError("missing semicolon...", line_.c_str());
    }
}

// Expects lineStartPos and lineStartLine to mark the statement's beginning; the initialisers
// return to the same place. It ends with the stream past the statement.
void Declaration::run()
{
    stream_->readPos = stream_->lineStartPos;
    stream_->lineCounter = stream_->lineStartLine;
    char raw[DECLARATION_LINE_SIZE];
    raw[0] = '\0';
    int32_t end = stream_->readPos;
    // The line's real length is measured in the source, because the copy in `raw` is limited to
    // the buffer and could not show that something was cut.
    while (end < stream_->size && stream_->data[end] != '\r') {
        ++end;
    }
    readSourceLine(stream_, raw, DECLARATION_LINE_SIZE);
    if (end - stream_->lineStartPos > DECLARATION_LINE_SIZE - 1) {
        // Longer than the declaration buffer: refused rather than read cut.
        static_assert(DECLARATION_LINE_SIZE == 512, "DECLARATION_LIMIT_MESSAGE names the limit");
        raw[128] = '\0';  // the start is enough to find it; the message keeps its end
        reportLineError(DECLARATION_LIMIT_MESSAGE, raw);
        return;
    }
    if (withoutBlanks(raw).empty()) {
        return;
    }
    line_ = cleanLine(raw);
    if (indexOutsideLiterals(line_, ';') < 0) {
        const int32_t bracket = indexOutsideLiterals(line_, '[');
        const int32_t equal = indexOutsideLiterals(line_, '=');
        // Marks a statement whose bracket comes before any `=`, so a bracket inside the value does
        // not count as an array.
        const int32_t arrayMode = bracket >= 0 && (equal < 0 || bracket < equal) ? 1 : 0;
        char* gathered = readInitialiserStatement(ctx_, stream_, arrayMode);
        if (gathered == nullptr) {
            if (!target_.local()) {
                return;
            }
            // A lone `;` gives an empty name, which single() drops for locals, so nothing is
            // declared.
            line_.assign(1, ';');
        } else {
            line_ = gathered;
            // The gathered text belongs to this method once returned; line_ holds its own copy.
            std::free(gathered);
            skipRestOfLine(stream_);
        }
    }
    // Remembered because the initialisers may rewind the stream and stop elsewhere.
    const int32_t statementEnd = stream_->readPos;
    const int32_t statementEndLine = stream_->lineCounter;
    if (splitDeclarationItems(line_).size() > 1) {
        list();
    } else {
        single();
    }
    if (leaveAfterValue_) {
        return;  // the stream stands after the initialiser's `;`
    }
    if (stream_->readPos != statementEnd) {
        skipRestOfLine(stream_);
        // An initialiser can stop before the statement's last line. Going back to the remembered
        // end, position and line number together, keeps the remainder from being compiled as a new
        // statement.
        if (stream_->readPos < statementEnd) {
            stream_->readPos = statementEnd;
            stream_->lineCounter = statementEndLine;
        }
    }
}

}  // namespace

bool isConstIntExprText(const char* text)
{
    const size_t length = std::strlen(text);
    if (length == 0) {
        return false;
    }
    // Parentheses count as operands here, so "(1+2)*3" passes; whether they pair up is not tested.
    auto operand = [](char c) { return (c >= '0' && c <= '9') || c == '(' || c == ')'; };
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (operand(c)) {
            continue;
        }
        if (std::strchr("-+/*", c) == nullptr) {
            return false;
        }
        // The first and last characters have no neighbour on one side and are not tested, which
        // lets the leading minus of "-5" through.
        if (i == 0 || i + 1 >= length) {
            continue;
        }
        // Operators stand between operands; a sign may follow one (2*-3).
        auto isSign = [](char s) { return s == '-' || s == '+'; };
        const bool afterOperand = operand(text[i - 1]);
        const bool sign = !afterOperand && isSign(c) && i >= 2 && operand(text[i - 2]);
        const bool beforeOperand =
            operand(text[i + 1]) || (afterOperand && isSign(text[i + 1]) && i + 2 < length && operand(text[i + 2]));
        if (!((afterOperand || sign) && beforeOperand)) {
            return false;
        }
    }
    return true;
}

void compileLocalDeclaration(TextScratch* ctx, SourceStream* stream, CompiledFunction* function)
{
    Target target;
    target.function = function;
    Declaration(ctx, stream, target).run();
}

void compileGlobalDeclaration(TextScratch* ctx, SourceStream* stream, ScriptProgram* program)
{
    Target target;
    target.program = program;
    Declaration(ctx, stream, target).run();
}

// Counts bracket groups that follow each other directly, starting at the first one: "a[2][3]"
// gives 2, "a[2] = b[1]" gives 1. A null text gives 0.
int32_t arrayBoundGroups(const char* text)
{
    const char* at = text != nullptr ? std::strchr(text, '[') : nullptr;
    int32_t groups = 0;
    while (at != nullptr && *at == '[') {
        int32_t depth = 0;
        for (; *at != '\0'; ++at) {
            // The depth keeps a nested index inside its group, so "[b[1]]" is one.
            depth += *at == '[' ? 1 : *at == ']' ? -1 : 0;
            if (depth == 0) {
                break;
            }
        }
        // A group that never closes is not counted and ends the scan.
        if (*at == '\0') {
            break;
        }
        ++groups;
        ++at;
        // Blanks may stand between groups, as in "[2] [3]".
        while (*at == ' ' || *at == '\t') {
            ++at;
        }
    }
    return groups;
}
