/*
 * Runs one coded text or memory call: the argument text is split at its top-level commas, and the
 * pieces go to a StringCall that picks the operation by its code. Arguments stay coded until an
 * operation asks for them, and reach variables only through the global table
 * stringFunctionServices, so replacing an entry there changes every later call. Operations that
 * only read or scan, and the one that drops a buffer, finish first. The others share the target
 * named by argument 0. Text arguments are copied before a write starts, so one buffer may be both
 * source and target.
 */
#include "script/run/string_functions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "script/compile/const_expr.h"
#include "script/compile/name_lookups.h"
#include "script/compile/text_scanners.h"
#include "script/run/runtime_error.h"
#include "script/run/stores.h"
#include "script/script_records.h"

namespace {

// A code of exactly two characters starting with V, G or P is tried as a variable first. Anything
// else, and a code that resolves to nothing, goes to codedIndexEvaluator when one is set,
// otherwise to the constant evaluator. A float variable is truncated toward zero, 2.9 giving 2;
// other kinds give their intValue.
int32_t defaultEvalInt(CompiledFunction* function, const char* coded)
{
    const ScriptVariable* v = (coded[0] == 'V' || coded[0] == 'G' || coded[0] == 'P') && coded[1] != '\0' && coded[2] == '\0'
                                  ? resolveVariableCode(function, coded)
                                  : nullptr;
    if (v != nullptr) {
        return v->kind == VAR_FLOAT ? static_cast<int32_t>(v->floatValue) : v->intValue;
    }
    const int32_t length = static_cast<int32_t>(std::strlen(coded));
    if (codedIndexEvaluator != nullptr) {
        return codedIndexEvaluator(function, coded, 0, length);
    }
    return evalConstIntExpr(nullptr, coded, 0, length);
}

// Makes the same two-character test as defaultEvalInt, but falls back to the constant evaluator
// directly. Only an int variable is converted; other kinds give their floatValue.
float defaultEvalFloat(CompiledFunction* function, const char* coded)
{
    const ScriptVariable* v = (coded[0] == 'V' || coded[0] == 'G' || coded[0] == 'P') && coded[1] != '\0' && coded[2] == '\0'
                                  ? resolveVariableCode(function, coded)
                                  : nullptr;
    if (v != nullptr) {
        return v->kind == VAR_INT ? static_cast<float>(v->intValue) : v->floatValue;
    }
    return evalConstFloatExpr(nullptr, coded, 0, static_cast<int32_t>(std::strlen(coded)));
}

// Null for a quoted literal, a number or a variable that holds no text. The first character is
// tested before the lookup, so only variable codes reach resolveVariableCode.
ScriptVariable* textVariable(CompiledFunction* function, const char* coded)
{
    if (coded[0] != 'V' && coded[0] != 'G' && coded[0] != 'P') {
        return nullptr;
    }
    ScriptVariable* v = resolveVariableCode(function, coded);
    return v != nullptr && v->kind == VAR_TEXT ? v : nullptr;
}

// The outputs are written only when a buffer is found or by scriptCharFieldText, so the caller
// must preset them; StringCall::target starts with 0 and false.
char* defaultTextOfRef(CompiledFunction* function, const char* coded, int32_t* capacity, bool* readOnly)
{
    ScriptVariable* v = textVariable(function, coded);
    if (v == nullptr) {
        // A char field of a struct variable or element is a buffer of the field's size.
        return scriptCharFieldText(function, coded, capacity);
    }
    // A text variable without a buffer leaves the capacity at the caller's 0. It therefore reads
    // as no target, not as an element outside its array, which is marked by -1.
    if (v->text == nullptr) {
        return nullptr;
    }
    // A text of unknown size is bounded by what it holds now.
    *capacity = v->count > 0 ? v->count : static_cast<int32_t>(std::strlen(v->text)) + 1;
    *readOnly = v->textBorrow == TEXT_READ_ONLY;
    return v->text;
}

// Takes ownership of the buffer: it is freed here when the code names no text variable to hold it,
// otherwise the variable owns it.
void defaultSetBuffer(CompiledFunction* function, const char* coded, char* buffer, int32_t size)
{
    ScriptVariable* v = textVariable(function, coded);
    if (v == nullptr) {
        std::free(buffer);
        return;
    }
    // Must come before the pointer is overwritten. A borrowed text is left alone because its
    // storage belongs to someone else.
    if (scriptTextOwned(v)) {
        scriptTextBlockRelease(v->text);
    }
    v->text = buffer;
    // A null buffer forces the size to 0, so a variable without text never claims capacity.
    v->count = buffer != nullptr ? size : 0;
    v->textBorrow = TEXT_OWN;
}

// Both number fields are set, so a reader of either one sees the new value. The float half may
// round: 16777217 is kept exactly in intValue but becomes 16777216 in floatValue.
void defaultStoreInt(CompiledFunction* function, const char* coded, int32_t value)
{
    ScriptVariable* v = resolveVariableCode(function, coded);
    if (v != nullptr) {
        v->intValue = value;
        v->floatValue = static_cast<float>(value);
    }
}

// The int half is truncated toward zero, so -2.9 leaves -2 in intValue beside the exact float.
void defaultStoreFloat(CompiledFunction* function, const char* coded, float value)
{
    ScriptVariable* v = resolveVariableCode(function, coded);
    if (v != nullptr) {
        v->floatValue = value;
        v->intValue = static_cast<int32_t>(value);
    }
}

void defaultReadVector(CompiledFunction* function, const char* coded, float* xyz)
{
    readMemberWords(function, coded, xyz, 3);
}

// Splits at commas at parenthesis depth 0 outside double quotes. False when there are more than
// 16 arguments or one is longer than 127 characters.
bool splitArguments(const char* text, std::vector<std::string>& args)
{
    std::string current;
    int32_t depth = 0;
    bool inDouble = false;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const char c = text[i];
        // An escaped quote must not end the literal. Both characters are kept, and
        // StringCall::formatted drops the backslash later.
        if (inDouble && c == '\\' && (text[i + 1] == '"' || text[i + 1] == '\'')) {
            current += c;
            current += text[++i];
            continue;
        }
        if (c == '"') {
            inDouble = !inDouble;
        } else if (!inDouble) {
            // Commas inside parentheses belong to the argument: 1,(2,3),"a,b" splits into three
            // pieces, not five.
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            if (c == ',' && depth == 0) {
                args.push_back(current);
                current.clear();
                continue;
            }
            // The byte after a token marker is data and may equal a comma, parenthesis or quote.
            // Copying the pair together keeps it from being read as syntax.
            if (srcIsTokenMarker(c) && text[i + 1] != '\0') {
                current += c;
                current += text[++i];
                continue;
            }
        }
        current += c;
    }
    // Empty input gives no arguments, but a trailing comma counts: "a," gives "a" and an empty
    // second argument.
    if (!current.empty() || !args.empty()) {
        args.push_back(current);
    }
    if (args.size() > static_cast<size_t>(STRING_FUNCTION_ARGS)) {
        return false;
    }
    for (const std::string& arg : args) {
        if (arg.size() >= static_cast<size_t>(STRING_FUNCTION_ARG_SIZE)) {
            return false;
        }
    }
    return true;
}

// A null text with outside false means the argument names no buffer at all. Targets made by
// StringCall::target have a capacity of at least 1 whenever text is set.
struct TextTarget {
    char* text = nullptr;
    int32_t capacity = 0;
    bool outside = false;  // names a char field of an element outside its array
    bool readOnly = false;

    // A store into the target is refused (and recorded) when it may only be read.
    bool writable() const
    {
        // Asking has a side effect: each call on a read-only target records an error, so ask once
        // per store.
        if (readOnly) {
            reportIndexOutOfBounds();
        }
        return !readOnly;
    }
};

// Holds the arguments of a single call. The list is not changed after construction, so the
// pointers returned by arg() stay valid as long as the object lives.
class StringCall {
public:
    StringCall(CompiledFunction* function, std::vector<std::string> args) : function_(function), args_(std::move(args))
    {
        // Padding to the full 16 entries lets the code use any index from 0 to 15 without a size
        // check; a missing argument looks like an empty one.
        while (args_.size() < static_cast<size_t>(STRING_FUNCTION_ARGS)) {
            args_.emplace_back();
        }
    }

    int32_t run(int32_t code);

private:
    const StringFunctionServices& s() const { return stringFunctionServices; }
    const char* arg(int32_t i) const { return args_[static_cast<size_t>(i)].c_str(); }

    TextTarget target(int32_t i)
    {
        TextTarget t;
        if (!args_[static_cast<size_t>(i)].empty() && s().textOfRef != nullptr) {
            t.text = s().textOfRef(function_, arg(i), &t.capacity, &t.readOnly);
        }
        // Decided before the next test clears the text, so only a null buffer with a negative
        // capacity counts as outside.
        t.outside = t.text == nullptr && t.capacity < 0;
        // A buffer without room is treated as none. write() relies on this when it subtracts 1
        // from the unsigned capacity, which would wrap at 0.
        if (t.capacity <= 0) {
            t.text = nullptr;
        }
        return t;
    }

    // A text argument: the buffer it names, or its own text without the first and last characters.
    std::string text(int32_t i)
    {
        const TextTarget t = target(i);
        if (t.text != nullptr) {
            // A completely filled buffer may have no terminator, so the search for one stops at
            // the capacity.
            return std::string(t.text, strnlen(t.text, static_cast<size_t>(t.capacity)));
        }
        if (t.outside) {
            return std::string();  // reads outside the storage read nothing
        }
        // The five characters "abc" with their quotes give abc. Anything shorter than two
        // characters gives an empty text.
        const std::string& own = args_[static_cast<size_t>(i)];
        return own.size() >= 2 ? own.substr(1, own.size() - 2) : std::string();
    }

    // A missing argument or an absent evaluator counts as 0, which the callers use as "no
    // characters" or "no bytes".
    int32_t intArg(int32_t i)
    {
        return args_[static_cast<size_t>(i)].empty() || s().evalInt == nullptr ? 0 : s().evalInt(function_, arg(i));
    }

    float floatArg(int32_t i)
    {
        return args_[static_cast<size_t>(i)].empty() || s().evalFloat == nullptr ? 0.0f : s().evalFloat(function_, arg(i));
    }

    // Writes the text and its terminator, cut to the target's size.
    static void write(const TextTarget& t, const std::string& value)
    {
        if (!t.writable()) {
            return;
        }
        // One byte is reserved for the terminator. With capacity 4, the text hello is cut to hel
        // plus the NUL, and the index error is recorded.
        size_t length = value.size();
        if (length > static_cast<size_t>(t.capacity) - 1) {
            length = static_cast<size_t>(t.capacity) - 1;
            reportIndexOutOfBounds();
        }
        std::memcpy(t.text, value.data(), length);
        t.text[length] = '\0';
    }

    bool formatted(const std::string& format, std::string& out);
    void scan(const std::string& source, const std::string& format);

    CompiledFunction* function_;
    std::vector<std::string> args_;
};

// Expands the format into `out`. False means a conversion it does not accept, such as %5d; run()
// then drops what was built and leaves the target as it was.
bool StringCall::formatted(const std::string& format, std::string& out)
{
    // Arguments 0 and 1 are the target and the format, so the values start at 2.
    int32_t next = 2;
    char number[96];
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '\\' && i + 1 < format.size()) {
            const char e = format[i + 1];
            if (e == '"' || e == '\'') {
                out += e;
                ++i;
            } else if (e == '\n') {
                // A backslash followed by a real newline character becomes a carriage return and
                // line feed.
                out += "\r\n";
                ++i;
            } else if (e == '\t') {
                out += '\t';
            } else {
                // Only the backslash is written. The next character takes its own turn in the
                // loop, so a percent sign after it still starts a conversion.
                out += '\\';
            }
            continue;
        }
        if (c != '%') {
            out += c;
            continue;
        }
        const char kind = i + 1 < format.size() ? format[i + 1] : '\0';
        // Values are taken in order up to index 15; further conversions read argument 15 again.
        const int32_t value = next < STRING_FUNCTION_ARGS ? next++ : STRING_FUNCTION_ARGS - 1;
        if (kind == 'd' || kind == 'l') {
            std::snprintf(number, sizeof number, "%d", intArg(value));
            out += number;
            ++i;
        } else if (kind == 'c') {
            out += static_cast<char>(intArg(value));
            ++i;
        } else if (kind == 's') {
            out += text(value);
            ++i;
        } else if (kind == 'v') {
            // Starts at zero so that a missing reference prints (0.0000,0.0000,0.0000).
            float xyz[3] = {0.0f, 0.0f, 0.0f};
            if (s().readVector != nullptr && !args_[static_cast<size_t>(value)].empty()) {
                s().readVector(function_, arg(value), xyz);
            }
            // Three very large components can exceed the 96 bytes; snprintf then cuts the text and
            // still terminates it.
            std::snprintf(number, sizeof number, "(%.4f,%.4f,%.4f)", static_cast<double>(xyz[0]),
                          static_cast<double>(xyz[1]), static_cast<double>(xyz[2]));
            out += number;
            ++i;
        } else {
            // Only a float conversion %f or %.Nf is built from the script's format.
            size_t j = i + 1;
            int32_t precision = -1;
            if (j < format.size() && format[j] == '.') {
                precision = 0;
                ++j;
                size_t digits = 0;
                // At most three digits are read, so the value stays below 1000 and cannot
                // overflow. For %.12f it goes 0, 1, 12; a fourth digit fails the test for f below.
                while (j < format.size() && format[j] >= '0' && format[j] <= '9' && digits < 3) {
                    precision = precision * 10 + (format[j] - '0');
                    ++j;
                    ++digits;
                }
                if (digits == 0) {
                    return false;
                }
            }
            // Precision is capped at 20. The argument is evaluated only after this test, so a
            // rejected conversion does not evaluate its own value.
            if (j >= format.size() || format[j] != 'f' || precision > 20) {
                return false;
            }
            const double f = static_cast<double>(floatArg(value));
            if (precision < 0) {
                std::snprintf(number, sizeof number, "%f", f);
            } else {
                std::snprintf(number, sizeof number, "%.*f", precision, f);
            }
            // A value too large for the work buffer prints cut, never past it.
            out += number;
            // Leaves i on the f; the loop's increment then steps past it.
            i = j;
        }
    }
    return true;
}

// The run of characters at `at` that a number conversion reads: a leading minus sign when digits
// follow it, then digits (and points for a float).
size_t numberRun(const std::string& source, size_t at, bool points)
{
    // With `points` set, every point counts as a digit: 1.2.3 is one run of five characters, of
    // which strtof uses 1.2.
    const auto digit = [&](size_t k) {
        return k < source.size() && ((source[k] >= '0' && source[k] <= '9') || (points && source[k] == '.'));
    };
    // A minus without a digit after it gives an empty run, so the caller stores 0 and stays at the
    // same position.
    size_t end = at < source.size() && source[at] == '-' && digit(at + 1) ? at + 1 : at;
    while (digit(end)) {
        ++end;
    }
    return end;
}

// Walks format and source in step. An ordinary format character skips one source character without
// comparing the two: with format x=%d and source x=12, two characters are skipped and 12 is read.
void StringCall::scan(const std::string& text, const std::string& format)
{
    const char* const sourceText = text.c_str();
    const size_t length = text.size();
    size_t at = 0;
    int32_t next = 2;
    // Position `length` is still allowed, so a conversion at the end of the source stores 0 or an
    // empty text instead of leaving the old value; %c alone stores nothing there.
    for (size_t i = 0; i < format.size() && at <= length; ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            ++at;
            continue;
        }
        const char kind = format[i + 1];
        const int32_t target = next < STRING_FUNCTION_ARGS ? next++ : STRING_FUNCTION_ARGS - 1;
        const std::string& ref = args_[static_cast<size_t>(target)];
        ++i;
        if (kind == 'd' || kind == 'l') {
            const size_t end = numberRun(text, at, false);
            int32_t value = 0;
            // The run is cut out first because sscanf skips leading blanks. On the full source it
            // could read a number beyond an empty run while `at` stayed behind.
            const std::string digits(sourceText + at, end - at);
            std::sscanf(digits.c_str(), "%d", &value);
            if (!ref.empty() && s().storeInt != nullptr) {
                s().storeInt(function_, ref.c_str(), value);
            }
            at = end;
        } else if (kind == 'c') {
            if (!ref.empty() && s().storeInt != nullptr && at < length) {
                // The cast keeps bytes above 127 positive: 0xE9 is stored as 233.
                s().storeInt(function_, ref.c_str(), static_cast<unsigned char>(sourceText[at]));
            }
            ++at;
        } else if (kind == 's') {
            // Leading blanks are not skipped, so a position on a space yields an empty word.
            size_t end = at;
            while (end < length && sourceText[end] != ' ' && sourceText[end] != '\t' && sourceText[end] != '\n') {
                ++end;
            }
            // The local index hides the method of the same name, hence the explicit this.
            const TextTarget t = this->target(target);
            if (t.text != nullptr) {
                write(t, std::string(sourceText + at, end - at));
            }
            at = end;
        } else {
            // %f, or any conversion directly followed by f.
            if (kind != 'f' && !(i + 1 < format.size() && format[i + 1] == 'f')) {
                // An unknown conversion has used up its argument but moves nothing in the source.
                continue;
            }
            // In %5f the character after the percent sign is passed over and its width has no
            // effect.
            if (kind != 'f') {
                ++i;
            }
            const size_t end = numberRun(text, at, true);
            const std::string digits(sourceText + at, end - at);
            const float value = std::strtof(digits.c_str(), nullptr);
            if (!ref.empty() && s().storeFloat != nullptr) {
                s().storeFloat(function_, ref.c_str(), value);
            }
            at = end;
        }
    }
}

// The first switch holds the operations that need no target buffer, and only they can return
// something other than 0. The rest go through the target check and the second switch.
int32_t StringCall::run(int32_t code)
{
    switch (code) {
    case STRFN_STRCMP:
        // Tests equality only; the result does not tell which text sorts first.
        return text(0) == text(1) ? 0 : 1;
    case STRFN_STRMATCH:
        // An empty pattern is found in every text and gives 1.
        return text(0).find(text(1)) != std::string::npos ? 1 : 0;
    case STRFN_STRLEN:
        return static_cast<int32_t>(text(0).size());
    case STRFN_STRCHAR: {
        const std::string t = text(0);
        // Only the low byte is searched for, so 321 looks for 65, the letter A. The position
        // counts from 0.
        const size_t at = t.find(static_cast<char>(intArg(1) & 0xFF));
        return at != std::string::npos ? static_cast<int32_t>(at) : -1;
    }
    case STRFN_SSCANF: {
        // The source: a text buffer, or a literal's own text.
        const TextTarget source = target(0);
        if (source.text != nullptr) {
            scan(std::string(source.text, strnlen(source.text, static_cast<size_t>(source.capacity))), text(1));
        } else if (!args_[0].empty() && args_[0][0] == '"') {
            scan(text(0), text(1));
        }
        return 0;
    }
    case STRFN_FREE:
        if (s().setBuffer != nullptr && !args_[0].empty()) {
            s().setBuffer(function_, arg(0), nullptr, 0);
        }
        return 0;
    default:
        break;
    }
    const TextTarget t = target(0);
    // An argument that names no buffer ends the call silently; only an element outside its array
    // records the error.
    if (t.text == nullptr) {
        if (t.outside) {
            reportIndexOutOfBounds();  // a store into a char field of an element outside its array
        }
        return 0;
    }
    switch (code) {
    case STRFN_MEMSET: {
        if (!t.writable()) {
            break;
        }
        int32_t count = intArg(2);
        // Asking for 10 bytes of an 8-byte buffer fills 8 and records the error. No terminator is
        // added, and a count of 0 or less writes nothing.
        if (count > t.capacity) {
            count = t.capacity;
            reportIndexOutOfBounds();
        }
        if (count > 0) {
            std::memset(t.text, intArg(1), static_cast<size_t>(count));
        }
        break;
    }
    case STRFN_MEMCPY: {
        if (!t.writable()) {
            break;
        }
        // The copy ends at the first NUL of the source, so bytes behind it are never transferred.
        const std::string source = text(1);
        int32_t count = intArg(2);
        // The capacity is checked before the source length. With source ab, count 10 and capacity
        // 8, the error is recorded although only 3 bytes are copied in the end.
        if (count > t.capacity) {
            count = t.capacity;
            reportIndexOutOfBounds();
        }
        // Never read past the source text and its terminator.
        if (count > static_cast<int32_t>(source.size()) + 1) {
            count = static_cast<int32_t>(source.size()) + 1;
        }
        if (count > 0) {
            std::memcpy(t.text, source.c_str(), static_cast<size_t>(count));
        }
        break;
    }
    case STRFN_ALLOC: {
        const int32_t size = intArg(1);
        // The zeroed block reads as an empty text, and setBuffer takes it over. The old buffer may
        // be released there, so t.text must not be used afterwards.
        if (size > 0 && size <= STRING_BUFFER_LIMIT && s().setBuffer != nullptr) {
            s().setBuffer(function_, arg(0), static_cast<char*>(std::calloc(static_cast<size_t>(size), 1)), size);
        }
        break;
    }
    case STRFN_STRCPY:
        write(t, text(1));
        break;
    case STRFN_SPRINTF: {
        std::string out;
        if (formatted(text(1), out)) {
            write(t, out);
        }
        break;
    }
    case STRFN_STRNCPY: {
        // Joins two prefixes: hello with 2 and world with 3 give hewor. Counts beyond a text take
        // all of it, counts of 0 or less take nothing.
        const std::string a = text(1);
        const std::string b = text(3);
        const int32_t n1 = intArg(2);
        const int32_t n2 = intArg(4);
        const size_t c1 = n1 > 0 ? (static_cast<size_t>(n1) < a.size() ? static_cast<size_t>(n1) : a.size()) : 0;
        const size_t c2 = n2 > 0 ? (static_cast<size_t>(n2) < b.size() ? static_cast<size_t>(n2) : b.size()) : 0;
        write(t, a.substr(0, c1) + b.substr(0, c2));
        break;
    }
    // Writes the first n characters of argument 1 from the start of the target, over what it held;
    // abcdef with 3 gives abc.
    case STRFN_STRCONCAT: {
        const std::string a = text(1);
        const int32_t n = intArg(2);
        const size_t c = n > 0 ? (static_cast<size_t>(n) < a.size() ? static_cast<size_t>(n) : a.size()) : 0;
        write(t, a.substr(0, c));
        break;
    }
    case STRFN_STRAPOSTROPHES: {
        const std::string a = text(1);
        // In say 'hi' now, the quotes are at 4 and 7, so two characters from 5 are taken. Without
        // a second apostrophe the target becomes empty.
        const size_t open = a.find('\'');
        const size_t close = open != std::string::npos ? a.find('\'', open + 1) : std::string::npos;
        write(t, close != std::string::npos ? a.substr(open + 1, close - open - 1) : std::string());
        break;
    }
    case STRFN_STRCROCHETS: {
        const std::string a = text(1);
        std::string inside;
        const size_t open = a.find('[');
        if (open != std::string::npos) {
            // Counting depth finds the bracket that matches the first one: a[b[1]]c gives b[1]. If
            // it is never closed, the target becomes empty.
            int32_t depth = 0;
            for (size_t i = open; i < a.size(); ++i) {
                depth += a[i] == '[' ? 1 : a[i] == ']' ? -1 : 0;
                if (depth == 0) {
                    inside = a.substr(open + 1, i - open - 1);
                    break;
                }
            }
        }
        write(t, inside);
        break;
    }
    case STRFN_STRCPYOFS: {
        const std::string a = text(1);
        const int32_t offset = intArg(2);
        // abcdef with offset 2 gives cdef. A negative offset, or one at or past the end, leaves
        // the target unchanged rather than emptying it.
        if (offset >= 0 && static_cast<size_t>(offset) < a.size()) {
            write(t, a.substr(static_cast<size_t>(offset)));
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

}  // namespace

// The entries must stay in the member order of StringFunctionServices, since they are matched by
// position.
StringFunctionServices stringFunctionServices = {
    defaultEvalInt, defaultEvalFloat, defaultTextOfRef, defaultSetBuffer, defaultStoreInt, defaultStoreFloat,
    defaultReadVector,
};

// Null or rejected arguments return 0 before anything is evaluated or stored, so the result cannot
// be told apart from an operation's own 0.
int32_t runStringFunction(CompiledFunction* function, int32_t code, const char* codedArguments)
{
    if (codedArguments == nullptr) {
        return 0;
    }
    std::vector<std::string> args;
    if (!splitArguments(codedArguments, args)) {
        return 0;
    }
    return StringCall(function, std::move(args)).run(code);
}
