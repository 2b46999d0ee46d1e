#pragma once
// --match-picture: the picture of the match, saved when the run ends.
#include "app/options.h"

namespace engine {
class Engine;
}

namespace app {

// Saves the picture when asked; returns the run's exit code given the one it
// had (a picture that could not be made is a failure).
int SaveMatchPictureIfAsked(engine::Engine& engine, const Options& options, int rc);

}  // namespace app
