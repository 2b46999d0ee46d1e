#pragma once
// An animator controller: the data asset behind every Animator. Parameters
// (float, bool, trigger) addressed by name hash, numbered layers, each a state
// machine of states (with sub-state machines giving full paths such as
// "Fall.Land"), transitions with conditions, exit time and blend duration, and
// clips with a length, a loop flag, a root-motion model and events that call
// named entry points on the animated object.
//
// The file format is described in assets/animation/FORMAT.md. The asset is
// shared and read-only once loaded; all playback state lives in the Animator.
#include <string>
#include <string_view>
#include <vector>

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

// One axis of a parameter-driven motion: clamp(value * scale, min, max).
struct RootMotionAxis {
  int parameter = -1;  // none: the axis gives 0
  float scale = 1.0f;
  float min = -1e30f;
  float max = 1e30f;
};

struct RootMotion {
  enum class Model {
    None,   // the clip does not move the body
    Drive,  // velocities from parameters (locomotion)
    Lunge,  // a fixed displacement and turn over a window of the clip
  };
  Model model = Model::None;
  // Drive: metres per second along the body's right and forward, degrees per
  // second about up; `maxSpeed` > 0 caps the planar speed.
  RootMotionAxis forward, right, turn;
  float maxSpeed = 0.0f;
  // Lunge: total displacement (body frame, metres) and turn (degrees) spread
  // evenly over the normalized window [windowStart, windowEnd] of the clip.
  Vec3 move{0.0f};
  float turnDegrees = 0.0f;
  // When it names a parameter, the lunge's turn is this axis's value as the
  // state is entered instead of turnDegrees (a turn as wide as asked for).
  RootMotionAxis turnBy;
  float windowStart = 0.0f;
  float windowEnd = 1.0f;
  // A float parameter whose sign, when the state is entered, mirrors the
  // lunge (negative: turn and sideways move reversed); -1 for none.
  int mirrorBy = -1;
};

struct AnimationEvent {
  float time = 0.0f;      // normalized, 0..1
  std::string function;   // entry point called on the object's components
  std::string argument;   // handed to entry points that take a string
};

struct AnimationClip {
  float length = 1.0f;  // seconds at playback speed 1
  bool loop = false;
  RootMotion motion;
  std::vector<AnimationEvent> events;  // sorted by time
};

struct AnimatorTransition {
  int destination = -1;  // state index in the layer
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0.0f;   // normalized time of the source state
  float duration = 0.0f;   // blend, seconds
  float offset = 0.0f;     // normalized time the destination starts at
  bool canTransitionToSelf = false;  // any-state transitions only
  std::vector<int> notFrom;          // any-state transitions: states they never leave
};

struct AnimatorState {
  std::string name;      // short name ("Land")
  std::string fullPath;  // with its sub-state machines ("Fall.Land")
  int nameHash = 0;
  int fullPathHash = 0;
  float speed = 1.0f;
  int speedParameter = -1;  // float parameter multiplying the speed, or -1
  AnimationClip clip;
  std::vector<AnimatorTransition> transitions;  // in priority order
};

struct AnimatorControllerLayer {
  std::string name;
  float defaultWeight = 1.0f;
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

  // Index of the parameter with this name hash (or name), or -1.
  int FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < hashes_.size(); ++i)
      if (hashes_[i] == nameHash) return static_cast<int>(i);
    return -1;
  }
  int FindParameter(std::string_view name) const;

  // Parses a controller from JSON already in memory (tests, tools); throws
  // LoadError naming `file` and every problem.
  static std::shared_ptr<AnimatorController> FromJson(const Json& j, const std::string& file);

  static void Reflect(TypeBuilder<AnimatorController>& b);

 private:
  friend class AnimatorControllerReader;
  std::vector<AnimatorControllerParameter> parameters_;
  std::vector<int> hashes_;  // parallel to parameters_, scanned for look-ups
  std::vector<AnimatorControllerLayer> layers_;
};

}  // namespace engine
