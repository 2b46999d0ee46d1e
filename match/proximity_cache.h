#pragma once
// The nearest-player answers every player asks every frame (who is nearest
// me, who of a team is nearest the ball), worked out once for where
// everybody stands and kept until anything moves (any transform of the
// engine), an object or component comes or goes, or a team's list changes. The answers rank
// players exactly as a full search of the team lists does (ties to the one
// listed first) but do not ask who is able to act, which changes with the
// animation: a caller takes the answer when that player is able, and
// otherwise searches the lists itself.
#include <cstdint>
#include <vector>

#include "match/match_types.h"
#include "platform/core/math.h"

namespace football {

class GameManager;
class PlayerController;

class ProximityCache {
 public:
  // The player of both teams (team 1's list first) nearest `who`, other than
  // him; none when `who` is in neither list or is alone.
  PlayerController* NearestTo(const GameManager& gm, const PlayerController* who);
  // The player of `team` nearest the ball; none without players or ball.
  PlayerController* NearestToBall(const GameManager& gm, CampTeam team);

 private:
  void Refresh(const GameManager& gm);
  bool PlayersStand() const;
  void Gather(const GameManager& gm);
  void PairUp();
  void RankForBall();

  std::uint64_t movedAt_ = ~std::uint64_t{0};
  std::uint64_t structureAt_ = ~std::uint64_t{0};
  std::uint64_t listsAt_ = ~std::uint64_t{0};
  std::vector<PlayerController*> players_;  // team 1's list, then team 2's
  std::vector<engine::Vec3> positions_;
  std::vector<int> nearest_;               // per player, the index of the nearest other (-1: none)
  std::vector<float> mins_;                // and his distance
  std::vector<float> xs_, ys_, zs_, row_;  // PairUp's working rows
  std::size_t firstOfTeam2_ = 0;
  int nearestToBall_[2] = {-1, -1};  // per list
  std::size_t lastAsked_ = 0;
};

}  // namespace football
