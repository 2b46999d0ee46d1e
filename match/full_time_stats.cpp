/*
 * Turns a snapshot of the match statistics into three text columns and puts them in the panel's
 * labels. Format adds one line to every column per row, so line n of each column belongs to the
 * same figure. Show leaves the labels as they are when no statistics exist, and skips a label that
 * is not set.
 */
#include "match/full_time_stats.h"

#include <cmath>
#include <cstdio>

#include "match/match_statistics.h"
#include "platform/assets/reflect.h"
#include "platform/assets/string_table.h"
#include "platform/ui/ui_components.h"

namespace football {
namespace {
std::string Percent(double share) { return std::to_string(static_cast<int>(std::lround(share * 100.0))) + "%"; }
std::string Kilometres(double metres) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f km", metres / 1000.0);
  return buf;
}
}  // namespace

FullTimeStats::Columns FullTimeStats::Format(const MatchStats& s) {
  Columns c;
  auto row = [&](const std::string& name, const std::string& a, const std::string& b) {
    // The team A column is tested because the heading row has an empty name. Testing names would
    // drop the newline before the second row and put the names one line too high.
    const bool first = c.teamA.empty();
    c.names += std::string(first ? "" : "\n") + name;
    c.teamA += std::string(first ? "" : "\n") + a;
    c.teamB += std::string(first ? "" : "\n") + b;
  };
  const TeamStatistics& a = s.teams[0];
  const TeamStatistics& b = s.teams[1];
  auto n = [](int v) { return std::to_string(v); };
  using engine::Tr;
  row("", Tr("stats.team_a"), Tr("stats.team_b"));
  row(Tr("stats.possession"), Percent(a.possession), Percent(b.possession));
  row(Tr("stats.shots"), n(a.shots), n(b.shots));
  // Completed passes stand in brackets: 12 passes with 9 completed read "12 (9)".
  row(Tr("stats.passes"), n(a.passes) + " (" + n(a.passesCompleted) + ")",
      n(b.passes) + " (" + n(b.passesCompleted) + ")");
  row(Tr("stats.tackles"), n(a.tackles), n(b.tackles));
  row(Tr("stats.slides"), n(a.slides), n(b.slides));
  row(Tr("stats.distance"), Kilometres(a.distanceMetres), Kilometres(b.distanceMetres));
  return c;
}

void FullTimeStats::Show() {
  const MatchStatistics* stats = MatchStatistics::instance.get();
  if (!stats) return;
  Columns c = Format(stats->Snapshot());
  if (names) names->text = c.names;
  if (teamA) teamA->text = c.teamA;
  if (teamB) teamB->text = c.teamB;
}

void FullTimeStats::Reflect(engine::TypeBuilder<FullTimeStats>& b) {
  b.Field("names", &FullTimeStats::names).Field("teamA", &FullTimeStats::teamA).Field("teamB", &FullTimeStats::teamB);
}

}  // namespace football
