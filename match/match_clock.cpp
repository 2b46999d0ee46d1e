#include "match/match_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "match/game_manager.h"
#include "match/game_settings.h"
#include "platform/assets/reflect.h"
#include "platform/core/time.h"
#include "platform/ui/ui_components.h"

namespace football {

const engine::EngineLocal<engine::Ref<MatchClock>> MatchClock::instance;

void MatchClock::Awake() {
  instance = this;
  int minutes = settings::Get(settings::kMatchMinutes, 0);
  if (minutes > 0) matchSeconds = static_cast<float>(minutes) * 60.0f;
  if (fullTimePanel) fullTimePanel->SetActive(false);
}

std::string MatchClock::Label(float elapsedSeconds) const {
  // Half of a 180 s match gives 0.5 * 90 * 60 = 2700 shown seconds, "45:00". A match length of 0
  // reads as full time instead of dividing by zero.
  float fraction = matchSeconds > 0.0f ? std::clamp(elapsedSeconds / matchSeconds, 0.0f, 1.0f) : 1.0f;
  int shown = static_cast<int>(std::floor(fraction * shownMinutes * 60.0f));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", shown / 60, shown % 60);
  return buf;
}

void MatchClock::Update() {
  // The frame's step was fixed before anything froze the game: a frame a goal
  // or a pause froze is not played time (counting it could end the match
  // behind the goal picture or the pause panel, and continuing would play on).
  if (!finished_ && GameManager::isReady() && engine::Time::timeScale() > 0.0f) {
    elapsed_ += engine::Time::deltaTime();
    if (elapsed_ >= matchSeconds) {
      elapsed_ = matchSeconds;
      finished_ = true;
      engine::Time::setTimeScale(0.0f);
      if (fullTimePanel) fullTimePanel->SetActive(true);
    }
  }
  if (text) text->text = Label(elapsed_);
}

void MatchClock::Reflect(engine::TypeBuilder<MatchClock>& b) {
  b.Field("text", &MatchClock::text)
      .Field("matchSeconds", &MatchClock::matchSeconds)
      .Field("shownMinutes", &MatchClock::shownMinutes)
      .Field("fullTimePanel", &MatchClock::fullTimePanel);
}

}  // namespace football
