#pragma once
// The physical controls the input facility knows: keyboard keys (by their
// position, named as on a US keyboard, so WASD stays WASD on any layout),
// game-controller buttons and game-controller axes. The names are the ones
// input map files use.
#include "platform/assets/enum_names.h"

namespace engine {

// Laid out by hand: rows of keys.
// clang-format off
#define ENGINE_KEY_CODES(KEY)                                                                    \
  KEY(None) KEY(A) KEY(B) KEY(C) KEY(D) KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K) KEY(L)  \
  KEY(M) KEY(N) KEY(O) KEY(P) KEY(Q) KEY(R) KEY(S) KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y)     \
  KEY(Z) KEY(Alpha0) KEY(Alpha1) KEY(Alpha2) KEY(Alpha3) KEY(Alpha4) KEY(Alpha5) KEY(Alpha6)     \
  KEY(Alpha7) KEY(Alpha8) KEY(Alpha9) KEY(Keypad0) KEY(Keypad1) KEY(Keypad2) KEY(Keypad3)        \
  KEY(Keypad4) KEY(Keypad5) KEY(Keypad6) KEY(Keypad7) KEY(Keypad8) KEY(Keypad9)                  \
  KEY(KeypadPeriod) KEY(KeypadDivide) KEY(KeypadMultiply) KEY(KeypadMinus) KEY(KeypadPlus)       \
  KEY(KeypadEnter) KEY(KeypadEquals) KEY(UpArrow) KEY(DownArrow) KEY(LeftArrow) KEY(RightArrow)  \
  KEY(Space) KEY(Return) KEY(Escape) KEY(Tab) KEY(Backspace) KEY(CapsLock) KEY(Insert)           \
  KEY(Delete) KEY(Home) KEY(End) KEY(PageUp) KEY(PageDown) KEY(LeftShift) KEY(RightShift)        \
  KEY(LeftControl) KEY(RightControl) KEY(LeftAlt) KEY(RightAlt) KEY(F1) KEY(F2) KEY(F3) KEY(F4)  \
  KEY(F5) KEY(F6) KEY(F7) KEY(F8) KEY(F9) KEY(F10) KEY(F11) KEY(F12) KEY(Comma) KEY(Period)      \
  KEY(Slash) KEY(Semicolon) KEY(Quote) KEY(LeftBracket) KEY(RightBracket) KEY(Backslash)         \
  KEY(Minus) KEY(Equals) KEY(BackQuote)
// clang-format on

#define ENGINE_KEY_ENUMERATOR(k) k,
enum class KeyCode : int { ENGINE_KEY_CODES(ENGINE_KEY_ENUMERATOR) Count };
#undef ENGINE_KEY_ENUMERATOR

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// Buttons of a standard game controller (the layout of SDL's controller database).
enum class GamepadButton : int {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};
inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

// Sticks give -1..1 (y positive down, as the hardware reports it); triggers 0..1.
enum class GamepadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

// Game controllers are numbered 1.. in the order they were plugged in.
inline constexpr int kMaxGamepads = 4;

}  // namespace engine

#define ENGINE_KEY_NAME_ENTRY(k) {engine::KeyCode::k, #k},
ENGINE_ENUM_NAMES(engine::KeyCode, ENGINE_KEY_CODES(ENGINE_KEY_NAME_ENTRY));
#undef ENGINE_KEY_NAME_ENTRY

ENGINE_ENUM_NAMES(engine::GamepadButton, {engine::GamepadButton::A, "A"}, {engine::GamepadButton::B, "B"},
                  {engine::GamepadButton::X, "X"}, {engine::GamepadButton::Y, "Y"},
                  {engine::GamepadButton::Back, "Back"}, {engine::GamepadButton::Guide, "Guide"},
                  {engine::GamepadButton::Start, "Start"}, {engine::GamepadButton::LeftStick, "LeftStick"},
                  {engine::GamepadButton::RightStick, "RightStick"},
                  {engine::GamepadButton::LeftShoulder, "LeftShoulder"},
                  {engine::GamepadButton::RightShoulder, "RightShoulder"}, {engine::GamepadButton::DPadUp, "DPadUp"},
                  {engine::GamepadButton::DPadDown, "DPadDown"}, {engine::GamepadButton::DPadLeft, "DPadLeft"},
                  {engine::GamepadButton::DPadRight, "DPadRight"});

ENGINE_ENUM_NAMES(engine::GamepadAxis, {engine::GamepadAxis::LeftX, "LeftX"}, {engine::GamepadAxis::LeftY, "LeftY"},
                  {engine::GamepadAxis::RightX, "RightX"}, {engine::GamepadAxis::RightY, "RightY"},
                  {engine::GamepadAxis::LeftTrigger, "LeftTrigger"},
                  {engine::GamepadAxis::RightTrigger, "RightTrigger"});
