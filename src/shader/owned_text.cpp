/*
 * Copies a string into malloc'ed memory, and strips blanks inside a string's own buffer, then cuts
 * its length to the terminator now found there.
 */
#include "shader/owned_text.h"

#include "shader/text/text_routines.h"

#include <cstdlib>
#include <cstring>

namespace shader_text {

char* ownedCopy(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

std::string stripped(std::string text) {
    txtStripBlanks(text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

}  // namespace shader_text
