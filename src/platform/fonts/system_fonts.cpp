/*
 * Finds font files by listing folders first and asking fontconfig second. The folder list comes
 * from the override if one is set, else from fontconfig, else from a fixed path; a name not found
 * there is cut down to a family and matched. One non-recursive mutex guards both the configuration
 * and the override, so the helpers that take it must not call each other while holding it.
 */
#include "platform/fonts/system_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::mutex configLock;  // a fontconfig configuration is not safe for concurrent use

// The library's own default configuration would stay allocated past exit; this one is destroyed then,
// under the lock: a thread still matching a font at exit (the text font's strip of a run that ended
// early) finishes its match first and finds no configuration after.
struct OwnConfig {
    // Loaded on the first fontConfig() call; null when loading fails, which callers must check.
    FcConfig* config = FcInitLoadConfigAndFonts();
    ~OwnConfig() {
        std::lock_guard<std::mutex> hold(configLock);
        if (config) FcConfigDestroy(config);
        config = nullptr;
    }
};

// Call with configLock held, and keep it while using the result, because the destructor may
// otherwise free the configuration in mid-use.
FcConfig* fontConfig() {
    static OwnConfig own;
    return own.config;
}

std::vector<std::string> overridePaths;  // guarded by configLock

std::vector<std::string> directoryPaths() {
    std::vector<std::string> paths;
    std::lock_guard<std::mutex> hold(configLock);
    if (!overridePaths.empty()) return overridePaths;
    if (FcConfig* config = fontConfig()) {
        if (FcStrList* list = FcConfigGetFontDirs(config)) {
            while (FcChar8* dir = FcStrListNext(list)) paths.emplace_back(reinterpret_cast<const char*>(dir));
            FcStrListDone(list);
        }
    }
    // Reached both without a configuration and when its list is empty.
    if (paths.empty()) paths.emplace_back("/usr/share/fonts");
    return paths;
}

bool sameNoCase(const std::string& a, const std::string& b) {
    // Equal sizes are checked first because std::equal reads as many characters of b as a has. The
    // unsigned char casts matter for bytes above 127, since tolower is undefined for negative
    // values other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string bestMatch(const std::string& family) {
    std::lock_guard<std::mutex> hold(configLock);
    FcConfig* config = fontConfig();
    if (!config) return {};
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Both substitutions must come before FcFontMatch: the configuration's rules first, then
    // defaults for what is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    // The string belongs to the match pattern, so it is copied before that is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

}  // namespace

void platformFontDirectoriesOverride(std::vector<std::string> paths) {
    std::lock_guard<std::mutex> hold(configLock);
    overridePaths = std::move(paths);
}

std::vector<FontDirectory> platformFontDirectories() {
    std::vector<FontDirectory> out;
    std::set<std::string> seen;
    for (const std::string& path : directoryPaths()) {
        std::error_code error;
        const fs::path canonical = fs::weakly_canonical(path, error);
        // Canonical paths make two spellings of one folder, or a link to it, compare equal, so it
        // is listed once. weakly_canonical accepts missing paths, hence the separate folder test.
        if (error || !fs::is_directory(canonical, error) || !seen.insert(canonical.string()).second) continue;
        FontDirectory dir{canonical.string(), {}};
        for (fs::directory_iterator it(canonical, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file(error)) dir.files.push_back(it->path().filename().string());
        // Directory order is unspecified; sorting settles which file wins when names differ only
        // in case: "Arial.ttf" comes before "arial.ttf".
        std::sort(dir.files.begin(), dir.files.end());
        out.push_back(std::move(dir));
    }
    return out;
}

std::string platformFontPath(const char* name) {
    if (!name || !*name) return {};
    const std::string wanted(name);
    // Only a plain file name is looked up in the folders: a path never leaves them.
    if (wanted.find('/') == std::string::npos && wanted != "." && wanted != "..")
        for (const FontDirectory& dir : platformFontDirectories())
            for (const std::string& file : dir.files)
                if (sameNoCase(file, wanted)) return dir.path + "/" + file;
    // "x/tahoma.ttf" becomes "tahoma" here; a name such as ".ttf", whose only dot comes first, is
    // kept whole.
    std::string family = fs::path(wanted).filename().string();
    const size_t dot = family.rfind('.');
    if (dot != std::string::npos && dot > 0) family.resize(dot);
    if (family.empty()) return {};
    std::string path = bestMatch(family);
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error) ? path : std::string{};
}
