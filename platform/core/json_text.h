#pragma once
// Parsing JSON text from files and script lines. Nesting is bounded (a deeply
// nested value would overflow the stack when copied), numbers beyond the range
// of a double are refused, and no library exception escapes: every problem
// comes back as a line, a column and a few words.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// The deepest nesting of arrays and objects a data file may use.
inline constexpr int kMaxJsonDepth = 64;

struct JsonProblem {
  std::size_t line = 1;    // from 1
  std::size_t column = 1;  // from 1, in bytes
  std::string what;        // e.g. "syntax error while parsing array - ..."
};

// Parses `text` into `out`; false with `problem` filled when it is not JSON
// the game can take.
bool ParseJsonText(const std::string& text, nlohmann::json& out, JsonProblem& problem);

}  // namespace engine
