#pragma once
// SDL's virtual game controller, so controller tests run without hardware
// (SDL's joystick support must be started, as InputSystem::EnableDevices does).
#include <SDL2/SDL.h>

namespace engine::test {

// Plugs in a standard controller with every button and axis; null when SDL refuses.
inline SDL_Joystick* PlugVirtualPad(const char* name) {
  SDL_VirtualJoystickDesc d{};
  d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  d.naxes = SDL_CONTROLLER_AXIS_MAX;
  d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  d.name = name;
  int index = SDL_JoystickAttachVirtualEx(&d);
  return index < 0 ? nullptr : SDL_JoystickOpen(index);
}

// Pulls the controller out again (SDL then announces it as removed).
inline void UnplugVirtualPad(SDL_Joystick* j) {
  SDL_JoystickID id = SDL_JoystickInstanceID(j);
  SDL_JoystickClose(j);
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

}  // namespace engine::test
