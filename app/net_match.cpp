// The lock-step match between frames. The order of a frame's inputs is the
// same on both machines (the host's, then the guest's), so both replays of a
// match say the same; everything a packet brings is checked before it is
// used, and a bad packet is dropped and counted.
#include "app/net_match.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "app/options.h"
#include "app/replay_setup.h"
#include "ball/ball_controller.h"
#include "game/online_setup.h"
#include "match/game_manager.h"
#include "match/game_settings.h"
#include "platform/ads/local_advertising.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_script.h"
#include "platform/input/input_system.h"
#include "platform/physics/body_hash.h"
#include "platform/replay/run_recorder.h"
#include "platform/ui/ui_components.h"

namespace app {
namespace {

// The pace of the match in real time; both machines must use the same one.
constexpr double kFrameSeconds = 1.0 / 60.0;
// A peer that says nothing for this long is gone.
constexpr double kSilentSeconds = 3.0;
// While waiting, the last packet goes out again this often (it carries the
// acknowledgement and the round trip's stamps).
constexpr double kResendSeconds = 1.0 / 60.0;
// Waiting this long is said on standard error (a window shows it sooner).
constexpr double kSayWaitingSeconds = 2.0;
// The input delay is kept between 2 and 12 frames, about 33 to 200 ms. A link slower than that
// makes frames wait instead of delaying the player's inputs further.
constexpr int kMinDelay = 2;
constexpr int kMaxDelay = 12;

// The result keeps the order and length of the names, with a negative entry for a name the map
// lacks. Positions matter: packets name an input by its position in such a list, and Feed looks it
// up the same way.
std::vector<int> Entries(const engine::InputMap& map, const std::vector<std::string>& names) {
  std::vector<int> out;
  for (const std::string& n : names) out.push_back(map.IndexOf(n));
  return out;
}

// The axis flags follow the order of the entries. The checkpoint interval is the recorder's, the
// same one AfterFrame uses when it hands over a hash, so the two must change together.
engine::net::Lockstep::Config LockstepConfig(const engine::InputMap& map, const std::vector<int>& entries,
                                             double roundTrip) {
  engine::net::Lockstep::Config c;
  for (int e : entries) c.axes.push_back(e >= 0 && map.entries()[static_cast<std::size_t>(e)].isAxis);
  c.minDelay = kMinDelay;
  c.maxDelay = kMaxDelay;
  c.startDelay = engine::net::DelayFor(roundTrip, kFrameSeconds, kMinDelay, kMaxDelay);
  c.frameSeconds = kFrameSeconds;
  c.checkpointEvery = engine::RunRecorder::kCheckpointFrames;
  return c;
}

const char* PeerTeam(NetRole role) { return role == NetRole::Host ? "Team_B" : "Team_A"; }

}  // namespace

// The input, the map and the script are checked before the engine is touched. Once the NetMatch
// exists, returning null destroys it, and its destructor tells the peer, joins the devices again
// and gives the settings back.
std::unique_ptr<NetMatch> NetMatch::Start(engine::Engine& eng, NetAgreement agreement, const Options& o,
                                          const std::string& recordTo, bool ask) {
  auto* input = eng.system<engine::InputSystem>();
  if (!input) {
    std::fprintf(stderr, "football: cannot play over the network: the input is not set up\n");
    return nullptr;
  }
  const engine::InputMap& map = input->state().map();
  const std::vector<std::string> home = football::SideInputNames(football::kHomePrefix);
  // Both host and guest read their own player through player 1's inputs; the constructor decides
  // which side of the match they drive.
  std::vector<int> localEntries = Entries(map, home);
  for (std::size_t i = 0; i < home.size(); ++i)
    if (localEntries[i] < 0) {
      std::fprintf(stderr, "football: cannot play over the network: the input map %s has no \"%s\"\n",
                   map.file().c_str(), home[i].c_str());
      return nullptr;
    }
  // The local player's script, checked before anything changes: it may name
  // his inputs only (player 1's, as his keyboard is).
  std::optional<engine::InputScript> script;
  if (!o.inputScript.empty()) {
    try {
      script = engine::InputScript::Load(o.inputScript, map);
    } catch (const engine::LoadError& e) {
      std::fprintf(stderr, "football: cannot set up the input:\n%s\n", e.what());
      return nullptr;
    }
    for (const auto& ev : script->events())
      if (std::find(localEntries.begin(), localEntries.end(), ev.entry) == localEntries.end()) {
        std::fprintf(stderr,
                     "football: %s: in a match over the network the script drives this machine's player, whose "
                     "inputs are player 1's (P1_...); \"%s\" is not one of them\n",
                     o.inputScript.c_str(), map.entries()[static_cast<std::size_t>(ev.entry)].name.c_str());
        return nullptr;
      }
  }

  // The match as the host set it up, from its first frame, on both machines:
  // nil-nil (the counters run on across scenes), the host's settings and seed.
  football::BallController::ScoreA = 0;
  football::BallController::ScoreB = 0;
  // This comes before the recording starts, because the replay's header copies the settings in
  // force at that moment.
  eng.settings().Borrow(football::MatchSettings(agreement.setup), football::settings::IsMachineSetting);
  eng.Restart(agreement.setup.seed);
  // The devices' own map: Escape pauses, as the Start button does.
  engine::InputMap deviceMap = map;
  deviceMap.AddKey(std::string(football::kHomePrefix) + "Start", engine::KeyCode::Escape);
  // From here the devices feed a state of their own, and the match's input gets what Feed and
  // TakeOver append. Otherwise a key press would act on this machine at once and the two matches
  // would part.
  engine::InputState& devices = input->SeparateDevices(std::move(deviceMap));
  // An advertisement's card would hold one machine's match alone.
  if (auto* ads = eng.system<engine::LocalAdvertising>()) ads->SetDrawn(false);

  // Copied out first: the agreement is moved in the same call that needs the round trip, and the
  // order in which arguments are evaluated isn't fixed.
  const double rtt = agreement.roundTrip;
  std::unique_ptr<NetMatch> m(
      new NetMatch(eng, std::move(agreement), devices, LockstepConfig(map, localEntries, rtt), localEntries));
  // Must be set before StartRecording, which listens to it, and before any failure below, since
  // the destructor uses it to join the devices again.
  m->input_ = input;
  if (script) m->sampler_.UseScript(script->Timeline());
  // Any word but "end" lets the computer play on.
  m->computerTakesOver_ = o.whenPeerLeaves != "end";
  m->ask_ = ask;
  if (!recordTo.empty() && !m->StartRecording(recordTo, recordTo == o.record)) return nullptr;
  try {
    eng.LoadScene(kMatchScene);
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "football: cannot load scene \"%s\":\n%s\n", kMatchScene, e.what());
    return nullptr;
  }
  std::fprintf(stderr, "football: playing %s over the network with %s (%s plays %s): input delay %d frames%s\n",
               m->role_ == NetRole::Host ? "Team_A" : "Team_B", m->peer_.c_str(),
               m->role_ == NetRole::Host ? "the guest" : "the host", PeerTeam(m->role_), m->lockstep_.delay(),
               script ? (", this machine's player from " + o.inputScript).c_str() : "");
  return m;
}

// Maps this machine's player to his side of the match. On the guest, local input 3 goes to entry 3
// of the guest's list, and input 3 from the network to entry 3 of the host's. Both lists must
// therefore hold the same controls in the same order. The count of bad packets carries on from the
// handshake.
NetMatch::NetMatch(engine::Engine& eng, NetAgreement a, engine::InputState& devices,
                   engine::net::Lockstep::Config config, std::vector<int> localEntries)
    : engine_(eng),
      role_(a.role),
      transport_(std::move(a.transport)),
      setup_(std::move(a.setup)),
      peer_(a.peer),
      devices_(devices),
      lockstep_(std::move(config)),
      sampler_(devices, std::move(localEntries)),
      bad_(a.badPackets) {
  const engine::InputMap& map = devices.map();
  const std::vector<int> host = Entries(map, football::SideInputNames(football::kHostPrefix));
  const std::vector<int> guest = Entries(map, football::SideInputNames(football::kGuestPrefix));
  localSim_ = role_ == NetRole::Host ? host : guest;
  remoteSim_ = role_ == NetRole::Host ? guest : host;
  // The last value fed for each of the other player's inputs, all released at the start; TakeOver
  // needs it to let go what he held.
  remoteValue_.assign(remoteSim_.size(), 0.0f);
  startDelay_ = lowestDelay_ = highestDelay_ = lockstep_.delay();
}

// Leave speaks first if the match is still running. The second goodbye goes out only if none was
// said, as after a return to the menu. The recording is finished while its recorder is still in
// the engine and the host's settings are still borrowed.
NetMatch::~NetMatch() {
  if (!over_) Leave();
  SayGoodbye(engine::net::LeaveReason::Closed);
  if (transport_) transport_->Disconnect(300);
  if (recorder_) {
    std::string why;
    if (!recorder_->Finish(engine_, &why)) std::fprintf(stderr, "football: %s\n", why.c_str());
    engine_.RemoveSystem(recorder_);
  }
  if (input_) input_->JoinDevices();
  if (auto* ads = engine_.system<engine::LocalAdvertising>()) ads->SetDrawn(true);
  engine_.settings().EndBorrow();
}

// A failure to create the folder isn't reported here; opening the file then fails and gives the
// reason. For a recording that isn't required the result is still true, and the match goes on
// without one.
bool NetMatch::StartRecording(const std::string& path, bool required) {
  std::error_code ec;
  if (auto parent = std::filesystem::path(path).parent_path(); !parent.empty())
    std::filesystem::create_directories(parent, ec);
  engine::ReplayHeader h = ProgramReplayHeader(engine_);
  h.scene = kMatchScene;
  h.seed = setup_.seed;
  h.settings = engine_.settings().values();
  // The replay plays alone: both players' inputs are in it, as player 1's
  // and player 2's, and no advertisement holds it.
  h.run = {{"window", false}, {"computer_first", false}, {"team_a", "p1"}, {"team_b", "p2"}};
  std::string why;
  auto recorder = engine::RunRecorder::Open(path, h, &why);
  if (!recorder) {
    std::fprintf(stderr, "football: cannot record %s to %s: %s\n", required ? "the match" : "the match's replay",
                 path.c_str(), why.c_str());
    return !required;
  }
  recorder->Listen(*input_);
  // The engine owns the recorder after the move below, so the plain pointer is taken first. It is
  // valid until the destructor removes the system.
  recorder_ = recorder.get();
  engine_.AddSystem(std::move(recorder));
  // Set only on success, so the report and the desync message name a replay only if one was
  // opened.
  replayPath_ = path;
  return true;
}

// Every bad packet is counted, but only the first five are logged, so a flood can't fill the log.
// Those of the handshake count too: after 3 there, 2 more are logged here.
void NetMatch::Bad(const std::string& why) {
  if (++bad_ <= 5) engine::log::Info("network: a packet from " + peer_ + " dropped: " + why);
}

void NetMatch::Handle(const std::vector<std::uint8_t>& bytes, double now) {
  using engine::net::PacketKind;
  engine::net::Packet p;
  std::string problem;
  if (!engine::net::ReadPacket(bytes.data(), bytes.size(), p, problem)) {
    Bad(problem);
    return;
  }
  switch (p.kind) {
    case PacketKind::Inputs:
      // Late inputs of a peer already gone are ignored, so the last frame received stays where
      // PeerGone announced it and the takeover frame doesn't move.
      if (lockstep_.peerGone()) return;
      if (lockstep_.Receive(p.inputs, now, &problem) == engine::net::Lockstep::Verdict::Bad) Bad(problem);
      return;
    case PacketKind::Ping: transport_->Send(1, engine::net::WritePong(p.stamp)); return;
    case PacketKind::Pong:
    case PacketKind::Ready: return;  // late words of the handshake
    case PacketKind::Leave:
      // PeerLeft is called directly, not through PeerGone, so there is no message, no question and
      // no "peer_left" in the report. The frames already received still play, then Next ends the
      // match.
      if (p.leave == engine::net::LeaveReason::Finished) {
        // Its match is over where ours ends too: nothing to say.
        peerFinished_ = true;
        lockstep_.PeerLeft();
        return;
      }
      PeerGone(p.leave == engine::net::LeaveReason::LeftMatch ? "left the match" : "closed the game");
      return;
    case PacketKind::Desync:
      // With 600 frames simulated, a desync at 601 is still taken and one at 602 is dropped.
      if (static_cast<long>(p.desync.frame) > lockstep_.simulated() + 1) {
        Bad("a desync at frame " + std::to_string(p.desync.frame) + ", not simulated yet");
        return;
      }
      // The packet is written from its sender's view, so the receiver's hash is the one of this
      // machine.
      Desynced(p.desync.frame, p.desync.receiverHash, p.desync.senderHash);
      return;
    default: Bad("an unexpected packet during the match"); return;
  }
}

void NetMatch::Service(double now) {
  if (!transport_) return;
  for (;;) {
    engine::net::Transport::Event e;
    // Events that WaitForNetwork set aside came first and are handled first, which keeps the order
    // of arrival.
    if (!pending_.empty()) {
      e = std::move(pending_.front());
      pending_.erase(pending_.begin());
    } else {
      e = transport_->Poll(0);
    }
    using Kind = engine::net::Transport::Event::Kind;
    if (e.kind == Kind::None) break;
    if (e.kind == Kind::Disconnected) {
      PeerGone("closed the connection");
      continue;
    }
    if (e.kind != Kind::Received) continue;
    lastHeard_ = now;
    Handle(e.bytes, now);
    if (over_) return;
  }
  // Without a packet so far, the silence counts from the first call, so the time spent loading the
  // scene isn't held against the peer.
  if (lastHeard_ < 0.0) lastHeard_ = now;
  // Tested after everything waiting has been read, so packets that came while this machine was
  // busy still count. Last heard at 10.0, the peer is still there at 13.0 and gone at 13.1.
  if (!lockstep_.peerGone() && now - lastHeard_ > kSilentSeconds) PeerGone("has not been heard of for 3 seconds");
}

void NetMatch::WaitForNetwork(int ms) {
  if (ms <= 0) return;
  // At most 50 ms, so the caller soon gets back to Next, which resends and watches for silence.
  ms = std::min(ms, 50);
  if (transport_ && transport_->connected()) {
    // What comes is handled at the next Next.
    engine::net::Transport::Event e = transport_->Poll(ms);
    if (e.kind != engine::net::Transport::Event::Kind::None) pending_.push_back(std::move(e));
    return;
  }
  // With no connection there is nothing to poll, as when the computer has taken over. Sleeping
  // instead keeps a headless loop from using the whole processor.
  struct timespec ts {
    0, static_cast<long>(ms) * 1000000L
  };
  ::nanosleep(&ts, nullptr);
}

void NetMatch::Send(double now) {
  if (!transport_ || lockstep_.peerGone()) return;
  transport_->Send(1, engine::net::WriteInputs(lockstep_.Outgoing(now)));
  transport_->Flush();
  lastSent_ = now;
}

// Only the first reason counts; later calls do nothing. The match doesn't stop here: frames whose
// inputs are in still play. With 300 received, the peer is reported as gone from frame 301, and
// Next decides there what happens.
void NetMatch::PeerGone(const std::string& why) {
  if (lockstep_.peerGone() || over_) return;
  lockstep_.PeerLeft();
  peerLeftWhy_ = why;
  peerLeftFrame_ = lockstep_.received() + 1;
  std::fprintf(stderr, "football: the other player (%s, %s) %s; his inputs end after frame %ld\n", peer_.c_str(),
               PeerTeam(role_), why.c_str(), lockstep_.received());
  if (transport_) transport_->Disconnect(0);
  if (ask_) asking_ = true;
}

// Clearing the question lets the next call of Next get past AskPeerLeft on the same frame and
// either hand the side to the computer or end the match.
void NetMatch::ChooseAfterPeerLeft(bool computerPlays) {
  computerTakesOver_ = computerPlays;
  asking_ = false;
  choiceMade_ = true;
}

void NetMatch::Leave() {
  if (over_) return;
  SayGoodbye(engine::net::LeaveReason::LeftMatch);
  End("this machine left the match", 0);
}

// The empty reason marks a normal end: nothing is printed and the report has no "ending".
void NetMatch::Finish() {
  SayGoodbye(engine::net::LeaveReason::Finished);
  End("", 0);
}

// Goes out once at most, whichever of Leave, Finish and the destructor comes first. The inputs are
// sent ahead of it because a peer told that we finished stops at the first frame it has no inputs
// for.
void NetMatch::SayGoodbye(engine::net::LeaveReason why) {
  if (!transport_ || lockstep_.peerGone() || saidGoodbye_) return;
  saidGoodbye_ = true;
  // The last frames and checkpoints first, then the goodbye, reliably.
  Send(lastNow_);
  transport_->Send(0, engine::net::WriteLeave(why));
  transport_->Flush();
}

// The first ending stands, so a later Leave or Finish can't hide a desync or its exit code.
void NetMatch::End(const std::string& why, int exitCode) {
  if (over_) return;
  over_ = true;
  ending_ = why;
  exitCode_ = exitCode;
}

// Reached from this machine's own comparison or from the peer's packet. It is the one ending with
// an exit code other than 0.
void NetMatch::Desynced(long frame, std::uint64_t here, std::uint64_t there) {
  if (over_) return;
  desync_ = engine::net::Lockstep::Mismatch{frame, here, there};
  std::fprintf(stderr,
               "football: the two machines' matches parted: at frame %ld the bodies stand at %s here and at %s "
               "there (the checkpoint %ld frames before agreed)%s\n",
               frame, engine::HashText(here).c_str(), engine::HashText(there).c_str(),
               engine::RunRecorder::kCheckpointFrames,
               replayPath_.empty() ? "" : ("; this machine's replay of the match: " + replayPath_).c_str());
  End("the two machines' matches parted at frame " + std::to_string(frame), 1);
}

void NetMatch::TakeOver(long frame) {
  takenOver_ = true;
  // What the other player held is let go, and the computer takes his team.
  for (std::size_t i = 0; i < remoteSim_.size(); ++i) {
    // Inputs already at zero are skipped, so only real releases enter the frame.
    if (remoteValue_[i] == 0.0f) continue;
    engine::InputChange c;
    c.kind = engine::InputChange::Kind::Named;
    c.code = remoteSim_[i];
    c.value = 0.0f;
    input_->Append(frame, c);
    remoteValue_[i] = 0.0f;
  }
  if (football::GameManager* gm = football::GameManager::instance.get()) {
    // The host plays the first team, so the computer gets the second there and the first on the
    // guest.
    auto& team = role_ == NetRole::Host ? gm->teamRecord2() : gm->teamRecord1();
    team.inputType = football::ControllerInputType::ControllerCPU;
  }
  if (recorder_) recorder_->NoteRunChange({{role_ == NetRole::Host ? "team_b" : "team_a", "cpu"}});
  std::fprintf(stderr, "football: the computer plays %s from frame %ld\n", PeerTeam(role_), frame);
}

// Puts both sides' inputs into the frame, then presses the buttons they clicked. Next calls it
// once for each frame, just before Run.
void NetMatch::Feed(long frame) {
  const engine::net::FrameInputs local = lockstep_.TakeLocal(frame);
  const engine::net::FrameInputs remote = lockstep_.TakeRemote(frame);
  // The host's first, then the guest's: the same order on both machines.
  const bool host = role_ == NetRole::Host;
  struct Side {
    const engine::net::FrameInputs& inputs;
    const std::vector<int>& entries;
    bool remote;
  } sides[2] = {{host ? local : remote, host ? localSim_ : remoteSim_, !host},
                {host ? remote : local, host ? remoteSim_ : localSim_, host}};
  for (const Side& s : sides) {
    for (const engine::net::InputValue& v : s.inputs.changes) {
      engine::InputChange c;
      c.kind = engine::InputChange::Kind::Named;
      c.code = s.entries[v.input];
      c.value = v.value;
      input_->Append(frame, c);
      if (s.remote) remoteValue_[v.input] = v.value;
    }
  }
  // Clicks act before the frame, as they do at home.
  for (const Side& s : sides) {
    for (const std::string& path : s.inputs.clicks) {
      engine::Scene* scene = engine_.scene();
      engine::GameObject* g = scene ? scene->Find(path) : nullptr;
      engine::Button* b = g ? g->GetComponent<engine::Button>() : nullptr;
      // A click acts some frames after it was made, and by then the button may be gone or switched
      // off. It is then passed over, on both machines alike because their scenes are the same.
      if (!b || !b->isActiveAndEnabled()) continue;
      if (recorder_) recorder_->NoteClick(*b);
      b->Click();
    }
  }
}

double NetMatch::SecondsToNextFrame(double now) const { return due_ < 0.0 ? 0.0 : std::max(0.0, due_ - now); }

// The frame is compared as well as the time, so a wait that belongs to an earlier frame isn't
// shown for this one.
double NetMatch::waitingSeconds(double now) const {
  return waitingSince_ >= 0.0 && waitingFor_ == lockstep_.simulated() + 1 ? now - waitingSince_ : 0.0;
}

void NetMatch::Click(const std::string& path) { sampler_.AddClick(path); }

// Reads the network, settles a desync or the end of the match, then commits and sends local
// inputs, and at last feeds the frame if both sides' inputs are in. Until AfterFrame runs, the
// frame number doesn't move, so calling again after Run would feed the same frame twice.
NetMatch::Step NetMatch::Next(double now) {
  if (over_) return Step::Over;
  lastNow_ = now;
  if (due_ < 0.0) due_ = now;
  Service(now);
  if (!over_ && !desync_) {
    if (const auto& m = lockstep_.mismatch()) {
      // The peer is told before the match ends here, so that it stops at the same frame with both
      // hashes.
      if (transport_ && !lockstep_.peerGone()) {
        transport_->Send(0, engine::net::WriteDesync({static_cast<std::uint32_t>(m->frame), m->local, m->remote}));
        transport_->Flush();
      }
      Desynced(m->frame, m->local, m->remote);
    }
  }
  if (over_) return Step::Over;
  const long f = lockstep_.simulated() + 1;
  // With a length of 3600, frame 3600 still runs and the call for 3601 finishes the match.
  if (setup_.frames > 0 && f > static_cast<long>(setup_.frames)) {
    Finish();
    return Step::Over;
  }
  if (now < due_) {
    // Before the frame is due, a packet goes out only after about 67 ms of quiet; once it is due
    // and waiting, after a sixtieth of a second.
    if (now - lastSent_ >= kResendSeconds * 4) Send(now);
    return Step::Wait;
  }
  // Adapted before the commit, so the inputs fixed below already use the new delay.
  lockstep_.AdaptDelay(now);
  lowestDelay_ = std::min(lowestDelay_, lockstep_.delay());
  highestDelay_ = std::max(highestDelay_, lockstep_.delay());
  // The on-screen controls are on where the match has them on (off on the pause panel).
  if (const bool on = input_->state().touchControls().enabled(); on != devices_.touchControls().enabled())
    devices_.SetTouchControlsEnabled(on);
  const long before = lockstep_.committed();
  lockstep_.CommitUpTo(f, [this](long g) { return sampler_.Sample(g); });
  // New inputs go out at once; without any, the last packet is repeated at the resend interval, so
  // a lost one is made good while the frame waits.
  if (lockstep_.committed() != before || now - lastSent_ >= kResendSeconds) Send(now);
  if (!lockstep_.Ready(f)) {
    // Next is called many times while one frame waits; the frame number makes it count as a single
    // wait.
    if (waitingFor_ != f) {
      waitingFor_ = f;
      waitingSince_ = now;
      saidWaiting_ = false;
      ++framesWaited_;
    }
    if (!ask_ && !saidWaiting_ && now - waitingSince_ > kSayWaitingSeconds) {
      saidWaiting_ = true;
      std::fprintf(stderr, "football: waiting for the other machine's inputs of frame %ld\n", f);
    }
    return Step::Wait;
  }
  if (lockstep_.peerGone() && f > lockstep_.received() && !takenOver_) {
    if (peerFinished_) {
      // It ended where we have no inputs of it: its match is over, ours too.
      End("the other machine's match is over", 0);
      return Step::Over;
    }
    // Returned on each call until ChooseAfterPeerLeft is called; the match stands still meanwhile.
    if (asking_) return Step::AskPeerLeft;
    if (!computerTakesOver_) {
      End("the other player left", 0);
      return Step::Over;
    }
    TakeOver(f);
  }
  // The wait is added up once, when its frame goes through, and -1 marks that nothing is waiting.
  if (waitingFor_ == f && waitingSince_ >= 0.0) {
    secondsWaited_ += now - waitingSince_;
    waitingSince_ = -1.0;
  }
  Feed(f);
  return Step::Run;
}

void NetMatch::AfterFrame(double now) {
  const long f = lockstep_.simulated() + 1;
  lockstep_.Simulated(f);
  // The hash is taken after the frame has run, at the same frame numbers on both machines, or the
  // comparison would mean nothing.
  if (f % engine::RunRecorder::kCheckpointFrames == 0) lockstep_.LocalCheckpoint(f, engine::RunHash(engine_));
  // A frame ahead of the other side stretches a little, so that the two
  // simulate each frame at about the same moment and neither waits.
  const double ahead = lockstep_.Advantage(now);
  // Up to one frame ahead changes nothing. At 3 frames ahead the next frame comes 10% later, about
  // 1.7 ms; from 6 on the stretch stays at 25%, about 4.2 ms.
  const double stretch = ahead > 1.0 ? std::min(0.25, 0.05 * (ahead - 1.0)) * kFrameSeconds : 0.0;
  // The next time is counted from the last due time, not from now, so small delays are caught up.
  // After a long stall it is at most two frames in the past, which keeps the match from racing
  // through a whole second of missed frames.
  due_ = std::max(due_ + kFrameSeconds + stretch, now - 2.0 * kFrameSeconds);
  engine::Scene* scene = engine_.scene();
  if (!over_ && (!scene || scene->name() != kMatchScene)) End("the match went back to the menu", 0);
}

// Times are kept in seconds and reported in milliseconds. The keys below appear only if the thing
// happened, so a reader must allow for their absence.
nlohmann::json NetMatch::Report() const {
  const engine::net::RoundTrip& rt = lockstep_.roundTrip();
  nlohmann::json j = {
      {"role", role_ == NetRole::Host ? "host" : "guest"},
      {"peer", peer_},
      {"input_delay",
       {{"start", startDelay_}, {"lowest", lowestDelay_}, {"highest", highestDelay_}, {"last", lockstep_.delay()}}},
      {"round_trip_ms",
       {{"average", rt.average() * 1000.0},
        {"lowest", rt.lowest() * 1000.0},
        {"highest", rt.highest() * 1000.0},
        {"samples", rt.samples()}}},
      {"frames_waited", framesWaited_},
      {"seconds_waited", secondsWaited_},
      {"bad_packets", bad_},
      {"intruders", transport_ ? transport_->intruders() : 0},
  };
  if (peerLeftFrame_ > 0) j["peer_left"] = {{"frame", peerLeftFrame_}, {"why", peerLeftWhy_}};
  if (desync_) j["desync_frame"] = desync_->frame;
  if (!replayPath_.empty()) j["replay"] = replayPath_;
  if (!ending_.empty()) j["ending"] = ending_;
  return j;
}

}  // namespace app
