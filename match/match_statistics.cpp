// Counting the match. Ball events (owner changes and sends) give passes,
// shots, tackles and possession changes as they happen; the goal counters are
// read once a frame, after everything else has run, together with samples of
// the players (distance run, time away from their spot, holds) and the ball
// (how long it stayed in one place). Time is game time: a frozen game after a
// goal adds nothing.
#include "match/match_statistics.h"

#include <algorithm>
#include <cmath>

#include "ai/ai_controller.h"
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
// The ball's radius: a ball whose centre is this far past a line has crossed it.
constexpr float kBallRadius = 0.11f;

// Identities of the relay subscriptions (one of each per player's relay).
const char kSlideId = 0;
// Only the addresses serve as identities. Both hold 0, but two separate objects never share an
// address.
const char kTripId = 0;

// Distance on the ground: height is left out, so a jump or a ball in the air adds nothing.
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
    // The cell is limited first because it is the lower bound for the size, which gives every map
    // at least one column and one row. Rounding up covers a part cell: 105 metres in cells of 2
    // make 53 columns.
    h.cell = std::clamp(heatMapCell, 0.25f, 10.0f);
    h.size = engine::Vec2(std::clamp(heatMapSize.x, h.cell, 1000.0f), std::clamp(heatMapSize.y, h.cell, 1000.0f));
    h.columns = static_cast<int>(std::ceil(h.size.x / h.cell));
    h.rows = static_cast<int>(std::ceil(h.size.y / h.cell));
    h.seconds.assign(static_cast<std::size_t>(h.columns * h.rows), 0.0f);
  }
}

void MatchStatistics::Start() {
  // The score counters outlive a match, so counting starts from what they show now; otherwise
  // goals of an earlier match would be recorded again in the first frame.
  seenScore_[0] = BallController::ScoreA;
  seenScore_[1] = BallController::ScoreB;
  if (BallController::instance) ballAnchor_ = BallController::GetPosition();
  if (GameManager* gm = GameManager::instance.get()) {
    for (CampTeam team : {CampTeam::Team_A, CampTeam::Team_B}) {
      // Players are gathered once, here. Name and team are copied, so their figures can still be
      // reported after the player himself is gone.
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
  // Listeners are told first, while the figures and `instance` are still in place.
  if (onMatchOver) onMatchOver(*this);
  Unsubscribe();
  // A newer object may have put itself here in its own Awake; that one must stay.
  if (instance.get() == this) instance = nullptr;
}

void MatchStatistics::Subscribe() {
  // The flag pairs this with Unsubscribe, so a repeated call cannot count each event twice.
  if (subscribed_) return;
  subscribed_ = true;
  if (BallController* ball = BallController::instance.get()) {
    ball->onSetMyOwner +=
        engine::Delegate<void(PlayerController*, PlayerController*)>::Of<&MatchStatistics::OnBallSetOwner>(this);
    ball->onSendMyBall += engine::Delegate<void(PlayerController*, BallSend)>::Of<&MatchStatistics::OnBallSent>(this);
    ball->onRemoveMyOwner += engine::Delegate<void(PlayerController*)>::Of<&MatchStatistics::OnBallRemoveOwner>(this);
  }
  for (Tracked& t : tracked_) {
    PlayerController* p = t.player.get();
    PlayerAnimatorEvents* relay = PlayerControllerExtensions::GetAnimatorEvents(p);
    if (!relay) continue;
    // The team is captured by value, but the handlers also hold `this`, so they have to be removed
    // before this object goes away.
    CampTeam team = t.stats.team;
    relay->OnTrackingStart +=
        PlayerAnimatorEvents::EvntAnimatorArgs::Make(this, &kSlideId, [this, team] { ++TeamOf(team).slides; });
    // The one who goes down is counted for the other side.
    relay->OnTripingStart +=
        PlayerAnimatorEvents::EvntAnimatorArgs::Make(this, &kTripId, [this, team] { ++TeamOf(Opponent(team)).trips; });
  }
}

void MatchStatistics::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (BallController* ball = BallController::instance.get()) {
    ball->onSetMyOwner -=
        engine::Delegate<void(PlayerController*, PlayerController*)>::Of<&MatchStatistics::OnBallSetOwner>(this);
    ball->onSendMyBall -= engine::Delegate<void(PlayerController*, BallSend)>::Of<&MatchStatistics::OnBallSent>(this);
    ball->onRemoveMyOwner -= engine::Delegate<void(PlayerController*)>::Of<&MatchStatistics::OnBallRemoveOwner>(this);
  }
  for (Tracked& t : tracked_) {
    // A player may have been destroyed before this object; his relay is then skipped.
    PlayerAnimatorEvents* relay = t.player ? PlayerControllerExtensions::GetAnimatorEvents(t.player.get()) : nullptr;
    if (!relay) continue;
    // Made from the same object and id as in Subscribe; the empty lambda only fills the place of
    // the counting one.
    relay->OnTrackingStart -= PlayerAnimatorEvents::EvntAnimatorArgs::Make(this, &kSlideId, [] {});
    relay->OnTripingStart -= PlayerAnimatorEvents::EvntAnimatorArgs::Make(this, &kTripId, [] {});
  }
}

CampTeam MatchStatistics::Opponent(CampTeam team) {
  return team == CampTeam::Team_A ? CampTeam::Team_B : CampTeam::Team_A;
}

TeamStatistics& MatchStatistics::TeamOf(CampTeam team) {
  // Anything but Team_B, None included, lands in the first record.
  return team == CampTeam::Team_B ? stats_.teams[1] : stats_.teams[0];
}

TeamStatistics& MatchStatistics::TeamOf(const PlayerController* player) { return TeamOf(TeamOfPlayer(player)); }

// ---- ball events -----------------------------------------------------------------

MatchEvent& MatchStatistics::AddEvent(MatchEventType type, CampTeam team, const std::string& player,
                                      const engine::Vec3& at) {
  // Callers may fill in the returned event at once, but must not keep the reference: the next
  // event can move the storage. That is why a pass under way is remembered by index.
  MatchEvent e;
  e.type = type;
  e.gameSeconds = engine::Time::timeAsDouble();
  e.frame = engine::Time::frameCount();
  e.team = team;
  e.player = player;
  e.at = engine::Vec2(at.x, at.z);
  events_.push_back(std::move(e));
  ++eventsRevision_;
  return events_.back();
}

void MatchStatistics::OnBallSetOwner(PlayerController* owner, PlayerController* lasOwner) {
  if (!owner) return;
  const CampTeam team = TeamOfPlayer(owner);
  const engine::Vec3 at = owner->transform().position();
  if (PlayerController* passer = pendingPasser_.get()) {
    // The pass succeeds only if a team-mate gets the ball. A passer who picks up his own ball, or
    // an opponent who cuts it out, ends it as not completed, though still named as the receiver.
    const bool completed = owner != passer && TeamOfPlayer(passer) == team;
    if (completed) ++TeamOf(team).passesCompleted;
    if (passInFlight_ >= 0) {
      PassStatistics& p = passes_[static_cast<std::size_t>(passInFlight_)];
      p.receiver = owner->gameObject()->name();
      p.completed = completed;
    }
    if (passEvent_ >= 0) {
      MatchEvent& e = events_[static_cast<std::size_t>(passEvent_)];
      e.to = owner->gameObject()->name();
      e.ended = true;
      e.end = engine::Vec2(at.x, at.z);
      e.completed = completed;
    }
  }
  pendingPasser_ = nullptr;
  passInFlight_ = -1;
  passEvent_ = -1;
  if (shotInFlight_ >= 0) {
    const ShotStatistics& shot = shots_[static_cast<std::size_t>(shotInFlight_)];
    // Whoever gets the ball ends the shot. For a shot by Team_A, any Team_A player makes it wide,
    // Team_B's goalkeeper makes it saved if it was on target and wide if not, and any other Team_B
    // player makes it blocked.
    if (team == shot.team)
      EndShot(ShotOutcome::wide);
    else if (PlayerControllerExtensions::IsGoalkeeper(owner))
      EndShot(shot.onTarget ? ShotOutcome::saved : ShotOutcome::wide);
    else
      EndShot(ShotOutcome::blocked);
  }
  carriedIn_ = false;
  if (lasOwner && TeamOfPlayer(lasOwner) != team) ++TeamOf(team).tackles;
  // The team is remembered while the ball is loose: Team_A, loose, Team_A is no change, while
  // Team_A, loose, Team_B is one. The first owner of the match changes nothing.
  if (possessingTeam_ != CampTeam::None && possessingTeam_ != team) ++stats_.possessionChanges;
  possessingTeam_ = team;
  // This also raises the revision, which covers the pass event completed above.
  AddEvent(MatchEventType::possession, team, owner->gameObject()->name(), at);
}

void MatchStatistics::OnBallRemoveOwner(PlayerController* lasOwner) {
  const engine::Vec3 ball = BallController::instance ? BallController::GetPosition() : engine::Vec3(0.0f);
  // Lost without being sent: run over the line into the goal (or taken from
  // a player who was destroyed).
  carriedIn_ = lasOwner && !sending_;
  carriedAt_ = ball;
  // A send explains one loss only, so the flag is used up here. It has to be set before the loss
  // is reported, or a kick would be taken for a ball carried in.
  sending_ = false;
  AddEvent(MatchEventType::possession, CampTeam::None, "", ball);
}

void MatchStatistics::OnBallSent(PlayerController* by, BallSend how) {
  if (!by) return;
  // Kept for CountGoals, which uses it as the place a goal came from when nobody owns the ball any
  // more.
  lastRelease_ = by->transform().position();
  sending_ = true;
  switch (how) {
    case BallSend::pass: {
      // A stumbling or tripping owner loses the ball; he does not pass it.
      const ControllerLocomotion* loco = by->Locomotion();
      // By now the ball is already marked as sent, so this loss does not pass for a carry into the
      // goal either.
      if (loco->inStumble() || loco->inTrip()) return;
      ++TeamOf(by).passes;
      pendingPasser_ = by;
      // Both indices are taken before the entry is added, so they point at the new one.
      // OnBallSetOwner fills in the receiver and the result through them.
      passInFlight_ = static_cast<int>(passes_.size());
      passes_.push_back({TeamOfPlayer(by), by->gameObject()->name(), "", false});
      passEvent_ = static_cast<int>(events_.size());
      MatchEvent& e = AddEvent(MatchEventType::pass, TeamOfPlayer(by), by->gameObject()->name(), lastRelease_);
      // The team-mate the computer player meant to reach, noted at the moment of sending; the one
      // who really gets the ball goes into `to` later.
      if (const AIController* ai = PlayerControllerExtensions::GetAiControlelr(by))
        if (const AIController* to = ai->AiToPass.get(); to && to->player)
          e.intended = to->player->gameObject()->name();
      return;
    }
    case BallSend::kick: CountKick(by); return;
    case BallSend::changeDirection: return;
  }
}

// A long kick is a shot when it is taken in the opponents' half and leaves
// within `kShotCone` of their goal; every other one (a clearance, a long ball)
// is only a kick.
void MatchStatistics::CountKick(PlayerController* by) {
  engine::Transform* goal = GameManager::instance ? GameManagerExtensions::GetEnemyGoalPosition(by) : nullptr;
  engine::Transform* own = GameManager::instance ? GameManagerExtensions::GetTeamGoalPosition(by) : nullptr;
  const engine::Vec3 at = by->transform().position();
  const CampTeam team = TeamOfPlayer(by);
  const std::string name = by->gameObject()->name();
  // Without a goal to aim at there is no angle to judge, so the kick is recorded without one.
  if (!goal) {
    AddEvent(MatchEventType::kick, team, name, at);
    return;
  }
  engine::Vec3 toGoal = goal->position() - at;
  engine::Vec3 forward = by->transform().forward();
  // Both directions are laid flat so that a difference in height cannot widen the angle.
  toGoal.y = forward.y = 0.0f;
  const float angle = engine::math::Angle(forward, toGoal);
  // The half is judged by which goal is nearer, so it holds whichever way the teams play. If the
  // own goal is unknown, the kick passes this test.
  const bool theirHalf = !own || Flat(at, goal->position()) < Flat(at, own->position());
  // In the opponents' half a kick 30 degrees off the goal goes on as a shot; one at 50 is stored
  // as a kick that keeps its angle.
  if (angle > kShotCone || !theirHalf) {
    AddEvent(MatchEventType::kick, team, name, at).goalAngle = angle;
    return;
  }
  ++TeamOf(by).shots;
  ShotStatistics shot;
  shot.team = team;
  shot.shooter = name;
  shot.from = at;
  shot.gameSeconds = engine::Time::timeAsDouble();
  shot.frame = engine::Time::frameCount();
  shot.distance = Flat(at, goal->position());
  shot.goalAngle = angle;
  // On target: the ball's line along the kicker's facing crosses the goal
  // line between the posts (a kick keeps well under the bar).
  const engine::Vec3 from = BallController::instance ? BallController::GetPosition() : at;
  const float along = goal->position().x - from.x;
  // The first test avoids dividing by almost nothing when he faces along the goal line, the second
  // drops a goal line behind him. Example: ball at x 40, z 2, goal at x 52, z 0, facing (0.96,
  // -0.28). The line is reached after 12 / 0.96 = 12.5, at z = 2 - 3.5 = -1.5. With a goalWidth of
  // 7.32 the limit is 3.66 - 0.11 = 3.55, so it is on target.
  if (std::abs(forward.x) > 1e-4f && along / forward.x > 0.0f) {
    const float z = from.z + forward.z * (along / forward.x);
    shot.onTarget = std::abs(z - goal->position().z) <= goalWidth * 0.5f - kBallRadius;
  }
  shotInFlight_ = static_cast<int>(shots_.size());
  shots_.push_back(std::move(shot));
  MatchEvent& e = AddEvent(MatchEventType::shot, team, name, at);
  e.goalAngle = angle;
  e.shot = shotInFlight_;
}

void MatchStatistics::EndShot(ShotOutcome outcome) {
  // Does nothing when no shot is under way, so callers need not check, and only the first outcome
  // given to a shot counts.
  if (shotInFlight_ < 0) return;
  ShotStatistics& shot = shots_[static_cast<std::size_t>(shotInFlight_)];
  shot.outcome = outcome;
  if (outcome == ShotOutcome::goal) {
    shot.goal = true;
    // The estimate made at the kick may have said otherwise; the goal settles it.
    shot.onTarget = true;
  }
  if (outcome == ShotOutcome::saved) ++TeamOf(Opponent(shot.team)).saves;
  shotInFlight_ = -1;
  // The outcome changes a stored shot without adding an event, so the revision is raised by hand.
  ++eventsRevision_;
}

void MatchStatistics::WatchShotLine() {
  if (shotInFlight_ < 0 || !BallController::instance || !GameManager::instance) return;
  const ShotStatistics& shot = shots_[static_cast<std::size_t>(shotInFlight_)];
  // The goal the shot was aimed at: the one nearer where it was taken.
  engine::Transform* goals[2] = {GameManager::instance->teamRecord1().goalPosition.get(),
                                 GameManager::instance->teamRecord2().goalPosition.get()};
  engine::Transform* goal = nullptr;
  for (engine::Transform* g : goals)
    if (g && (!goal || Flat(shot.from, g->position()) < Flat(shot.from, goal->position()))) goal = g;
  if (!goal) return;
  const engine::Vec3 ball = BallController::GetPosition(), line = goal->position();
  // The side of the goal decides which way is out: a line at x 52 is crossed beyond 52.11, one at
  // -52 below -52.11.
  const bool beyond = line.x > 0.0f ? ball.x > line.x + kBallRadius : ball.x < line.x - kBallRadius;
  // A ball between the posts and under the bar is left alone here; CountGoals ends that shot when
  // the score goes up.
  if (beyond && (std::abs(ball.z - line.z) > goalWidth * 0.5f || ball.y > goalHeight)) EndShot(ShotOutcome::wide);
}

// ---- per-frame samples -------------------------------------------------------------

void MatchStatistics::LateUpdate() {
  // Goals and the shot line come before the test of the step, so a goal is still counted in a
  // frame where the game stands frozen. Goals go first, so that a scored shot is closed as a goal
  // before the line is looked at.
  CountGoals();
  WatchShotLine();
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
    // One record for each goal: a counter going from 1 to 3 gives two. A shot under way is
    // credited to the first of them, since it is closed there.
    for (; seenScore_[i] < score[i]; ++seenScore_[i]) {
      GoalStatistics g;
      g.team = stats_.teams[i].team;
      g.gameSeconds = engine::Time::timeAsDouble();
      g.frame = engine::Time::frameCount();
      if (BallController* ball = BallController::instance.get()) {
        // The one on the ball counts as the scorer, or else the last who had it.
        PlayerController* scorer = ball->GetMyOwner() ? ball->GetMyOwner() : ball->GetMyLastOwner();
        if (scorer) {
          g.scorer = scorer->gameObject()->name();
          g.ownGoal = TeamOfPlayer(scorer) != g.team;
          g.from = ball->GetMyOwner() ? scorer->transform().position() : lastRelease_;
        }
      }
      // The cases run from weak to strong, each overwriting the one before: a shot by the scoring
      // side replaces a carry, and an own goal replaces both but leaves the place they set.
      if (carriedIn_) {
        g.how = GoalHow::carried;
        g.from = carriedAt_;
      }
      if (shotInFlight_ >= 0 && shots_[static_cast<std::size_t>(shotInFlight_)].team == g.team) {
        g.how = GoalHow::shot;
        g.shot = shotInFlight_;
        g.from = shots_[static_cast<std::size_t>(shotInFlight_)].from;
        EndShot(ShotOutcome::goal);
      }
      if (g.ownGoal) g.how = GoalHow::ownGoal;
      // A shot of the other side still rolling when the goal came missed.
      EndShot(ShotOutcome::wide);
      carriedIn_ = false;
      passInFlight_ = -1;
      passEvent_ = -1;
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
    // Places are weighted by time, so the average does not depend on the frame rate.
    t.placeSum += at * dt;
    t.placeSeconds += dt;
    AddHeat(t.stats.team, at, dt);
    const float step = Flat(at, t.lastPosition);
    t.lastPosition = at;
    // A longer step means he was put somewhere, as after a goal, and did not run there. The last
    // position has already moved on, so the next step is measured from the new place.
    if (step <= teleportDistance) {
      t.stats.distanceMetres += step;
      TeamOf(t.stats.team).distanceMetres += step;
    }

    const bool joined = p->Locomotion()->isJoint();
    // Only the frame in which the hold begins is counted, however long it lasts.
    if (joined && !t.wasJoined) ++TeamOf(t.stats.team).holds;
    t.wasJoined = joined;

    const bool teamHasBall = ball && ball->IsMyTeam(t.stats.team);
    // His defence spot, where the team's shape has moved it with the ball.
    engine::Vec3 spot(0.0f);
    const bool hasSpot = managed && t.spots.Spot(p, CampPlaceType::defense, spot);
    // Counts one unbroken spell, which a loose ball does not end. It starts again from zero once
    // his team has the ball, he is near his spot, or no spot is known.
    if (!teamHasBall && hasSpot && Flat(at, spot) > awayDistance) {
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
  // The map is centred on the origin. Rounding down matters just outside the edge: with a width of
  // 100 and cells of 2, x = -50.5 gives -0.25, which becomes -1 and is refused, where a plain cast
  // would give column 0.
  const int c = static_cast<int>(std::floor((at.x + h.size.x * 0.5f) / h.cell));
  const int r = static_cast<int>(std::floor((at.z + h.size.y * 0.5f) / h.cell));
  if (c < 0 || r < 0 || c >= h.columns || r >= h.rows) return;
  // Cells lie row by row: with 50 columns, row 2 and column 3 are cell 103.
  h.seconds[static_cast<std::size_t>(r * h.columns + c)] += dt;
}

std::vector<PlayerPlace> MatchStatistics::Places() const {
  std::vector<PlayerPlace> out;
  for (const Tracked& t : tracked_) {
    PlayerPlace p;
    p.name = t.stats.name;
    p.team = t.stats.team;
    // A player never sampled has no time to divide by, so his last known place stands in.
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
      // One opponent near enough is sufficient; going on would add the same time again for a
      // second one.
      return;
    }
  }
}

void MatchStatistics::SampleBall(float dt) {
  if (!BallController::instance) return;
  const engine::Vec3 at = BallController::GetPosition();
  // The ball is compared with where it came to rest, not with the last frame, so slow creeping
  // counts as moving in the end: at 0.05 metres a frame it leaves a radius of 1 after some 20
  // frames.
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
  // Shares of the time somebody had the ball, not of the whole match: 30 and 10 seconds give 0.75
  // and 0.25. Before anyone has had it, both are 0.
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
      .Field("goalWidth", &MatchStatistics::goalWidth)
      .Field("goalHeight", &MatchStatistics::goalHeight)
      .Field("heatMapSize", &MatchStatistics::heatMapSize)
      .Field("heatMapCell", &MatchStatistics::heatMapCell);
}

}  // namespace football
