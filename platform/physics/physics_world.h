#pragma once
// The physics world of one scene: steps in the loop's fixed steps, delivers
// contacts after each step, answers queries, reads the scene's "physics"
// section: {"gravity": [x, y, z], "ignore": [["LayerA", "LayerB"], ...]}.
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace engine {

class Collider;

// Two solid colliders found inside each other after a step.
struct BodyOverlap {
  Ref<Collider> a;  // the one on a body that contacts move
  Ref<Collider> b;
  float depth = 0.0f;    // how far one is inside the other, metres
  Vec3 point{0.0f};      // on a's surface
  float seconds = 0.0f;  // how long they have been more than the watched depth inside, in steps' time
};

namespace physics_detail {
class WorldImpl;
}

class PhysicsWorld : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  // The world of a scene, or null when the engine has no physics.
  static PhysicsWorld* Of(const Scene& scene);
  // The world of the running engine's current scene, or null.
  static PhysicsWorld* Current();

  void FixedStep(float dt) override;
  // The layer matrix starts from the scene file's section: what an earlier
  // scene ignored (a move left half done) does not carry over.
  void SceneActivating() override;
  const char* ConfigKey() const override { return "physics"; }
  void Configure(const nlohmann::json& section, LoadContext& ctx) override;

  Vec3 gravity() const;
  void setGravity(const Vec3& g);

  // Number of steps taken (tests and diagnostics).
  long steps() const;

  // Watching for bodies inside others (the checking mode): from now on each
  // step keeps the solid pairs it finds more than `depth` inside each other
  // (0 stops watching; asking again for the same depth changes nothing).
  // Only pairs that contacts push apart count: no triggers, no pair a joint
  // lets through each other, and no kinematic body, which goes where its
  // owner moves it. Each pair says how long it has stayed that deep: pairs
  // that meet fast, or that the game lets touch while inside each other (a
  // ball let go at its kicker's feet), are pushed apart within a few steps.
  void WatchOverlaps(float depth);
  // What the last step found.
  const std::vector<BodyOverlap>& overlaps() const;

  physics_detail::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<physics_detail::WorldImpl> impl_;
  // Layer pairs the scene file ignores; applied when the scene is made current.
  std::vector<std::pair<int, int>> configuredIgnores_;
};

}  // namespace engine
