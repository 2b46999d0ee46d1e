// Our local advertising service: ready a moment after it starts, a card that
// holds the game and its keys until its time is up or a key closes it.
#include <gtest/gtest.h>

#include "platform/ads/local_advertising.h"
#include "platform/core/engine.h"
#include "platform/input/input_state.h"

using namespace engine;

namespace {

InputMap OneButtonMap() {
  return InputMap::Parse(R"({"buttons": {"Fire": {"keys": ["Space"]}}, "axes": {}})", "map.json", {});
}

struct Fixture {
  Engine engine;
  InputState input{OneButtonMap()};
  LocalAdvertising* ads = nullptr;

  explicit Fixture(bool drawn, float minSeconds = 0.0f, float minPlaySeconds = 0.0f) {
    LocalAdvertising::Options o;
    o.minSecondsBetween = minSeconds;
    o.minPlaySecondsBetween = minPlaySeconds;
    o.readySeconds = 1.0f;
    o.showSeconds = 3.0f;
    o.skipAfterSeconds = 1.0f;
    o.drawn = drawn;
    o.readySetting = "AdsReady";
    auto a = std::make_unique<LocalAdvertising>(engine, o);
    ads = a.get();
    engine.AddSystem(std::move(a));
    engine.NewScene();
  }
  // A frame in which `pressed` goes down (the input facility's own step is
  // done by hand here: there is no input system).
  void Frame(bool pressed = false) {
    if (pressed) input.KeyChanged(KeyCode::Space, true);
    input.BeginFrame();
    engine.Frame(1.0f / 60.0f);
    if (pressed) input.KeyChanged(KeyCode::Space, false);
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) Frame();
  }
};

}  // namespace

TEST(LocalAdvertisingTest, ReadyOnlyAfterInitialisingAndAMoment) {
  Fixture f(true);
  EXPECT_FALSE(f.ads->IsReady("video")) << "not initialised";
  EXPECT_EQ(Advertisement::service(), f.ads);
  Advertisement::Initialize("1234567", true);
  EXPECT_EQ(f.ads->gameId(), "1234567");
  EXPECT_TRUE(f.ads->testMode());
  EXPECT_FALSE(Advertisement::IsReady("video"));
  f.Seconds(1.05f);
  EXPECT_TRUE(Advertisement::IsReady("video"));
  EXPECT_FALSE(Advertisement::IsReady("")) << "no placement, no advertisement";
  f.engine.settings().SetInt("AdsReady", 0);
  EXPECT_FALSE(Advertisement::IsReady("video")) << "readiness switched off by the setting";
}

TEST(LocalAdvertisingTest, ACardFreezesTheGameHidesTheKeysAndClosesByTimeOrByAKey) {
  Fixture f(true);
  Advertisement::Initialize("1234567", false);
  f.Seconds(1.1f);
  Time::setTimeScale(1.0f);
  Advertisement::Show("video");
  EXPECT_TRUE(Advertisement::IsShowing());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FALSE(Advertisement::IsReady("rewardedVideo")) << "one card at a time";

  // A press too soon does not close it, and the game never sees the key.
  f.Frame(true);
  EXPECT_TRUE(Advertisement::IsShowing());
  EXPECT_FALSE(f.input.KeyDown(KeyCode::Space));
  f.Seconds(1.0f);
  f.Frame(true);
  EXPECT_FALSE(Advertisement::IsShowing()) << "a key closes it once it has been up a moment";
  EXPECT_FALSE(f.input.KeyDown(KeyCode::Space)) << "the closing key is not the game's either";
  EXPECT_EQ(Time::timeScale(), 1.0f) << "the game gets its time back";
  EXPECT_EQ(f.ads->shownCount("video"), 1);

  // Unattended, it closes by itself; a frozen game (a goal) stays frozen.
  Time::setTimeScale(0.0f);
  Advertisement::Show("rewardedVideo");
  f.Seconds(2.9f);
  EXPECT_TRUE(Advertisement::IsShowing());
  f.Seconds(0.2f);
  EXPECT_FALSE(Advertisement::IsShowing());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(f.ads->shownTotal(), 2);
  Time::setTimeScale(1.0f);
}

TEST(LocalAdvertisingTest, WithoutAWindowAShownAdvertisementIsCountedAndEndsAtOnce) {
  Fixture f(false);
  Advertisement::Initialize("1234567", false);
  f.Seconds(1.1f);
  Advertisement::Show("video");
  EXPECT_FALSE(Advertisement::IsShowing());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(f.ads->shownCount("video"), 1);
}

// Asked at every goal and every menu step, it paces what it shows: a card a
// minute at most, and none after a stretch with no play since the last.
TEST(LocalAdvertisingTest, ItShowsAtMostOneCardAMinuteAndNeverTwoWithoutPlayBetween) {
  Fixture f(false, 60.0f, 20.0f);
  Advertisement::Initialize("1234567", false);
  f.Seconds(1.05f);
  Advertisement::Show("video");
  EXPECT_EQ(f.ads->shownTotal(), 1);
  f.Seconds(30.0f);
  EXPECT_FALSE(Advertisement::IsReady("video")) << "half a minute after the last";
  Advertisement::Show("video");
  EXPECT_EQ(f.ads->shownTotal(), 1) << "a request while not ready is dropped";
  f.Seconds(31.0f);
  EXPECT_TRUE(Advertisement::IsReady("video")) << "a minute on, with play";
  Advertisement::Show("rewardedVideo");
  EXPECT_EQ(f.ads->shownTotal(), 2);
  // A minute and more, but the game frozen all the while (a goal picture left up).
  Time::setTimeScale(0.0f);
  f.Seconds(70.0f);
  EXPECT_FALSE(Advertisement::IsReady("video")) << "no play since the last card";
  Time::setTimeScale(1.0f);
  f.Seconds(20.5f);
  EXPECT_TRUE(Advertisement::IsReady("video"));
}
