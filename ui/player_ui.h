#pragma once
// The injury panel over a player: shown from the moment he starts falling
// until he has stood up again. Its timer is what ends the trip: when the
// injury time is over the player is let up.
#include "platform/core/component.h"
#include "platform/core/gameobject.h"
#include "skills/skill_var.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class PlayerController;

class PlayerUI : public engine::Component {
 public:
  engine::Ref<PlayerController> player;
  // The overhead canvas.
  engine::Ref<engine::GameObject> canvas;
  // The injury timer: its cooldown is the time a tripped player stays down,
  // its panel the injury panel, its cooldown image the time left.
  SkillVar injuried;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The player starts falling: the panel shows and the timer starts (a
  // running timer is not restarted).
  void OnTripingStar();
  // The injury time is over: the player may get up.
  void InjuriedOnCooldown();
  // The player has stood up: the panel goes.
  void OnTripingFinish();

  static void Reflect(engine::TypeBuilder<PlayerUI>& b);

 private:
  void ShowPanel(bool show);
};

}  // namespace football
