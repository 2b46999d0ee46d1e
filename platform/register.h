#pragma once
// The engine's own component and asset types, and its per-scene facilities.
namespace engine {

class Engine;

// Registers every engine component and asset type (once per process).
void RegisterPlatformTypes();

// Gives every scene the engine makes from now on its physics world,
// navigation and animation system.
void InstallSceneSystems(Engine& engine);

// Per facility (each in its own folder).
void RegisterPhysicsTypes();
void RegisterAnimationTypes();
void RegisterNavigationTypes();
void RegisterInputTypes();
void RegisterUiTypes();
void RegisterRenderTypes();
void RegisterAudioTypes();
void InstallPhysics(Engine& engine);
void InstallAnimation(Engine& engine);
void InstallNavigation(Engine& engine);

}  // namespace engine
