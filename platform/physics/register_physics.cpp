#include "platform/register.h"

namespace engine {

void RegisterPhysicsTypes() {}
void InstallPhysics(Engine& /*engine*/) {}

}  // namespace engine
