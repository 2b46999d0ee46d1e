/*
 * Forwards each static query to the input state that is current at the moment of the call. Nothing
 * is cached here, so replacing the current state takes effect on the next call. When there is
 * none, queries return a neutral value (false, zero, KeyCode::None or an empty container) and
 * setters change nothing, so callers need no check of their own.
 */
#include "platform/input/input.h"

#include "platform/input/input_state.h"

namespace engine {
namespace {
// Returned by reference when there is no state, so they must outlive the call; a temporary would
// leave the caller with a dangling reference.
const std::vector<Touch> kNoTouches;
const std::vector<TouchControlView> kNoControls;
}  // namespace

// Without an input facility (plain tests, tools) nothing is pressed.
bool Input::GetButton(std::string_view name) {
  const InputState* s = InputState::Current();
  return s && s->Button(name);
}

bool Input::GetButtonDown(std::string_view name) {
  const InputState* s = InputState::Current();
  return s && s->ButtonDown(name);
}

bool Input::GetButtonUp(std::string_view name) {
  const InputState* s = InputState::Current();
  return s && s->ButtonUp(name);
}

float Input::GetAxis(std::string_view name) {
  const InputState* s = InputState::Current();
  return s ? s->Axis(name) : 0.0f;
}

bool Input::GetKey(KeyCode key) {
  const InputState* s = InputState::Current();
  return s && s->Key(key);
}

bool Input::GetKeyDown(KeyCode key) {
  const InputState* s = InputState::Current();
  return s && s->KeyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
  const InputState* s = InputState::Current();
  return s && s->KeyUp(key);
}

bool Input::anyKeyDown() {
  const InputState* s = InputState::Current();
  return s && s->AnyDown();
}

const std::string& Input::typedText() {
  // Static for the same reason: the caller receives a reference to it.
  static const std::string none;
  const InputState* s = InputState::Current();
  return s ? s->typedText() : none;
}

KeyCode Input::firstKeyDown() {
  const InputState* s = InputState::Current();
  return s ? s->FirstKeyDown() : KeyCode::None;
}

KeyCode Input::PrimaryKey(std::string_view name, int sign) {
  const InputState* s = InputState::Current();
  return s ? s->map().PrimaryKey(name, sign) : KeyCode::None;
}

// False also tells the caller that no binding changed, for instance because the state refused the
// name or key.
bool Input::RebindKey(std::string_view name, KeyCode key, int sign) {
  InputState* s = InputState::Current();
  return s && s->SetPrimaryKey(name, key, sign);
}

Vec2 Input::mousePosition() {
  const InputState* s = InputState::Current();
  return s ? s->mousePosition() : Vec2{0.0f};
}

const std::vector<Touch>& Input::touches() {
  const InputState* s = InputState::Current();
  return s ? s->touches() : kNoTouches;
}

const std::vector<TouchControlView>& Input::touchControls() {
  InputState* s = InputState::Current();
  return s ? s->touchControls().views() : kNoControls;
}

bool Input::touchControlsEnabled() {
  InputState* s = InputState::Current();
  return s && s->touchControls().enabled();
}

// Without a state the request is dropped, not remembered for a state that becomes current later.
void Input::SetTouchControlsEnabled(bool enabled) {
  if (InputState* s = InputState::Current()) s->SetTouchControlsEnabled(enabled);
}

}  // namespace engine
