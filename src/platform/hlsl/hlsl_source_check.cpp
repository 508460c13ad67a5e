#include "platform/hlsl/hlsl_source_check.h"

#include <cctype>
#include <vector>

namespace {

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

constexpr const char* RESOURCE_FORM = "a texture or sampler is declared as \"Type name : register(x#);\"";
constexpr const char* STATIC_FORM = "a static variable is declared as \"static [const] Type name [= value];\"";
constexpr const char* STRUCT_END = "a structure ends with \"};\"";
constexpr const char* FUNCTION_FORM = "a function head ends with its parameters and an optional \": SEMANTIC\"";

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

// Whether "++" or "--" at position i steps a variable as a statement of its own ("n++;", "++n;",
// the step of a for loop). Inside a larger expression the front end faults when the operand is not
// a variable ("a + (b + c)++", "a + i.missing++"), so only these forms are let through.
bool stepStandsAlone(const std::string& text, size_t i) {
  auto isStatementStart = [](char ch) { return ch == ';' || ch == '{' || ch == '}'; };
  auto skipBlanksBack = [&](size_t p) {
    while (p > 0 && std::isspace(static_cast<unsigned char>(text[p - 1]))) --p;
    return p;
  };
  size_t after = i + 2;
  while (after < text.size() && std::isspace(static_cast<unsigned char>(text[after]))) ++after;
  const char next = after < text.size() ? text[after] : ';';
  size_t before = skipBlanksBack(i);
  if (before == 0 || isStatementStart(text[before - 1]))  // prefix: "++n;"
    return std::isalpha(static_cast<unsigned char>(next)) || next == '_';
  if (next != ';' && next != ')') return false;
  // Postfix: walk back over the variable (names, members, indices) to what stands before it.
  size_t start = before;
  while (start > 0) {
    const char ch = text[start - 1];
    if (isNameChar(ch) || ch == '.') {
      --start;
    } else if (ch == ']') {
      int depth = 0;
      do {
        if (text[start - 1] == ']') ++depth;
        else if (text[start - 1] == '[') --depth;
        --start;
      } while (start > 0 && depth > 0);
    } else {
      break;
    }
  }
  if (start == before || std::isdigit(static_cast<unsigned char>(text[start])) || text[start] == '.') return false;
  const size_t lead = skipBlanksBack(start);
  return lead == 0 || isStatementStart(text[lead - 1]);
}

// float1, int1 and the other one-component vector types: the front end faults on them in mul().
// The programs use the scalar types instead.
bool isOneComponentVectorType(std::string_view word) {
  if (word.size() < 2 || word.back() != '1') return false;
  const std::string_view base = word.substr(0, word.size() - 1);
  for (std::string_view scalar : {"float", "int", "uint", "half", "bool", "double", "dword", "min16float", "min10float",
                                  "min16int", "min12int", "min16uint"}) {
    if (base == scalar) return true;
  }
  return false;
}

bool isResourceType(std::string_view word) {
  for (std::string_view type : {"Texture1D", "Texture2D", "Texture3D", "TextureCube", "SamplerState",
                                "SamplerComparisonState", "sampler"}) {
    if (word == type) return true;
  }
  return false;
}

// Identifiers and single punctuation characters of a statement, blanks dropped.
std::vector<std::string_view> tokens(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (std::isspace(c)) {
      ++i;
    } else if (std::isalnum(c) || c == '_') {
      size_t e = i;
      while (e < s.size() && (std::isalnum(static_cast<unsigned char>(s[e])) || s[e] == '_')) ++e;
      out.push_back(s.substr(i, e - i));
      i = e;
    } else {
      out.push_back(s.substr(i++, 1));
    }
  }
  return out;
}

// A texture or sampler at file scope in the one form the programs use: "Type name;" or
// "Type name : register(x#);", the type optionally with "<element type>". The front end faults on
// some other forms (a sampler with an initialiser, a texture followed by a block).
bool isPlainResourceDeclaration(std::string_view statement) {
  const std::vector<std::string_view> t = tokens(statement);
  auto isName = [](std::string_view w) {
    return !w.empty() && (std::isalpha(static_cast<unsigned char>(w[0])) || w[0] == '_');
  };
  size_t i = 1;
  if (t.size() > 3 && t[1] == "<" && isName(t[2]) && t[3] == ">") i = 4;
  if (i >= t.size() || !isName(t[i])) return false;
  ++i;
  if (i == t.size()) return true;
  return t.size() == i + 5 && t[i] == ":" && t[i + 1] == "register" && t[i + 2] == "(" && isName(t[i + 3]) &&
         t[i + 4] == ")";
}

// A statement at file scope that declares a variable the front end would put into its implicit
// global constant buffer: not static, not a block, resource, type or function.
bool isGlobalConstant(std::string_view statement) {
  const std::string_view word = firstWord(statement);
  if (word.empty()) return false;
  if (isResourceType(word)) return false;
  for (std::string_view skip : {"static", "struct", "cbuffer", "tbuffer", "typedef"}) {
    if (word == skip) return false;
  }
  // A function: its parameter list comes before any initialiser or semantic.
  const size_t paren = statement.find('('), end = statement.find_first_of("=:");
  return !(paren != std::string_view::npos && (end == std::string_view::npos || paren < end));
}

// "static [const] Type name[[n]] [= ...]": the front end faults on some other forms
// ("static const float4 k D v : x;").
bool isMalformedStatic(std::string_view statement) {
  if (firstWord(statement) != "static") return false;
  const std::vector<std::string_view> t = tokens(statement);
  auto isName = [](std::string_view w) {
    return !w.empty() && (std::isalpha(static_cast<unsigned char>(w[0])) || w[0] == '_');
  };
  size_t i = 1;
  if (i < t.size() && t[i] == "const") ++i;
  if (i + 1 >= t.size() || !isName(t[i]) || !isName(t[i + 1])) return true;
  i += 2;
  while (i < t.size() && t[i] == "[") {
    while (i < t.size() && t[i] != "]") ++i;
    ++i;
  }
  return i < t.size() && t[i] != "=";
}

// A function head at file scope ends with its parameter list, optionally followed by ": SEMANTIC".
// The front end faults on some other endings ("float4 f(float4 a)e s : register(s0);").
bool isMalformedFunctionHead(std::string_view statement) {
  // Attributes before the head ("[maxvertexcount(3)]") are not part of it.
  for (;;) {
    const size_t first = statement.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || statement[first] != '[') break;
    const size_t close = statement.find(']', first);
    if (close == std::string_view::npos) return false;
    statement.remove_prefix(close + 1);
  }
  const size_t paren = statement.find('(');
  if (paren == std::string_view::npos || isGlobalConstant(statement)) return false;
  const std::string_view word = firstWord(statement);
  for (std::string_view block : {"struct", "cbuffer", "tbuffer", "static", "typedef"}) {
    if (word == block) return false;
  }
  int depth = 0;
  size_t close = std::string_view::npos;
  for (size_t k = paren; k < statement.size(); ++k) {
    if (statement[k] == '(') ++depth;
    if (statement[k] == ')' && --depth == 0) {
      close = k;
      break;
    }
  }
  if (close == std::string_view::npos) return false;  // the delimiter check reports it
  const std::vector<std::string_view> rest = tokens(statement.substr(close + 1));
  if (rest.empty()) return false;
  return !(rest.size() == 2 && rest[0] == ":" && !isdigit(static_cast<unsigned char>(rest[1][0])) && rest[1] != ":");
}

bool isMatrixType(std::string_view word) {
  if (word == "matrix") return true;
  for (std::string_view scalar : {"float", "half", "double", "int", "uint", "bool"}) {
    if (word.size() == scalar.size() + 3 && word.substr(0, scalar.size()) == scalar) {
      const std::string_view dims = word.substr(scalar.size());
      if (dims[0] >= '1' && dims[0] <= '4' && dims[1] == 'x' && dims[2] >= '1' && dims[2] <= '4') return true;
    }
  }
  return false;
}

// A member of a matrix is named "_m01" or "_12"; the front end faults on an assignment to any other
// (a swizzle such as "WORLD.xy = v"). Names declared with a matrix type are followed through the
// text; returns the place of the first such member, line 0 when there is none.
Place findBadMatrixMember(const std::string& text) {
  std::vector<std::string_view> matrices;
  std::vector<std::pair<std::string_view, Place>> words;  // identifiers and single characters
  Place at{1, 1};
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (isNameChar(c)) {
      size_t end = i;
      while (end < text.size() && isNameChar(text[end])) ++end;
      words.push_back({std::string_view(text).substr(i, end - i), at});
      at.column += static_cast<int>(end - i);
      i = end;
      continue;
    }
    if (!std::isspace(static_cast<unsigned char>(c))) words.push_back({std::string_view(text).substr(i, 1), at});
    if (c == '\n') at = {at.line + 1, 1};
    else ++at.column;
    ++i;
  }
  for (size_t k = 0; k + 1 < words.size(); ++k)
    if (isMatrixType(words[k].first) && isNameChar(words[k + 1].first[0])) matrices.push_back(words[k + 1].first);
  for (size_t k = 0; k < words.size(); ++k) {
    bool isMatrix = false;
    for (std::string_view m : matrices) isMatrix = isMatrix || words[k].first == m;
    if (!isMatrix || (k > 0 && words[k - 1].first == ".")) continue;
    size_t next = k + 1;
    while (next < words.size() && words[next].first == "[") {  // an element of a matrix array
      int depth = 0;
      for (; next < words.size(); ++next) {
        if (words[next].first == "[") ++depth;
        if (words[next].first == "]" && --depth == 0) break;
      }
      ++next;
    }
    if (next + 1 < words.size() && words[next].first == "." && words[next + 1].first[0] != '_') return words[next + 1].second;
  }
  return {0, 0};
}

// Each condition or loop is one more level of the compilers' recursion over the program's blocks,
// whether the blocks follow each other or nest.
bool isFlowWord(std::string_view word) {
  return word == "if" || word == "for" || word == "while" || word == "do" || word == "switch";
}

}  // namespace

std::string hlslCheckSource(std::string_view source, std::string_view sourceName) {
  const std::string text = withoutComments(source);
  struct Open {
    char kind;  // '[', '(' or '{'
    Place place;
  };
  std::vector<Open> open;  // not yet closed, innermost last
  int depth = 0;                // of "{" at file scope
  size_t statementStart = 0;
  Place statementPlace{1, 1};
  bool statementStarted = false;
  bool initialiserBraces = false;  // the file-scope "{" open now starts an initialiser list
  Place at{1, 1};
  bool structBlock = false;           // the file-scope "{" open now belongs to a structure
  bool semicolonDue = false;          // a structure just ended; its ";" must come next
  Place structEnd{1, 1};
  size_t flowStatements = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (semicolonDue && !std::isspace(static_cast<unsigned char>(c))) {
      if (c != ';') return located(sourceName, structEnd, STRUCT_END);
      semicolonDue = false;
      ++at.column;
      continue;
    }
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
    if ((std::isalpha(static_cast<unsigned char>(c)) || c == '_') && (i == 0 || !isNameChar(text[i - 1]))) {
      size_t end = i;
      while (end < text.size() && isNameChar(text[end])) ++end;
      const std::string_view word = std::string_view(text).substr(i, end - i);
      if (isOneComponentVectorType(word))
        return located(sourceName, at, "one-component vector types are not supported; use the scalar type");
      if (isFlowWord(word) && ++flowStatements > HLSL_MAX_FLOW_STATEMENTS) {
        const std::string what = "more than " + std::to_string(HLSL_MAX_FLOW_STATEMENTS) +
                                 " conditions and loops in one program";
        return located(sourceName, at, what.c_str());
      }
    }
    if ((c == '+' || c == '-') && i + 1 < text.size() && text[i + 1] == c) {
      if (!stepStandsAlone(text, i)) {
        const char* what = c == '+' ? "'++' may only step a variable in a statement of its own"
                                    : "'--' may only step a variable in a statement of its own";
        return located(sourceName, at, what);
      }
      ++i;
      ++at.column;
    }
    // Brackets, parentheses and braces pair up properly, and a "[" is closed before the statement
    // or block around it ends: no ";", "{" or "}" stands inside an index or array size.
    if ((c == ';' || c == '{' || c == '}') && !open.empty() && open.back().kind == '[')
      return located(sourceName, open.back().place, "'[' is not closed by ']'");
    if (c == '[' || c == '(' || c == '{') {
      if (open.size() >= HLSL_MAX_NESTING) {
        const std::string what = "brackets, parentheses and braces nested deeper than " + std::to_string(HLSL_MAX_NESTING);
        return located(sourceName, at, what.c_str());
      }
      open.push_back({c, at});
    } else if (c == ']' || c == ')' || c == '}') {
      const char opener = c == ']' ? '[' : c == ')' ? '(' : '{';
      if (open.empty()) {
        const std::string what = std::string("'") + c + "' has no matching '" + opener + "'";
        return located(sourceName, at, what.c_str());
      }
      if (open.back().kind != opener) {
        const std::string what = std::string("'") + open.back().kind + "' is not closed";
        return located(sourceName, open.back().place, what.c_str());
      }
      open.pop_back();
    }
    // Variables outside a constant buffer would form an implicit global buffer, which nothing
    // binds here, and redeclaring one makes the front end fault.
    const std::string_view statement =
        statementStarted ? std::string_view(text).substr(statementStart, i - statementStart) : std::string_view();
    const bool resource = depth == 0 && isResourceType(firstWord(statement));
    if (c == ';' && depth == 0) {
      if (isGlobalConstant(statement))
        return located(sourceName, statementPlace, "variables outside a constant buffer must be static");
      if (resource && !isPlainResourceDeclaration(statement)) return located(sourceName, statementPlace, RESOURCE_FORM);
      if (isMalformedFunctionHead(statement)) return located(sourceName, statementPlace, FUNCTION_FORM);
      if (isMalformedStatic(statement)) return located(sourceName, statementPlace, STATIC_FORM);
      statementStarted = false;
    } else if (c == '{') {
      if (resource) return located(sourceName, statementPlace, RESOURCE_FORM);
      if (depth == 0 && isMalformedFunctionHead(statement)) return located(sourceName, statementPlace, FUNCTION_FORM);
      if (depth == 0) {
        initialiserBraces = statementStarted && statement.find('=') != std::string_view::npos;
        structBlock = firstWord(statement) == "struct";
      }
      ++depth;
    } else if (c == '}') {
      if (depth > 0) --depth;
      // A block (structure, buffer, function) ends its statement; an initialiser list does not.
      if (depth == 0 && !initialiserBraces) statementStarted = false;
      if (depth == 0 && structBlock) {
        semicolonDue = true;
        structEnd = at;
        structBlock = false;
      }
    }
    if (c == '\n') at = {at.line + 1, 1};
    else ++at.column;
  }
  if (semicolonDue) return located(sourceName, structEnd, STRUCT_END);
  const Place member = findBadMatrixMember(text);
  if (member.line != 0) return located(sourceName, member, "a matrix member is named _mRC or _RC");
  if (!open.empty()) {
    const std::string what = std::string("'") + open.back().kind + "' is not closed";
    return located(sourceName, open.back().place, open.back().kind == '[' ? "'[' is not closed by ']'" : what.c_str());
  }
  // An unfinished declaration at the end is looked at as well: the front end reads it.
  if (depth == 0 && statementStarted && isGlobalConstant(std::string_view(text).substr(statementStart)))
    return located(sourceName, statementPlace, "variables outside a constant buffer must be static");
  return {};
}
