// The animator's pose: made only when someone draws the skeleton, so that a
// headless match pays for root motion and events alone.
#include "platform/animation/animator.h"

namespace engine {

const std::shared_ptr<Skeleton>& Animator::skeleton() const {
  static const std::shared_ptr<Skeleton> none;
  return controller_ ? controller_->skeleton() : none;
}

void Animator::AddPose(int layer, const Playback& p, float weight, bool additive, PoseAccumulator& acc) const {
  if (p.state < 0 || weight <= 0.0f) return;
  const Motion& m =
      controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(p.state)].motion;
  for (std::size_t i = 0; i < p.weights.size(); ++i)
    m.leaves[i].clip->Sample(p.time, m.leaves[i].mirror, weight * p.weights[i], acc, additive);
}

bool Animator::EvaluatePose(SkeletonPose& out) const {
  const std::shared_ptr<Skeleton>& sk = skeleton();
  if (!sk) return false;
  const int bones = sk->boneCount();
  out.Reset(*sk);
  PoseAccumulator acc;
  for (int l = 0; l < layerCount(); ++l) {
    const LayerPlayback& lp = layers_[static_cast<std::size_t>(l)];
    const AnimatorControllerLayer& L = controller_->layers()[static_cast<std::size_t>(l)];
    const float layerWeight = l == 0 ? 1.0f : lp.weight;
    if (layerWeight <= 0.0f || lp.current.state < 0) continue;
    const bool additive = l > 0 && L.blending == AnimatorControllerLayer::Blending::Additive;
    acc.Clear(bones);
    // Mid-blend the two states share the layer; an empty state adds nothing,
    // so a layer fades in and out of its moves.
    const float w = lp.inTransition ? math::Clamp01(lp.progress) : 0.0f;
    AddPose(l, lp.current, 1.0f - w, additive, acc);
    if (lp.inTransition) AddPose(l, lp.next, w, additive, acc);
    for (int b = 0; b < bones; ++b) {
      const auto i = static_cast<std::size_t>(b);
      const float k = layerWeight * (L.mask.empty() ? 1.0f : L.mask[i]);
      const float kr = std::min(acc.rotationWeight(b), 1.0f) * k;
      const float kp = std::min(acc.positionWeight(b), 1.0f) * k;
      if (additive) {
        if (kr > 0.0f) out.rotations[i] = out.rotations[i] * math::Nlerp(math::kIdentity, acc.Rotation(b), kr);
        if (kp > 0.0f) out.positions[i] += acc.Position(b, Vec3(0.0f)) * kp;
      } else {
        if (kr > 0.0f) out.rotations[i] = math::Nlerp(out.rotations[i], acc.Rotation(b), kr);
        if (kp > 0.0f) out.positions[i] = math::Lerp(out.positions[i], acc.Position(b, out.positions[i]), kp);
      }
    }
  }
  return true;
}

}  // namespace engine
