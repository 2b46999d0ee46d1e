#pragma once
// Reaching for and holding an opponent. (The hold itself arrives with the
// duels; for now the component carries its tuning and its reach points.)
#include "platform/core/component.h"
#include "platform/core/gameobject.h"

namespace engine {
template <class T>
class TypeBuilder;
class BipedIK;
}  // namespace engine

namespace football {

class PlayerController;

class TugOfWar : public engine::Component {
 public:
  engine::Ref<engine::BipedIK> biped;
  // The point on this player that other players' hands reach for.
  engine::TransformRef spline;
  float speedIKDump = 3.5f;
  float handDistance = 1.5f;
  float tugWarDistance = 1.0f;
  bool activeWithBall = false;
  engine::Ref<PlayerController> player;
  engine::Ref<PlayerController> jointPlayer;

  void Start() override;

  static void Reflect(engine::TypeBuilder<TugOfWar>& b);
};

}  // namespace football
