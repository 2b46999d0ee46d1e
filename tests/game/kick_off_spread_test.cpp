// The kick-off places: each seed starts the players a little off their marks,
// the same seed the same way, and after a goal they return to those places.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/register_game.h"
#include "match/kick_off_spread.h"
#include "platform/core/engine.h"
#include "platform/register.h"
#include "player/player_controller.h"

namespace football {
namespace {

using engine::Vec3;

struct Places {
  std::map<std::string, Vec3> authored, taken, start;
};

Places KickOff(std::uint64_t seed) {
  RegisterGameTypes();
  engine::Engine eng(engine::EngineConfig{FOOTBALL_ASSET_DIR, "", seed});
  engine::InstallSceneSystems(eng);
  engine::Scene& s = eng.LoadScene("MathController");
  Places p;
  for (PlayerController* pc : s.FindObjectsOfType<PlayerController>())
    p.authored[pc->gameObject()->name()] = pc->transform().position();
  eng.Frame(0.0f);  // the first frame's starts, nothing moved yet
  for (PlayerController* pc : s.FindObjectsOfType<PlayerController>()) {
    p.taken[pc->gameObject()->name()] = pc->transform().position();
    p.start[pc->gameObject()->name()] = pc->StartPosition();
  }
  return p;
}

TEST(KickOffSpread, EachSeedItsOwnPlacesNearTheMarksTheSameSeedTheSame) {
  Places one = KickOff(1), again = KickOff(1), other = KickOff(2);
  ASSERT_EQ(one.taken.size(), 22u);
  int moved = 0, differ = 0;
  for (const auto& [name, at] : one.taken) {
    SCOPED_TRACE(name);
    const Vec3 mark = one.authored[name];
    EXPECT_LE(engine::math::Distance(at, mark), 0.75f + 1e-4f);
    EXPECT_FLOAT_EQ(at.y, mark.y);
    EXPECT_EQ(at, again.taken[name]);
    // A goal sends him back here, not to the mark.
    EXPECT_EQ(one.start[name], at);
    moved += engine::math::Distance(at, mark) > 0.01f;
    differ += engine::math::Distance(at, other.taken[name]) > 0.01f;
  }
  EXPECT_GE(moved, 20);
  EXPECT_GE(differ, 20);
}

}  // namespace
}  // namespace football
