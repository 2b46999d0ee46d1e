#pragma once
// The replay file: everything that makes a run, one JSON object per line, so
// that playing it back gives the same run to the last bit.
//
//   {"replay": "football", "format": 2, "game": "0.1.0", "scene": "MainMenu", "seed": 1,
//   (the mark and the version are the application's: ReplayIdentity)
//    "settings": {"MatchMinutes": 2, ...}, "run": {...the program's own choices...}}
//   {"frame": 1, "dt": 0.016666668}                      the frame's time step, first of its frame
//   {"frame": 1, "click": "Canvas/Play"}                 a button clicked on the screen
//   {"frame": 9, "run": {"team_b": "cpu"}}              the program's own choices changed
//   {"frame": 1, "name": "P1_A", "value": 1}             a named input set (an input script's line)
//   {"frame": 1, "key": "Space", "value": 1}             a key down (1) or up (0)
//   {"frame": 1, "pad": 1, "button": "A", "value": 1}    a game controller's button
//   {"frame": 1, "pad": 1, "axis": "LeftX", "value": -0.5}
//   {"frame": 1, "pad": 1, "unplugged": true}
//   {"frame": 1, "mouse": [640, 360]}                    the mouse moved (window pixels)
//   {"frame": 1, "mouse": [640, 360], "value": 1}        its left button went down (1) or up (0)
//   {"frame": 1, "finger": 7, "touch": "down", "at": [0.2, 0.8]}   also "move" and "up"
//   {"frame": 1, "screen": [1280, 720]}                  the window's size as the input sees it
//   {"frame": 1, "focus": "lost"}                        the window lost the focus
//   {"frame": 60, "hash": "9c0e..."}                     the run's fingerprint after the frame (RunHash)
//   {"end": 5400, "hash": "0a1b..."}                     the number of frames, and the last fingerprint
//                                                         keyed to every byte before this line
//
// The records of a frame follow its "dt" line, in the order they happened;
// frames count from 1 without gaps. A file without its end record was cut
// short. Blank lines and lines starting with '#' are skipped.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/fingerprint.h"
#include "platform/input/input_change.h"

namespace engine {

class InputMap;

inline constexpr int kReplayFormat = 2;

// Whose replays a file holds, as the application names itself
// (EngineConfig): the mark of the header's first field and the version that
// plays them exactly (a replay plays only in the version that wrote it).
struct ReplayIdentity {
  std::string mark;
  std::string version;
};

struct ReplayHeader {
  std::string mark;  // whose replay: {"replay": MARK, ...}
  int format = kReplayFormat;
  std::string game;   // the version that recorded it
  std::string scene;  // the scene the run started in
  std::uint64_t seed = 1;
  std::map<std::string, int> settings;            // the stored settings when it started
  nlohmann::json run = nlohmann::json::object();  // the program's own choices
};

// A recorded input change. Named inputs keep their name until the input map
// is known (BindNames).
struct ReplayInput {
  long frame = 0;
  long line = 0;
  InputChange change;
  std::string name;
};

struct ReplayClick {
  long frame = 0;
  std::string path;  // the button's object
};

// A change of the program's own choices (the header's "run") before a frame.
struct ReplayRunChange {
  long frame = 0;
  nlohmann::json run;
};

struct ReplayCheckpoint {
  long frame = 0;
  std::uint64_t hash = 0;
};

struct Replay {
  std::string file;
  ReplayHeader header;
  std::vector<float> dt;  // dt[0] is frame 1's
  std::vector<ReplayInput> inputs;
  std::vector<ReplayClick> clicks;
  std::vector<ReplayRunChange> runChanges;
  std::vector<ReplayCheckpoint> checkpoints;  // after frames, the end's not included
  std::uint64_t endHash = 0;                  // the end record's (see EndHash)
  std::uint64_t digest = 0;                   // of every byte before the end record
  long frames() const { return static_cast<long>(dt.size()); }
  // The named inputs' map entries; false with "FILE:LINE: problem" for a name the map lacks.
  bool BindNames(const InputMap& map, std::string& error);
  // Every input change, by frame.
  InputTimeline Timeline() const;
};

// The bytes of a replay file; false with the problem ("FILE:LINE: ..." or
// "FILE: ...") when they are not a whole replay of `expected` that it can play.
bool ParseReplay(std::string_view bytes, const std::string& file, const ReplayIdentity& expected, Replay& out,
                 std::string& error);
// Reads and parses the file (at most 64 MiB, a regular file).
bool LoadReplay(const std::string& path, const ReplayIdentity& expected, Replay& out, std::string& error);

// Writes a replay as the run goes, line by line.
class ReplayWriter {
 public:
  ReplayWriter() = default;
  ~ReplayWriter();
  ReplayWriter(const ReplayWriter&) = delete;
  ReplayWriter& operator=(const ReplayWriter&) = delete;

  // Creates the file and writes the header (its mark and version as given); false with the reason.
  bool Open(const std::string& path, const ReplayHeader& header, std::string& error);
  void Frame(long frame, float dt);
  // `map` names the named inputs.
  void Input(long frame, const InputChange& change, const InputMap& map);
  void Click(long frame, const std::string& path);
  void RunChange(long frame, const nlohmann::json& run);
  void Checkpoint(long frame, std::uint64_t hash);
  // The end record, with `runHash` keyed to what was written before it;
  // false with the reason when the file could not be written whole.
  bool Finish(long frames, std::uint64_t runHash, std::string& error);
  bool open() const { return file_ != nullptr; }

 private:
  void Line(const std::string& text);
  std::FILE* file_ = nullptr;
  std::string path_;
  bool failed_ = false;
  Fingerprint digest_;
};

}  // namespace engine
