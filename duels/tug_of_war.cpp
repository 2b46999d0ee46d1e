#include "duels/tug_of_war.h"

#include "platform/assets/reflect.h"
#include "platform/ik/biped_ik.h"
#include "player/player_controller.h"

namespace football {

void TugOfWar::Start() { player = GetComponent<PlayerController>(); }

void TugOfWar::Reflect(engine::TypeBuilder<TugOfWar>& b) {
  b.Field("biped", &TugOfWar::biped)
      .Field("spline", &TugOfWar::spline)
      .Field("speedIKDump", &TugOfWar::speedIKDump)
      .Field("handDistance", &TugOfWar::handDistance)
      .Field("tugWarDistance", &TugOfWar::tugWarDistance)
      .Field("activeWithBall", &TugOfWar::activeWithBall);
}

}  // namespace football
