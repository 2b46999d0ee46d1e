#pragma once
// The hub component of one football player: who drives it, its drive values,
// and the questions everybody asks about it.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
template <class T>
class TypeBuilder;
class Collider;
}  // namespace engine

namespace football {

class PlayerController : public engine::Component {
 public:
  // Forward drive of this frame, written by whichever controller drives the player.
  float speed = 0.0f;
  // Turn (or sideways) drive of this frame.
  float dir = 0.0f;
  // Driven by the computer; true at construction.
  bool IsIA = true;
  // The player's ball pick-up trigger volume.
  engine::Ref<engine::Collider> FovBallTryger;

  // Moving: a strictly positive forward or turn drive.
  bool isMovie() const { return speed > 0.0f || dir > 0.0f; }
  // Able to act. Until the locomotion arrives every player counts as able.
  bool isOk() const { return true; }

  void SetManual() { IsIA = false; }
  void SetAutomatic() { IsIA = true; }

  static void Reflect(engine::TypeBuilder<PlayerController>& b);
};

}  // namespace football
