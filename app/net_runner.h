#pragma once
// Network play as the runners use it: connecting (--host / --join, or the
// "Play online" screen) and where a match's replay goes by default.
#include <memory>
#include <string>

#include "app/net_connect.h"
#include "app/options.h"

namespace engine {
class Engine;
}

namespace app {

// Starts hosting or joining as the options say (the host offers the match
// its options and settings make); null with the reason printed.
std::unique_ptr<NetConnect> StartConnecting(engine::Engine& engine, const Options& options, bool windowed);

// The replay of this machine's last match over the network, in the data
// folder ("" without one).
std::string DefaultOnlineReplay(engine::Engine& engine, NetRole role);

// A headless match with another machine; returns the exit code.
int RunNetHeadless(engine::Engine& engine, Options options);

}  // namespace app
