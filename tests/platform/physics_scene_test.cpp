// Physics from scene files: the component fields, the "physics" section, and
// the errors that name the file and the place.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "physics_fixture.h"
#include "platform/assets/load_context.h"
#include "temp_assets.h"

namespace physics_test {
namespace {

// Checks that physics described in JSON reaches the running engine, and that bad JSON is reported
// with its place. Each test writes files through the fixture, builds an Engine from config, calls
// InstallPhysics and only then loads a scene, reading the result back through components, ray
// casts and the static Physics and Layers calls. SetUp fills in config.assetRoot, so an Engine has
// to be built after it, inside the test body. The table of ignored layer pairs is reached without
// an Engine, which is why it is reset after each test.
class PhysicsSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPhysicsTypes();
    config.assetRoot = root.string();
  }
  // The Engine is local to the test body and is already gone here, while the ignored pairs are
  // static state that the next test would otherwise meet.
  void TearDown() override { Physics::ResetLayerCollisions(); }
  void Write(const std::string& name, const std::string& text, const char* folder = "scenes") {
    assets.Write(std::string(folder) + "/" + name, text);
  }
  static std::string LoadErrorOf(Engine& e, const std::string& name) {
    return engine::test::TempAssets::LoadErrorOf(e, name);
  }
  engine::test::TempAssets assets{"physics_scene_test", {"scenes", "templates"}};
  // Refers into assets, so it must stay declared after it: members are initialised in declaration
  // order.
  const std::filesystem::path& root = assets.root();
  EngineConfig config;
};

TEST_F(PhysicsSceneTest, ASceneFileSetsUpBodiesCollidersGravityAndIgnoredLayers) {
  // The ground box is 1 thick and centred at -0.5, so its top is at y = 0. The capsule is 1.8 high
  // and centred at 0.9, so its foot is at 0 too and the player starts out standing. Holder's joint
  // names its partner by object name.
  Write("Pitch.json", R"({
    "name": "Pitch",
    "layers": ["ScenePlayer", "SceneBall"],
    "physics": {"gravity": [0, -5, 0], "ignore": [["ScenePlayer", "SceneBall"]]},
    "objects": [
      {"name": "Ground", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
      {"name": "Player", "layer": "ScenePlayer", "position": [0, 0, 0],
       "components": [
         {"type": "Rigidbody", "mass": 70, "freezeRotation": true, "drag": 0.5},
         {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0], "friction": 0}],
       "children": [{"name": "Pick", "position": [0, 0.5, 0.6],
                     "components": [{"type": "SphereCollider", "radius": 0.4, "isTrigger": true}]}]},
      {"name": "Holder", "position": [3, 0, 0],
       "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"},
                      {"type": "FixedJoint", "connectedBody": "Player", "connectedMassScale": 5}]}
    ]})");
  Engine engine(config);
  InstallPhysics(engine);
  Scene& s = engine.LoadScene("Pitch");
  int player = Layers::NameToLayer("ScenePlayer");
  int ball = Layers::NameToLayer("SceneBall");
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(player, ball));
  EXPECT_EQ(Physics::gravity(), Vec3(0.0f, -5.0f, 0.0f));

  GameObject* p = s.Find("Player");
  auto* rb = p->GetComponent<Rigidbody>();
  EXPECT_EQ(rb->mass(), 70.0f);
  EXPECT_TRUE(rb->freezeRotation());
  EXPECT_EQ(rb->drag(), 0.5f);
  EXPECT_EQ(p->GetComponent<CapsuleCollider>()->friction(), 0.0f);
  Collider* pick = s.Find("Player/Pick")->GetComponent<Collider>();
  EXPECT_TRUE(pick->isTrigger());
  // Pick has no Rigidbody of its own, so its collider has to belong to the body of its parent,
  // Player.
  EXPECT_EQ(pick->attachedRigidbody(), rb);
  auto* joint = s.Find("Holder")->GetComponent<FixedJoint>();
  EXPECT_EQ(joint->connectedBody(), rb);
  EXPECT_EQ(joint->connectedMassScale(), 5.0f);

  engine.Frame(0.02f);
  RaycastHit hit;
  // The ray runs at y = 1 from z = -3 and meets the capsule's side at z = -0.3, hence 2.7. Pick's
  // trigger sphere reaches only up to 0.5 + 0.4 = 0.9, so the ray passes above it and cannot
  // report it in place of the player.
  ASSERT_TRUE(Physics::Raycast({0.0f, 1.0f, -3.0f}, math::kForward, hit, 10.0f, Layers::GetMask({"ScenePlayer"})));
  EXPECT_EQ(hit.gameObject, p);
  EXPECT_NEAR(hit.distance, 2.7f, 1e-3f);
}

TEST_F(PhysicsSceneTest, EveryLoadedSceneStartsFromTheIgnoredPairsOfItsFile) {
  Write("Plain.json", R"({"name": "Plain", "layers": ["SceneA", "SceneB"], "objects": []})");
  Write("Ignoring.json", R"({"name": "Ignoring", "layers": ["SceneA", "SceneB"],
    "physics": {"ignore": [["SceneA", "SceneA"]]}, "objects": []})");
  Engine engine(config);
  InstallPhysics(engine);
  engine.LoadScene("Ignoring");
  // Both indices are looked up once and used after later loads, so the test relies on a layer name
  // keeping its index from scene to scene.
  int a = Layers::NameToLayer("SceneA");
  int b = Layers::NameToLayer("SceneB");
  // Something in play ignores another pair, then the scene is left.
  Physics::IgnoreLayerCollision(a, b);
  // Plain has no physics section, so two leftovers must go: (a, a) from the previous file and (a,
  // b) set by code.
  engine.LoadScene("Plain");
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(a, b));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(a, a));
  // The same in the other direction: the load must drop the pair set by code and also bring in the
  // one its file lists.
  Physics::IgnoreLayerCollision(a, b);
  engine.LoadScene("Ignoring");
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(a, b));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(a, a));
}

TEST_F(PhysicsSceneTest, ATemplateInstantiatedDuringPlayGetsTheBodyItDescribes) {
  Write("Empty.json", R"({"name": "Empty", "objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]}]})");
  Write("Post.json", R"({"name": "Post", "components": [
    {"type": "Rigidbody", "isKinematic": true, "mass": 3},
    {"type": "CapsuleCollider", "radius": 0.25, "height": 3, "center": [0, 1.5, 0]}]})",
        "templates");
  Engine engine(config);
  InstallPhysics(engine);
  Scene& s = engine.LoadScene("Empty");
  engine.Frame(0.02f);
  // Templates are named by their path under the asset root, extension included, while LoadScene
  // takes the bare scene name.
  GameObject* post = s.Instantiate("templates/Post.json", Vec3(0.0f, 2.0f, 0.0f), math::kIdentity);
  ASSERT_NE(post, nullptr);
  // Two steps give a body that is not kinematic time to start falling, which the exact position
  // check below would notice.
  engine.Frame(0.02f);
  engine.Frame(0.02f);
  // Kinematic as the file says: it hangs where it was put, 3 high.
  EXPECT_EQ(post->transform().position(), Vec3(0.0f, 2.0f, 0.0f));
  RaycastHit hit;
  // Put at y = 2 with its centre 1.5 higher, the capsule spans 2 to 5. At y = 4.5 the ray meets
  // its straight side, 0.25 in front of the axis: 2 - 0.25 = 1.75.
  ASSERT_TRUE(Physics::Raycast({0.0f, 4.5f, -2.0f}, math::kForward, hit, 5.0f));
  EXPECT_EQ(hit.gameObject, post);
  EXPECT_NEAR(hit.distance, 1.75f, 1e-3f);
}

TEST_F(PhysicsSceneTest, BrokenPhysicsDataNamesTheFileAndThePlace) {
  struct Case {
    const char* body;
    const char* expect;
  };
  // Each body is the rest of a scene object after its name, without the outer braces. The expected
  // text starts with the path of the faulty element, with array entries counted from 0:
  // /physics/ignore/0/0 is the first name of the first pair.
  const Case cases[] = {
      {R"("physics": {"ignore": [["Nobody", "Default"]]}, "objects": [])",
       "/physics/ignore/0/0: unknown layer \"Nobody\""},
      {R"("physics": {"ignore": [["Default"]]}, "objects": [])", "/physics/ignore/0: expected a pair of layer names"},
      {R"("physics": {"gravity": [0, "down", 0]}, "objects": [])", "/physics/gravity"},
      {R"("physics": {"ignore": [["Default", "Default"]], "wind": 3}, "objects": [])",
       "/physics/wind: unknown key \"wind\""},
      {R"("objects": [{"name": "B", "components": [{"type": "Rigidbody", "mass": 0}]}])",
       "/objects/0/components/0/mass: mass must be above 0"},
      {R"("objects": [{"name": "C", "components": [{"type": "CapsuleCollider", "height": -1}]}])",
       "/objects/0/components/0/height: height must not be negative"},
      {R"("objects": [{"name": "J", "components": [{"type": "FixedJoint", "connectedBody": "Nowhere"}]}])",
       "/objects/0/components/0/connectedBody: no object named \"Nowhere\""},
  };
  for (const Case& c : cases) {
    // All cases reuse one file name, so each write replaces the scene before a new Engine reads
    // it.
    Write("Broken.json", std::string("{\"name\": \"Broken\", ") + c.body + "}");
    Engine engine(config);
    InstallPhysics(engine);
    std::string err = LoadErrorOf(engine, "Broken");
    EXPECT_NE(err.find("scenes/Broken.json"), std::string::npos) << err;
    EXPECT_NE(err.find(c.expect), std::string::npos) << err;
  }
  // A broken scene ignores no layers, not even the pairs it named correctly.
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 0));
}

}  // namespace
}  // namespace physics_test
