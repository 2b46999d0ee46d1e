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
}

namespace football {

class GameManager;
class KitList;

class MatchSetup : public engine::Component {
 public:
  engine::Ref<GameManager> gameManager;
  std::shared_ptr<KitList> kits;

  void Awake() override;

  static void Reflect(engine::TypeBuilder<MatchSetup>& b);

 private:
  void ApplyDrivers();
  void ApplyKits();
};

}  // namespace football
