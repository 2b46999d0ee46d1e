#include "game/register_game.h"
#include "platform/assets/reflect.h"
#include "ui/bilboard_canvas.h"
#include "ui/crowd_animation.h"
#include "ui/player_ui.h"

namespace football {

void RegisterUiTypes() {
  auto& r = engine::TypeRegistry::Get();
  r.RegisterComponent<PlayerUI>("PlayerUI");
  r.RegisterComponent<BilboardCanvas>("BilboardCanvas");
  r.RegisterComponent<CrowdAnimation>("CrowdAnimation");
}

}  // namespace football
