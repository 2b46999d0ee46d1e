/*
 * Makes BipedIK known to the shared type registry under its name.
 */
#include "platform/ik/register_ik.h"

#include "platform/assets/reflect.h"
#include "platform/ik/biped_ik.h"

namespace engine {

void RegisterIkTypes() { TypeRegistry::Get().RegisterComponent<BipedIK>("BipedIK"); }

}  // namespace engine
