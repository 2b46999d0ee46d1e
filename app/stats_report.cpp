/*
 * Turns match statistics, single match events and goals into JSON for the run's report. Measured
 * figures are rounded only as they are written, so the statistics passed in keep their full
 * precision, and enum values become fixed words. StatsToJson and MatchEventToJson build new
 * objects, while AddGoalDetails adds keys to an object its caller already holds. Nothing is
 * remembered between calls.
 */
#include "app/stats_report.h"

#include <cmath>

#include "match/match_statistics.h"
#include "platform/assets/enum_names.h"
#include "platform/core/math.h"

namespace app {
namespace {
// Figures a person reads: a tenth of a second or a metre is enough.
double Tenths(double v) { return std::round(v * 10.0) / 10.0; }
double Hundredths(double v) { return std::round(v * 100.0) / 100.0; }
// Three decimals keep times 1/60 s apart distinct: 0.01667 becomes 0.017 and 0.03333 becomes
// 0.033.
double Thousandths(double v) { return std::round(v * 1000.0) / 1000.0; }

// Two numbers in braces become a JSON array, so (1.234, 5.678) is written as [1.23, 5.68].
nlohmann::json Place(engine::Vec2 at) { return {Hundredths(at.x), Hundredths(at.y)}; }
// Drops y and keeps x and z, so a Vec3 comes out in the same two-number form as a Vec2.
nlohmann::json Place(const engine::Vec3& at) { return {Hundredths(at.x), Hundredths(at.z)}; }
nlohmann::json NameOrNull(const std::string& s) { return s.empty() ? nlohmann::json(nullptr) : nlohmann::json(s); }

// The switch has no default, so a compiler can warn when a new event type has no word yet; "?"
// covers a value outside the enum.
const char* EventName(football::MatchEventType t) {
  switch (t) {
    case football::MatchEventType::possession: return "possession";
    case football::MatchEventType::pass: return "pass";
    case football::MatchEventType::kick: return "kick";
    case football::MatchEventType::shot: return "shot";
  }
  return "?";
}

const char* OutcomeName(football::ShotOutcome o) {
  switch (o) {
    case football::ShotOutcome::pending: return "pending";
    case football::ShotOutcome::goal: return "goal";
    case football::ShotOutcome::saved: return "saved";
    case football::ShotOutcome::wide: return "wide";
    case football::ShotOutcome::blocked: return "blocked";
  }
  return "?";
}

const char* HowName(football::GoalHow h) {
  switch (h) {
    case football::GoalHow::shot: return "shot";
    case football::GoalHow::carried: return "carried";
    case football::GoalHow::ownGoal: return "own_goal";
    case football::GoalHow::other: return "other";
  }
  return "other";
}
}  // namespace

nlohmann::json MatchEventToJson(const football::MatchEvent& e, const std::vector<football::ShotStatistics>& shots) {
  using football::MatchEventType;
  nlohmann::json j = {
      {"type", EventName(e.type)},
      {"game_seconds", Thousandths(e.gameSeconds)},
      {"frame", e.frame},
      {"team", e.team == football::CampTeam::None ? nlohmann::json(nullptr) : nlohmann::json(engine::EnumName(e.team))},
      {"player", NameOrNull(e.player)},
      {"at", Place(e.at)}};
  switch (e.type) {
    case MatchEventType::possession: break;
    case MatchEventType::pass: {
      // Written as it stands, unlike "player" above: with an empty name "from" is "" while
      // "player" is null.
      j["from"] = e.player;
      j["to"] = NameOrNull(e.to);
      if (!e.intended.empty()) j["intended"] = e.intended;
      j["start"] = Place(e.at);
      // A pass that has not ended has no end point, so "end" and "length_m" are both null while
      // the keys stay present.
      j["end"] = e.ended ? Place(e.end) : nlohmann::json(nullptr);
      j["completed"] = e.completed;
      j["length_m"] = e.ended ? nlohmann::json(Tenths(glm::length(e.end - e.at))) : nlohmann::json(nullptr);
      break;
    }
    case MatchEventType::kick: j["angle_to_goal_deg"] = Tenths(e.goalAngle); break;
    case MatchEventType::shot: {
      j["angle_to_goal_deg"] = Tenths(e.goalAngle);
      // The sign is tested before the cast, since a negative index would turn into a huge size_t.
      // Without a matching entry in shots, the distance, on_target and outcome keys are left out,
      // not set to null.
      if (e.shot >= 0 && static_cast<std::size_t>(e.shot) < shots.size()) {
        const football::ShotStatistics& s = shots[static_cast<std::size_t>(e.shot)];
        j["distance_m"] = Tenths(s.distance);
        j["on_target"] = s.onTarget;
        j["outcome"] = OutcomeName(s.outcome);
      }
      break;
    }
  }
  return j;
}

void AddGoalDetails(nlohmann::json& goal, const football::GoalStatistics& g) {
  goal["scorer"] = g.scorer;
  goal["player"] = NameOrNull(g.scorer);
  // Written only when true, so a reader has to take a missing "own_goal" as false.
  if (g.ownGoal) goal["own_goal"] = true;
  goal["how"] = HowName(g.how);
  goal["at"] = Place(g.from);
}

nlohmann::json StatsToJson(const football::MatchStats& s) {
  nlohmann::json teams = nlohmann::json::array();
  for (const football::TeamStatistics& t : s.teams) {
    // Each list of name and value pairs becomes a JSON object. Possession keeps three decimals
    // (0.5333 becomes 0.533), while times and distances keep one.
    teams.push_back({{"name", t.name},
                     {"goals", t.goals},
                     {"shots", t.shots},
                     {"saves", t.saves},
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
  return {{"possession_changes", s.possessionChanges},
          {"longest_ball_still_s", Tenths(s.longestBallStillSeconds)},
          {"teams", teams},
          {"players", players}};
}

}  // namespace app
