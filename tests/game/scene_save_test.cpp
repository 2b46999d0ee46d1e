// Saving a scene writes it back as a file that loads again to the same scene:
// every shipped scene is loaded, saved, loaded from the saved file and saved
// again, and the two saves agree field by field (rotations, written as angles,
// to a thousandth of a degree).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "game_test_support.h"
#include "platform/assets/scene_writer.h"
#include "platform/core/scene.h"
#include "platform/physics/body_hash.h"

namespace football {
namespace {

// "" when `a` and `b` agree, else where they first differ.
std::string Differ(const engine::Json& a, const engine::Json& b, const std::string& at = "") {
  // Numbers are compared before the types because the JSON library gives integers, unsigned
  // integers and floats different types, so a value read from text and the same value built in
  // memory may differ in type alone.
  if (a.is_number() && b.is_number()) {
    const double x = a.get<double>(), y = b.get<double>();
    // The allowed gap is 0.001 up to magnitude 1 and grows with `a` beyond it: 90 against 90.05
    // agrees, as 0.09 is allowed there.
    return std::fabs(x - y) <= 1e-3 * std::max(1.0, std::fabs(x)) ? "" : at + ": " + a.dump() + " vs " + b.dump();
  }
  if (a.type() != b.type()) return at + ": " + a.dump() + " vs " + b.dump();
  if (a.is_array()) {
    if (a.size() != b.size())
      return at + ": " + std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " items";
    for (std::size_t i = 0; i < a.size(); ++i)
      if (auto d = Differ(a[i], b[i], at + "/" + std::to_string(i)); !d.empty()) return d;
    return "";
  }
  if (a.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it) {
      // The key is looked up first because `[]` on a const object must not be given a missing key.
      if (!b.contains(it.key())) return at + "/" + it.key() + ": missing after the reload";
      if (auto d = Differ(it.value(), b[it.key()], at + "/" + it.key()); !d.empty()) return d;
    }
    // Every key of `a` is in `b` by now, so equal sizes mean that `b` has no others.
    return a.size() == b.size() ? "" : at + ": keys added by the reload";
  }
  return a == b ? "" : at + ": " + a.dump() + " vs " + b.dump();
}

// Counts nested objects too: one entry with two childless children gives 3.
long CountObjects(const engine::Json& list) {
  long n = 0;
  for (const auto& o : list) n += 1 + (o.contains("children") ? CountObjects(o["children"]) : 0);
  return n;
}

class SceneSaveTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SceneSaveTest, AShippedSceneLoadsSavesAndLoadsAgainToTheSameScene) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("saved_" + std::string(GetParam()) + "_" + std::to_string(::getpid()) + ".json"))
                               .string();
  engine::Json first;
  long liveObjects = 0;
  {
    // This engine ends with the block, before the second one is made; only the parsed file and the
    // count outlive it.
    auto eng = test::MakeGameEngine();
    engine::Scene& scene = eng->LoadScene(GetParam());
    scene.ForEachObject([&liveObjects](engine::GameObject& g) { liveObjects += g.fromSceneFile(); });
    // Kept objects live in a scene of their own, which may be absent, and go into the same file,
    // so they belong in the count.
    if (eng->keptScene())
      eng->keptScene()->ForEachObject([&liveObjects](engine::GameObject& g) { liveObjects += g.fromSceneFile(); });
    std::vector<std::string> notes;
    std::string error;
    ASSERT_TRUE(engine::SaveScene(scene, eng->keptScene(), path, &error, &notes)) << error;
    // A note from the writer fails the test even when the save itself succeeded.
    for (const auto& n : notes) ADD_FAILURE() << n;
    std::ifstream in(path);
    first = engine::Json::parse(in);
  }
  EXPECT_EQ(CountObjects(first["objects"]), liveObjects) << "every object the file made, kept ones too";
  auto eng = test::MakeGameEngine();
  engine::Scene* again = nullptr;
  try {
    // The failure branch returns from the test, so `again` is set whenever the code below runs.
    again = &eng->LoadSceneFromPath(path);
  } catch (const engine::LoadError& e) {
    FAIL() << "the saved scene does not load: " << e.what();
  }
  const engine::Json second = engine::WriteScene(*again, eng->keptScene());
  EXPECT_EQ(Differ(first, second), "");
  std::filesystem::remove(path);
}

// The saved match plays as the shipped one: the same bodies at the same
// places, bit for bit, three seconds in.
TEST(SceneSave, TheSavedMatchPlaysAsTheShippedOne) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("saved_match_" + std::to_string(::getpid()) + ".json")).string();
  auto play = [](const std::function<engine::Scene&(engine::Engine&)>& load, bool save, const std::string& to) {
    auto eng = test::MakeGameEngine();
    engine::Scene& scene = load(*eng);
    // The save comes before the input types are changed below, so the file holds the scene as it
    // was loaded.
    if (save) {
      // An ASSERT would not compile here, since it returns nothing and this lambda returns a hash.
      EXPECT_TRUE(engine::SaveScene(scene, eng->keptScene(), to, nullptr));
    }
    // Both teams go to the computer in both runs, so neither depends on a person's input.
    for (auto* gm : scene.FindObjectsOfType<GameManager>())
      for (auto* record : {&gm->teamRecord1(), &gm->teamRecord2()})
        record->inputType = ControllerInputType::ControllerCPU;
    eng->RunFor(3.0f, 1.0f / 60.0f);
    return engine::BodyPoseHash(*eng->scene());
  };
  // This run has to come first: it writes the file that the second one loads.
  const auto shipped =
      play([](engine::Engine& e) -> engine::Scene& { return e.LoadScene("MathController"); }, true, path);
  const auto saved =
      play([&path](engine::Engine& e) -> engine::Scene& { return e.LoadSceneFromPath(path); }, false, "");
  EXPECT_EQ(engine::HashText(saved), engine::HashText(shipped));
  std::filesystem::remove(path);
}

// Each name runs as a test of its own and is also part of its temporary file's name.
INSTANTIATE_TEST_SUITE_P(Shipped, SceneSaveTest,
                         ::testing::Values("MathController", "MainMenu", "SelectTeam", "selectStadium", "Options"));

}  // namespace
}  // namespace football
