// The menus' choices: stored by the team, stadium and options screens, worn
// and driven by the match, and kept between runs.
#include <gtest/gtest.h>

#include "ai/ai_controller.h"
#include "ai/level_of_play.h"

#include "match/game_manager.h"
#include "match/kit_list.h"
#include "match/online_screen.h"
#include "platform/input/input.h"
#include "platform/input/sdl_codes.h"
#include "platform/net/online_service.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_components.h"
#include "screens_fixture.h"
#include "ui/figure_renderer.h"
#include "ui/key_binding_button.h"
#include "ui/menu_navigation.h"
#include "ui/pitch_renderer.h"
#include "ui/venue_switch.h"

using namespace football;

namespace {
FigureRenderer* Figure(test::ScreensFixture& f, const char* player) { return f.Get<FigureRenderer>(player); }
const Kit& KitAt(test::ScreensFixture& f, int i) {
  return f.eng->assets().Load<KitList>("kits/kits.json")->kits.at(static_cast<std::size_t>(i));
}
std::string Label(test::ScreensFixture& f, const std::string& item) {
  return f.Get<engine::Text>("Screen/" + item + "/Label")->text;
}
}  // namespace

TEST(MatchChoicesTest, TheMatchIsDrivenAndDressedAsStored) {
  test::ScreensFixture f;
  // The stored number counts from zero, so 1 stands for Controller2 and 0 for Controller1.
  // Settings are written before Load because the match applies them as its scene starts.
  f.settings().SetInt("TeamA", 1);  // player 2
  f.settings().SetInt("TeamB", 0);  // player 1
  f.settings().SetInt("KitA", 3);
  f.settings().SetInt("KitB", 3);  // the same shirts: Team_B wears its next kit
  f.Load("MathController");
  EXPECT_EQ(GameManager::instance->teamRecord1().inputType, ControllerInputType::Controller2);
  EXPECT_EQ(GameManager::instance->teamRecord2().inputType, ControllerInputType::Controller1);
  EXPECT_EQ(Figure(f, "A_5")->shirtColor, KitAt(f, 3).shirt);
  // The keeper wears the keeper colour of the same kit, not the shirt of the field players.
  EXPECT_EQ(Figure(f, "A_0")->shirtColor, KitAt(f, 3).keeper);
  // Both teams stored kit 3. Team_A keeps it and Team_B moves on to 4.
  EXPECT_EQ(Figure(f, "B_5")->shirtColor, KitAt(f, 4).shirt);
  EXPECT_EQ(Figure(f, "B_5")->socksColor, KitAt(f, 4).socks);
  // The scoreboard shows the kit Team_B really wears, not the one stored for it.
  EXPECT_EQ(f.Get<engine::Image>("HUD/Scoreboard/KitB")->color, KitAt(f, 4).shirt);
}

TEST(MatchChoicesTest, TheComputersTeamPlaysAtTheStoredLevelAPersonsMatesAtNormal) {
  struct Case {
    int stored;  // -1: never chosen
    int run;     // the run's own level (--level), -1: none
    LevelOfPlay::Level expected;
  } cases[] = {
      {-1, -1, LevelOfPlay::normal}, {0, -1, LevelOfPlay::easy}, {2, -1, LevelOfPlay::hard}, {0, 2, LevelOfPlay::hard}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    test::ScreensFixture f;
    f.settings().SetInt("TeamA", 0);  // player 1
    f.settings().SetInt("TeamB", 2);  // the computer
    if (c.stored >= 0) f.settings().SetInt("Level", c.stored);
    f.Load("MathController");
    LevelOfPlay* level = f.Get<LevelOfPlay>("Level");
    ASSERT_NE(level, nullptr);
    level->level = c.run;
    f.Step();
    EXPECT_EQ(level->Chosen(), c.expected);
    const float computers = level->RulesOf(c.expected).shotSpread,
                persons = level->RulesOf(LevelOfPlay::normal).shotSpread;
    for (const char* name : {"B_0", "B_5", "B_9"})
      EXPECT_EQ(f.Get<AIController>(name)->rules.shotSpread, computers) << name;
    for (const char* name : {"A_0", "A_5", "A_9"})
      EXPECT_EQ(f.Get<AIController>(name)->rules.shotSpread, persons) << name;
  }
  // The levels differ where a person feels them.
  test::ScreensFixture f;
  f.Load("MathController");
  const LevelOfPlay* l = f.Get<LevelOfPlay>("Level");
  EXPECT_GT(l->easyRules.shotSpread, l->normalRules.shotSpread);
  EXPECT_GT(l->normalRules.shotSpread, l->hardRules.shotSpread);
  EXPECT_LT(l->easyRules.keeperSaveReach, l->hardRules.keeperSaveReach);
  EXPECT_FALSE(l->easyRules.pressTackles);
  EXPECT_TRUE(l->hardRules.pressTackles);
}

TEST(MatchChoicesTest, WithoutStoredChoicesTheSceneStandsAsAuthoredAndOnePersonCannotDriveBoth) {
  test::ScreensFixture f;
  f.Load("MathController");
  // Copied by value, because the figure goes away with the scene at the second Load.
  const engine::Vec4 shirtA = Figure(f, "A_5")->shirtColor;
  EXPECT_EQ(GameManager::instance->teamRecord1().inputType, ControllerInputType::Controller1);
  EXPECT_EQ(GameManager::instance->teamRecord2().inputType, ControllerInputType::ControllerCPU);
  EXPECT_EQ(shirtA, KitAt(f, 0).shirt);
  f.settings().SetInt("TeamB", 0);
  f.settings().SetInt("KitA", 99);  // not a kit: ignored
  f.Load("MathController");
  // Team_B asks for player 1, who already drives Team_A by default, so it is given the second
  // controller instead.
  EXPECT_EQ(GameManager::instance->teamRecord2().inputType, ControllerInputType::Controller2);
  // Kit 99 is out of range, and Team_A falls back to what the scene gives it.
  EXPECT_EQ(Figure(f, "A_5")->shirtColor, shirtA);
}

// Any two kits may meet: a goalkeeper must stand out from every outfield
// shirt, and no shirt may melt into either venue's grass.
TEST(MatchChoicesTest, KeepersStandOutFromEveryOutfieldShirtAndNoShirtIsGrassColoured) {
  constexpr float kApart = 45.0f;
  EXPECT_NEAR(ColourDistance(engine::Vec4(1.0f), engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f)), 100.0f, 0.5f);
  test::ScreensFixture f;
  f.Load("MathController");
  std::vector<engine::Vec4> grass;
  for (PitchRenderer* p : f.current().FindObjectsOfType<PitchRenderer>(true)) {
    grass.push_back(p->grassColor);
    grass.push_back(p->grassColorAlt);
  }
  ASSERT_EQ(grass.size(), 4u) << "two venues";
  const auto& kits = f.eng->assets().Load<KitList>("kits/kits.json")->kits;
  for (const Kit& keeperKit : kits) {
    for (const Kit& other : kits)
      EXPECT_GE(ColourDistance(keeperKit.keeper, other.shirt), kApart)
          << keeperKit.name << "'s goalkeeper against the " << other.name << " shirts";
    for (const engine::Vec4& g : grass) {
      EXPECT_GE(ColourDistance(keeperKit.shirt, g), kApart) << keeperKit.name << " on the grass";
      EXPECT_GE(ColourDistance(keeperKit.keeper, g), kApart) << keeperKit.name << "'s goalkeeper on the grass";
    }
  }
}

TEST(MatchChoicesTest, TheStoredStadiumIsTheVenueShownWithItsSky) {
  test::ScreensFixture f;
  f.Load("MathController");
  EXPECT_TRUE(f.Get("Venue0")->activeSelf());
  EXPECT_FALSE(f.Get("Venue1")->activeSelf());
  const engine::Vec4 daySky = f.Get<engine::Camera>("MainCamera")->backgroundColor;
  f.settings().SetInt("Stadium", 1);
  f.Load("MathController");
  // The setting picks the venue by number, and the other one must be switched off, or two stadiums
  // would stand in the same place.
  EXPECT_FALSE(f.Get("Venue0")->activeSelf());
  EXPECT_TRUE(f.Get("Venue1")->activeSelf());
  EXPECT_NE(f.Get<engine::Camera>("MainCamera")->backgroundColor, daySky);
}

TEST(TeamScreenTest, ChoicesStepWithTheButtonsAndTheKitsNeverClash) {
  test::ScreensFixture f;
  f.Load("SelectTeam");
  f.Step(2);
  EXPECT_EQ(Label(f, "DriverA"), "Played by: Player 1");
  EXPECT_EQ(Label(f, "DriverB"), "Played by: Computer");
  EXPECT_EQ(Label(f, "KitA"), "Kit: Red");
  f.Press("P1_A");  // the focus starts on Team_A's driver
  EXPECT_EQ(f.settings().GetInt("TeamA", -1), 1);
  EXPECT_EQ(Label(f, "DriverA"), "Played by: Player 2");
  f.Press("P1_Vertical1", -1.0f);   // down to the kit
  f.Press("P1_Horizontal1", 1.0f);  // right: the next kit, over Team_B's blue
  EXPECT_EQ(f.settings().GetInt("KitA", -1), 2);
  EXPECT_EQ(Label(f, "KitA"), "Kit: White");
  f.Step();
  EXPECT_EQ(Figure(f, "ModelA")->shirtColor, KitAt(f, 2).shirt) << "the model wears it at once";
  f.Press("P1_Horizontal1", -1.0f);
  f.Step();
  f.Press("P1_Horizontal1", -1.0f);  // left past red, stepping over blue again
  EXPECT_EQ(f.settings().GetInt("KitA", -1), 5);
}

TEST(StadiumScreenTest, TheVenueBehindTheMenuFollowsTheChoice) {
  test::ScreensFixture f;
  f.Load("selectStadium");
  f.Step(2);
  EXPECT_TRUE(f.Get("Venue0")->activeSelf());
  // Player 2's button works this menu as well as player 1's.
  f.Press("P2_A");
  f.Step();
  EXPECT_EQ(f.settings().GetInt("Stadium", -1), 1);
  EXPECT_TRUE(f.Get("Venue1")->activeSelf());
  EXPECT_FALSE(f.Get("Venue0")->activeSelf());
  EXPECT_NE(Label(f, "Venue").find("Northgate"), std::string::npos);
}

TEST(MenuNavigationTest, TheFocusMovesRepeatsWhileHeldAndBackClicksTheBackButton) {
  test::ScreensFixture f;
  f.Load("SelectTeam");
  f.Step(2);
  auto* nav = f.Get<MenuNavigation>("Screen");
  EXPECT_EQ(nav->focus(), 0);
  f.Set("P2_Vertical1", -1.0f);  // the down arrow, held
  f.Step();
  // The first move comes at once. Holding then waits: after 0.3 s the focus is still on 1, and
  // after 0.7 s it has moved at least twice more. The last check is a lower bound, so the exact
  // repeat rate can change without breaking it.
  EXPECT_EQ(nav->focus(), 1);
  f.Seconds(0.3f);
  EXPECT_EQ(nav->focus(), 1) << "a moment before it runs on";
  f.Seconds(0.4f);
  EXPECT_GE(nav->focus(), 3);
  f.Set("P2_Vertical1", 0.0f);
  f.Step();
  const int at = nav->focus();
  // An arrow tapped between two frames still moves it.
  f.input->state().KeyChanged(engine::KeyCode::UpArrow, true);
  // Down and up both arrive before a frame runs, so at the frame the key is no longer held. The
  // menu has to react to the press itself, not to the held state.
  f.input->state().KeyChanged(engine::KeyCode::UpArrow, false);
  f.Step();
  EXPECT_EQ(nav->focus(), at - 1);
  f.Step();
  f.Press("P1_Up");  // the d-pad
  f.Key(engine::KeyCode::Escape);
  f.Step();
  // Escape goes through the back button, and the extra step lets the change of scene happen.
  EXPECT_EQ(f.current().name(), "MainMenu");
}

TEST(KeyBindingTest, ARebindingTakesTheNextKeyAtOnceAndStaysForTheNextRun) {
  test::ScreensFixture f;
  f.Load("Options");
  f.Step(2);
  auto* pass = f.Get<KeyBindingButton>("Screen/KeyP1_4");
  ASSERT_EQ(pass->input, "P1_A");
  EXPECT_EQ(engine::Input::PrimaryKey("P1_A"), engine::KeyCode::Space);
  // The click only starts listening; the next key pressed becomes the binding.
  f.Get<engine::Button>("Screen/KeyP1_4")->Click();
  f.Step();
  EXPECT_TRUE(pass->listening());
  auto* nav = f.Get<MenuNavigation>("Screen");
  const int focus = nav->focus();
  f.Key(engine::KeyCode::K);
  EXPECT_FALSE(pass->listening());
  EXPECT_EQ(nav->focus(), focus) << "the key went to the binding, not to the menu";
  EXPECT_EQ(engine::Input::PrimaryKey("P1_A"), engine::KeyCode::K);
  // The setting stores a scancode, not the engine's own key number, so it has to be converted
  // before comparing.
  EXPECT_EQ(f.settings().GetInt("Key.P1_A", 0), engine::ScancodeOfKey(engine::KeyCode::K));
  EXPECT_EQ(Label(f, "KeyP1_4"), "Pass / slide: K");

  // Escape keeps what was bound; an axis key has a setting of its own.
  f.Get<engine::Button>("Screen/KeyP1_4")->Click();
  f.Step();
  f.Key(engine::KeyCode::Escape);
  EXPECT_EQ(engine::Input::PrimaryKey("P1_A"), engine::KeyCode::K);
  f.Get<engine::Button>("Screen/KeyP1_0")->Click();  // up
  f.Step();
  f.Key(engine::KeyCode::UpArrow);
  // The last argument picks the side of the axis: 1 is the key for up and -1 the key for down.
  // Rebinding one side must leave the other, S, alone.
  EXPECT_EQ(engine::Input::PrimaryKey("P1_Vertical1", 1), engine::KeyCode::UpArrow);
  EXPECT_EQ(engine::Input::PrimaryKey("P1_Vertical1", -1), engine::KeyCode::S);

  f.Restart();
  // After the restart the bindings come from the settings alone, and they take effect only when
  // this is called.
  KeyBindingButton::ApplyStored();
  EXPECT_EQ(engine::Input::PrimaryKey("P1_A"), engine::KeyCode::K);
  EXPECT_EQ(engine::Input::PrimaryKey("P1_Vertical1", 1), engine::KeyCode::UpArrow);
  // The raw key is pressed to show that the restored binding really drives the game's button, not
  // just that it is reported.
  f.input->state().KeyChanged(engine::KeyCode::K, true);
  f.Step();
  EXPECT_TRUE(engine::Input::GetButton("P1_A"));
}

// One key works one input of a player: a key already shown for another of
// his inputs swaps with it; one that is a further key of another is refused.
TEST(KeyBindingTest, AKeyAlreadyAnotherInputsOfThePlayerSwapsOrIsRefusedAndTheButtonSaysSo) {
  test::ScreensFixture f;
  f.Load("Options");
  f.Step(2);
  auto rebind = [&](const char* button, engine::KeyCode key) {
    f.Get<engine::Button>(std::string("Screen/") + button)->Click();
    f.Step();
    f.Key(key);
  };
  ASSERT_EQ(engine::Input::PrimaryKey("P1_Y"), engine::KeyCode::Tab);
  rebind("KeyP1_4", engine::KeyCode::Tab);  // pass onto action Y's key
  EXPECT_EQ(engine::Input::PrimaryKey("P1_A"), engine::KeyCode::Tab);
  EXPECT_EQ(engine::Input::PrimaryKey("P1_Y"), engine::KeyCode::Space);
  EXPECT_EQ(f.settings().GetInt("Key.P1_Y", 0), engine::ScancodeOfKey(engine::KeyCode::Space));
  EXPECT_EQ(Label(f, "KeyP1_4"), "Pass / slide: Tab (swapped with Action Y)");
  EXPECT_EQ(Label(f, "KeyP1_7"), "Action Y: Space");
  f.Seconds(3.2f);
  EXPECT_EQ(Label(f, "KeyP1_4"), "Pass / slide: Tab") << "said for a moment";

  rebind("KeyP1_0", engine::KeyCode::S);  // up onto down: the two sides swap
  EXPECT_EQ(engine::Input::PrimaryKey("P1_Vertical1", 1), engine::KeyCode::S);
  EXPECT_EQ(engine::Input::PrimaryKey("P1_Vertical1", -1), engine::KeyCode::W);

  // Return is player 2's pause key too (after Keypad Enter).
  rebind("KeyP2_4", engine::KeyCode::Return);
  EXPECT_EQ(engine::Input::PrimaryKey("P2_A"), engine::KeyCode::Keypad2);
  EXPECT_FALSE(f.settings().HasKey("Key.P2_A"));
  EXPECT_EQ(Label(f, "KeyP2_4"), "Pass / slide: Keypad 2 (Return is Pause)");
  // Another player's key is his own business.
  rebind("KeyP2_4", engine::KeyCode::E);
  EXPECT_EQ(engine::Input::PrimaryKey("P2_A"), engine::KeyCode::E);
}

// The window is fitted to the screen, so its size may be none of the choices:
// the options say what it is, and stepping goes on through the choices.
TEST(OptionsScreenTest, TheWindowChoiceShowsTheRealSizeAndStepsOnFromTheLastChoice) {
  test::ScreensFixture f;
  f.settings().SetInt("WindowWidth", 1272);
  f.settings().SetInt("WindowHeight", 715);
  f.Load("Options");
  f.Step(2);
  EXPECT_EQ(Label(f, "WindowSize"), "Window: 1272 x 715");
  f.Get<engine::Button>("Screen/WindowSize")->Click();
  EXPECT_EQ(f.settings().GetInt("WindowWidth", 0), 1600);
  EXPECT_EQ(Label(f, "WindowSize"), "Window: 1600 x 900");
  // The window could not give 1600 x 900 and stored what it shows.
  f.settings().SetInt("WindowWidth", 1272);
  f.settings().SetInt("WindowHeight", 715);
  f.Step();
  EXPECT_EQ(Label(f, "WindowSize"), "Window: 1272 x 715");
  f.Get<engine::Button>("Screen/WindowSize")->Click();
  EXPECT_EQ(f.settings().GetInt("WindowWidth", 0), 1920) << "on from 1600 x 900, not from the default again";
}

// Up and down go to the button below as the screen lays them out, wide or
// upright (the options stand two by two on one, one under another on the other).
TEST(MenuNavigationTest, DownGoesToTheButtonBelowOnAWideAndOnAnUprightScreen) {
  struct Case {
    int width, height;
    std::vector<std::string> downFromSound;
  } cases[] = {{1280, 720, {"WindowSize", "Level", "KeyP1_0"}},
               {405, 720, {"FullScreen", "WindowSize", "Length", "Level", "KeyP1_0"}}};
  for (const Case& c : cases) {
    test::ScreensFixture f;
    engine::Engine::Scope current(*f.eng);
    engine::Screen::SetSize(c.width, c.height);
    f.Load("Options");
    f.Step(2);
    auto* nav = f.Get<MenuNavigation>("Screen");
    for (const std::string& next : c.downFromSound) {
      f.Press("P1_Vertical1", -1.0f);
      f.Step();
      EXPECT_EQ(nav->buttons[static_cast<std::size_t>(nav->focus())]->gameObject()->name(), next)
          << c.width << " x " << c.height;
    }
    f.Press("P1_Horizontal1", 1.0f);  // a key is no choice: right goes to player 2's beside it
    EXPECT_EQ(nav->buttons[static_cast<std::size_t>(nav->focus())]->gameObject()->name(), "KeyP2_0");
  }
}

TEST(MenuNavigationTest, BackInTheStartMenuTheItemThatLedAwayHasTheFocus) {
  test::ScreensFixture f;
  f.Load("MainMenu");
  f.Step(2);
  for (const char* item : {"Options", "Stadium", "Teams"}) {
    f.Get<engine::Button>(std::string("Screen/") + item)->Click();
    f.Step(3);
    f.Key(engine::KeyCode::Escape);
    f.Step(2);
    ASSERT_EQ(f.current().name(), "MainMenu");
    auto* nav = f.Get<MenuNavigation>("Screen");
    EXPECT_EQ(nav->buttons[static_cast<std::size_t>(nav->focus())]->gameObject()->name(), item);
  }
}

// With no sound device "Sound: On" plays nothing: the options say so.
TEST(OptionsScreenTest, WithoutASoundDeviceTheOptionsSaySo) {
  test::ScreensFixture f;  // no audio system, as on a machine without a sound device
  f.Load("Options");
  f.Step(2);
  EXPECT_EQ(Label(f, "Sound"), "Sound: On");
  EXPECT_EQ(f.Get<engine::Text>("Screen/SoundNote")->text, "No sound device here: the game plays silent");
}

// The Play online screen with a service that only notes what it is asked.
namespace {
class NotingOnline : public engine::OnlineService {
 public:
  void Host() override { asked.push_back("host"); }
  void Join(const std::string& address) override { asked.push_back("join " + address); }
  void Cancel() override { asked.push_back("cancel"); }
  Phase phase() const override { return Phase::Idle; }
  std::string status() const override { return "status words"; }
  std::string lastAddress() const override { return "127.0.0.1:7777"; }
  std::vector<std::string> asked;
};
}  // namespace

TEST(PlayOnlineScreen, TheAddressIsTypedIntoItsFieldWhoseKeysTheMenuDoesNotSeeAndEnterJoins) {
  test::ScreensFixture f;
  NotingOnline online;
  engine::Online::SetService(*f.eng, &online);
  f.Load("PlayOnline");
  f.Step(2);
  auto* screen = f.Get<OnlineScreen>("Online");
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->typed(), "127.0.0.1:7777") << "the last address of the run";
  EXPECT_EQ(f.Get<engine::Text>("Screen/Status")->text, "status words");
  f.Get<engine::Button>("Screen/Host")->Click();
  EXPECT_EQ(online.asked, std::vector<std::string>{"host"});

  f.Get<engine::Button>("Screen/Address")->Click();
  ASSERT_TRUE(screen->editing());
  auto* nav = f.Get<MenuNavigation>("Screen");
  const int focus = nav->focus();
  for (int i = 0; i < 14; ++i) f.Key(engine::KeyCode::Backspace);
  f.input->state().TextTyped("127.0.0.1:80 \x01/x");  // a space, a control character and a slash are no address
  f.Key(engine::KeyCode::S);                          // S moves a menu's focus down; here it is the field's
  EXPECT_EQ(screen->typed(), "127.0.0.1:80x");
  EXPECT_EQ(nav->focus(), focus) << "the keys went to the field, not to the menu";
  f.Key(engine::KeyCode::Backspace);
  f.Key(engine::KeyCode::Return);
  EXPECT_FALSE(screen->editing());
  EXPECT_EQ(online.asked.back(), "join 127.0.0.1:80");
  EXPECT_NE(Label(f, "Address").find("127.0.0.1:80"), std::string::npos);

  f.Get<engine::Button>("Screen/Back")->Click();
  f.Step(2);
  EXPECT_EQ(online.asked.back(), "cancel") << "leaving the screen stops hosting or joining";
  engine::Online::SetService(*f.eng, nullptr);
}
