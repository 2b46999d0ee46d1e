#include "platform/core/invariants.h"

#include "platform/core/scene.h"

namespace engine {

bool InvariantChecker::Run(Scene& scene, long frame, double gameSeconds) {
  if (broken_) return false;
  found_.clear();
  for (auto& c : checks_) c->CheckInvariants(scene, found_);
  // The scene's own rules, in scene order (enabled components on active objects).
  for (InvariantCheck* c : scene.FindObjectsOfType<InvariantCheck>()) {
    if (auto* comp = dynamic_cast<Component*>(c); comp && !comp->isActiveAndEnabled()) continue;
    c->CheckInvariants(scene, found_);
  }
  if (found_.empty()) return true;
  broken_ = found_.front();
  broken_->frame = frame;
  broken_->gameSeconds = gameSeconds;
  return false;
}

}  // namespace engine
