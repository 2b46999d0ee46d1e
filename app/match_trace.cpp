/*
 * Turns the state of a running match into lines of JSON. After a frame, AfterFrame decides whether
 * a sample is due, Sample builds and writes the line, and the players' places are then stored so
 * that the next frame can work out velocities. Open has to succeed first, since without a file
 * AfterFrame does nothing. A short write stops the sampling and makes Close report failure.
 */
#include "app/match_trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "ai/ai_controller.h"
#include "ball/ball_controller.h"
#include "match/game_manager.h"
#include "platform/assets/enum_names.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"

namespace app {
namespace {

void Append(std::string& s, const char* format, double a, double b) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, format, a, b);
  // snprintf returns the length it wanted, not what fitted: a result of 70 still leaves 63
  // characters in buf, so the count is capped there.
  if (n > 0) s.append(buf, static_cast<std::size_t>(std::min<int>(n, sizeof buf - 1)));
}

// What drives the player now: the computer's behaviour and its state, or a person.
const char* StateOf(const football::PlayerController* p) {
  const football::AIController* ai = football::PlayerControllerExtensions::GetAiControlelr(p);
  if (!p->IsIA || !ai || !ai->enabled()) return "person";
  return ai->StateName();
}

}  // namespace

MatchTrace::~MatchTrace() {
  if (file_) std::fclose(file_);
}

bool MatchTrace::Open(const std::string& path, std::string* why) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    if (why) *why = std::strerror(errno);
    return false;
  }
  path_ = path;
  return true;
}

bool MatchTrace::Close(std::string* why) {
  if (!file_) return true;
  // Cleared so that an old error is not given as the reason; if nothing sets it again, as after an
  // earlier short write, the reason is EIO.
  errno = 0;
  bool ok = !failed_ && std::fflush(file_) == 0;
  // fclose stands first in the condition so that the file is closed even when the flush failed.
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (!ok && why) *why = std::strerror(errno ? errno : EIO);
  return ok;
}

void MatchTrace::AfterFrame(engine::Engine& eng) {
  if (!file_ || failed_) return;
  football::GameManager* gm = football::GameManager::instance.get();
  if (!gm || !football::BallController::instance) return;
  if (gm != match_) {
    // A new match: its players' places start afresh.
    match_ = gm;
    lastPlaces_.clear();
  }
  const double t = eng.timeState().time;
  const bool frozen = eng.timeState().deltaTime <= 0.0f;
  // The 1e-6 absorbs rounding just below a mark. A long frame gives one line, not one for each
  // mark passed: at t = 0.35 nextSample_ becomes 3 + 1 = 4.
  if (!frozen && t + 1e-6 >= static_cast<double>(nextSample_) * kInterval) {
    Sample(eng, t);
    nextSample_ = static_cast<long>(std::floor((t + 1e-6) / kInterval)) + 1;
  }
  // Where everybody stood, for the next sample's velocities.
  std::vector<football::PlayerController*> players = gm->GetPlayers();
  // Done on frames without a sample too, because Sample divides by a single frame's deltaTime. It
  // must follow Sample, or the velocities would come out as zero.
  lastPlaces_.resize(players.size());
  for (std::size_t i = 0; i < players.size(); ++i) lastPlaces_[i] = players[i]->transform().position();
}

void MatchTrace::Sample(engine::Engine& eng, double t) {
  football::GameManager* gm = football::GameManager::instance.get();
  const float dt = eng.timeState().deltaTime;
  const engine::Vec3 ball = football::BallController::GetPosition();
  const football::PlayerController* owner = football::BallController::GetOwner();
  line_.clear();
  Append(line_, "{\"t\": %.2f, \"ball\": [%.2f, ", t, ball.x);
  Append(line_, "%.2f, %.2f], \"owner\": ", ball.y, ball.z);
  if (owner)
    line_ += "\"" + owner->gameObject()->name() + "\"";
  else
    line_ += "null";
  line_ += ", \"players\": [";
  std::vector<football::PlayerController*> players = gm->GetPlayers();
  for (std::size_t i = 0; i < players.size(); ++i) {
    const football::PlayerController* p = players[i];
    const engine::Vec3 at = p->transform().position();
    engine::Vec3 v(0.0f);
    // Places are matched by index; on a match's first frame none are stored and the velocity stays
    // zero.
    if (i < lastPlaces_.size() && dt > 0.0f) v = (at - lastPlaces_[i]) / dt;
    if (i) line_ += ", ";
    line_ += "{\"name\": \"" + p->gameObject()->name() + "\", \"team\": \"";
    line_ += engine::EnumName(football::PlayerControllerExtensions::GetCampTeam(p));
    line_ += "\", ";
    Append(line_, "\"p\": [%.2f, %.2f], ", at.x, at.z);
    Append(line_, "\"v\": [%.2f, %.2f], ", v.x, v.z);
    line_ += "\"state\": \"";
    line_ += StateOf(p);
    line_ += "\"}";
  }
  line_ += "]}\n";
  if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size()) failed_ = true;
}

}  // namespace app
