#include "match/proximity_cache.h"

#include "ball/ball_controller.h"
#include "match/game_manager.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "player/player_controller.h"

namespace football {
namespace {

// The search's rule: a later candidate wins only when strictly nearer.
void Consider(int& best, float& min, int candidate, float key) {
  if (best >= 0 && !(key < min)) return;
  best = candidate;
  min = key;
}

}  // namespace

void ProximityCache::Refresh(const GameManager& gm) {
  const std::uint64_t moved = engine::Transform::changeCount();
  const std::uint64_t structure = gm.scene().structureVersion();
  const std::uint64_t lists = TeamManager::listChanges();
  if (moved == movedAt_ && structure == structureAt_ && lists == listsAt_) return;
  const bool sameLists = structure == structureAt_ && lists == listsAt_;
  movedAt_ = moved;
  structureAt_ = structure;
  listsAt_ = lists;
  // The ball, a billboard or a marker moves more often than the players do:
  // the pairs stand while every player stands where he stood.
  if (!sameLists || !PlayersStand()) {
    Gather(gm);
    PairUp();
  }
  RankForBall();
}

bool ProximityCache::PlayersStand() const {
  for (std::size_t i = 0; i < players_.size(); ++i)
    if (players_[i]->transform().position() != positions_[i]) return false;
  return true;
}

void ProximityCache::Gather(const GameManager& gm) {
  players_.clear();
  positions_.clear();
  for (const TeamManager* team : {&gm.teamRecord1(), &gm.teamRecord2()}) {
    if (team == &gm.teamRecord2()) firstOfTeam2_ = players_.size();
    for (const auto& ref : team->playersList())
      if (PlayerController* p = ref.get()) {
        players_.push_back(p);
        positions_.push_back(p->transform().position());
      }
  }
}

// Every pair once: the flattened distance is the same both ways
// (UtilityExtensions::Distance), and each player's candidates come in list
// order, as the search meets them.
void ProximityCache::PairUp() {
  const int n = static_cast<int>(players_.size());
  nearest_.assign(static_cast<std::size_t>(n), -1);
  mins_.assign(static_cast<std::size_t>(n), 0.0f);
  for (int i = 0; i < n; ++i) {
    const std::size_t si = static_cast<std::size_t>(i);
    const engine::Vec3& a = positions_[si];
    for (int j = i + 1; j < n; ++j) {
      const std::size_t sj = static_cast<std::size_t>(j);
      if (players_[si] == players_[sj]) continue;
      const engine::Vec3& b = positions_[sj];
      const float d = engine::math::Distance(b, engine::Vec3(a.x, b.y, a.z));
      Consider(nearest_[si], mins_[si], j, d);
      Consider(nearest_[sj], mins_[sj], i, d);
    }
  }
}

void ProximityCache::RankForBall() {
  nearestToBall_[0] = nearestToBall_[1] = -1;
  const BallController* ball = BallController::instance.get();
  if (!ball) return;
  const engine::Vec3 o = ball->transform().position();
  const engine::Vec3 ground(o.x, 0.0f, o.z);
  float min[2] = {0.0f, 0.0f};
  for (std::size_t i = 0; i < players_.size(); ++i) {
    const int list = i < firstOfTeam2_ ? 0 : 1;
    Consider(nearestToBall_[list], min[list], static_cast<int>(i), engine::math::Distance(positions_[i], ground));
  }
}

PlayerController* ProximityCache::NearestTo(const GameManager& gm, const PlayerController* who) {
  Refresh(gm);
  // Players ask in list order mostly: look after the last one asked first.
  const std::size_t n = players_.size();
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = (lastAsked_ + 1 + k) % n;
    if (players_[i] != who) continue;
    lastAsked_ = i;
    return nearest_[i] < 0 ? nullptr : players_[static_cast<std::size_t>(nearest_[i])];
  }
  return nullptr;
}

PlayerController* ProximityCache::NearestToBall(const GameManager& gm, CampTeam team) {
  Refresh(gm);
  const int best = nearestToBall_[gm.GetTeamManager(team) == &gm.teamRecord1() ? 0 : 1];
  return best < 0 ? nullptr : players_[static_cast<std::size_t>(best)];
}

}  // namespace football
