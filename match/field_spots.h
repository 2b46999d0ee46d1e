#pragma once
// A player's field spots, the lookups done once: the markers of his slot for
// both phases of play, his team's FormationShift and the way his team
// attacks. His off-ball behaviour and the match statistics ask for his spot
// every frame; the answer is GameManagerExtensions::GetFieldSpot's.
#include "match/match_types.h"
#include "platform/core/gameobject.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace football {

class FormationShift;
class PlayerController;

class FieldSpots {
 public:
  // `p`'s spot for `type` with the ball where it is; false without a marker.
  bool Spot(const PlayerController* p, CampPlaceType type, engine::Vec3& spot);
  // His team's FormationShift (none without one) and attacking direction (+1: +x).
  const FormationShift* Shift(const PlayerController* p);
  float Forward(const PlayerController* p);

 private:
  bool Find(const PlayerController* p);

  const void* for_ = nullptr;  // the game manager the lookups were made in
  engine::TransformRef markers_[2];
  engine::Ref<FormationShift> shift_;
  float forward_ = 1.0f;
};

}  // namespace football
