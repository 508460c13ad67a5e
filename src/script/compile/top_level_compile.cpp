/*
 * Compiles a script's text outside function bodies in one forward walk. run() skips to the line
 * with the opening brace, then picks a step for each following line by what the line contains.
 * Struct and function steps consume further lines of the same stream, while includes and defines
 * rewrite the text still to be read, so order in the source matters. The stream's lineStartPos and
 * lineStartLine mark the current line so that a step can go back to it. A step that returns false
 * stops the walk; other errors are recorded and the walk goes on.
 */
#include "script/compile/top_level_compile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "script/compile/compile_errors.h"
#include "script/compile/const_expr.h"
#include "script/compile/declarations.h"
#include "script/compile/dollars_to_quotes.h"
#include "script/compile/function_body.h"
#include "script/compile/program_completion.h"
#include "script/compile/source_stream.h"
#include "script/compile/source_substitution.h"
#include "script/compile/struct_type.h"
#include "script/compile/text_scanners.h"
#include "script/owned_text.h"
#include "script/script_program.h"
#include "script/script_records.h"

IncludeReaderHook includeReaderHook = nullptr;

namespace {

// True when the line starting at `start` holds more than `limit` characters before its end.
bool lineLongerThan(const SourceStream* stream, int32_t start, int32_t limit)
{
    int32_t end = start;
    // The scan stops one character past the limit: with limit 255, a line of 300 characters ends
    // it at 256, which is over, and a line of exactly 255 stops at its CR and is not.
    while (end < stream->size && stream->data[end] != '\r' && end - start <= limit) {
        ++end;
    }
    return end - start > limit;
}

// Counts the terminating NUL, which is why run() tests for lines longer than TOP_LINE_SIZE - 1.
constexpr int32_t TOP_LINE_SIZE = SCRIPT_SOURCE_LINE_SIZE;
constexpr const char* MAIN_CODE = "main code";
constexpr const char* INCLUDE_ERROR = "Error include file";
constexpr const char* TOO_MANY_STRUCTS = "too many structures...";
constexpr const char* TOO_MANY_DEFINES = "too many defines...";

bool isBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// An include file's text as the stream holds text: a leading line end, every line end (LF, CR LF
// or CR) as CR LF, and `$` outside quoted stretches as a double quote.
std::string includeStreamText(const char* file)
{
    std::string text(file);
    // Edits the copy in place; its size is not taken again, so the replacement has to be one
    // character for one.
    dollarsToQuotes(text.data());
    // The text takes the place of the directive inside a line, so this break lets the file's first
    // line start on its own.
    std::string out = "\r\n";
    out.reserve(text.size() + 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF is one line end, so its LF is skipped here; a lone CR or a lone LF each give
            // one too.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            out += "\r\n";
            continue;
        }
        out += c;
    }
    return out;
}

// State of one pass. The program and the stream are borrowed, and the scratch is the program's
// own, so both must outlive the object.
class TopLevel {
public:
    TopLevel(ScriptProgram* program, SourceStream* stream)
        : program_(program), stream_(stream), ctx_(&program->scratch)
    {
    }
    bool run();

private:
    void includeStep(const char* line);
    void defineStep(const char* line, const char* keyword, const char* message, bool classForms);
    // False from this step or from functionStep ends the pass at once. True only lets the walk go
    // on; an error may have been recorded.
    bool structStep(const char* line, bool cut);
    bool functionStep(const char* line);
    void setUpFunction(CompiledFunction* function, int32_t returnType, bool parallel);

    ScriptProgram* program_;
    SourceStream* stream_;
    TextScratch* ctx_;
    // Counts files read over the whole pass, not nesting depth, and never goes down. A file that
    // includes itself puts its directive back ahead of the walk each time, and this count ends
    // that.
    int32_t includes_ = 0;
};

void TopLevel::includeStep(const char* line)
{
    const char* quoted = extractQuotedText(ctx_, line);
    const std::string name = quoted != nullptr ? quoted : "";
    std::string file;
    bool read = false;
    // No quoted name, a spent limit, an unset hook and a failed read all end in the same error
    // below.
    if (quoted != nullptr && includes_ < INCLUDE_LIMIT && includeReaderHook != nullptr) {
        std::string buffer(static_cast<size_t>(INCLUDE_TEXT_SIZE), '\0');
        if (includeReaderHook(name.c_str(), buffer.data(), INCLUDE_TEXT_SIZE)) {
            // Forces an end in the last byte, so building the string stays inside the buffer even
            // if the hook filled it completely.
            buffer[INCLUDE_TEXT_SIZE - 1] = '\0';
            file = includeStreamText(buffer.c_str());
            read = true;
        }
    }
    if (!read) {
        reportCompileError(INCLUDE_ERROR, name.c_str());
        return;
    }
    ++includes_;
    // Kept for the failure case, where the walk must resume after the directive instead of reading
    // it again.
    const int32_t afterPos = stream_->readPos;
    const int32_t afterLine = stream_->lineCounter;
    // Goes back to the directive's start so that the substitution meets the directive itself. On
    // success the position is not moved forward again, and the walk reads the file's text next.
    stream_->lineCounter = stream_->lineStartLine;
    stream_->readPos = stream_->lineStartPos;
    if (substituteInSource(stream_, line, file.c_str(), false) != -1) {
        // The rest of the text could not be rewritten: the include has no effect.
        stream_->readPos = afterPos;
        stream_->lineCounter = afterLine;
    }
}

void TopLevel::defineStep(const char* line, const char* keyword, const char* message, bool classForms)
{
    // The caller has already found the keyword in the line, so strstr does not return null here.
    const char* at = std::strstr(line, keyword) + std::strlen(keyword);
    if (!isBlankOrTab(*at)) {
        reportCompileError(message, "");
        return;
    }
    while (isBlankOrTab(*at)) {
        ++at;
    }
    const char* nameEnd = at;
    // The name ends at the first blank or tab and the value is the rest of the line: "#define SIZE
    // 4 + 2" gives "SIZE" and "4 + 2".
    while (*nameEnd != '\0' && !isBlankOrTab(*nameEnd)) {
        ++nameEnd;
    }
    const std::string name(at, static_cast<size_t>(nameEnd - at));
    std::string value;
    if (*nameEnd == '\0') {
        // A name with nothing after it is reported, but the step continues with an empty value.
        reportCompileError(message, "");
    } else {
        while (isBlankOrTab(*nameEnd)) {
            ++nameEnd;
        }
        value = nameEnd;
    }
    // Keeps an empty search text away from the substitution.
    if (name.empty()) {
        return;
    }
    // Uses are replaced in the source text itself, so function bodies compiled later meet the
    // value and not the name.
    const int32_t unrewritten = substituteInSource(stream_, name.c_str(), value.c_str(), classForms);
    if (classForms && unrewritten >= 0) {
        int32_t lineFeeds = 0;
        for (int32_t i = stream_->readPos; i < unrewritten && i < stream_->size; ++i) {
            lineFeeds += stream_->data[i] == '\n' ? 1 : 0;
        }
        setCompileErrorLine(compileErrorLine() + 1 + lineFeeds);
        setCompileErrorFunction("");
        const std::string text = "Class " + name + " is not translated";
        reportCompileError("error in class use", text.c_str());
    }
    // The limit concerns the record only; the text has been rewritten by now.
    if (program_->defineCount >= SCRIPT_DEFINE_LIMIT) {
        reportCompileError(TOO_MANY_DEFINES, name.c_str());
        return;
    }
    DefineEntry* entry = new DefineEntry{};
    // The record's fields cut long texts to their size, while the substitution above used the full
    // strings.
    std::snprintf(entry->name, sizeof entry->name, "%s", name.c_str());
    std::snprintf(entry->value, sizeof entry->value, "%s", value.c_str());
    // Must use the same index as the entry, so it is written before defineCount moves on.
    program_->defineIsClass[program_->defineCount] = classForms ? 1 : 0;
    program_->defines[program_->defineCount++] = entry;
}

bool TopLevel::structStep(const char* line, bool cut)
{
    // A type definition: no `;` on the line, or a `{` on it (the whole type on one line). A line cut
    // before its `;` is a declaration past the line limit, not a type.
    if (cut && srcIndexOutsideQuotes(ctx_, line, ';') < 0 && srcIndexOutsideQuotes(ctx_, line, '{') < 0) {
        reportLineError(LINE_LIMIT_MESSAGE, line);
        return false;
    }
    // "struct P" and "struct P { int x; }" are types and are handled here; "struct P a;" is a
    // variable and goes on below.
    if (srcIndexOutsideQuotes(ctx_, line, ';') < 0 || srcIndexOutsideQuotes(ctx_, line, '{') >= 0) {
        std::string stripped = line;
        srcStripBlanks(ctx_, stripped.data());
        stripped.resize(std::strlen(stripped.c_str()));
        // Skips the six letters of "struct": "struct P {" is stripped to "structP{", which leaves
        // "P{" and, after the cut at the brace, "P".
        std::string name = stripped.size() > 6 ? stripped.substr(6) : "";
        const size_t brace = name.find('{');
        if (brace != std::string::npos) {
            name.resize(brace);
            // The opening brace stands on this line: the type compiler starts from it.
            stream_->readPos = stream_->lineStartPos;
            stream_->lineCounter = stream_->lineStartLine;
        }
        if (program_->structTypeCount >= SCRIPT_STRUCT_TYPE_LIMIT) {
            reportLineError(TOO_MANY_STRUCTS, line);
            // The surplus type is still compiled, into a throwaway record, so that the stream
            // moves past its body and the members are not read as top-level lines.
            StructType discarded;
            initStructType(&discarded);
            compileStructType(&discarded, name.c_str(), stream_, program_);
            releaseStructType(&discarded);
            return true;
        }
        StructType* type = nextStructTypeRecord(program_);
        // The record is filled in place and counted only on success, so a failed type stays
        // outside the counted range.
        if (compileStructType(type, name.c_str(), stream_, program_)) {
            program_->structTypeCount += 1;
        }
        return true;
    }
    // struct Type name; struct Type name[n]; struct Type name[n][m];
    const char* lastSemicolon = std::strrchr(line, ';');
    // A semicolon exists here, since lines without one returned above. The walk back from it stops
    // at a blank or `=`, so "struct P a[4];" gives the start of "a[4];".
    int32_t start = static_cast<int32_t>(lastSemicolon - line) - 1;
    while (start >= 0 && line[start] != ' ' && line[start] != '=') {
        --start;
    }
    ++start;
    // The first semicolon after the start ends the name, so "a;;" still gives "a".
    const char* firstSemicolon = std::strchr(line + start, ';');
    std::string variable(line + start, static_cast<size_t>(firstSemicolon - (line + start)));
    // Defaults of a plain variable: one element, and no second bound, which selects the
    // one-dimensional form below.
    int32_t n = 1;
    int32_t m = 0;
    if (arrayBoundGroups(variable.c_str()) > 2) {
        reportLineError(ARRAY_INDICES_MESSAGE, line);
        return false;
    }
    if (variable.find('[') != std::string::npos) {
        const char* first = srcInsideBrackets(ctx_, variable.c_str());
        // Copied before the second lookup works with the same scratch.
        const std::string t = first != nullptr ? first : "";
        const char* second = srcInsideSecondBrackets(ctx_, variable.c_str());
        // A bound that is not a constant expression counts as 0. "a[4]" gives n 4 and m 0,
        // "a[4][3]" gives 4 and 3, and "a[k]" gives 0 and 0 and is refused.
        n = isConstIntExprText(t.c_str()) ? evalConstIntExpr(nullptr, t.c_str(), 0, static_cast<int32_t>(t.size())) : 0;
        if (second != nullptr) {
            m = isConstIntExprText(second) ? evalConstIntExpr(nullptr, second, 0, static_cast<int32_t>(std::strlen(second)))
                                           : 0;
        }
        if (m < 1 && n < 1) {
            reportLineError("error defining struct array...", line);
            return false;
        }
        variable.resize(variable.find('['));
    }
    for (int32_t i = 0; i < program_->globalCount; ++i) {
        if (program_->globals[i].name != nullptr && variable == program_->globals[i].name) {
            reportCompileError("redefinition of global variable", variable.c_str());
            return false;
        }
    }
    std::string before(line, static_cast<size_t>(start));
    while (!before.empty() && (before.back() == ' ' || before.back() == '\t')) {
        before.pop_back();
    }
    // The type is the last word before the variable: "struct P a[4];" leaves "struct P", hence
    // "P".
    const size_t typeStart = before.find_last_of(" \t");
    const std::string type = typeStart == std::string::npos ? before : before.substr(typeStart + 1);
    if (m >= 1) {
        addGlobalStructArray2D(program_, variable.c_str(), type.c_str(), n, m);
    } else {
        addGlobalStructVariable(program_, variable.c_str(), type.c_str(), n);
    }
    return true;
}

// Must run before the body is compiled. The struct count is shared by address and follows later
// types, while the global count is a copy taken at the header.
void TopLevel::setUpFunction(CompiledFunction* function, int32_t returnType, bool parallel)
{
    function->returnType = returnType;
    function->headerLine = compileErrorLine();
    function->structTypes = program_->structTypes;
    function->structTypeCount = &program_->structTypeCount;
    function->globals = program_->globals;
    function->globalCount = program_->globalCount;
    function->program = program_;
    function->parallel = parallel ? 1 : 0;
    // The function works in the program's scratch buffers instead of its own.
    borrowScratchBuffers(&function->scratch, &program_->scratch);
}

bool TopLevel::functionStep(const char* fullLine)
{
    // A body on the header's line is compiled with the body: the header ends at its brace.
    std::string headerLine(fullLine);
    const int32_t brace = srcIndexOutsideQuotes(ctx_, fullLine, '{');
    if (brace >= 0) {
        headerLine.resize(static_cast<size_t>(brace));
    }
    const char* line = headerLine.c_str();
    const int32_t start = srcNameBefore(ctx_, line, '(');
    // Type words count only left of the name, so in "void f(int a)" the parameter's int does not
    // change the return type.
    const std::string before(line, static_cast<size_t>(start > 0 ? start : 0));
    int32_t returnType = RETURN_VOID;
    if (srcContainsWord(ctx_, before.c_str(), "int")) {
        returnType = RETURN_INT;
    }
    if (srcContainsWord(ctx_, before.c_str(), "float")) {
        returnType = RETURN_FLOAT;
    }
    const bool parallel = srcContainsWord(ctx_, before.c_str(), "parallel");
    // RETURN_VOID is also the starting value, so void has to be written out: "f()" is an error,
    // while "parallel f()" passes.
    if (!srcContainsWord(ctx_, before.c_str(), "void") && returnType == RETURN_VOID && !parallel) {
        reportCompileError("error definition function...", line);
        return true;
    }
    std::string name(line + start);
    name.resize(name.find('('));

    CompiledFunction** slot = nullptr;
    // These three names live in their own slots of the program and not in its function list, so
    // the duplicate check below does not see them.
    if (name == "LOOP") {
        slot = &program_->loopFn;
    } else if (name == "OPEN") {
        slot = &program_->openFn;
    } else if (name == "CLOSE") {
        slot = &program_->closeFn;
    }
    if (slot != nullptr) {
        // A second definition replaces the first one, which is freed here, without an error.
        if (*slot != nullptr) {
            deleteCompiledFunction(*slot);
        }
        CompiledFunction* function = new CompiledFunction;
        createCompiledFunction(function);
        function->name = copyText(name.c_str());
        *slot = function;
        setUpFunction(function, returnType, parallel);
        // The slot is already filled, so a function whose body fails still belongs to the program.
        // Null means that text between the parentheses is not used as parameters.
        const bool ok = compileFunctionBody(function, stream_, nullptr);
        // Later messages belong to top-level lines again, not to the function just compiled.
        setCompileErrorFunction(MAIN_CODE);
        return ok;
    }

    const char* header = srcHeaderParameters(ctx_, line);
    // Null marks a malformed header and differs from the empty text of "()". The step still goes
    // on, so the body is consumed from the stream.
    const bool hasParameters = header != nullptr;
    const std::string parameters = hasParameters ? header : "";
    if (!hasParameters) {
        reportLineError("error function definition...", line);
    }
    std::string normalised = line;
    srcNormalise(ctx_, normalised.data());
    // The edit in place can move the NUL, so the string's size is set to match it.
    normalised.resize(std::strlen(normalised.c_str()));
    // Blanks may have shifted, so the index found in the raw line does not fit the normalised one.
    const int32_t again = srcNameBefore(ctx_, normalised.c_str(), '(');
    name = normalised.substr(static_cast<size_t>(again > 0 ? again : 0));
    name.resize(name.find('('));
    for (CompiledFunction* f = program_->functions; f != nullptr; f = f->next) {
        if (f->name != nullptr && name == f->name) {
            // A duplicate is reported but still appended and compiled, which takes the stream past
            // its body.
            reportLineError("function already defined...", name.c_str());
            break;
        }
    }
    CompiledFunction* function = appendScriptFunction(program_, name.c_str());
    setUpFunction(function, returnType, parallel);
    if (parallel && !parameters.empty()) {
        reportLineError("parallels can not have parameters...", line);
    }
    const bool ok = compileFunctionBody(function, stream_, hasParameters && !parallel ? parameters.c_str() : nullptr);
    setCompileErrorFunction(MAIN_CODE);
    return ok;
}

bool TopLevel::run()
{
    freeScratchTexts(ctx_);
    // An early return below leaves the table with the program, and this test lets a later run use
    // it again.
    if (program_->lineTable == nullptr) {
        program_->lineTable = makeLineTable();
    }
    char last[TOP_LINE_SIZE];
    last[0] = '\0';
    // Text before the first line with an opening brace is read but not acted on, directives
    // included.
    while (!sourceStreamAtEnd(stream_)) {
        readSourceLine(stream_, last, TOP_LINE_SIZE);
        if (srcHasOpenBrace(ctx_, last)) {
            break;
        }
    }
    // `last` decides when the program ends. Steps that consume their own closing brace empty it,
    // or the first one-line function would end the walk.
    while (!sourceStreamAtEnd(stream_) && !srcHasCloseBrace(ctx_, last)) {
        // Taken before the read, because steps use these marks to go back to the start of this
        // line.
        stream_->lineStartPos = stream_->readPos;
        stream_->lineStartLine = stream_->lineCounter;
        char line[TOP_LINE_SIZE];
        line[0] = '\0';
        readSourceLine(stream_, line, TOP_LINE_SIZE);
        // Measured in the stream, since a full buffer does not show whether the line went on.
        bool cut = lineLongerThan(stream_, stream_->lineStartPos, TOP_LINE_SIZE - 1);
        const bool directive = std::strstr(line, "#define") != nullptr || std::strstr(line, "#class") != nullptr ||
                               std::strstr(line, "#include") != nullptr;
        if (!directive) {
            // Outside directives, an unquoted `#` starts a comment: "int a; # count" is handled as
            // "int a; ".
            const int32_t hash = srcIndexOutsideQuotes(ctx_, line, '#');
            if (hash >= 0) {
                line[hash] = '\0';
                cut = false;  // only the comment was cut
            }
        }
        const int32_t slash = srcIndexOutsideQuotes(ctx_, line, '/');
        if (slash >= 0 && line[slash + 1] == '/') {
            line[slash] = '\0';
            cut = cut && directive;
        }
        // A declaration reads its whole line again itself (up to its own limit) and checks it there.
        const bool cutDeclaration =
            cut && !directive && isDeclarationLine(line) && srcIndexOutsideQuotes(ctx_, line, '(') < 0;
        // Copied after comments are removed, so a closing brace inside a comment does not end the
        // program.
        std::memcpy(last, line, sizeof line);
        // The counter has already passed the line just read, hence the minus one.
        setCompileErrorLine(stream_->lineCounter - 1);
        if (line[0] != '\0' && !cutDeclaration) {
            const int32_t balance = srcCheckBalance(ctx_, line);
            if (balance != 0) {
                static_assert(SCRIPT_SOURCE_LINE_SIZE == 256, "LINE_LIMIT_MESSAGE names the limit");
                static const char* const messages[4] = {"hooks missing ???", "quote missing ???", "apostrophe missing ???",
                                                        "bracket missing ???"};
                // A line cut at the limit is reported as too long, not as what the cut left open.
                reportCompileError(cut && !directive ? LINE_LIMIT_MESSAGE : messages[-balance - 1], "");
                return false;
            }
        }
        // Directives are tested before all other forms, because a value may look like one of them:
        // "#define SUM (1 + 2)" holds a parenthesis and would pass for a function header.
        if (cut && (std::strstr(line, "#define") != nullptr || std::strstr(line, "#class") != nullptr)) {
            // A replacement that does not fit is refused as a written-out statement of that length
            // is, never applied cut short.
            reportCompileError(LINE_LIMIT_MESSAGE, line);
        } else if (std::strstr(line, "#include") != nullptr) {
            includeStep(line);
        } else if (std::strstr(line, "#define") != nullptr) {
            defineStep(line, "#define", "error in define", false);
        } else if (std::strstr(line, "#class") != nullptr) {
            defineStep(line, "#class", "error in class define", true);
        } else if (srcContainsWord(ctx_, line, "struct ") && std::strpbrk(line, "()") == nullptr) {
            // Lines with parentheses do not come here, so "void f(struct P p)" reaches
            // functionStep.
            if (!structStep(line, cut && !directive)) {
                return false;
            }
            last[0] = '\0';  // a type on one line holds its own closing brace
        } else if (srcIndexOutsideQuotes(ctx_, line, '(') >= 0) {
            // Tested before declarations, since "int f(int a)" also contains type words.
            if (!functionStep(line)) {
                return false;
            }
            // The body's closing brace was consumed with the body, also one on the header line.
            last[0] = '\0';
        } else if (isDeclarationLine(line)) {
            if (std::strstr(line, "sizeof") != nullptr) {
                reportLineError("you can not use 'sizeof' here...", line);
            } else {
                // The line's text is not passed on: the declaration is read again from
                // lineStartPos.
                compileGlobalDeclaration(ctx_, stream_, program_);
            }
            // An initialiser such as "{1, 2}" holds a closing brace that must not end the program.
            last[0] = '\0';
        } else if (!(srcContainsWord(ctx_, line, "struct ") || srcIsBlank(ctx_, line) || srcHasCloseBrace(ctx_, line) ||
                     srcHasOpenBrace(ctx_, line) || std::strcmp(line, ";") == 0)) {
            reportLineError("definition syntax error...", line);
        }
    }
    // The rows are cleared while the program still points to the table; the pointer is then reset
    // so that the next run makes a new one.
    clearLineTable(program_);
    releaseLineTable(program_->lineTable);
    program_->lineTable = nullptr;
    return compileErrorList().messages.empty();
}

}  // namespace

bool compileTopLevel(ScriptProgram* program, SourceStream* stream)
{
    TopLevel pass(program, stream);
    const bool ok = pass.run();
    // Rows of a body that failed hold texts no function took over.
    clearLineTable(program);
    return ok;
}

bool isDeclarationLine(const char* line)
{
    // Apart from "char *", each entry ends in a blank or tab, so "integer = 1;" does not match
    // "int".
    static const char* const words[] = {"float ", "int ", "vector ", "pixel ", "matrix ", "quaternion ", "char * ",
                                        "string ", "char* ", "char *", "char ", "hash ", "float\t", "int\t",
                                        "vector\t", "pixel\t", "matrix\t", "quaternion\t", "char *\t", "char*\t",
                                        "char \t", "hash\t"};
    for (const char* word : words) {
        if (srcContainsWordOutsideQuotes(nullptr, line, word)) {
            return true;
        }
    }
    return false;
}

bool isFunctionHeader(const char* line)
{
    // Needs empty parentheses, so "int f(int a)" is not a header here although functionStep
    // accepts it.
    if (std::strchr(line, '=') != nullptr || std::strstr(line, "()") == nullptr) {
        return false;
    }
    for (const char* word : {"void", "int", "float"}) {
        const int32_t at = srcIndexOfWord(nullptr, line, word);
        if (at < 0) {
            continue;
        }
        const char after = line[at + static_cast<int32_t>(std::strlen(word))];
        // The test for 0 comes first so that nothing before the line is read. A word at the very
        // end is followed by the NUL, which is no blank, and fails.
        if ((at == 0 || isBlankOrTab(line[at - 1])) && isBlankOrTab(after)) {
            return true;
        }
    }
    return false;
}
