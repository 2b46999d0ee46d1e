// The world keeps up with a scene that changes under it: components enabled
// and disabled, objects destroyed, deactivated and re-parented, shapes and
// flags changed, also from inside contact handlers. Run under the sanitizers
// this is where dangling Bullet objects would show.
#include <random>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Changes the world while it delivers contacts.
class Meddler : public Component {
 public:
  // Player() fills in both pointers right after adding the component; Meddle uses them without a
  // null check, so they must be set before the first contact arrives.
  std::mt19937* rng = nullptr;
  int* heard = nullptr;
  void OnTriggerEnter(Collider* other) override { Meddle(other); }
  void OnCollisionEnter(const Collision& c) override { Meddle(c.collider); }

 private:
  // Runs inside contact delivery, so each change hits the world while it is still handing out
  // contacts. The draw gives 0 to 4, and 4 falls to the default.
  void Meddle(Collider* other) {
    ++*heard;
    switch ((*rng)() % 5) {
      case 0: other->setEnabled(false); break;
      case 1: other->setTrigger(!other->isTrigger()); break;
      case 2:
        // A collider with no body, such as the ground, yields null here and is left alone.
        if (Rigidbody* rb = other->attachedRigidbody()) rb->setKinematic(!rb->isKinematic());
        break;
      case 3: {
        RaycastHit hit;
        Physics::Raycast(transform().position() + Vec3(0.0f, 3.0f, 0.0f), -math::kUp, hit, 10.0f);
        break;
      }
      // Takes the collider's own object: for a Pick sphere that is the child, not the player above
      // it. The ground can go this way too.
      default: scene().Destroy(other->gameObject()); break;
    }
  }
};

class PhysicsLifecycleTest : public PhysicsTest {
 protected:
  // The trigger child reaches forward into the next row: from z = 0 its centre is at 0.5 and its
  // edge at 0.9, past the 0.7 where a capsule at z = 1 begins, so contacts start at once.
  GameObject* Player(float x, float z) {
    GameObject* g = Object("Player", {x, 0.0f, z});
    Rigidbody* rb = Body(g, 70.0f);
    rb->setFreezeRotation(true);
    Capsule(g);
    GameObject* pick = Object("Pick", {x, 0.5f, z + 0.5f}, g);
    Sphere(pick, 0.4f)->setTrigger(true);
    auto* m = g->AddComponent<Meddler>();
    m->rng = &rng;
    m->heard = &heard;
    return g;
  }
  template <class T>
  T* Any() {
    auto all = scene->FindObjectsOfType<T>(true);
    // With nothing to pick, returns null without drawing a number, so callers must test the
    // result.
    return all.empty() ? nullptr : all[rng() % all.size()];
  }
  // The frame loop and the contact handlers draw from this one generator, so one extra draw
  // anywhere shifts every later choice.
  std::mt19937 rng{12345};
  int heard = 0;  // contacts the meddlers heard, also those since destroyed
};

TEST_F(PhysicsLifecycleTest, TheWorldFollowsAChangingScene) {
  Ground();
  // Two rows of four: i = 5 gives x = -0.5 and z = 1.
  for (int i = 0; i < 8; ++i) Player(static_cast<float>(i % 4) - 1.5f, static_cast<float>(i / 4));
  GameObject* ball = Object("Ball", {0.0f, 1.0f, 0.5f});
  Body(ball, 0.45f);
  Sphere(ball, 0.11f);
  GameObject* goal = Object("Goal", {0.0f, 1.0f, 3.0f});
  Box(goal, {3.0f, 2.0f, 1.0f})->setTrigger(true);

  for (int frame = 0; frame < 300; ++frame) {
    switch (rng() % 12) {
      case 0:
        if (auto* c = Any<Collider>()) c->setEnabled(!c->enabled());
        break;
      case 1:
        if (auto* c = Any<Collider>()) c->setTrigger(!c->isTrigger());
        break;
      case 2:
        if (auto* rb = Any<Rigidbody>()) rb->setKinematic(!rb->isKinematic());
        break;
      case 3:
        if (auto* c = Any<CapsuleCollider>()) c->setHeight(c->height() > 1.0f ? 0.2f : 1.8f);
        break;
      case 4:
        if (auto* rb = Any<Rigidbody>()) {
          scene->Destroy(rb->gameObject());
          // x is a whole number from -2 to 2, so the newcomer may land inside a player already
          // there.
          Player(static_cast<float>(rng() % 5) - 2.0f, 1.0f);
        }
        break;
      case 5:
        if (auto* rb = Any<Rigidbody>()) rb->gameObject()->SetActive(!rb->gameObject()->activeSelf());
        break;
      case 6: {
        auto* c = Any<SphereCollider>();
        auto* rb = Any<Rigidbody>();
        // A sphere without children cannot be an ancestor of the chosen body, so the new parent
        // never closes a loop.
        if (c && rb && c->gameObject() != rb->gameObject() && c->gameObject()->transform().children().empty())
          c->transform().SetParent(&rb->transform());
        break;
      }
      case 7: {
        auto* a = Any<Rigidbody>();
        auto* b = Any<Rigidbody>();
        // Both draws may return the same body; that case goes on to destroy a joint instead.
        if (a && b && a != b) {
          auto* j = a->GetComponent<FixedJoint>();
          if (!j) j = a->gameObject()->AddComponent<FixedJoint>();
          j->setConnectedBody(b);
          j->setConnectedMassScale(5.0f);
        } else if (auto* j = Any<FixedJoint>()) {
          scene->Destroy(j);
        }
        break;
      }
      case 8: {
        RaycastHit hit;
        Physics::Raycast({0.0f, 5.0f, 0.0f}, {0.1f, -1.0f, 0.2f}, hit);
        Physics::BoxCast({0.0f, 0.5f, -3.0f}, Vec3(0.5f), math::kForward, hit, math::kIdentity, 10.0f);
        break;
      }
      case 9:
        // Every teleport goes to the same spot, which forces bodies to overlap deeply.
        if (auto* rb = Any<Rigidbody>()) rb->setPosition({0.0f, 0.2f, 0.5f});
        break;
      case 10:
        if (auto* rb = Any<Rigidbody>()) rb->setEnabled(!rb->enabled());
        break;
      default: Physics::IgnoreLayerCollision(0, 0, frame % 2 == 0); break;
    }
    Step();
  }
  // Guards against a run that passes only because the handlers were hardly ever called.
  EXPECT_GT(heard, 10);
  EXPECT_GT(world().steps(), 250);
  for (auto* rb : scene->FindObjectsOfType<Rigidbody>(true)) {
    Vec3 p = rb->position();
    // The random changes leave no predictable pose, so only finite coordinates are required.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  }
}

TEST_F(PhysicsLifecycleTest, ABodyTakingOverAStaticColliderAndGivingItBack) {
  // A collider without a body is static; adding a body makes it move; the
  // body's removal leaves it static where it was.
  GameObject* g = Object("Thing", {0.0f, 5.0f, 0.0f});
  Sphere(g, 0.5f);
  Step(5);
  EXPECT_EQ(g->transform().position().y, 5.0f);
  Rigidbody* rb = Body(g);
  Step(10);
  EXPECT_LT(g->transform().position().y, 4.9f);
  scene->Destroy(rb);  // at the end of the next frame
  Step();
  // Read after the step that carries out the removal, since the body may still fall during it.
  float y = g->transform().position().y;
  Step(10);
  EXPECT_EQ(g->transform().position().y, y);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.0f, 10.0f, 0.0f}, -math::kUp, hit, 20.0f));
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
