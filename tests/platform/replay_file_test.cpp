// Replay files: what the devices told a run, written down and read back to
// the same bits and the same frame answers, and damaged files refused with
// the file, the line and the problem.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/replay/replay_file.h"
#include "platform/replay/run_hash.h"
#include "platform/replay/run_recorder.h"
#include "platform/replay/run_replayer.h"
#include "platform/ui/ui_components.h"

using namespace engine;

namespace {

// The application whose replays these are (the engine names none of its own).
const ReplayIdentity kApp{"testgame", "1.2.3"};

// P1_Kick can come from the E key or from the touch button at (0.9, 0.8) of the screen, which the
// mouse also presses as a finger. On the 801 x 601 screen of kPerson's second frame its centre is
// about (721, 481), so the click at (720, 480) lands on it.
InputMap Map() {
  return InputMap::Parse(R"({
    "buttons": {
      "P1_Jump": {"keys": ["Space"], "controller": 1, "gamepad": ["A"]},
      "P1_Kick": {"keys": ["E"]}
    },
    "axes": {"P1_MoveX": {"keys": [["A", "D"]], "controller": 1, "gamepadAxes": ["LeftX"]}},
    "touch": {"mouseAsFinger": true,
              "regions": [{"rect": [0, 0, 1, 1],
                           "buttons": [{"name": "P1_Kick", "label": "B", "center": [0.9, 0.8], "radius": 0.1}]}]}
  })",
                         "replay_map.json", {});
}

// The process id keeps test runs side by side from writing to each other's file; each test removes
// its own at the end.
std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".jsonl")).string();
}

// What a frame answers, for comparing two runs of the input.
std::string Answers() {
  // Reads the static Input, so it has to be called right after the frame it describes, while that
  // frame's engine is the one alive.
  std::ostringstream s;
  for (const char* b : {"P1_Jump", "P1_Kick"})
    s << b << Input::GetButton(b) << Input::GetButtonDown(b) << Input::GetButtonUp(b) << ' ';
  // The stream's default of six significant digits applies, so smaller differences do not show
  // here; that floats keep their exact bits is checked on the steps and on the records of each
  // kind.
  s << Input::GetAxis("P1_MoveX") << ' ' << Input::mousePosition().x << ',' << Input::mousePosition().y << ' '
    << Input::GetKey(KeyCode::Escape) << Input::GetKeyDown(KeyCode::Escape);
  // Touches are written in the order Input lists them, so two runs must agree on the order as
  // well.
  for (const Touch& t : Input::touches()) s << " t" << t.id << t.began << t.ended << t.position.x;
  return s.str();
}

// Only the scancode is filled in, the key's place on the keyboard; the keycode stays 0, so input
// that went by keycode would not see these presses.
SDL_Event Key(SDL_Scancode sc, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  return e;
}
// Mouse positions are in window pixels, unlike a finger's, which SDL gives as fractions of the
// window from 0 to 1.
SDL_Event MouseButton(int x, int y, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}
// The touch device is the same for all events, so the finger's id alone tells which down, motion
// and up belong together.
SDL_Event Finger(Uint32 type, long id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
// The size counts for a size change only; for other window events both numbers stay 0.
SDL_Event Window(Uint8 event, int w = 0, int h = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  e.window.data1 = w;
  e.window.data2 = h;
  return e;
}

// Frames of events a person might make: taps shorter than a frame, a held
// key, the mouse standing in for a finger, a finger, a resize, focus lost.
const std::vector<std::vector<SDL_Event>> kPerson = {
    {Key(SDL_SCANCODE_SPACE, true), Key(SDL_SCANCODE_SPACE, false), Key(SDL_SCANCODE_D, true)},
    {Window(SDL_WINDOWEVENT_SIZE_CHANGED, 801, 601), MouseButton(720, 480, true)},
    {Key(SDL_SCANCODE_ESCAPE, true), MouseButton(700, 470, false), Finger(SDL_FINGERDOWN, 7, 0.91f, 0.79f)},
    {Finger(SDL_FINGERMOTION, 7, 0.3f, 0.3f), Key(SDL_SCANCODE_ESCAPE, false)},
    {Finger(SDL_FINGERUP, 7, 0.3f, 0.31f), Key(SDL_SCANCODE_E, true)},
    {Window(SDL_WINDOWEVENT_FOCUS_LOST)},
    {},
};

}  // namespace

TEST(ReplayFile, ARecordedPersonPlaysBackWithTheSameAnswersEveryFrame) {
  const std::string path = TempPath("person_replay");
  std::vector<std::string> live;
  {
    // The block ends the live engine and its recorder before the file is loaded and a second
    // engine is made, so the replay can take nothing from the first run's state.
    Engine eng;
    auto owned = std::make_unique<InputSystem>(Map());
    // AddSystem takes the ownership, so a plain pointer is kept for use afterwards; it is valid as
    // long as the engine lives.
    InputSystem* input = owned.get();
    eng.AddSystem(std::move(owned));
    ReplayHeader h;
    // Mark and version must be those given to LoadReplay below, which refuses a replay of another
    // game or version.
    h.mark = kApp.mark;
    h.game = kApp.version;
    h.scene = "Anywhere";
    std::string why;
    auto recorder = RunRecorder::Open(path, h, &why);
    ASSERT_TRUE(recorder) << why;
    // Listening starts before the first frame, so the file holds the input from the start; a
    // change missed here would make the replay answer differently from then on.
    recorder->Listen(*input);
    RunRecorder* rec = recorder.get();
    eng.AddSystem(std::move(recorder));
    std::size_t frame = 0;
    // Asked once a frame, it hands over that frame's events and moves on; past the end of kPerson
    // it gives none.
    input->SetEventSource([&] {
      if (frame < kPerson.size())
        for (const SDL_Event& e : kPerson[frame]) input->HandleSdlEvent(e);
      ++frame;
    });
    for (std::size_t i = 0; i < kPerson.size(); ++i) {
      // The fourth frame takes 0.05 s instead of a sixtieth, so a step that was lost or moved to
      // another frame shows in replay.dt.
      eng.Frame(i == 3 ? 0.05f : 1.0f / 60.0f);
      live.push_back(Answers());
    }
    // Writes the end record; a file without one is refused as cut short.
    ASSERT_TRUE(rec->Finish(eng, &why)) << why;
  }
  Replay replay;
  std::string error;
  ASSERT_TRUE(LoadReplay(path, kApp, replay, error)) << error;
  // The file names its inputs, and the map turns the names into its own indices. This comes before
  // Timeline(), which is to carry the bound inputs.
  ASSERT_TRUE(replay.BindNames(Map(), error)) << error;
  ASSERT_EQ(replay.frames(), static_cast<long>(kPerson.size()));
  EXPECT_EQ(replay.dt[3], 0.05f);
  EXPECT_EQ(replay.dt[0], 1.0f / 60.0f) << "a float reads back to the same bits";

  Engine eng;
  auto owned = std::make_unique<InputSystem>(Map());
  InputSystem* input = owned.get();
  eng.AddSystem(std::move(owned));
  input->UseRecording(replay.Timeline());
  // Whatever the window says now does not count: the recording has its own.
  input->HandleSdlEvent(Key(SDL_SCANCODE_SPACE, true));
  input->HandleSdlEvent(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 100, 100));
  for (std::size_t i = 0; i < kPerson.size(); ++i) {
    // Each frame gets its recorded step, so the long fourth frame is long here too.
    eng.Frame(replay.dt[i]);
    EXPECT_EQ(Answers(), live[i]) << "frame " << i + 1;
  }
  std::remove(path.c_str());
}

TEST(ReplayFile, EveryKindOfRecordReadsBackAsWritten) {
  const std::string path = TempPath("kinds_replay");
  const InputMap map = Map();
  using Kind = InputChange::Kind;
  // Sets every field, also those a kind has no use for: the comparison below is of whole changes,
  // so unused ones must be 0 here to match what is read back.
  auto change = [](Kind k, int code, int pad, long finger, Vec2 at, float value) {
    InputChange c;
    c.kind = k;
    c.code = code;
    c.pad = pad;
    c.finger = finger;
    c.at = at;
    c.value = value;
    return c;
  };
  // The values are picked to be hard to keep: -0.123456789f and 1/3 need all of a float's digits,
  // the finger's id is too large for 32 bits, pad 4 is the highest allowed, and a release is
  // recorded as value 0.
  const std::vector<InputChange> changes = {
      change(Kind::Named, map.IndexOf("P1_MoveX"), 0, 0, {}, -0.123456789f),
      change(Kind::Key, static_cast<int>(KeyCode::LeftShift), 0, 0, {}, 1.0f),
      change(Kind::PadButton, static_cast<int>(GamepadButton::DPadUp), 2, 0, {}, 1.0f),
      change(Kind::PadAxis, static_cast<int>(GamepadAxis::RightTrigger), 4, 0, {}, 0.3f),
      change(Kind::PadGone, 0, 3, 0, {}, 0.0f),
      change(Kind::MouseMove, 0, 0, 0, {12.0f, 700.0f}, 0.0f),
      change(Kind::MouseButton, 0, 0, 0, {13.0f, 1.0f}, 0.0f),
      change(Kind::FingerDown, 0, 0, 1234567890123L, {0.1f, 0.7f}, 0.0f),
      change(Kind::FingerMove, 0, 0, 5, {1.0f / 3.0f, 0.25f}, 0.0f),
      change(Kind::FingerUp, 0, 0, 5, {0.0f, 1.0f}, 0.0f),
      change(Kind::Screen, 0, 0, 0, {540.0f, 960.0f}, 0.0f),
      change(Kind::FocusLost, 0, 0, 0, {}, 0.0f),
  };
  ReplayHeader h;
  h.mark = kApp.mark;
  h.game = kApp.version;
  h.scene = "MathController";
  // The largest 64-bit number. A double would round it up to 2 to the 64th, so it reads back right
  // only if it is never taken through one.
  h.seed = 18446744073709551615ull;
  h.settings = {{"MatchMinutes", 5}, {"Key.P1_A", -7}};
  h.run = {{"window", true}};
  ReplayWriter w;
  std::string error;
  ASSERT_TRUE(w.Open(path, h, error)) << error;
  // A frame's step opens the frame, and its clicks and inputs follow it; the reader refuses a
  // record whose frame is not the one last opened. A step of 0 is the smallest allowed.
  w.Frame(1, 0.0f);
  // The quotes in the path must be escaped in the JSON line and come back unescaped.
  w.Click(1, "Canvas/Play \"now\"");
  for (const InputChange& c : changes) w.Input(1, c, map);
  w.Frame(2, 0.1f);
  // The top bit is set, so a hash read as a signed number would not fit.
  w.Checkpoint(2, 0xfedcba9876543210ull);
  // The count must equal the frames written, as the reader compares the two.
  ASSERT_TRUE(w.Finish(2, 42, error)) << error;

  Replay r;
  ASSERT_TRUE(LoadReplay(path, kApp, r, error)) << error;
  // Needed before the comparison below: the first change holds P1_MoveX as the map's index, which
  // the file knows only by name.
  ASSERT_TRUE(r.BindNames(map, error)) << error;
  EXPECT_EQ(r.header.scene, "MathController");
  EXPECT_EQ(r.header.seed, h.seed);
  EXPECT_EQ(r.header.settings, h.settings);
  EXPECT_EQ(r.header.run, h.run);
  EXPECT_EQ(r.dt, (std::vector<float>{0.0f, 0.1f}));
  ASSERT_EQ(r.clicks.size(), 1u);
  EXPECT_EQ(r.clicks[0].path, "Canvas/Play \"now\"");
  ASSERT_EQ(r.inputs.size(), changes.size());
  // Inputs of one frame keep the order they were written in, so record i must be change i.
  for (std::size_t i = 0; i < changes.size(); ++i) {
    EXPECT_EQ(r.inputs[i].frame, 1);
    EXPECT_EQ(r.inputs[i].change, changes[i]) << "record " << i;
  }
  ASSERT_EQ(r.checkpoints.size(), 1u);
  EXPECT_EQ(r.checkpoints[0].frame, 2);
  EXPECT_EQ(r.checkpoints[0].hash, 0xfedcba9876543210ull);
  // The end's hash is the run's keyed to every byte written before it.
  EXPECT_EQ(r.endHash, EndHash(42, r.digest));
  std::remove(path.c_str());
}

TEST(ReplayFile, DamagedFilesAreRefusedWithTheLineAndTheProblem) {
  // Taken from the constant, so the good header stays good when the format number changes; the
  // cases about formats write their own numbers.
  const std::string format = "\"format\": " + std::to_string(kReplayFormat);
  // Complete and valid, so a case that uses it fails for its own damage alone. The settings' "{}"
  // must stay the first in the text: the case with a setting of 1.5 cuts the header there.
  const std::string header = std::string(R"({"replay": "testgame", )") + format + R"(, "game": ")" + kApp.version +
                             R"(", "scene": "S", "seed": 1, "settings": {}, "run": {}})" + "\n";
  const std::string frame1 = "{\"frame\": 1, \"dt\": 0.016}\n";
  const std::string end1 = "{\"end\": 1, \"hash\": \"0000000000000000\"}\n";
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  } cases[] = {
      {"empty", "", "t.replay: empty"},
      {"no end record", header + frame1, "t.replay: the replay is cut short after frame 1"},
      {"cut inside a line", header + frame1 + "{\"end\": 1, \"ha", "t.replay:3: the replay is cut short in this line"},
      {"another version",
       R"({"replay": "testgame", "format": 1, "game": "0.0.1", "scene": "S", "seed": 1, "settings": {}, "run": {}})"
       "\n" +
           frame1 + end1,
       "t.replay:1: recorded by version 0.0.1 of the game"},
      {"a later format",
       R"({"replay": "testgame", "format": 99, "game": "9.9", "future": 1})"
       "\n",
       "(replay format 99); this is version"},
      {"a header without its format",
       R"({"replay": "testgame", "game": "0.1.0"})"
       "\n",
       "t.replay:1: the header needs the replay format \"format\""},
      {"not a replay", "{\"frame\": 1, \"name\": \"P1_A\", \"value\": 1}\n", "t.replay:1: not a replay of this game"},
      {"another program's replay",
       std::string(R"({"replay": "othergame", "format": 1, "game": ")") + kApp.version +
           R"(", "scene": "S", "seed": 1, "settings": {}, "run": {}})"
           "\n" +
           frame1 + end1,
       "t.replay:1: not a replay of this game: its first line must be {\"replay\": \"testgame\", ...}"},
      {"a gap between frames", header + frame1 + "{\"frame\": 3, \"dt\": 0.016}\n" + end1,
       "t.replay:3: frame 3 follows frame 1"},
      {"a record of another frame", header + frame1 + "{\"frame\": 2, \"key\": \"A\", \"value\": 1}\n" + end1,
       "t.replay:3: a record of frame 2 among those of frame 1"},
      {"a wrong frame count", header + frame1 + "{\"end\": 2, \"hash\": \"0000000000000000\"}\n",
       "t.replay:3: the end record says 2 frames, but the file has 1"},
      {"a record after the end", header + frame1 + end1 + frame1, "t.replay:4: a record after the end record"},
      {"an unknown key", header + frame1 + "{\"frame\": 1, \"key\": \"Hyper\", \"value\": 1}\n" + end1,
       "t.replay:3: unknown key \"Hyper\""},
      {"a field too many", header + frame1 + "{\"frame\": 1, \"dt\": 0.1, \"x\": 1}\n" + end1,
       "t.replay:3: unknown field \"x\" of a frame's step"},
      {"a step too long", header + "{\"frame\": 1, \"dt\": 5}\n" + end1, "t.replay:2: \"dt\" must be from 0 to 1"},
      {"an axis out of range",
       header + frame1 + "{\"frame\": 1, \"pad\": 1, \"axis\": \"LeftX\", \"value\": 2}\n" + end1,
       "t.replay:3: \"value\" must be from -1 to 1"},
      {"a pad that cannot be", header + frame1 + "{\"frame\": 1, \"pad\": 9, \"button\": \"A\", \"value\": 1}\n" + end1,
       "t.replay:3: \"pad\" must be a whole number from 1 to 4"},
      {"a broken hash", header + frame1 + "{\"end\": 1, \"hash\": \"xyz\"}\n", "t.replay:3: \"hash\" must be 16"},
      {"a settings value that is no int",
       header.substr(0, header.find("{}")) + R"({"A": 1.5}, "run": {}})"
                                             "\n",
       "t.replay:1: the setting \"A\" must be a whole number"},
      {"a scene path",
       std::string(R"({"replay": "testgame", )") + format + R"(, "game": ")" + kApp.version +
           R"(", "scene": "../x", "seed": 1, "settings": {}, "run": {}})"
           "\n",
       "t.replay:1: \"scene\" must be a scene's name"},
      {"not JSON", header + "frame 1\n", "t.replay:2: invalid JSON"},
  };
  for (const Case& c : cases) {
    Replay r;
    std::string error;
    // The text is parsed from memory; "t.replay" is no file on disk, only the name the messages
    // begin with.
    EXPECT_FALSE(ParseReplay(c.text, "t.replay", kApp, r, error)) << c.what;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
  // A good file with comments and blank lines around its records.
  Replay r;
  std::string error;
  // The note stands even before the header, so "first line" means the first that is neither blank
  // nor a comment.
  EXPECT_TRUE(ParseReplay("# a note\n" + header + "\n" + frame1 + "  # more\n" + end1, "t.replay", kApp, r, error))
      << error;
  EXPECT_EQ(r.frames(), 1);
  // A named input the map lacks is found when the map is known.
  ASSERT_TRUE(ParseReplay(header + frame1 + "{\"frame\": 1, \"name\": \"P9_Fly\", \"value\": 1}\n" + end1, "t.replay",
                          kApp, r, error))
      << error;
  // Parsing has no map and accepts any name, so the mistake shows only here; the record has kept
  // its line, 3, for the message.
  EXPECT_FALSE(r.BindNames(Map(), error));
  EXPECT_NE(error.find("t.replay:3: \"P9_Fly\" is not a name of the input map"), std::string::npos) << error;
}

namespace {
// Receives the button's message, noting how often and in which frame it came. lastFrame stays 0
// without a click, which no frame is numbered, as they count from 1.
class ClickCounter : public Component {
 public:
  long lastFrame = 0;
  int clicks = 0;
  void Pressed() {
    ++clicks;
    lastFrame = Engine::Current()->timeState().frameCount;
  }
  // The button finds the method by this name, so it must equal the message set on the button in
  // the test.
  static void Reflect(TypeBuilder<ClickCounter>& b) { b.Message("Pressed", &ClickCounter::Pressed); }
};
}  // namespace

TEST(ReplayFile, RecordedClicksPressTheirButtonsInTheirFramesAndAMissingOneIsALeftRecording) {
  // A static's initializer runs once in a process, so the type is not registered again when the
  // test is repeated.
  static bool registered = [] {
    TypeRegistry::Get().RegisterComponent<ClickCounter>("ReplayTestClickCounter");
    return true;
  }();
  (void)registered;
  Replay r;
  r.dt.assign(4, 1.0f / 60.0f);
  // The first click has a button to press, the second names one that is never made, so one run
  // shows both outcomes.
  r.clicks = {{2, "Canvas/Play"}, {3, "Canvas/Gone"}};
  Engine eng;
  // The replay is moved into the replayer, and r is not to be used after this; the replayer itself
  // is asked back from the engine at the end.
  eng.AddSystem(std::make_unique<RunReplayer>(std::move(r)));
  Scene& scene = eng.NewScene("Menu");
  GameObject* menu = scene.CreateGameObject("Menu");
  auto* counter = menu->AddComponent<ClickCounter>();
  GameObject* canvas = scene.CreateGameObject("Canvas");
  // A click's path is the names from the top object down, so Play has to be a child of Canvas to
  // be found as "Canvas/Play".
  auto* play = scene.CreateGameObject("Play", canvas)->AddComponent<Button>();
  play->target = menu;
  play->message = "Pressed";
  // Frame 4 still runs after the missing button of frame 3: the difference is noted in
  // divergence() and does not stop the engine.
  for (int i = 0; i < 4; ++i) eng.Frame(1.0f / 60.0f);
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_EQ(counter->lastFrame, 2);
  const auto* replayer = eng.system<RunReplayer>();
  EXPECT_NE(replayer->divergence().find("frame 3 clicks the button \"Canvas/Gone\", which is not there"),
            std::string::npos)
      << replayer->divergence();
}
