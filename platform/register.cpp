#include "platform/register.h"

namespace engine {

void RegisterPlatformTypes() {
  // Once per process, by whichever thread comes first (the others wait for
  // it); the registry is only read from then on.
  static const bool done = [] {
    RegisterPhysicsTypes();
    RegisterAnimationTypes();
    RegisterNavigationTypes();
    RegisterInputTypes();
    RegisterUiTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    return true;
  }();
  (void)done;
}

void InstallSceneSystems(Engine& engine) {
  InstallPhysics(engine);
  InstallNavigation(engine);
  InstallAnimation(engine);
}

}  // namespace engine
