#include "player/player_config.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

PlayerConfig playerConfig{};

namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

enum class LineRead { Ok, TooLong, Failed };

// Reads one line (to LF or the end of the file) into out. A line is read no further than its
// bound: one that goes past it is too long at once (a file without line ends, such as a device,
// is never read to its end).
LineRead readLine(FILE* file, char (&out)[PLAYER_CONF_LINE_SIZE]) {
    size_t length = 0;  // characters before the LF
    int c;
    while ((c = std::getc(file)) != EOF && c != '\n') {
        if (length >= PLAYER_CONF_LINE_SIZE) return LineRead::TooLong;
        out[length] = char(c);
        ++length;
    }
    if (std::ferror(file)) return LineRead::Failed;
    size_t content = length;
    if (c == '\n' && content > 0 && content <= PLAYER_CONF_LINE_SIZE && out[content - 1] == '\r') --content;
    if (content > PLAYER_CONF_LINE_SIZE - 1) return LineRead::TooLong;
    out[content] = '\0';
    lineTrimEnd(out);
    return LineRead::Ok;
}

}  // namespace

void lineTrimEnd(char* text) {
    for (char* at = text; *at; ++at) {
        if (*at == '\r' || *at == '\n') {
            *at = '\0';
            return;
        }
    }
}

bool playerConfigRead(const char* path, PlayerConfig* config, char (&displayMode)[PLAYER_CONF_LINE_SIZE],
                      std::string* error) {
    // Only a regular file is opened: a FIFO would block the open, a device never end.
    struct stat status {};
    if (::stat(path, &status) == 0 && !S_ISREG(status.st_mode)) {
        *error = std::string("Cannot read \"") + path + "\": it is not a regular file";
        return false;
    }
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "r"));
    if (!file) {
        *error = std::string("Cannot open \"") + path + "\": " + std::strerror(errno);
        return false;
    }
    return playerConfigReadStream(file.get(), path, config, displayMode, error);
}

bool playerConfigReadStream(std::FILE* file, const char* path, PlayerConfig* config,
                            char (&displayMode)[PLAYER_CONF_LINE_SIZE], std::string* error) {
    char (*lines[3])[PLAYER_CONF_LINE_SIZE] = {&config->programPath, &config->secondLine, &displayMode};
    for (int i = 0; i < 3; ++i) {
        const LineRead result = readLine(file, *lines[i]);
        if (result == LineRead::Failed) {
            *error = std::string("Cannot read \"") + path + "\": " + std::strerror(errno);
            return false;
        }
        if (result == LineRead::TooLong) {
            *error = std::string("Line ") + std::to_string(i + 1) + " of \"" + path +
                     "\" is longer than 1023 characters";
            return false;
        }
    }
    return true;
}
