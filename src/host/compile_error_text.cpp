#include "host/compile_error_text.h"

#include <cstring>
#include <string>

#include "foundation/text_clean.h"
#include "script/compile/compile_errors.h"

char compileErrorText[COMPILE_ERROR_TEXT_CAPACITY];
char* lastCompileError = nullptr;

namespace {

// The message without its line and function prefix; false when it has no such prefix.
bool joinedLine(const std::string& message, std::string* line)
{
    size_t comma = message.find(',');
    if (comma == std::string::npos) {
        return false;
    }
    std::string rest = message.substr(comma + 1);
    if (rest.find("In function ") != std::string::npos) {
        comma = rest.find(',');
        if (comma == std::string::npos) {
            return false;
        }
        rest = rest.substr(comma + 1);
    }
    textStripLeadAndControls(rest.data());
    *line = rest.c_str();
    return true;
}

}  // namespace

void collectCompileErrorText()
{
    std::memset(compileErrorText, 0, sizeof compileErrorText);
    const std::vector<std::string>& messages = compileErrorList().messages;
    const size_t room = sizeof compileErrorText - 1;  // the terminator stays
    size_t used = 0;
    std::string line;
    bool cut = false;
    for (size_t i = 0; i < messages.size(); ++i) {
        if (!joinedLine(messages[i], &line)) {
            continue;
        }
        if (i + 1 < messages.size()) {
            line += '\n';
        }
        if (line.size() > room - used) {
            cut = true;
            break;
        }
        std::memcpy(compileErrorText + used, line.data(), line.size());
        used += line.size();
    }
    // A cut leaves the LF of the last whole line; the text ends with that line.
    if (cut && used > 0 && compileErrorText[used - 1] == '\n') {
        compileErrorText[used - 1] = '\0';
    }
    lastCompileError = compileErrorText;
}
