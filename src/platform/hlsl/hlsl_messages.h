#pragma once

// Turns the HLSL front end's info log into the message lines the device layer reads:
// "(line,col): error: text", a line of the source as given, so its line mapping works unchanged.

#include <string>
#include <string_view>

// The compiler's function that stands in for the fmod intrinsic (see hlsl_compiler.cpp).
inline constexpr std::string_view HLSL_FMOD_FUNCTION = "yubFmod";

struct HlslMessages {
  std::string text;     // one message a line, each ending in '\n'
  int errorCount = 0;
  int warningCount = 0;
};

// frontEndLog: the info log of the front end. source: the text the caller compiled (without the
// lines this compiler puts before it), used to find the column of the quoted token of a message.
// sourceName, when not empty, starts every located line.
HlslMessages hlslFormatMessages(std::string_view frontEndLog, std::string_view source, std::string_view sourceName);

// One message without a place in the source ("error: text"), for failures after parsing.
std::string hlslUnlocatedError(std::string_view sourceName, std::string_view text);
