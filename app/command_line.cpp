/*
 * Turns the program's arguments into an Options and refuses a bad run before it starts.
 * ParseCommandLine ties each option to a field of Options with its validators, lets CLI11 parse,
 * and then applies the rules that span several options: drawn frames, network play and replay.
 * CheckTargets is meant for the filled Options afterwards, and asks the file system whether the
 * named folders and files can be used. The helpers above them follow one convention: an empty
 * string means the value is accepted, other text is the reason for refusing it. Both public
 * functions stop at the first problem, so the user is told of one mistake at a time.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/run_report.h"
#include "platform/net/net_transport.h"

namespace app {
namespace {

// A number from `lo` to `hi` (whole when `whole`), said in the user's terms.
CLI::Validator Within(double lo, double hi, bool whole, const std::string& what) {
  // Fifteen significant digits print the limits in full, 1000000 rather than the 1e+06 of a plain
  // %g, and 86400.0 without a decimal part.
  auto text = [](double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return std::string(buf);
  };
  std::string expected = "expected " + what + " from " + text(lo) + " to " + text(hi);
  // The lambda copies the limits and the message, because CLI11 calls it from cli.parse, long
  // after Within has returned.
  return CLI::Validator(
      [=](std::string& s) -> std::string {
        const char* begin = s.c_str();
        char* end = nullptr;
        errno = 0;
        double v = std::strtod(begin, &end);
        // Each test stops a different input: an empty string leaves end at begin, "90s" leaves end
        // on the s, and 1e999 sets ERANGE. The isfinite test matters most for "nan", which strtod
        // reads and which would slip through the range test below, since every comparison with it
        // is false.
        bool number = end != begin && *end == '\0' && errno != ERANGE && std::isfinite(v);
        // With `whole` set, 2.5 differs from its floor 2 and is refused, while 2.0 counts as
        // whole.
        if (!number || v < lo || v > hi || (whole && v != std::floor(v))) return expected + ", not " + s;
        return {};
      },
      "");
}

// A seed: a whole number from 0, written without a sign (a "-1" must not wrap).
CLI::Validator SeedValue() {
  return CLI::Validator(
      [](std::string& s) -> std::string {
        // The digits are checked first because strtoull itself accepts leading spaces and a sign,
        // and would turn "-1" into a huge number.
        bool digits = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
        // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
        // refuse a good seed.
        errno = 0;
        // Called only for its overflow report; the number is dropped and CLI11 converts the text
        // itself. 18446744073709551616, one above the largest, ends here with ERANGE.
        if (digits) std::strtoull(s.c_str(), nullptr, 10);
        bool fits = digits && errno != ERANGE;
        return fits ? std::string() : "expected a whole number from 0 to 18446744073709551615, not " + s;
      },
      "");
}

// "WxH" with both sides from 16 to 8192 pixels.
bool ParseFrameSize(const std::string& s, int& w, int& h) {
  unsigned long a = 0, b = 0;
  char x = 0, rest = 0;
  // The last %c is there to fail: "1280x720" fills three fields, while "1280x720p" fills four and
  // is refused. The length limit leaves room for "8192x8192" and keeps either number to nine
  // digits, so that %lu cannot overflow.
  if (s.size() > 11 || std::sscanf(s.c_str(), "%lu%c%lu%c", &a, &x, &b, &rest) != 3 || x != 'x') return false;
  // %lu also takes spaces and signs, so "+1280x720" and "1280x 720" get past the scan and are
  // refused here.
  if (s.find_first_not_of("0123456789x") != std::string::npos) return false;
  if (a < 16 || a > 8192 || b < 16 || b > 8192) return false;
  // The caller's numbers are written only once everything has passed; after a refusal they hold
  // what they held before.
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

CLI::Validator FrameSize() {
  return CLI::Validator(
      [](std::string& s) -> std::string {
        // The sizes are thrown away here: a validator only judges the text, and ParseCommandLine
        // parses it again for the Options.
        int w = 0, h = 0;
        return ParseFrameSize(s, w, h)
                   ? std::string()
                   : "expected WIDTHxHEIGHT in pixels, each from 16 to 8192 (e.g. 1280x720), not " + s;
      },
      "");
}

// A file or folder name, or a name, that is not another option swallowed as
// the value ("--report --seconds=2" would write the report to a file named
// "--seconds=2"). "-" alone is standard output where that is meant.
CLI::Validator NotAnOption() {
  return CLI::Validator(
      [](std::string& s) -> std::string {
        // A lone "-" and an empty string pass. Options that cannot work with "-", such as --trace
        // and --record, refuse it later in CheckTargets.
        if (s.size() < 2 || s[0] != '-') return {};
        return "expected a value, not the option " + s + " (a file whose name starts with - is written ./" + s + ")";
      },
      "");
}

// Why the stored settings cannot be kept in `dir`, or "". A folder not made
// yet is made when the settings are first stored, under a folder that exists.
std::string DataDirProblem(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // symlink_status looks at the name itself, so a link whose target is gone still counts as being
  // there. Following it with status then shows whether it leads to a folder, to nothing or round
  // in a loop.
  const fs::file_status link = fs::symlink_status(dir, ec);
  if (fs::exists(link)) {
    const fs::file_status target = fs::status(dir, ec);
    if (ec) return ec.value() == ELOOP ? "it is a link that leads round in a loop" : "it is a link to nothing";
    return fs::is_directory(target) ? "" : "it is not a folder";
  }
  if (fs::is_symlink(link)) return "it is a link to nothing";
  // Not there yet: the nearest folder above it that is there must be a folder.
  for (fs::path up = fs::path(dir).parent_path(); !up.empty(); up = up.parent_path()) {
    // For "a/b/c" with only the folder "a" present, "a/b" is passed over and "a" settles it. A
    // bare name such as "saves" has no parent path, so the loop does not run and the name is
    // accepted.
    if (fs::exists(fs::symlink_status(up, ec))) {
      if (!fs::is_directory(up, ec)) return up.string() + " is not a folder";
      return {};
    }
    // The root is its own parent, so without this the walk could stay there for good.
    if (up == up.parent_path()) break;
  }
  return {};
}

}  // namespace

// CLI11 writes straight into `o`, and an option that is not given leaves its field as the caller
// set it; the defaults named in the help texts are not set here.
int ParseCommandLine(int argc, char** argv, Options& o) {
  CLI::App cli{
      "football: a football match game. In a window it starts at the menu; "
      "headless, or without a display, it simulates the match, computer against computer, and prints the "
      "result."};
  cli.add_flag("--headless", o.headless, "simulate the match scene, computer against computer, print the result");
  cli.add_option("--scene", o.scene,
                 "scene to start in: MainMenu, SelectTeam, selectStadium, Options or the match MathController "
                 "(default: the menu in a window, the match headless)")
      ->check(NotAnOption());
  cli.add_option("--seconds", o.seconds, "game seconds to simulate headless (default 90)")
      ->check(Within(0.0, kMaxSeconds, false, "game seconds"));
  cli.add_option("--seed", o.seed, "random seed (a whole number from 0)")->check(SeedValue());
  cli.add_option("--team-a", o.teamA, "who drives team A")->check(CLI::IsMember({"cpu", "p1", "p2"}));
  cli.add_option("--team-b", o.teamB, "who drives team B")->check(CLI::IsMember({"cpu", "p1", "p2"}));
  cli.add_option("--level", o.level,
                 "how well the computer plays in every match of the run (default: the stored choice)")
      ->check(CLI::IsMember({"easy", "normal", "hard"}));
  // The script is read, not written, so it must already exist; a missing file or a folder is
  // refused while parsing.
  cli.add_option("--input-script", o.inputScript, "drive the named inputs from a file instead of devices")
      ->check(NotAnOption())
      ->check(CLI::ExistingFile);
  cli.add_option("--report", o.report,
                 "write a JSON report (score, frames, game and wall seconds, events); - for standard output")
      ->check(NotAnOption());
  cli.add_option("--screenshot", o.screenshot, "render --frames frames in a window, save a PNG, exit")
      ->check(NotAnOption());
  cli.add_option("--frames", o.frames, "frames to render for --screenshot (default 120)")
      ->check(Within(1, kMaxFrames, true, "a number of frames"));
  cli.add_option("--data-dir", o.dataDir,
                 "where stored settings live (default $XDG_CONFIG_HOME/football, else ~/.config/football)")
      ->check(NotAnOption());
  cli.add_option(
         "--assets", o.assetDir,
         "the game's data folder (default: ../share/football from the program's folder, else assets/ beside it)")
      ->check(NotAnOption());
  cli.add_option("--language", o.language,
                 "the language of the menus and the HUD, as a code: en (English) or es (Spanish); default: the "
                 "Options screen's choice, else the system's (LC_ALL, LC_MESSAGES, LANG), else English. A language "
                 "without texts shows English")
      ->check(NotAnOption());
  cli.add_flag("--verbose", o.verbose, "informational log lines too");
  cli.add_flag("--check", o.check,
               "check every frame that everything is finite, on the pitch, not inside another body and not stuck; "
               "stop at the first broken invariant (exit 3)");
  cli.add_option("--frames-dir", o.framesDir,
                 "draw the run without a display and save every --frame-every'th frame in this folder as "
                 "frame_000001.png, ... (runs headless)")
      ->check(NotAnOption());
  cli.add_option("--frame-every", o.frameEvery, "draw every Nth frame for --frames-dir (default 1)")
      ->check(Within(1, kMaxFrames, true, "a number of frames"));
  // CLI11 keeps a reference to this string and fills it during cli.parse, so it has to live in
  // this function and not in a narrower scope.
  std::string frameSize;
  cli.add_option("--frame-size", frameSize, "the size of --frames-dir's frames, WxH (default 1280x720)")
      ->check(FrameSize());
  cli.add_option("--match-picture", o.matchPicture,
                 "at the end of the run save a PNG of the match: the pitch from above with every shot, the pass "
                 "network, each team's heat map, the score and the main statistics")
      ->check(NotAnOption());
  cli.add_option("--trace", o.trace,
                 "write a trace of the match to a file: every 0.1 game seconds one JSON line with the ball, its "
                 "owner and every player's place, velocity and state")
      ->check(NotAnOption());
  cli.add_option("--record", o.record,
                 "write what makes the run (scene, seed, drivers, settings, each frame's step and input) to a "
                 "replay file")
      ->check(NotAnOption());
  cli.add_option("--replay", o.replay, "play a replay file back, headless or in a window: the same run as recorded")
      ->check(NotAnOption());
  cli.add_option("--host", o.host,
                 "network play: wait for one guest on [ADDRESS:]PORT (port 0: any free one, said on standard error) "
                 "and play Team_A with this machine's devices; the match's seed, length and settings are this "
                 "machine's")
      ->check(NotAnOption());
  cli.add_option("--join", o.join, "network play: join the match hosted at HOST:PORT and play Team_B")
      ->check(NotAnOption());
  cli.add_option("--when-peer-leaves", o.whenPeerLeaves,
                 "network play: when the other player leaves, the computer takes his side (cpu, the default) or "
                 "the match ends (end)")
      ->check(CLI::IsMember({"cpu", "end"}));
  cli.set_version_flag("--version", std::string("football ") + FOOTBALL_VERSION);
  try {
    // --help and --version also leave by an exception derived from ParseError, so the catch below
    // handles them together with real mistakes.
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit prints the help, the version or the error and gives CLI11's own code; 0 is kept and
    // every other code becomes 2, the code of the refusals further down.
    int rc = cli.exit(e);
    return rc == 0 ? 0 : 2;
  }
  // The validator has already accepted this text, so the result needs no check. Without
  // --frame-size the width and height in `o` stay untouched.
  if (!frameSize.empty()) ParseFrameSize(frameSize, o.frameWidth, o.frameHeight);
  // Frames are drawn offscreen: the run needs no window.
  if (!o.framesDir.empty()) {
    if (!o.screenshot.empty()) {
      std::fprintf(stderr,
                   "football: --frames-dir draws a headless run; --screenshot needs a window (use one of them)\n");
      return 2;
    }
    o.headless = true;
  }
  if (o.online()) {
    std::string host, problem;
    std::uint16_t port = 0;
    // Only the form of the address is judged here, and the parsed host and port are dropped. When
    // both options are given, --join is the one parsed, and --host is then refused by the list
    // below.
    const bool ok = o.join.empty() ? engine::net::ParseListenAddress(o.host, host, port, problem)
                                   : engine::net::ParseAddress(o.join, host, port, problem);
    if (!ok) {
      std::fprintf(stderr, "football: %s: %s\n", o.join.empty() ? "--host" : "--join", problem.c_str());
      return 2;
    }
    // Who plays which team is the network's; the guest plays the host's match.
    std::vector<const char*> fixed = {"--team-a", "--team-b", "--scene", "--replay"};
    // A guest takes the seed and the length from the host, so these are closed to him but open to
    // the host.
    if (!o.join.empty()) fixed.insert(fixed.end(), {"--seed", "--seconds", "--host"});
    for (const char* other : fixed) {
      // count tells whether the option was typed, which the field cannot: "--team-a cpu" may look
      // the same as the default. It throws for a name that was never registered, so an option
      // renamed above must be renamed in these lists too.
      if (cli.count(other) == 0) continue;
      std::fprintf(stderr, "football: %s plays %s; %s cannot change it (leave it out)\n",
                   o.join.empty() ? "--host" : "--join",
                   o.join.empty() ? "Team_A against the guest's Team_B" : "the host's match, as Team_B", other);
      return 2;
    }
  }
  if (!o.replay.empty()) {
    // The file says how the run goes; nothing may change it.
    for (const char* other : {"--scene", "--seconds", "--seed", "--team-a", "--team-b", "--level", "--input-script",
                              "--record", "--screenshot", "--frames"}) {
      // Options that only observe the run, such as --report, --trace and --frames-dir, are not in
      // the list and may go with a replay.
      if (cli.count(other) == 0) continue;
      std::fprintf(stderr, "football: --replay plays the run its file describes; %s cannot change it (leave it out)\n",
                   other);
      return 2;
    }
  }
  return -1;
}

// Apart from making the --frames-dir folder, this only looks. That step comes after the checks of
// the data folder, the settings and the report, so a refusal there leaves no new folder behind.
bool CheckTargets(const Options& o) {
  namespace fs = std::filesystem;
  // Passing an error code keeps the file system calls from throwing; a path that cannot be looked
  // at simply counts as no folder.
  std::error_code ec;
  if (!o.assetDir.empty()) {
    if (!fs::is_directory(o.assetDir, ec)) {
      std::fprintf(stderr, "football: the data folder %s (--assets) does not exist or is not a folder\n",
                   o.assetDir.c_str());
      return false;
    }
    // The same mark by which FindDataFolder knows a data folder, so a folder given by hand is held
    // to the same test.
    if (!fs::is_directory(fs::path(o.assetDir) / "scenes", ec)) {
      std::fprintf(stderr, "football: %s (--assets) is not the game's data folder: it has no scenes/ folder\n",
                   o.assetDir.c_str());
      return false;
    }
  }
  std::string problem = o.dataDir.empty() ? "" : DataDirProblem(o.dataDir);
  if (!problem.empty()) {
    std::fprintf(stderr, "football: cannot keep the stored settings in %s (--data-dir): %s\n", o.dataDir.c_str(),
                 problem.c_str());
    return false;
  }
  problem = ReportTargetProblem(o.report);
  if (!problem.empty()) {
    std::fprintf(stderr, "football: cannot write the report to %s: %s\n", o.report.c_str(), problem.c_str());
    return false;
  }
  if (!o.framesDir.empty()) {
    // Made now, so that a name that cannot be a folder is refused before the run.
    fs::create_directories(o.framesDir, ec);
    // The outcome of the creation is not read, since it reports false for a folder that was
    // already there too; what counts is that a folder now stands at that name.
    if (!fs::is_directory(o.framesDir, ec)) {
      std::fprintf(stderr,
                   "football: cannot keep frames in %s (--frames-dir): it is not a folder and cannot be made one\n",
                   o.framesDir.c_str());
      return false;
    }
  }
  // "-" is taken out before the shared check because for --report it means standard output. A
  // picture needs a real file, so the test below refuses "-" with a reason of its own.
  problem = ReportTargetProblem(o.matchPicture == "-" ? "" : o.matchPicture);
  if (o.matchPicture == "-" || !problem.empty()) {
    std::fprintf(stderr, "football: cannot save the match picture to %s: %s\n", o.matchPicture.c_str(),
                 problem.empty() ? "it needs a file" : problem.c_str());
    return false;
  }
  // Handled like the picture: "-" is refused here, and an empty name means that no trace was asked
  // for.
  problem = ReportTargetProblem(o.trace == "-" ? "" : o.trace);
  if (o.trace == "-" || !problem.empty()) {
    std::fprintf(stderr, "football: cannot write the trace to %s: %s\n", o.trace.c_str(),
                 problem.empty() ? "it needs a file" : problem.c_str());
    return false;
  }
  if (o.record == "-") {
    std::fprintf(stderr, "football: --record needs a file (a replay is read back from one)\n");
    return false;
  }
  problem = ReportTargetProblem(o.record);
  if (!problem.empty()) {
    std::fprintf(stderr, "football: cannot record to %s: %s\n", o.record.c_str(), problem.c_str());
    return false;
  }
  return true;
}

}  // namespace app
