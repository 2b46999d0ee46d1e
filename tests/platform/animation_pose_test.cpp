// Poses from clips: a clip sampled at a time gives the pose it keys there, a
// mirrored clip is the same pose seen in a mirror, a cross-fade passes from
// one pose to the next without a jump, layers lay their poses over the base
// by their masks, an additive layer adds its change, and blend trees weigh
// their clips by their parameters.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/register.h"
#include "temp_assets.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A small body: hips, a spine, an arm on each side.
const char* kSkeleton = R"({"type": "Skeleton", "bones": [
  {"name": "Hips", "position": [0, 1, 0]},
  {"name": "Spine", "parent": "Hips", "position": [0, 0.3, 0]},
  {"name": "Arm.L", "parent": "Spine", "position": [-0.2, 0.2, 0]},
  {"name": "Arm.R", "parent": "Spine", "position": [0.2, 0.2, 0]}]})";

// The left arm swings forward 90 degrees over the first half second, the
// right out 30 degrees; the spine leans at the end; the hips drop 0.2 m.
const char* kSwing = R"({"type": "AnimationClip", "skeleton": "animation/body.skeleton.json",
  "length": 1, "loop": false, "times": [0, 0.5, 1],
  "bones": {"Arm.L": {"rotations": [[0, 0, 0], [-90, 0, 0], [-90, 0, 0]]},
            "Arm.R": {"rotations": [[0, 0, 30], [0, 0, 30], [0, 0, 30]]},
            "Spine": {"rotations": [[0, 0, 0], [0, 0, 0], [20, 0, 0]]},
            "Hips": {"positions": [[0, 1, 0], [0, 0.9, 0], [0, 0.8, 0]]}}})";

// Arms straight up, held.
const char* kReach = R"({"type": "AnimationClip", "skeleton": "animation/body.skeleton.json",
  "length": 1, "loop": true, "times": [0],
  "bones": {"Arm.L": {"rotations": [[180, 0, 0]]}, "Arm.R": {"rotations": [[180, 0, 0]]}}})";

// The spine twisting right from nothing, for an additive layer.
const char* kTwist = R"({"type": "AnimationClip", "skeleton": "animation/body.skeleton.json",
  "length": 1, "loop": false, "times": [0, 1], "bones": {"Spine": {"rotations": [[0, 0, 0], [0, 40, 0]]}}})";

const char* kController = R"({"type": "AnimatorController", "skeleton": "animation/body.skeleton.json",
  "parameters": [{"name": "Go", "type": "bool"}, {"name": "Up", "type": "bool"}, {"name": "Twist", "type": "bool"},
                 {"name": "Side", "type": "float"}],
  "layers": [
    {"default": "Swing", "states": [
       {"name": "Swing", "motion": "animation/swing.clip.json"},
       {"name": "Mirrored", "motion": {"clip": "animation/swing.clip.json", "mirror": true}},
       {"name": "Reach", "motion": "animation/reach.clip.json"},
       {"name": "Sides", "motion": {"blend": "Side", "children": [
          {"threshold": -1, "motion": {"clip": "animation/swing.clip.json", "mirror": true}},
          {"threshold": 1, "motion": "animation/swing.clip.json"}]}}],
     "transitions": [{"from": "Swing", "to": "Reach", "conditions": ["Go"], "duration": 0.5}]},
    {"name": "Arms", "mask": ["Arm.R"], "default": "Empty", "states": [
       {"name": "Empty"}, {"name": "Up", "motion": "animation/reach.clip.json"}],
     "transitions": [{"from": "Empty", "to": "Up", "conditions": ["Up"], "duration": 0.2}]},
    {"name": "Twist", "blending": "additive", "default": "Empty", "states": [
       {"name": "Empty"}, {"name": "Twist", "motion": "animation/twist.clip.json"}],
     "transitions": [{"from": "Empty", "to": "Twist", "conditions": ["Twist"]}]}]})";

// Degrees between two rotations (from the turn that takes one to the other,
// which keeps its precision near zero).
float AngleBetween(const Quat& a, const Quat& b) {
  Quat d = glm::inverse(a) * b;
  float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return 2.0f * std::atan2(s, std::fabs(d.w)) * math::kRad2Deg;
}

class AnimationPoseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPlatformTypes();
    assets.Write("animation/body.skeleton.json", kSkeleton);
    assets.Write("animation/swing.clip.json", kSwing);
    assets.Write("animation/reach.clip.json", kReach);
    assets.Write("animation/twist.clip.json", kTwist);
    assets.Write("animation/body.controller.json", kController);
    InstallAnimation(engine);
    scene = &engine.NewScene();
    animator = scene->CreateGameObject("Body")->AddComponent<Animator>();
    ASSERT_TRUE(animator->SetController("animation/body.controller.json"));
    skeleton = animator->skeleton().get();
    ASSERT_NE(skeleton, nullptr);
    swing = engine.assets().Load<AnimationClip>("animation/swing.clip.json");
  }
  SkeletonPose Pose() {
    SkeletonPose p;
    EXPECT_TRUE(animator->EvaluatePose(p));
    return p;
  }
  int Bone(const char* name) const { return skeleton->FindBone(name); }
  Quat Rot(const SkeletonPose& p, const char* bone) const { return p.rotations[static_cast<std::size_t>(Bone(bone))]; }

  test::TempAssets assets{"animation_pose", {"animation"}};
  Engine engine{EngineConfig{assets.root().string(), "", 1}};
  Scene* scene = nullptr;
  Animator* animator = nullptr;
  const Skeleton* skeleton = nullptr;
  std::shared_ptr<AnimationClip> swing;
};

}  // namespace

TEST_F(AnimationPoseTest, AClipSampledAtATimeGivesThePoseItKeysThere) {
  struct Case {
    float time;
    float armSwing;  // the left arm's turn about x, degrees
    float spineLean;
    float hipsY;
  } cases[] = {{0.0f, 0.0f, 0.0f, 1.0f},      {0.25f, -45.0f, 0.0f, 0.95f}, {0.5f, -90.0f, 0.0f, 0.9f},
               {0.75f, -90.0f, 10.0f, 0.85f}, {1.0f, -90.0f, 20.0f, 0.8f},  {3.0f, -90.0f, 20.0f, 0.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("time " + std::to_string(c.time));
    ASSERT_TRUE(animator->Play("Swing", 0, c.time));
    SkeletonPose p = Pose();
    EXPECT_LT(AngleBetween(Rot(p, "Arm.L"), math::Euler(c.armSwing, 0.0f, 0.0f)), 0.05f);
    EXPECT_LT(AngleBetween(Rot(p, "Arm.R"), math::Euler(0.0f, 0.0f, 30.0f)), 0.05f);
    EXPECT_LT(AngleBetween(Rot(p, "Spine"), math::Euler(c.spineLean, 0.0f, 0.0f)), 0.05f);
    EXPECT_NEAR(p.positions[static_cast<std::size_t>(Bone("Hips"))].y, c.hipsY, 1e-4f);
    // Bones the clip leaves alone keep their rest offsets.
    EXPECT_EQ(p.positions[static_cast<std::size_t>(Bone("Arm.L"))], Vec3(-0.2f, 0.2f, 0.0f));
  }
}

TEST_F(AnimationPoseTest, AMirroredClipIsTheSamePoseSeenInAMirror) {
  for (float t : {0.2f, 0.5f, 0.9f}) {
    SCOPED_TRACE("time " + std::to_string(t));
    animator->Play("Swing", 0, t);
    SkeletonPose plain = Pose();
    animator->Play("Mirrored", 0, t);
    SkeletonPose mirrored = Pose();
    // Left and right change places, each turned as in a mirror across x = 0.
    EXPECT_LT(AngleBetween(Rot(mirrored, "Arm.R"), MirrorRotation(Rot(plain, "Arm.L"))), 0.05f);
    EXPECT_LT(AngleBetween(Rot(mirrored, "Arm.L"), MirrorRotation(Rot(plain, "Arm.R"))), 0.05f);
    EXPECT_LT(AngleBetween(Rot(mirrored, "Spine"), MirrorRotation(Rot(plain, "Spine"))), 0.05f);
    // In the model: the right hand where the left one was, x negated.
    std::vector<BoneTransform> a, b;
    ModelSpace(*skeleton, plain, a);
    ModelSpace(*skeleton, mirrored, b);
    Vec3 left = a[static_cast<std::size_t>(Bone("Arm.L"))].rotation * Vec3(0.0f, -0.5f, 0.0f);
    Vec3 right = b[static_cast<std::size_t>(Bone("Arm.R"))].rotation * Vec3(0.0f, -0.5f, 0.0f);
    EXPECT_NEAR(right.x, -left.x, 1e-4f);
    EXPECT_NEAR(right.y, left.y, 1e-4f);
    EXPECT_NEAR(right.z, left.z, 1e-4f);
  }
  // A blend by the sign of a parameter picks the side.
  animator->SetFloat("Side", -1.0f);
  animator->Play("Sides", 0, 0.5f);
  EXPECT_LT(AngleBetween(Rot(Pose(), "Arm.R"), math::Euler(-90.0f, 0.0f, 0.0f)), 0.05f);
}

TEST_F(AnimationPoseTest, ACrossFadeGoesFromOnePoseToTheNextWithoutAJump) {
  animator->Play("Swing", 0, 0.6f);
  animator->SetBool("Go", true);
  std::vector<Quat> arm;
  bool blended = false;
  for (int i = 0; i < 60; ++i) {
    engine.Frame(kDt);
    blended = blended || animator->IsInTransition(0);
    arm.push_back(Rot(Pose(), "Arm.L"));
  }
  ASSERT_TRUE(blended);
  EXPECT_EQ(std::string(animator->GetCurrentAnimatorStateInfo(0).fullPath), "Reach");
  // From forward (-90) to up (180) over half a second: about 3 degrees a frame,
  // never a leap, and it gets there.
  for (std::size_t i = 1; i < arm.size(); ++i) EXPECT_LT(AngleBetween(arm[i - 1], arm[i]), 6.0f) << "frame " << i;
  EXPECT_LT(AngleBetween(arm.back(), math::Euler(180.0f, 0.0f, 0.0f)), 0.05f);
}

TEST_F(AnimationPoseTest, LayersLayTheirPosesOverTheBaseByMaskAndAnAdditiveOneAddsItsChange) {
  animator->Play("Swing", 0, 0.5f);
  animator->SetBool("Up", true);
  for (int i = 0; i < 30; ++i) engine.Frame(kDt);
  SkeletonPose p = Pose();
  // The arms layer reaches up, but its mask holds only the right arm.
  EXPECT_LT(AngleBetween(Rot(p, "Arm.R"), math::Euler(180.0f, 0.0f, 0.0f)), 0.05f);
  EXPECT_LT(AngleBetween(Rot(p, "Arm.L"), math::Euler(-90.0f, 0.0f, 0.0f)), 0.05f) << "the base's swing";
  // Half weight: half way.
  animator->SetLayerWeight(1, 0.5f);
  p = Pose();
  float half = AngleBetween(Rot(p, "Arm.R"), math::Euler(0.0f, 0.0f, 30.0f));
  EXPECT_NEAR(half, AngleBetween(math::Euler(0.0f, 0.0f, 30.0f), math::Euler(180.0f, 0.0f, 0.0f)) * 0.5f, 1.0f);
  // The additive layer twists the spine on top of the base's lean.
  animator->SetLayerWeight(1, 1.0f);
  animator->Play("Swing", 0, 1.0f);
  animator->Play("Twist", 2, 1.0f);
  p = Pose();
  EXPECT_LT(AngleBetween(Rot(p, "Spine"), math::Euler(20.0f, 0.0f, 0.0f) * math::Euler(0.0f, 40.0f, 0.0f)), 0.05f);
}

TEST_F(AnimationPoseTest, ABlendWeighsItsClipsByItsParameter) {
  animator->SetFloat("Side", 0.0f);
  animator->Play("Sides", 0, 0.5f);
  SkeletonPose p = Pose();
  // Half the swing forward with either arm, half the other arm out.
  EXPECT_LT(AngleBetween(Rot(p, "Arm.L"),
                         math::Nlerp(math::Euler(-90.0f, 0.0f, 0.0f), math::Euler(0.0f, 0.0f, -30.0f), 0.5f)),
            0.05f);
  AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_FLOAT_EQ(info.length, 1.0f);
  EXPECT_FALSE(info.loop);
}
