#include "app/runners.h"

namespace app {

// Named inputs arrive with the input facility.
bool InstallInput(engine::Engine& /*engine*/, const Options& /*options*/, bool /*withDevices*/) { return true; }

}  // namespace app
