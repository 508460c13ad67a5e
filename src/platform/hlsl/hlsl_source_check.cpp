#include "platform/hlsl/hlsl_source_check.h"

#include <vector>

namespace {

struct Place {
  int line;
  int column;
};

std::string located(std::string_view sourceName, Place p, const char* text) {
  std::string s(sourceName);
  s += '(';
  s += std::to_string(p.line);
  s += ',';
  s += std::to_string(p.column);
  s += "): error: ";
  s += text;
  s += '\n';
  return s;
}

}  // namespace

std::string hlslCheckSource(std::string_view source, std::string_view sourceName) {
  // A "[" must be closed before the statement or block around it ends: no ";", "{" or "}" can stand
  // inside an index or an array size in valid HLSL.
  std::vector<Place> open;
  Place at{1, 1};
  for (size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    const char next = i + 1 < source.size() ? source[i + 1] : '\0';
    if (c == '/' && next == '/') {
      while (i + 1 < source.size() && source[i + 1] != '\n') ++i;
      at.column += 1;
      continue;
    }
    if (c == '/' && next == '*') {
      i += 2;
      at.column += 2;
      while (i < source.size() && !(source[i] == '*' && i + 1 < source.size() && source[i + 1] == '/')) {
        if (source[i] == '\n') at = {at.line + 1, 1};
        else ++at.column;
        ++i;
      }
      ++i;
      at.column += 2;
      continue;
    }
    if (c == '[') {
      open.push_back(at);
    } else if (c == ']') {
      if (!open.empty()) open.pop_back();
    } else if ((c == ';' || c == '{' || c == '}') && !open.empty()) {
      return located(sourceName, open.back(), "'[' is not closed by ']'");
    }
    if (c == '\n') at = {at.line + 1, 1};
    else ++at.column;
  }
  if (!open.empty()) return located(sourceName, open.back(), "'[' is not closed by ']'");
  return {};
}
