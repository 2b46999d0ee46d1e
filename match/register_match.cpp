#include "game/register_game.h"
#include "match/camp_position.h"
#include "match/drill_rules.h"
#include "match/formation_shift.h"
#include "match/full_time_stats.h"
#include "match/game_manager.h"
#include "match/kick_off_spread.h"
#include "match/kit_list.h"
#include "match/match_checkpoint.h"
#include "match/match_checks.h"
#include "match/match_clock.h"
#include "match/match_setup.h"
#include "match/match_statistics.h"
#include "match/menu.h"
#include "match/online_screen.h"
#include "match/pause.h"
#include "match/pause_controls.h"
#include "match/player_team.h"
#include "match/score.h"
#include "match/shooting_spot.h"
#include "match/zunads.h"
#include "platform/assets/reflect.h"

namespace football {

void RegisterMatchTypes() {
  RegisterMatchCheckpoint();
  auto& r = engine::TypeRegistry::Get();
  r.RegisterComponent<PlayerTeam>("PlayerTeam");
  r.RegisterComponent<CampPosition>("CampPosition");
  r.RegisterComponent<CampPositionsManager>("CampPositionsManager");
  r.RegisterComponent<MatchStatistics>("MatchStatistics");
  r.RegisterComponent<PlayAreaCheck>("PlayAreaCheck");
  r.RegisterComponent<StuckCheck>("StuckCheck");
  r.RegisterComponent<ShootingSpot>("ShootingSpot");
  r.RegisterComponent<FormationShift>("FormationShift");
  // Players take their places before anybody records or selects by them.
  r.RegisterComponent<KickOffSpread>("KickOffSpread").executionOrder = -70;
  // The team selectors must take the ball before the game manager hands them their teams.
  r.RegisterComponent<GameManager>("GameManager").executionOrder = -50;

  // Around the match: menus, pause, score, clock, advertising.
  r.RegisterAsset<KitList>("KitList");
  r.RegisterComponent<Menu>("Menu");
  r.RegisterComponent<Pause>("Pause");
  // Before everything, so that the press that pauses or continues goes no further.
  r.RegisterComponent<PauseControls>("PauseControls").executionOrder = -100;
  r.RegisterComponent<Score>("Score");
  r.RegisterComponent<MatchClock>("MatchClock");
  r.RegisterComponent<DrillRules>("DrillRules");
  r.RegisterComponent<FullTimeStats>("FullTimeStats");
  r.RegisterComponent<MatchSetup>("MatchSetup");
  r.RegisterComponent<zunads>("zunads");
  // Before the menu's navigation: keys typed into the address are the field's.
  r.RegisterComponent<OnlineScreen>("OnlineScreen").executionOrder = -90;
}

}  // namespace football
