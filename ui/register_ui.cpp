/*
 * Makes the components of the user interface and the match scenery known to the engine by name,
 * and adds the menus to the replay checkpoints. RegisterUiTypes does both in one call: it enters
 * the types in the shared registry, giving KeyBindingButton an execution order of its own, then
 * installs a callback that reads the open scene whenever a checkpoint asks for it.
 */
#include "game/register_game.h"
#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/replay/run_hash.h"
#include "ui/bilboard_canvas.h"
#include "ui/camera_controller.h"
#include "ui/camera_fallow.h"
#include "ui/camera_setups.h"
#include "ui/camera_target.h"
#include "ui/choice_button.h"
#include "ui/crowd_animation.h"
#include "ui/figure_renderer.h"
#include "ui/gauge_caption.h"
#include "ui/goal_renderer.h"
#include "ui/key_binding_button.h"
#include "ui/kit_dressing.h"
#include "ui/kit_preview.h"
#include "ui/language_choice.h"
#include "ui/match_sounds.h"
#include "ui/menu_navigation.h"
#include "ui/pitch_renderer.h"
#include "ui/player_ui.h"
#include "ui/selection_marker.h"
#include "ui/sound_device_note.h"
#include "ui/stand_renderer.h"
#include "ui/touch_controls_switch.h"
#include "ui/ui_player_abilities.h"
#include "ui/ui_skill_ability.h"
#include "ui/upright_layout.h"
#include "ui/venue_switch.h"

namespace football {

void RegisterUiTypes() {
  // Held by reference, so that the types land in the shared registry and not in a copy.
  auto& r = engine::TypeRegistry::Get();
  r.RegisterComponent<PlayerUI>("PlayerUI");
  r.RegisterComponent<BilboardCanvas>("BilboardCanvas");
  r.RegisterComponent<CrowdAnimation>("CrowdAnimation");
  r.RegisterComponent<PitchRenderer>("PitchRenderer");
  r.RegisterComponent<GoalRenderer>("GoalRenderer");
  r.RegisterComponent<StandRenderer>("StandRenderer");
  r.RegisterComponent<FigureRenderer>("FigureRenderer");
  r.RegisterComponent<UISkillAbility>("UISkillAbility");
  r.RegisterComponent<UIPlayerAbilities>("UIPlayerAbilities");
  r.RegisterComponent<CameraController>("CameraController");
  r.RegisterComponent<CameraFallow>("CameraFallow");
  r.RegisterComponent<CameraSetups>("CameraSetups");
  r.RegisterComponent<CameraTarget>("CameraTarget");
  r.RegisterComponent<VenueSwitch>("VenueSwitch");
  r.RegisterComponent<MenuNavigation>("MenuNavigation");
  r.RegisterComponent<ChoiceButton>("ChoiceButton");
  r.RegisterComponent<KitPreview>("KitPreview");
  r.RegisterComponent<MatchKits>("MatchKits");
  // A key awaited for a binding is nobody else's.
  r.RegisterComponent<KeyBindingButton>("KeyBindingButton").executionOrder = -90;
  r.RegisterComponent<MatchSounds>("MatchSounds");
  r.RegisterComponent<TouchControlsSwitch>("TouchControlsSwitch");
  r.RegisterComponent<SoundDeviceNote>("SoundDeviceNote");
  r.RegisterComponent<UprightLayout>("UprightLayout");
  r.RegisterComponent<SelectionMarker>("SelectionMarker");
  r.RegisterComponent<GaugeCaption>("GaugeCaption");
  r.RegisterComponent<LanguageSwitch>("LanguageSwitch");
  // A replay's checkpoints know which button of each open screen has the focus.
  engine::SetCheckpointPart("menus", [](engine::Engine& e, engine::Fingerprint& f) {
    // Without a scene there are no menus to describe, so this part adds nothing to the
    // fingerprint.
    if (!e.scene()) return;
    // Each menu adds its object's path and then its focus index, so the same index on another menu
    // counts as a difference. The entries go in as FindObjectsOfType returns them, so two runs
    // agree only if that order agrees too. The menus are only read here: a checkpoint must not
    // change the run it describes.
    for (const MenuNavigation* m : e.scene()->FindObjectsOfType<MenuNavigation>())
      f.Text(m->gameObject()->path()).Int(m->focus());
  });
}

}  // namespace football
