#pragma once

// Small text helpers the effect-script readers share. Internal to the shader library.

#include <string>

namespace shader_text {

// A malloc'ed copy of text for the lists that free their entries; nullptr when memory runs out.
char* ownedCopy(const std::string& text);
// text with tabs, line ends and spaces removed.
std::string stripped(std::string text);

}  // namespace shader_text
