#include "app/runners.h"

namespace app {

// The window arrives with the renderer; until then there is none.
int RunWindow(engine::Engine& /*engine*/, const Options& /*options*/) { return -1; }

}  // namespace app
