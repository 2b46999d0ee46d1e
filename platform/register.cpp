/*
 * Runs the registration and install functions of the facilities in a fixed order; a static flag
 * makes repeated type registration do nothing.
 */
#include "platform/register.h"

namespace engine {

void RegisterPlatformTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPhysicsTypes();
  RegisterAnimationTypes();
  RegisterNavigationTypes();
  RegisterInputTypes();
  RegisterUiTypes();
  RegisterRenderTypes();
  RegisterAudioTypes();
}

void InstallSceneSystems(Engine& engine) {
  InstallPhysics(engine);
  InstallNavigation(engine);
  InstallAnimation(engine);
}

}  // namespace engine
