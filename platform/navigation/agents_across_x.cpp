#include "platform/navigation/agents_across_x.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool Near(const dtCrowdAgent& ag, const dtCrowdAgent& other, float range) {
  const float dx = other.npos[0] - ag.npos[0], dz = other.npos[2] - ag.npos[2];
  return dx * dx + dz * dz <= range * range;
}

}  // namespace

void AgentsAcrossX::Sort(dtCrowdAgent* const* active, int count) {
  order_.assign(active, active + count);
  sorted_ = std::all_of(order_.begin(), order_.end(),
                        [](const dtCrowdAgent* a) { return std::isfinite(a->npos[0]) && std::isfinite(a->npos[2]); });
  if (sorted_)
    std::sort(order_.begin(), order_.end(),
              [](const dtCrowdAgent* a, const dtCrowdAgent* b) { return a->npos[0] < b->npos[0]; });
}

bool AgentsAcrossX::Alone(const dtCrowdAgent& ag, float range) const {
  if (ag.boundary.getSegmentCount() > 0) return false;
  auto everybody = [&] {
    for (const dtCrowdAgent* other : order_)
      if (other != &ag && Near(ag, *other, range)) return false;
    return true;
  };
  if (!sorted_) return everybody();
  // Outward from the agent's place in the order. The gap across x only grows
  // on the way, and once its square alone is past range * range no pair
  // further on can pass Near (adding dz * dz cannot make the sum smaller): the
  // answer is the one measuring every pair gives.
  const float x = ag.npos[0];
  auto at =
      std::lower_bound(order_.begin(), order_.end(), x, [](const dtCrowdAgent* a, float v) { return a->npos[0] < v; });
  while (at != order_.end() && *at != &ag) ++at;
  if (at == order_.end()) return everybody();  // not one of them
  const float rr = range * range;
  for (auto it = at + 1; it != order_.end(); ++it) {
    const float dx = (*it)->npos[0] - x;
    if (dx * dx > rr) break;
    if (Near(ag, **it, range)) return false;
  }
  for (auto it = at; it != order_.begin();) {
    --it;
    const float dx = (*it)->npos[0] - x;
    if (dx * dx > rr) break;
    if (Near(ag, **it, range)) return false;
  }
  return true;
}

}  // namespace engine
