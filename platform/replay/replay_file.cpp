// Reading and writing replay files. The reader is strict: every record has
// exactly its fields, numbers are finite and within their range, frames come
// in order, and a file that stops before its end record was cut short. Floats
// are written with all the digits a double needs, so they read back to the
// same bits.
#include "platform/replay/replay_file.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "platform/assets/file_numbers.h"
#include "platform/core/json_text.h"
#include "platform/core/text_file.h"
#include "platform/input/input_codes.h"
#include "platform/input/input_map.h"
#include "platform/physics/body_hash.h"
#include "platform/replay/run_hash.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using Kind = InputChange::Kind;

// Ten hours of play with every stick movement stay below this.
constexpr std::size_t kMaxReplayBytes = 64 * kMiB;
// Counted in bytes. The message in Text spells the number out, so the two change together.
constexpr std::size_t kMaxPathLength = 4096;
constexpr double kMaxCoordinate = 1e6;

// Thrown by the parsing helpers and caught in Reader::Run, which puts the file and line number in
// front; the text here needs neither.
struct Problem {
  std::string what;
};

// `j` has exactly `keys`.
void ExpectKeys(const Json& j, std::initializer_list<const char*> keys, const char* what) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) throw Problem{"unknown field \"" + it.key() + "\" of " + what};
  }
  // The loop above refuses fields that do not belong, this one refuses gaps; together they demand
  // exactly the set of keys, in whatever order.
  for (const char* k : keys)
    if (!j.contains(k)) throw Problem{std::string(what) + " needs \"" + k + "\""};
}

double Number(const Json& j, const char* field, double lo, double hi) {
  const Json& v = j.at(field);
  if (!v.is_number()) throw Problem{"\"" + std::string(field) + "\" must be a number"};
  double d = v.get<double>();
  // Both ends of the range are allowed. NaN compares false with either bound, so without the
  // isfinite test it would pass.
  if (!std::isfinite(d) || d < lo || d > hi)
    throw Problem{"\"" + std::string(field) + "\" must be from " + NumberText(lo) + " to " + NumberText(hi)};
  return d;
}

long Whole(const Json& j, const char* field, long lo, long hi) {
  long v = 0;
  if (!FitsInteger(j.at(field), v) || v < lo || v > hi)
    throw Problem{"\"" + std::string(field) + "\" must be a whole number from " + std::to_string(lo) + " to " +
                  std::to_string(hi)};
  return v;
}

std::string Text(const Json& j, const char* field) {
  const Json& v = j.at(field);
  if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>().size() > kMaxPathLength)
    throw Problem{"\"" + std::string(field) + "\" must be a name (a string of 1 to 4096 characters)"};
  return v.get<std::string>();
}

Vec2 Pair(const Json& j, const char* field, double lo, double hi) {
  const Json& v = j.at(field);
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    throw Problem{"\"" + std::string(field) + "\" must be two numbers [x, y]"};
  double x = v[0].get<double>(), y = v[1].get<double>();
  // Checked as doubles, before narrowing: 1000000.01 is refused against a limit of 1e6, though as
  // a float it would round to 1000000.
  if (!std::isfinite(x) || !std::isfinite(y) || x < lo || x > hi || y < lo || y > hi)
    throw Problem{"\"" + std::string(field) + "\" must lie from " + NumberText(lo) + " to " + NumberText(hi)};
  return {static_cast<float>(x), static_cast<float>(y)};
}

// 1 (down) or 0 (up).
float Press(const Json& j) {
  const Json& v = j.at("value");
  // Compared as JSON values, so 1.0 passes for 1, while true, "1" and 0.5 are refused.
  if (v != 0 && v != 1) throw Problem{"\"value\" must be 1 (down) or 0 (up)"};
  return v == 1 ? 1.0f : 0.0f;
}

// Turns an enumerator's name back into its number, the reverse of EnumName in ReplayWriter::Input.
// Files hold names, so renaming an enumerator makes recorded files unreadable, while renumbering
// it does not.
template <NamedEnum E>
int EnumCode(const Json& j, const char* field) {
  const std::string name = Text(j, field);
  auto v = EnumFromName<E>(name);
  if (!v)
    throw Problem{"unknown " + std::string(field) + " \"" + name + "\" (expected one of " + EnumNameList<E>() + ")"};
  return static_cast<int>(*v);
}

std::uint64_t HashValue(const Json& j, const char* field) {
  const Json& v = j.at(field);
  const std::string s = v.is_string() ? v.get<std::string>() : "";
  // Checked before converting: 16 hexadecimal digits fill 64 bits exactly, so stoull can neither
  // overflow nor stop early. Capital letters and a 0x prefix are refused.
  if (s.size() != 16 || s.find_first_not_of("0123456789abcdef") != std::string::npos)
    throw Problem{"\"" + std::string(field) + "\" must be 16 hexadecimal digits"};
  return std::stoull(s, nullptr, 16);
}

ReplayHeader ReadHeader(const Json& j, const ReplayIdentity& expected) {
  // The object test comes first because value() throws on other JSON types. A missing mark reads
  // as null, which differs from the expected text and gives the same message.
  if (!j.is_object() || j.value("replay", Json()) != expected.mark)
    throw Problem{"not a replay of this game: its first line must be {\"replay\": \"" + expected.mark + "\", ...}"};
  ReplayHeader h;
  h.mark = expected.mark;
  // The version first: a later version's header may have fields this one does not know.
  if (!j.contains("format")) throw Problem{"the header needs the replay format \"format\""};
  h.format = static_cast<int>(Whole(j, "format", 1, 1000000));
  if (!j.contains("game") || !j["game"].is_string()) throw Problem{"the header needs the game's version \"game\""};
  h.game = j["game"].get<std::string>();
  if (h.format != kReplayFormat || h.game != expected.version)
    throw Problem{"recorded by version " + h.game + " of the game (replay format " + std::to_string(h.format) +
                  "); this is version " + expected.version + " (format " + std::to_string(kReplayFormat) +
                  "), and a replay plays exactly only in the version that recorded it"};
  ExpectKeys(j, {"replay", "format", "game", "scene", "seed", "settings", "run"}, "the header");
  h.scene = Text(j, "scene");
  // A separator would make this a path instead of a plain name.
  if (h.scene.find_first_of("/\\") != std::string::npos) throw Problem{"\"scene\" must be a scene's name"};
  if (!FitsInteger(j["seed"], h.seed)) throw Problem{"\"seed\" must be a whole number from 0"};
  if (!j["settings"].is_object()) throw Problem{"\"settings\" must be an object of whole numbers"};
  for (auto it = j["settings"].begin(); it != j["settings"].end(); ++it) {
    int v = 0;
    if (it.key().empty() || !IntegerValue(it.value(), v))
      throw Problem{"the setting \"" + it.key() + "\" must be a whole number that fits an int"};
    h.settings[it.key()] = v;
  }
  if (!j["run"].is_object()) throw Problem{"\"run\" must be an object"};
  // Taken over as it is: beyond being an object, its contents are not checked here.
  h.run = j["run"];
  return h;
}

// An input change of frame `frame`.
InputChange ReadInput(const Json& j, std::string& name) {
  // The first telling field found picks the kind, and ExpectKeys then refuses fields of another
  // kind. A record with both "key" and "pad" is taken for a key and fails on the unknown field
  // "pad".
  InputChange c;
  if (j.contains("name")) {
    ExpectKeys(j, {"frame", "name", "value"}, "a named input");
    c.kind = Kind::Named;
    // The name goes back through the parameter, and the code is not settled yet: Replay::BindNames
    // looks it up once an input map is at hand.
    name = Text(j, "name");
    // Whether the name is a button or an axis is not known here, so the whole axis range passes;
    // BindNames later holds buttons to 0 or 1.
    c.value = static_cast<float>(Number(j, "value", -1.0, 1.0));
  } else if (j.contains("key")) {
    ExpectKeys(j, {"frame", "key", "value"}, "a key");
    c.kind = Kind::Key;
    c.code = EnumCode<KeyCode>(j, "key");
    if (c.code == static_cast<int>(KeyCode::None)) throw Problem{"\"key\" must name a key"};
    c.value = Press(j);
  } else if (j.contains("pad")) {
    c.pad = static_cast<int>(Whole(j, "pad", 1, kMaxGamepads));
    if (j.contains("button")) {
      ExpectKeys(j, {"frame", "pad", "button", "value"}, "a controller's button");
      c.kind = Kind::PadButton;
      c.code = EnumCode<GamepadButton>(j, "button");
      c.value = Press(j);
    } else if (j.contains("axis")) {
      ExpectKeys(j, {"frame", "pad", "axis", "value"}, "a controller's axis");
      c.kind = Kind::PadAxis;
      c.code = EnumCode<GamepadAxis>(j, "axis");
      c.value = static_cast<float>(Number(j, "value", -1.0, 1.0));
    } else {
      ExpectKeys(j, {"frame", "pad", "unplugged"}, "a controller unplugged");
      // The field is a mere marker, so nothing but true is accepted, not even 1.
      if (j["unplugged"] != true) throw Problem{"\"unplugged\" must be true"};
      c.kind = Kind::PadGone;
    }
  } else if (j.contains("mouse")) {
    // Read ahead of the key check because moves and button changes both carry the position;
    // "value" then tells them apart.
    c.at = Pair(j, "mouse", -kMaxCoordinate, kMaxCoordinate);
    if (j.contains("value")) {
      ExpectKeys(j, {"frame", "mouse", "value"}, "a mouse button");
      c.kind = Kind::MouseButton;
      c.value = Press(j);
    } else {
      ExpectKeys(j, {"frame", "mouse"}, "a mouse move");
      c.kind = Kind::MouseMove;
    }
  } else if (j.contains("finger")) {
    ExpectKeys(j, {"frame", "finger", "touch", "at"}, "a touch");
    long id = 0;
    if (!FitsInteger(j["finger"], id)) throw Problem{"\"finger\" must be a whole number"};
    c.finger = id;
    const Json& t = j["touch"];
    if (t == "down")
      c.kind = Kind::FingerDown;
    else if (t == "move")
      c.kind = Kind::FingerMove;
    else if (t == "up")
      c.kind = Kind::FingerUp;
    else
      throw Problem{"\"touch\" must be \"down\", \"move\" or \"up\""};
    c.at = Pair(j, "at", -kMaxCoordinate, kMaxCoordinate);
  } else if (j.contains("screen")) {
    ExpectKeys(j, {"frame", "screen"}, "a window size");
    const Json& v = j["screen"];
    int w = 0, h = 0;
    if (!v.is_array() || v.size() != 2 || !IntegerValue(v[0], w) || !IntegerValue(v[1], h) || w < 1 || h < 1 ||
        w > 65535 || h > 65535)
      throw Problem{"\"screen\" must be [width, height] in whole pixels from 1 to 65535"};
    c.kind = Kind::Screen;
    // Whole numbers up to 65535 are exact in a float, so the writer's cast back to int gives the
    // same size.
    c.at = {static_cast<float>(w), static_cast<float>(h)};
  } else if (j.contains("focus")) {
    ExpectKeys(j, {"frame", "focus"}, "a focus change");
    if (j["focus"] != "lost") throw Problem{"\"focus\" must be \"lost\""};
    c.kind = Kind::FocusLost;
  } else {
    // The list also names dt, click, run and hash, which Reader::Line handles before it gets here;
    // a new kind of record belongs in this text too.
    throw Problem{"unknown record (expected dt, click, run, name, key, pad, mouse, finger, screen, focus or hash)"};
  }
  return c;
}

// Takes a file through three stages: the header, then for each frame a "dt" line followed by that
// frame's records, then the end record. It fills the replay as it goes, so after a failure the
// replay is half filled and ParseReplay clears it. It keeps references to its arguments, which
// must outlive it.
class Reader {
 public:
  Reader(const std::string& file, const ReplayIdentity& expected, Replay& out)
      : file_(file), expected_(expected), out_(out) {}

  // One line; throws Problem.
  void Line(const std::string& text) {
    Json j;
    JsonProblem p;
    if (!ParseJsonText(text, j, p)) throw Problem{p.what + " (column " + std::to_string(p.column) + ")"};
    // The first line that is neither blank nor a comment must be the header.
    if (!headerSeen_) {
      out_.header = ReadHeader(j, expected_);
      headerSeen_ = true;
      return;
    }
    if (ended_) throw Problem{"a record after the end record"};
    if (!j.is_object()) throw Problem{"expected a record {\"frame\": N, ...}"};
    if (j.contains("end")) {
      ExpectKeys(j, {"end", "hash"}, "the end record");
      const long frames = Whole(j, "end", 0, std::numeric_limits<long>::max());
      // Catches whole frames missing from the middle or the end, even when each remaining line is
      // well formed.
      if (frames != out_.frames())
        throw Problem{"the end record says " + std::to_string(frames) + " frames, but the file has " +
                      std::to_string(out_.frames())};
      // Kept but not compared here: the writer mixes the run's own hash into it (see Finish), and
      // the file does not hold that value by itself.
      out_.endHash = HashValue(j, "hash");
      ended_ = true;
      return;
    }
    if (!j.contains("frame")) throw Problem{"a record needs its \"frame\" (or is the end record {\"end\": N, ...})"};
    const long frame = Whole(j, "frame", 1, std::numeric_limits<long>::max());
    if (j.contains("dt")) {
      ExpectKeys(j, {"frame", "dt"}, "a frame's step");
      // A "dt" line opens its frame: with frames() at 2, frame 3 is the one number accepted.
      if (frame != out_.frames() + 1)
        throw Problem{"frame " + std::to_string(frame) + " follows frame " + std::to_string(out_.frames()) +
                      " (frames count from 1 without gaps)"};
      out_.dt.push_back(static_cast<float>(Number(j, "dt", 0.0, 1.0)));
      return;
    }
    // Also refuses records ahead of the first "dt" line, since frame is at least 1 while frames()
    // is still 0.
    if (frame != out_.frames())
      throw Problem{"a record of frame " + std::to_string(frame) + " among those of frame " +
                    std::to_string(out_.frames()) + " (each frame's records follow its \"dt\" line)"};
    if (j.contains("click")) {
      ExpectKeys(j, {"frame", "click"}, "a click");
      out_.clicks.push_back({frame, Text(j, "click")});
    } else if (j.contains("run")) {
      ExpectKeys(j, {"frame", "run"}, "a change of the run's choices");
      if (!j["run"].is_object()) throw Problem{"\"run\" must be an object"};
      out_.runChanges.push_back({frame, j["run"]});
    } else if (j.contains("hash")) {
      ExpectKeys(j, {"frame", "hash"}, "a checkpoint");
      out_.checkpoints.push_back({frame, HashValue(j, "hash")});
    } else {
      ReplayInput in;
      in.frame = frame;
      // Remembered so that BindNames, which runs after reading, can still point at the line.
      in.line = line_;
      in.change = ReadInput(j, in.name);
      out_.inputs.push_back(std::move(in));
    }
  }

  bool Run(std::string_view bytes, std::string& error) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      // Blank lines and comments are counted too, so the numbers in messages match those of a text
      // editor.
      ++line_;
      std::size_t end = bytes.find('\n', at);
      const bool lastWithoutNewline = end == std::string_view::npos;
      if (lastWithoutNewline) end = bytes.size();
      std::string text(bytes.substr(at, end - at));
      // For a last line without a newline this lands one past the size and ends the loop. In
      // "a\nb" the second line has end 3, and at becomes 4.
      at = end + 1;
      auto b = text.find_first_not_of(" \t\r");
      try {
        // Blank lines and # comments are not parsed, but they still enter the digest below, as
        // does a carriage return at a line's end. Editing a comment therefore changes the digest.
        if (b != std::string::npos && text[b] != '#') Line(text);
        // Every byte before the end record counts toward its hash.
        if (!ended_) {
          // Line has already set ended_ when it met the end record, so that line stays out, just
          // as Finish takes its digest before writing it. The bytes must be fed as
          // ReplayWriter::Line feeds them, or the two digests differ.
          digest_.Bytes(text.data(), text.size());
          digest_.Bytes("\n", 1);
        }
      } catch (const Problem& p) {
        // A line the file stops in the middle of was cut, not mistyped.
        if (lastWithoutNewline && !ended_)
          error = file_ + ":" + std::to_string(line_) + ": the replay is cut short in this line (" + p.what + ")";
        else
          error = file_ + ":" + std::to_string(line_) + ": " + p.what;
        return false;
      } catch (const Json::exception& e) {
        // The JSON library's own exceptions, such as at() on a missing field, get the same file
        // and line prefix.
        error = file_ + ":" + std::to_string(line_) + ": " + e.what();
        return false;
      }
    }
    // Also reached by a file of nothing but comments and blank lines.
    if (!headerSeen_) {
      error = file_ + ": empty: a replay starts with its header line";
      return false;
    }
    // Here the file ended between two lines; a cut inside a line is reported in the handler above.
    if (!ended_) {
      error = file_ + ": the replay is cut short after frame " + std::to_string(out_.frames()) +
              ": it has no end record (the recording did not finish)";
      return false;
    }
    out_.digest = digest_.value();
    return true;
  }

 private:
  const std::string& file_;
  const ReplayIdentity& expected_;
  Replay& out_;
  long line_ = 0;
  bool headerSeen_ = false;
  bool ended_ = false;
  Fingerprint digest_;
};

// ---- writing ----------------------------------------------------------------------

// The shortest decimal that reads back to the same float.
std::string FloatText(float f) {
  char buf[32];
  // Nine significant digits are enough to tell any two floats apart, so the loop ends with an
  // exact text for every finite value. 0.1f is done at 6 digits as 0.1; a third needs 8,
  // 0.33333334.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
  return buf;
}

// Adds the quotes and escapes control characters, so a newline inside a name cannot break the rule
// of one record per line.
std::string StringText(const std::string& s) { return Json(s).dump(); }

// One record, its fields in the order given.
class Record {
 public:
  explicit Record(long frame) { Raw("frame", std::to_string(frame)); }
  // The value goes in unquoted and unchecked, so it must already be valid JSON on one line.
  Record& Raw(const char* key, const std::string& value) {
    // The text starts as a lone brace, so a length above 1 means a field is already there and a
    // comma is due. Record(3).Num("dt", 0.5f) grows from {"frame": 3 to {"frame": 3, "dt": 0.5 and
    // Text() adds the closing brace.
    text_ += (text_.size() > 1 ? ", \"" : "\"") + std::string(key) + "\": " + value;
    return *this;
  }
  Record& Str(const char* key, const std::string& value) { return Raw(key, StringText(value)); }
  Record& Num(const char* key, float value) { return Raw(key, FloatText(value)); }
  Record& XY(const char* key, Vec2 v) { return Raw(key, "[" + FloatText(v.x) + ", " + FloatText(v.y) + "]"); }
  std::string Text() const { return text_ + "}"; }

 private:
  std::string text_ = "{";
};

}  // namespace

bool ParseReplay(std::string_view bytes, const std::string& file, const ReplayIdentity& expected, Replay& out,
                 std::string& error) {
  out = Replay{};
  out.file = file;
  Reader r(file, expected, out);
  if (r.Run(bytes, error)) return true;
  // Drops what was read before the failure, the file name included, so callers do not see half a
  // replay; the reason stays in error.
  out = Replay{};
  return false;
}

bool LoadReplay(const std::string& path, const ReplayIdentity& expected, Replay& out, std::string& error) {
  std::string text;
  // An empty result means success. When reading fails, out keeps its former contents, unlike after
  // a parse failure, which empties it.
  std::string problem = ReadTextFile(path, kMaxReplayBytes, text);
  if (!problem.empty()) {
    error = path + ": cannot read the replay: " + problem;
    return false;
  }
  return ParseReplay(text, path, expected, out, error);
}

// Gives every named input its index in the map. Needed before Timeline(), which copies the changes
// without their names. It stops at the first bad name, leaving earlier inputs already bound.
bool Replay::BindNames(const InputMap& map, std::string& error) {
  for (ReplayInput& in : inputs) {
    if (in.change.kind != Kind::Named) continue;
    int entry = map.IndexOf(in.name);
    if (entry < 0) {
      error =
          file + ":" + std::to_string(in.line) + ": \"" + in.name + "\" is not a name of the input map " + map.file();
      return false;
    }
    in.change.code = entry;
    const bool axis = map.entries()[entry].isAxis;
    // Exact comparison is fine here, as 0 and 1 survive the trip through text unchanged. Axes keep
    // the range of -1 to 1 that ReadInput checked.
    if (!axis && in.change.value != 0.0f && in.change.value != 1.0f) {
      error = file + ":" + std::to_string(in.line) + ": the button \"" + in.name + "\" takes 1 (down) or 0 (up)";
      return false;
    }
  }
  return true;
}

InputTimeline Replay::Timeline() const {
  std::vector<TimedInputChange> changes;
  changes.reserve(inputs.size());
  // File order is kept, and the reader made sure it runs by frame. Names and line numbers are left
  // behind.
  for (const ReplayInput& in : inputs) changes.push_back({in.frame, in.change});
  return InputTimeline(std::move(changes));
}

// Closes the file without an end record, so a recording that was not finished reads back as cut
// short.
ReplayWriter::~ReplayWriter() {
  if (file_) std::fclose(file_);
}

bool ReplayWriter::Open(const std::string& path, const ReplayHeader& h, std::string& error) {
  // Binary mode keeps newlines as single bytes on every platform, so the file matches what the
  // digest counted. An existing file is overwritten.
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = std::strerror(errno);
    return false;
  }
  path_ = path;
  // Goes through Line like the rest, so this comment is part of the digest although the reader
  // does not parse it.
  Line("# " + h.mark + " replay: one JSON object per line (the format is in docs/formats.md)");
  // The ordered type keeps the fields in the order set below, with the mark first; the reader
  // itself accepts them in any order.
  nlohmann::ordered_json j;
  j["replay"] = h.mark;
  j["format"] = h.format;
  j["game"] = h.game;
  j["scene"] = h.scene;
  j["seed"] = h.seed;
  j["settings"] = h.settings;
  j["run"] = h.run;
  Line(j.dump());
  // Writes are buffered, so a full disk may show up as late as Finish.
  return !failed_;
}

void ReplayWriter::Line(const std::string& text) {
  // After the first failed write nothing more is written. The recording calls return nothing, so
  // the failure is reported by Finish.
  if (!file_ || failed_) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fputc('\n', file_) == EOF) failed_ = true;
  digest_.Bytes(text.data(), text.size());
  digest_.Bytes("\n", 1);
}

// Must come before the frame's other records, with a number one above the last, or the reader
// refuses the file.
void ReplayWriter::Frame(long frame, float dt) { Line(Record(frame).Num("dt", dt).Text()); }

void ReplayWriter::Click(long frame, const std::string& path) { Line(Record(frame).Str("click", path).Text()); }

void ReplayWriter::RunChange(long frame, const nlohmann::json& run) {
  // dump() without an indent gives a single line, which the format depends on. The value must be
  // an object to be read back.
  Line(Record(frame).Raw("run", run.dump()).Text());
}

void ReplayWriter::Checkpoint(long frame, std::uint64_t hash) {
  // HashValue takes nothing but 16 lowercase hexadecimal digits, so HashText has to produce that
  // form.
  Line(Record(frame).Str("hash", HashText(hash)).Text());
}

void ReplayWriter::Input(long frame, const InputChange& c, const InputMap& map) {
  Record r(frame);
  // For keys and buttons, any strength becomes exactly 0 or 1, the two values Press accepts: 0.7
  // is written as 1, and 0.5 as 0.
  const std::string press = c.value > 0.5f ? "1" : "0";
  switch (c.kind) {
    case Kind::Named:
      // An index outside the map has no name to write, so the change is left out of the file.
      if (c.code < 0 || c.code >= static_cast<int>(map.entries().size())) return;
      // Written by name, not index, so the entries of the map may be reordered without changing
      // what the record means.
      r.Str("name", map.entries()[c.code].name).Num("value", c.value);
      break;
    case Kind::Key: r.Str("key", std::string(EnumName(static_cast<KeyCode>(c.code)))).Raw("value", press); break;
    case Kind::PadButton:
      r.Raw("pad", std::to_string(c.pad))
          .Str("button", std::string(EnumName(static_cast<GamepadButton>(c.code))))
          .Raw("value", press);
      break;
    case Kind::PadAxis:
      r.Raw("pad", std::to_string(c.pad))
          .Str("axis", std::string(EnumName(static_cast<GamepadAxis>(c.code))))
          .Num("value", c.value);
      break;
    case Kind::PadGone: r.Raw("pad", std::to_string(c.pad)).Raw("unplugged", "true"); break;
    case Kind::MouseMove: r.XY("mouse", c.at); break;
    case Kind::MouseButton: r.XY("mouse", c.at).Raw("value", press); break;
    case Kind::FingerDown:
    case Kind::FingerMove:
    case Kind::FingerUp:
      r.Raw("finger", std::to_string(c.finger))
          .Str("touch", c.kind == Kind::FingerDown ? "down"
                        : c.kind == Kind::FingerUp ? "up"
                                                   : "move")
          .XY("at", c.at);
      break;
    case Kind::Screen:
      // Cast to whole numbers because the reader refuses fractions of a pixel.
      r.Raw("screen",
            "[" + std::to_string(static_cast<int>(c.at.x)) + ", " + std::to_string(static_cast<int>(c.at.y)) + "]");
      break;
    case Kind::FocusLost: r.Str("focus", "lost"); break;
  }
  Line(r.Text());
}

bool ReplayWriter::Finish(long frames, std::uint64_t runHash, std::string& error) {
  // Taken before the end line is written, since Line would add that line to the digest. The reader
  // stops counting at the same point.
  const std::uint64_t hash = EndHash(runHash, digest_.value());
  Line("{\"end\": " + std::to_string(frames) + ", \"hash\": " + StringText(HashText(hash)) + "}");
  bool ok = !failed_ && file_ && std::fflush(file_) == 0;
  // fclose stands first in the condition so that the file is closed even when an earlier step
  // failed.
  if (file_) ok = std::fclose(file_) == 0 && ok;
  // Keeps the destructor from closing the file twice and turns later calls to Line into no-ops.
  file_ = nullptr;
  // errno can be 0 here, for instance when no file was open; EIO then stands in, so the message
  // does not report success.
  if (!ok) error = "cannot write the replay " + path_ + ": " + std::strerror(errno ? errno : EIO);
  return ok;
}

}  // namespace engine
