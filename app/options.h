#pragma once
// The program's command line.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  std::string scene;      // empty: the match scene
  float seconds = 90.0f;  // game seconds to simulate headless
  std::uint64_t seed = 1;
  std::string teamA;  // cpu | p1 | p2 | empty (as the scene says)
  std::string teamB;
  std::string level;        // easy | normal | hard | empty (the stored choice)
  std::string inputScript;  // drive the named inputs from this file
  std::string report;       // JSON report file, "-" for standard output
  std::string screenshot;   // render frames in a window and save a PNG
  int frames = 120;
  std::string dataDir;    // where stored settings live
  std::string assetDir;   // where the game's data lives
  std::string language;   // the texts' language (a code: en, es); empty: the stored choice, else the locale's
  bool verbose = false;   // informational log lines too
  bool check = false;     // test the invariants after every frame, stop at the first broken one
  std::string framesDir;  // headless frames as PNGs in this folder
  int frameEvery = 1;     // every Nth frame
  int frameWidth = 1280;  // their size
  int frameHeight = 720;
  std::string matchPicture;            // a picture of the match, saved at the end of the run
  std::string trace;                   // every 0.1 game s the players and the ball, as JSON lines
  std::string record;                  // write what makes the run to this replay file
  std::string replay;                  // play this replay file back
  std::string host;                    // [ADDRESS:]PORT: wait for a guest there and play Team_A
  std::string join;                    // HOST:PORT: play Team_B in the match hosted there
  std::string whenPeerLeaves = "cpu";  // cpu: the computer takes the other's side; end: the match ends
  bool online() const { return !host.empty() || !join.empty(); }

  // How the run behaves where a live run decides by itself; a replay sets
  // them as the recorded run had them.
  struct Recorded {
    bool set = false;
    bool window = false;         // it ran in a window (advertisements wait to be closed)
    bool computerFirst = false;  // teams without a choice played themselves in its first match
  } recorded;
};

// The match scene's name, and the start menu's.
inline constexpr const char* kMatchScene = "MathController";
inline constexpr const char* kMenuScene = "MainMenu";

}  // namespace app
