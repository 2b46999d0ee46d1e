/*
 * Turns the match's state into sounds by comparing it with the frame before: the score, the clock,
 * the time scale and the ball's velocity. Start sets the score to compare with and blows the first
 * whistle; Update looks for changes, and every sound goes through Play.
 */
#include "ui/match_sounds.h"

#include <algorithm>

#include "ball/ball_controller.h"
#include "match/match_clock.h"
#include "platform/assets/reflect.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"

namespace football {

void MatchSounds::Play(const std::shared_ptr<engine::AudioClip>& clip, float volume, int& counter) {
  // Counts the event even without a source or clip, so the counters do not depend on the sounds
  // being there.
  ++counter;
  if (source && clip) source->PlayOneShot(clip, volume);
}

void MatchSounds::Start() {
  // Goals already on the score must not set off a cheer in the first Update.
  lastGoals_ = BallController::ScoreA + BallController::ScoreB;
  Play(whistle, 1.0f, whistles_);
}

void MatchSounds::Update() {
  const int goals = BallController::ScoreA + BallController::ScoreB;
  if (goals != lastGoals_) {
    lastGoals_ = goals;
    Play(cheer, 1.0f, cheers_);
  }
  if (clock && clock->finished() && !fullTime_) {
    fullTime_ = true;
    Play(fullTimeWhistle ? fullTimeWhistle : whistle, 1.0f, whistles_);
  }
  // Play starting again after a goal (not after a pause) gets the whistle.
  const bool frozen = engine::Time::timeScale() == 0.0f;
  BallController* ball = BallController::instance.get();
  const bool goalPicture = ball && ball->Pasueimage2 && ball->Pasueimage2->activeSelf();
  if (frozen_ && !frozen && !fullTime_ && lastFrozenByGoal_) Play(whistle, 0.8f, whistles_);
  // Remembers, for as long as play stands still, whether the goal picture was seen. The whistle
  // check above reads this first, as the first running frame clears it.
  if (frozen)
    lastFrozenByGoal_ = lastFrozenByGoal_ || goalPicture;
  else
    lastFrozenByGoal_ = false;
  frozen_ = frozen;
  if (frozen || !ball || !ball->rigidbody) return;

  const engine::Vec3 v = ball->rigidbody->velocity();
  // The length of the vector difference, so a turn at equal speed counts too. A change of 9 with
  // loudKick 18 plays at 0.5; a change of 3 is raised to 0.25.
  const float change = engine::math::Length(v - lastVelocity_);
  lastVelocity_ = v;
  // A carried ball turns with its owner; only a free ball is struck.
  if (!ball->HasMyOwner() && change >= kickThreshold) Play(kick, std::clamp(change / loudKick, 0.25f, 1.0f), kicks_);
}

void MatchSounds::Reflect(engine::TypeBuilder<MatchSounds>& b) {
  b.Field("source", &MatchSounds::source)
      .Field("kick", &MatchSounds::kick)
      .Field("whistle", &MatchSounds::whistle)
      .Field("fullTimeWhistle", &MatchSounds::fullTimeWhistle)
      .Field("cheer", &MatchSounds::cheer)
      .Field("clock", &MatchSounds::clock)
      .Field("kickThreshold", &MatchSounds::kickThreshold)
      .Field("loudKick", &MatchSounds::loudKick);
}

}  // namespace football
