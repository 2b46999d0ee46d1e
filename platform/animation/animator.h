#pragma once
// The Animator component: plays an animator controller on its object. Each
// animation step (frame phase 6) it runs every layer's state machine, weighs
// the clips of each playing state, raises the clip events it crossed as
// messages to the object's components, and takes the frame's root motion from
// the clips' root curves, which it hands to the components that take it over
// (OnAnimatorMove) or else applies to the transform itself. Poses are made
// only when asked for (EvaluatePose), by whoever draws the skeleton.
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/pose.h"
#include "platform/core/component.h"

namespace engine {

template <class T>
class TypeBuilder;

// What a layer is playing. The names point into the controller asset and stay
// valid while the animator keeps that controller.
struct AnimatorStateInfo {
  std::string_view name;      // short name, "Land"
  std::string_view fullPath;  // "Fall.Land"
  int shortNameHash = 0;
  int fullPathHash = 0;
  float normalizedTime = 0.0f;  // 0 at the start, 1 at the end of one play; keeps growing
  float length = 0.0f;          // seconds of one play at speed 1 (of its clips as weighted now)
  float speed = 0.0f;           // effective playback speed of the state
  bool loop = false;

  // True for the state's short name or its full path; false for an empty info.
  bool IsName(std::string_view n) const { return !n.empty() && (n == name || n == fullPath); }
  bool valid() const { return !fullPath.empty(); }
};

struct AnimatorTransitionInfo {
  float normalizedTime = 0.0f;  // progress of the blend, 0..1
  float duration = 0.0f;        // seconds
  bool valid = false;
};

class Animator : public Component {
 public:
  // Stable hash of a parameter or state name; compute once and keep the id.
  static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

  // ---- controller ----------------------------------------------------------
  const std::string& controllerPath() const { return controllerPath_; }
  // Loads the controller asset at `path` (under the asset folder) and starts it
  // from its default states; false, with the error logged and nothing changed,
  // when it is broken.
  bool SetController(const std::string& path);
  // Plays this controller from its default states (null: none).
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& runtimeController() const { return controller_; }
  bool hasController() const { return controller_ != nullptr; }

  // ---- parameters (unknown ids and wrong kinds are ignored) ----------------
  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  // Moves the value toward `value` by an exponential filter of time constant
  // `dampTime` over `deltaTime`; dampTime 0 sets it at once.
  void SetFloat(int id, float value, float dampTime, float deltaTime);
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    SetFloat(StringToHash(name), value, dampTime, deltaTime);
  }
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  void SetBool(int id, bool value);
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  bool GetBool(int id) const;
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  // A trigger stays armed until a transition that tests it fires, or it is reset.
  void SetTrigger(int id);
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  bool GetTrigger(int id) const;
  bool GetTrigger(std::string_view name) const { return GetTrigger(StringToHash(name)); }
  bool HasParameter(int id) const;

  // ---- layers and states (unknown layers answer empty / false) -------------
  int layerCount() const { return static_cast<int>(layers_.size()); }
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // GetCurrentAnimatorStateInfo(layer).IsName(n) for any of `names`, without
  // building the info: the players ask it many times a frame.
  bool CurrentStateIsAny(int layer, std::initializer_list<std::string_view> names) const;
  // The current state's place in its layer (-1: none). With playbackId(),
  // new for every controller played (no two animators share one), it names
  // the state for a caller that keeps answers about it from frame to frame.
  int CurrentStateIndex(int layer) const {
    return layer < 0 || layer >= layerCount() ? -1 : layers_[static_cast<std::size_t>(layer)].current.state;
  }
  std::uint64_t playbackId() const { return playbackId_; }
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
  bool IsInTransition(int layer) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);
  // Jumps to a state (full path) at once, dropping any blend; false when unknown.
  bool Play(std::string_view fullPath, int layer = 0, float normalizedTime = 0.0f);

  // ---- playback and root motion --------------------------------------------
  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = s < 0.0f ? 0.0f : s; }
  bool applyRootMotion() const { return applyRootMotion_; }
  void setApplyRootMotion(bool on) { applyRootMotion_ = on; }
  // This frame's root motion in world space: the object's pose at the step plus
  // the motion of layer 0 (or of an upper layer whose state moves the body).
  const Vec3& deltaPosition() const { return deltaPosition_; }
  const Quat& deltaRotation() const { return deltaRotation_; }
  Vec3 velocity() const;
  const Vec3& rootPosition() const { return rootPosition_; }
  void setRootPosition(const Vec3& p) { rootPosition_ = p; }
  const Quat& rootRotation() const { return rootRotation_; }
  void setRootRotation(const Quat& q) { rootRotation_ = q; }

  // One animation step of `dt` scaled seconds (the animation system calls it;
  // dt 0 does nothing at all).
  void Step(float dt);

  // ---- poses ---------------------------------------------------------------
  // The controller's skeleton as every layer plays now: each layer's states
  // (blended while it changes state) laid over the layers below by its
  // weight and mask. False, with `out` untouched, without a skeleton.
  bool EvaluatePose(SkeletonPose& out) const;
  const std::shared_ptr<Skeleton>& skeleton() const;

  static void Reflect(TypeBuilder<Animator>& b);

 private:
  struct Playback {
    int state = -1;
    double time = 0.0;           // normalized; double so that long-running loops keep their precision
    bool fresh = true;           // not advanced yet: events at the start time are still due
    std::vector<Vec2> inputs;    // per motion node: its parameters as the blend sees them
    std::vector<float> weights;  // per clip of the state
    int dominant = -1;           // the clip whose events are raised
    float length = 1.0f;         // seconds of one play with these weights
    RootDelta step;              // this step's motion, body frame
  };
  struct LayerPlayback {
    Playback current, next;
    bool inTransition = false;
    float progress = 0.0f;
    float duration = 0.0f;
    float weight = 1.0f;
  };
  struct PendingEvent {
    const AnimationEvent* event;
  };

  void ResetPlayback();
  Playback Enter(int layer, int state, float offset) const;
  void Weigh(const Motion& m, Playback& p) const;
  void AddPose(int layer, const Playback& p, float weight, bool additive, PoseAccumulator& acc) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  void StartTransition(int layer, const AnimatorTransition& t);
  void EvaluateTransitions(int layer);
  float StateSpeed(const AnimatorState& s) const;
  void Advance(int layer, Playback& p, float dt, std::vector<PendingEvent>& events);
  void DeliverRootMotion(const Vec3& move, float yaw);
  const AnimatorState* StateOf(int layer, const Playback& p) const;
  AnimatorStateInfo InfoOf(int layer, const Playback& p) const;
  int Index(int id) const { return controller_ ? controller_->FindParameter(id) : -1; }

  std::string controllerPath_;
  std::shared_ptr<const AnimatorController> controller_;
  float speed_ = 1.0f;
  bool applyRootMotion_ = true;
  std::vector<float> values_;  // per parameter: the float, or 0/1
  std::vector<LayerPlayback> layers_;
  Vec3 deltaPosition_{0.0f};
  Quat deltaRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 rootPosition_{0.0f};
  Quat rootRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float lastDt_ = 0.0f;
  std::uint64_t playbackId_ = 0;
  // Unique in the process (engines on several threads draw from it).
  inline static std::atomic<std::uint64_t> nextPlaybackId_{0};
};

// The state queries below are asked many times a frame by every player, so
// they are inline.

inline float Animator::GetFloat(int id) const {
  int i = Index(id);
  return i < 0 || controller_->parameters()[i].type != AnimatorControllerParameterType::Float ? 0.0f : values_[i];
}

inline bool Animator::GetBool(int id) const {
  int i = Index(id);
  return i >= 0 && controller_->parameters()[i].type != AnimatorControllerParameterType::Float && values_[i] != 0.0f;
}

inline const AnimatorState* Animator::StateOf(int layer, const Playback& p) const {
  if (!controller_ || p.state < 0) return nullptr;
  return &controller_->layers()[layer].states[p.state];
}

inline float Animator::StateSpeed(const AnimatorState& s) const {
  float v = speed_ * s.speed;
  if (s.speedParameter >= 0) v *= values_[s.speedParameter];
  return v > 0.0f ? v : 0.0f;
}

inline AnimatorStateInfo Animator::InfoOf(int layer, const Playback& p) const {
  AnimatorStateInfo info;
  const AnimatorState* s = StateOf(layer, p);
  if (!s) return info;
  info.name = s->name;
  info.fullPath = s->fullPath;
  info.shortNameHash = s->nameHash;
  info.fullPathHash = s->fullPathHash;
  info.normalizedTime = static_cast<float>(p.time);
  info.length = p.length;
  info.speed = StateSpeed(*s);
  info.loop = p.dominant >= 0 && s->motion.leaves[static_cast<std::size_t>(p.dominant)].clip->loop;
  return info;
}

inline bool Animator::CurrentStateIsAny(int layer, std::initializer_list<std::string_view> names) const {
  if (layer < 0 || layer >= layerCount()) return false;
  const AnimatorState* s = StateOf(layer, layers_[layer].current);
  if (!s) return false;
  for (std::string_view n : names)
    if (!n.empty() && (n == s->name || n == s->fullPath)) return true;
  return false;
}

inline AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return InfoOf(layer, layers_[layer].current);
}

}  // namespace engine
