#pragma once
// A small physics scene on a real engine: a flat static ground with its top at
// y = 0, and helpers to add bodies and step fixed steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/time.h"
#include "platform/physics/colliders.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/register.h"

namespace physics_test {

using namespace engine;

// Remembers every contact its object hears.
class ContactLog : public Component {
 public:
  std::vector<Collider*> triggers;
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider* other) override { triggers.push_back(other); }
  void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    RegisterPhysicsTypes();
    InstallPhysics(engine);
    scene = &engine.NewScene("Physics");
  }
  ~PhysicsTest() override {
    Physics::ResetLayerCollisions();
    Time::setTimeScale(1.0f);
  }

  // Frames of one fixed step each.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.Frame(0.02f);
  }

  PhysicsWorld& world() { return *PhysicsWorld::Of(*scene); }

  GameObject* Object(const std::string& name, const Vec3& pos, GameObject* parent = nullptr) {
    GameObject* g = scene->CreateGameObject(name, parent);
    g->transform().setPosition(pos);
    return g;
  }

  // A static box 40 x 1 x 40 whose top is at y = 0.
  GameObject* Ground() {
    GameObject* g = Object("Ground", {0.0f, -0.5f, 0.0f});
    g->AddComponent<BoxCollider>()->setSize({40.0f, 1.0f, 40.0f});
    return g;
  }

  Rigidbody* Body(GameObject* g, float mass = 1.0f, bool gravity = true) {
    auto* rb = g->AddComponent<Rigidbody>();
    rb->setMass(mass);
    rb->setUseGravity(gravity);
    return rb;
  }

  SphereCollider* Sphere(GameObject* g, float radius) {
    auto* s = g->AddComponent<SphereCollider>();
    s->setRadius(radius);
    return s;
  }

  BoxCollider* Box(GameObject* g, const Vec3& size) {
    auto* b = g->AddComponent<BoxCollider>();
    b->setSize(size);
    return b;
  }

  // A player-like capsule: pivot at the feet, 1.8 high, radius 0.3.
  CapsuleCollider* Capsule(GameObject* g, float height = 1.8f, float radius = 0.3f) {
    auto* c = g->AddComponent<CapsuleCollider>();
    c->setRadius(radius);
    c->setHeight(height);
    c->setCenter({0.0f, 0.5f * height, 0.0f});
    return c;
  }

  static int Layer(const char* name) { return Layers::Define(name); }

  Engine engine;
  Scene* scene = nullptr;
};

}  // namespace physics_test
