// Input scripts: values land exactly on the frames written, and broken lines
// are refused with the file, the line and the problem.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"

using namespace engine;

namespace {

// Plays small scripts of JSON lines through an InputSystem and checks what the static Input
// queries answer on each frame, and what text a LoadError carries when a script is refused. The
// tests share one input map, whose names Jump, Fire and MoveX are the ones a script may use.
// Playback tests run whole engine frames, while the error tests only parse and search the message.
// A script has to be given to the system before the first frame runs, because its frame numbers
// start at 1.
InputMap TestMap() {
  return InputMap::Parse(R"({
    "buttons": {"Jump": {"keys": ["Space"]}, "Fire": {"keys": ["LeftShift"]}},
    "axes": {"MoveX": {"keys": [["A", "D"]]}}
  })",
                         "test_map.json", {});
}

// Returns an empty string when the text parses, so a caller that searches the result for a message
// fails if nothing was refused. An exception other than LoadError passes through.
std::string ErrorOf(const std::string& text) {
  try {
    InputScript::Parse(text, "demo.script", TestMap());
  } catch (const LoadError& e) {
    return e.what();
  }
  return "";
}

// What one frame answered. down and up can both be true when the button changed twice within the
// frame; held then tells the state it ended in.
struct FrameInput {
  bool held, down, up;
  float move;
};

// Runs `frames` engine frames driven by `script`, recording what each frame answers.
std::vector<FrameInput> RunScript(const std::string& script, int frames) {
  Engine eng;
  auto map = TestMap();
  auto sys = std::make_unique<InputSystem>(TestMap());
  // The script is handed over before the move into the engine below, after which sys is empty.
  sys->UseScript(InputScript::Parse(script, "demo.script", map));
  eng.AddSystem(std::move(sys));
  std::vector<FrameInput> seen;
  for (int f = 1; f <= frames; ++f) {
    eng.Frame(1.0f / 60.0f);
    // Ties the loop counter to the engine's own count, which is 1 during the first frame. If the
    // two drifted apart, the recorded rows would be shifted against the script.
    EXPECT_EQ(Time::frameCount(), f);
    // Read after Frame returns and before the next one starts, while this frame's down and up
    // still stand.
    seen.push_back(
        {Input::GetButton("Jump"), Input::GetButtonDown("Jump"), Input::GetButtonUp("Jump"), Input::GetAxis("MoveX")});
  }
  return seen;
}

}  // namespace

TEST(InputScript, HeldPressedAndReleasedLandOnTheWrittenFrames) {
  // The comment and the blank line must be passed over. Lines of the same frame apply in written
  // order, which decides whether the button ends up or down.
  const std::string script =
      R"(# a press, a hold, a tap inside one frame, a release and a re-press in one frame
{"frame": 1, "name": "MoveX", "value": -0.5}
{"frame": 3, "name": "Jump", "value": 1}

{"frame": 5, "name": "Jump", "value": 0}
{"frame": 7, "name": "Jump", "value": 1}
{"frame": 7, "name": "Jump", "value": 0}
{"frame": 9, "name": "Jump", "value": 1}
{"frame": 11, "name": "Jump", "value": 0}
{"frame": 11, "name": "Jump", "value": 1}
{"frame": 4, "name": "MoveX", "value": 1}
)";
  // Row 0 is frame 1. On frame 7 the button goes 1 then 0, so both edges show and held is false.
  // On frame 11 it is already down since frame 9 and goes 0 then 1, so both edges show and held is
  // true.
  const FrameInput expected[] = {
      {false, false, false, -0.5f},  // 1
      {false, false, false, -0.5f},  // 2: an axis holds its value
      {true, true, false, -0.5f},    // 3: pressed
      {true, false, false, 1.0f},    // 4: held; lines out of order still land on their frame
      {false, false, true, 1.0f},    // 5: released
      {false, false, false, 1.0f},   // 6
      {false, true, true, 1.0f},     // 7: pressed and released in the same frame
      {false, false, false, 1.0f},   // 8
      {true, true, false, 1.0f},     // 9
      {true, false, false, 1.0f},    // 10
      {true, true, true, 1.0f},      // 11: released and pressed again
      {true, false, false, 1.0f},    // 12
  };
  // The frame count must not exceed the rows of expected, since the loop indexes that array by the
  // frames recorded.
  auto seen = RunScript(script, 12);
  for (std::size_t f = 0; f < seen.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    EXPECT_EQ(seen[f].held, expected[f].held);
    EXPECT_EQ(seen[f].down, expected[f].down);
    EXPECT_EQ(seen[f].up, expected[f].up);
    EXPECT_FLOAT_EQ(seen[f].move, expected[f].move);
  }
}

// Headless without a script nobody feeds events: frames run and nothing is pressed.
TEST(InputScript, WithoutScriptOrDevicesNothingIsPressedAndUnknownNamesAnswerNothing) {
  Engine eng;
  eng.AddSystem(std::make_unique<InputSystem>(TestMap()));
  eng.Frame(1.0f / 60.0f);
  eng.Frame(1.0f / 60.0f);
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_EQ(Input::GetAxis("MoveX"), 0.0f);
  // A name the map lacks answers false or 0 without throwing, whereas a script line that uses it
  // is refused.
  EXPECT_FALSE(Input::GetButton("Dance"));
  EXPECT_FALSE(Input::GetButtonDown("Dance"));
  EXPECT_FALSE(Input::GetButtonUp("Dance"));
  EXPECT_EQ(Input::GetAxis("Dance"), 0.0f);
  EXPECT_FALSE(Input::GetButton("MoveX"));  // an axis is not a button
}

TEST(InputScript, BrokenLinesAreRefusedWithFileLineAndProblem) {
  struct Case {
    const char* line;
    const char* problem;
  };
  // 1e400 is well-formed JSON but above the largest double, about 1.8e308, so it has its own
  // message. The value rule depends on the kind of name: 0.5 is refused for the button Jump
  // although it lies within an axis's range.
  const Case cases[] = {
      {R"({"frame": 2, "name": "Jump", "value": 1)", "invalid JSON"},
      {R"({"frame": 2, "name": "MoveX", "value": 1e400})", "the number 1e400 is beyond the range of a double"},
      {R"({"frame": 2, "name": "Jump", "value": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
       "nested deeper than 64"},
      {R"([2, "Jump", 1])", "expected an object"},
      {R"({"frame": 0, "name": "Jump", "value": 1})", "\"frame\" must be a whole number from 1"},
      {R"({"frame": 2.5, "name": "Jump", "value": 1})", "\"frame\" must be a whole number from 1"},
      {R"({"name": "Jump", "value": 1})", "\"frame\" must be"},
      {R"({"frame": 2, "value": 1})", "\"name\" must be"},
      {R"({"frame": 2, "name": "Jump"})", "\"value\" must be a number"},
      {R"({"frame": 2, "name": "Dance", "value": 1})", "\"Dance\" is not a name of the input map test_map.json"},
      {R"({"frame": 2, "name": "Jump", "value": 0.5})", "the button \"Jump\" takes 1 (down) or 0 (up)"},
      {R"({"frame": 2, "name": "MoveX", "value": 1.5})", "the axis \"MoveX\" takes values from -1 to 1"},
      {R"({"frame": 2, "name": "Jump", "value": 1, "hold": 3})", "unknown field \"hold\""},
  };
  for (const Case& c : cases) {
    // The broken line is the third: a comment and a good line come first.
    std::string err =
        ErrorOf(std::string("# demo\n{\"frame\": 1, \"name\": \"Jump\", \"value\": 1}\n") + c.line + "\n");
    // File, line and problem are searched as one string, so the problem must follow the line
    // number directly.
    EXPECT_NE(err.find(std::string("demo.script:3: ") + c.problem), std::string::npos) << c.line << " -> " << err;
  }
  // Every broken line is listed, with its own number.
  std::string err = ErrorOf("{\"frame\": 1}\n\n{\"frame\": 1, \"name\": \"Nope\", \"value\": 1}\n");
  EXPECT_NE(err.find("demo.script:1:"), std::string::npos) << err;
  EXPECT_NE(err.find("demo.script:3:"), std::string::npos) << err;
}

TEST(InputScript, LoadsFromAFileAndNamesAMissingOne) {
  // The process id keeps test processes that run side by side from sharing one file.
  auto path = std::filesystem::temp_directory_path() / ("input_script_" + std::to_string(::getpid()) + ".jsonl");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load opens it.
  std::ofstream(path) << "{\"frame\": 4, \"name\": \"Fire\", \"value\": 1}\n";
  InputScript s = InputScript::Load(path.string(), TestMap());
  ASSERT_EQ(s.events().size(), 1u);
  EXPECT_EQ(s.events()[0].frame, 4);
  std::filesystem::remove(path);
  try {
    InputScript::Load(path.string(), TestMap());
    FAIL() << "a missing script loaded";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
  }
  // A device would be read for ever.
  try {
    InputScript::Load("/dev/zero", TestMap());
    FAIL() << "a device loaded";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("/dev/zero: cannot read the input script: not a regular file"),
              std::string::npos)
        << e.what();
  }
}
