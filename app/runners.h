#pragma once
// The ways the program runs: headless simulation, or in a window.
#include "app/options.h"

namespace engine {
class Engine;
}

namespace app {

// Simulates the scene at a fixed frame time and writes the report; returns
// the process exit code.
int RunHeadless(engine::Engine& engine, const Options& options);

// Opens the window and plays (or renders the screenshot frames). Returns the
// exit code, or -1 when no window can be opened here.
int RunWindow(engine::Engine& engine, const Options& options);

// Wires the named inputs: the script when one is given, else the devices.
// Returns false (with a message printed) when the script or map is broken.
bool InstallInput(engine::Engine& engine, const Options& options, bool withDevices);

// Prints which game controllers were found and which team each player
// (controller slot) drives with which devices.
void DescribeInput(engine::Engine& engine, const Options& options, bool windowed, bool touchScreen);

// Loads the scene to start in (--scene, else `defaultScene`); prints the error
// and returns false when it cannot be loaded.
bool LoadStartScene(engine::Engine& engine, const Options& options, const char* defaultScene);

// Applies --team-a / --team-b to the loaded match scene; teams without a
// choice become computer-driven when `computerByDefault` (headless matches).
// RunSetup calls it for every match scene of a run.
bool ApplyTeamOverrides(engine::Engine& engine, const Options& options, bool computerByDefault);

}  // namespace app
