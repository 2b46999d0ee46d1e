#pragma once
// The sounds of a match: a thump whenever the ball is struck (louder the
// harder), the referee's whistle at kick-off, at every restart after a goal
// and at full time, and the crowd's cheer at a goal. The crowd's murmur is a
// looping source of its own in the scene.
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
class AudioSource;
}  // namespace engine

namespace football {

class MatchClock;

class MatchSounds : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> source;
  std::shared_ptr<engine::AudioClip> kick;
  std::shared_ptr<engine::AudioClip> whistle;
  std::shared_ptr<engine::AudioClip> fullTimeWhistle;
  std::shared_ptr<engine::AudioClip> cheer;
  engine::Ref<MatchClock> clock;
  // A change of the ball's speed (m/s) within one frame that counts as a strike.
  float kickThreshold = 3.0f;
  // The change that plays the thump at full volume.
  float loudKick = 18.0f;

  void Start() override;
  void Update() override;

  // How many sounds of each kind it has started (reports and tests).
  int kicksPlayed() const { return kicks_; }
  int whistlesPlayed() const { return whistles_; }
  int cheersPlayed() const { return cheers_; }

  static void Reflect(engine::TypeBuilder<MatchSounds>& b);

 private:
  void Play(const std::shared_ptr<engine::AudioClip>& clip, float volume, int& counter);
  engine::Vec3 lastVelocity_{0.0f};
  int lastGoals_ = 0;
  bool frozen_ = false;
  bool fullTime_ = false;
  bool lastFrozenByGoal_ = false;
  int kicks_ = 0;
  int whistles_ = 0;
  int cheers_ = 0;
};

}  // namespace football
