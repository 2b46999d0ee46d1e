/*
 * Turns animation states and a speed into the joints of a figure. PoseFromInput picks a base pose
 * from layer 0, then lays layers 1, 2 and 4 over it in that order. SolveFigure chains the pose's
 * angles into joints in the figure's own frame, settles them on the ground, moves them into the
 * world and last bends head and arms toward world-space targets. Angles are in degrees. Poses are
 * plain values and no state is kept between calls, so a caller can blend poses between the two
 * steps.
 */
#include "platform/render/figure_skeleton.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace engine {
namespace {

using D = FigureDims;
constexpr float kTwoPi = 2.0f * math::kPi;

float Mix(float a, float b, float t) { return a + (b - a) * t; }
// Clamped ease with flat ends: 0.25 gives about 0.16, and 0.5 gives 0.5.
float Smooth(float t) {
  t = math::Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

LimbAngles MixLimb(const LimbAngles& a, const LimbAngles& b, float t) {
  return {Mix(a.swing, b.swing, t), Mix(a.out, b.out, t), Mix(a.twist, b.twist, t), Mix(a.bend, b.bend, t)};
}

// 0 -> 1 over the first `in` of a move, 1 -> 0 over its last `out`.
float Envelope(float t, float in = 0.15f, float out = 0.2f) {
  t = math::Clamp01(t);
  // The smaller ramp decides, and Smooth caps it at 1 in between. With the defaults, t = 0.9 gives
  // min(6, 0.5), so the weight is 0.5. Both `in` and `out` must be above zero.
  return Smooth(std::min(t / in, (1.0f - t) / out));
}

struct Key {
  float t;
  FigurePose pose;
};

// Smooth interpolation between the key poses around `t`.
FigurePose Keyed(std::initializer_list<Key> keys, float t) {
  // Needs at least one key, with times in rising order. Outside the keys the first or last pose
  // holds. Each stretch is eased, so the motion comes to rest at every key, and two equal
  // neighbouring keys make a hold.
  const Key* prev = keys.begin();
  if (t <= prev->t) return prev->pose;
  for (const Key* k = keys.begin() + 1; k != keys.end(); ++k) {
    if (t <= k->t) return LerpPose(prev->pose, k->pose, Smooth((t - prev->t) / (k->t - prev->t)));
    prev = k;
  }
  return prev->pose;
}

// The neutral pose that other poses start from and then change. Limb values are listed as swing,
// out, twist, bend.
FigurePose Stand() {
  FigurePose p;
  p.armL = {2.0f, 9.0f, 0.0f, 12.0f};
  p.armR = {2.0f, 9.0f, 0.0f, 12.0f};
  p.legL = {0.0f, 3.0f, 0.0f, 3.0f};
  p.legR = {0.0f, 3.0f, 0.0f, 3.0f};
  return p;
}

FigurePose Idle(float t) {
  FigurePose p = Stand();
  // One breath per unit of t, and it joins up where the loop wraps.
  float breath = std::sin(t * kTwoPi);
  p.spinePitch = 1.5f * breath;
  p.armL.out += 1.5f * breath;
  p.armR.out += 1.5f * breath;
  return p;
}

// A stride cycle: `phase` in cycles, `a` the effort (0.3 walk, 1 run, 1.4 sprint).
FigurePose Run(float phase, float a, float lean) {
  FigurePose p = Stand();
  float ph = math::Repeat01(phase) * kTwoPi;
  float s = std::sin(ph), c = std::cos(ph);
  // Effort 1 swings the legs 40 degrees each way; the cap at 1.5 limits this to 53.
  float amp = 14.0f + 26.0f * std::min(a, 1.5f);
  p.legL.swing = amp * s;
  p.legR.swing = -amp * s;
  // The knee folds most while the leg swings through under the body.
  float fold = 25.0f + 60.0f * std::min(a, 1.4f);
  // The cosine is positive while the left leg moves forward, so the knee folds on the recovery and
  // stays nearly straight while the leg pushes back. At effort 1 the bend peaks at 91 degrees, at
  // phase 0. The right leg runs half a cycle later.
  p.legL.bend = 6.0f + fold * std::pow(std::max(0.0f, c), 1.5f);
  p.legR.bend = 6.0f + fold * std::pow(std::max(0.0f, -c), 1.5f);
  p.footL = 10.0f * std::max(0.0f, -s);
  p.footR = 10.0f * std::max(0.0f, s);
  p.legL.out = p.legR.out = 2.0f;
  float arm = 0.75f * amp;
  // Each arm swings against the leg on its own side.
  p.armL.swing = -arm * s;
  p.armR.swing = arm * s;
  p.armL.bend = p.armR.bend = 25.0f + 55.0f * std::min(a, 1.2f);
  p.armL.out = p.armR.out = 10.0f;
  p.bodyPitch = lean;
  p.spineYaw = 6.0f * a * s;
  // The spine turns relative to the pelvis, so these opposite yaws nearly cancel at the chest.
  p.pelvisYaw = -5.0f * a * s;
  p.spinePitch = 3.0f * a;
  return p;
}

FigurePose Strafe(float phase, float a) {
  FigurePose p = Stand();
  float ph = math::Repeat01(phase) * kTwoPi;
  float s = std::sin(ph);
  // The left leg steps out in the first half of the cycle and the right leg in the second.
  p.legL.out = 4.0f + 14.0f * a * std::max(0.0f, s);
  p.legR.out = 4.0f + 14.0f * a * std::max(0.0f, -s);
  p.legL.bend = 18.0f + 20.0f * std::max(0.0f, s);
  p.legR.bend = 18.0f + 20.0f * std::max(0.0f, -s);
  p.legL.swing = p.legR.swing = 8.0f;
  p.armL = p.armR = {10.0f, 20.0f, 0.0f, 40.0f};
  p.bodyPitch = 6.0f;
  return p;
}

FigurePose Airborne(float t) {
  FigurePose p = Stand();
  // Turns the ground correction off, or the tucked figure would be pulled down to the object's
  // origin.
  p.groundLock = 0.0f;
  p.legL = {40.0f, 5.0f, 0.0f, 70.0f};
  p.legR = {10.0f, 5.0f, 0.0f, 45.0f};
  p.armL = {30.0f, 45.0f, 0.0f, 40.0f};
  p.armR = {30.0f, 45.0f, 0.0f, 40.0f};
  p.spinePitch = 5.0f + 3.0f * std::sin(t * kTwoPi);
  return p;
}

// The right foot strikes: a long kick, or a pass with the inside of the foot.
FigurePose Kick(float t, bool pass) {
  FigurePose stand = Stand();
  // Each key starts as a copy of the stand, so any field not set below returns to neutral at that
  // key.
  FigurePose back = stand, strike = stand, follow = stand;
  if (!pass) {
    back.legR = {-45.0f, 6.0f, 0.0f, 100.0f};
    back.armL = {35.0f, 50.0f, 0.0f, 20.0f};
    back.armR = {-20.0f, 35.0f, 0.0f, 20.0f};
    back.spineYaw = 18.0f;
    back.bodyPitch = -4.0f;
    back.legL.bend = 15.0f;
    strike.legR = {30.0f, 4.0f, 0.0f, 25.0f};
    strike.armL = {20.0f, 55.0f, 0.0f, 20.0f};
    strike.armR = {-10.0f, 40.0f, 0.0f, 20.0f};
    strike.legL.bend = 12.0f;
    strike.footR = 35.0f;
    follow.legR = {80.0f, 4.0f, 0.0f, 8.0f};
    follow.armL = {-10.0f, 45.0f, 0.0f, 25.0f};
    follow.armR = {25.0f, 30.0f, 0.0f, 25.0f};
    follow.spineYaw = -14.0f;
    follow.bodyPitch = -8.0f;
    follow.footR = 30.0f;
  } else {
    back.legR = {-25.0f, 10.0f, -30.0f, 50.0f};
    back.armL = {15.0f, 25.0f, 0.0f, 20.0f};
    back.armR = {-10.0f, 22.0f, 0.0f, 20.0f};
    back.spineYaw = 8.0f;
    strike.legR = {18.0f, 12.0f, -38.0f, 12.0f};
    strike.legL.bend = 10.0f;
    strike.armL = {10.0f, 28.0f, 0.0f, 20.0f};
    follow.legR = {32.0f, 10.0f, -35.0f, 10.0f};
    follow.armL = {0.0f, 22.0f, 0.0f, 20.0f};
    follow.spineYaw = -6.0f;
  }
  // The foot meets the ball at 0.45. At t = 0.375, halfway from 0.3 to 0.45, the pose is an even
  // mix of `back` and `strike`.
  return Keyed({{0.0f, stand}, {0.3f, back}, {0.45f, strike}, {0.6f, follow}, {1.0f, stand}}, t);
}

// A slide in on the right leg.
FigurePose Slide(float t) {
  // Phase 0.25 is the stride with the left leg fully forward, so the slide grows out of a run.
  FigurePose run = Run(0.25f, 1.0f, 10.0f);
  FigurePose slide = Stand();
  slide.bodyPitch = -72.0f;
  // Leaning back swings the legs forward with the body: the sliding leg ends
  // up low in front, the other folded with its shin flat under it.
  slide.legR = {3.0f, 6.0f, 0.0f, 4.0f};
  slide.legL = {-14.0f, 10.0f, 0.0f, 150.0f};
  slide.armL = {-40.0f, 55.0f, 0.0f, 20.0f};
  slide.armR = {30.0f, 45.0f, 0.0f, 20.0f};
  slide.spinePitch = 18.0f;
  slide.headPitch = 25.0f;
  slide.footR = 20.0f;
  FigurePose rise = slide;
  rise.bodyPitch = -25.0f;
  rise.legL = {50.0f, 8.0f, 0.0f, 120.0f};
  rise.legR = {20.0f, 8.0f, 0.0f, 50.0f};
  // The repeated `slide` key holds the pose from 0.18 to 0.7.
  return Keyed({{0.0f, run}, {0.18f, slide}, {0.7f, slide}, {0.88f, rise}, {1.0f, Stand()}}, t);
}

FigurePose LieFaceDown(float t) {
  FigurePose p = Stand();
  // Tips the whole body forward about the point between the feet; the ground correction in
  // SolveFigure then settles it on its lowest part.
  p.bodyPitch = 90.0f;
  p.armL = {150.0f, 30.0f, 0.0f, 60.0f};
  p.armR = {150.0f, 30.0f, 0.0f, 60.0f};
  p.legL = {0.0f, 6.0f, 0.0f, 10.0f};
  p.legR = {0.0f, 4.0f, 0.0f, 25.0f};
  p.headPitch = -30.0f;
  p.footL = p.footR = 60.0f;
  p.spinePitch = 1.0f * std::sin(t * kTwoPi);
  return p;
}

FigurePose Fall(float t) {
  FigurePose start = Stand();
  start.bodyPitch = 10.0f;
  start.armL = start.armR = {40.0f, 30.0f, 0.0f, 30.0f};
  start.legR = {-30.0f, 4.0f, 0.0f, 60.0f};
  FigurePose mid = start;
  mid.bodyPitch = 45.0f;
  mid.armL = mid.armR = {95.0f, 25.0f, 0.0f, 25.0f};
  mid.legL = {-10.0f, 5.0f, 0.0f, 20.0f};
  mid.legR = {-25.0f, 5.0f, 0.0f, 50.0f};
  mid.headPitch = -20.0f;
  // Fall ends on the same pose that lying starts with and StandUp begins from. Change LieFaceDown
  // for all of them together, or the sequence will jump.
  return Keyed({{0.0f, start}, {0.45f, mid}, {1.0f, LieFaceDown(0.0f)}}, t);
}

FigurePose StandUp(float t) {
  FigurePose kneel = Stand();
  kneel.bodyPitch = 15.0f;
  kneel.legL = {90.0f, 6.0f, 0.0f, 110.0f};
  kneel.legR = {10.0f, 6.0f, 0.0f, 100.0f};
  kneel.armL = {60.0f, 20.0f, 0.0f, 30.0f};
  kneel.armR = {40.0f, 20.0f, 0.0f, 30.0f};
  kneel.spinePitch = 20.0f;
  FigurePose crouch = Stand();
  crouch.legL = crouch.legR = {45.0f, 6.0f, 0.0f, 75.0f};
  crouch.bodyPitch = 5.0f;
  crouch.spinePitch = 20.0f;
  crouch.armL = crouch.armR = {20.0f, 15.0f, 0.0f, 30.0f};
  return Keyed({{0.0f, LieFaceDown(0.0f)}, {0.35f, kneel}, {0.7f, crouch}, {1.0f, Stand()}}, t);
}

FigurePose PlantTurn(float t, float side) {
  FigurePose p = Run(0.25f, 0.6f, 8.0f);
  // A half sine, zero at both ends, so the turn begins and ends in the same frozen stride and
  // peaks midway. `side` is -1 for left and 1 for right.
  float w = std::sin(math::Clamp01(t) * math::kPi);
  p.bodyRoll = -side * 14.0f * w;
  p.pelvisYaw = side * 20.0f * w;
  p.legL.out += 10.0f * w;
  p.legR.out += 10.0f * w;
  p.legL.bend += 20.0f * w;
  p.legR.bend += 20.0f * w;
  p.armL.out += 20.0f * w;
  p.armR.out += 20.0f * w;
  return p;
}

FigurePose TurnOnSpot(float t) {
  // Two stride cycles per unit of t, at walking effort.
  FigurePose p = Run(t * 2.0f, 0.3f, 2.0f);
  p.spineYaw += 10.0f;
  return p;
}

FigurePose Tackle(float t) {
  FigurePose lunge = Stand();
  lunge.legR = {62.0f, 6.0f, -10.0f, 10.0f};
  lunge.legL = {-22.0f, 6.0f, 0.0f, 45.0f};
  lunge.bodyPitch = 12.0f;
  lunge.spinePitch = 10.0f;
  lunge.armL = {40.0f, 45.0f, 0.0f, 30.0f};
  lunge.armR = {-20.0f, 40.0f, 0.0f, 30.0f};
  lunge.footR = 10.0f;
  // The lunge holds from 0.3 to 0.65. The standing ends hardly show, because PoseFromInput fades
  // this move in and out.
  return Keyed({{0.0f, Stand()}, {0.3f, lunge}, {0.65f, lunge}, {1.0f, Stand()}}, t);
}

FigurePose HandAttack(float t) {
  FigurePose reach = Stand();
  reach.armR = {85.0f, 12.0f, 0.0f, 10.0f};
  reach.armL = {20.0f, 25.0f, 0.0f, 40.0f};
  reach.spineYaw = -15.0f;
  reach.spinePitch = 10.0f;
  return Keyed({{0.0f, Stand()}, {0.35f, reach}, {0.6f, reach}, {1.0f, Stand()}}, t);
}

FigurePose Hold(float t) {
  FigurePose p = Stand();
  // Two tugs per unit of t. The arms work in opposition: at the peak the left elbow bends 32
  // degrees and the right 16.
  float tug = std::sin(t * kTwoPi * 2.0f);
  p.armL = {82.0f, 12.0f, 0.0f, 24.0f + 8.0f * tug};
  p.armR = {82.0f, 12.0f, 0.0f, 24.0f - 8.0f * tug};
  p.bodyPitch = -10.0f - 3.0f * tug;
  p.legL = {16.0f, 8.0f, 0.0f, 22.0f};
  p.legR = {-14.0f, 8.0f, 0.0f, 28.0f};
  return p;
}

// A wobble added on top of the current pose.
FigurePose AddStumble(FigurePose p, float t) {
  // The weight is zero at both ends, so the wobble starts and stops without a jump. It sways three
  // times, to alternating sides. Amounts are added rather than blended, so the legs and the motion
  // beneath carry on.
  float w = Envelope(t, 0.1f, 0.35f);
  float wobble = std::sin(math::Clamp01(t) * 3.0f * math::kPi);
  p.bodyRoll += 11.0f * wobble * w;
  p.bodyPitch += 9.0f * w;
  p.spinePitch += 8.0f * w;
  p.armL.out += 45.0f * w;
  p.armR.out += 45.0f * w;
  p.armL.swing += 20.0f * w * wobble;
  p.armR.swing -= 20.0f * w * wobble;
  p.headPitch += 10.0f * w;
  return p;
}

// Values leave this file as plain ints through PoseKindOf. They must stay zero or above, since
// FigureRenderer uses -1 for no pose yet.
enum Kind {
  kIdle,
  kRun,
  kSprint,
  kStrafe,
  kAirborne,
  kLongKick,
  kShortPass,
  kSlide,
  kFall,
  kLay,
  kStandUp,
  kTurnOnSpot,
  kPlantLeft,
  kPlantRight,
};

Kind KindOf(const FigurePoseInput& in) {
  const FigureLayerState& s = in.layers[0];
  // Without a base state, speed alone chooses between running and idling.
  if (!s.active) return in.speed > 0.05f ? kRun : kIdle;
  if (s.Is("Trip.Trip")) return kFall;
  if (s.Is("Trip.Lay")) return kLay;
  if (s.Is("Trip.Stand")) return kStandUp;
  if (s.Is("Track")) return kSlide;
  if (s.Is("LongKick")) return kLongKick;
  if (s.Is("ShortPass")) return kShortPass;
  if (s.Is("Airborne")) return kAirborne;
  if (s.Is("Locomotion.TurnOnSpot")) return kTurnOnSpot;
  if (s.Is("Locomotion.PlantNTurnLeft")) return kPlantLeft;
  if (s.Is("Locomotion.PlantNTurnRight")) return kPlantRight;
  // Must come after the exact "Locomotion." tests, or turns on the spot and planted turns would be
  // taken for sprints.
  if (s.StartsWith("Locomotion.")) return kSprint;
  if (s.Contains("Strafe")) return kStrafe;
  if (s.Is("Idle")) return kIdle;
  // States not recognised above also end here and run or idle by speed.
  return in.speed > 0.05f || s.Is("WalkRun") ? kRun : kIdle;
}

}  // namespace

// Blends field by field, without clamping t or wrapping angles: 170 to -170 passes through 0. A
// field added to FigurePose needs a line here, or each blend resets it to its default. BlendParts
// and MirrorPose need the same care.
FigurePose LerpPose(const FigurePose& a, const FigurePose& b, float t) {
  FigurePose p;
  p.bodyPitch = Mix(a.bodyPitch, b.bodyPitch, t);
  p.bodyYaw = Mix(a.bodyYaw, b.bodyYaw, t);
  p.bodyRoll = Mix(a.bodyRoll, b.bodyRoll, t);
  p.bodyOffset = a.bodyOffset + (b.bodyOffset - a.bodyOffset) * t;
  p.groundLock = Mix(a.groundLock, b.groundLock, t);
  p.crouch = Mix(a.crouch, b.crouch, t);
  p.pelvisYaw = Mix(a.pelvisYaw, b.pelvisYaw, t);
  p.spinePitch = Mix(a.spinePitch, b.spinePitch, t);
  p.spineYaw = Mix(a.spineYaw, b.spineYaw, t);
  p.spineRoll = Mix(a.spineRoll, b.spineRoll, t);
  p.headPitch = Mix(a.headPitch, b.headPitch, t);
  p.headYaw = Mix(a.headYaw, b.headYaw, t);
  p.armL = MixLimb(a.armL, b.armL, t);
  p.armR = MixLimb(a.armR, b.armR, t);
  p.legL = MixLimb(a.legL, b.legL, t);
  p.legR = MixLimb(a.legR, b.legR, t);
  p.footL = Mix(a.footL, b.footL, t);
  p.footR = Mix(a.footR, b.footR, t);
  return p;
}

FigurePose BlendParts(const FigurePose& base, const FigurePose& over, float w, unsigned parts) {
  if (w <= 0.0f) return base;
  // Blends the whole pose, then copies only the chosen parts from it. Ground lock and crouch
  // belong to the body part, and each foot goes with its leg.
  FigurePose m = LerpPose(base, over, math::Clamp01(w));
  FigurePose p = base;
  if (parts & kPartBody) {
    p.bodyPitch = m.bodyPitch;
    p.bodyYaw = m.bodyYaw;
    p.bodyRoll = m.bodyRoll;
    p.bodyOffset = m.bodyOffset;
    p.groundLock = m.groundLock;
    p.crouch = m.crouch;
    p.pelvisYaw = m.pelvisYaw;
  }
  if (parts & kPartSpine) {
    p.spinePitch = m.spinePitch;
    p.spineYaw = m.spineYaw;
    p.spineRoll = m.spineRoll;
  }
  if (parts & kPartHead) {
    p.headPitch = m.headPitch;
    p.headYaw = m.headYaw;
  }
  if (parts & kPartArmL) p.armL = m.armL;
  if (parts & kPartArmR) p.armR = m.armR;
  if (parts & kPartLegL) {
    p.legL = m.legL;
    p.footL = m.footL;
  }
  if (parts & kPartLegR) {
    p.legR = m.legR;
    p.footR = m.footR;
  }
  return p;
}

FigurePose MirrorPose(const FigurePose& p) {
  FigurePose m = p;
  // Limb angles are stated per side already (out and twist turn away from the
  // body on either side): exchanging the limbs mirrors them.
  std::swap(m.armL, m.armR);
  std::swap(m.legL, m.legR);
  std::swap(m.footL, m.footR);
  // Yaw, roll and sideways offset change sign, while pitch, crouch and ground lock are the same on
  // both sides. Mirroring twice gives the pose back.
  m.bodyYaw = -p.bodyYaw;
  m.bodyRoll = -p.bodyRoll;
  m.bodyOffset.x = -p.bodyOffset.x;
  m.pelvisYaw = -p.pelvisYaw;
  m.spineYaw = -p.spineYaw;
  m.spineRoll = -p.spineRoll;
  m.headYaw = -p.headYaw;
  return m;
}

int PoseKindOf(const FigurePoseInput& input) { return KindOf(input); }

FigurePose PoseFromInput(const FigurePoseInput& in) {
  const FigureLayerState& l0 = in.layers[0];
  const float t = l0.normalizedTime;
  // Moves that play once use the clamped time and hold their last pose. Loops use the raw time: at
  // 1.3 a run is at phase 0.3, while a kick has finished.
  const float once = math::Clamp01(t);
  const float effort = std::max(0.0f, in.speed);
  FigurePose p;
  switch (KindOf(in)) {
    case kIdle: p = Idle(t); break;
    // The floor of 0.25 keeps a slow walk from shuffling in place. Speed 0.5 gives a lean of 6.5
    // degrees.
    case kRun: p = Run(t, std::max(effort, 0.25f), 2.0f + 9.0f * std::min(effort, 1.2f)); break;
    case kSprint: p = Run(t, std::max(effort, 1.35f), 16.0f); break;
    case kStrafe: p = Strafe(t, std::clamp(effort, 0.3f, 1.0f)); break;
    case kAirborne: p = Airborne(t); break;
    case kLongKick: p = Kick(once, false); break;
    case kShortPass: p = Kick(once, true); break;
    case kSlide: p = Slide(once); break;
    case kFall: p = Fall(once); break;
    case kLay: p = LieFaceDown(t); break;
    case kStandUp: p = StandUp(once); break;
    case kTurnOnSpot: p = TurnOnSpot(t); break;
    case kPlantLeft: p = PlantTurn(once, -1.0f); break;
    case kPlantRight: p = PlantTurn(once, 1.0f); break;
  }
  // Mirrored before the upper layers are added, so each of those keeps its own side.
  if (l0.mirrored) p = MirrorPose(p);
  const FigureLayerState& l1 = in.layers[1];
  auto side = [](const FigureLayerState& l, FigurePose q) { return l.mirrored ? MirrorPose(q) : q; };
  if (l1.Is("Entry")) {
    float t1 = math::Clamp01(l1.normalizedTime);
    // Leaves the head to the base pose. The envelope brings the base back as the tackle ends.
    p = BlendParts(p, side(l1, Tackle(t1)), Envelope(t1, 0.1f, 0.15f),
                   kPartBody | kPartSpine | kPartArms | kPartLegs);
  } else if (l1.Is("HandAttack")) {
    float t1 = math::Clamp01(l1.normalizedTime);
    // The legs are left out, so the figure keeps running while it reaches.
    p = BlendParts(p, side(l1, HandAttack(t1)), Envelope(t1, 0.1f, 0.15f), kPartSpine | kPartArmR | kPartArmL);
  }
  const FigureLayerState& l2 = in.layers[2];
  // Comes after layer 1 so that the wobble also shakes a tackle.
  if (l2.Is("Stumble")) p = AddStumble(p, math::Clamp01(l2.normalizedTime));
  const FigureLayerState& l4 = in.layers[4];
  if (l4.Is("HoldTug")) {
    // Fades in over the first fifth of the loop: time 0.1 gives weight 0.5. Since loops count past
    // 1, later rounds stay at full weight.
    float w = Smooth(l4.normalizedTime * 5.0f);
    p = BlendParts(p, Hold(l4.normalizedTime), w, kPartBody | kPartSpine | kPartArms | kPartLegs);
  }
  return p;
}

namespace {

// Rotations about one axis, in degrees. In a product of these, the rightmost acts on the vector
// first.
Quat Rx(float deg) { return math::AngleAxis(deg, math::kRight); }
Quat Ry(float deg) { return math::AngleAxis(deg, math::kUp); }
Quat Rz(float deg) { return math::AngleAxis(deg, math::kForward); }

const Vec3 kDown{0.0f, -1.0f, 0.0f};

// Turns the arm so that the hand reaches `goal`, elbow toward `pole`.
void ReachWithArm(const Vec3& shoulder, Vec3& elbow, Vec3& hand, const Vec3& goal, const Vec3& pole,
                  float upper, float fore) {
  Vec3 to = goal - shoulder;
  float dist = glm::length(to);
  // A goal on the shoulder gives no direction, so the arm keeps its pose.
  if (dist < 1e-4f) return;
  Vec3 dir = to / dist;
  // Keeps a triangle possible. A goal beyond reach leaves the arm almost straight, pointing at it,
  // with the hand short of the goal.
  float d = std::clamp(dist, std::fabs(upper - fore) + 1e-3f, upper + fore - 1e-3f);
  // Law of cosines: `a` is how far along the line to the goal the elbow lies, and `h` how far off
  // it. With bones of 0.3 and 0.25 and d = 0.5, `a` is 0.2775 and `h` about 0.114.
  float a = (upper * upper - fore * fore + d * d) / (2.0f * d);
  float h = std::sqrt(std::max(0.0f, upper * upper - a * a));
  // Only the part of the pole at right angles to the arm line can steer the elbow. When the pole
  // lies along that line nothing is left, and the next line picks another perpendicular.
  Vec3 bend = math::Normalized(pole - dir * glm::dot(pole, dir));
  if (glm::dot(bend, bend) < 0.5f) bend = math::Normalized(math::Cross(dir, math::kRight));
  elbow = shoulder + dir * a + bend * h;
  hand = shoulder + dir * d;
}

}  // namespace

FigureJoints SolveFigure(const FigurePose& pose, const FigurePoseInput& input, float height,
                         const Vec3& rootPosition, const Quat& rootRotation) {
  FigureJoints j;
  // The body dimensions are for a figure 1.8 tall, so a height of 0.9 halves every length. The
  // lower limit keeps the scale above zero.
  const float s = std::max(height, 0.1f) / 1.8f;
  j.scale = s;

  // In the figure's own frame, about the point between the feet.
  const Quat body = math::Euler(pose.bodyPitch, pose.bodyYaw, pose.bodyRoll);
  j.pelvisRot = body * Ry(pose.pelvisYaw);
  // Rotating the hip offset as well makes the whole body lean about the feet rather than about the
  // hips.
  j.pelvis = body * Vec3(0.0f, (D::kHipHeight - pose.crouch) * s, 0.0f);
  // Each rotation builds on its parent: body, pelvis, torso, head. A turn lower down carries
  // everything above it.
  j.torsoRot = j.pelvisRot * math::Euler(pose.spinePitch, pose.spineYaw, pose.spineRoll);
  j.chest = j.pelvis + j.torsoRot * Vec3(0.0f, D::kSpine * s, 0.0f);
  j.neck = j.chest + j.torsoRot * Vec3(0.0f, D::kNeck * s, 0.0f);
  j.headRot = j.torsoRot * math::Euler(pose.headPitch, pose.headYaw, 0.0f);
  j.head = j.neck + j.headRot * Vec3(0.0f, D::kHeadRise * s, 0.01f * s);

  const LimbAngles* arms[2] = {&pose.armL, &pose.armR};
  const LimbAngles* legs[2] = {&pose.legL, &pose.legR};
  const float feet[2] = {pose.footL, pose.footR};
  for (int i = 0; i < 2; ++i) {
    // Multiplying out and twist by the side lets equal angles on left and right give a symmetric
    // pose; MirrorPose relies on this.
    const float side = i == 0 ? -1.0f : 1.0f;
    const LimbAngles& arm = *arms[i];
    j.shoulder[i] = j.chest + j.torsoRot * Vec3(side * D::kShoulderHalfWidth * s, -0.03f * s, 0.0f);
    // At rest a limb points down, and the minus sign makes a positive swing go forward. The twist
    // acts first, about the bone itself, so it leaves the elbow in place and only changes where
    // the forearm folds.
    Quat upper = j.torsoRot * Rx(-arm.swing) * Rz(side * arm.out) * Ry(side * arm.twist);
    j.elbow[i] = j.shoulder[i] + upper * (kDown * (D::kUpperArm * s));
    Quat fore = upper * Rx(-arm.bend);
    j.hand[i] = j.elbow[i] + fore * (kDown * (D::kForearm * s));

    const LimbAngles& leg = *legs[i];
    j.hip[i] = j.pelvis + j.pelvisRot * Vec3(side * D::kHipHalfWidth * s, 0.0f, 0.0f);
    // Here the twist acts last, so unlike the arm's it carries the whole swung leg around the
    // pelvis.
    Quat thigh = j.pelvisRot * Ry(side * leg.twist) * Rx(-leg.swing) * Rz(side * leg.out);
    j.knee[i] = j.hip[i] + thigh * (kDown * (D::kThigh * s));
    // Knees fold backward and elbows forward, hence the opposite signs.
    Quat shin = thigh * Rx(leg.bend);
    j.ankle[i] = j.knee[i] + shin * (kDown * (D::kShin * s));
    j.footRot[i] = shin * Rx(feet[i]);
    j.toe[i] = j.ankle[i] + j.footRot[i] * Vec3(0.0f, -0.03f * s, D::kToe * s);
  }

  // Keep the lowest part of the body on the ground.
  float lowest = 1e9f;
  // The radius stands for the flesh around a joint, so the surface rests on the ground and not the
  // joint centre.
  auto low = [&](const Vec3& p, float r) { lowest = std::min(lowest, p.y - r * s); };
  low(j.pelvis, 0.1f);
  low(j.chest, 0.12f);
  low(j.head, D::kHeadRadius);
  for (int i = 0; i < 2; ++i) {
    low(j.ankle[i], 0.06f);
    low(j.toe[i], 0.03f);
    low(j.knee[i], 0.06f);
    low(j.elbow[i], 0.045f);
    low(j.hand[i], 0.045f);
  }
  // With a lock of 1 the lowest point lands at height 0: a lowest of 0.08 moves the body down by
  // 0.08, and -0.05 lifts it. The body offset is added on top, so it can still raise the figure
  // off the ground.
  Vec3 shift = pose.bodyOffset * s + Vec3(0.0f, -lowest * pose.groundLock, 0.0f);

  // Into the world.
  auto place = [&](Vec3& p) { p = rootPosition + rootRotation * (p + shift); };
  for (Vec3* p : {&j.pelvis, &j.chest, &j.neck, &j.head}) place(*p);
  for (int i = 0; i < 2; ++i)
    for (Vec3* p : {&j.shoulder[i], &j.elbow[i], &j.hand[i], &j.hip[i], &j.knee[i], &j.ankle[i], &j.toe[i]})
      place(*p);
  // Rotations take only the root's turn, since the shift does not affect them.
  j.pelvisRot = rootRotation * j.pelvisRot;
  j.torsoRot = rootRotation * j.torsoRot;
  j.headRot = rootRotation * j.headRot;
  for (auto& q : j.footRot) q = rootRotation * q;

  // Head turned toward the look target, within what a neck allows.
  if (input.look.weight > 0.0f) {
    // The target is in world space, so this has to follow the placing above. The direction is
    // taken relative to the torso because the neck limits are too.
    Vec3 dir = glm::inverse(j.torsoRot) * (input.look.target - j.neck);
    if (glm::dot(dir, dir) > 1e-6f) {
      // A target 150 degrees to the side turns the head only 70. Pitch is negative when looking
      // up, hence the minus on y.
      float yaw = std::clamp(std::atan2(dir.x, dir.z) * math::kRad2Deg, -70.0f, 70.0f);
      float pitch = std::clamp(std::atan2(-dir.y, std::hypot(dir.x, dir.z)) * math::kRad2Deg, -35.0f, 35.0f);
      float w = math::Clamp01(input.look.weight);
      // The weight mixes the pose's own head angles with the look: from 0 toward a target at 40
      // degrees, weight 0.5 gives 20.
      j.headRot = j.torsoRot * math::Euler(Mix(pose.headPitch, pitch, w), Mix(pose.headYaw, yaw, w), 0.0f);
      // The head sits above the neck along its own rotation, so it has to be placed again.
      j.head = j.neck + j.headRot * Vec3(0.0f, D::kHeadRise * s, 0.01f * s);
    }
  }

  // Hands reaching for their targets.
  const FigureReach* reach[2] = {&input.leftHand, &input.rightHand};
  for (int i = 0; i < 2; ++i) {
    float w = math::Clamp01(reach[i]->weight);
    if (w <= 0.0f) continue;
    const float side = i == 0 ? -1.0f : 1.0f;
    // The goal slides from the posed hand to the target, so a rising weight eases the arm across;
    // at 0.5 it is midway.
    Vec3 goal = j.hand[i] + (reach[i]->target - j.hand[i]) * w;
    // Points the elbow down, outward and slightly back, relative to the torso.
    Vec3 pole = j.torsoRot * math::Normalized(Vec3(side * 0.5f, -1.0f, -0.4f));
    // Uses the same scaled bone lengths as the arm chain above, so upper arm and forearm keep
    // their size.
    ReachWithArm(j.shoulder[i], j.elbow[i], j.hand[i], goal, pole, D::kUpperArm * s, D::kForearm * s);
  }
  return j;
}

}  // namespace engine
