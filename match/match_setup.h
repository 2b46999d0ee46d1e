#pragma once
// Puts the drivers chosen in the menus into the match before anything in it
// starts (stored settings; a choice never made leaves the scene as
// authored). The command line's team choices are applied after this. The
// kits chosen are put on by the presentation (ui/match_kits.h).
#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace football {

class GameManager;

class MatchSetup : public engine::Component {
 public:
  engine::Ref<GameManager> gameManager;

  void Awake() override;

  static void Reflect(engine::TypeBuilder<MatchSetup>& b);
};

}  // namespace football
