/*
 * Connects a scene to the implementation that runs its simulation. Configure reads the scene's
 * physics section: gravity goes to the implementation at once, while ignored layer pairs are only
 * collected. SceneActivating later writes those pairs into the engine's matrix, so they must be
 * configured before the scene is activated to count.
 */
#include "platform/physics/physics_world.h"

#include <nlohmann/json.hpp>

#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/time.h"
#include "platform/physics/bullet_world.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<physics_detail::WorldImpl>(scene)) {}
// Defined here, where WorldImpl is a complete type, because unique_ptr needs that to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(const Scene& scene) { return scene.system<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Current() {
  Engine* e = Engine::Current();
  return e && e->scene() ? Of(*e->scene()) : nullptr;
}

void PhysicsWorld::FixedStep(float dt) {
  if (Time::timeScale() <= 0.0f) return;  // a frozen game does not move
  impl_->Step(dt);
}

void PhysicsWorld::SceneActivating() {
  // The engine's matrix (the scene's file says it): layers numbered by the scene's own list.
  physics_detail::LayerMatrix& m = impl_->layers();
  // Cleared first, so that pairs ignored by an earlier scene or at run time do not carry over.
  m = {};
  for (auto [a, b] : configuredIgnores_) {
    m.ignore[a] |= 1u << b;
    m.ignore[b] |= 1u << a;
  }
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity(); }
void PhysicsWorld::setGravity(const Vec3& g) { impl_->setGravity(g); }
long PhysicsWorld::steps() const { return impl_->steps(); }
void PhysicsWorld::WatchOverlaps(float depth) { impl_->WatchOverlaps(depth); }
const std::vector<BodyOverlap>& PhysicsWorld::overlaps() const { return impl_->overlaps(); }

void PhysicsWorld::Configure(const nlohmann::json& section, LoadContext& ctx) {
  if (!section.is_object()) {
    ctx.Error("expected an object with \"gravity\" and/or \"ignore\"");
    return;
  }
  for (auto it = section.begin(); it != section.end(); ++it) {
    auto g = ctx.Push(it.key());
    if (it.key() == "gravity") {
      // A read is judged by whether it added errors; earlier errors do not matter, and a bad value
      // leaves gravity as it was.
      std::size_t before = ctx.errors().size();
      Vec3 v = impl_->gravity();
      ReadValue(v, it.value(), ctx);
      if (ctx.errors().size() == before) impl_->setGravity(v);
    } else if (it.key() == "ignore") {
      const Json& list = it.value();
      if (!list.is_array()) {
        ctx.Error("expected an array of layer name pairs, e.g. [[\"A\", \"B\"]]");
        continue;
      }
      for (std::size_t i = 0; i < list.size(); ++i) {
        auto gi = ctx.Push(i);
        const Json& pair = list[i];
        // The size test comes before the element tests, since indexing past the end of a const
        // JSON array is undefined.
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
          ctx.Error("expected a pair of layer names, e.g. [\"A\", \"B\"]");
          continue;
        }
        int layers[2];
        // A flag rather than an early exit, so a pair with two unknown names reports both and is
        // then dropped whole.
        bool ok = true;
        for (std::size_t k = 0; k < 2; ++k) {
          std::string name = pair[k].get<std::string>();
          layers[k] = Layers::NameToLayer(name);
          if (layers[k] < 0) {
            auto gk = ctx.Push(k);
            ctx.Error("unknown layer \"" + name + "\" (name it in the scene's \"layers\")");
            ok = false;
          }
        }
        // Naming one layer twice is accepted and makes that layer ignore itself.
        if (ok) configuredIgnores_.emplace_back(layers[0], layers[1]);
      }
    } else {
      // An unknown key is reported, but the remaining keys are still read.
      ctx.Error("unknown key \"" + it.key() + "\" of the physics section (expected \"gravity\" or \"ignore\")");
    }
  }
}

}  // namespace engine
