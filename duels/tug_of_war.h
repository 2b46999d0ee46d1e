#pragma once
// Reaching for and holding an opponent. Each frame the hands reach, through
// the biped IK rig, for the nearest able player within reach; a player in the
// hold animation joins his body to an opponent in range and lets go when any
// condition for the hold fails; for a person's player the kick button is the
// hold command and action one is the hold meter. A held player who starts a
// change of direction is tripped; every release makes the held player stumble.
#include "platform/core/component.h"
#include "platform/core/gameobject.h"

namespace engine {
template <class T>
class TypeBuilder;
class BipedIK;
}  // namespace engine

namespace football {

class PlayerController;
class SkillVar;

class TugOfWar : public engine::Component {
 public:
  engine::Ref<engine::BipedIK> biped;
  // The point on this player that other players' hands reach for.
  engine::TransformRef spline;
  // Rate at which each hand's IK weight moves toward its goal (per second).
  float speedIKDump = 3.5f;
  // The hands reach for the nearest player at most this far away.
  float handDistance = 1.5f;
  // A hold joins an opponent farther than 0.5 and at most this far away.
  float tugWarDistance = 1.0f;
  // Whether the hands may reach out while this player owns the ball.
  bool activeWithBall = false;
  engine::Ref<PlayerController> player;
  // The opponent held now; set exactly while the locomotion holds a joint to him.
  engine::Ref<PlayerController> jointPlayer;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Ends the hold: the joint goes and the held player stumbles.
  void RemoveJoint();
  // The held opponent started a change of direction: he trips and is let go.
  void EnemyOnChangeDir();

  // ---- hand reaching ------------------------------------------------------------
  void HandleHandsTo(PlayerController* mnPlayer);
  void SetArmTarget(TugOfWar* tug);
  void ResetArmTarget();
  void SmootIKWeight();

  static void Reflect(engine::TypeBuilder<TugOfWar>& b);

 private:
  // Step 3 and 4 of the frame: let go, or take hold of `nearest`.
  void HoldOrRelease(PlayerController* nearest, SkillVar* meter);
  // The person's hold command on the kick button, with the meter.
  void HumanHold(SkillVar& meter);
  void StopListening();
};

}  // namespace football
