/*
 * Turns the text of an input script into events ordered by frame and hands them on as timed input
 * changes. Load reads the file and passes its text to Parse, which gives each line that is neither
 * blank nor a '#' comment to ReadEvent. Names are resolved to entry indices of the given map, so
 * the events fit only a map with the same entry order. Problems are gathered over the whole text
 * and thrown as one LoadError, so a script with a broken line is never partly returned.
 */
#include "platform/input/input_script.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/assets/file_numbers.h"
#include "platform/core/json_text.h"
#include "platform/core/text_file.h"

namespace engine {
namespace {

// A script of a whole match with every stick movement stays far below this.
constexpr std::size_t kMaxScriptBytes = 64 * kMiB;

// '\r' counts as blank, so lines ending in "\r\n" read the same as those ending in "\n". A line of
// blanks alone gives an empty string.
std::string Trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The problem with one line, or "" when it is a good event.
std::string ReadEvent(const std::string& line, const InputMap& map, InputScript::Event& ev) {
  Json j;
  JsonProblem p;
  if (!ParseJsonText(line, j, p)) return p.what + " (column " + std::to_string(p.column) + ")";
  if (!j.is_object()) return "expected an object {\"frame\": N, \"name\": \"...\", \"value\": V}";
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "frame" && it.key() != "name" && it.key() != "value")
      return "unknown field \"" + it.key() + "\" (expected frame, name, value)";
  long frame = 0;
  if (!j.contains("frame") || !FitsInteger(j["frame"], frame) || frame < 1)
    return "\"frame\" must be a whole number from 1 (the first frame)";
  if (!j.contains("name") || !j["name"].is_string()) return "\"name\" must be the name of a button or axis";
  if (!j.contains("value") || !j["value"].is_number()) return "\"value\" must be a number";
  const std::string name = j["name"].get<std::string>();
  ev.entry = map.IndexOf(name);
  if (ev.entry < 0) return "\"" + name + "\" is not a name of the input map " + map.file();
  // The value is checked after ev is filled in, so ev counts only when the returned text is empty.
  ev.frame = frame;
  ev.value = j["value"].get<float>();
  if (map.entries()[ev.entry].isAxis) {
    // Written as a negated range because NaN fails both comparisons and is refused as well.
    if (!(ev.value >= -1.0f && ev.value <= 1.0f)) return "the axis \"" + name + "\" takes values from -1 to 1";
  } else if (ev.value != 0.0f && ev.value != 1.0f) {
    return "the button \"" + name + "\" takes 1 (down) or 0 (up)";
  }
  return {};
}

}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& file, const InputMap& map) {
  InputScript script;
  std::vector<std::string> errors;
  std::istringstream in(text);
  std::string raw;
  // Counts skipped lines too, so a reported number matches the line in the file.
  for (long lineNo = 1; std::getline(in, raw); ++lineNo) {
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    Event ev;
    std::string problem = ReadEvent(line, map, ev);
    if (!problem.empty())
      errors.push_back(file + ":" + std::to_string(lineNo) + ": " + problem);
    else
      script.events_.push_back(ev);
  }
  if (!errors.empty()) {
    std::string msg;
    for (const auto& e : errors) msg += (msg.empty() ? "" : "\n") + e;
    throw LoadError(msg);
  }
  // Lines may come in any order; within a frame the file order holds.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return script;
}

InputScript InputScript::Load(const std::string& path, const InputMap& map) {
  std::string text;
  std::string problem = ReadTextFile(path, kMaxScriptBytes, text);
  if (!problem.empty()) throw LoadError(path + ": cannot read the input script: " + problem);
  return Parse(text, path, map);
}

InputTimeline InputScript::Timeline() const {
  std::vector<TimedInputChange> changes;
  changes.reserve(events_.size());
  for (const Event& e : events_) {
    InputChange c;
    c.kind = InputChange::Kind::Named;
    // A named change carries the entry's index in the map as its code.
    c.code = e.entry;
    c.value = e.value;
    changes.push_back({e.frame, c});
  }
  return InputTimeline(std::move(changes));
}

}  // namespace engine
