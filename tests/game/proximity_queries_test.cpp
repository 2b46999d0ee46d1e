// Nearest players, players within reach, marking partners, field positions and goals.
#include <gtest/gtest.h>

#include "ball/ball_controller.h"
#include "game_test_support.h"
#include "match/camp_position.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"
#include "player/utility_extensions.h"
#include "skills/player_skills_extensions.h"
#include "skills/skill_var.h"

using namespace football;
using engine::Vec3;
using GME = GameManagerExtensions;
using BCE = BallControllerExtensions;

namespace {
class ProximityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pitch.Seconds(0.2f);
    gm = GameManager::instance.get();
    a1 = pitch.Get<PlayerController>("A_1");
    a2 = pitch.Get<PlayerController>("A_2");
    b1 = pitch.Get<PlayerController>("B_1");
    b2 = pitch.Get<PlayerController>("B_2");
    ball = pitch.Get("Ball");
    for (auto* p : {a1, a2, b1, b2}) {
      p->Body()->setKinematic(true);
      p->Agent()->setEnabled(false);
    }
    ball->GetComponent<engine::Rigidbody>()->setKinematic(true);
    BallAt({0, 0.11f, 0});
  }
  void Place(PlayerController* p, Vec3 at) { p->transform().setPosition(at); }
  void BallAt(Vec3 at) { ball->transform().setPosition(at); }
  test::SmallPitch pitch;
  GameManager* gm = nullptr;
  PlayerController *a1, *a2, *b1, *b2;
  engine::GameObject* ball = nullptr;
};
}  // namespace

TEST_F(ProximityTest, NearestToTheBallWithTiesToTheFirstListed) {
  Place(a1, {3, 0, 0});
  Place(a2, {0, 0, 3});  // the same ball distance
  EXPECT_EQ(gm->GetPlayerNearBall(CampTeam::Team_A), a1);
  EXPECT_TRUE(BCE::IsBallMostNear(a1));
  EXPECT_FALSE(BCE::IsBallMostNear(a2));
  Place(a2, {0, 0, 2.9f});
  EXPECT_EQ(gm->GetPlayerNearBall(CampTeam::Team_A), a2);
  // A team whose players all trip has nobody near the ball, and everybody counts as most near.
  a1->Locomotion()->SetTrip();
  a2->Locomotion()->SetTrip();
  EXPECT_EQ(gm->GetPlayerNearBall(CampTeam::Team_A), nullptr);
  EXPECT_TRUE(BCE::IsBallMostNear(a1));
  EXPECT_TRUE(BCE::IsBallMostNear(a2));
  EXPECT_FALSE(GME::HasPlayerOk(CampTeam::Team_A));
  EXPECT_EQ(gm->GetTeamPlayerNear(b1), b2);
}

TEST_F(ProximityTest, FiltersOfTheNearestFamily) {
  Place(a1, {1, 0, 0});
  Place(a2, {4, 0, 0});
  gm->SelectPlayer(a1);
  EXPECT_EQ(gm->GetPlayerNearBallUnselected(CampTeam::Team_A), a2);
  // a1 is nearest, but selected: a2 is the unselected one most near.
  EXPECT_TRUE(BCE::IsBallMostNear(a1));
  EXPECT_FALSE(BCE::IsBallMostNearUnselected(a1));
  EXPECT_TRUE(BCE::IsBallMostNearUnselected(a2));
  EXPECT_FALSE(BCE::IsBallMostNearUnselectedWithSkillTwo(a1));
  EXPECT_TRUE(BCE::IsBallMostNearUnselectedWithSkillTwo(a2));
  // Skill two cooling down drops a2 too.
  PlayerSkillsExtensions::GetSkill_BasicActionTwo(a2)->TriggerCooldown();
  EXPECT_EQ(gm->GetPlayerNearBallUnselectedWithSkillTwo(CampTeam::Team_A), nullptr);
  EXPECT_TRUE(BCE::IsBallMostNearUnselectedWithSkillTwo(a2)) << "none left: true";
  EXPECT_EQ(gm->GetPlayerNearBall(CampTeam::Team_A, CampActionAttribute::attack), nullptr);
  EXPECT_EQ(gm->GetPlayerNearBall(CampTeam::Team_A, CampActionAttribute::deffender), a1);
}

TEST_F(ProximityTest, WithinReachIsInclusive) {
  Place(a1, {2.5f, 0, 0});
  Place(a2, {2.51f, 0, 0});
  auto near = gm->GetPlayersNearBall(CampTeam::Team_A, 2.5f);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0], a1);
  Place(b1, {2.5f, 0, 1.5f});  // 1.5 from a1
  Place(b2, {2.5f, 0, 1.6f});
  auto enemies = GME::GetEnemysNear(a1, 1.5f);
  ASSERT_EQ(enemies.size(), 1u);
  EXPECT_EQ(enemies[0], b1);
  // GetPlayersNear never lists the controller.
  Place(a2, {2.5f, 0, 10.5f});
  auto mates = GME::GetPlayersNear(a1, 10.5f);
  ASSERT_EQ(mates.size(), 1u);
  EXPECT_EQ(mates[0], a2);
  EXPECT_TRUE(GME::GetPlayersNear(a1, 10.4f).empty());
  // From the ball (its height counts) to the player on the ground.
  EXPECT_FALSE(BCE::IsBallNear(a1, 2.5f));
  EXPECT_TRUE(BCE::IsBallNear(a1, 2.51f));
  EXPECT_FALSE(BCE::IsBallNear(a2, 3.5f));
}

TEST_F(ProximityTest, NearestToAPlayerNeverAnswersItself) {
  Place(a1, {0, 0, 0});
  Place(a2, {9, 0, 0});
  Place(b1, {1, 0, 0});
  Place(b2, {5, 0, 0});
  EXPECT_EQ(gm->GetPlayerNear(a1, CampTeam::Team_A), a2);
  EXPECT_EQ(gm->GetPlayerNear(a1, CampTeam::Team_B), b1);
  EXPECT_EQ(gm->GetPlayerNear(a1), b1);
  EXPECT_EQ(GME::GetEnemyNear(a1), b1);
  a2->Locomotion()->SetTrip();
  EXPECT_EQ(gm->GetTeamPlayerNear(a1), nullptr) << "the only mate is not able";
  // The nearest one not able: the next nearest able one answers, and of two
  // as near, the first listed.
  b1->Locomotion()->SetTrip();
  EXPECT_EQ(gm->GetPlayerNear(a1), b2);
  EXPECT_EQ(GME::GetEnemyNear(a1), b2);
  Place(b1, {0, 0, 5});
  EXPECT_EQ(gm->GetPlayerNear(a1), b2);
}

TEST_F(ProximityTest, MarkingPartnersGoalsAndFieldPositions) {
  // The opponent with the same slot, even when tripping.
  b1->Locomotion()->SetTrip();
  EXPECT_EQ(gm->GetEnemyPlayerInMarcation(a1), b1);
  EXPECT_EQ(GME::GetEnemyInMarcation(b2), a2);
  EXPECT_EQ(GME::GetTeamGoalPosition(a1)->gameObject()->name(), "GoalL");
  EXPECT_EQ(GME::GetEnemyGoalPosition(a1)->gameObject()->name(), "GoalR");
  EXPECT_EQ(GME::GetEnemyGoalPosition(b1)->gameObject()->name(), "GoalL");
  // The small pitch has no field markers: no position, never in it.
  EXPECT_EQ(GME::GetMarcationPosition(a1, CampPlaceType::defense), nullptr);
  EXPECT_FALSE(GME::InMarcation(a1, 100.0f));
}

TEST(ProximityInTheMatch, InMarcationLooksAtAttackWhileTheTeamHasTheBall) {
  struct Case {
    const char* player;
    const char* mate;
    CampPlaceSide side;
    float ahead;  // the sign of x toward the opponents' goal
  } cases[] = {{"A_6", "A_7", CampPlaceSide::left, 1.0f}, {"B_6", "B_7", CampPlaceSide::right, -1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player);
    auto eng = test::MakeGameEngine();
    engine::Scene& s = eng->LoadScene("MathController");
    test::UseFirstRules(s);  // the player put on his spot stays there
    eng->Frame(1.0f / 60);
    auto* p = s.Find(c.player)->GetComponent<PlayerController>();
    auto* mate = s.Find(c.mate)->GetComponent<PlayerController>();
    auto* defense = GME::GetMarcationPosition(p, CampPlaceType::defense);
    auto* attack = GME::GetMarcationPosition(p, CampPlaceType::attack);
    ASSERT_TRUE(defense && attack);
    // The markers of the player's own side and slot.
    for (auto* m : {defense, attack}) {
      auto* marker = m->gameObject()->GetComponent<CampPosition>();
      ASSERT_NE(marker, nullptr);
      EXPECT_EQ(marker->Side(), c.side);
      EXPECT_EQ(marker->Marcation(), PlayerControllerExtensions::GetPlaceMarcation(p));
    }
    EXPECT_GT((attack->position().x - defense->position().x) * c.ahead, 0.0f);
    p->Body()->setKinematic(true);
    p->Agent()->setEnabled(false);
    p->transform().setPosition(attack->position());
    EXPECT_FALSE(GME::InMarcation(p, 1.5f)) << "free ball: the defense spot counts";
    EXPECT_TRUE(GME::InMarcation(p, CampPlaceType::attack, 1.5f));
    for (int i = 0; i < 36; ++i) eng->Frame(1.0f / 60);  // past the half-second lock
    BallController::SetOwner(mate);
    ASSERT_TRUE(BallController::IsOwner(mate));
    EXPECT_TRUE(GME::InMarcation(p, 1.5f));
  }
}

namespace {
// The rule spelt out: of the listed players (team 1's list first) other than
// `who` and able to act, the nearest by `key`, ties to the first listed.
template <class Key>
PlayerController* FullSearch(const GameManager& gm, const PlayerController* who, Key key, int lists) {
  PlayerController* best = nullptr;
  float min = 0.0f;
  for (int l = 0; l < 2; ++l) {
    if (!(lists & (1 << l))) continue;
    for (const auto& ref : (l == 0 ? gm.teamRecord1() : gm.teamRecord2()).playersList()) {
      PlayerController* p = ref.get();
      if (!p || p == who || !p->isOk()) continue;
      const float d = key(p);
      if (!best || d < min) {
        best = p;
        min = d;
      }
    }
  }
  return best;
}
}  // namespace

TEST(ProximityInTheMatch, NearestAnswersFollowPlayMovesAndTripsAtOnce) {
  // The answers are kept while nothing moves: through play, right after a
  // player is moved, and right after the nearest one trips, they are those
  // of a full search.
  test::MatchScene m;
  m.Seconds(1.0f);
  const GameManager& gm = *GameManager::instance;
  const engine::Transform& ball = m.Get("Ball")->transform();
  std::vector<PlayerController*> players = m.scene->FindObjectsOfType<PlayerController>();
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    for (PlayerController* p : players) {
      const Vec3 at = p->transform().position();
      auto fromP = [&](PlayerController* q) { return UtilityExtensions::Distance(q, at); };
      EXPECT_EQ(gm.GetPlayerNear(p), FullSearch(gm, p, fromP, 3)) << p->gameObject()->name();
    }
    auto fromBall = [&](PlayerController* q) { return UtilityExtensions::Distance(q->transform(), ball); };
    EXPECT_EQ(gm.GetPlayerNearBall(gm.teamRecord1().team), FullSearch(gm, nullptr, fromBall, 1));
    EXPECT_EQ(gm.GetPlayerNearBall(gm.teamRecord2().team), FullSearch(gm, nullptr, fromBall, 2));
  };
  for (int round = 0; round < 12; ++round) {
    m.Step(15);
    check("after frames of play");
    PlayerController* mover = players[static_cast<std::size_t>(round * 5) % players.size()];
    PlayerController* near = gm.GetPlayerNear(mover);
    ASSERT_NE(near, nullptr);
    // Right beside the nearest one's nearest, then that one trips.
    PlayerController* other = gm.GetPlayerNear(near);
    mover->transform().setPosition(near->transform().position() + Vec3(0.2f, 0.0f, 0.0f));
    check("a player moved");
    if (other) other->Locomotion()->SetTrip();
    check("a player tripped");
  }
}
