#pragma once
// An animation clip: keyed rotations (and offsets) of a skeleton's bones, a
// root-motion curve (the body's path over the ground and its heading),
// events at normalized times that call named entry points, a length and a
// loop flag. Times in the file are normalized (0 the start, 1 the end of one
// play), so a clip keeps its shape when its length changes. The format is
// described in assets/animation/FORMAT.md.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/pose.h"
#include "platform/animation/skeleton.h"
#include "platform/assets/asset_database.h"

namespace engine {

template <class T>
class TypeBuilder;

struct AnimationEvent {
  float time = 0.0f;     // normalized, 0..1
  std::string function;  // entry point called on the object's components
  std::string argument;  // handed to entry points that take a string
};

// A move of the body over a span of a clip, in the body's frame at the start
// of the span: metres, and degrees of turn (positive toward the right).
struct RootDelta {
  Vec3 position{0.0f};
  float yaw = 0.0f;
};
// `first`, then `then` from where `first` left the body.
RootDelta Compose(const RootDelta& first, const RootDelta& then);

// What a clip does to the body per second of its play, or over one play.
enum class ClipMeasure {
  Forward,   // metres per second along the body's forward (the mean over a play)
  Right,     // metres per second along the body's right
  TurnRate,  // degrees per second
  Turn,      // degrees over one play
};

class AnimationClip : public DataAsset {
 public:
  static constexpr const char* kTypeName = "AnimationClip";

  struct Track {
    int bone = -1;
    std::vector<float> times;     // normalized, increasing
    std::vector<Quat> rotations;  // empty, or one per time
    std::vector<Vec3> positions;  // empty, or one per time
  };
  struct RootCurve {
    std::vector<float> times;
    std::vector<Vec3> positions;  // in the clip's start frame
    std::vector<float> headings;  // degrees, unwrapped
  };

  float length = 1.0f;  // seconds at playback speed 1
  bool loop = false;

  const std::shared_ptr<Skeleton>& skeleton() const { return skeleton_; }
  const std::vector<Track>& tracks() const { return tracks_; }
  const RootCurve& root() const { return root_; }
  const std::vector<AnimationEvent>& events() const { return events_; }
  bool movesRoot() const { return movesRoot_; }

  // The root's place at clip time t (0..1, held beyond).
  Vec3 RootPosition(float t) const;
  float RootHeading(float t) const;
  // The body's move from normalized play time `from` to `to` (a loop counts
  // on past 1, every play from where the last one ended; a one-shot holds its
  // ends), mirrored across the body's forward when asked.
  RootDelta RootMotion(double from, double to, bool mirror = false) const;
  float Measure(ClipMeasure m) const { return measures_[static_cast<std::size_t>(m)]; }

  // Adds the clip's pose at normalized play time `time`, scaled by `weight`,
  // to `acc` (bones the clip keys only). Additive: the change from the
  // clip's first key instead of the pose itself.
  void Sample(double time, bool mirror, float weight, PoseAccumulator& acc, bool additive = false) const;

  // A clip written inside another file (a controller's state): the same
  // keys as a clip file, read at the context's position.
  static std::shared_ptr<AnimationClip> ReadInline(const Json& j, LoadContext& ctx);
  static std::shared_ptr<AnimationClip> FromJson(const Json& j, const std::string& file);
  static void Reflect(TypeBuilder<AnimationClip>& b);
  void AfterLoad(LoadContext& ctx) override;

 private:
  friend class AnimationClipReader;
  double PlayTime(double t) const;
  RootDelta Span(float a, float b) const;

  std::shared_ptr<Skeleton> skeleton_;
  std::vector<float> times_;  // shared key times of the file
  Json bones_, rootJson_;     // read once every field is known
  std::vector<Track> tracks_;
  RootCurve root_;
  std::vector<AnimationEvent> events_;
  bool movesRoot_ = false;
  std::array<float, 4> measures_{};
};

}  // namespace engine
