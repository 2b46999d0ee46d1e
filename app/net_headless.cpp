// A headless match with another machine (--host / --join without a window):
// the handshake, then the match in lock-step at 60 frames a second of real
// time (the other side plays in real time too), and the report.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/game_identity.h"
#include "app/match_report.h"
#include "app/net_connect.h"
#include "app/net_match.h"
#include "app/net_runner.h"
#include "app/run_report.h"
#include "app/run_setup.h"
#include "app/run_systems.h"
#include "app/runners.h"
#include "game/online_setup.h"
#include "platform/core/engine.h"
#include "platform/net/net_transport.h"

namespace app {
namespace {

// A headless host waits this long for its guest.
constexpr double kHostWaitSeconds = 120.0;

using Clock = std::chrono::steady_clock;

// A steady clock never jumps when the system time is set, so the timeouts and frame times built on
// it stay true.
double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

// Without a data folder the empty result makes NetMatch::Start record nothing. The role is in the
// file name, so a host and a guest sharing one data folder don't write over each other's replay.
std::string DefaultOnlineReplay(engine::Engine& eng, NetRole role) {
  const std::string& dir = eng.config().dataDir;
  if (dir.empty()) return "";
  return (std::filesystem::path(dir) / "replays" /
          (role == NetRole::Host ? "online-host.replay" : "online-guest.replay"))
      .string();
}

std::unique_ptr<NetConnect> StartConnecting(engine::Engine& eng, const Options& o, bool windowed) {
  std::string why;
  std::unique_ptr<NetConnect> c;
  const engine::net::Hello hello = football::OurHello(eng.assets().root(), kGameVersion);
  // A host address wins when both addresses are given. The frame count goes into the offer: 90
  // seconds make 5400 frames, and 0 means no limit, since NetMatch::Next checks the length only
  // when it is above 0.
  if (!o.host.empty()) {
    // A headless match lasts --seconds; one in a window until it ends by itself.
    const auto frames = windowed ? 0u : static_cast<std::uint32_t>(std::lround(static_cast<double>(o.seconds) * 60.0));
    c = NetConnect::Host(o.host, football::HostSetup(hello, o.seed, frames, eng.settings().values()), &why);
    if (c) {
      std::string at;
      for (const std::string& a : engine::net::LocalAddresses()) at += (at.empty() ? "" : ", ") + a;
      std::fprintf(stderr, "football: hosting a match on port %u (this machine is %s); waiting for a guest\n",
                   static_cast<unsigned>(c->port()), at.c_str());
    }
  } else {
    c = NetConnect::Join(o.join, hello, &why);
    if (c) std::fprintf(stderr, "football: joining the match at %s\n", o.join.c_str());
  }
  if (!c) std::fprintf(stderr, "football: cannot play over the network: %s\n", why.c_str());
  return c;
}

// The options come by value because the seed is replaced below by the agreed one.
int RunNetHeadless(engine::Engine& eng, Options o) {
  // Both machines' players are people; each side's script is its own
  // player's; the recording is the match's, made when it begins.
  RunSystems systems;
  systems.defaultScene = kMatchScene;
  Options runOptions = o;
  runOptions.record.clear();
  RunSetup* runSetup = nullptr;
  // A result of 0 or more ends the run here with that exit code; a negative one means carry on.
  if (int rc = InstallRunSystems(eng, runOptions, std::move(systems), runSetup); rc >= 0) return rc;

  // The handshake and the match both count their seconds from this one start.
  const auto start = Clock::now();
  std::unique_ptr<NetConnect> connect = StartConnecting(eng, o, false);
  if (!connect) return 1;
  for (;;) {
    const NetConnect::State s = connect->Poll(Seconds(start), 5);
    if (s == NetConnect::State::Ready) break;
    if (s == NetConnect::State::Failed) {
      std::fprintf(stderr, "football: cannot play the match%s: %s\n", o.join.empty() ? "" : (" at " + o.join).c_str(),
                   connect->words().c_str());
      return 1;
    }
    // Only a host still in the Waiting state runs out of time; a guest's attempt ends when Poll
    // reports Failed.
    if (s == NetConnect::State::Waiting && !o.host.empty() && Seconds(start) > kHostWaitSeconds) {
      std::fprintf(stderr, "football: no guest came within %d seconds\n", static_cast<int>(kHostWaitSeconds));
      return 1;
    }
  }
  NetAgreement agreement = connect->Take();
  o.seed = agreement.setup.seed;
  // The role has to be read before the agreement is moved into Start. Start also compares this
  // path with --record: a recording asked for must succeed, the default one may fail with a
  // message.
  const std::string recordTo = !o.record.empty() ? o.record : DefaultOnlineReplay(eng, agreement.role);
  std::unique_ptr<NetMatch> match = NetMatch::Start(eng, std::move(agreement), o, recordTo, false);
  if (!match) return 1;

  MatchWatcher watcher;
  const auto matchStart = Clock::now();
  long played = 0;
  while (!eng.quitRequested()) {
    const double now = Seconds(start);
    // Each Run must be followed by one engine frame and one AfterFrame, because AfterFrame is what
    // moves the match on to its next frame.
    const NetMatch::Step step = match->Next(now);
    if (step == NetMatch::Step::Over) break;
    if (step != NetMatch::Step::Run) {
      // Rounded up, so 4.2 ms waits 5. When the time has come but the inputs are late the figure
      // is 0, and the minimum of 1 ms keeps the loop from spinning.
      match->WaitForNetwork(std::max(1, static_cast<int>(std::ceil(match->SecondsToNextFrame(now) * 1000.0))));
      continue;
    }
    // The step is fixed however long the frame really took, so both machines simulate the same
    // time.
    eng.Frame(1.0f / 60.0f);
    ++played;
    watcher.AfterFrame(eng);
    match->AfterFrame(Seconds(start));
    // Finish comes after AfterFrame, so a checkpoint taken on the last frame is there before the
    // goodbye goes out.
    if (watcher.fullTime()) {
      match->Finish();
      break;
    }
  }
  if (!match->ending().empty()) std::fprintf(stderr, "football: %s after frame %ld\n", match->ending().c_str(), played);
  RunSummary summary;
  summary.sceneName = kMatchScene;
  summary.frames = played;
  summary.wallSeconds = Seconds(matchStart);
  summary.network = match->Report();
  // The first code that isn't 0 wins, but the report is written either way: a clean run whose
  // matches parted returns 1.
  int rc = RunExitCode(eng, o);
  if (rc == 0) rc = match->exitCode();
  const int reportRc = WriteRunReport(eng, watcher, o, summary, true);
  if (rc == 0) rc = reportRc;
  const nlohmann::json report = summary.network;
  match.reset();  // says goodbye and finishes the replay
  if (report.contains("replay"))
    std::fprintf(stderr, "football: recorded %ld frames to %s\n", played, report["replay"].get<std::string>().c_str());
  return rc;
}

}  // namespace app
