#include "host/script_source_lines.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int SOURCE_LINES_INCLUDE_LIMIT = 256;  // the compiler's: includes per compile

// The name an #include line gives, as the compiler's top-level pass takes it: the line is cut at a
// // outside double quotes, must still hold "#include", and names the first quoted text.
bool sourceLinesIncludeName(const std::string& line, std::string* name) {
    std::string kept = line;
    bool quoted = false;
    for (size_t i = 0; i + 1 < kept.size(); ++i) {
        if (kept[i] == '"') quoted = !quoted;
        if (!quoted && kept[i] == '/' && kept[i + 1] == '/') {
            kept.resize(i);
            break;
        }
    }
    if (kept.find("#include") == std::string::npos) return false;
    const size_t open = kept.find('"');
    const size_t close = open == std::string::npos ? open : kept.find('"', open + 1);
    if (close == std::string::npos) return false;
    *name = kept.substr(open + 1, close - open - 1);
    return true;
}

// The text's lines, a line end being LF, CR LF or (in included files, which the compiler reads so)
// a lone CR; a text that ends with a line end has an empty last line.
std::vector<std::string> sourceLinesSplit(const std::string& text, bool loneCarriageReturns) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || (c == '\r' && (loneCarriageReturns || (i + 1 < text.size() && text[i + 1] == '\n')))) {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

// An included file's '$' reads as a double quote outside quoted stretches.
std::string sourceLinesDollars(std::string text) {
    bool quoted = false;
    for (char& c : text) {
        if (c == '"') quoted = !quoted;
        if (c == '$' && !quoted) c = '"';
    }
    return text;
}

}  // namespace

std::vector<ScriptInclude> scriptIncludes(const std::string& text) {
    std::vector<ScriptInclude> out;
    const std::vector<std::string> lines = sourceLinesSplit(text, false);
    std::string name;
    for (size_t i = 0; i < lines.size(); ++i)
        if (sourceLinesIncludeName(lines[i], &name) && !name.empty()) out.push_back({int(i) + 1, name});
    return out;
}

ScriptSourceLines::ScriptSourceLines(const std::string& path, const std::string& text, const ScriptIncludeTextReader& reader)
    : path_(path) {
    expand(path, text, false, reader);
}

void ScriptSourceLines::expand(const std::string& path, const std::string& text, bool included,
                             const ScriptIncludeTextReader& reader) {
    const std::vector<std::string> lines = sourceLinesSplit(included ? sourceLinesDollars(text) : text, included);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int line = int(i) + 1;
        std::string name, includedText, includedPath;
        // The compiler puts the file in place of the directive, after a line end of its own: the
        // directive's line is left empty, and a file that ends with a line end leaves one more
        // line, the rest of the directive's.
        if (sourceLinesIncludeName(lines[i], &name) && includes_ < SOURCE_LINES_INCLUDE_LIMIT && reader(name, &includedText, &includedPath)) {
            ++includes_;
            lines_.push_back({path, line});
            const size_t before = lines_.size();
            expand(includedPath, includedText, true, reader);
            const bool endsWithLineEnd = !includedText.empty() &&
                                         (includedText.back() == '\n' || includedText.back() == '\r');
            if (endsWithLineEnd && lines_.size() > before) lines_.back() = {path, line};
            continue;
        }
        lines_.push_back({path, line});
    }
}

std::string ScriptSourceLines::errorLine(const std::string& message) const {
    static const char PREFIX[] = "In line ";
    if (message.compare(0, sizeof PREFIX - 1, PREFIX) != 0) return message;
    const char* number = message.c_str() + sizeof PREFIX - 1;
    char* end = nullptr;
    const long n = std::strtol(number, &end, 10);
    if (end == number || std::strncmp(end, ", ", 2) != 0) return message;
    const std::string rest = end + 2;
    // Messages tied to no line: "In line 0,  -> [message]".
    if (n == 0 && rest.compare(0, 5, " -> [") == 0 && !rest.empty() && rest.back() == ']')
        return path_ + ": " + rest.substr(5, rest.size() - 6);
    if (n < 0 || size_t(n) >= lines_.size()) return path_ + ": " + rest;
    const Origin& origin = lines_[size_t(n)];
    return origin.file + ":" + std::to_string(origin.line) + ": " + rest;
}

std::string ScriptSourceLines::runtimeLine(int32_t line, const std::string& detail) const {
    if (line < 1 || size_t(line) > lines_.size()) return path_ + ": " + detail;
    const Origin& origin = lines_[size_t(line) - 1];
    return origin.file + ":" + std::to_string(origin.line) + ": " + detail;
}
