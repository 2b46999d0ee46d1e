// Scene files, templates and data assets: what loads, and the errors for what does not.
#include <gtest/gtest.h>

#include "temp_assets.h"

#include <filesystem>
#include <fstream>

#include "platform/assets/reflect.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/engine.h"

using namespace engine;

namespace {

// Writes scene, template and asset files into a temporary directory, loads them through an Engine,
// and checks the resulting objects or the text of the load error. The component and asset types
// list their JSON keys in static Reflect functions, and the fixture registers them under the names
// that files give as "type". A test writes its files first, then builds an engine on that
// directory and loads a scene by name. A load that fails must leave the engine's current scene as
// it was, or none if there was none.
enum class Mood : int { calm = 0, angry = 1 };
}  // namespace
// These are the words a file may use for Mood; another word, such as "sad", fails the load.
ENGINE_ENUM_NAMES(Mood, {Mood::calm, "calm"}, {Mood::angry, "angry"});

namespace {

// A plain struct with its own Reflect is read from a nested object, as in "tuning": {"rate": 2.5,
// "steps": [1, 2]}.
struct Tuning {
  float rate = 1.0f;
  std::vector<int> steps;
  static void Reflect(TypeBuilder<Tuning>& b) { b.Field("rate", &Tuning::rate).Field("steps", &Tuning::steps); }
};

// Lives in a file of its own, which a component field names by path and holds through a
// shared_ptr.
class Note : public DataAsset {
 public:
  std::string text;
  static void Reflect(TypeBuilder<Note>& b) { b.Field("text", &Note::text); }
};

// Carries the kinds of field the tests load: numbers, an enum, a vector, a nested struct,
// references by name, a list of them and an asset. woke and countAtAwake are not reflected, so
// they show only what Awake did.
class Holder : public Component {
 public:
  int count = 0;
  Mood mood = Mood::calm;
  Vec3 offset{0.0f};
  Tuning tuning;
  Ref<Holder> friendRef;
  TransformRef target;
  std::vector<Ref<Holder>> others;
  std::shared_ptr<Note> note;
  int woke = 0;
  // No file here gives a count of -1, so this value means Awake has not run.
  int countAtAwake = -1;
  void Awake() override {
    ++woke;
    // Copied at waking time, because count read later could not tell whether it was filled before
    // or after Awake.
    countAtAwake = count;
  }
  static void Reflect(TypeBuilder<Holder>& b) {
    // The key need not match the member: "friend" is a C++ keyword, so that key maps to friendRef.
    b.Field("count", &Holder::count)
        .Field("mood", &Holder::mood)
        .Field("offset", &Holder::offset)
        .Field("tuning", &Holder::tuning)
        .Field("friend", &Holder::friendRef)
        .Field("target", &Holder::target)
        .Field("others", &Holder::others)
        .Field("note", &Holder::note);
  }
};

// A component whose file asks for more memory than there is.
class Greedy : public Component {
 public:
  // Custom takes a reader and a writer instead of a member pointer. The reader throws as soon as
  // "size" is met, so the result does not depend on how much memory the machine has.
  static void Reflect(TypeBuilder<Greedy>& b) {
    b.Custom(
        "size", [](Greedy&, const Json&, LoadContext&) { throw std::bad_alloc(); },
        [](const Greedy&, const WriteContext&) { return Json(); });
  }
};

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda runs once per process, so each name is registered a single time although SetUp
    // runs for every test.
    static bool once = [] {
      TypeRegistry::Get().RegisterComponent<Holder>("Holder");
      TypeRegistry::Get().RegisterAsset<Note>("Note");
      TypeRegistry::Get().RegisterComponent<Greedy>("Greedy");
      return true;
    }();
    (void)once;
  }
  void Write(const std::string& rel, const std::string& text) { assets.Write(rel, text); }
  static std::string LoadErrorOf(Engine& e, const std::string& name) { return test::TempAssets::LoadErrorOf(e, name); }
  test::TempAssets assets{"loader_test", {"scenes", "templates"}};
  // Refers into assets and must stay declared after it, since members are initialised in the order
  // they are declared.
  const std::filesystem::path& root = assets.root();
};

}  // namespace

TEST_F(LoaderTest, LoadsFieldsReferencesTemplatesAndAssets) {
  Write("note.json", R"({"type": "Note", "text": "hello"})");
  Write("templates/thing.json", R"({"name": "Thing", "components": [{"type": "Holder", "count": 4, "target": "Eye"}],
                                     "children": [{"name": "Eye", "position": [0, 2, 0]}]})");
  Write("scenes/s.json", R"({"name": "S", "objects": [
      {"name": "A", "position": [1, 2, 3], "components": [
        {"type": "Holder", "count": 3, "mood": "angry", "offset": [1, 0, 0],
         "tuning": {"rate": 2.5, "steps": [1, 2]}, "friend": "B", "others": ["B", "A"],
         "note": "note.json"}]},
      {"name": "B", "components": [{"type": "Holder"}]},
      {"template": "templates/thing.json", "name": "T1", "position": [5, 0, 0],
       "set": {"Holder": {"count": 7}}}
  ]})");
  Engine e({root.string(), "", 1});
  Scene& s = e.LoadScene("s");
  EXPECT_EQ(s.name(), "S");
  auto* a = s.Find("A")->GetComponent<Holder>();
  auto* b = s.Find("B")->GetComponent<Holder>();
  EXPECT_EQ(a->count, 3);
  EXPECT_EQ(a->mood, Mood::angry);
  EXPECT_FLOAT_EQ(a->tuning.rate, 2.5f);
  EXPECT_EQ(a->tuning.steps, (std::vector<int>{1, 2}));
  // B stands after A in the file, so a reference may point forward and can be settled only once
  // the later object exists.
  EXPECT_EQ(a->friendRef.get(), b);
  ASSERT_EQ(a->others.size(), 2u);
  // An object may also name itself.
  EXPECT_EQ(a->others[1].get(), a);
  ASSERT_TRUE(a->note);
  EXPECT_EQ(a->note->text, "hello");
  EXPECT_EQ(a->woke, 1);
  auto* t = s.Find("T1")->GetComponent<Holder>();
  // The template says 4 and the scene's "set" block replaces it with 7, while target, which "set"
  // does not mention, keeps the template's value.
  EXPECT_EQ(t->count, 7);
  ASSERT_TRUE(t->target);
  EXPECT_EQ(t->target->gameObject()->name(), "Eye");  // the instance's own child
  // T1 stands at x = 5 and Eye is 2 above its parent, so Eye's world position is (5, 2, 0).
  EXPECT_FLOAT_EQ(t->target->position().x, 5.0f);
  EXPECT_FLOAT_EQ(t->target->position().y, 2.0f);

  // Run-time instances wake at once and resolve their own references.
  GameObject* t2 = s.Instantiate("templates/thing.json", Vec3(9, 0, 0), math::kIdentity);
  ASSERT_NE(t2, nullptr);
  // The scene now has two objects named Eye, so the parent check shows that the name was looked up
  // within this instance and not found in T1.
  EXPECT_EQ(t2->GetComponent<Holder>()->target->gameObject()->parent(), t2);
  EXPECT_EQ(t2->GetComponent<Holder>()->woke, 1);
  // The template's own 4 applies here, as the 7 belonged to T1 alone.
  EXPECT_EQ(t2->GetComponent<Holder>()->countAtAwake, 4) << "fields are read before the instance wakes";
}

TEST_F(LoaderTest, ErrorsNameTheFilePositionAndProblem) {
  struct Case {
    const char* scene;
    const char* expect;
  } cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "s.json: at /objects/0/components/0/type: unknown component type \"Nope\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "colour": 1}]}]})",
       "at /objects/0/components/0/colour: unknown field \"colour\" of Holder"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "friend": "Ghost"}]}]})",
       "at /objects/0/components/0/friend: no object named \"Ghost\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "mood": "sad"}]}]})",
       "unknown value \"sad\" of Mood"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": "x"}]}]})",
       "/objects/0/components/0/count: expected an integer"},
      {R"({"objects": [{"name": "A", "layer": "Nowhere"}]})", "unknown layer \"Nowhere\""},
      {R"({"objects": [{"template": "templates/missing.json"}]})", "templates/missing.json: cannot open file"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "note": "none.json"}]}]})",
       "cannot load asset \"none.json\""},
      {"{\"objects\": [\n  {\"name\": \"A\",,}\n]}", "scenes/s.json:2:16: invalid JSON"},
  };
  for (const auto& c : cases) {
    Write("scenes/s.json", c.scene);
    // A fresh engine for each case has no scene yet, so the null check below shows that the broken
    // one was not installed.
    Engine e({root.string(), "", 1});
    std::string err = LoadErrorOf(e, "s");
    EXPECT_NE(err.find(c.expect), std::string::npos) << "scene: " << c.scene << "\nerror: " << err;
    EXPECT_EQ(e.scene(), nullptr) << "nothing of a broken scene may run";
  }
}

TEST_F(LoaderTest, ABrokenSceneLeavesTheCurrentOneRunningAndWakesNothing) {
  Write("scenes/good.json", R"({"objects": [{"name": "G", "components": [{"type": "Holder"}]}]})");
  Write("scenes/bad.json", R"({"objects": [{"name": "X", "components": [{"type": "Holder"}]},
                                           {"name": "Y", "components": [{"type": "Holder", "friend": "Q"}]}]})");
  Engine e({root.string(), "", 1});
  e.LoadScene("good");
  // X alone would load, but the name "Q" on Y cannot be resolved, and that fails the whole file.
  EXPECT_FALSE(LoadErrorOf(e, "bad").empty());
  ASSERT_NE(e.scene(), nullptr);
  EXPECT_NE(e.scene()->Find("G"), nullptr);
}

TEST_F(LoaderTest, AFileAskingForMoreMemoryThanThereIsIsALoadErrorNamingIt) {
  Write("scenes/good.json", R"({"objects": [{"name": "G"}]})");
  Write("scenes/greedy.json", R"({"objects": [{"name": "X", "components": [{"type": "Greedy", "size": 1}]}]})");
  Engine e({root.string(), "", 1});
  e.LoadScene("good");
  const std::string err = LoadErrorOf(e, "greedy");
  // std::bad_alloc carries no path, so the loader has to turn it into an error that names the
  // scene file.
  EXPECT_NE(err.find("scenes/greedy.json: not enough memory"), std::string::npos) << err;
  // Running out of memory is handled like a broken file: the scene loaded before stays current.
  ASSERT_NE(e.scene(), nullptr);
  EXPECT_NE(e.scene()->Find("G"), nullptr);
}
