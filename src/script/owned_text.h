#pragma once

// Texts the compiled program's records own: heap copies made with std::malloc that freeText
// releases (statement texts, names, include texts).

#include <cstdlib>
#include <cstring>
#include <string>

// A heap copy of the text; null for a null text or when memory runs out.
inline char* copyText(const char* text)
{
    if (text == nullptr) {
        return nullptr;
    }
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text, length + 1);
    }
    return copy;
}

inline char* copyText(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text.c_str(), text.size() + 1);
    }
    return copy;
}

// Frees an owned text and clears the pointer.
inline void freeText(char*& text)
{
    std::free(text);
    text = nullptr;
}
