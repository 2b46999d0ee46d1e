// The menu's scene changes and advertisement requests, and the advertising
// component serving the request box "Menu" through our local service.
#include <gtest/gtest.h>

#include "ball/ball_controller.h"
#include "match/menu.h"
#include "match/zunads.h"
#include "platform/ads/advertising.h"
#include "screens_fixture.h"

using namespace football;

namespace {
// A scene with just the advertising component, run until the service is ready.
void ReadyAds(test::ScreensFixture& f) {
  f.eng->NewScene("Ads").CreateGameObject("Advertising")->AddComponent<zunads>();
  // The service is not ready as soon as the component exists, so frames have to pass before a
  // request can be served.
  f.Seconds(1.2f);
  // A failed ASSERT leaves only this helper; the calling test runs on and reports its own failures
  // as well.
  ASSERT_TRUE(engine::Advertisement::IsReady("video"));
}
}  // namespace

// The integer setting "Menu" holds a single request: 1 asks for the placement "video", 2 for
// "rewardedVideo", and 0 means empty. One frame uses the request up, whether or not anything could
// be shown.
TEST(AdvertisingCycleTest, EachRequestIsOneAttemptOfItsPlacementThenTheBoxIsEmpty) {
  struct Case {
    const char* what;
    int request;
    bool ready;
    int interstitials, rewarded;
  } cases[] = {
      {"an interstitial", 1, true, 1, 0},
      // The rewarded video is served first and empties the box: no interstitial that frame.
      {"a rewarded video", 2, true, 0, 1},
      {"nothing ready: the request is dropped", 1, false, 0, 0},
      {"nothing asked", 0, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScreensFixture f;
    ReadyAds(f);
    f.settings().SetInt("AdsReady", c.ready ? 1 : 0);
    f.settings().SetInt("Menu", c.request);
    f.Step();
    EXPECT_EQ(f.ads->shownCount("video"), c.interstitials);
    EXPECT_EQ(f.ads->shownCount("rewardedVideo"), c.rewarded);
    // The default of -1 tells a box set back to 0 apart from a key that is not stored at all.
    EXPECT_EQ(f.settings().GetInt("Menu", -1), 0);
    // Readiness comes back and five more frames run, so a dropped request that was still kept
    // somewhere would show itself now. For the case with nothing ready the total must stay 0 + 0 =
    // 0.
    f.settings().SetInt("AdsReady", 1);
    f.Step(5);
    EXPECT_EQ(f.ads->shownTotal(), c.interstitials + c.rewarded) << "never retried";
  }
}

TEST(AdvertisingCycleTest, ItInitialisesOnceWithTheBuildsGameIdAndOutlivesEverySceneLoad) {
  test::ScreensFixture f;
  f.Load("MainMenu");
  f.Step();
  ASSERT_EQ(f.ads->initializations(), 1);
  EXPECT_EQ(f.ads->gameId(), FOOTBALL_ADS_GAME_ID);
  EXPECT_EQ(f.ads->gameId().size(), 7u);
  EXPECT_FALSE(f.ads->testMode());
  // Every scene brings one; the kept one stays the only one.
  for (const char* name : {"SelectTeam", "MathController", "MainMenu"}) {
    f.Load(name);
    // The counts are taken two frames after the load, by which time the component the scene
    // brought along has to be gone.
    f.Step(2);
    ASSERT_NE(f.eng->keptScene(), nullptr);
    EXPECT_EQ(f.eng->keptScene()->FindObjectsOfType<zunads>().size(), 1u) << name;
    EXPECT_TRUE(f.current().FindObjectsOfType<zunads>().empty()) << name;
  }
  // Still one after four scene loads, so a duplicate has to go without initialising the service
  // again.
  EXPECT_EQ(f.ads->initializations(), 1);
  // A request made in the match (a goal) is served there.
  f.Load("MathController");
  f.Seconds(1.0f);
  f.settings().SetInt("Menu", 1);
  f.Step();
  EXPECT_EQ(f.ads->shownCount("video"), 1);
}

TEST(MenuTest, ButtonsChangeSceneAndAllButTheTeamChoiceAskForAnAdvertisement) {
  struct Case {
    const char* message;
    const char* scene;  // null: the application quits
    int request;
  } cases[] = {
      {"StadiumSelect", "selectStadium", 1}, {"playGame", "MathController", 1}, {"ExitGame", nullptr, 1},
      {"TeamSelect", "SelectTeam", 0},       {"BackToMenu", "MainMenu", 0},     {"OpenOptions", "Options", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    test::ScreensFixture f;
    engine::GameObject* menu = f.eng->NewScene("Start").CreateGameObject("Menu");
    menu->AddComponent<Menu>();
    engine::Time::setTimeScale(0.0f);  // left paused
    ASSERT_EQ(menu->SendMessage(c.message), 1);
    // Read before a frame runs, so the request must be written ahead of the scene change or the
    // quit. The Start scene has no zunads that could empty the box in between.
    EXPECT_EQ(f.settings().GetInt("Menu", 0), c.request) << "written in the same call";
    f.Step();
    if (c.scene) {
      EXPECT_EQ(f.current().name(), c.scene);
      EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "a new scene never starts frozen";
    } else {
      EXPECT_TRUE(f.eng->quitRequested());
    }
  }
}

TEST(MenuTest, ANewMatchFromTheMenuStartsAtNilNilWhileALoadedMatchKeepsTheCounters) {
  test::ScreensFixture f;
  // The counters are static and belong to no scene. Loading MathController directly leaves 2 and 1
  // in place; it is playGame that puts them back to zero.
  BallController::ScoreA = 2;
  BallController::ScoreB = 1;
  f.Load("MathController");
  f.Step();
  EXPECT_EQ(BallController::ScoreA, 2) << "the counters run on across scene loads";
  f.current().Find("Menu")->SendMessage("playGame");
  f.Step();
  EXPECT_EQ(BallController::ScoreA, 0);
  EXPECT_EQ(BallController::ScoreB, 0);
}

TEST(MenuTest, ARequestPendingAtQuitIsTriedOnceAtTheNextStartAndDropped) {
  test::ScreensFixture f;
  f.Load("MainMenu");
  f.Step();
  f.current().Find("Menu")->SendMessage("ExitGame");
  EXPECT_TRUE(f.eng->quitRequested());
  // The settings outlive the restart, so the 1 written by ExitGame waits for the advertising
  // component of the next start.
  f.Restart();
  EXPECT_EQ(f.settings().GetInt("Menu", 0), 1) << "stored with the settings";
  f.Load("MainMenu");
  f.Step();
  EXPECT_EQ(f.settings().GetInt("Menu", -1), 0) << "one attempt (nothing is ready yet), then dropped";
  // This is longer than the 1.2 seconds ReadyAds waits for the service, so a request held back
  // until readiness would have been shown by now.
  f.Seconds(1.5f);
  EXPECT_EQ(f.ads->shownTotal(), 0) << "the service was not ready when it was asked: nothing is shown later";
}
