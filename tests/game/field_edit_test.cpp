// A field changed while the match runs goes through the loader's own reader:
// numbers, vectors, flags, enumerations and references by name take, a value
// a scene file could not hold is refused and the field keeps what it had.
#include <gtest/gtest.h>

#include "game_test_support.h"
#include "match/player_team.h"
#include "platform/assets/field_edit.h"
#include "platform/assets/reflect.h"
#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "ui/camera_controller.h"

namespace football {
namespace {

class FieldEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng = test::MakeGameEngine();
    scene = &eng->LoadScene("MathController");
    eng->RunFor(0.1f, 1.0f / 60.0f);
  }
  // Sets `field` of `c`; "" when taken, else the reason.
  std::string Set(engine::Component& c, const char* field, const engine::Json& value) {
    const engine::ComponentType* type = engine::TypeRegistry::Get().ComponentOf(typeid(c));
    const engine::FieldInfo* f = type ? type->FindField(field) : nullptr;
    if (!f) return std::string("no field ") + field;
    std::string why;
    return engine::EditField(eng->assets(), c, *f, value, &why) ? "" : why;
  }
  engine::Json Get(engine::Component& c, const char* field) {
    const engine::FieldInfo* f = engine::TypeRegistry::Get().ComponentOf(typeid(c))->FindField(field);
    return f->write(&c, engine::WriteContext{});
  }

  std::unique_ptr<engine::Engine> eng;
  engine::Scene* scene = nullptr;
};

TEST_F(FieldEditTest, EveryKindOfFieldTakesANewValueAndRefusesABadOne) {
  engine::GameObject* ball = scene->Find("Ball");
  ASSERT_NE(ball, nullptr);
  auto* body = ball->GetComponent<engine::Rigidbody>();
  auto* collider = ball->GetComponent<engine::SphereCollider>();
  auto* team = scene->FindObjectOfType<PlayerTeam>();
  auto* camera = scene->FindObjectOfType<CameraController>();
  ASSERT_TRUE(body && collider && team && camera);

  struct Case {
    engine::Component* component;
    const char* field;
    engine::Json value;
    const char* refusal;  // "" when the value is taken
  } cases[] = {
      {body, "mass", 3.5, ""},
      {body, "mass", -1, "mass must be above 0"},
      {body, "useGravity", false, ""},
      {body, "useGravity", 2, "expected true or false"},
      {collider, "center", {0.0, 0.25, -0.5}, ""},
      {collider, "center", {0.0, 1.0}, "expected an array of 3 numbers"},
      {team, "team", "Team_B", ""},
      {team, "team", "Team_Z", "unknown value \"Team_Z\""},
      {camera, "target", "Ball", ""},
      {camera, "target", "NoSuchObject", "no object named \"NoSuchObject\""},
  };
  for (const Case& c : cases) {
    const engine::Json before = Get(*c.component, c.field);
    const std::string why = Set(*c.component, c.field, c.value);
    if (*c.refusal == '\0') {
      EXPECT_EQ(why, "") << c.field;
      EXPECT_EQ(Get(*c.component, c.field), c.value) << c.field << " reads back as set";
    } else {
      EXPECT_NE(why.find(c.refusal), std::string::npos) << c.field << ": " << why;
      EXPECT_EQ(Get(*c.component, c.field), before) << c.field << " keeps what it had";
    }
  }
  EXPECT_EQ(body->mass(), 3.5f);
  EXPECT_EQ(team->Team(), CampTeam::Team_B);
  // A reference names its object; none is written as null and read as none.
  EXPECT_EQ(Set(*camera, "target", nullptr), "");
  EXPECT_TRUE(Get(*camera, "target").is_null());
}

}  // namespace
}  // namespace football
