#pragma once
// The figures of the match on the full-time panel, read from the match's
// statistics when the panel opens: one column of names, one per team.
#include <string>

#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
class Text;
}  // namespace engine

namespace football {

struct MatchStats;

class FullTimeStats : public engine::Component {
 public:
  engine::Ref<engine::Text> names;
  engine::Ref<engine::Text> teamA;
  engine::Ref<engine::Text> teamB;

  void OnEnable() override { Show(); }
  void Show();

  // The three columns for `stats`, lines separated by newlines.
  struct Columns {
    std::string names, teamA, teamB;
  };
  static Columns Format(const MatchStats& stats);

  static void Reflect(engine::TypeBuilder<FullTimeStats>& b);
};

}  // namespace football
