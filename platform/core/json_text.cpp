#include "platform/core/json_text.h"

namespace engine {
namespace {

void LineAndColumn(const std::string& text, std::size_t offset, JsonProblem& p) {
  p.line = 1;
  p.column = 1;
  offset = std::min(offset, text.size());
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
}

// The offset of the first array or object that opens deeper than `limit`, or
// npos. Strings are skipped, so brackets inside them do not count.
std::size_t TooDeepAt(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}

}  // namespace

bool ParseJsonText(const std::string& text, nlohmann::json& out, JsonProblem& problem) {
  if (std::size_t at = TooDeepAt(text, kMaxJsonDepth); at != std::string::npos) {
    LineAndColumn(text, at, problem);
    problem.what = "nested deeper than " + std::to_string(kMaxJsonDepth) + " arrays or objects";
    return false;
  }
  try {
    out = nlohmann::json::parse(text);
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1, problem);
    std::string what = e.what();
    // Keep the library's explanation without its own position prefix.
    auto pos = what.find("syntax error");
    problem.what = "invalid JSON: " + (pos != std::string::npos ? what.substr(pos) : what);
  } catch (const nlohmann::json::out_of_range& e) {
    // A number too large for a double (1e400). The library does not say where:
    // point at the first place the number is written.
    std::string what = e.what();
    auto open = what.find('\''), close = what.rfind('\'');
    std::string number = open != std::string::npos && close > open ? what.substr(open + 1, close - open - 1) : "";
    std::size_t at = number.empty() ? std::string::npos : text.find(number);
    LineAndColumn(text, at == std::string::npos ? 0 : at, problem);
    problem.what = "the number " + number + " is beyond the range of a double";
  } catch (const nlohmann::json::exception& e) {
    LineAndColumn(text, 0, problem);
    problem.what = e.what();
  }
  return false;
}

}  // namespace engine
