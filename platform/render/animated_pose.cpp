/*
 * Copies animator and biped IK state, taken from the object or a parent, into a FigurePoseInput.
 * ReadAnimatedPose finds the components, then passes layers to ReadLayer and arms to ReadReach.
 * Both helpers return without writing when there is nothing to show, so `out` should arrive
 * freshly reset.
 */
#include "platform/render/animated_pose.h"

#include "platform/animation/animator.h"
#include "platform/core/gameobject.h"
#include "platform/ik/biped_ik.h"

namespace engine {
namespace {

void ReadLayer(const Animator& a, int layer, FigureLayerState& out) {
  // Mid-transition the figure already heads for the next state; the drawer
  // blends into it.
  AnimatorStateInfo s = a.IsInTransition(layer) ? a.GetNextAnimatorStateInfo(layer) : a.GetCurrentAnimatorStateInfo(layer);
  // A layer without weight stays inactive, so its state name cannot trigger a pose.
  if (!s.valid() || a.GetLayerWeight(layer) <= 0.0f) return;
  out.name = std::string(s.name);
  out.fullPath = std::string(s.fullPath);
  out.normalizedTime = s.normalizedTime;
  out.active = true;
}

void ReadReach(const IKSolverLimb& limb, FigureReach& out) {
  if (limb.target) {
    out.target = limb.target->position();
  } else if (limb.hasLastTarget) {
    out.target = limb.lastTargetPosition;  // easing back from where it was
  } else {
    return;
  }
  out.weight = limb.IKPositionWeight;
}

}  // namespace

bool ReadAnimatedPose(const GameObject& object, FigurePoseInput& out) {
  const Animator* a = object.GetComponentInParent<Animator>();
  if (!a || !a->hasController() || !a->enabled()) return false;
  static const int kSpeed = Animator::StringToHash("Speed");
  // Layer 3 is left out because nothing reads it; layers the controller lacks stay inactive.
  for (int layer : {0, 1, 2, 4})
    if (layer < a->layerCount()) ReadLayer(*a, layer, out.layers[static_cast<std::size_t>(layer)]);
  // A controller without the parameter counts as standing still.
  out.speed = a->HasParameter(kSpeed) ? a->GetFloat(kSpeed) : 0.0f;
  if (const BipedIK* ik = object.GetComponentInParent<BipedIK>(); ik && ik->enabled()) {
    const IKSolverLookAt& look = ik->solvers.lookAt;
    if (look.target) out.look = {look.target->position(), look.IKPositionWeight};
    ReadReach(ik->solvers.leftHand, out.leftHand);
    ReadReach(ik->solvers.rightHand, out.rightHand);
  }
  return true;
}

}  // namespace engine
