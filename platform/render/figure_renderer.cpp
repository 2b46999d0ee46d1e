/*
 * Poses a figure once per drawn frame. UpdatePose takes its input from the first source that
 * answers, turns it into a target pose, fades when the kind of pose changes, and solves the
 * joints. PoseFromMotion, the last source, estimates speed and stride from how far the object
 * moved.
 */
#include "platform/render/figure_renderer.h"

#include "platform/render/animated_pose.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/reflect.h"
#include "platform/core/gameobject.h"

namespace engine {
namespace {
constexpr float kRunSpeed = 5.5f;   // metres a second at speed 1
constexpr float kFadeTime = 0.15f;  // seconds to blend into a new state's pose
}  // namespace

void FigureRenderer::PoseFromMotion(float dt) {
  Vec3 p = transform().position();
  // On the first frame the distance is zero, so the spawn position does not count as a leap.
  if (!tracked_) {
    tracked_ = true;
    lastPosition_ = p;
  }
  Vec3 d = p - lastPosition_;
  d.y = 0.0f;
  lastPosition_ = p;
  float dist = glm::length(d);
  if (dt > 0.0f) {
    // Teleports (a reset to the start position) are not running.
    float v = dist / dt < 15.0f ? dist / dt : 0.0f;
    // Smoothing that does not depend on frame rate: after 0.12 seconds speed_ has covered about
    // 63% of the gap.
    float k = 1.0f - std::exp(-dt / 0.12f);
    speed_ += (v - speed_) * k;
    // A stride cycle (two steps) grows with speed.
    float cycle = std::clamp(1.6f + 0.42f * speed_, 1.6f, 4.2f);
    // At 5.5 metres a second a cycle is 3.91 metres long, so the feet keep pace with the ground.
    // At rest the phase creeps on by time, which drives the idle breathing.
    phase_ += v > 0.0f ? dist / cycle : dt * 0.25f;
  }
  input_ = FigurePoseInput{};
  FigureLayerState& base = input_.layers[0];
  base.active = true;
  base.name = base.fullPath = speed_ > 0.3f ? "WalkRun" : "Idle";
  base.normalizedTime = phase_;
  input_.speed = speed_ / kRunSpeed;
}

const FigureJoints& FigureRenderer::UpdatePose(float dt) {
  const FigurePoseReader& reader = GetFigurePoseReader();
  input_ = FigurePoseInput{};
  // The installed reader first, then the object's animator, else its motion.
  bool posed = reader && reader(*gameObject(), input_);
  if (!posed) {
    // A reader that declined may have written part of the input already.
    input_ = FigurePoseInput{};
    posed = ReadAnimatedPose(*gameObject(), input_);
  }
  if (!posed) PoseFromMotion(dt);

  FigurePose target = PoseFromInput(input_);
  int kind = PoseKindOf(input_);
  if (kind != kind_) {
    // The first pose appears at once, as there is nothing to fade from. Later fades start from the
    // pose on show, so a change in mid-fade does not jump.
    if (kind_ >= 0) {
      from_ = shown_;
      fade_ = 0.0f;
    }
    kind_ = kind;
  }
  if (fade_ < 1.0f) {
    fade_ = std::min(1.0f, fade_ + dt / kFadeTime);
    float w = fade_ * fade_ * (3.0f - 2.0f * fade_);
    shown_ = LerpPose(from_, target, w);
  } else {
    shown_ = target;
  }
  const Transform& t = transform();
  // Look and hand targets come straight from input_ and are not part of the fade.
  joints_ = SolveFigure(shown_, input_, height, t.position(), t.rotation());
  return joints_;
}

void FigureRenderer::Reflect(TypeBuilder<FigureRenderer>& b) {
  b.Base<Renderer>()
      .Field("height", &FigureRenderer::height)
      .Field("shirtColor", &FigureRenderer::shirtColor)
      .Field("shortsColor", &FigureRenderer::shortsColor)
      .Field("socksColor", &FigureRenderer::socksColor)
      .Field("skinColor", &FigureRenderer::skinColor)
      .Field("hairColor", &FigureRenderer::hairColor)
      .Field("bootsColor", &FigureRenderer::bootsColor)
      .Field("numberColor", &FigureRenderer::numberColor)
      .Field("number", &FigureRenderer::number);
}

}  // namespace engine
