// Counting the match. Ball events (owner changes and sends) give passes,
// shots, tackles and possession changes as they happen; the goal counters are
// read once a frame, after everything else has run, together with samples of
// the players (distance run, time away from their spot, holds) and the ball
// (how long it stayed in one place). Time is game time: a frozen game after a
// goal adds nothing.
#include "match/match_statistics.h"

#include <algorithm>
#include <cmath>

#include "ball/ball_controller.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "platform/assets/enum_names.h"
#include "platform/assets/reflect.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "player/player_animator_events.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"

namespace football {

const engine::EngineLocal<engine::Ref<MatchStatistics>> MatchStatistics::instance;

namespace {

// A long kick counts as a shot when it leaves within this angle of the goal.
constexpr float kShotCone = 45.0f;

// Identities of the relay subscriptions (one of each per player's relay).
const char kSlideId = 0;
const char kTripId = 0;

float Flat(const engine::Vec3& a, const engine::Vec3& b) {
  engine::Vec3 d = a - b;
  return std::sqrt(d.x * d.x + d.z * d.z);
}

CampTeam TeamOfPlayer(const PlayerController* p) { return PlayerControllerExtensions::GetCampTeam(p); }

}  // namespace

void MatchStatistics::Awake() {
  instance = this;
  stats_.teams[0].team = CampTeam::Team_A;
  stats_.teams[1].team = CampTeam::Team_B;
  for (TeamStatistics& t : stats_.teams) t.name = std::string(engine::EnumName(t.team));
  for (HeatMap& h : heat_) {
    h.cell = std::clamp(heatMapCell, 0.25f, 10.0f);
    h.size = engine::Vec2(std::clamp(heatMapSize.x, h.cell, 1000.0f), std::clamp(heatMapSize.y, h.cell, 1000.0f));
    h.columns = static_cast<int>(std::ceil(h.size.x / h.cell));
    h.rows = static_cast<int>(std::ceil(h.size.y / h.cell));
    h.seconds.assign(static_cast<std::size_t>(h.columns * h.rows), 0.0f);
  }
}

void MatchStatistics::Start() {
  seenScore_[0] = BallController::ScoreA;
  seenScore_[1] = BallController::ScoreB;
  if (BallController::instance) ballAnchor_ = BallController::GetPosition();
  if (GameManager* gm = GameManager::instance.get()) {
    for (CampTeam team : {CampTeam::Team_A, CampTeam::Team_B}) {
      for (PlayerController* p : gm->GetPlayers(team)) {
        Tracked t;
        t.player = p;
        t.stats.name = p->gameObject()->name();
        t.stats.team = team;
        t.lastPosition = p->transform().position();
        tracked_.push_back(std::move(t));
      }
    }
  }
  Subscribe();
}

void MatchStatistics::OnDestroy() {
  Unsubscribe();
  if (instance.get() == this) instance = nullptr;
}

void MatchStatistics::Subscribe() {
  if (subscribed_) return;
  subscribed_ = true;
  if (BallController* ball = BallController::instance.get()) {
    ball->onSetMyOwner += engine::Delegate<void(PlayerController*, PlayerController*)>::Of<
        &MatchStatistics::OnBallSetOwner>(this);
    ball->onSendMyBall += engine::Delegate<void(PlayerController*, BallSend)>::Of<&MatchStatistics::OnBallSent>(this);
  }
  for (Tracked& t : tracked_) {
    PlayerController* p = t.player.get();
    PlayerAnimatorEvents* relay = PlayerControllerExtensions::GetAnimatorEvents(p);
    if (!relay) continue;
    CampTeam team = t.stats.team;
    relay->OnTrackingStart += PlayerAnimatorEvents::EvntAnimatorArgs::Make(
        this, &kSlideId, [this, team] { ++TeamOf(team).slides; });
    // The one who goes down is counted for the other side.
    relay->OnTripingStart += PlayerAnimatorEvents::EvntAnimatorArgs::Make(
        this, &kTripId, [this, team] { ++TeamOf(Opponent(team)).trips; });
  }
}

void MatchStatistics::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (BallController* ball = BallController::instance.get()) {
    ball->onSetMyOwner -= engine::Delegate<void(PlayerController*, PlayerController*)>::Of<
        &MatchStatistics::OnBallSetOwner>(this);
    ball->onSendMyBall -= engine::Delegate<void(PlayerController*, BallSend)>::Of<&MatchStatistics::OnBallSent>(this);
  }
  for (Tracked& t : tracked_) {
    PlayerAnimatorEvents* relay = t.player ? PlayerControllerExtensions::GetAnimatorEvents(t.player.get()) : nullptr;
    if (!relay) continue;
    relay->OnTrackingStart -= PlayerAnimatorEvents::EvntAnimatorArgs::Make(this, &kSlideId, [] {});
    relay->OnTripingStart -= PlayerAnimatorEvents::EvntAnimatorArgs::Make(this, &kTripId, [] {});
  }
}

CampTeam MatchStatistics::Opponent(CampTeam team) {
  return team == CampTeam::Team_A ? CampTeam::Team_B : CampTeam::Team_A;
}

TeamStatistics& MatchStatistics::TeamOf(CampTeam team) {
  return team == CampTeam::Team_B ? stats_.teams[1] : stats_.teams[0];
}

TeamStatistics& MatchStatistics::TeamOf(const PlayerController* player) { return TeamOf(TeamOfPlayer(player)); }

// ---- ball events -----------------------------------------------------------------

void MatchStatistics::OnBallSetOwner(PlayerController* owner, PlayerController* lasOwner) {
  if (!owner) return;
  const CampTeam team = TeamOfPlayer(owner);
  if (PlayerController* passer = pendingPasser_.get()) {
    const bool completed = owner != passer && TeamOfPlayer(passer) == team;
    if (completed) ++TeamOf(team).passesCompleted;
    if (passInFlight_ >= 0) {
      PassStatistics& p = passes_[static_cast<std::size_t>(passInFlight_)];
      p.receiver = owner->gameObject()->name();
      p.completed = completed;
    }
  }
  pendingPasser_ = nullptr;
  passInFlight_ = -1;
  shotInFlight_ = -1;
  if (lasOwner && TeamOfPlayer(lasOwner) != team) ++TeamOf(team).tackles;
  if (possessingTeam_ != CampTeam::None && possessingTeam_ != team) ++stats_.possessionChanges;
  possessingTeam_ = team;
}

void MatchStatistics::OnBallSent(PlayerController* by, BallSend how) {
  if (!by) return;
  lastRelease_ = by->transform().position();
  switch (how) {
    case BallSend::pass: {
      // A stumbling or tripping owner loses the ball; he does not pass it.
      const ControllerLocomotion* loco = by->Locomotion();
      if (loco->inStumble() || loco->inTrip()) return;
      ++TeamOf(by).passes;
      pendingPasser_ = by;
      passInFlight_ = static_cast<int>(passes_.size());
      passes_.push_back({TeamOfPlayer(by), by->gameObject()->name(), "", false});
      return;
    }
    case BallSend::kick: {
      engine::Transform* goal = GameManager::instance ? GameManagerExtensions::GetEnemyGoalPosition(by) : nullptr;
      if (!goal) return;
      engine::Vec3 toGoal = goal->position() - by->transform().position();
      engine::Vec3 forward = by->transform().forward();
      toGoal.y = forward.y = 0.0f;
      if (engine::math::Angle(forward, toGoal) > kShotCone) return;
      ++TeamOf(by).shots;
      ShotStatistics shot;
      shot.team = TeamOfPlayer(by);
      shot.shooter = by->gameObject()->name();
      shot.from = by->transform().position();
      shot.gameSeconds = engine::Time::timeAsDouble();
      shot.frame = engine::Time::frameCount();
      shotInFlight_ = static_cast<int>(shots_.size());
      shots_.push_back(std::move(shot));
      return;
    }
    case BallSend::changeDirection: return;
  }
}

// ---- per-frame samples -------------------------------------------------------------

void MatchStatistics::LateUpdate() {
  CountGoals();
  const float dt = engine::Time::deltaTime();
  if (dt <= 0.0f) return;
  if (BallController* ball = BallController::instance.get())
    if (PlayerController* owner = ball->GetMyOwner()) {
      TeamOf(owner).ownedSeconds += dt;
      SamplePressure(owner, dt);
    }
  SamplePlayers(dt);
  SampleBall(dt);
}

void MatchStatistics::CountGoals() {
  const int score[2] = {BallController::ScoreA, BallController::ScoreB};
  for (int i = 0; i < 2; ++i) {
    // The counters run for the whole program; one set back to 0 starts afresh.
    if (score[i] < seenScore_[i]) seenScore_[i] = score[i];
    for (; seenScore_[i] < score[i]; ++seenScore_[i]) {
      GoalStatistics g;
      g.team = stats_.teams[i].team;
      g.gameSeconds = engine::Time::timeAsDouble();
      g.frame = engine::Time::frameCount();
      if (BallController* ball = BallController::instance.get()) {
        PlayerController* scorer = ball->GetMyOwner() ? ball->GetMyOwner() : ball->GetMyLastOwner();
        if (scorer) {
          g.scorer = scorer->gameObject()->name();
          g.ownGoal = TeamOfPlayer(scorer) != g.team;
          g.from = ball->GetMyOwner() ? scorer->transform().position() : lastRelease_;
        }
      }
      if (shotInFlight_ >= 0 && shots_[static_cast<std::size_t>(shotInFlight_)].team == g.team) {
        ShotStatistics& shot = shots_[static_cast<std::size_t>(shotInFlight_)];
        shot.goal = true;
        g.from = shot.from;
      }
      shotInFlight_ = -1;
      passInFlight_ = -1;
      ++stats_.teams[i].goals;
      stats_.goals.push_back(std::move(g));
      pendingPasser_ = nullptr;
    }
  }
}

void MatchStatistics::SamplePlayers(float dt) {
  // The match's ball and manager, found once for every player.
  const BallController* ball = BallController::instance.get();
  const bool managed = GameManager::instance.get() != nullptr;
  for (Tracked& t : tracked_) {
    PlayerController* p = t.player.get();
    if (!p) continue;
    const engine::Vec3 at = p->transform().position();
    t.placeSum += at * dt;
    t.placeSeconds += dt;
    AddHeat(t.stats.team, at, dt);
    const float step = Flat(at, t.lastPosition);
    t.lastPosition = at;
    if (step <= teleportDistance) {
      t.stats.distanceMetres += step;
      TeamOf(t.stats.team).distanceMetres += step;
    }

    const bool joined = p->Locomotion()->isJoint();
    if (joined && !t.wasJoined) ++TeamOf(t.stats.team).holds;
    t.wasJoined = joined;

    const bool teamHasBall = ball && ball->IsMyTeam(t.stats.team);
    engine::Transform* spot = managed ? GameManagerExtensions::GetMarcationPosition(p, CampPlaceType::defense) : nullptr;
    if (!teamHasBall && spot && Flat(at, spot->position()) > awayDistance) {
      t.awaySeconds += dt;
      t.stats.longestAwaySeconds = std::max(t.stats.longestAwaySeconds, t.awaySeconds);
    } else {
      t.awaySeconds = 0.0;
    }
  }
}

void MatchStatistics::AddHeat(CampTeam team, const engine::Vec3& at, float dt) {
  HeatMap& h = heat_[team == CampTeam::Team_B ? 1 : 0];
  if (h.seconds.empty()) return;
  const int c = static_cast<int>(std::floor((at.x + h.size.x * 0.5f) / h.cell));
  const int r = static_cast<int>(std::floor((at.z + h.size.y * 0.5f) / h.cell));
  if (c < 0 || r < 0 || c >= h.columns || r >= h.rows) return;
  h.seconds[static_cast<std::size_t>(r * h.columns + c)] += dt;
}

std::vector<PlayerPlace> MatchStatistics::Places() const {
  std::vector<PlayerPlace> out;
  for (const Tracked& t : tracked_) {
    PlayerPlace p;
    p.name = t.stats.name;
    p.team = t.stats.team;
    p.average = t.placeSeconds > 0.0 ? t.placeSum / static_cast<float>(t.placeSeconds) : t.lastPosition;
    out.push_back(std::move(p));
  }
  return out;
}

void MatchStatistics::SamplePressure(const PlayerController* carrier, float dt) {
  const CampTeam team = TeamOfPlayer(carrier);
  const engine::Vec3 at = carrier->transform().position();
  for (const Tracked& t : tracked_) {
    const PlayerController* p = t.player.get();
    if (!p || t.stats.team == team || !p->isOk()) continue;
    if (Flat(p->transform().position(), at) <= pressDistance) {
      TeamOf(team).pressedSeconds += dt;
      return;
    }
  }
}

void MatchStatistics::SampleBall(float dt) {
  if (!BallController::instance) return;
  const engine::Vec3 at = BallController::GetPosition();
  if (Flat(at, ballAnchor_) > stillRadius) {
    ballAnchor_ = at;
    ballStillSeconds_ = 0.0;
    return;
  }
  ballStillSeconds_ += dt;
  stats_.longestBallStillSeconds = std::max(stats_.longestBallStillSeconds, ballStillSeconds_);
}

MatchStats MatchStatistics::Snapshot() const {
  MatchStats s = stats_;
  const double owned = s.teams[0].ownedSeconds + s.teams[1].ownedSeconds;
  for (TeamStatistics& t : s.teams) t.possession = owned > 0.0 ? t.ownedSeconds / owned : 0.0;
  s.players.clear();
  for (const Tracked& t : tracked_) s.players.push_back(t.stats);
  return s;
}

void MatchStatistics::Reflect(engine::TypeBuilder<MatchStatistics>& b) {
  b.Field("stillRadius", &MatchStatistics::stillRadius)
      .Field("awayDistance", &MatchStatistics::awayDistance)
      .Field("pressDistance", &MatchStatistics::pressDistance)
      .Field("teleportDistance", &MatchStatistics::teleportDistance)
      .Field("heatMapSize", &MatchStatistics::heatMapSize)
      .Field("heatMapCell", &MatchStatistics::heatMapCell);
}

}  // namespace football
