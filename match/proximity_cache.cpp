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
  movedAt_ = moved;
  structureAt_ = structure;
  listsAt_ = lists;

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

  // Every pair once: the flattened distance is the same both ways
  // (UtilityExtensions::Distance), and each player's candidates come in list
  // order, as the search meets them.
  const int n = static_cast<int>(players_.size());
  nearest_.assign(static_cast<std::size_t>(n), -1);
  std::vector<float>& min = mins_;
  min.assign(static_cast<std::size_t>(n), 0.0f);
  for (int i = 0; i < n; ++i) {
    const engine::Vec3& a = positions_[static_cast<std::size_t>(i)];
    for (int j = i + 1; j < n; ++j) {
      if (players_[static_cast<std::size_t>(i)] == players_[static_cast<std::size_t>(j)]) continue;
      const engine::Vec3& b = positions_[static_cast<std::size_t>(j)];
      const float d = engine::math::Distance(b, engine::Vec3(a.x, b.y, a.z));
      Consider(nearest_[static_cast<std::size_t>(i)], min[static_cast<std::size_t>(i)], j, d);
      Consider(nearest_[static_cast<std::size_t>(j)], min[static_cast<std::size_t>(j)], i, d);
    }
  }

  nearestToBall_[0] = nearestToBall_[1] = -1;
  const BallController* ball = BallController::instance.get();
  if (!ball) return;
  const engine::Vec3 o = ball->transform().position();
  const engine::Vec3 ground(o.x, 0.0f, o.z);
  float ballMin[2] = {0.0f, 0.0f};
  for (int i = 0; i < n; ++i) {
    const int list = static_cast<std::size_t>(i) < firstOfTeam2_ ? 0 : 1;
    Consider(nearestToBall_[list], ballMin[list], i,
             engine::math::Distance(positions_[static_cast<std::size_t>(i)], ground));
  }
}

PlayerController* ProximityCache::NearestTo(const GameManager& gm, const PlayerController* who) {
  Refresh(gm);
  for (std::size_t i = 0; i < players_.size(); ++i)
    if (players_[i] == who) return nearest_[i] < 0 ? nullptr : players_[static_cast<std::size_t>(nearest_[i])];
  return nullptr;
}

PlayerController* ProximityCache::NearestToBall(const GameManager& gm, CampTeam team) {
  Refresh(gm);
  const int best = nearestToBall_[gm.GetTeamManager(team) == &gm.teamRecord1() ? 0 : 1];
  return best < 0 ? nullptr : players_[static_cast<std::size_t>(best)];
}

}  // namespace football
