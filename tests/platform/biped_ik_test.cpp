// The biped rig's wishes: the head turn toward the look target and the hand
// reach toward the hand targets, as a drawn figure would use them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/core/engine.h"
#include "platform/ik/biped_ik.h"
#include "platform/ik/biped_pose.h"
#include "platform/register.h"

using namespace engine;

namespace {

// The scene owns the objects and the pointers only borrow them. The engine is a member, so each
// test starts with a new one and the pointers last as long as the test does.
class BipedIKTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Called before every test. The types are registered for the whole process, not for the engine
    // made with the fixture.
    RegisterPlatformTypes();
    scene = &engine.NewScene();
    body = scene->CreateGameObject("Body");
    ik = body->AddComponent<BipedIK>();
    target = scene->CreateGameObject("Target");
  }
  Engine engine;
  Scene* scene = nullptr;
  GameObject* body = nullptr;
  BipedIK* ik = nullptr;
  GameObject* target = nullptr;
};

// Angles are in degrees and relative to the body: positive yaw is to the right, positive pitch is
// up. Each is held to its range before the comparison, and the weight scales the result.
TEST_F(BipedIKTest, HeadTurnsTowardTheLookTargetWithinItsRange) {
  const Vec3 head(0.0f, 1.7f, 0.0f);
  // In the second case the target is 4 m away on the ground (2 and 3.46 m along the axes) and 1.7
  // m below the head, which gives a yaw of -30 and a pitch of atan(-1.7 / 4) = -23.03. The one
  // behind lies at about 169 degrees and is cut to 70; the one overhead is at about 89 and is cut
  // to 35. With the body turned by 90, a target at 45 in the world is at -45 for the head.
  struct Case {
    const char* what;
    float bodyYaw;
    Vec3 target;
    float weight;
    float yaw;
    float pitch;
  } cases[] = {
      {"ahead right", 0.0f, {5.0f, 1.7f, 5.0f}, 1.0f, 45.0f, 0.0f},
      {"ahead left, below", 0.0f, {-2.0f, 0.0f, 2.0f * std::sqrt(3.0f)}, 1.0f, -30.0f, -23.03f},
      {"half weight", 0.0f, {5.0f, 1.7f, 5.0f}, 0.5f, 22.5f, 0.0f},
      {"behind: as far as the neck turns", 0.0f, {1.0f, 1.7f, -5.0f}, 1.0f, 70.0f, 0.0f},
      {"straight up", 0.0f, {0.0f, 9.0f, 0.1f}, 1.0f, 0.0f, 35.0f},
      {"relative to a turned body", 90.0f, {5.0f, 1.7f, 5.0f}, 1.0f, -45.0f, 0.0f},
      {"weight off", 0.0f, {5.0f, 1.7f, 5.0f}, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    body->transform().setRotation(math::AngleAxis(c.bodyYaw, math::kUp));
    target->transform().setPosition(c.target);
    ik->solvers.lookAt.target = target;
    ik->solvers.lookAt.SetLookAtWeight(c.weight);
    HeadAim aim = ik->HeadAimToward(head);
    EXPECT_NEAR(aim.yaw, c.yaw, 0.05f);
    EXPECT_NEAR(aim.pitch, c.pitch, 0.05f);
  }
  // With no target the aim is straight ahead even at full weight, so a caller need not check for a
  // target first.
  ik->solvers.lookAt.target = nullptr;
  ik->solvers.lookAt.SetLookAtWeight(1.0f);
  HeadAim none = ik->HeadAimToward(head);
  EXPECT_EQ(none.yaw, 0.0f);
  EXPECT_EQ(none.pitch, 0.0f);
  // SetLookAtWeight limits what it is given: 3 is stored as 1, so the head cannot be turned past
  // its target.
  ik->solvers.lookAt.SetLookAtWeight(3.0f);
  EXPECT_EQ(ik->solvers.lookAt.IKPositionWeight, 1.0f);
}

TEST_F(BipedIKTest, HandsReachTowardTheirTargetsByWeight) {
  const Vec3 rest(0.3f, 1.0f, 0.0f), shoulder(0.2f, 1.5f, 0.0f);
  target->transform().setPosition(Vec3(0.3f, 1.2f, 0.6f));
  IKSolverLimb& right = ik->solvers.rightHand;
  right.target = target;

  right.IKPositionWeight = 0.0f;
  EXPECT_EQ(ik->RightHandReach(rest), rest);
  right.IKPositionWeight = 1.0f;
  // At weight 0 and at weight 1 the result must be exactly the rest position and exactly the
  // target. In between it lies on the straight line: half way from (0.3, 1, 0) to (0.3, 1.2, 0.6)
  // is (0.3, 1.1, 0.3).
  EXPECT_EQ(ik->RightHandReach(rest), Vec3(0.3f, 1.2f, 0.6f));
  right.IKPositionWeight = 0.5f;
  EXPECT_LT(math::Distance(ik->RightHandReach(rest), Vec3(0.3f, 1.1f, 0.3f)), 1e-5f);

  // An arm cannot stretch: a far target is reached for, not touched.
  target->transform().setPosition(Vec3(0.2f, 1.5f, 5.0f));
  right.IKPositionWeight = 1.0f;
  // The shoulder and the arm's length bound the reach. The target is 5 m straight ahead of the
  // shoulder, so the hand stops 0.7 m along that line.
  EXPECT_LT(math::Distance(ik->RightHandReach(rest, shoulder, 0.7f), Vec3(0.2f, 1.5f, 0.7f)), 1e-5f);

  // The other hand has no target and stays where the animation puts it.
  ik->solvers.leftHand.IKPositionWeight = 1.0f;
  EXPECT_EQ(ik->LeftHandReach(rest), rest);

  // A target that goes away leaves the hand easing back from where it was.
  target->transform().setPosition(Vec3(0.3f, 1.2f, 0.6f));
  // The order counts: the target must be in its new place before this frame and be cleared only
  // after it, or the rig would have no such position to remember.
  engine.Frame(1.0f / 60.0f);  // the rig notes where its targets are
  right.target = nullptr;
  right.IKPositionWeight = 0.25f;
  // A quarter of the way from the rest position to the remembered target: 1 + 0.25 * 0.2 = 1.05 up
  // and 0.25 * 0.6 = 0.15 forward.
  EXPECT_LT(math::Distance(ik->RightHandReach(rest), Vec3(0.3f, 1.05f, 0.15f)), 1e-5f);
}

// The wishes laid over a skeleton's pose: a small humanoid standing at
// (1, 0, 0) facing +x, arms hanging.
TEST_F(BipedIKTest, OnAPoseTheHandReachesItsTargetAsFarAsTheArmGoesAndTheHeadTurnsToLook) {
  // Each position is an offset from the parent bone. The two arm bones are 0.3 long, so the hand
  // reaches 0.6 from the shoulder, and the head stands at 1 + 0.4 + 0.1 + 0.1 = 1.6.
  auto sk = Skeleton::FromJson(Json::parse(R"({"bones": [
      {"name": "Hips", "position": [0, 1, 0]}, {"name": "Chest", "parent": "Hips", "position": [0, 0.4, 0]},
      {"name": "Neck", "parent": "Chest", "position": [0, 0.1, 0]}, {"name": "Head", "parent": "Neck", "position": [0, 0.1, 0]},
      {"name": "Arm.R", "parent": "Chest", "position": [0.2, 0, 0]}, {"name": "Fore.R", "parent": "Arm.R", "position": [0, -0.3, 0]},
      {"name": "Hand.R", "parent": "Fore.R", "position": [0, -0.3, 0]}],
    "humanoid": {"hips": "Hips", "chest": "Chest", "neck": "Neck", "head": "Head",
                 "rightUpperArm": "Arm.R", "rightLowerArm": "Fore.R", "rightHand": "Hand.R"}})"),
                               "small.skeleton.json");
  const Vec3 at(1.0f, 0.0f, 0.0f);
  const Quat facing = math::AngleAxis(90.0f, math::kUp);
  // A pose holds each bone relative to its parent. ModelSpace chains them together, and the result
  // is then turned by the body's facing and only after that moved to where the body stands.
  auto place = [&](const SkeletonPose& p, const char* bone) {
    std::vector<BoneTransform> m;
    ModelSpace(*sk, p, m);
    return at + facing * m[static_cast<std::size_t>(sk->FindBone(bone))].position;
  };
  // Each call starts again from the skeleton's rest pose, so one solution does not feed into the
  // next.
  auto solved = [&] {
    SkeletonPose p;
    p.Reset(*sk);
    ApplyBipedIK(*ik, *sk, at, facing, 1.0f, p);
    return p;
  };
  SkeletonPose rest;
  rest.Reset(*sk);
  const Vec3 shoulder = place(rest, "Arm.R");
  ik->solvers.rightHand.target = target;
  // The first goal is about 0.41 from the shoulder, well within the arm's 0.6. The second is 3
  // away in a straight line, so the hand ends 0.6 along it with the arm stretched out.
  for (auto [goal, weight, want] : std::initializer_list<std::tuple<Vec3, float, Vec3>>{
           {shoulder + Vec3(0.4f, 0.1f, 0.0f), 1.0f, shoulder + Vec3(0.4f, 0.1f, 0.0f)},  // in reach: touched
           {shoulder + Vec3(3.0f, 0.0f, 0.0f), 1.0f, shoulder + Vec3(0.6f, 0.0f, 0.0f)},  // too far: reached for
           {shoulder + Vec3(0.3f, 0.0f, 0.0f), 0.0f, place(rest, "Hand.R")}}) {           // no weight: as animated
    target->transform().setPosition(goal);
    ik->solvers.rightHand.IKPositionWeight = weight;
    SkeletonPose p = solved();
    EXPECT_LT(math::Distance(place(p, "Hand.R"), want), 2e-3f) << "weight " << weight;
    // The arm keeps its lengths.
    EXPECT_NEAR(math::Distance(place(p, "Arm.R"), place(p, "Fore.R")), 0.3f, 1e-4f);
    // Together with the upper arm's check, this shows that the hand got there by turning the
    // joints and not by pulling the bones longer.
    EXPECT_NEAR(math::Distance(place(p, "Fore.R"), place(p, "Hand.R")), 0.3f, 1e-4f);
  }
  // Looking at something to his right (-z, as he faces +x), within the neck's range.
  ik->solvers.rightHand.IKPositionWeight = 0.0f;
  // The hand's weight is already off, so moving the shared target does not pull the arm. The new
  // place is level with the head and straight to the right, 90 degrees away, which maxHeadYaw then
  // cuts to 70.
  target->transform().setPosition(at + Vec3(0.0f, 1.6f, -5.0f));
  ik->solvers.lookAt.target = target;
  ik->solvers.lookAt.SetLookAtWeight(1.0f);
  ik->maxHeadYaw = 70.0f;
  SkeletonPose p = solved();
  std::vector<BoneTransform> m;
  ModelSpace(*sk, p, m);
  // The head's forward direction is brought into the world by the body's facing. Its height is
  // dropped below, so that only the turn to the side is measured.
  Vec3 look = facing * (m[static_cast<std::size_t>(sk->FindBone("Head"))].rotation * math::kForward);
  EXPECT_NEAR(math::SignedAngle(facing * math::kForward, Vec3(look.x, 0.0f, look.z), math::kUp), 70.0f, 0.5f)
      << "turned right as far as the neck goes";
}

TEST(BipedIKFileTest, SolversAreReadFromTheSceneFile) {
  RegisterPlatformTypes();
  auto root = std::filesystem::temp_directory_path() / ("biped_ik_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "scenes");
  // A solver's target is written as the name of an object in the same scene. The left hand is left
  // out on purpose, to show that a solver the file does not mention has no target.
  std::ofstream(root / "scenes" / "rig.json") << R"({"objects": [
      {"name": "Ball"},
      {"name": "Player", "components": [{"type": "BipedIK", "maxHeadYaw": 60,
        "solvers": {"lookAt": {"target": "Ball", "IKPositionWeight": 1},
                    "rightHand": {"target": "Ball", "IKPositionWeight": 0.5}}}]}]})";
  Engine engine({root.string(), "", 1});
  Scene& s = engine.LoadScene("rig");
  auto* ik = s.Find("Player")->GetComponent<BipedIK>();
  ASSERT_NE(ik, nullptr);
  // After loading, the name has become a reference to the object itself: the very one that Find
  // returns, shared by both solvers.
  EXPECT_EQ(ik->solvers.lookAt.target.gameObject(), s.Find("Ball"));
  EXPECT_EQ(ik->solvers.lookAt.IKPositionWeight, 1.0f);
  EXPECT_EQ(ik->solvers.rightHand.target.gameObject(), s.Find("Ball"));
  EXPECT_EQ(ik->solvers.rightHand.IKPositionWeight, 0.5f);
  EXPECT_FALSE(ik->solvers.leftHand.target);
  EXPECT_EQ(ik->maxHeadYaw, 60.0f);
  std::filesystem::remove_all(root);
}

}  // namespace
