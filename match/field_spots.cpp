/*
 * Works out where a player should stand from lookups kept between calls. Spot, Shift and Forward
 * all go through Find, which refills the cache when the game manager differs or a marker is
 * lacking. The cache does not record which player it was filled for, so one object must serve one
 * player.
 */
#include "match/field_spots.h"

#include "ball/ball_controller.h"
#include "match/formation_shift.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"

namespace football {

bool FieldSpots::Find(const PlayerController* p) {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return false;
  if (for_ == gm && markers_[0] && markers_[1]) return true;
  // Looked up again until both markers are there (they register as the match starts).
  for (CampPlaceType t : {CampPlaceType::defense, CampPlaceType::attack})
    markers_[static_cast<int>(t)] = GameManagerExtensions::GetMarcationPosition(p, t);
  shift_ = GameManagerExtensions::GetFormationShift();
  forward_ = GameManagerExtensions::AttackDirection(p);
  for_ = gm;
  // One marker is enough for success, so Spot still checks the one it needs. With neither, Shift
  // gives null and Forward gives 1.
  return markers_[0] || markers_[1];
}

bool FieldSpots::Spot(const PlayerController* p, CampPlaceType type, engine::Vec3& spot) {
  if (!Find(p)) return false;
  engine::Transform* marker = markers_[static_cast<int>(type)].get();
  if (!marker) return false;
  spot = marker->position();
  // Without an enabled shift or a ball, the marker's own place is the answer.
  if (const FormationShift* shift = Shift(p); shift && BallController::instance)
    spot = shift->Shifted(spot, forward_, BallController::GetPosition(), type == CampPlaceType::attack);
  return true;
}

const FormationShift* FieldSpots::Shift(const PlayerController* p) {
  // A shift switched off leaves the spots where their markers are.
  const FormationShift* shift = Find(p) ? shift_.get() : nullptr;
  return shift && shift->enabled() ? shift : nullptr;
}

float FieldSpots::Forward(const PlayerController* p) { return Find(p) ? forward_ : 1.0f; }

}  // namespace football
