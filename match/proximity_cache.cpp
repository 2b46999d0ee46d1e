#include "match/proximity_cache.h"

#include <cmath>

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
  const std::uint64_t moved = gm.scene().changes().transforms;
  const std::uint64_t structure = gm.scene().structureVersion();
  // Either team's list filled again (both counts only grow).
  const std::uint64_t lists = gm.teamRecord1().listChanges() + gm.teamRecord2().listChanges();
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
// order, as the search meets them. A player's distances to those after him
// are worked out together first (the compiler takes them several at a time,
// each rounded as it would be alone: (x, y - y, z) as the flattened
// difference, its dot product summed x, y, z, and its square root).
void ProximityCache::PairUp() {
  const std::size_t n = players_.size();
  nearest_.assign(n, -1);
  mins_.assign(n, 0.0f);
  xs_.resize(n);
  ys_.resize(n);
  zs_.resize(n);
  row_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    xs_[i] = positions_[i].x;
    ys_[i] = positions_[i].y;
    zs_[i] = positions_[i].z;
  }
  const float* xs = xs_.data();
  const float* ys = ys_.data();
  const float* zs = zs_.data();
  float* row = row_.data();
  for (std::size_t i = 0; i < n; ++i) {
    const float ax = xs[i], az = zs[i];
    for (std::size_t j = i + 1; j < n; ++j) {
      const float dx = xs[j] - ax, dy = ys[j] - ys[j], dz = zs[j] - az;
      row[j] = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    const int si = static_cast<int>(i);
    for (std::size_t j = i + 1; j < n; ++j) {
      if (players_[i] == players_[j]) continue;
      Consider(nearest_[i], mins_[i], static_cast<int>(j), row[j]);
      Consider(nearest_[j], mins_[j], si, row[j]);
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
