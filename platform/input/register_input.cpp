#include "platform/register.h"

namespace engine {

// Input has no component types: it is an engine system (input_system.h)
// queried through the static `Input` (input.h).
void RegisterInputTypes() {}

}  // namespace engine
