// Broken data files: every one is refused with the file and the problem, and
// nothing of the scene that needed it runs. The cases are the kinds of damage
// found by mutating the shipped files: numbers past a double, a float or an
// int, values of the wrong kind, nesting deep enough to blow the stack, paths
// out of the data folder or to devices, files too large, broken templates.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "temp_assets.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/asset_database.h"
#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/register.h"

using namespace engine;

namespace {

// The value 1 matters: 4294967297 is 2^32 + 1, which cut down to 32 bits would become `high`. A
// test below expects it to be refused instead.
enum class Dial : int { low = 0, high = 1 };
}  // namespace
// The unnamed namespace is closed before this line and opened again after it, so that the macro
// expands at global scope.
ENGINE_ENUM_NAMES(Dial, {Dial::low, "low"}, {Dial::high, "high"});

namespace {

class Leaflet : public DataAsset {
 public:
  // An asset that is read without error needs no more than this one number, so a refusal can be
  // traced to the number itself or to where the file lies.
  float level = 0.0f;
  static void Reflect(TypeBuilder<Leaflet>& b) { b.Field("level", &Leaflet::level); }
};

// A component with one field of each kind a file can set.
class Gauge : public Component {
 public:
  int count = 0;
  long total = 0;
  float rate = 0.0f;
  double span = 0.0;
  Vec3 offset{0.0f};
  Dial dial = Dial::low;
  std::shared_ptr<Leaflet> leaflet;
  TemplateRef prefab;
  // The names given here are the keys a scene file uses, and the error paths end in them: a bad
  // `rate` is reported at /objects/0/components/0/rate. Renaming one means changing the expected
  // messages too.
  static void Reflect(TypeBuilder<Gauge>& b) {
    b.Field("count", &Gauge::count)
        .Field("total", &Gauge::total)
        .Field("rate", &Gauge::rate)
        .Field("span", &Gauge::span)
        .Field("offset", &Gauge::offset)
        .Field("dial", &Gauge::dial)
        .Field("leaflet", &Gauge::leaflet)
        .Field("prefab", &Gauge::prefab);
  }
};

// A scene of one object whose component is `component` (JSON object text).
std::string SceneWith(const std::string& component) {
  return R"({"objects": [{"name": "A", "components": [)" + component + "]}]}";
}

// One broken load: the files to write, the scene that needs them, and the pieces of text its error
// must contain. `what` only labels a failed check.
struct Case {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // beside scenes/s.json
  std::string scene;
  std::vector<std::string> expect;  // each must be in the error
};

class BadDataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs before every test, but the registry outlives them all. The static's initializer
    // runs once in the process, so Gauge and Leaflet are registered a single time.
    static bool once = [] {
      RegisterPlatformTypes();
      TypeRegistry::Get().RegisterComponent<Gauge>("Gauge");
      TypeRegistry::Get().RegisterAsset<Leaflet>("Leaflet");
      return true;
    }();
    (void)once;
  }
  // Loads scenes/s.json with `files` beside it; the load error ("" if none).
  std::string ErrorOf(const Case& c) {
    // Each case gets its own folder and engine, so a file or a cached asset from one case cannot
    // make the next one pass.
    test::TempAssets assets("bad_files", {"scenes", "templates"});
    for (const auto& [path, text] : c.files) assets.Write(path, text);
    assets.Write("scenes/s.json", c.scene);
    Engine e({assets.root().string(), "", 1});
    InstallSceneSystems(e);
    std::string err = test::TempAssets::LoadErrorOf(e, "s");
    // An error text alone is not enough: the engine must also be left without a scene, or objects
    // built before the fault was met could still run.
    EXPECT_EQ(e.scene(), nullptr) << c.what << ": nothing of a broken scene may run";
    return err;
  }
  // Each case must fail to load, and its error must contain every expected piece. The pieces are
  // looked for separately, so their order and the text between them are free.
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      std::string err = ErrorOf(c);
      EXPECT_FALSE(err.empty()) << c.what << ": loaded";
      for (const auto& e : c.expect) EXPECT_NE(err.find(e), std::string::npos) << c.what << ": " << err;
    }
  }
};

}  // namespace

TEST_F(BadDataFilesTest, NumbersPastWhatTheFieldHoldsAreRefusedNotWrappedOrMadeInfinite) {
  // The brackets are balanced, so only the depth is at fault. A reader that recursed once for each
  // of the 70000 levels could exhaust the stack before it reported anything; this one must give up
  // past 64.
  const std::string deep = std::string(70000, '[') + std::string(70000, ']');
  // Positions count from 1: in the first scene the 1 of 1e400 is the 41st character. 1e38 would
  // fit a float but is past the limit of a million, while 1e39 fits no float at all. The integers
  // are chosen for what wrapping would make of them: 4294967297 cut to 32 bits is a harmless 1,
  // and 18446744073709551615 read as a signed 64-bit number is -1, so a silent wrap would look
  // like good data.
  Check({
      {"a number past a double in a scene",
       {},
       R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
       {"scenes/s.json:1:41: the number 1e400 is beyond the range of a double"}},
      {"a number past a double in an asset",
       {{"notes/n.json", "{\"type\": \"Leaflet\",\n \"level\": -1e400}"}},
       SceneWith(R"({"type": "Gauge", "leaflet": "notes/n.json"})"),
       {"notes/n.json:2:11: the number -1e400 is beyond the range of a double"}},
      {"nesting that would overflow the stack",
       {},
       SceneWith(R"({"type": "Gauge", "offset": )" + deep + "}"),
       {"scenes/s.json:1:", "nested deeper than 64 arrays or objects"}},
      {"a float past any sensible size",
       {},
       SceneWith(R"({"type": "SphereCollider", "radius": 1e38})"),
       {"at /objects/0/components/0/radius: the number 1e+38 is out of range (-1000000 to 1000000)"}},
      {"a float field given more than a float holds",
       {},
       SceneWith(R"({"type": "Gauge", "rate": 1e39})"),
       {"/rate: the number 1e+39 is out of range"}},
      {"a double", {}, SceneWith(R"({"type": "Gauge", "span": -2e6})"), {"/span: the number -2000000 is out of range"}},
      {"a vector element",
       {},
       SceneWith(R"({"type": "Gauge", "offset": [0, 1e7, 0]})"),
       {"/offset/1: the number 10000000 is out of range"}},
      {"an int past 32 bits",
       {},
       SceneWith(R"({"type": "Gauge", "count": 4294967297})"),
       {"/count: the integer 4294967297 is out of range (-2147483648 to 2147483647)"}},
      {"a long past 64 bits",
       {},
       SceneWith(R"({"type": "Gauge", "total": 18446744073709551615})"),
       {"/total: the integer 18446744073709551615 is out of range"}},
      {"an enum value that wraps onto a real one",
       {},
       SceneWith(R"({"type": "Gauge", "dial": 4294967297})"),
       {"/dial: expected a name of Dial"}},
      {"a component type that is not a string",
       {},
       SceneWith(R"({"type": 7})"),
       {"at /objects/0/components/0: a component is an object with a \"type\""}},
      {"a template's component type that is not a string, overridden by an instance",
       {{"templates/t.json", R"({"name": "T", "components": [{"type": ["Gauge"]}]})"}},
       R"({"objects": [{"template": "templates/t.json", "set": {"Gauge": {"count": 1}}}]})",
       {"template \"templates/t.json\" has no component \"Gauge\""}},
  });
}

// These numbers are ordinary floats well inside the general limit of a million, so the agent's own
// ranges must catch them: 0 to 5 for the radius and 0 to 100 for the stopping distance. The error
// must still point at the field in the scene file.
TEST_F(BadDataFilesTest, AnAgentsSizesAndRatesMustFitAPitch) {
  // A radius of a stadium made the crowd's neighbour search run for ever.
  Check({
      {"a radius of a stadium",
       {},
       SceneWith(R"({"type": "NavMeshAgent", "radius": 1000})"),
       {"at /objects/0/components/0/radius: must lie between 0 and 5"}},
      {"a negative radius", {}, SceneWith(R"({"type": "NavMeshAgent", "radius": -0.3})"), {"/radius: must lie"}},
      {"a negative speed", {}, SceneWith(R"({"type": "NavMeshAgent", "speed": -8})"), {"/speed: must lie"}},
      {"a stopping distance past the pitch",
       {},
       SceneWith(R"({"type": "NavMeshAgent", "stoppingDistance": 1e5})"),
       {"/stoppingDistance: must lie between 0 and 100"}},
      {"a height of a house", {}, SceneWith(R"({"type": "NavMeshAgent", "height": 20})"), {"/height: must lie"}},
  });
}

TEST_F(BadDataFilesTest, PathsStayInsideTheDataFolderAndFilesAreBounded) {
  // The file outside is a sound Leaflet, so if one of the paths did reach it the scene would load.
  // The refusal can only be about where the file lies.
  test::TempAssets outside("bad_files_outside", {});
  outside.Write("secret.json", R"({"type": "Leaflet", "level": 1})");
  auto leafletAt = [](const std::string& path) {
    return SceneWith(R"({"type": "Gauge", "leaflet": ")" + path + "\"}");
  };
  // These three cannot be written as text through `files`: they need a link, a pipe and a resized
  // file, so they go through the loop at the end instead of Check.
  Case linked{"a link out of the folder", {}, leafletAt("notes/link.json"), {"leads out of the data folder"}};
  // Opening a pipe for reading normally waits until someone opens it for writing. The kind of file
  // must be found out first, or the load would hang rather than fail.
  Case fifo{"a pipe nobody writes to", {}, leafletAt("notes/pipe.json"), {"notes/pipe.json: not a regular file"}};
  Case huge{"a file past the size bound",
            {},
            leafletAt("notes/huge.json"),
            {"notes/huge.json: the file is larger than 16 MiB"}};
  // The climbing path works because the temporary folders lie side by side: one step up from the
  // data folder, the other folder's name leads to the secret file. The pictures fail at different
  // stages: not found, not a picture, a side of 100000 against the limit of 8192, and a good
  // header without its pixels. The last case breaks the picture one file further away, so the
  // error must name the material as well.
  Check({
      {"an absolute path", {}, leafletAt((outside.root() / "secret.json").string()), {"an absolute path"}},
      {"a device", {}, leafletAt("/dev/zero"), {"\"/dev/zero\"", "an absolute path"}},
      {"a climb out of the folder",
       {},
       leafletAt("../" + outside.root().filename().string() + "/secret.json"),
       {"the path leaves the data folder"}},
      {"a picture outside the folder",
       {},
       SceneWith(R"({"type": "Image", "sprite": "/etc/hostname"})"),
       {"/sprite: no picture file \"/etc/hostname\""}},
      {"a picture that is not one",
       {{"icons/fake.png", "just words"}},
       SceneWith(R"({"type": "Image", "sprite": "icons/fake.png"})"),
       {"/sprite: the picture \"icons/fake.png\" cannot be used: not a picture"}},
      {"a picture claiming a huge size",
       {{"icons/huge.png", test::PngHeader(100000, 1)}},
       SceneWith(R"({"type": "Image", "sprite": "icons/huge.png"})"),
       {"cannot be used: the picture is larger than 8192 pixels a side"}},
      {"a picture whose header is sound but whose pixels are cut off",
       {{"icons/cut.png", test::PngHeader(4, 4)}},
       SceneWith(R"({"type": "Image", "sprite": "icons/cut.png"})"),
       {"/sprite: the picture \"icons/cut.png\" cannot be used: its pixels cannot be read"}},
      {"a material's texture cut off the same way",
       {{"icons/cut.png", test::Png(4, 4).substr(0, 60)},
        {"materials/m.json", R"({"type": "Material", "textures": {"_MainTexture": "icons/cut.png"}})"}},
       SceneWith(R"({"type": "MeshRenderer", "material": "materials/m.json"})"),
       {"materials/m.json: at /textures/_MainTexture: the picture \"icons/cut.png\" cannot be used"}},
  });
  // Files that must exist inside the folder to be read at all.
  for (Case* c : {&linked, &fifo, &huge}) {
    // All three special files are made anew for each case, but the scene names just one of them,
    // so the other two play no part in the error.
    test::TempAssets assets("bad_files_special", {"scenes", "notes"});
    // The link's own path lies inside the data folder and has no climbing step in it. Only
    // following it shows that it leads out.
    std::filesystem::create_symlink(outside.root() / "secret.json", assets.root() / "notes/link.json");
    ASSERT_EQ(::mkfifo((assets.root() / "notes/pipe.json").c_str(), 0600), 0);
    assets.Write("notes/huge.json", "{}");
    // The file grows from two bytes to 17 MiB, one past the bound, without the test having to
    // write the data.
    std::filesystem::resize_file(assets.root() / "notes/huge.json", 17 * 1024 * 1024);
    assets.Write("scenes/s.json", c->scene);
    Engine e({assets.root().string(), "", 1});
    std::string err = test::TempAssets::LoadErrorOf(e, "s");
    for (const auto& x : c->expect) EXPECT_NE(err.find(x), std::string::npos) << c->what << ": " << err;
    EXPECT_EQ(e.scene(), nullptr) << c->what;
  }
}

TEST_F(BadDataFilesTest, ScenesAreNamedNotLocated) {
  test::TempAssets assets("bad_files_names", {"scenes"});
  // A valid scene is put where ../x would lead from the scenes folder. If the name were simply
  // joined to the path it would load, so the name itself must be refused.
  assets.Write("x.json", R"({"objects": []})");
  Engine e({assets.root().string(), "", 1});
  // The names cover a step up, a subfolder, no name at all and an absolute path. One engine serves
  // them all, since a refused name loads nothing.
  for (const char* name : {"../x", "sub/x", "", "/tmp/x"}) {
    std::string err = test::TempAssets::LoadErrorOf(e, name);
    EXPECT_NE(err.find("is not a scene name"), std::string::npos) << name << ": " << err;
  }
}

TEST_F(BadDataFilesTest, AScenePlayAsksForButCannotLoadStopsTheEngineWithAFailure) {
  test::TempAssets assets("bad_files_next", {"scenes"});
  assets.Write("scenes/good.json", R"({"objects": [{"name": "G"}]})");
  assets.Write("scenes/next.json", R"({"objects": [{"name": 5}]})");
  Engine e({assets.root().string(), "", 1});
  e.LoadScene("good");
  // The request only notes the name; the load happens inside Frame below. That is why the failure
  // has to come back through the engine's state and not from this call.
  e.RequestSceneLoad("next");
  // SetSink hands back the sink it replaces. The expected failure is kept out of the test's log,
  // and the old sink must be put back afterwards or later tests would log nothing.
  auto old = log::SetSink([](log::Level, const std::string&) {});
  e.Frame(1.0f / 60.0f);
  log::SetSink(std::move(old));
  // A scene asked for during play has no caller waiting for its error, so Frame turns it into a
  // request to quit and keeps the text in failure().
  EXPECT_TRUE(e.quitRequested());
  EXPECT_NE(e.failure().find("scenes/next.json: at /objects/0/name: expected a string"), std::string::npos)
      << e.failure();
}

TEST_F(BadDataFilesTest, ATemplateAFieldNamesIsCheckedWhenTheSceneLoads) {
  // No object is made from these templates here; the field merely names them, and that is enough
  // to have them checked. The first error must give both ends: the field in the scene and the
  // place in the template. In the second case column 14 is the second comma. The third is reached
  // through two steps, from the scene to t.json and from there to u.json.
  Check({
      {"a template with an unknown field",
       {{"templates/t.json", R"({"name": "T", "components": [{"type": "Gauge", "colour": 1}]})"}},
       SceneWith(R"({"type": "Gauge", "prefab": "templates/t.json"})"),
       {"s.json: at /objects/0/components/0/prefab: the template \"templates/t.json\" is broken",
        "templates/t.json: at /(template templates/t.json)/components/0/colour: unknown field \"colour\""}},
      {"a template that is not JSON",
       {{"templates/t.json", "{\"name\": \"T\",,}"}},
       SceneWith(R"({"type": "Gauge", "prefab": "templates/t.json"})"),
       {"templates/t.json:1:14: invalid JSON"}},
      {"a broken template named by a template",
       {{"templates/t.json", R"({"name": "T", "components": [{"type": "Gauge", "prefab": "templates/u.json"}]})"},
        {"templates/u.json", R"({"name": "U", "components": [{"type": "Gauge", "count": 1.5}]})"}},
       SceneWith(R"({"type": "Gauge", "prefab": "templates/t.json"})"),
       {"templates/u.json: at /(template templates/u.json)/components/0/count: expected an integer"}},
  });
  // A template that names itself is fine to check (and to load).
  test::TempAssets assets("bad_files_self", {"scenes", "templates"});
  // The check follows templates named by templates, so one that names itself would send it round
  // for ever unless it stops at a template it has already met.
  assets.Write("templates/t.json", R"({"name": "T", "components": [{"type": "Gauge", "prefab": "templates/t.json"}]})");
  // Written out by hand rather than given to Check, which demands an error and an engine left
  // without a scene. Here the load must succeed.
  assets.Write("scenes/s.json", SceneWith(R"({"type": "Gauge", "prefab": "templates/t.json"})"));
  Engine e({assets.root().string(), "", 1});
  EXPECT_EQ(test::TempAssets::LoadErrorOf(e, "s"), "");
}
