#pragma once
// What an agent sees after each step, from its side's point of view: the
// pitch turned so that its team attacks toward +x (Team_B's view is Team_A's
// turned half a circle about the centre spot), in metres, metres per second
// and game seconds.
//
// The vector (kVectorSize floats):
//   0-2    the ball's place x, height, z
//   3-5    the ball's velocity x, up, z (over the last step)
//   6-8    who has the ball: nobody, the agent's team, the opponents (one of them 1)
//   9-10   goals for, goals against (this episode)
//   11     game seconds left (of the match, or of the drill)
//   12-132 the agent's team, marking slot 0 to 10, kPlayerFloats each:
//          present, x, z, facing x, facing z, velocity x, velocity z,
//          stamina (0 to 1), able to act, selected, has the ball
//   133-253 the opponents, the same
// A slot nobody of the scenario holds is all zeros.
//
// The minimap: kMinimapHeight x kMinimapWidth x 4 bytes over the pitch
// (105 x 68 m, x to the right, +z at the top row): the agent's team, the
// opponents, the ball, the agent's team's selected player; 255 where one
// stands (a block of 2 x 2 cells), else 0.
#include <array>
#include <cstdint>
#include <vector>

#include "match/match_types.h"
#include "platform/core/math.h"

namespace engine {
class Scene;
}
namespace football {
class PlayerController;
}

namespace agentenv {

inline constexpr int kSlots = 11;
inline constexpr int kPlayerFloats = 11;
inline constexpr int kHeaderFloats = 12;
inline constexpr int kVectorSize = kHeaderFloats + 2 * kSlots * kPlayerFloats;
inline constexpr int kMinimapWidth = 96;
inline constexpr int kMinimapHeight = 72;
inline constexpr int kMinimapPlanes = 4;
inline constexpr int kMinimapSize = kMinimapWidth * kMinimapHeight * kMinimapPlanes;

// Index of a team in the observation's tables: Team_A 0, Team_B 1.
inline int TeamIndex(football::CampTeam t) { return t == football::CampTeam::Team_B ? 1 : 0; }

// The same values by name, for the dict observation (the agent's frame).
struct NamedObservation {
  float ballPosition[3];
  float ballVelocity[3];
  int ballOwnerTeam;    // 0 nobody, 1 the agent's team, 2 the opponents
  int ballOwnerPlayer;  // the owner's marking slot in his team, or -1
  int score[2];         // for, against
  float timeLeft;
  struct Team {
    float present[kSlots];
    float position[kSlots][2];
    float facing[kSlots][2];
    float velocity[kSlots][2];
    float stamina[kSlots];
    float able[kSlots];
    int selected;  // the selected player's slot, or -1
  } team[2];       // the agent's, the opponents'
};

class ObservationSampler {
 public:
  // The scenario's players by team and marking slot (slots above 10 are
  // not observed); a new scene needs this again.
  void Gather(engine::Scene& scene);
  // Where everything stands now. Velocities are the moves since the last
  // sample over the game time between; `restart` (a new episode, players
  // put back after a goal) starts them again from zero.
  void Sample(double gameTime, float timeLeft, const int goals[2], bool restart);

  void WriteVector(football::CampTeam side, float* out) const;
  void WriteMinimap(football::CampTeam side, std::uint8_t* out) const;
  void WriteNamed(football::CampTeam side, NamedObservation& out) const;

  // The players of a team in slot order (none where a slot is empty).
  const std::array<football::PlayerController*, kSlots>& Players(football::CampTeam team) const {
    return players_[TeamIndex(team)];
  }

 private:
  struct PlayerSample {
    bool present = false;
    engine::Vec3 position{0.0f};
    engine::Vec2 facing{0.0f};
    engine::Vec2 velocity{0.0f};
    float stamina = 0.0f;
    bool able = false;
    bool selected = false;
    bool owns = false;
  };
  std::array<football::PlayerController*, kSlots> players_[2]{};
  PlayerSample samples_[2][kSlots];
  engine::Vec3 ball_{0.0f};
  engine::Vec3 ballVelocity_{0.0f};
  int ownerTeam_ = -1;  // TeamIndex of the owner's team, or -1
  int ownerSlot_ = -1;
  int goals_[2] = {0, 0};  // Team_A's, Team_B's
  float timeLeft_ = 0.0f;
  double lastTime_ = 0.0;
};

}  // namespace agentenv
