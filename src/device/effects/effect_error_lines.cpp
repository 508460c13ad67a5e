#include "device/effects/effect_error_lines.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "shader/text/text_routines.h"
#include "shader/translator.h"

namespace {

std::string format(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    std::string out(size > 0 ? size_t(size) : 0, '\0');
    if (size > 0) std::vsnprintf(out.data(), out.size() + 1, pattern, args);
    va_end(args);
    return out;
}

// Blanks removed and upper-cased.
std::string prepared(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        out.push_back(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
    }
    return out;
}

// The text before the first of the stop characters.
std::string cutAt(std::string text, const char* stops) {
    const size_t at = text.find_first_of(stops);
    if (at != std::string::npos) text.resize(at);
    return text;
}

// A searched text and its alternative form: "X=X+Y" also as "X+=Y" (and "-" alike).
struct Pattern {
    std::string text;
    std::string alternative;  // empty when there is none

    explicit Pattern(const char* raw) : text(prepared(raw ? raw : "")) {
        const size_t equals = text.find('=');
        if (equals == std::string::npos || equals == 0) return;
        const std::string left = text.substr(0, equals);
        const std::string after = text.substr(equals + 1);
        const size_t op = after.find_first_of("+-");
        if (op == std::string::npos) return;
        const std::string right = after[0] == '+' ? std::string() : after.substr(0, op);
        if (left != right) return;
        alternative = left + after[op] + "=" + after.substr(op + 1);
    }

    bool matches(const std::string& line) const {
        return line.find(text) != std::string::npos ||
               (!alternative.empty() && line.find(alternative) != std::string::npos);
    }
};

// The lines of a text split at line feeds; a final line feed starts no further line.
std::vector<std::string_view> linesOf(const char* text) {
    std::vector<std::string_view> lines;
    std::string_view rest = text ? text : "";
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        lines.push_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return lines;
}

bool hasAny(const char* text, const char* characters) { return std::strpbrk(text, characters) != nullptr; }

}  // namespace

int32_t devFindStatementLine(const char* scriptText, const char* text) {
    const Pattern pattern(text);
    std::string previous;
    int32_t previousNumber = -1;
    int32_t number = 0;
    for (const std::string_view raw : linesOf(scriptText)) {
        const std::string line = cutAt(prepared(raw), "#");
        if (pattern.matches(line)) return number;
        if (previousNumber >= 0 && (previous + line).find(pattern.text) != std::string::npos) return previousNumber;
        if (!line.empty()) {
            previous = line;
            previousNumber = number;
        }
        ++number;
    }
    return -1;
}

int32_t devFindPassScriptLine(const char* scriptText, const char* text, int32_t pass) {
    const Pattern pattern(text);
    int32_t currentPass = -1;
    int32_t number = 0;
    for (const std::string_view raw : linesOf(scriptText)) {
        std::string line = prepared(raw);
        if (line.find("PASS") != std::string::npos) ++currentPass;
        line = cutAt(std::move(line), "#=");
        if (currentPass == pass && pattern.matches(line)) return number;
        ++number;
    }
    return -1;
}

int32_t devFindLineAfter(const char* scriptText, const char* text, int32_t fromLine) {
    const Pattern pattern(text);
    int32_t number = 0;
    for (const std::string_view raw : linesOf(scriptText)) {
        if (number >= fromLine && pattern.matches(cutAt(prepared(raw), "#"))) return number;
        ++number;
    }
    return -1;
}

std::string devEffectErrorText(ShaderTranslator& t, const char* scriptText) {
    const uint8_t* flag = t.errorFlags;
    auto lineOf = [&](const char* text) { return t.errorLine = devFindStatementLine(scriptText, text); };
    // The abbreviation buffer is shared by the calls of one thread: copied before the next.
    auto abbreviated = [](const char* text) { return std::string(txtAbbreviateCall(text)); };
    if (flag[errorBraces]) {
        const int32_t line = lineOf(t.errorText);
        return format("Semi colon error in braces in line : %d : \"%s\"", line, abbreviated(t.errorText).c_str());
    }
    if (flag[errorFlowLimit]) {
        // Repeated statements: the one past the bound, not the first of them.
        int32_t line = devFindStatementLine(scriptText, t.flowLimitText);
        for (int32_t k = 0; k < t.flowLimitOccurrence && line >= 0; ++k)
            line = devFindLineAfter(scriptText, t.flowLimitText, line + 1);
        t.errorLine = line;
        return format("Too many conditions and loops in line : %d : \"%s\" %s", line, t.flowLimitText,
                      shtFlowLimitMessage(t));
    }
    if (flag[errorLoop])
        return format("Loop rep/endrep error in line : %d : \"%s\"", lineOf(t.loopErrorText), t.loopErrorText);
    if (flag[errorParameters])
        return format("Parameters error in line : %d : \"%s\" %s", lineOf(t.parameterErrorText), t.parameterErrorText,
                      t.unknownName);
    if (flag[errorCondition])
        return format("Incorrect condition error in line : %d : %s", lineOf(t.errorText), t.errorText);
    if (flag[errorRenderState])
        return format("Syntax error on '%s' render states in line : %d", t.renderStateErrorText,
                      lineOf("RENDER_STATE"));
    const int32_t line = lineOf(t.errorText);
    const char* unknown = t.unknownName;
    if (flag[errorSyntax] && flag[errorUndefined]) {
        if (!hasAny(unknown, "()") && std::strchr(unknown, ','))
            return format("Problem with parameters in line : %d : \"%s\" unknown \"%s\"", line, t.errorText, unknown);
        if (!hasAny(unknown, "(),"))
            return format("Variable undefined in line : %d : \"%s\" unknown \"%s\"", line, t.errorText, unknown);
        return format("Undefined function in line : %d : \"%s\" unknown \"%s\"", line, t.errorText,
                      abbreviated(unknown).c_str());
    }
    if (flag[errorUndefined])
        return format("Something undefined in line : %d : \"%s\" unknown \"%s\"", line, t.errorText, unknown);
    if (flag[errorUnusedVariable]) {
        const int32_t deprecatedLine = lineOf(t.deprecatedStatementText);
        return format("Deprecated unused variable in line : %d : \"%s\" obsolete : \"%s\"", deprecatedLine,
                      abbreviated(t.deprecatedStatementText).c_str(), unknown);
    }
    if (flag[errorSyntax]) return format("Syntax error in line : %d : \"%s\"", line, t.errorText);
    return format("Syntax error on modifiers in line : %d : \"%s\"", line, t.errorText);
}

int32_t devErrorLine(const char* message) {
    if (!message) return -1;
    const char* open = std::strchr(message, '(');
    const char* comma = std::strchr(message, ',');
    if (!open || !comma || comma < open) return -1;
    return int32_t(std::strtol(std::string(open + 1, comma).c_str(), nullptr, 10));
}

int32_t devErrorScriptLine(const char* scriptText, ShaderTranslator& t, int32_t e, const char* effectText) {
    const std::vector<std::string_view> lines = linesOf(effectText);
    const int32_t total = int32_t(lines.size());
    const int32_t passes = t.passCount < 0 ? 0 : t.passCount > SHT_MAX_PASSES ? SHT_MAX_PASSES : t.passCount;
    auto clampCount = [](int32_t n) { return n < 0 ? 0 : n > SHT_MAX_USER_FUNCTIONS ? SHT_MAX_USER_FUNCTIONS : n; };
    // The function after the last one begins where the program's main function begins.
    auto markEnds = [&](int32_t p) {
        t.vertexFunctionMarks[clampCount(t.passVertexFunctionCount[p])][p] = t.vertexEntryLine[p];
        t.pixelFunctionMarks[clampCount(t.passPixelFunctionCount[p])][p] = t.pixelEntryLine[p];
    };
    for (int32_t p = 0; p < passes; ++p) markEnds(p);
    // The definition line of the function of a bank that holds e.
    auto inFunction = [&](const int32_t (&marks)[SHT_MAX_USER_FUNCTIONS + 1][SHT_MAX_PASSES],
                          const char (&names)[SHT_MAX_USER_FUNCTIONS][SHT_MAX_PASSES][64], int32_t count,
                          int32_t p) -> int32_t {
        for (int32_t k = 0; k < clampCount(count); ++k)
            if (marks[k][p] < e && e < marks[k + 1][p]) return devFindPassScriptLine(scriptText, names[k][p], p);
        return -2;  // no function holds it
    };
    int32_t end = t.passVertexFunctionCount[0] > 0 ? t.vertexFunctionMarks[0][0] : t.vertexEntryLine[0];
    for (int32_t p = 0; p < passes; ++p) {
        if (p == passes - 1) {
            end = total;
        } else {
            int32_t next = total;
            for (int32_t n = end + 1; n <= total; ++n)
                if (lines[size_t(n - 1)].find('}') != std::string_view::npos) {
                    next = n;
                    break;
                }
            end = next;
        }
        if (t.pixelEntryLine[p] < t.vertexEntryLine[p]) t.pixelEntryLine[p] = end;
        markEnds(p);
        if (e <= t.vertexFunctionMarks[0][p]) continue;
        int32_t found = -2;
        if (e < t.vertexEntryLine[p]) {
            found = inFunction(t.vertexFunctionMarks, t.vertexFunctionNames, t.passVertexFunctionCount[p], p);
        } else if (e < t.pixelFunctionMarks[0][p]) {
            char header[16];
            std::snprintf(header, sizeof header, "[PASS%d]", p);
            found = devFindPassScriptLine(scriptText, header, p);
        } else if (e < t.pixelEntryLine[p]) {
            found = inFunction(t.pixelFunctionMarks, t.pixelFunctionNames, t.passPixelFunctionCount[p], p);
        }
        if (found != -2) return found;
        if (e < end) return devFindPassScriptLine(scriptText, "[SHADER]", p);
    }
    return -1;
}

std::string devNumberedText(const char* text, bool numbered) {
    std::string out;
    int32_t number = 1;
    for (const std::string_view line : linesOf(text)) {
        if (numbered) {
            const char* pattern = number < 10 ? "000%d" : number < 100 ? "00%d" : number < 1000 ? "0%d" : "%d";
            char digits[16];
            std::snprintf(digits, sizeof digits, pattern, number);
            out.append(digits, std::min<size_t>(4, std::strlen(digits)));
            out.push_back('\t');
        }
        out.append(line);
        out.append("\r\n");
        ++number;
    }
    return out;
}
