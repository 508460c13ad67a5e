#include "platform/hlsl/hlsl_messages.h"

#include <cctype>
#include <charconv>
#include <map>
#include <vector>

namespace {

struct LogEntry {
  bool located = false;
  bool warning = false;
  int line = 0;
  int column = 0;      // 0 until known
  std::string token;   // the quoted token the front end names, may be empty
  std::string reason;
};

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Reads a decimal number at the front of s and removes it; false when there is none.
bool takeNumber(std::string_view& s, int& value) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end == s.data()) return false;
  s.remove_prefix(static_cast<size_t>(end - s.data()));
  return true;
}

// "0:14: 'xyzq' : reason" after the severity: source string, line, then the quoted token and reason.
bool parseLocated(std::string_view rest, LogEntry& e) {
  int stringNumber = 0;
  if (!takeNumber(rest, stringNumber) || !startsWith(rest, ":")) return false;
  rest.remove_prefix(1);
  if (!takeNumber(rest, e.line) || !startsWith(rest, ":")) return false;
  rest.remove_prefix(1);
  rest = trim(rest);
  if (startsWith(rest, "'")) {
    size_t close = rest.find("' :", 1);
    if (close != std::string_view::npos) {
      e.token = std::string(rest.substr(1, close - 1));
      rest.remove_prefix(close + 3);
    }
  }
  e.reason = std::string(trim(rest));
  e.located = true;
  return true;
}

// The parser's own summary "(14): error at column 17, HLSL parsing failed."
bool parseColumnLine(std::string_view s, LogEntry& e) {
  if (!startsWith(s, "(")) return false;
  s.remove_prefix(1);
  if (!takeNumber(s, e.line) || !startsWith(s, "): error at column ")) return false;
  s.remove_prefix(19);
  if (!takeNumber(s, e.column) || !startsWith(s, ",")) return false;
  s.remove_prefix(1);
  e.reason = std::string(trim(s));
  if (!e.reason.empty() && e.reason.back() == '.') e.reason.pop_back();
  e.located = true;
  return true;
}

bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// 1-based column of the first whole occurrence of token on the given 1-based line of source; 0 when
// it is not there.
int findTokenColumn(std::string_view source, int line, std::string_view token) {
  if (token.empty() || line < 1) return 0;
  size_t start = 0;
  for (int n = 1; n < line; ++n) {
    size_t nl = source.find('\n', start);
    if (nl == std::string_view::npos) return 0;
    start = nl + 1;
  }
  size_t end = source.find('\n', start);
  std::string_view text = source.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  bool word = isIdentifierChar(token.front()) && isIdentifierChar(token.back());
  for (size_t at = text.find(token); at != std::string_view::npos; at = text.find(token, at + 1)) {
    if (word) {
      if (at > 0 && isIdentifierChar(text[at - 1])) continue;
      size_t after = at + token.size();
      if (after < text.size() && isIdentifierChar(text[after])) continue;
    }
    return static_cast<int>(at) + 1;
  }
  return 0;
}

// A bad swizzle or member name reads as the device layer's error mapping expects: "invalid
// subscript" with the name in single quotes, so the script line that holds the name is found.
std::string messageText(const LogEntry& e) {
  bool subscript = e.reason.find("swizzle") != std::string::npos ||
                   e.reason.find("no such field") != std::string::npos;
  if (subscript && !e.token.empty()) return "invalid subscript '" + e.token + "': " + e.reason;
  if (e.token.empty()) return e.reason;
  return e.reason + " '" + e.token + "'";
}

}  // namespace

HlslMessages hlslFormatMessages(std::string_view frontEndLog, std::string_view source, std::string_view sourceName) {
  std::vector<LogEntry> entries;
  std::map<int, int> parseColumns;  // line -> column the parser stopped at
  size_t pos = 0;
  while (pos < frontEndLog.size()) {
    size_t nl = frontEndLog.find('\n', pos);
    std::string_view raw = frontEndLog.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? frontEndLog.size() : nl + 1;
    std::string_view line = trim(raw);
    if (line.empty()) continue;

    LogEntry e;
    if (parseColumnLine(line, e)) {
      parseColumns.emplace(e.line, e.column);
      entries.push_back(std::move(e));
      continue;
    }
    std::string_view rest;
    if (startsWith(line, "ERROR: ")) {
      rest = line.substr(7);
    } else if (startsWith(line, "WARNING: ")) {
      rest = line.substr(9);
      e.warning = true;
    } else if (startsWith(line, "INTERNAL ERROR: ") || startsWith(line, "UNIMPLEMENTED: ")) {
      rest = line.substr(line.find(": ") + 2);
    } else {
      continue;  // notes and the front end's own banner lines
    }
    // The closing count ("3 compilation errors.  No code generated.") repeats what the lines say.
    if (rest.find("compilation errors.") != std::string_view::npos) continue;
    if (!parseLocated(rest, e)) e.reason = std::string(trim(rest));
    // fmod is routed to the compiler's own functions; messages name it as the source does.
    if (e.token == HLSL_FMOD_FUNCTION) e.token = "fmod";
    entries.push_back(std::move(e));
  }

  HlslMessages out;
  for (LogEntry& e : entries) {
    if (e.located && e.column == 0) {
      e.column = findTokenColumn(source, e.line, e.token);
      if (e.column == 0) {
        auto it = parseColumns.find(e.line);
        e.column = it != parseColumns.end() ? it->second : 1;
      }
    }
    std::string line(sourceName);
    if (e.located) {
      line += '(';
      line += std::to_string(e.line);
      line += ',';
      line += std::to_string(e.column);
      line += "): ";
    }
    else if (!sourceName.empty()) line += ": ";
    line += e.warning ? "warning: " : "error: ";
    line += messageText(e);
    out.text += line + "\n";
    ++(e.warning ? out.warningCount : out.errorCount);
  }
  return out;
}

std::string hlslUnlocatedError(std::string_view sourceName, std::string_view text) {
  std::string line(sourceName);
  if (!sourceName.empty()) line += ": ";
  return line + "error: " + std::string(text) + "\n";
}
