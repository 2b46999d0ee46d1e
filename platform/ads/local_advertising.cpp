/*
 * Acts as an engine's advertising service and can paint its own card over the game. Construction
 * installs it and remembers the previous service for the destructor. Show notes the time and, if
 * cards are drawn, stops game time; from then on BeginFrame hides input and decides when to end,
 * Draw paints, and Close restores the time scale.
 */
#include "platform/ads/local_advertising.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/hud/overlay_painter.h"
#include "platform/input/input_state.h"

namespace engine {

LocalAdvertising::LocalAdvertising(Engine& engine, Options options)
    : engine_(engine), options_(std::move(options)), previous_(Advertisement::SetService(engine, this)) {}

LocalAdvertising::~LocalAdvertising() {
  // Puts the previous service back only while this one is still installed, so a service set later
  // is not thrown out.
  if (Advertisement::service(engine_) == this) Advertisement::SetService(engine_, previous_);
}

// Unscaled time, because a card sets the time scale to 0 and would never run out on game time.
double LocalAdvertising::Now() const { return engine_.timeState().unscaledTime; }

void LocalAdvertising::Initialize(const std::string& gameId, bool testMode) {
  ++initializations_;
  // A second initialisation (a kept object made again) does not restart the wait.
  if (initializations_ == 1) initializedAt_ = Now();
  gameId_ = gameId;
  testMode_ = testMode;
}

bool LocalAdvertising::IsReady(const std::string& placement) const {
  if (initializations_ == 0 || placement.empty() || IsShowing()) return false;
  // A setting that was never stored reads as 1, which allows advertisements.
  if (!options_.readySetting.empty() && engine_.settings().GetInt(options_.readySetting, 1) == 0) return false;
  // Both gaps must have passed. With 60 real and 30 game seconds required, 90 real seconds holding
  // only 10 of game time still refuse.
  if (lastShownAt_ >= 0.0 && (Now() - lastShownAt_ < options_.minSecondsBetween ||
                              engine_.timeState().time - lastShownGameTime_ < options_.minPlaySecondsBetween))
    return false;
  return Now() - initializedAt_ >= options_.readySeconds;
}

void LocalAdvertising::Show(const std::string& placement) {
  // Asks again, so a caller who skipped IsReady cannot get round the waits.
  if (!IsReady(placement)) return;
  ++shown_[placement];
  lastShownAt_ = Now();
  lastShownGameTime_ = engine_.timeState().time;
  // Without a drawn card the showing is still counted and timed, but the game is not stopped.
  if (!options_.drawn) return;
  showing_ = placement;
  shownAt_ = Now();
  // Must be read before the scale is set to 0, or Close would restore a stopped game.
  savedTimeScale_ = Time::timeScale();
  Time::setTimeScale(0.0f);
}

void LocalAdvertising::Close() {
  showing_.clear();
  // Give the game back the time it had, unless somebody set it meanwhile.
  if (Time::timeScale() == 0.0f) Time::setTimeScale(savedTimeScale_);
}

void LocalAdvertising::SetDrawn(bool drawn) {
  options_.drawn = drawn;
  if (!drawn && IsShowing()) Close();
}

void LocalAdvertising::BeginFrame(Engine& /*engine*/) {
  if (!IsShowing()) return;
  InputState* input = InputState::Current();
  double up = Now() - shownAt_;
  // With skipping after 2 seconds and showing for 5, a press at 1 is ignored, one at 2.5 closes
  // the card, and otherwise it closes at 5.
  bool skipped = up >= options_.skipAfterSeconds && input && input->AnyDown();
  if (up >= options_.showSeconds || skipped) Close();
  // The key that closed the card is not the game's either.
  if (input) input->HideFrame();
}

int LocalAdvertising::shownCount(const std::string& placement) const {
  auto it = shown_.find(placement);
  return it == shown_.end() ? 0 : it->second;
}

int LocalAdvertising::shownTotal() const {
  int n = 0;
  for (const auto& [placement, count] : shown_) n += count;
  return n;
}

void LocalAdvertising::Draw(OverlayPainter& p) const {
  if (!IsShowing()) return;
  const Vec2 size = p.size();
  // Sizes are in hundredths of the shorter side. At 1920 by 1080 a unit is 10.8 and the half width
  // is the smaller of 806.4 and 756.
  const float unit = std::min(size.x, size.y) / 100.0f;
  p.FillRect(Vec2(0.0f), size, Vec4(0.02f, 0.02f, 0.05f, 0.96f));
  const Vec2 half(std::min(size.x * 0.42f, 70.0f * unit), 30.0f * unit);
  const Vec2 centre = size * 0.5f;
  p.FillRect(centre - half, centre + half, Vec4(0.95f, 0.78f, 0.16f, 1.0f), 3.0f * unit);
  p.FillRect(centre - half + Vec2(unit), centre + half - Vec2(unit), Vec4(0.10f, 0.11f, 0.16f, 1.0f), 2.5f * unit);
  const Vec4 white(1.0f), grey(0.7f, 0.72f, 0.78f, 1.0f);
  p.Text(centre + Vec2(0.0f, -19.0f * unit), 5.0f * unit, grey, options_.headline.Words());
  if (!options_.message.empty())
    p.Text(centre + Vec2(0.0f, -4.0f * unit), 9.0f * unit, white, options_.message.Words());
  double up = Now() - shownAt_;
  // Rounded up, so 2.3 seconds left reads 3 and the countdown never shows 0.
  int left = static_cast<int>(std::ceil(options_.showSeconds - up));
  std::string footer = up >= options_.skipAfterSeconds ? options_.closeHint.Words() : "";
  if (left > 0)
    footer += (footer.empty() ? "" : "  -  ") + FillPlaces(options_.closesIn.Words(), {std::to_string(left)});
  p.Text(centre + Vec2(0.0f, 18.0f * unit), 4.5f * unit, grey, footer);
  // How much of the showing time has gone by.
  float done = static_cast<float>(std::min(1.0, up / std::max(0.1f, options_.showSeconds)));
  Vec2 barMin = centre + Vec2(-half.x + 4.0f * unit, 25.0f * unit);
  Vec2 barMax = centre + Vec2(half.x - 4.0f * unit, 26.5f * unit);
  p.FillRect(barMin, barMax, Vec4(0.25f, 0.26f, 0.32f, 1.0f));
  p.FillRect(barMin, Vec2(barMin.x + (barMax.x - barMin.x) * done, barMax.y), Vec4(0.95f, 0.78f, 0.16f, 1.0f));
}

}  // namespace engine
