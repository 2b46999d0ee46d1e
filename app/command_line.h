#pragma once
// The program's command line: reading it into Options, with every value
// checked before anything runs.
#include "app/options.h"

namespace app {

// The longest headless run (a day of game time); longer is surely a typo.
inline constexpr double kMaxSeconds = 86400.0;
inline constexpr int kMaxFrames = 1000000;

// Reads the arguments into `options`. Returns -1 to go on, else the exit code
// (0 after --help, non-zero after a refusal, already explained on stderr).
int ParseCommandLine(int argc, char** argv, Options& options);

// Checks what the options point at before anything runs: the data folder and
// the report's target. Returns false with the problem explained on stderr.
bool CheckTargets(const Options& options);

}  // namespace app
