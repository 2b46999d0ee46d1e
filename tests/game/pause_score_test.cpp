// Pausing, continuing after a goal, the score label and the match clock, on
// the match scene.
#include <gtest/gtest.h>

#include "ball/ball_controller.h"
#include "match/game_manager.h"
#include "match/match_clock.h"
#include "match/pause.h"
#include "match/pause_controls.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_components.h"
#include "screens_fixture.h"
#include "ui/match_sounds.h"

using namespace football;

namespace {
struct Match : test::ScreensFixture {
  Match() {
    // The static counters survive scene loads and earlier tests in the same process, so they are
    // cleared before the match is loaded.
    BallController::ScoreA = 0;
    BallController::ScoreB = 0;
    Load("MathController");
    Step(30);
  }
  Pause* pause() const { return Get<Pause>("MatchFlow"); }
  PauseControls* controls() const { return Get<PauseControls>("MatchFlow"); }
  engine::GameObject* picture() const { return BallController::instance->Pasueimage2.get(); }
  std::string score() const { return Get<engine::Text>("HUD/Scoreboard/Score")->text; }
  // What the ball does at a goal for Team_A.
  void Goal() {
    // A goal is a state here, not a call: a raised counter, the picture up and time at zero. The
    // label, the sounds and the continuing have to notice it by themselves in the frames that
    // follow.
    ++BallController::ScoreA;
    picture()->SetActive(true);
    engine::Time::setTimeScale(0.0f);
  }
};
}  // namespace

TEST(PauseTest, PausingFreezesWithoutTheGoalPictureAndContinuingAlwaysHidesIt) {
  Match m;
  m.pause()->PauseGame();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_FALSE(m.picture()->activeSelf());
  // Put up by hand, because pausing does not show it; ContinueGame has to hide it whoever turned
  // it on.
  m.picture()->SetActive(true);
  m.pause()->ContinueGame();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(m.picture()->activeSelf());
  m.pause()->ContinueGame();  // with nothing to continue from: harmless
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(PauseTest, StartOrEscapeOpensThePanelAndClosesItAgain) {
  Match m;
  engine::GameObject* panel = m.Get("PausePanel");
  ASSERT_FALSE(panel->activeSelf());
  m.Press("P1_Start");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // The later comparison can be exact: 30 frames at time scale 0 add nothing, not even a rounding
  // error.
  const double clock = MatchClock::instance->elapsed();
  m.Step(30);
  EXPECT_EQ(MatchClock::instance->elapsed(), clock) << "the clock stands while paused";
  m.Key(engine::KeyCode::Escape);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // The panel's own buttons: continue with A, or down to "Back to the menu".
  m.Press("P2_Start");
  ASSERT_TRUE(panel->activeSelf());
  // One push down moves the focus from the continue button to "Back to the menu", which A then
  // presses.
  m.Press("P1_Vertical1", -1.0f);
  m.Press("P1_A");
  m.Step();
  EXPECT_EQ(m.current().name(), "MainMenu");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// Enter is also player 2's Start, and Start pauses: on the open panel every
// key that presses a button must press the focused one.
TEST(PauseTest, EveryPressKeyOnThePanelPressesTheFocusedButton) {
  struct Case {
    const char* what;
    engine::KeyCode key;  // or, with None, the named input
    const char* input;
  } cases[] = {{"Enter", engine::KeyCode::Return, nullptr},
               {"keypad Enter", engine::KeyCode::KeypadEnter, nullptr},
               {"Space", engine::KeyCode::Space, nullptr},
               {"player 1's Start", engine::KeyCode::None, "P1_Start"},
               {"player 2's A", engine::KeyCode::None, "P2_A"}};
  for (const Case& c : cases) {
    // A new match for each case, since the press under test leaves the match scene.
    Match m;
    m.Press("P1_Start");
    ASSERT_TRUE(m.Get("PausePanel")->activeSelf()) << c.what;
    m.Press("P1_Vertical1", -1.0f);  // down to "Back to the menu"
    if (c.input)
      m.Press(c.input);
    else
      m.Key(c.key);
    m.Step();
    // The scene tells the two meanings of a key apart. Had Start or Enter merely toggled the
    // pause, the panel would have closed and the match would still be the current scene.
    EXPECT_EQ(m.current().name(), "MainMenu") << c.what << " on \"Back to the menu\"";
  }
}

TEST(PauseTest, EscapeOnTheGoalPicturePausesAndContinuingPlaysOn) {
  Match m;
  m.Goal();
  // Long enough for a press to count as continuing, as the next test shows for another button.
  // Escape must open the panel all the same.
  m.Seconds(0.8f);
  m.Key(engine::KeyCode::Escape);
  EXPECT_TRUE(m.Get("PausePanel")->activeSelf()) << "Escape pauses, as everywhere in the match";
  EXPECT_TRUE(m.picture()->activeSelf());
  // Well past the 1.1 seconds within which a match without people goes on by itself, so the open
  // panel must hold that back too.
  m.Seconds(2.0f);
  EXPECT_TRUE(m.Get("PausePanel")->activeSelf()) << "the panel waits for the person";
  // One press leaves both states: the panel closes, the goal picture goes and time runs again.
  m.Key(engine::KeyCode::Escape);
  EXPECT_FALSE(m.Get("PausePanel")->activeSelf());
  EXPECT_FALSE(m.picture()->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(PauseTest, AfterAGoalAnyButtonContinuesOnceThePictureHasBeenUpAMoment) {
  Match m;
  m.Goal();
  m.Step();
  m.Press("P1_Back");
  EXPECT_TRUE(m.picture()->activeSelf()) << "too soon: a press meant for the play goes by";
  // Time scale is 0 since the goal, so game time stands still and the delay has to be counted in
  // unscaled time.
  m.Seconds(0.7f);
  EXPECT_TRUE(m.picture()->activeSelf()) << "a person's match waits for the person";
  m.Press("P1_Back");
  EXPECT_FALSE(m.picture()->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(m.Get("PausePanel")->activeSelf()) << "the press continued; it did not pause";
}

TEST(PauseTest, AMatchWithoutPeopleContinuesByItself) {
  Match m;
  // With team 1 handed to the CPU nobody is left to press a button, so the picture must go without
  // input. With a person it was still up after about 0.7 seconds and stayed until the press.
  GameManager::instance->teamRecord1().inputType = ControllerInputType::ControllerCPU;
  m.Goal();
  m.Seconds(1.1f);
  EXPECT_FALSE(m.picture()->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(ScoreTest, TheLabelFollowsTheCountersEveryFrameAlsoWhileFrozen) {
  Match m;
  EXPECT_EQ(m.score(), "0 0");
  m.Goal();
  m.Step();
  EXPECT_EQ(m.score(), "1 0");
  // The counters change a second time while time is frozen, so the label may not depend on game
  // time moving on.
  ++BallController::ScoreA;
  ++BallController::ScoreB;
  m.Step();
  EXPECT_EQ(m.score(), "2 1");
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST(MatchClockTest, TheClockShowsNinetyMinutesOverTheMatchAndCallsFullTime) {
  Match m;
  MatchClock* clock = MatchClock::instance.get();
  EXPECT_EQ(clock->Label(0.0f), "00:00");
  // The match length is stretched over 90 minutes. With 180 seconds each second shows as half a
  // minute: 90 seconds read 45:00, and 360 seconds are held at 90:00.
  EXPECT_EQ(clock->Label(clock->matchSeconds / 2.0f), "45:00");
  EXPECT_EQ(clock->Label(clock->matchSeconds * 2.0f), "90:00");
  EXPECT_EQ(clock->matchSeconds, 180.0f);
  // Brings the end to half a second from now, so that the 0.6 seconds of frames below run past it.
  clock->matchSeconds = clock->elapsed() + 0.5f;
  m.Seconds(0.6f);
  EXPECT_TRUE(clock->finished());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(m.Get("FullTime")->activeSelf());
  EXPECT_EQ(m.Get<engine::Text>("HUD/Clock/Time")->text, "90:00");
  m.Press("P1_Start");
  EXPECT_FALSE(m.Get("PausePanel")->activeSelf()) << "nothing to pause after full time";
}

TEST(MatchClockTest, AFrameThatFreezesTheGameDoesNotCountSoNoPlayComesAfterFullTime) {
  Match m;
  MatchClock* clock = MatchClock::instance.get();
  // Half a frame is left when the person pauses.
  clock->matchSeconds = static_cast<float>(clock->elapsed()) + 0.5f / 60.0f;
  // The frame of this press lasts 1/60 of a second, twice what is left. Counting it would end the
  // match and raise the full-time panel together with the pause panel.
  m.Press("P1_Start");
  EXPECT_FALSE(clock->finished()) << "the frame the pause froze is not played time";
  EXPECT_TRUE(m.Get("PausePanel")->activeSelf());
  EXPECT_FALSE(m.Get("FullTime")->activeSelf());
  // Escape lets time run again, and one whole running frame is more than the half frame that was
  // left.
  m.Key(engine::KeyCode::Escape);
  m.Step();
  EXPECT_TRUE(clock->finished());
  EXPECT_TRUE(m.Get("FullTime")->activeSelf());
  EXPECT_FALSE(m.Get("PausePanel")->activeSelf());
  // Nothing continues a match that is over.
  m.pause()->ContinueGame();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  const double elapsed = clock->elapsed();
  // Elapsed time must stay put after the end as well, so the comparison is exact.
  m.Seconds(0.5f);
  EXPECT_EQ(clock->elapsed(), elapsed);
}

TEST(MatchClockTest, TheStoredMatchLengthSetsTheClock) {
  test::ScreensFixture f;
  // Stored before the load, because the clock takes its length from the setting when the match
  // scene comes up: 5 minutes of 60 seconds are 300.
  f.settings().SetInt("MatchMinutes", 5);
  f.Load("MathController");
  EXPECT_EQ(MatchClock::instance->matchSeconds, 300.0f);
}

// The switch for the on-screen controls sits in Input and not in a scene, so it would outlast the
// scene that set it. Pausing, resuming and loading either scene must each leave it in the right
// position.
TEST(PauseTest, TheOnScreenControlsGiveWayToThePausePanelAndTheMenus) {
  Match m;
  EXPECT_TRUE(engine::Input::touchControlsEnabled()) << "the match plays with them";
  m.current().Find("HUD/Pause")->GetComponent<engine::Button>()->Click();  // the corner button of a phone
  ASSERT_TRUE(m.Get("PausePanel")->activeSelf());
  EXPECT_FALSE(engine::Input::touchControlsEnabled()) << "a finger presses the panel's buttons";
  m.controls()->Resume();
  EXPECT_TRUE(engine::Input::touchControlsEnabled());
  m.Load("MainMenu");
  EXPECT_FALSE(engine::Input::touchControlsEnabled());
  m.Load("MathController");
  EXPECT_TRUE(engine::Input::touchControlsEnabled());
}

TEST(MatchSoundsTest, KickOffWhistlesAStruckBallThumpsAGoalCheersAndThePlayOnWhistles) {
  Match m;
  auto* sounds = m.Get<MatchSounds>("Sounds");
  EXPECT_EQ(sounds->whistlesPlayed(), 1) << "kick-off";
  engine::Rigidbody* ball = BallController::instance->rigidbody.get();
  // The velocity is set directly in place of a kick. The jump in speed gives one thump in the next
  // frame, and the five frames after it, with the ball still moving, give none.
  ball->setVelocity(engine::Vec3(12.0f, 2.0f, 0.0f));
  m.Step();
  EXPECT_EQ(sounds->kicksPlayed(), 1);
  m.Step(5);
  EXPECT_EQ(sounds->kicksPlayed(), 1) << "a rolling ball makes no new thump";
  m.Goal();
  m.Step();
  EXPECT_EQ(sounds->cheersPlayed(), 1);
  // Continuing from a goal brings the second whistle, after the one at kick-off.
  m.pause()->ContinueGame();
  m.Step();
  EXPECT_EQ(sounds->whistlesPlayed(), 2) << "play goes on";
  m.pause()->PauseGame();
  // A frame has to run while time is frozen, or the sounds would never see the pause. Time stops
  // and restarts here just as after a goal, so the time scale alone cannot decide whether to
  // whistle.
  m.Step();
  m.pause()->ContinueGame();
  m.Step();
  EXPECT_EQ(sounds->whistlesPlayed(), 2) << "not after a pause";
}
