#pragma once
// The match statistics as the report writes them, under "stats".
#include <nlohmann/json.hpp>

namespace football {
struct MatchStats;
}

namespace app {

nlohmann::json StatsToJson(const football::MatchStats& stats);

}  // namespace app
