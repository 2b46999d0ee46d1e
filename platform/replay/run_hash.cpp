/*
 * Reduces the state of a run to one 64-bit number by feeding it to a Fingerprint in a fixed order.
 * The extra parts and the settings filter live in two process-wide statics that RunHash reads at
 * each call, so they must be set up alike for recording and for playback. EndHash then folds that
 * number with a file's digest.
 */
#include "platform/replay/run_hash.h"

#include <map>

#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/body_hash.h"

namespace engine {
namespace {

std::map<std::string, CheckpointPart>& Parts() {
  static std::map<std::string, CheckpointPart> parts;
  return parts;
}

std::function<bool(const std::string&)>& LeftOut() {
  static std::function<bool(const std::string&)> leftOut;
  return leftOut;
}

void FeedVec(Fingerprint& f, const Vec3& v) { f.Float(v.x).Float(v.y).Float(v.z); }

}  // namespace

void SetCheckpointPart(const std::string& name, CheckpointPart part) { Parts()[name] = std::move(part); }

void SetCheckpointSettingsLeftOut(std::function<bool(const std::string& key)> leftOut) {
  LeftOut() = std::move(leftOut);
}

std::uint64_t RunHash(Engine& engine) {
  Fingerprint f;
  const TimeState& t = engine.timeState();
  f.Int(t.frameCount).Double(t.time).Double(t.unscaledTime).Float(t.timeScale);
  // An empty filter is tested first, since calling an empty std::function throws; without one,
  // every setting counts.
  for (const auto& [key, value] : engine.settings().values())
    if (!LeftOut() || !LeftOut()(key)) f.Text(key).Int(value);
  Scene* scene = engine.scene();
  f.Text(scene ? scene->name() : "");
  if (scene) {
    f.Int(static_cast<std::int64_t>(BodyPoseHash(*scene)));
    for (const NavMeshAgent* agent : scene->FindObjectsOfType<NavMeshAgent>(true)) {
      f.Text(agent->gameObject()->path());
      FeedVec(f, agent->nextPosition());
      FeedVec(f, agent->velocity());
    }
  }
  // The map iterates by name, so the order in which parts were registered cannot change the
  // result.
  for (const auto& [name, part] : Parts()) {
    f.Text(name);
    part(engine, f);
  }
  return f.value();
}

std::uint64_t EndHash(std::uint64_t runHash, std::uint64_t fileDigest) {
  return Fingerprint().Int(static_cast<std::int64_t>(runHash)).Int(static_cast<std::int64_t>(fileDigest)).value();
}

}  // namespace engine
