/*
 * Turns a component's enabled flag, its object's active state and its destruction into OnEnable
 * and OnDisable calls, and hands its routines to the scene.
 */
#include "platform/core/component.h"

#include "platform/assets/reflect.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"

namespace engine {

Scene& Component::scene() const { return *gameObject_->scene(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (gameObject_) ++gameObject_->scene()->changes().enables;
  SyncEnabledState();
}

void Component::SyncEnabledState() {
  bool live = awake_ && !destroyQueued_ && alive() && enabled_ && gameObject_->activeInHierarchy();
  if (live && !enableCalled_) {
    // Set before the hook runs: an OnEnable that calls setEnabled(false) comes back here and gets
    // its OnDisable at once.
    enableCalled_ = true;
    OnEnable();
  } else if (!live && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

int Component::executionOrder() const { return type_ ? type_->executionOrder : 0; }

void Component::StartRoutine(Routine routine) { scene().StartRoutine(this, std::move(routine)); }
void Component::StopAllRoutines() { scene().StopRoutines(this); }

}  // namespace engine
