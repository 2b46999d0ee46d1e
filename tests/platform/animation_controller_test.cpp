// Reading animator controller files: what a good file gives, and the error
// every kind of broken file gets (file, JSON position and problem).
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/animator_controller.h"

using namespace engine;

namespace {

// The table in the second test points into this text by position, so adding, removing or
// reordering entries here moves what those rows change. Counting from 0, transition 1 is the one
// from "M" and state entry 2 is the machine. Entry 3 of "parameters", "states" and "transitions"
// lies one past the end, which is how rows add a new entry.
const char* kBase = R"({
  "type": "AnimatorController",
  "parameters": [
    {"name": "Speed", "type": "float", "default": 0.5},
    {"name": "Go", "type": "trigger"},
    {"name": "On", "type": "bool", "default": true}
  ],
  "layers": [{
    "index": 0, "default": "Idle",
    "states": [
      {"name": "Idle"},
      {"name": "Run", "motion": {"clip": {"length": 0.5, "loop": true}}},
      {"machine": "M", "default": "B", "states": [{"name": "A"}, {"name": "B"}]}
    ],
    "transitions": [
      {"from": "Idle", "to": "Run", "conditions": ["Speed > 0.1", "On"]},
      {"from": "M", "to": "Idle", "conditions": ["!On"], "duration": 0.2},
      {"from": "any", "to": "M", "conditions": ["Go"], "notFrom": ["M"]}
    ]
  }]
})";

// Gives the error text, or an empty string when the file loads, so a broken file that is wrongly
// accepted shows up as a missing message. Only LoadError is caught; an exception of another type
// leaves the helper and fails the test.
std::string ErrorOf(const Json& j) {
  try {
    AnimatorController::FromJson(j, "c.json");
  } catch (const LoadError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(AnimatorControllerTest, AGoodFileGivesParametersLayersPathsAndTransitions) {
  auto c = AnimatorController::FromJson(Json::parse(kBase), "c.json");
  ASSERT_EQ(c->parameters().size(), 3u);
  // Indices follow the order in the file, counted from 0, and a name or its hash leads to the same
  // index. An unknown name gives -1, so a caller must check before indexing with the result.
  EXPECT_EQ(c->FindParameter("On"), 2);
  EXPECT_EQ(c->FindParameter(AnimatorStringToHash("Go")), 1);
  EXPECT_EQ(c->FindParameter("Nope"), -1);
  EXPECT_FLOAT_EQ(c->parameters()[0].defaultFloat, 0.5f);
  ASSERT_EQ(c->layers().size(), 1u);
  const auto& L = c->layers()[0];
  // The machine is not a state itself: its two states are laid out flat after the others, giving
  // Idle, Run, M.A, M.B. The full path carries the machine's name, while the plain name stays "B".
  ASSERT_EQ(L.states.size(), 4u);
  EXPECT_EQ(L.states[3].fullPath, "M.B");
  EXPECT_EQ(L.states[3].name, "B");
  EXPECT_EQ(L.states[L.defaultState].fullPath, "Idle");
  // A machine as a target means its default state; as a source, all its states.
  ASSERT_EQ(L.anyStateTransitions.size(), 1u);
  // "M" names "B" as its default, so the target is M.B and not M.A, the first state listed.
  EXPECT_EQ(L.anyStateTransitions[0].destination, L.FindState("M.B"));
  // The single "M" under "notFrom" becomes two entries, one for each state of the machine.
  EXPECT_EQ(L.anyStateTransitions[0].notFrom.size(), 2u);
  // The one transition written from "M" is given to both of its states, so each can leave for Idle
  // by itself.
  EXPECT_EQ(L.states[L.FindState("M.A")].transitions.size(), 1u);
  EXPECT_EQ(L.states[L.FindState("M.B")].transitions.size(), 1u);
  EXPECT_EQ(L.states[0].transitions[0].conditions.size(), 2u);
  // Names are told apart by case, so a file and the code asking for a parameter must spell it
  // alike.
  EXPECT_NE(AnimatorStringToHash("Speed"), AnimatorStringToHash("speed"));
}

TEST(AnimatorControllerTest, BrokenFilesAreRefusedWithTheirPositionAndProblem) {
  struct Case {
    // A JSON pointer into kBase. The place need not exist: a new key is added to its object, and
    // an index equal to the array's length appends.
    const char* pointer;  // where the base file is changed
    // Parsed as JSON before it is put in, so a string value needs its own quotes inside the raw
    // literal.
    const char* value;    // JSON put there
    const char* problem;  // expected in the error
  };
  // Each row makes one change to a good file, so the error can come from that change alone. In the
  // "fill a grid" row the clips stand still, move right and move forward; the fourth corner, right
  // and forward together, has no clip.
  const Case cases[] = {
      {"/layers/0/transitions/0/conditions/0", R"("Sped > 0.1")", "unknown parameter \"Sped\""},
      {"/layers/0/transitions/0/conditions/0", R"("Speed > fast")", "bad number \"fast\""},
      {"/layers/0/transitions/0/conditions/0", R"("!Speed")", "does not fit parameter \"Speed\""},
      {"/layers/0/transitions/0/conditions/0", R"("Go < 1")", "does not fit parameter \"Go\""},
      {"/layers/0/transitions/0/to", R"("Walk")", "unknown target state \"Walk\""},
      {"/layers/0/transitions/0/from", R"(["Idle", "Nope"])", "unknown source state \"Nope\""},
      {"/layers/0/transitions/1/exitTime", "-0.5", "must be 0 or more"},
      {"/layers/0/transitions/2/exitTime", "0.5", "has no exit time"},
      {"/layers/0/transitions/3", R"({"from": "Run", "to": "Idle"})", "needs conditions or an exit time"},
      {"/layers/0/transitions/0/duraton", "0.1", "unknown key \"duraton\""},
      {"/layers/0/states/2/states/1", R"({"name": "A"})", "duplicate state path \"M.A\""},
      {"/layers/0/states/3", R"({"machine": "M", "states": [{"name": "C"}]})", "duplicate state path \"M\""},
      {"/layers/0/states/1/name", R"("Ru.n")", "cannot be a name"},
      {"/layers/0/states/1/motion/clip/length", "-1", "must be greater than 0"},
      {"/layers/0/states/1/motion/clip/length", R"("long")", "expected a number"},
      {"/layers/0/states/1/motion/clip/length", "1e300", "out of range"},
      {"/layers/0/states/1/motion/clip/events", R"([{"time": 1.5, "call": "X"}])", "between 0 and 1"},
      {"/layers/0/states/1/motion/clip/events", R"([{"time": 0.5}])", "needs a \"call\""},
      {"/layers/0/states/1/motion/clip/times", "[0.5, 0.2]", "increasing"},
      {"/layers/0/states/1/motion/clip/root", R"({"times": [0, 1], "positions": [[0, 0, 0]]})", "expected 2 entries"},
      {"/layers/0/states/1/motion/clip/root", R"({"positions": [[0, 0, 0]]})", "no \"times\" here"},
      {"/layers/0/states/1/motion/clip/bones", R"({"Hips": {"times": [0], "rotations": [[0, 0, 0]]}})",
       "keyed bones need the clip's \"skeleton\""},
      {"/layers/0/states/1/motion", R"("animation/run.clip.json")", "clip files cannot be read here"},
      {"/layers/0/states/1/motion", R"({"mirror": true})", "has \"clip\", \"blend\" or \"blend2d\""},
      {"/layers/0/states/1/motion", R"({"blend": "Sped", "children": [{"clip": {}}]})", "unknown parameter \"Sped\""},
      {"/layers/0/states/1/motion", R"({"blend": "Go", "children": [{"clip": {}}]})", "not the trigger \"Go\""},
      {"/layers/0/states/1/motion", R"({"blend": "Speed", "children": [{"clip": {}}]})",
       "give each child its \"threshold\""},
      {"/layers/0/states/1/motion", R"({"blend": "Speed", "by": "speed", "children": [{"clip": {}}]})",
       "\"by\" names what the clips do"},
      {"/layers/0/states/1/motion", R"({"blend": "Speed", "children": []})", "needs \"children\""},
      {"/layers/0/states/1/motion",
       R"({"blend": "Speed", "children": [{"threshold": 1, "motion": {"clip": {}}}, {"threshold": 1, "motion": {"clip": {}}}]})",
       "share the threshold"},
      {"/layers/0/states/1/motion",
       R"({"blend2d": ["Speed", "Speed"], "by": ["right", "forward"], "children": [{"clip": {}},
           {"clip": {"root": {"times": [0, 1], "positions": [[0, 0, 0], [1, 0, 0]]}}},
           {"clip": {"root": {"times": [0, 1], "positions": [[0, 0, 0], [0, 0, 1]]}}}]})",
       "fill a grid"},
      {"/layers/0/states/1/motion",
       R"({"blend": "Speed", "by": "forward", "children": [{"clip": {}}, {"blend": "Speed", "children": [
           {"threshold": 0, "motion": {"clip": {"root": {"times": [0, 1], "positions": [[0, 0, 0], [0, 0, 1]]}}}},
           {"threshold": 1, "motion": {"clip": {"root": {"times": [0, 1], "positions": [[0, 0, 0], [0, 0, 2]]}}}}]}]})",
       "differ in what \"by\" measures"},
      {"/layers/0/blending", R"("multiply")", "unknown blending \"multiply\""},
      {"/layers/0/mask", R"(["Spine"])", "a mask needs the controller's \"skeleton\""},
      {"/layers/0/default", R"("Nowhere")", "unknown default state \"Nowhere\""},
      {"/layers/0/index", "3", "this one is layer 0"},
      {"/parameters/3", R"({"name": "Speed", "type": "bool"})", "duplicate parameter \"Speed\""},
      {"/parameters/3", R"({"name": "X", "type": "int"})", "unknown parameter type \"int\""},
      {"/parameters/2/default", "1", "expected true or false"},
  };
  for (const auto& c : cases) {
    // Parsed afresh for each row, so that one row's damage does not carry over into the next.
    Json j = Json::parse(kBase);
    j[Json::json_pointer(c.pointer)] = Json::parse(c.value);
    std::string err = ErrorOf(j);
    EXPECT_NE(err.find(c.problem), std::string::npos) << c.pointer << " = " << c.value << "\n  got: " << err;
    // Searching backwards from position 0 can match only at the start, so this asks that the error
    // begins with the file name and a position.
    EXPECT_EQ(err.rfind("c.json: at /", 0), 0u) << err;
    // The position is the changed value or lies inside it, or names its parent.
    std::string ptr = c.pointer;
    // For "/layers/0/transitions/0/duraton" this gives "/layers/0/transitions/0", the object
    // holding the unknown key.
    std::string parent = ptr.substr(0, ptr.rfind('/'));
    // The parent must be followed by a colon or a slash, or a parent ending in 1 would also match
    // one ending in 10.
    EXPECT_TRUE(err.find("at " + ptr) != std::string::npos || err.find("at " + parent + ":") != std::string::npos ||
                err.find("at " + parent + "/") != std::string::npos)
        << err;
  }
}
