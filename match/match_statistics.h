#pragma once
// The figures a person reads after a match, counted as the match is played:
// from the ball's owner changes and sends, the goal counters, the players'
// move events and joins, and per-frame samples of where players and ball are.
// One component in the match scene; the report and the end-of-match panel
// read it through Snapshot().
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "match/field_spots.h"
#include "match/match_types.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class PlayerController;
enum class BallSend : std::int32_t;

struct TeamStatistics {
  CampTeam team = CampTeam::None;
  std::string name;  // "Team_A", "Team_B"
  int goals = 0;
  // Long kicks at the opponents' goal taken in their half.
  int shots = 0;
  // The opponents' shots the team's keeper stopped.
  int saves = 0;
  // Passes played, and those whose next owner was a team mate.
  int passes = 0;
  int passesCompleted = 0;
  // Share of the time anybody owned the ball, 0..1.
  double possession = 0.0;
  double ownedSeconds = 0.0;
  // Of ownedSeconds, the time an able opponent stood within `pressDistance`
  // of the team's carrier.
  double pressedSeconds = 0.0;
  // Balls taken off an opponent who had it.
  int tackles = 0;
  // Slides started.
  int slides = 0;
  // Opponents brought down.
  int trips = 0;
  // Opponents grabbed and held.
  int holds = 0;
  double distanceMetres = 0.0;
};

struct PlayerStatistics {
  std::string name;
  CampTeam team = CampTeam::None;
  double distanceMetres = 0.0;
  // The longest stretch spent more than `awayDistance` from his defence spot
  // while his team did not have the ball.
  double longestAwaySeconds = 0.0;
};

// How a goal came about.
enum class GoalHow : std::int32_t {
  shot = 0,     // a shot of the scoring team went in untouched
  carried = 1,  // the ball was carried over the line
  ownGoal = 2,  // the last to have the ball played for the other side
  other = 3,    // a loose ball: a pass, a flick, a ball pushed away
};

struct GoalStatistics {
  CampTeam team = CampTeam::None;  // the team the goal counts for
  std::string scorer;              // the player who last had the ball ("" if nobody)
  bool ownGoal = false;
  GoalHow how = GoalHow::other;
  // Where the goal came from: the shot's spot, where a carried ball crossed
  // the line, else where the scorer let the ball go.
  engine::Vec3 from{0.0f};
  int shot = -1;  // the shot that went in (index into Shots()), or -1
  double gameSeconds = 0.0;
  long frame = 0;
};

// What became of a shot: the first thing that happened to the ball after it.
enum class ShotOutcome : std::int32_t {
  pending = 0,  // still on its way
  goal = 1,
  saved = 2,    // the opposing keeper took a shot on target
  wide = 3,     // it crossed the goal line outside the goal, or nobody stopped a shot off target
  blocked = 4,  // an opposing outfield player took it
};

// A shot: a long kick at the opponents' goal from their half, where from, how
// far out, whether it was on target (its line crosses the goal mouth) and what
// became of it.
struct ShotStatistics {
  CampTeam team = CampTeam::None;
  std::string shooter;
  engine::Vec3 from{0.0f};
  bool goal = false;
  double gameSeconds = 0.0;
  long frame = 0;
  float distance = 0.0f;   // metres to the middle of the goal line
  float goalAngle = 0.0f;  // degrees between the shooter's facing and the goal
  bool onTarget = false;
  ShotOutcome outcome = ShotOutcome::pending;
};

// What happened in the match, in the order it happened, for the report: every
// change of owner, every pass, every long kick and every shot.
enum class MatchEventType : std::int32_t { possession = 0, pass = 1, kick = 2, shot = 3 };

struct MatchEvent {
  MatchEventType type = MatchEventType::possession;
  double gameSeconds = 0.0;
  long frame = 0;
  CampTeam team = CampTeam::None;  // None: the ball went loose
  std::string player;              // "" for a loose ball
  engine::Vec2 at{0.0f};           // where (x, z)
  // A pass: the next owner and where he took it (`ended` once somebody did).
  std::string to;
  std::string intended;  // the mate a computer passer played it to ("" when not known)
  bool ended = false;
  engine::Vec2 end{0.0f};
  bool completed = false;
  // A long kick or a shot: degrees between the kicker's facing and the
  // opponents' goal. A shot: its index in Shots().
  float goalAngle = 0.0f;
  int shot = -1;
};

// A pass played: who to whom (the receiver is the next owner, "" while the
// ball is loose or when nobody had it before a goal).
struct PassStatistics {
  CampTeam team = CampTeam::None;
  std::string passer;
  std::string receiver;
  bool completed = false;  // the receiver is a team mate
};

// Where a team's players spent the match: seconds in each cell of a grid
// over the pitch (x along the pitch, z across), centred on the origin.
struct HeatMap {
  engine::Vec2 size{0.0f};  // metres covered, x by z
  float cell = 1.0f;        // metres a side
  int columns = 0;
  int rows = 0;
  std::vector<float> seconds;  // row by row, from -z, each from -x
  float At(int column, int row) const { return seconds[static_cast<std::size_t>(row * columns + column)]; }
};

// A player's average place on the pitch over the time he was sampled.
struct PlayerPlace {
  std::string name;
  CampTeam team = CampTeam::None;
  engine::Vec3 average{0.0f};
};

struct MatchStats {
  int possessionChanges = 0;
  // The longest time the ball stayed within `stillRadius` of one spot.
  double longestBallStillSeconds = 0.0;
  TeamStatistics teams[2];  // Team_A, Team_B
  std::vector<PlayerStatistics> players;
  std::vector<GoalStatistics> goals;
};

class MatchStatistics : public engine::Component {
 public:
  // The statistics of the running match, or none.
  static const engine::EngineLocal<engine::Ref<MatchStatistics>> instance;

  // Tuning (scene data).
  float stillRadius = 3.0f;
  float awayDistance = 10.0f;
  float pressDistance = 3.0f;
  // A player moving farther than this in one frame was placed, not running.
  float teleportDistance = 2.0f;
  // The goal mouth (metres): a shot is on target when its line crosses it,
  // and a shot that crosses the goal line outside it went wide.
  float goalWidth = 7.32f;
  float goalHeight = 2.44f;
  // The ground the heat maps cover (x along the pitch, z across) and their cell.
  engine::Vec2 heatMapSize{112.0f, 76.0f};
  float heatMapCell = 1.0f;

  // The figures so far, possession shares worked out.
  MatchStats Snapshot() const;
  // The goals so far, in the order scored.
  const std::vector<GoalStatistics>& Goals() const { return stats_.goals; }
  // Where the match went, for pictures of it: every shot and pass in the
  // order played, each team's heat map, and each player's average place.
  const std::vector<ShotStatistics>& Shots() const { return shots_; }
  const std::vector<PassStatistics>& Passes() const { return passes_; }
  // Every change of owner, pass, long kick and shot, in the order they
  // happened; `EventsRevision()` grows whenever one is added or completed.
  const std::vector<MatchEvent>& Events() const { return events_; }
  long EventsRevision() const { return eventsRevision_; }
  // Told as the component goes (its match is over), with everything counted:
  // a watcher that outlives the scene keeps what it needs. Cleared by whoever set it.
  std::function<void(const MatchStatistics&)> onMatchOver;
  const HeatMap& Heat(CampTeam team) const { return heat_[team == CampTeam::Team_B ? 1 : 0]; }
  std::vector<PlayerPlace> Places() const;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<MatchStatistics>& b);

 private:
  struct Tracked {
    engine::Ref<PlayerController> player;
    PlayerStatistics stats;
    engine::Vec3 lastPosition{0.0f};
    double awaySeconds = 0.0;
    bool wasJoined = false;
    engine::Vec3 placeSum{0.0f};  // positions weighted by seconds
    double placeSeconds = 0.0;
    FieldSpots spots;
  };

  void Subscribe();
  void Unsubscribe();
  void OnBallSetOwner(PlayerController* owner, PlayerController* lasOwner);
  void OnBallRemoveOwner(PlayerController* lasOwner);
  void OnBallSent(PlayerController* by, BallSend how);
  void CountKick(PlayerController* by);
  MatchEvent& AddEvent(MatchEventType type, CampTeam team, const std::string& player, const engine::Vec3& at);
  // The shot in flight is over.
  void EndShot(ShotOutcome outcome);
  // A shot in flight that crossed the goal line outside the goal went wide.
  void WatchShotLine();
  void CountGoals();
  void SamplePlayers(float dt);
  void SampleBall(float dt);
  void AddHeat(CampTeam team, const engine::Vec3& at, float dt);
  void SamplePressure(const PlayerController* carrier, float dt);
  TeamStatistics& TeamOf(CampTeam team);
  TeamStatistics& TeamOf(const PlayerController* player);
  static CampTeam Opponent(CampTeam team);

  MatchStats stats_;
  std::vector<Tracked> tracked_;
  bool subscribed_ = false;
  CampTeam possessingTeam_ = CampTeam::None;
  engine::Ref<PlayerController> pendingPasser_;
  int seenScore_[2] = {0, 0};
  engine::Vec3 ballAnchor_{0.0f};
  double ballStillSeconds_ = 0.0;
  std::vector<ShotStatistics> shots_;
  std::vector<PassStatistics> passes_;
  HeatMap heat_[2];
  // The shot in flight (-1: none; anybody taking the ball ends it), and the
  // pass waiting for its receiver.
  int shotInFlight_ = -1;
  int passInFlight_ = -1;
  // Where the last owner let the ball go, for a goal that came without a shot.
  engine::Vec3 lastRelease_{0.0f};
  // The ball was sent (kick, pass, flick) just before its owner lost it; an
  // owner who loses it without a send carried it into the goal.
  bool sending_ = false;
  bool carriedIn_ = false;
  engine::Vec3 carriedAt_{0.0f};
  std::vector<MatchEvent> events_;
  long eventsRevision_ = 0;
  int passEvent_ = -1;  // the pass event waiting for its receiver
};

}  // namespace football
