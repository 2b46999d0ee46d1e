/*
 * Turns the match statistics into one JSON object, with an array entry per team and per player in
 * their given order; measured figures are rounded on the way, counts pass unchanged.
 */
#include "app/stats_report.h"

#include <cmath>

#include "match/match_statistics.h"
#include "platform/assets/enum_names.h"

namespace app {
namespace {
// Figures a person reads: a tenth of a second or a metre is enough.
double Tenths(double v) { return std::round(v * 10.0) / 10.0; }
}  // namespace

nlohmann::json StatsToJson(const football::MatchStats& s) {
  // Made an array from the start, so that a match without teams reports [] and not null.
  nlohmann::json teams = nlohmann::json::array();
  for (const football::TeamStatistics& t : s.teams) {
    // Possession keeps three decimals where the other measures keep one: 0.5432 becomes 0.543,
    // while 12.34 seconds becomes 12.3.
    teams.push_back({{"name", t.name},
                     {"goals", t.goals},
                     {"shots", t.shots},
                     {"passes", t.passes},
                     {"passes_completed", t.passesCompleted},
                     {"possession", std::round(t.possession * 1000.0) / 1000.0},
                     {"owned_s", Tenths(t.ownedSeconds)},
                     {"pressed_s", Tenths(t.pressedSeconds)},
                     {"tackles", t.tackles},
                     {"slides", t.slides},
                     {"trips", t.trips},
                     {"holds", t.holds},
                     {"distance_m", Tenths(t.distanceMetres)}});
  }
  nlohmann::json players = nlohmann::json::array();
  for (const football::PlayerStatistics& p : s.players) {
    players.push_back({{"name", p.name},
                       {"team", std::string(engine::EnumName(p.team))},
                       {"distance_m", Tenths(p.distanceMetres)},
                       {"longest_away_s", Tenths(p.longestAwaySeconds)}});
  }
  // The JSON library takes a list of pairs that each begin with a string as an object; an entry of
  // another shape would turn the whole result into an array.
  return {{"possession_changes", s.possessionChanges},
          {"longest_ball_still_s", Tenths(s.longestBallStillSeconds)},
          {"teams", teams},
          {"players", players}};
}

}  // namespace app
