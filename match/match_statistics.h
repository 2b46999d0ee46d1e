#pragma once
// The figures a person reads after a match, counted as the match is played:
// from the ball's owner changes and sends, the goal counters, the players'
// move events and joins, and per-frame samples of where players and ball are.
// One component in the match scene; the report and the end-of-match panel
// read it through Snapshot().
#include <string>
#include <vector>

#include "match/match_types.h"
#include "platform/core/component.h"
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
  // Long kicks toward the opponents' goal.
  int shots = 0;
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

struct GoalStatistics {
  CampTeam team = CampTeam::None;  // the team the goal counts for
  std::string scorer;               // the player who last had the ball ("" if nobody)
  bool ownGoal = false;
  double gameSeconds = 0.0;
  long frame = 0;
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
  static engine::Ref<MatchStatistics> instance;

  // Tuning (scene data).
  float stillRadius = 3.0f;
  float awayDistance = 10.0f;
  float pressDistance = 3.0f;
  // A player moving farther than this in one frame was placed, not running.
  float teleportDistance = 2.0f;

  // The figures so far, possession shares worked out.
  MatchStats Snapshot() const;
  // The goals so far, in the order scored.
  const std::vector<GoalStatistics>& Goals() const { return stats_.goals; }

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
  };

  void Subscribe();
  void Unsubscribe();
  void OnBallSetOwner(PlayerController* owner, PlayerController* lasOwner);
  void OnBallSent(PlayerController* by, BallSend how);
  void CountGoals();
  void SamplePlayers(float dt);
  void SampleBall(float dt);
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
};

}  // namespace football
