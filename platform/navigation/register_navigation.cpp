#include "platform/register.h"

namespace engine {

void RegisterNavigationTypes() {}
void InstallNavigation(Engine& /*engine*/) {}

}  // namespace engine
