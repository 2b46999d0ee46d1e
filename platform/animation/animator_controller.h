#pragma once
// An animator controller: the data asset behind every Animator. Parameters
// (float, bool, trigger) addressed by name hash, numbered layers (each with a
// weight, a bone mask and a way of blending), each a state machine of states
// (with sub-state machines giving full paths such as "Fall.Land"),
// transitions with conditions, exit time and blend duration, and the motion
// each state plays: a clip or a blend tree of clips.
//
// The file format is described in assets/animation/FORMAT.md. The asset is
// shared and read-only once loaded; all playback state lives in the Animator.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/motion.h"
#include "platform/assets/asset_database.h"
#include "platform/core/math.h"

namespace engine {

template <class T>
class TypeBuilder;
class LoadContext;

// The stable integer hash of a parameter or state name (32-bit FNV-1a).
int AnimatorStringToHash(std::string_view name);

enum class AnimatorControllerParameterType { Float, Bool, Trigger };

// Name of a parameter kind as written in files ("float", "bool", "trigger").
std::string_view ParameterTypeName(AnimatorControllerParameterType type);

struct AnimatorControllerParameter {
  std::string name;
  int nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  bool defaultBool = false;
};

struct AnimatorCondition {
  enum class Mode {
    Greater,  // float above threshold
    Less,     // float below threshold
    If,       // bool true, or trigger armed
    IfNot,    // bool false
  };
  Mode mode = Mode::If;
  int parameter = -1;  // index into the controller's parameters
  float threshold = 0.0f;
};

struct AnimatorTransition {
  int destination = -1;  // state index in the layer
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0.0f;             // normalized time of the source state
  float duration = 0.0f;             // blend, seconds
  float offset = 0.0f;               // normalized time the destination starts at
  bool canTransitionToSelf = false;  // any-state transitions only
  std::vector<int> notFrom;          // any-state transitions: states they never leave
};

struct AnimatorState {
  std::string name;      // short name ("Land")
  std::string fullPath;  // with its sub-state machines ("Fall.Land")
  int nameHash = 0;
  int fullPathHash = 0;
  float speed = 1.0f;
  int speedParameter = -1;                      // float parameter multiplying the speed, or -1
  Motion motion;                                // empty: a state that plays nothing (1 s, no motion, no events)
  std::vector<AnimatorTransition> transitions;  // in priority order
};

struct AnimatorControllerLayer {
  enum class Blending {
    Override,  // the layer's pose replaces the pose below, by weight
    Additive,  // the layer's clips add their change from their first key
  };
  std::string name;
  float defaultWeight = 1.0f;
  Blending blending = Blending::Override;
  // Bones (with everything below them) the layer poses; empty: all. The
  // weight per bone of the controller's skeleton once resolved.
  std::vector<std::string> maskBones;
  std::vector<float> mask;
  int defaultState = -1;  // -1 only for a layer without states
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;  // tried before the state's own

  // Index of the state with this full path, or -1.
  int FindState(std::string_view fullPath) const;
};

class AnimatorController : public DataAsset {
 public:
  static constexpr const char* kTypeName = "AnimatorController";

  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorControllerLayer>& layers() const { return layers_; }
  // The skeleton its clips pose (the file's, else its clips'); null when no
  // clip keys a bone.
  const std::shared_ptr<Skeleton>& skeleton() const { return skeleton_; }

  // Index of the parameter with this name hash (or name), or -1.
  int FindParameter(int nameHash) const {
    if (slots_.empty()) return -1;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t k = SlotOf(nameHash) & mask;; k = (k + 1) & mask) {
      const int i = slots_[k] - 1;
      if (i < 0) return -1;
      if (hashes_[static_cast<std::size_t>(i)] == nameHash) return i;
    }
  }
  int FindParameter(std::string_view name) const;

  // Parses a controller from JSON already in memory (tests, tools); throws
  // LoadError naming `file` and every problem.
  static std::shared_ptr<AnimatorController> FromJson(const Json& j, const std::string& file);

  static void Reflect(TypeBuilder<AnimatorController>& b);

 private:
  friend class AnimatorControllerReader;
  static std::size_t SlotOf(int nameHash) { return static_cast<std::uint32_t>(nameHash) * 2654435769u >> 16; }
  // Fills slots_ from hashes_ (the reader calls it once the parameters are in).
  void IndexParameters();
  std::vector<AnimatorControllerParameter> parameters_;
  std::vector<int> hashes_;  // parallel to parameters_
  // Open addressing over hashes_: index + 1, 0 for empty; at most half full,
  // so a look-up ends within a probe or two (the players ask every frame).
  std::vector<int> slots_;
  std::vector<AnimatorControllerLayer> layers_;
  std::shared_ptr<Skeleton> skeleton_;
};

}  // namespace engine
