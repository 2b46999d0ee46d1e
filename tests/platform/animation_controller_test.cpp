// Reading animator controller files: what a good file gives, and the error
// every kind of broken file gets (file, JSON position and problem).
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/animator_controller.h"

using namespace engine;

namespace {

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
      {"name": "Run", "clip": {"length": 0.5, "loop": true}},
      {"machine": "M", "default": "B", "states": [{"name": "A"}, {"name": "B"}]}
    ],
    "transitions": [
      {"from": "Idle", "to": "Run", "conditions": ["Speed > 0.1", "On"]},
      {"from": "M", "to": "Idle", "conditions": ["!On"], "duration": 0.2},
      {"from": "any", "to": "M", "conditions": ["Go"], "notFrom": ["M"]}
    ]
  }]
})";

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
  EXPECT_EQ(c->FindParameter("On"), 2);
  EXPECT_EQ(c->FindParameter(AnimatorStringToHash("Go")), 1);
  EXPECT_EQ(c->FindParameter("Nope"), -1);
  EXPECT_FLOAT_EQ(c->parameters()[0].defaultFloat, 0.5f);
  ASSERT_EQ(c->layers().size(), 1u);
  const auto& L = c->layers()[0];
  ASSERT_EQ(L.states.size(), 4u);
  EXPECT_EQ(L.states[3].fullPath, "M.B");
  EXPECT_EQ(L.states[3].name, "B");
  EXPECT_EQ(L.states[L.defaultState].fullPath, "Idle");
  // A machine as a target means its default state; as a source, all its states.
  ASSERT_EQ(L.anyStateTransitions.size(), 1u);
  EXPECT_EQ(L.anyStateTransitions[0].destination, L.FindState("M.B"));
  EXPECT_EQ(L.anyStateTransitions[0].notFrom.size(), 2u);
  EXPECT_EQ(L.states[L.FindState("M.A")].transitions.size(), 1u);
  EXPECT_EQ(L.states[L.FindState("M.B")].transitions.size(), 1u);
  EXPECT_EQ(L.states[0].transitions[0].conditions.size(), 2u);
  EXPECT_NE(AnimatorStringToHash("Speed"), AnimatorStringToHash("speed"));
}

TEST(AnimatorControllerTest, BrokenFilesAreRefusedWithTheirPositionAndProblem) {
  struct Case {
    const char* pointer;  // where the base file is changed
    const char* value;    // JSON put there
    const char* problem;  // expected in the error
  };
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
      {"/layers/0/states/1/clip/length", "-1", "must be greater than 0"},
      {"/layers/0/states/1/clip/length", R"("long")", "expected a number"},
      {"/layers/0/states/1/clip/length", "1e300", "out of range"},
      {"/layers/0/states/1/clip/events", R"([{"time": 1.5, "call": "X"}])", "between 0 and 1"},
      {"/layers/0/states/1/clip/events", R"([{"time": 0.5}])", "needs a \"call\""},
      {"/layers/0/states/1/clip/motion", R"({"model": "fly"})", "unknown motion model \"fly\""},
      {"/layers/0/states/1/clip/motion", R"({"model": "drive", "forward": {"parameter": "On"}})",
       "is a bool, not a float"},
      {"/layers/0/states/1/clip/motion", R"({"model": "lunge", "window": [0.8, 0.2]})", "the window is"},
      {"/layers/0/states/1/clip/motion", R"({"model": "lunge", "turn": 90, "turnBy": {"parameter": "Speed"}})",
       "not both"},
      {"/layers/0/default", R"("Nowhere")", "unknown default state \"Nowhere\""},
      {"/layers/0/index", "3", "this one is layer 0"},
      {"/parameters/3", R"({"name": "Speed", "type": "bool"})", "duplicate parameter \"Speed\""},
      {"/parameters/3", R"({"name": "X", "type": "int"})", "unknown parameter type \"int\""},
      {"/parameters/2/default", "1", "expected true or false"},
  };
  for (const auto& c : cases) {
    Json j = Json::parse(kBase);
    j[Json::json_pointer(c.pointer)] = Json::parse(c.value);
    std::string err = ErrorOf(j);
    EXPECT_NE(err.find(c.problem), std::string::npos) << c.pointer << " = " << c.value << "\n  got: " << err;
    EXPECT_EQ(err.rfind("c.json: at /", 0), 0u) << err;
    // The position is the changed value or lies inside it, or names its parent.
    std::string ptr = c.pointer;
    std::string parent = ptr.substr(0, ptr.rfind('/'));
    EXPECT_TRUE(err.find("at " + ptr) != std::string::npos || err.find("at " + parent + ":") != std::string::npos ||
                err.find("at " + parent + "/") != std::string::npos)
        << err;
  }
}
