#pragma once
// The match statistics as the report writes them, under "stats".
#include <nlohmann/json.hpp>

#include <vector>

namespace football {
struct MatchEvent;
struct MatchStats;
struct ShotStatistics;
struct GoalStatistics;
}  // namespace football

namespace app {

nlohmann::json StatsToJson(const football::MatchStats& stats);

// A change of owner, pass, long kick or shot as the report's events write it.
nlohmann::json MatchEventToJson(const football::MatchEvent& event, const std::vector<football::ShotStatistics>& shots);

// What a goal event adds about the goal: the scorer, how it came and from where.
void AddGoalDetails(nlohmann::json& goalEvent, const football::GoalStatistics& goal);

}  // namespace app
