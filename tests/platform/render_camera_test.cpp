// Cameras without a window: which one is the main camera, and screen points,
// rays and world points against the screen size.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"

using namespace engine;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

Camera* AddCamera(Scene& s, const std::string& name, const std::string& tag = "Untagged") {
  GameObject* g = s.CreateGameObject(name);
  g->setTag(tag);
  return g->AddComponent<Camera>();
}

}  // namespace

TEST(RenderCamera, MainIsTheTaggedOneElseTheFlaggedOne) {
  Engine engine;
  Scene& s = engine.NewScene();
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* plain = AddCamera(s, "Plain");
  EXPECT_EQ(Camera::main(), nullptr);  // neither tagged nor flagged
  Camera* flagged = AddCamera(s, "Flagged");
  flagged->isMain = true;
  EXPECT_EQ(Camera::main(), flagged);
  Camera* tagged = AddCamera(s, "Tagged", "MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  // A disabled or inactive camera is not the main one.
  tagged->setEnabled(false);
  EXPECT_EQ(Camera::main(), flagged);
  tagged->setEnabled(true);
  tagged->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), flagged);
  // A destroyed one neither.
  s.Destroy(flagged->gameObject());
  engine.Frame(0.0f);
  EXPECT_EQ(Camera::main(), nullptr);
  (void)plain;
  // The cameras of another scene do not count once it is gone.
  Scene& next = engine.NewScene("Next");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* again = AddCamera(next, "Cam", "MainCamera");
  EXPECT_EQ(Camera::main(), again);
}

TEST(RenderCamera, RaysAndScreenPointsAgreeWithTheCameraPose) {
  Engine engine;
  Scene& s = engine.NewScene();
  Screen::SetSize(800, 600);
  Camera* cam = AddCamera(s, "Cam", "MainCamera");
  cam->fieldOfView = 90.0f;
  cam->nearClipPlane = 0.5f;
  cam->transform().setPosition(Vec3(1.0f, 2.0f, 3.0f));
  cam->transform().setEulerAngles(Vec3(0.0f, 90.0f, 0.0f));  // looking along +x, right is -z

  // The centre of the screen looks straight ahead, from the near plane.
  Ray centre = cam->ScreenPointToRay(Vec2(400.0f, 300.0f));
  ExpectNear(centre.direction, Vec3(1.0f, 0.0f, 0.0f));
  ExpectNear(centre.origin, Vec3(1.5f, 2.0f, 3.0f));
  // Screen points count from the top-left corner: the top edge looks up,
  // the right edge to the camera's right.
  ExpectNear(cam->ScreenPointToRay(Vec2(400.0f, 0.0f)).direction, math::Normalized(Vec3(1.0f, 1.0f, 0.0f)));
  ExpectNear(cam->ScreenPointToRay(Vec2(800.0f, 300.0f)).direction,
             math::Normalized(Vec3(1.0f, 0.0f, -800.0f / 600.0f)));

  // World to screen and back.
  for (Vec3 p : {Vec3(6.0f, 2.0f, 3.0f), Vec3(5.0f, 3.5f, 1.0f), Vec3(20.0f, -4.0f, 9.0f)}) {
    Vec3 sp = cam->WorldToScreenPoint(p);
    EXPECT_NEAR(sp.z, p.x - 1.0f, 1e-3f);  // depth along the forward
    ExpectNear(cam->ScreenToWorldPoint(sp), p, 1e-2f);
    // The ray through the point's pixel passes through the point.
    Ray r = cam->ScreenPointToRay(Vec2(sp));
    Vec3 onRay = r.origin + r.direction * glm::dot(p - r.origin, r.direction);
    ExpectNear(onRay, p, 1e-2f);
  }
  ExpectNear(cam->WorldToScreenPoint(Vec3(6.0f, 2.0f, 3.0f)), Vec3(400.0f, 300.0f, 5.0f));
  // Behind the camera the depth is negative.
  EXPECT_LT(cam->WorldToScreenPoint(Vec3(-5.0f, 2.0f, 3.0f)).z, 0.0f);
  Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

TEST(RenderCamera, AnUprightScreenWidensTheViewToKeepTheNarrowestHorizontalAngle) {
  Engine engine;
  Scene& s = engine.NewScene();
  Camera* cam = AddCamera(s, "Cam", "MainCamera");
  cam->fieldOfView = 40.0f;
  cam->minHorizontalFieldOfView = 50.0f;
  EXPECT_FLOAT_EQ(cam->VerticalFieldOfView(16.0f / 9.0f), 40.0f) << "wide screens are left alone";
  const float upright = cam->VerticalFieldOfView(9.0f / 16.0f);
  const float horizontal = 2.0f * std::atan(std::tan(upright * 0.5f * math::kDeg2Rad) * 9.0f / 16.0f);
  EXPECT_NEAR(horizontal * math::kRad2Deg, 50.0f, 1e-3f);
  // Rays and screen points agree with the wider view.
  Screen::SetSize(540, 960);
  const Vec3 p(3.0f, 1.0f, 20.0f);
  Vec3 screen = cam->WorldToScreenPoint(p);
  ExpectNear(cam->ScreenToWorldPoint(screen), p);
  Ray r = cam->ScreenPointToRay(Vec2(screen));
  ExpectNear(math::Normalized(r.direction), math::Normalized(p));
  Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}
