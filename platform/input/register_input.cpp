#include "platform/register.h"

namespace engine {

void RegisterInputTypes() {}

}  // namespace engine
