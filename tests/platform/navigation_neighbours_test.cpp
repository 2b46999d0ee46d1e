// Finding agents that stand alone: the sweep across x must answer as
// measuring every pair does, ties and edge distances included.
#include <gtest/gtest.h>

#include <DetourCrowd.h>

#include <cmath>
#include <deque>
#include <vector>

#include "platform/core/random.h"
#include "platform/navigation/agents_across_x.h"

namespace navtest {
namespace {

using namespace engine;

bool AloneByEveryPair(const dtCrowdAgent& ag, float range, const std::vector<dtCrowdAgent*>& all) {
  for (const dtCrowdAgent* other : all) {
    if (other == &ag) continue;
    const float dx = other->npos[0] - ag.npos[0], dz = other->npos[2] - ag.npos[2];
    if (dx * dx + dz * dz <= range * range) return false;
  }
  return true;
}

TEST(NavigationNeighboursTest, TheSweepAcrossXAnswersAsEveryPairDoes) {
  Random random(3);
  const float ranges[] = {0.0f, 1.0f, 4.2f, 12.0f};
  int alone = 0, near = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    std::deque<dtCrowdAgent> agents(static_cast<std::size_t>(random.Range(1, 45)));
    std::vector<dtCrowdAgent*> all;
    for (dtCrowdAgent& a : agents) {
      // Clusters, shared x (a line of players), and gaps of exactly a range.
      float x = random.Range(-50.0f, 50.0f), z = random.Range(-30.0f, 30.0f);
      if (!all.empty() && random.Value() < 0.3f)
        x = all[static_cast<std::size_t>(random.Range(0, static_cast<int>(all.size()) - 1))]->npos[0];
      if (!all.empty() && random.Value() < 0.1f) {
        const dtCrowdAgent* b = all.back();
        x = b->npos[0] + ranges[random.Range(0, 3)];
        z = b->npos[2];
      }
      a.npos[0] = x;
      a.npos[1] = 0.0f;
      a.npos[2] = z;
      all.push_back(&a);
    }
    if (round == 0) all.back()->npos[0] = std::nanf("");  // positions that cannot be ordered
    AgentsAcrossX acrossX;
    acrossX.Sort(all.data(), static_cast<int>(all.size()));
    for (float range : ranges)
      for (const dtCrowdAgent* a : all) {
        const bool expect = AloneByEveryPair(*a, range, all);
        ASSERT_EQ(acrossX.Alone(*a, range), expect) << range;
        ++(expect ? alone : near);
      }
  }
  EXPECT_GT(alone, 1000);
  EXPECT_GT(near, 1000);
}

}  // namespace
}  // namespace navtest
