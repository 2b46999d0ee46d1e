#include "game/register_game.h"
#include "match/camp_position.h"
#include "match/game_manager.h"
#include "match/kick_off_spread.h"
#include "match/match_checks.h"
#include "match/match_statistics.h"
#include "match/player_team.h"
#include "platform/assets/reflect.h"

namespace football {

void RegisterMatchTypes() {
  auto& r = engine::TypeRegistry::Get();
  r.RegisterComponent<PlayerTeam>("PlayerTeam");
  r.RegisterComponent<CampPosition>("CampPosition");
  r.RegisterComponent<CampPositionsManager>("CampPositionsManager");
  r.RegisterComponent<MatchStatistics>("MatchStatistics");
  r.RegisterComponent<PlayAreaCheck>("PlayAreaCheck");
  r.RegisterComponent<StuckCheck>("StuckCheck");
  // Players take their places before anybody records or selects by them.
  r.RegisterComponent<KickOffSpread>("KickOffSpread").executionOrder = -70;
  // The team selectors must take the ball before the game manager hands them their teams.
  r.RegisterComponent<GameManager>("GameManager").executionOrder = -50;
}

}  // namespace football
