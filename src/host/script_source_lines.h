#pragma once

// A script program as the compiler reads it: its #include lines, and where each line of the text
// the compiler sees (includes put in place) came from, so that the compile and run-time errors a
// user reads name "FILE:LINE: ..." with lines counted from 1 in the file that holds them (the
// player's log and standard error, make_pack --check and scriptrun all show them so).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// An #include line: its line (from 1) and the quoted name. Lines the compiler would not take as
// one (cut off by a // comment, no quoted name) are not listed.
struct ScriptInclude {
    int line = 0;
    std::string name;
};
std::vector<ScriptInclude> scriptIncludes(const std::string& text);

// Reads an included file by the name its #include gives: its text and the path to show for it;
// false when there is none (the compiler then reports the include and puts nothing in place).
using ScriptIncludeTextReader = std::function<bool(const std::string& name, std::string* text, std::string* path)>;

class ScriptSourceLines {
public:
    // The program file's path (as it is to be shown) and text; included files through `reader`,
    // nested ones too, up to the compiler's 256 includes.
    ScriptSourceLines(const std::string& path, const std::string& text, const ScriptIncludeTextReader& reader);

    // A compile error as the compiler lists it ("In line N, ..."), as "FILE:LINE: ..."; one tied to
    // no line ("In line 0,  -> [message]") as "FILE: message"; any other text as it is.
    std::string errorLine(const std::string& message) const;
    // A run-time message about the statement at `line` as the executor counts it (from 1 in the
    // text the compiler reads), as "FILE:LINE: detail"; a line outside the text as "FILE: detail".
    std::string runtimeLine(int32_t line, const std::string& detail) const;

private:
    struct Origin {
        std::string file;
        int line;
    };
    void expand(const std::string& path, const std::string& text, bool included, const ScriptIncludeTextReader& reader);

    std::string path_;
    std::vector<Origin> lines_;  // [k]: where line k + 1 of the text the compiler reads came from
    int includes_ = 0;
};
