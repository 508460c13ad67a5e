// The start configuration reader on arbitrary file contents: it never reads or writes out of
// bounds, and an accepted file gives three lines without line ends.
#include "player/player_config.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> bytes(data, data + size);
    bytes.push_back('\0');  // fmemopen needs a non-empty buffer; the extra byte is not read
    FILE* file = fmemopen(bytes.data(), size == 0 ? 1 : size, "r");
    if (!file) return 0;
    if (size == 0) std::fgetc(file);  // an empty file
    PlayerConfig config{};
    char displayMode[PLAYER_CONF_LINE_SIZE];
    std::string error;
    if (playerConfigReadStream(file, "player.conf", &config, displayMode, &error)) {
        const char* lines[3] = {config.programPath, config.secondLine, displayMode};
        for (const char* line : lines) {
            const size_t length = strnlen(line, PLAYER_CONF_LINE_SIZE);
            if (length >= PLAYER_CONF_LINE_SIZE || std::strpbrk(line, "\r\n")) std::abort();
        }
    } else if (error.empty()) {
        std::abort();
    }
    std::fclose(file);
    return 0;
}
