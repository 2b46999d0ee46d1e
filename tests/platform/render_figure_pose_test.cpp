// Posing articulated figures: state names, limbs that keep their lengths,
// feet on the ground, look and reach targets, and the motion-driven run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/engine.h"
#include "platform/ik/biped_ik.h"
#include "platform/register.h"
#include "platform/render/figure_renderer.h"
#include "platform/render/figure_skeleton.h"

using namespace engine;

namespace {

FigurePoseInput InState(int layer, const std::string& path, float t, float speed = 1.0f) {
  FigurePoseInput in;
  in.layers[0] = {"Idle", "Idle", 0.0f, true};
  auto& l = in.layers[static_cast<std::size_t>(layer)];
  l = {path, path, t, true};
  in.speed = speed;
  return in;
}

FigureJoints Solve(const FigurePoseInput& in, float height = 1.8f) {
  return SolveFigure(PoseFromInput(in), in, height, Vec3(0.0f), math::kIdentity);
}

// The lowest point of the body's surface (joints less the thickness there).
float Lowest(const FigureJoints& j) {
  float y = std::min({j.pelvis.y - 0.1f, j.chest.y - 0.12f, j.head.y - FigureDims::kHeadRadius});
  for (int i = 0; i < 2; ++i)
    y = std::min({y, j.ankle[i].y - 0.06f, j.toe[i].y - 0.03f, j.knee[i].y - 0.06f, j.elbow[i].y - 0.045f,
                  j.hand[i].y - 0.045f});
  return y;
}

const std::vector<std::pair<int, std::string>> kStates = {
    {0, "Idle"},     {0, "WalkRun"},   {0, "StrafeLeft"}, {0, "Locomotion.Sprint"}, {0, "Locomotion.TurnOnSpot"},
    {0, "Locomotion.PlantNTurnLeft"}, {0, "Locomotion.PlantNTurnRight"}, {0, "Airborne"}, {0, "LongKick"},
    {0, "ShortPass"}, {0, "Track"},    {0, "Trip.Trip"},  {0, "Trip.Lay"},          {0, "Trip.Stand"},
    {1, "Entry"},    {1, "HandAttack"}, {2, "Stumble"},   {4, "HoldTug"}};

}  // namespace

TEST(RenderFigurePose, StateNamesMatchByPathOrLastParts) {
  FigureLayerState s{"Lay", "Trip.Lay", 0.5f, true};
  EXPECT_TRUE(s.Is("Trip.Lay"));
  EXPECT_TRUE(s.Is("Lay"));
  EXPECT_FALSE(s.Is("Trip"));
  EXPECT_FALSE(s.Is("ay"));
  FigureLayerState prefixed{"Lay", "Base Layer.Trip.Lay", 0.5f, true};
  EXPECT_TRUE(prefixed.Is("Trip.Lay"));
  FigureLayerState sprint{"Sprint", "Locomotion.Sprint", 0.0f, true};
  EXPECT_TRUE(sprint.StartsWith("Locomotion."));
  EXPECT_FALSE(FigureLayerState{}.Is("Idle"));  // inactive layers are in no state
}

TEST(RenderFigurePose, EveryStateKeepsLimbLengthsAndTouchesTheGround) {
  for (const auto& [layer, name] : kStates) {
    for (float t : {0.0f, 0.3f, 0.45f, 0.7f, 1.0f}) {
      SCOPED_TRACE(name + " at " + std::to_string(t));
      FigureJoints j = Solve(InState(layer, name, t), 1.8f);
      for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(glm::length(j.knee[i] - j.hip[i]), FigureDims::kThigh, 1e-3f);
        EXPECT_NEAR(glm::length(j.ankle[i] - j.knee[i]), FigureDims::kShin, 1e-3f);
        EXPECT_NEAR(glm::length(j.elbow[i] - j.shoulder[i]), FigureDims::kUpperArm, 1e-3f);
        EXPECT_NEAR(glm::length(j.hand[i] - j.elbow[i]), FigureDims::kForearm, 1e-3f);
      }
      // Nothing sinks into the ground; only a jump leaves it.
      float low = Lowest(j);
      EXPECT_GT(low, -0.01f);
      if (name != "Airborne") {
        EXPECT_LT(low, 0.01f);
      }
    }
  }
  // A taller figure is taller.
  EXPECT_GT(Solve(InState(0, "Idle", 0.0f), 2.0f).head.y, Solve(InState(0, "Idle", 0.0f), 1.6f).head.y + 0.2f);
}

TEST(RenderFigurePose, MovesLookLikeWhatTheyAre) {
  const FigureJoints stand = Solve(InState(0, "Idle", 0.0f));
  EXPECT_NEAR(stand.head.y, 1.66f, 0.05f);
  // Lying down the head is near the ground; standing up ends upright.
  EXPECT_LT(Solve(InState(0, "Trip.Lay", 0.5f)).head.y, 0.45f);
  EXPECT_GT(Solve(InState(0, "Trip.Stand", 1.0f)).head.y, 1.6f);
  EXPECT_LT(Solve(InState(0, "Trip.Stand", 0.35f)).head.y, 1.5f);
  // A long kick draws the right foot back, then strikes through in front.
  EXPECT_LT(Solve(InState(0, "LongKick", 0.3f)).ankle[1].z, -0.2f);
  EXPECT_GT(Solve(InState(0, "LongKick", 0.6f)).ankle[1].z, 0.5f);
  // Played mirrored, the left foot kicks.
  FigurePoseInput mirrored = InState(0, "LongKick", 0.6f);
  mirrored.layers[0].mirrored = true;
  FigureJoints left = Solve(mirrored);
  EXPECT_GT(left.ankle[0].z, 0.5f);
  EXPECT_LT(left.ankle[1].z, 0.2f);
  EXPECT_NEAR(left.ankle[0].x, -Solve(InState(0, "LongKick", 0.6f)).ankle[1].x, 1e-3f);
  // A slide puts the body low with the right leg out in front.
  FigureJoints slide = Solve(InState(0, "Track", 0.5f));
  EXPECT_LT(slide.pelvis.y, 0.45f);
  EXPECT_GT(slide.ankle[1].z, slide.pelvis.z + 0.5f);
  // Holding reaches both hands forward.
  FigureJoints hold = Solve(InState(4, "HoldTug", 0.5f));
  EXPECT_GT(hold.hand[0].z, hold.chest.z + 0.4f);
  EXPECT_GT(hold.hand[1].z, hold.chest.z + 0.4f);
  // A run swings the legs apart.
  FigureJoints run = Solve(InState(0, "WalkRun", 0.25f));
  EXPECT_GT(std::fabs(run.ankle[0].z - run.ankle[1].z), 0.5f);
}

TEST(RenderFigurePose, HeadTurnsToTheLookTargetAndHandsReach) {
  FigurePoseInput in = InState(0, "Idle", 0.0f);
  // A target to the right (+x) turns the face right, within what a neck allows.
  in.look = {Vec3(3.0f, 1.6f, 1.0f), 1.0f};
  FigureJoints j = Solve(in);
  Vec3 face = j.headRot * math::kForward;
  EXPECT_GT(face.x, 0.8f);
  in.look = {Vec3(0.0f, 1.6f, -5.0f), 1.0f};  // straight behind: at most 70 degrees
  face = Solve(in).headRot * math::kForward;
  EXPECT_NEAR(math::Angle(face, math::kForward), 70.0f, 1.0f);
  in.look = {Vec3(3.0f, 1.6f, 1.0f), 0.0f};  // no weight, no turn
  EXPECT_NEAR((Solve(in).headRot * math::kForward).x, 0.0f, 1e-3f);

  // A reachable target takes the hand; half the weight, half the way.
  FigurePoseInput reach = InState(0, "Idle", 0.0f);
  Vec3 target(0.35f, 1.2f, 0.45f);
  reach.rightHand = {target, 1.0f};
  FigureJoints r = Solve(reach);
  EXPECT_LT(glm::length(r.hand[1] - target), 1e-3f);
  EXPECT_NEAR(glm::length(r.elbow[1] - r.shoulder[1]), FigureDims::kUpperArm, 1e-3f);
  EXPECT_NEAR(glm::length(r.hand[1] - r.elbow[1]), FigureDims::kForearm, 1e-3f);
  reach.rightHand.weight = 0.5f;
  FigurePoseInput none = reach;
  none.rightHand.weight = 0.0f;
  Vec3 free = Solve(none).hand[1];
  EXPECT_LT(glm::length(Solve(reach).hand[1] - (free + target) * 0.5f), 1e-3f);
  // Out of reach: the arm points at it, straight.
  reach.rightHand = {Vec3(0.2f, 1.4f, 3.0f), 1.0f};
  FigureJoints far = Solve(reach);
  EXPECT_NEAR(glm::length(far.hand[1] - far.shoulder[1]), FigureDims::kUpperArm + FigureDims::kForearm, 2e-3f);
}

TEST(RenderFigurePose, WithoutAReaderAFigureRunsFromItsOwnMotion) {
  Engine engine;
  Scene& s = engine.NewScene();
  GameObject* g = s.CreateGameObject("Runner");
  auto* f = g->AddComponent<FigureRenderer>();
  const float dt = 1.0f / 60.0f;
  f->UpdatePose(dt);
  EXPECT_TRUE(f->poseInput().layers[0].Is("Idle"));
  float phase = 0.0f;
  for (int i = 0; i < 60; ++i) {
    g->transform().Translate(Vec3(0.0f, 0.0f, 5.5f * dt));
    f->UpdatePose(dt);
    phase = f->poseInput().layers[0].normalizedTime;
  }
  EXPECT_TRUE(f->poseInput().layers[0].Is("WalkRun"));
  EXPECT_NEAR(f->poseInput().speed, 1.0f, 0.05f);
  EXPECT_GT(phase, 0.8f);  // over a stride a second at a run
  // A jump back to the start is no run.
  g->transform().setPosition(Vec3(0.0f));
  f->UpdatePose(dt);
  EXPECT_LT(f->poseInput().speed, 1.0f);
  // The figure stands where its object is, facing its forward.
  g->transform().setPosition(Vec3(10.0f, 0.0f, 0.0f));
  g->transform().setEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
  for (int i = 0; i < 30; ++i) f->UpdatePose(dt);
  const FigureJoints& j = f->joints();
  EXPECT_NEAR(j.pelvis.x, 10.0f, 0.1f);
  EXPECT_GT((j.torsoRot * math::kForward).x, 0.95f);
}

TEST(RenderFigurePose, AFigurePosesFromItsAnimatorAndBipedIK) {
  RegisterPlatformTypes();
  Engine engine;
  Scene& s = engine.NewScene();
  GameObject* player = s.CreateGameObject("Player");
  auto* animator = player->AddComponent<Animator>();
  animator->SetController(AnimatorController::FromJson(Json::parse(R"({
    "parameters": [{"name": "Speed", "type": "float"}],
    "layers": [
      {"index": 0, "name": "Base", "default": "Idle", "states": [
        {"name": "Idle", "motion": {"clip": {"length": 1.0, "loop": true}}},
        {"machine": "Trip", "default": "Lay", "states": [{"name": "Lay", "motion": {"clip": {"length": 1.0, "loop": true}}}]}]},
      {"index": 1, "name": "Actions", "default": "Empty", "states": [{"name": "Empty"}]}
    ]})"), "pose.controller.json"));
  animator->SetFloat("Speed", 0.7f);
  ASSERT_TRUE(animator->Play("Trip.Lay", 0, 0.25f));
  // The figure may sit on a child of the animated object.
  GameObject* visual = s.CreateGameObject("Visual", player);
  auto* figure = visual->AddComponent<FigureRenderer>();
  auto* ik = player->AddComponent<BipedIK>();
  GameObject* ball = s.CreateGameObject("Ball");
  ball->transform().setPosition(Vec3(2.0f, 0.1f, 3.0f));
  ik->solvers.lookAt.target = ball;
  ik->solvers.lookAt.SetLookAtWeight(0.8f);
  ik->solvers.rightHand.target = ball;
  ik->solvers.rightHand.IKPositionWeight = 0.5f;

  figure->UpdatePose(1.0f / 60.0f);
  const FigurePoseInput& in = figure->poseInput();
  EXPECT_TRUE(in.layers[0].Is("Trip.Lay"));
  EXPECT_NEAR(in.layers[0].normalizedTime, 0.25f, 1e-4f);
  EXPECT_TRUE(in.layers[1].Is("Empty"));
  EXPECT_FALSE(in.layers[4].active);  // the controller has no such layer
  EXPECT_FLOAT_EQ(in.speed, 0.7f);
  EXPECT_FLOAT_EQ(in.look.weight, 0.8f);
  EXPECT_EQ(in.look.target, Vec3(2.0f, 0.1f, 3.0f));
  EXPECT_FLOAT_EQ(in.rightHand.weight, 0.5f);
  EXPECT_FLOAT_EQ(in.leftHand.weight, 0.0f);
  // An installed reader comes first.
  SetFigurePoseReader([](const GameObject&, FigurePoseInput& p) {
    p.layers[0] = {"Airborne", "Airborne", 0.0f, true};
    return true;
  });
  figure->UpdatePose(1.0f / 60.0f);
  EXPECT_TRUE(figure->poseInput().layers[0].Is("Airborne"));
  SetFigurePoseReader({});
}
