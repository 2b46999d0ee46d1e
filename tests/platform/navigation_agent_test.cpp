// Navigation agents: arriving, set velocities, following their objects,
// disabling, keeping apart, steering at low speeds and steering alone.
#include <algorithm>
#include <cmath>

#include "tests/platform/navigation_fixture.h"

namespace navtest {
namespace {

float Yaw(const Transform& t) { return std::atan2(t.forward().x, t.forward().z) * math::kRad2Deg; }

class NavigationAgentTest : public NavigationScene {};

TEST_F(NavigationAgentTest, ArrivesWithinTheStoppingDistanceAndReportsDone) {
  struct Case {
    float stoppingDistance;
    bool autoBraking;
    bool driven;  // moved by set velocities that follow its wish, as root motion does
  } cases[] = {{0.0f, true, false},  {0.0f, false, false}, {1.5f, true, false},
               {0.4f, false, false}, {0.0f, true, true},   {0.5f, true, true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stopping " << c.stoppingDistance << " braking " << c.autoBraking << " driven "
                                    << c.driven);
    const Vec3 start(-10.0f, 0.0f, 5.0f + 3.0f * n), target(10.0f, 0.0f, 5.0f + 3.0f * n);
    ++n;
    NavMeshAgent* a = AddAgent("Walker", start);
    a->stoppingDistance = c.stoppingDistance;
    a->autoBraking = c.autoBraking;
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination(target));
    EXPECT_TRUE(a->hasPath());
    EXPECT_FALSE(a->pathPending());  // paths are ready when SetDestination returns
    EXPECT_NEAR(a->remainingDistance(), 20.0f, 0.01f);
    EXPECT_FALSE(Done(*a));

    bool done = false;
    for (int i = 0; i < 900 && !done; ++i) {
      if (c.driven) a->setVelocity(a->desiredVelocity() * 1.2f);
      Step();
      done = Done(*a);
    }
    ASSERT_TRUE(done);
    const Vec3 p = a->transform().position();
    EXPECT_LE(math::Distance(p, target), c.stoppingDistance + 0.05f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);  // on the pitch exactly, not a voxel above it
    Step(60);                    // and it stays done, standing still once it has braked
    EXPECT_TRUE(Done(*a));
    EXPECT_EQ(a->desiredVelocity(), Vec3(0.0f));
    EXPECT_LE(math::Distance(a->transform().position(), target), c.stoppingDistance + 0.05f);
    if (c.autoBraking) {
      EXPECT_LT(math::Distance(a->transform().position(), p), 0.05f);
    }
    a->gameObject()->SetActive(false);
  }
}

TEST_F(NavigationAgentTest, TheSameDestinationAskedAgainFollowsAMeshThatChanged) {
  NavMeshAgent* a = AddAgent("Walker", Vec3(0.0f));
  const Vec3 off(70.0f, 0.0f, 0.0f);  // beside the pitch: the path ends at its edge
  ASSERT_TRUE(a->SetDestination(off));
  const Vec3 first = a->destination();
  EXPECT_LT(first.x, 56.0f);
  ASSERT_TRUE(a->SetDestination(off));  // asked again: the same end
  EXPECT_EQ(a->destination(), first);
  // The pitch grows past the point: the same request now ends on it.
  pitch->size = Vec2(150.0f, 68.0f);
  Step();
  ASSERT_TRUE(a->SetDestination(off));
  EXPECT_NEAR(a->destination().x, 70.0f, 1e-3f);
}

TEST_F(NavigationAgentTest, SetVelocityMovesTheAgentThatFrameInsteadOfItsSteering) {
  NavMeshAgent* a = AddAgent("Runner", Vec3(0.0f));
  ASSERT_TRUE(a->SetDestination(Vec3(15.0f, 0.0f, 0.0f)));
  Step(10);
  const Vec3 before = a->transform().position();
  a->setVelocity(Vec3(0.0f, 0.0f, -2.0f));
  EXPECT_EQ(a->velocity(), Vec3(0.0f, 0.0f, -2.0f));
  Step();
  const Vec3 moved = a->transform().position() - before;
  EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
  EXPECT_NEAR(moved.z, -2.0f * kDt, 1e-4f);
  EXPECT_EQ(a->velocity(), Vec3(0.0f, 0.0f, -2.0f));  // kept as the current velocity
  // The steering still wants the destination.
  EXPECT_GT(a->desiredVelocity().x, 0.0f);
}

TEST_F(NavigationAgentTest, WithoutUpdatePositionTheObjectStaysWhereItIs) {
  const Vec3 start(-5.0f, 0.0f, -5.0f);
  NavMeshAgent* a = AddAgent("Ghost", start);
  a->updatePosition = false;
  ASSERT_TRUE(a->SetDestination(Vec3(5.0f, 0.0f, -5.0f)));
  Step(90);
  EXPECT_EQ(a->transform().position(), start);
  EXPECT_GT(a->nextPosition().x, start.x + 2.0f);  // the agent itself walked on
  EXPECT_GT(math::Length(a->desiredVelocity()), 0.0f);

  // Switched back on, the agent rejoins its object instead of pulling it along.
  a->updatePosition = true;
  Step();
  EXPECT_LT(math::Distance(a->transform().position(), start), 0.1f);
  EXPECT_LT(math::Distance(a->nextPosition(), a->transform().position()), 1e-4f);
  EXPECT_TRUE(a->hasPath());
}

TEST_F(NavigationAgentTest, FollowsItsObjectWhenSomethingElseMovesIt) {
  const Vec3 target(10.0f, 0.0f, 0.0f);
  NavMeshAgent* a = AddAgent("Body", Vec3(0.0f));
  ASSERT_TRUE(a->SetDestination(target));
  Step(20);
  struct Move {
    const char* what;
    Vec3 to;
  } moves[] = {{"a nudge", Vec3(1.0f, 0.0f, 0.4f)}, {"a teleport home", Vec3(-30.0f, 0.0f, 12.0f)}};
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    a->transform().setPosition(m.to);
    Step();
    EXPECT_LT(math::Distance(a->transform().position(), m.to), 0.1f);
    EXPECT_LT(math::Distance(a->nextPosition(), a->transform().position()), 1e-4f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_LT(math::Distance(a->destination(), target), 1e-3f);
    EXPECT_NEAR(a->remainingDistance(), math::Distance(a->transform().position(), target), 0.01f);
  }
  EXPECT_TRUE(RunUntilDone(*a, 20.0f));
}

TEST_F(NavigationAgentTest, ADisabledAgentIsOffTheMeshAndDoesNotMove) {
  const Vec3 start(3.0f, 0.0f, 3.0f);
  NavMeshAgent* a = AddAgent("Benched", start);
  ASSERT_TRUE(a->SetDestination(Vec3(20.0f, 0.0f, 3.0f)));
  a->setEnabled(false);
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->hasPath());
  EXPECT_FALSE(a->SetDestination(Vec3(-20.0f, 0.0f, 3.0f)));
  a->setVelocity(Vec3(3.0f, 0.0f, 0.0f));
  Step(30);
  EXPECT_EQ(a->transform().position(), start);
  EXPECT_EQ(a->desiredVelocity(), Vec3(0.0f));
  EXPECT_EQ(a->nextPosition(), start);

  a->setEnabled(true);
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_FALSE(a->hasPath());  // an agent enabled again starts without a path
  EXPECT_EQ(a->remainingDistance(), 0.0f);
}

TEST_F(NavigationAgentTest, AgentsSentThroughEachOthersSpotKeepApart) {
  struct Case {
    const char* how;
    bool rootMotion;  // moved by a set velocity that follows the desired one
  } cases[] = {{"own steering", false}, {"set velocities", true}};
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const float z = -20.0f + 10.0f * row++;
    const Vec3 left(-6.0f, 0.0f, z), right(6.0f, 0.0f, z);
    NavMeshAgent* a = AddAgent("A", left);
    NavMeshAgent* b = AddAgent("B", right);
    ASSERT_TRUE(a->SetDestination(right));
    ASSERT_TRUE(b->SetDestination(left));
    float closest = 1e9f;
    for (int i = 0; i < 600 && !(Done(*a) && Done(*b)); ++i) {
      if (c.rootMotion)
        for (NavMeshAgent* x : {a, b}) x->setVelocity(x->desiredVelocity() * 0.9f);
      Step();
      closest = std::min(closest, math::Distance(a->transform().position(), b->transform().position()));
    }
    EXPECT_GT(closest, 0.6f);  // two radii of 0.35, give or take a push
    EXPECT_LT(math::Distance(a->transform().position(), right), 0.3f);
    EXPECT_LT(math::Distance(b->transform().position(), left), 0.3f);
    a->gameObject()->SetActive(false);
    b->gameObject()->SetActive(false);
  }
}

TEST_F(NavigationAgentTest, WithoutAvoidanceAnAgentPressedAgainstAnotherStillWantsItsWay) {
  // Two agents that push into each other, touching (as a carrier and the
  // presser in front of him): avoiding each other leaves them no good way
  // forward; without avoidance the steering still points down the path.
  struct Case {
    bool avoidance;
  } cases[] = {{true}, {false}};
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.avoidance ? "avoiding" : "not avoiding");
    const Vec3 from(0.0f, 0.0f, -20.0f + 10.0f * row++);
    NavMeshAgent* a = AddAgent("A", from);
    NavMeshAgent* b = AddAgent("B", from + Vec3(0.6f, 0.0f, 0.0f));
    for (NavMeshAgent* x : {a, b}) {
      // As computer players steer: at a walk, moved by a set velocity.
      x->obstacleAvoidance = c.avoidance;
      x->speed = 1.0f;
      x->acceleration = 8.0f;
      x->updateRotation = false;
    }
    ASSERT_TRUE(a->SetDestination(from + Vec3(10.0f, 0.0f, 0.0f)));
    ASSERT_TRUE(b->SetDestination(from - Vec3(10.0f, 0.0f, 0.0f)));
    for (int i = 0; i < 30; ++i) {
      for (NavMeshAgent* x : {a, b}) x->setVelocity(x->desiredVelocity() * 0.5f);
      Step();
    }
    const Vec3 d = a->desiredVelocity();
    const bool straight = math::Length(d) > 0.95f * a->speed && math::Angle(d, Vec3(1.0f, 0.0f, 0.0f)) < 2.0f;
    EXPECT_EQ(straight, !c.avoidance) << d.x << " " << d.z;
    a->gameObject()->SetActive(false);
    b->gameObject()->SetActive(false);
  }
}

TEST_F(NavigationAgentTest, DesiredVelocityPointsAtTheCornerAtLowSpeeds) {
  // As computer players steer: speed 1, a crawl of a turn rate, and a body
  // moved by root motion the other way.
  NavMeshAgent* a = AddAgent("Player", Vec3(0.0f));
  a->speed = 1.0f;
  a->angularSpeed = 1.0f;
  a->acceleration = 8.0f;
  a->updateRotation = false;
  const Vec3 target(15.0f, 0.0f, 6.0f);
  ASSERT_TRUE(a->SetDestination(target));
  for (int i = 0; i < 20; ++i) {
    a->setVelocity(Vec3(0.0f, 0.0f, -4.0f));
    Step();
  }
  const Vec3 want = math::Normalized(target - a->nextPosition());
  const Vec3 d = a->desiredVelocity();
  EXPECT_LE(math::Length(d), 1.0f + 1e-4f);
  EXPECT_GT(math::Length(d), 0.9f);
  EXPECT_LT(math::Angle(d, want), 3.0f);
}

TEST_F(NavigationAgentTest, ALoneAgentWishesExactlyAtItsEndAndOneInCompanySteersAround) {
  // Near its end an agent slows, and avoidance's sampled velocities would
  // miss the slower wish by a degree or two; alone it takes the wish as it is.
  const Vec3 start(0.0f, 0.0f, -10.0f), end(0.3f, 0.0f, -9.8f);
  const Vec3 way = math::Normalized(end - start);
  Vec3 wish[2];
  for (int company = 0; company < 2; ++company) {
    NavMeshAgent* a = AddAgent("Walker", start);
    NavMeshAgent* b = company ? AddAgent("Neighbour", start + way * 0.8f) : nullptr;
    ASSERT_TRUE(a->SetDestination(end));
    Step();
    wish[company] = a->desiredVelocity();
    a->gameObject()->SetActive(false);
    if (b) b->gameObject()->SetActive(false);
  }
  EXPECT_GT(math::Length(wish[0]), 0.5f);
  EXPECT_LT(math::Angle(wish[0], way), 0.01f);
  EXPECT_GT(math::Distance(wish[1], wish[0]), 0.3f);  // slowed or turned for the one in its way
}

TEST_F(NavigationAgentTest, UpdateRotationTurnsTheObjectTowardItsMotionAtTheAngularSpeed) {
  NavMeshAgent* a = AddAgent("Turner", Vec3(0.0f));
  a->angularSpeed = 90.0f;
  ASSERT_TRUE(a->SetDestination(Vec3(20.0f, 0.0f, 0.0f)));
  Step(30);  // half a second: at most 45 degrees of the 90
  EXPECT_GT(Yaw(a->transform()), 30.0f);
  EXPECT_LE(Yaw(a->transform()), 45.0f + 1e-3f);
  Step(60);
  EXPECT_NEAR(Yaw(a->transform()), 90.0f, 1.0f);

  a->updateRotation = false;
  a->transform().setRotation(math::kIdentity);
  Step(10);
  EXPECT_NEAR(Yaw(a->transform()), 0.0f, 1e-3f);
}

TEST_F(NavigationAgentTest, StopResetAndWarp) {
  const Vec3 target(0.0f, 0.0f, 20.0f);
  NavMeshAgent* a = AddAgent("Mover", Vec3(0.0f));
  ASSERT_TRUE(a->SetDestination(target));
  Step(60);

  // isStopped keeps the path and stands the agent still.
  a->isStopped = true;
  Step(60);
  const Vec3 halted = a->transform().position();
  Step(10);
  EXPECT_LT(math::Distance(a->transform().position(), halted), 1e-4f);
  EXPECT_EQ(a->desiredVelocity(), Vec3(0.0f));
  EXPECT_TRUE(a->hasPath());
  EXPECT_NEAR(a->remainingDistance(), math::Distance(halted, target), 0.01f);
  a->isStopped = false;
  EXPECT_TRUE(RunUntilDone(*a, 10.0f));

  // ResetPath drops the path: no remaining distance, no wish to move.
  ASSERT_TRUE(a->SetDestination(Vec3(20.0f, 0.0f, 20.0f)));
  Step(5);
  a->ResetPath();
  EXPECT_FALSE(a->hasPath());
  EXPECT_EQ(a->remainingDistance(), 0.0f);
  Step();
  EXPECT_EQ(a->desiredVelocity(), Vec3(0.0f));

  // Warp moves agent and object onto the mesh and drops the path; far off
  // the mesh it refuses and changes nothing.
  ASSERT_TRUE(a->SetDestination(Vec3(-20.0f, 0.0f, 0.0f)));
  EXPECT_TRUE(a->Warp(Vec3(30.0f, 0.5f, -10.0f)));
  EXPECT_EQ(a->transform().position(), Vec3(30.0f, 0.0f, -10.0f));
  EXPECT_FALSE(a->hasPath());
  EXPECT_FALSE(a->Warp(Vec3(500.0f, 0.0f, 0.0f)));
  EXPECT_EQ(a->transform().position(), Vec3(30.0f, 0.0f, -10.0f));
  EXPECT_TRUE(a->isOnNavMesh());
}

}  // namespace
}  // namespace navtest
