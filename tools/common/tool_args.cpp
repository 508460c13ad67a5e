/*
 * Parses a tool's command line against its table of options, then answers questions about it, and
 * adds helpers for reading text, writing pictures and placing a log. read() must run first: it
 * sorts the arguments into options with values, file names and passed-through arguments, and the
 * lookups search what it stored. Mistakes in usage go through usageError, which prints the usage
 * text and records the status, while other failures go through refuse, which prints one line.
 * Values stay pointers into argv, so argv has to outlive the object.
 */
#include "tool_args.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Keeps the pointers to the tool name and usage text, not copies, so both must live as long as the
// object; string literals do.
ToolArgs::ToolArgs(const char* tool, const char* usage, std::initializer_list<ToolOptionSpec> options)
    : tool_(tool), usage_(usage), options_(options) {}

const ToolOptionSpec* ToolArgs::find(const std::string& name) const {
    for (const ToolOptionSpec& spec : options_)
        if (name == spec.name) return &spec;
    return nullptr;
}

// Returns false when the tool should end at once, with the exit status in status_: TOOL_OK after
// help or version, TOOL_USAGE after a mistake.
bool ToolArgs::read(int argc, char** argv, int minFiles, int maxFiles) {
    bool optionsEnded = false;
    passed_.assign(1, argc > 0 ? argv[0] : nullptr);
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Tested before the option lookup, so arguments with this prefix needn't be in the table.
        // After "--" they count as file names like everything else.
        if (!optionsEnded && passPrefix_ && std::strncmp(arg, passPrefix_, std::strlen(passPrefix_)) == 0) {
            passed_.push_back(argv[i]);
            continue;
        }
        // A lone "-" has no second character and is taken as a file name.
        if (optionsEnded || arg[0] != '-' || arg[1] == '\0') {
            files_.push_back(arg);
            continue;
        }
        if (std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(usage_, stdout);
            status_ = TOOL_OK;
            return false;
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("%s %s\n", tool_, YUB_VERSION);
            status_ = TOOL_OK;
            return false;
        }
        std::string name = arg;
        const char* inlineValue = nullptr;
        // Only names with two dashes are split at the sign; "-x=3" is looked up whole.
        if (const char* equals = std::strchr(arg, '='); equals != nullptr && arg[1] == '-') {
            name.assign(arg, size_t(equals - arg));
            inlineValue = equals + 1;
        }
        const ToolOptionSpec* spec = find(name);
        if (spec == nullptr) {
            usageError("unknown option '" + name + "'");
            return false;
        }
        if (spec->valueCount == 0) {
            if (inlineValue != nullptr) {
                usageError(name + " takes no value");
                return false;
            }
            // A flag is stored with a null value: has() finds it, while value() answers null as if
            // it were missing.
            given_.push_back({spec, nullptr});
        } else if (const int following = spec->valueCount - (inlineValue != nullptr ? 1 : 0); i + following < argc) {
            // "--name=VALUE" gives the first value; the others follow as separate arguments.
            if (inlineValue != nullptr) given_.push_back({spec, inlineValue});
            // Each value gets its own entry. For an option of two values, "--name=A B" stores A
            // above and leaves following = 1, so the loop takes B. The arguments are taken
            // unexamined, so "--print --check" makes "--check" the value of --print.
            for (int k = 0; k < following; ++k) given_.push_back({spec, argv[++i]});
        } else {
            static const char* const counts[] = {"", " needs a value", " needs two values", " needs three values"};
            usageError(name + (spec->valueCount <= 3 ? counts[spec->valueCount] : " needs more values"));
            return false;
        }
    }
    // A negative maxFiles means no upper limit.
    const int count = int(files_.size());
    if (count < minFiles || (maxFiles >= 0 && count > maxFiles)) {
        usageError(count < minFiles ? "too few file names" : "too many file names");
        return false;
    }
    return true;
}

bool ToolArgs::has(const char* name) const {
    for (const Given& g : given_)
        if (std::strcmp(g.spec->name, name) == 0) return true;
    return false;
}

// The last one given wins: "--size 8x8 --size 16x16" answers "16x16".
const char* ToolArgs::value(const char* name) const {
    const char* last = nullptr;
    for (const Given& g : given_)
        if (std::strcmp(g.spec->name, name) == 0) last = g.value;
    return last;
}

std::vector<const char*> ToolArgs::values(const char* name) const {
    std::vector<const char*> out;
    for (const Given& g : given_)
        if (std::strcmp(g.spec->name, name) == 0) out.push_back(g.value);
    return out;
}

// A missing option is no error: the answer is true and *out keeps the caller's default.
bool ToolArgs::number(const char* name, long min, long max, long* out) {
    const char* text = value(name);
    if (text == nullptr) return true;
    // strtol sets errno on overflow but doesn't clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    char* end = nullptr;
    // Base 0 reads the prefix too: "0x10" is 16 and "010" is 8.
    const long n = std::strtol(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || n < min || n > max) {
        usageError(std::string(name) + " takes a whole number from " + std::to_string(min) + " to " +
                   std::to_string(max) + ", not \"" + text + "\"");
        return false;
    }
    *out = n;
    return true;
}

// Returns the status it records, so a caller can report and leave in one statement.
int ToolArgs::usageError(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n%s", tool_, message.c_str(), usage_);
    status_ = TOOL_USAGE;
    return TOOL_USAGE;
}

int ToolArgs::refuse(const std::string& message) const {
    std::fprintf(stderr, "%s: %s\n", tool_, message.c_str());
    return TOOL_REFUSED;
}

// stat follows symbolic links, so a link to a regular file passes. The reason for a refusal is
// already printed when this returns false.
bool toolReadableFile(const ToolArgs& args, const char* path) {
    struct stat info {};
    const std::string quoted = std::string("\"") + path + "\"";
    if (::stat(path, &info) != 0) {
        args.refuse(quoted + ": " + (errno == ENOENT ? "no such file" : std::strerror(errno)));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        args.refuse(quoted + " is not a regular file");
        return false;
    }
    if (::access(path, R_OK) != 0) {
        args.refuse(quoted + " cannot be read");
        return false;
    }
    return true;
}

bool toolReadText(const ToolArgs& args, const char* path, std::string* text) {
    if (!toolReadableFile(args, path)) return false;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        args.refuse(std::string("\"") + path + "\" cannot be read");
        return false;
    }
    text->clear();
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text->append(chunk, got);
    // fread gives 0 both at the end and on an error; only ferror tells them apart, and it must be
    // asked before fclose.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) args.refuse(std::string("\"") + path + "\" cannot be read");
    return !failed;
}

bool toolSizeOption(ToolArgs& args, int maxSide, int* width, int* height) {
    const char* size = args.value("--size");
    if (size == nullptr) return true;
    int w = 0, h = 0;
    // Takes any trailing character: "64x64" converts 2 items, "64x64px" converts 3 and is refused.
    // The outputs change only on success.
    char end = 0;
    if (std::sscanf(size, "%dx%d%c", &w, &h, &end) != 2 || w < 1 || h < 1 || w > maxSide || h > maxSide) {
        args.usageError(std::string("--size takes WIDTHxHEIGHT, not \"") + size + "\"");
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

bool toolWritePpm(const char* path, const uint8_t* rgba, int32_t width, int32_t height) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    // Pixels are 4 bytes apart, but only the first 3 are written, which drops alpha.
    for (int32_t i = 0; i < width * height; ++i) std::fwrite(rgba + size_t(i) * 4, 1, 3, file);
    // Closing writes out what is still buffered, so a failure there also makes the answer false.
    return std::fclose(file) == 0;
}

namespace {

// Empty until toolLogPath creates the folder, then fixed for the rest of the process.
std::string temporaryLogFolder;

// The log goes first because rmdir removes only an empty folder.
void removeTemporaryLog() {
    if (temporaryLogFolder.empty()) return;
    std::remove((temporaryLogFolder + "/red3a_log.txt").c_str());
    ::rmdir(temporaryLogFolder.c_str());
}

}  // namespace

std::string toolLogPath(const ToolArgs& args) {
    if (const char* log = args.value("--log")) return log;
    if (temporaryLogFolder.empty()) {
        const char* parent = std::getenv("TMPDIR");
        std::string pattern = std::string(parent && *parent ? parent : "/tmp") + "/" + args.tool() + "-XXXXXX";
        // mkdtemp replaces the X's in place, hence the writable pattern.data(). On failure the
        // caller gets an empty path.
        if (::mkdtemp(pattern.data()) == nullptr) return "";
        temporaryLogFolder = pattern;
        // Registered once, as later calls find the folder name set and return the same path.
        std::atexit(removeTemporaryLog);
    }
    return temporaryLogFolder + "/red3a_log.txt";
}
