#include "game/register_game.h"
#include "platform/assets/reflect.h"
#include "ui/bilboard_canvas.h"
#include "ui/crowd_animation.h"
#include "ui/figure_renderer.h"
#include "ui/goal_renderer.h"
#include "ui/pitch_renderer.h"
#include "ui/player_ui.h"
#include "ui/stand_renderer.h"

namespace football {

void RegisterUiTypes() {
  auto& r = engine::TypeRegistry::Get();
  r.RegisterComponent<PlayerUI>("PlayerUI");
  r.RegisterComponent<BilboardCanvas>("BilboardCanvas");
  r.RegisterComponent<CrowdAnimation>("CrowdAnimation");
  r.RegisterComponent<PitchRenderer>("PitchRenderer");
  r.RegisterComponent<GoalRenderer>("GoalRenderer");
  r.RegisterComponent<StandRenderer>("StandRenderer");
  r.RegisterComponent<FigureRenderer>("FigureRenderer");
}

}  // namespace football
