#include "platform/register.h"

namespace engine {

void RegisterAnimationTypes() {}
void InstallAnimation(Engine& /*engine*/) {}

}  // namespace engine
