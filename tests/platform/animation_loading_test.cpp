// Animators in scene and template files: the controller loads with the
// object, and is refused when a clip calls an entry point nobody on the object
// receives, or when it lacks what the object's components ask of it.
#include <gtest/gtest.h>

#include "temp_assets.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/animation/animator.h"
#include "platform/animation/animator_requirements.h"
#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/register.h"

using namespace engine;

namespace {

// Counts calls on every Waver in the process. SetUp puts it back to 0, so a test sees only its own
// calls.
int g_waves = 0;

class Waver : public Component {
 public:
  void Wave() { ++g_waves; }
  // Ties the name a clip writes under "call" to the method. The two need not match: "Anim_Wave"
  // reaches Wave().
  static void Reflect(TypeBuilder<Waver>& b) { b.Message("Anim_Wave", &Waver::Wave); }
};

// A component whose code names parameters and states of its animator.
class Needy : public Component {};

// Shared by several tests, and what it lacks matters as much as what it has: there is no "Jump"
// parameter and no layer 3, both of which TestNeedy asks for. The clip leaves out "loop", which
// the count of waves relies on.
const char* kWaveController = R"({"type": "AnimatorController",
  "parameters": [{"name": "Speed", "type": "float"}],
  "layers": [{"states": [{"name": "Idle", "motion": {"clip": {"length": 0.5, "events": [{"time": 0.5, "call": "Anim_Wave"}]}}}]},
             {"states": [{"machine": "Arms", "states": [{"name": "Wave"}]}]}]})";

// Puts the given text unchanged between the brackets of a single object's component list. It must
// be valid JSON with commas between components, and its order decides the index in error positions
// such as /components/0.
std::string SceneWith(const std::string& components) {
  return R"({"name": "S", "objects": [{"name": "Kid", "components": [)" + components + "]}]}";
}

class AnimationLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs before each test, but a static's initializer runs only once in the process, so
    // the types and requirements are registered a single time however many tests run.
    static bool once = [] {
      RegisterPlatformTypes();
      TypeRegistry::Get().RegisterComponent<Waver>("TestWaver");
      TypeRegistry::Get().RegisterComponent<Needy>("TestNeedy");
      // Requirements are tied to the type name used in scene files, so it must match the name
      // registered above. Of these four, kWaveController meets Speed and Arms.Wave and fails Jump
      // and Legs.Kick, so one load shows both outcomes.
      AnimatorRequirements::RequireParameter("TestNeedy", "Speed", AnimatorControllerParameterType::Float);
      AnimatorRequirements::RequireParameter("TestNeedy", "Jump", AnimatorControllerParameterType::Trigger);
      AnimatorRequirements::RequireState("TestNeedy", 1, "Arms.Wave");
      AnimatorRequirements::RequireState("TestNeedy", 3, "Legs.Kick");
      return true;
    }();
    (void)once;
    g_waves = 0;
    Write("animation/wave.json", kWaveController);
  }
  void Write(const std::string& rel, const std::string& text) { assets.Write(rel, text); }
  static std::string LoadErrorOf(Engine& e, const std::string& name) { return test::TempAssets::LoadErrorOf(e, name); }
  test::TempAssets assets{"animation_loading", {"scenes", "templates", "animation"}};
  // Refers into assets, so it must stay declared after it: members are initialized in the order
  // they are declared.
  const std::filesystem::path& root = assets.root();
};

}  // namespace

TEST_F(AnimationLoadingTest, AnAnimatorLoadsWithItsControllerAndCallsTheObjectsEntryPoints) {
  Write("scenes/ok.json", SceneWith(R"({"type": "TestWaver"},
      {"type": "Animator", "controller": "animation/wave.json", "applyRootMotion": false, "speed": 2})"));
  Engine e({root.string(), "", 1});
  InstallAnimation(e);
  Scene& s = e.LoadScene("ok");
  auto* a = s.Find("Kid")->GetComponent<Animator>();
  // An assertion rather than an expectation, since the lines below use the pointer and would crash
  // on null.
  ASSERT_TRUE(a && a->hasController());
  EXPECT_EQ(a->controllerPath(), "animation/wave.json");
  EXPECT_FALSE(a->applyRootMotion());
  EXPECT_FLOAT_EQ(a->speed(), 2.0f);
  EXPECT_EQ(a->layerCount(), 2);
  e.RunFor(1.0f, 1.0f / 60.0f);  // four plays of a 0.5 s clip at speed 2
  EXPECT_EQ(g_waves, 1) << "the clip does not loop: its event comes once";
  // Layer 1 names no default state, yet it stands in its only one. The state is known by its full
  // path, machine included.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Arms.Wave"));
}

TEST_F(AnimationLoadingTest, AClipCallingAnEntryPointNobodyOnTheObjectReceivesIsRefused) {
  Write("scenes/ok.json", SceneWith(R"({"type": "TestWaver"},
      {"type": "Animator", "controller": "animation/wave.json"})"));
  Write("scenes/deaf.json", SceneWith(R"({"type": "Animator", "controller": "animation/wave.json"})"));
  Write("templates/deaf.json",
        R"({"name": "Deaf", "components": [{"type": "Animator", "controller": "animation/wave.json"}]})");
  Engine e({root.string(), "", 1});
  InstallAnimation(e);
  // Loaded first so that a scene is running when the next load fails, and the checks below can see
  // that it was kept.
  e.LoadScene("ok");
  std::string err = LoadErrorOf(e, "deaf");
  // The error leads from the scene file and the component's "controller" key to the controller,
  // the entry point and the object. The Animator is the only component here, hence index 0.
  EXPECT_NE(err.find("scenes/deaf.json: at /objects/0/components/0/controller"), std::string::npos) << err;
  EXPECT_NE(err.find("animation/wave.json"), std::string::npos) << err;
  EXPECT_NE(err.find("\"Anim_Wave\""), std::string::npos) << err;
  EXPECT_NE(err.find("\"Kid\""), std::string::npos) << err;
  EXPECT_EQ(e.scene()->name(), "S") << "the running scene stays";
  // Both scenes are named "S" and have a "Kid", so the Waver is what tells them apart: only the
  // first scene's Kid has one.
  ASSERT_TRUE(e.scene()->Find("Kid")->GetComponent<Waver>());
  // A template instance made at run time is dropped whole.
  EXPECT_EQ(e.scene()->Instantiate("templates/deaf.json"), nullptr);
  EXPECT_EQ(e.scene()->Find("Deaf"), nullptr);
}

TEST_F(AnimationLoadingTest, AControllerMissingWhatTheObjectsComponentsNameIsRefused) {
  Write("scenes/needy.json", SceneWith(R"({"type": "TestWaver"}, {"type": "TestNeedy"},
      {"type": "Animator", "controller": "animation/wave.json"})"));
  Write("scenes/plain.json", SceneWith(R"({"type": "TestWaver"},
      {"type": "Animator", "controller": "animation/wave.json"})"));
  Engine e({root.string(), "", 1});
  InstallAnimation(e);
  std::string err = LoadErrorOf(e, "needy");
  // Both unmet requirements are looked for in the same error text, so checking must not stop at
  // the first one.
  EXPECT_NE(err.find("no parameter \"Jump\" (a trigger), which TestNeedy uses"), std::string::npos) << err;
  EXPECT_NE(err.find("no layer 3 for state \"Legs.Kick\""), std::string::npos) << err;
  EXPECT_EQ(err.find("Speed"), std::string::npos) << "present, so not reported: " << err;
  EXPECT_EQ(err.find("Arms.Wave"), std::string::npos) << err;
  // The same controller loads where no TestNeedy is present, because requirements count only for
  // components on the object. An empty string means the load succeeded.
  EXPECT_EQ(LoadErrorOf(e, "plain"), "") << "nobody there asks for them";
}

TEST_F(AnimationLoadingTest, ABrokenControllerFileIsNamedInTheSceneError) {
  Write("animation/broken.json", R"({"type": "AnimatorController",
      "layers": [{"states": [{"name": "Idle", "motion": "animation/broken.clip.json"}]}]})");
  // A length of 0 is the only mistake. It sits two files below the scene, so the error has to name
  // the scene, the controller and the clip, each with its own position.
  Write("animation/broken.clip.json", R"({"type": "AnimationClip", "length": 0})");
  Write("scenes/broken.json", SceneWith(R"({"type": "Animator", "controller": "animation/broken.json"})"));
  Write("scenes/missing.json", SceneWith(R"({"type": "Animator", "controller": "animation/none.json"})"));
  Engine e({root.string(), "", 1});
  InstallAnimation(e);
  std::string err = LoadErrorOf(e, "broken");
  EXPECT_NE(err.find("scenes/broken.json: at /objects/0/components/0/controller"), std::string::npos) << err;
  EXPECT_NE(err.find("animation/broken.json: at /layers/0/states/0/motion: cannot load clip"), std::string::npos)
      << err;
  EXPECT_NE(err.find("animation/broken.clip.json: at /length: the number must be greater than 0"), std::string::npos)
      << err;
  err = LoadErrorOf(e, "missing");
  EXPECT_NE(err.find("animation/none.json: cannot open file"), std::string::npos) << err;
}

TEST_F(AnimationLoadingTest, ABrokenFileMetAlongManyReferencesIsReportedOnceAndCutShort) {
  // One skeleton with a wrong parent (a name of a megabyte), posed by two
  // clips of a controller that many animators use.
  const std::string longName(1 << 20, 'B');
  Write("animation/body.skeleton.json",
        R"({"type": "Skeleton", "bones": [{"name": "Hips"}, {"name": "Spine", "parent": ")" + longName + R"("}]})");
  for (const char* clip : {"a", "b"})
    Write(std::string("animation/") + clip + ".clip.json",
          R"({"type": "AnimationClip", "skeleton": "animation/body.skeleton.json", "length": 1})");
  Write("animation/body.json", R"({"type": "AnimatorController", "skeleton": "animation/body.skeleton.json",
      "layers": [{"states": [{"name": "A", "motion": "animation/a.clip.json"},
                             {"name": "B", "motion": "animation/b.clip.json"}]}]})");
  std::string animators;
  // Every object after the first is preceded by a comma, giving P0 to P21. SceneWith makes only
  // one object, so this scene is put together by hand.
  for (int i = 0; i < 22; ++i)
    animators += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) +
                 R"(", "components": [{"type": "Animator", "controller": "animation/body.json"}]})";
  Write("scenes/team.json", R"({"name": "S", "objects": [)" + animators + "]}");
  Engine e({root.string(), "", 1});
  InstallAnimation(e);
  const std::string err = LoadErrorOf(e, "team");
  // Counts how often a text occurs in the error, starting each new search one character after the
  // last hit.
  auto count = [&err](const std::string& what) {
    int n = 0;
    for (auto at = err.find(what); at != std::string::npos; at = err.find(what, at + 1)) ++n;
    return n;
  };
  // The skeleton can be reached by 22 animators through 2 clips each, 44 ways besides the
  // controller's own reference, yet its mistake may appear only once.
  EXPECT_EQ(count("unknown parent"), 1) << err;
  EXPECT_EQ(count("cannot load animator controller"), 1) << err;
  EXPECT_LT(err.size(), 2000u) << "the megabyte name is cut";
  // The cut name keeps its first kMaxQuoted characters and ends in dots inside the closing quote,
  // so a reader can see it was shortened.
  EXPECT_NE(err.find("\"" + longName.substr(0, LoadContext::kMaxQuoted) + "...\""), std::string::npos);
  // Asked for again, the broken file fails the same way (from memory).
  EXPECT_EQ(LoadErrorOf(e, "team"), err);
}

TEST_F(AnimationLoadingTest, AMistakeInAClipFileNamesTheClipFile) {
  // The two skeletons have the same content and differ only in their path, so the refusal below
  // shows that a clip must name the controller's own skeleton file; an equal set of bones is not
  // enough.
  for (const char* body : {"a", "b"})
    Write(std::string("animation/") + body + ".skeleton.json", R"({"type": "Skeleton", "bones": [{"name": "Hips"}]})");
  // Names no skeleton, so it cannot clash with the controller's, and the event is the only thing
  // left to refuse.
  Write("animation/calls.clip.json",
        R"({"type": "AnimationClip", "length": 1, "events": [{"time": 0.5, "call": "Anim_Nobody"}]})");
  Write("animation/posed_b.clip.json", R"({"type": "AnimationClip", "skeleton": "animation/b.skeleton.json",
      "length": 1, "times": [0, 1], "bones": {"Hips": {"rotations": [[0, 0, 0], [0, 0, 10]]}}})");
  struct Case {
    const char* what;
    const char* clip;
    const char* expected;
  } cases[] = {
      {"an event nobody receives", "animation/calls.clip.json",
       "the event at 0.5 of clip \"animation/calls.clip.json\" of state \"Idle\" (layer 0) calls entry point "
       "\"Anim_Nobody\""},
      {"another skeleton", "animation/posed_b.clip.json",
       "the clip \"animation/posed_b.clip.json\" poses skeleton \"animation/b.skeleton.json\", not the controller's "
       "\"animation/a.skeleton.json\""},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Raising n here gives each case its own files: c1.json with s1.json, then c2.json with
    // s2.json. The scene and the load below use the same n.
    const std::string controller = "animation/c" + std::to_string(++n) + ".json";
    Write(controller, std::string(R"({"type": "AnimatorController", "skeleton": "animation/a.skeleton.json",
        "layers": [{"states": [{"name": "Idle", "motion": ")") +
                          c.clip + R"("}]}]})");
    Write("scenes/s" + std::to_string(n) + ".json",
          SceneWith(R"({"type": "Animator", "controller": ")" + controller + R"("})"));
    // A new engine for each case, so nothing loaded or refused in the case before can affect this
    // one.
    Engine e({root.string(), "", 1});
    InstallAnimation(e);
    const std::string err = LoadErrorOf(e, "s" + std::to_string(n));
    EXPECT_NE(err.find(c.expected), std::string::npos) << c.what << ": " << err;
  }
}
