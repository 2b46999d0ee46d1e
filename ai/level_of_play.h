#pragma once
// How well the computer plays: easy, normal or hard. Each level is a set of
// the computer's rules (data of the match scene) that a person feels: how
// long the computer's players take to react (the presser to the ball, the
// keeper to a shot), how true they pass and shoot, how far the keeper
// reaches and how hard they press. At the start of a match the component
// writes the chosen level into every player of a team the computer drives;
// a person's team's computer players play at normal, and the level's help
// for a person's shots goes to his players. The level is the stored
// setting "Level" (0 easy, 1 normal, 2 hard; normal when never chosen), or
// `level` when a run sets it (the command line's --level).
#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class AIController;

// The rules a level sets (the others stay as the players' own data has them).
struct LevelRules {
  float shotSpread = 15.0f;
  float passError = 0.0f;
  float keeperSaveReach = 2.4f;
  float keeperReaction = 0.2f;
  float pressSprintDistance = 5.0f;
  float pressReaction = 0.0f;
  float receiveReach = 1.3f;
  bool pressTackles = true;
  float pressStandOff = 0.0f;
  bool touchTackles = true;
  bool passLaneAlongPass = true;
  float letFastBallsBy = 0.0f;
  // A person's kick that leaves within this many degrees of the computer's
  // goal goes between its posts (his players' ManualController::shotAssist).
  float personShotAssist = 0.0f;

  // Writes these into `ai`'s rules.
  void ApplyTo(AIController& ai) const;

  static constexpr const char* kTypeName = "LevelRules";
  static void Reflect(engine::TypeBuilder<LevelRules>& b);
};

class LevelOfPlay : public engine::Component {
 public:
  enum Level : int { easy = 0, normal = 1, hard = 2 };

  LevelRules easyRules;
  LevelRules normalRules;
  LevelRules hardRules;
  // The level of this match: -1 takes the stored setting.
  int level = -1;

  // The level the match plays at.
  Level Chosen() const;
  const LevelRules& RulesOf(Level l) const;
  // Writes the chosen level into the computer's players (done at the start).
  void Apply();

  void Start() override;
  static void Reflect(engine::TypeBuilder<LevelOfPlay>& b);
};

// "easy", "normal", "hard" as a level, or -1.
int LevelFromName(const char* name);

}  // namespace football
