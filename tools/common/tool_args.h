#pragma once

// The command line of a developer tool, read the same way by every tool in tools/:
// - options ("--name" or "--name VALUE", also "--name=VALUE", or "--name VALUE VALUE", also
//   "--name=VALUE VALUE") may stand before or after the file names; "--" ends the options, and a
//   lone "-" is a file name;
// - "--help" prints the usage on standard output and the tool ends with status 0; so does
//   "--version", with the tool's name and the project's version;
// - an unknown option, a missing value or a wrong count of files is a usage error: the message and
//   the usage go to standard error, status 2;
// - a refused input (missing, unreadable or damaged file, failed action) is reported on standard
//   error as "tool: FILE: what is wrong", status 1.
//
//   ToolArgs args("make_pack", "usage: make_pack OUTPUT SCRIPT [EMBEDDED...]\n...",
//                 {{"--flags", true}, {"--check", false}});
//   if (!args.read(argc, argv, 2, -1)) return args.status();   // --help or a usage error
//   const char* out = args.file(0);
//   if (args.has("--check")) ...;  long n; if (!args.number("--flags", 0, 255, &n)) return TOOL_USAGE;

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

inline constexpr int TOOL_OK = 0;
inline constexpr int TOOL_REFUSED = 1;  // the input was refused or the action failed
inline constexpr int TOOL_USAGE = 2;    // the command line was wrong

struct ToolOptionSpec {
    const char* name;  // with its dashes: "--frames"
    int valueCount;    // 0 (a switch), 1, 2 or 3 ("--request N AT": values() lists both, in order)
};

class ToolArgs {
public:
    ToolArgs(const char* tool, const char* usage, std::initializer_list<ToolOptionSpec> options);

    // Reads the command line; the file names must number at least minFiles and at most maxFiles
    // (-1: any). False after --help or a usage error (both already reported): end with status().
    bool read(int argc, char** argv, int minFiles, int maxFiles);
    int status() const { return status_; }

    bool has(const char* name) const;
    // The value of the option's last use; null when it was not given.
    const char* value(const char* name) const;
    // The values of every use of the option, in command-line order.
    std::vector<const char*> values(const char* name) const;
    // The option's value as a whole number within [min, max] (decimal or 0x hex); false, with a usage
    // error reported, when it is not one. `out` keeps its value when the option was not given.
    bool number(const char* name, long min, long max, long* out);

    // Arguments that begin with `prefix` ("--benchmark_") are another reader's: read() keeps them, in
    // order, for passed() (after argv[0]), and takes them for neither options nor files.
    void passOn(const char* prefix) { passPrefix_ = prefix; }
    std::vector<char*>& passed() { return passed_; }

    const std::vector<const char*>& files() const { return files_; }
    const char* file(size_t i) const { return i < files_.size() ? files_[i] : nullptr; }

    // "tool: message" and the usage on standard error; returns TOOL_USAGE.
    int usageError(const std::string& message);
    // "tool: message" on standard error; returns TOOL_REFUSED.
    int refuse(const std::string& message) const;

    const char* tool() const { return tool_; }

private:
    struct Given {
        const ToolOptionSpec* spec;
        const char* value;
    };
    const ToolOptionSpec* find(const std::string& name) const;

    const char* tool_;
    const char* usage_;
    std::vector<ToolOptionSpec> options_;
    std::vector<Given> given_;
    std::vector<const char*> files_;
    const char* passPrefix_ = nullptr;
    std::vector<char*> passed_;
    int status_ = TOOL_OK;
};

// Whether `path` names a regular file this process may read; otherwise refuses it on standard error
// ("tool: "PATH": no such file", "... is not a regular file", "... cannot be read").
bool toolReadableFile(const ToolArgs& args, const char* path);

// The whole of a readable regular file (toolReadableFile) into `text`; false, refused, when it is not
// one or cannot be read.
bool toolReadText(const ToolArgs& args, const char* path, std::string* text);

// The option "--size WIDTHxHEIGHT" (each side 1..maxSide); false, with a usage error reported, when
// it is malformed. The sizes keep their values when the option was not given.
bool toolSizeOption(ToolArgs& args, int maxSide, int* width, int* height);

// RGBA rows written as a binary PPM (P6, maxval 255, alpha dropped); false when the file cannot be
// written whole.
bool toolWritePpm(const char* path, const uint8_t* rgba, int32_t width, int32_t height);

// Where a tool that runs the engine keeps the engine log: the file of its "--log FILE" option, else
// "red3a_log.txt" in a private folder made under $TMPDIR (or /tmp) and removed at exit, never the
// folder the tool was started from. "" when no folder can be made (the log is then not kept).
std::string toolLogPath(const ToolArgs& args);
