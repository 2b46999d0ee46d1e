#pragma once
// Puts the choices made in the menus into the match before anything in it
// starts: who drives each team and the kits they wear (stored settings; a
// choice never made leaves the scene as authored). The command line's team
// choices are applied after this.
#include <memory>

#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
class Image;
}  // namespace engine

namespace football {

class GameManager;
class KitList;
struct Kit;

class MatchSetup : public engine::Component {
 public:
  engine::Ref<GameManager> gameManager;
  std::shared_ptr<KitList> kits;
  // Colour strips of the teams on the scoreboard, painted in their shirts.
  engine::Ref<engine::Image> kitSwatchA;
  engine::Ref<engine::Image> kitSwatchB;

  void Awake() override;

  static void Reflect(engine::TypeBuilder<MatchSetup>& b);

 private:
  void ApplyDrivers();
  void ApplyKits();
};

}  // namespace football
