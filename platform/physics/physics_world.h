#pragma once
// The physics world of one scene: steps in the loop's fixed steps, delivers
// contacts after each step, answers queries, reads the scene's "physics"
// section: {"gravity": [x, y, z], "ignore": [["LayerA", "LayerB"], ...]}.
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/scene.h"

namespace engine {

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

  physics_detail::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<physics_detail::WorldImpl> impl_;
  // Layer pairs the scene file ignores; applied when the scene is made current.
  std::vector<std::pair<int, int>> configuredIgnores_;
};

}  // namespace engine
