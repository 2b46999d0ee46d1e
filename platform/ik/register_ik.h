#pragma once
namespace engine {

// Registers the inverse-kinematics component types (called with the
// navigation types).
void RegisterIkTypes();

}  // namespace engine
