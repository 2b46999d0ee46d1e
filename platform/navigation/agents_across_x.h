#pragma once
// A crowd's agents in order across x, to find whether anybody stands near an
// agent without measuring it against everybody.
#include <vector>

struct dtCrowdAgent;

namespace engine {

class AgentsAcrossX {
 public:
  // Takes the crowd's active agents where they stand now.
  void Sort(dtCrowdAgent* const* active, int count);

  // Whether nobody else of them stands within `range` of the agent (across),
  // nor any edge of the mesh as it last looked round. Avoidance then has
  // nothing to avoid: its sampling could only approximate the wish, which the
  // crowd takes as it is when avoidance is off. Most agents on an open pitch
  // are alone most steps.
  bool Alone(const dtCrowdAgent& agent, float range) const;

 private:
  std::vector<const dtCrowdAgent*> order_;
  bool sorted_ = false;  // false when a position is not a number
};

}  // namespace engine
