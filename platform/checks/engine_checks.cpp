/*
 * Looks through a scene for states the simulation should not reach and adds a line to the caller's
 * list for each one found. One check finds numbers that are NaN or infinite in transforms, bodies
 * and agents; the other finds colliders that stay inside each other too long. Both only report and
 * repair nothing. AddEngineChecks hands them to a checker with the usual limits.
 */
#include "platform/checks/engine_checks.h"

#include <cmath>
#include <cstdio>

#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {
namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Prints nan and inf as words, so a report shows which component went wrong.
std::string Text(const Vec3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
  return buf;
}

class FiniteCheck final : public InvariantCheck {
 public:
  void CheckInvariants(Scene& scene, std::vector<InvariantBreak>& out) override {
    // Collects rather than stopping, so one object can give several breaks in a single pass.
    auto broken = [&out](const GameObject& g, const std::string& what) {
      out.push_back({"finite", g.path(), what + " is not finite"});
    };
    scene.ForEachObject([&](GameObject& g) {
      const Transform& t = g.transform();
      if (!Finite(t.localPosition())) broken(g, "the position " + Text(t.localPosition()));
      if (!Finite(t.localRotation())) broken(g, "the rotation");
      if (!Finite(t.localScale())) broken(g, "the scale");
    });
    // The scene remembers these lists: no search of every component each frame.
    for (const Rigidbody* rb : scene.FindObjectsOfType<Rigidbody>()) {
      if (!Finite(rb->velocity())) broken(*rb->gameObject(), "the body's velocity " + Text(rb->velocity()));
      if (!Finite(rb->angularVelocity())) broken(*rb->gameObject(), "the body's angular velocity");
    }
    for (const NavMeshAgent* agent : scene.FindObjectsOfType<NavMeshAgent>()) {
      // Agents that are switched off are passed over, while the bodies above are checked without
      // such a test.
      if (!agent->isActiveAndEnabled()) continue;
      const GameObject& g = *agent->gameObject();
      if (!Finite(agent->velocity())) broken(g, "the agent's velocity " + Text(agent->velocity()));
      if (!Finite(agent->desiredVelocity())) broken(g, "the agent's desired velocity");
      if (!Finite(agent->destination())) broken(g, "the agent's destination");
    }
  }
};

class OverlapCheck final : public InvariantCheck {
 public:
  OverlapCheck(float depth, float seconds) : depth_(depth), seconds_(seconds) {}

  void CheckInvariants(Scene& scene, std::vector<InvariantBreak>& out) override {
    // A scene without a physics world has no overlaps to report.
    PhysicsWorld* world = PhysicsWorld::Of(scene);
    if (!world) return;
    // Repeated at each check, since the scene passed in may have a different world from the last
    // one.
    world->WatchOverlaps(depth_);  // a new scene's world is watched from its next step
    for (const BodyOverlap& o : world->overlaps()) {
      Collider* a = o.a.get();
      Collider* b = o.b.get();
      // The small allowance absorbs rounding in the summed time: with a limit of 1 s, 0.99995 s
      // counts as reached, while 0.98 s does not.
      if (!a || !b || o.seconds + 1e-4f < seconds_) continue;  // gone since the step, or being pushed out
      char how[64];
      std::snprintf(how, sizeof how, " by %.3f m for %.2f s at ", o.depth, o.seconds);
      // Filed under the first collider's object, with the second named in the text, so a pair
      // gives one break rather than two.
      out.push_back({"overlap", a->gameObject()->path(), "inside " + b->gameObject()->path() + how + Text(o.point)});
    }
  }

 private:
  float depth_;
  float seconds_;
};

}  // namespace

std::unique_ptr<InvariantCheck> MakeFiniteCheck() { return std::make_unique<FiniteCheck>(); }
std::unique_ptr<InvariantCheck> MakeOverlapCheck(float depth, float seconds) {
  return std::make_unique<OverlapCheck>(depth, seconds);
}

// With these limits a pair listed at a depth of 0.05 is left alone after half a second and
// reported from about one second on, which gives the physics time to push bodies apart.
void AddEngineChecks(InvariantChecker& checker) {
  checker.Add(MakeFiniteCheck());
  checker.Add(MakeOverlapCheck(0.05f, 1.0f));
}

}  // namespace engine
