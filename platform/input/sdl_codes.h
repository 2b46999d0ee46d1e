#pragma once
// SDL's scancodes and controller codes in the engine's terms (the SDL values
// are passed as plain integers so that this header needs no SDL).
#include "platform/input/input_codes.h"

namespace engine {

// KeyCode::None for keys the engine does not name.
KeyCode KeyFromScancode(int sdlScancode);
// The scancode of a key (a number that stays the same across versions, for
// stored key bindings); 0 for None.
int ScancodeOfKey(KeyCode key);
// GamepadButton::Count / GamepadAxis::Count for codes without a counterpart.
GamepadButton GamepadButtonFromSdl(int sdlButton);
GamepadAxis GamepadAxisFromSdl(int sdlAxis);

}  // namespace engine
