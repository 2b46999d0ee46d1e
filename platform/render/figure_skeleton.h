#pragma once
// The articulated figure: joint angles of a pose, the poses of the animation
// states, and the joint positions they put a figure of a given height in
// (with the head turned toward a look target and the hands reaching).
#include <array>

#include "platform/core/math.h"
#include "platform/render/figure_pose.h"

namespace engine {

// One limb: swing forward (degrees), out to the side, twist about its length,
// bend of the middle joint (knees backward, elbows forward).
struct LimbAngles {
  float swing = 0.0f;
  float out = 0.0f;
  float twist = 0.0f;
  float bend = 0.0f;
};

// Joint angles in degrees, offsets in metres of a 1.8 m figure.
struct FigurePose {
  // The whole body about the point between the feet: lean forward, turn, lean left.
  float bodyPitch = 0.0f;
  float bodyYaw = 0.0f;
  float bodyRoll = 0.0f;
  Vec3 bodyOffset{0.0f};
  float groundLock = 1.0f;  // 1 keeps the lowest point of the body on the ground
  float crouch = 0.0f;      // hips lowered
  float pelvisYaw = 0.0f;
  float spinePitch = 0.0f;
  float spineYaw = 0.0f;
  float spineRoll = 0.0f;
  float headPitch = 0.0f;  // down positive
  float headYaw = 0.0f;    // right positive
  LimbAngles armL, armR, legL, legR;
  float footL = 0.0f;  // toes down positive
  float footR = 0.0f;
};

FigurePose LerpPose(const FigurePose& a, const FigurePose& b, float t);

// Parts a layer's pose may override.
enum FigurePart : unsigned {
  kPartBody = 1u << 0,
  kPartSpine = 1u << 1,
  kPartHead = 1u << 2,
  kPartArmL = 1u << 3,
  kPartArmR = 1u << 4,
  kPartLegL = 1u << 5,
  kPartLegR = 1u << 6,
  kPartArms = kPartArmL | kPartArmR,
  kPartLegs = kPartLegL | kPartLegR,
  kPartAll = 0x7fu,
};
FigurePose BlendParts(const FigurePose& base, const FigurePose& over, float weight, unsigned parts);
// The same pose with left and right exchanged.
FigurePose MirrorPose(const FigurePose& p);

// The pose of the animation states of all layers (look and reach not applied).
FigurePose PoseFromInput(const FigurePoseInput& input);
// The key that tells one base-layer pose from another, for cross-fading.
int PoseKindOf(const FigurePoseInput& input);

// Joint positions in world space; index 0 is the left side, 1 the right.
struct FigureJoints {
  float scale = 1.0f;  // height / 1.8
  Vec3 pelvis{0.0f}, chest{0.0f}, neck{0.0f}, head{0.0f};
  Quat pelvisRot{math::kIdentity}, torsoRot{math::kIdentity}, headRot{math::kIdentity};
  std::array<Vec3, 2> shoulder{}, elbow{}, hand{};
  std::array<Vec3, 2> hip{}, knee{}, ankle{}, toe{};
  std::array<Quat, 2> footRot{math::kIdentity, math::kIdentity};
};

// Sizes of a 1.8 m figure, metres.
struct FigureDims {
  static constexpr float kHipHeight = 0.93f;
  static constexpr float kHipHalfWidth = 0.095f;
  static constexpr float kThigh = 0.45f;
  static constexpr float kShin = 0.42f;
  static constexpr float kToe = 0.17f;
  static constexpr float kSpine = 0.50f;
  static constexpr float kShoulderHalfWidth = 0.19f;
  static constexpr float kUpperArm = 0.29f;
  static constexpr float kForearm = 0.27f;
  static constexpr float kNeck = 0.08f;
  static constexpr float kHeadRise = 0.12f;
  static constexpr float kHeadRadius = 0.115f;
};

// Places a figure of `height` standing at `rootPosition` facing along
// `rootRotation`'s forward, in `pose`, with the look and reach of `input`.
FigureJoints SolveFigure(const FigurePose& pose, const FigurePoseInput& input, float height,
                         const Vec3& rootPosition, const Quat& rootRotation);

}  // namespace engine
