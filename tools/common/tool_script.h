#pragma once

// A script program as the compiler reads it, for the tools that pack or compile one: its #include
// lines, and where each line of the text the compiler sees (includes put in place) came from, so
// that compile errors can be shown as "FILE:LINE: message" with lines counted from 1 in the file
// that holds them.

#include <functional>
#include <string>
#include <vector>

// An #include line: its line (from 1) and the quoted name. Lines the compiler would not take as
// one (cut off by a // comment, no quoted name) are not listed.
struct ToolScriptInclude {
    int line = 0;
    std::string name;
};
std::vector<ToolScriptInclude> toolScriptIncludes(const std::string& text);

// Reads an included file by the name its #include gives: its text and the path to show for it;
// false when there is none (the compiler then reports the include and puts nothing in place).
using ToolIncludeReader = std::function<bool(const std::string& name, std::string* text, std::string* path)>;

class ToolScriptLines {
public:
    // The program file's path (as it is to be shown) and text; included files through `reader`,
    // nested ones too, up to the compiler's 256 includes.
    ToolScriptLines(const std::string& path, const std::string& text, const ToolIncludeReader& reader);

    // A compile error as the compiler lists it ("In line N, ..."), as "FILE:LINE: ..."; one tied to
    // no line ("In line 0,  -> [message]") as "FILE: message"; any other text as it is.
    std::string errorLine(const std::string& message) const;

private:
    struct Origin {
        std::string file;
        int line;
    };
    void expand(const std::string& path, const std::string& text, bool included, const ToolIncludeReader& reader);

    std::string path_;
    std::vector<Origin> lines_;  // [k]: where line k + 1 of the text the compiler reads came from
    int includes_ = 0;
};
