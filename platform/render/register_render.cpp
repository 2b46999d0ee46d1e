#include "platform/register.h"

namespace engine {

void RegisterRenderTypes() {}

}  // namespace engine
