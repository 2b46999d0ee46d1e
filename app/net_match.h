#pragma once
// A match played in lock-step with another machine. Between frames it takes
// the other's packets, fixes this side's inputs a few frames ahead and says
// whether the next frame may run: both sides' inputs of it are in and its
// time (1/60 s a frame) has come. The frame's inputs then go into the input
// as named changes, the host's player's as player 1's and the guest's as
// player 2's on both machines, and clicks on the screen go to both matches,
// so both simulate the same match. Checkpoints are compared, a peer who
// leaves is handled (the computer takes his side, or the match ends), and
// the match is recorded as a replay that plays back alone.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/net_connect.h"
#include "app/options.h"
#include "platform/net/input_sampler.h"
#include "platform/net/lockstep.h"

namespace engine {
class Engine;
class InputState;
class InputSystem;
class RunRecorder;
}  // namespace engine

namespace app {

class NetMatch {
 public:
  enum class Step {
    Run,          // simulate the next frame now (its inputs are in)
    Wait,         // not yet: its time has not come, or the other's inputs are late
    AskPeerLeft,  // the other player is gone: the computer or the end? (ChooseAfterPeerLeft)
    Over,         // the match is over (ending() says why)
  };

  // Sets the engine up for the match (the host's settings borrowed, the run
  // restarted with its seed, the devices separated from the match's input,
  // the recording to `recordTo` if any, the match scene loaded); null with
  // the reason printed. `ask`: when the other leaves, ask (a window) instead
  // of doing what --when-peer-leaves says.
  static std::unique_ptr<NetMatch> Start(engine::Engine& engine, NetAgreement agreement, const Options& options,
                                         const std::string& recordTo, bool ask);
  ~NetMatch();

  // Between frames; `now` in seconds on a steady clock.
  Step Next(double now);
  // After the frame Next allowed has run.
  void AfterFrame(double now);
  // Waits for the network up to `ms`, for a runner with nothing else to do.
  void WaitForNetwork(int ms);
  // Seconds until the next frame is due (0 when it is).
  double SecondsToNextFrame(double now) const;

  // A button this machine's player clicked: it acts in both matches.
  void Click(const std::string& path);
  // After AskPeerLeft: the computer plays the other's side, or the match ends.
  void ChooseAfterPeerLeft(bool computerPlays);
  // This machine leaves the match (the other is told).
  void Leave();
  // This machine's match is over (full time): the other is told, quietly.
  void Finish();

  // How long the next frame has waited for the other's inputs (0: not waiting).
  double waitingSeconds(double now) const;
  // The state this machine's devices feed (the local player's).
  engine::InputState& devices() { return devices_; }
  NetRole role() const { return role_; }
  long frame() const { return lockstep_.simulated(); }
  const std::string& ending() const { return ending_; }
  // 0 unless the match ended in a fault (the two matches parted).
  int exitCode() const { return exitCode_; }
  // The figures of the link, for the run's report.
  nlohmann::json Report() const;

 private:
  NetMatch(engine::Engine& engine, NetAgreement agreement, engine::InputState& devices,
           engine::net::Lockstep::Config config, std::vector<int> localEntries);
  void Service(double now);
  void Handle(const std::vector<std::uint8_t>& bytes, double now);
  void Bad(const std::string& why);
  void Send(double now);
  void PeerGone(const std::string& why);
  void SayGoodbye(engine::net::LeaveReason why);
  void TakeOver(long frame);
  void Feed(long frame);
  void End(const std::string& why, int exitCode);
  void Desynced(long frame, std::uint64_t here, std::uint64_t there);
  // False when the recording was required (--record) and cannot be made.
  bool StartRecording(const std::string& path, bool required);

  engine::Engine& engine_;
  NetRole role_;
  std::unique_ptr<engine::net::Transport> transport_;
  std::vector<engine::net::Transport::Event> pending_;
  engine::net::Welcome setup_;
  std::string peer_;
  engine::InputSystem* input_ = nullptr;
  engine::InputState& devices_;
  engine::net::Lockstep lockstep_;
  engine::net::InputSampler sampler_;
  std::vector<int> localSim_;   // the match's entries this side's inputs go to
  std::vector<int> remoteSim_;  // and the other side's
  std::vector<float> remoteValue_;
  engine::RunRecorder* recorder_ = nullptr;
  std::string replayPath_;
  bool computerTakesOver_ = true;
  bool ask_ = false;
  bool asking_ = false;
  bool choiceMade_ = false;
  bool takenOver_ = false;
  bool peerFinished_ = false;
  bool saidGoodbye_ = false;
  std::string peerLeftWhy_;
  long peerLeftFrame_ = 0;
  bool over_ = false;
  std::string ending_;
  int exitCode_ = 0;
  std::optional<engine::net::Lockstep::Mismatch> desync_;
  double due_ = -1.0;
  double lastSent_ = -1.0;
  double lastNow_ = 0.0;
  double lastHeard_ = -1.0;
  double waitingSince_ = -1.0;
  long waitingFor_ = 0;
  bool saidWaiting_ = false;
  long framesWaited_ = 0;
  double secondsWaited_ = 0.0;
  long bad_ = 0;
  int startDelay_ = 0;
  int lowestDelay_ = 0;
  int highestDelay_ = 0;
};

}  // namespace app
