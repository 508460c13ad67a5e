#include "platform/hlsl/hlsl_source_check.h"

#include <cctype>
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

// The text with every comment blanked out (line ends kept), so places stay where they were.
std::string withoutComments(std::string_view source) {
  std::string s(source);
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] == '/' && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') s[i++] = ' ';
    } else if (s[i] == '/' && s[i + 1] == '*') {
      size_t end = s.find("*/", i + 2);
      end = end == std::string::npos ? s.size() : end + 2;
      for (; i < end; ++i)
        if (s[i] != '\n') s[i] = ' ';
      --i;
    }
  }
  return s;
}

std::string_view firstWord(std::string_view statement) {
  size_t b = 0;
  while (b < statement.size() && std::isspace(static_cast<unsigned char>(statement[b]))) ++b;
  size_t e = b;
  while (e < statement.size() && (std::isalnum(static_cast<unsigned char>(statement[e])) || statement[e] == '_')) ++e;
  return statement.substr(b, e - b);
}

// A statement at file scope that declares a variable the front end would put into its implicit
// global constant buffer: not static, not a block, resource, type or function.
bool isGlobalConstant(std::string_view statement) {
  const std::string_view word = firstWord(statement);
  if (word.empty()) return false;
  for (std::string_view skip : {"static", "struct", "cbuffer", "tbuffer", "typedef", "Texture2D", "Texture1D",
                                "Texture3D", "TextureCube", "SamplerState", "SamplerComparisonState", "sampler"}) {
    if (word == skip) return false;
  }
  // A function: its parameter list comes before any initialiser or semantic.
  const size_t paren = statement.find('('), end = statement.find_first_of("=:");
  return !(paren != std::string_view::npos && (end == std::string_view::npos || paren < end));
}

}  // namespace

std::string hlslCheckSource(std::string_view source, std::string_view sourceName) {
  const std::string text = withoutComments(source);
  std::vector<Place> brackets;  // open "[" not yet closed
  int depth = 0;                // of "{" at file scope
  size_t statementStart = 0;
  Place statementPlace{1, 1};
  bool statementStarted = false;
  bool initialiserBraces = false;  // the file-scope "{" open now starts an initialiser list
  Place at{1, 1};
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (depth == 0 && !statementStarted && !std::isspace(static_cast<unsigned char>(c))) {
      statementStarted = true;
      statementStart = i;
      statementPlace = at;
    }
    if (c == '#' && depth == 0 && statementStart == i) {
      // A preprocessor line is not a declaration.
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
      statementStarted = false;
      continue;
    }
    // A "[" must be closed before the statement or block around it ends: no ";", "{" or "}" can
    // stand inside an index or an array size in valid HLSL.
    if (c == '[') {
      brackets.push_back(at);
    } else if (c == ']') {
      if (!brackets.empty()) brackets.pop_back();
    } else if ((c == ';' || c == '{' || c == '}') && !brackets.empty()) {
      return located(sourceName, brackets.back(), "'[' is not closed by ']'");
    }
    // Variables outside a constant buffer would form an implicit global buffer, which nothing
    // binds here, and redeclaring one makes the front end fault.
    if (c == ';' && depth == 0) {
      if (statementStarted && isGlobalConstant(std::string_view(text).substr(statementStart, i - statementStart)))
        return located(sourceName, statementPlace, "variables outside a constant buffer must be static");
      statementStarted = false;
    } else if (c == '{') {
      if (depth == 0)
        initialiserBraces = statementStarted && text.find('=', statementStart) < i;
      ++depth;
    } else if (c == '}') {
      if (depth > 0) --depth;
      // A block (structure, buffer, function) ends its statement; an initialiser list does not.
      if (depth == 0 && !initialiserBraces) statementStarted = false;
    }
    if (c == '\n') at = {at.line + 1, 1};
    else ++at.column;
  }
  if (!brackets.empty()) return located(sourceName, brackets.back(), "'[' is not closed by ']'");
  // An unfinished declaration at the end is looked at as well: the front end reads it.
  if (depth == 0 && statementStarted && isGlobalConstant(std::string_view(text).substr(statementStart)))
    return located(sourceName, statementPlace, "variables outside a constant buffer must be static");
  return {};
}
