/*
 * Gathers device changes into live state and, once per frame, copies that into the snapshot the
 * queries answer from. A change of a key, pad or scripted value, or a finger landing or lifting,
 * updates its source and then re-evaluates the buttons, so a button's edges come from all its
 * bindings together. Axes keep no edges and are worked out in BeginFrame. Constructing a state
 * also makes it the one Input answers from for the current engine, until its destructor puts the
 * previous one back.
 */
#include "platform/input/input_state.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine_local.h"

namespace engine {
namespace {
// Each engine's state that Input answers from.
const EngineLocal<InputState*> kCurrent;
// The mouse standing in for a finger gets an id no touch screen uses.
constexpr long kMouseFinger = -2;

// On equal deflection the earlier value stays: after 1, a -1 changes nothing.
float Larger(float best, float v) { return std::fabs(v) > std::fabs(best) ? v : best; }
}  // namespace

// Relies on the members' declaration order: map_ is filled before touch_ and the per-entry vectors
// read it, and home_ is set before previous_ looks up its slot.
InputState::InputState(InputMap map)
    : map_(std::move(map)),
      touch_(map_),
      live_(map_.entries().size()),
      frame_(map_.entries().size()),
      axes_(map_.entries().size(), 0.0f),
      scripted_(map_.entries().size(), 0.0f),
      home_(&EngineLocals::Current()),
      previous_(kCurrent.In(*home_)) {
  touch_.setAspect(screen_.x / screen_.y);
  kCurrent.In(*home_) = this;
}

// The delegated constructor has already put this state in the slot, so that is undone here.
// Clearing current_ keeps the destructor from touching the slot.
InputState::InputState(InputMap map, Aside) : InputState(std::move(map)) {
  kCurrent.In(*home_) = previous_;
  previous_ = nullptr;
  current_ = false;
}

// Goes through home_ because another engine may be current by now. If a newer state holds the
// slot, it stays there.
InputState::~InputState() {
  InputState*& current = kCurrent.In(*home_);
  if (current_ && current == this) current = previous_;
}

InputState* InputState::Current() { return kCurrent; }

const InputState::Gamepad* InputState::PadOf(int controller) const {
  if (controller < 1 || controller > kMaxGamepads) return nullptr;
  return &pads_[controller - 1];
}

// One held source is enough. With Jump on Space and C, letting go of Space while C is down leaves
// it held, so no up edge appears.
bool InputState::EvaluateHeld(int entry) const {
  const InputMap::Entry& e = map_.entries()[entry];
  for (KeyCode k : e.keys)
    if (keysLive_[Index(k)].held) return true;
  if (const Gamepad* pad = PadOf(e.controller)) {
    for (GamepadButton b : e.gamepadButtons)
      if (pad->buttons[static_cast<int>(b)]) return true;
    // The sign makes the test one-sided: at a threshold of 0.5, an inverted axis holds the button
    // from -0.5 downwards. The entry's dead zone plays no part here.
    for (const auto& a : e.gamepadAxes)
      if (a.sign * pad->axes[static_cast<int>(a.axis)] >= map_.triggerThreshold()) return true;
  }
  return touch_.ButtonHeld(entry) || scripted_[entry] > 0.5f;
}

float InputState::EvaluateAxis(int entry) const {
  const InputMap::Entry& e = map_.entries()[entry];
  float best = 0.0f;
  for (const auto& p : e.keyPairs) {
    // Both keys of a pair held together cancel out to 0.
    float v = (keysLive_[Index(p.positive)].held ? 1.0f : 0.0f) - (keysLive_[Index(p.negative)].held ? 1.0f : 0.0f);
    best = Larger(best, v);
  }
  if (const Gamepad* pad = PadOf(e.controller)) {
    for (const auto& a : e.gamepadAxes) {
      // With a dead zone of 0.2, a deflection of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. Pad values are
      // clamped to 1, so a dead zone of 1 always takes the zero branch and never divides by zero.
      float v = a.sign * pad->axes[static_cast<int>(a.axis)];
      float mag = std::fabs(v);
      // Past the dead zone the travel is stretched back to the full range.
      v = mag <= e.deadZone ? 0.0f : std::copysign(std::min(1.0f, (mag - e.deadZone) / (1.0f - e.deadZone)), v);
      best = Larger(best, v);
    }
  }
  best = Larger(best, touch_.Axis(entry));
  best = Larger(best, scripted_[entry]);
  return std::clamp(best, -1.0f, 1.0f);
}

// Re-reading every button is harmless because Set records an edge only when the held state really
// changes.
void InputState::RefreshButtons() {
  for (std::size_t i = 0; i < live_.size(); ++i)
    if (!map_.entries()[i].isAxis) live_[i].Set(EvaluateHeld(static_cast<int>(i)));
}

void InputState::KeyChanged(KeyCode key, bool down) {
  // Index 0 is refused here, so that slot never reads as held.
  if (!Valid(key)) return;
  keysLive_[Index(key)].Set(down);
  RefreshButtons();
}

void InputState::GamepadButtonChanged(int controller, GamepadButton button, bool down) {
  if (controller < 1 || controller > kMaxGamepads || button >= GamepadButton::Count) return;
  pads_[controller - 1].buttons[static_cast<int>(button)] = down;
  RefreshButtons();
}

void InputState::GamepadAxisChanged(int controller, GamepadAxis axis, float value) {
  if (controller < 1 || controller > kMaxGamepads || axis >= GamepadAxis::Count) return;
  pads_[controller - 1].axes[static_cast<int>(axis)] = std::clamp(value, -1.0f, 1.0f);
  RefreshButtons();
}

void InputState::GamepadDisconnected(int controller) {
  if (controller < 1 || controller > kMaxGamepads) return;
  pads_[controller - 1] = Gamepad{};
  RefreshButtons();
}

// Sizes of zero or less are ignored, which keeps screen_ positive for the divisions by it here and
// in the mouse functions.
void InputState::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  screen_ = Vec2{static_cast<float>(width), static_cast<float>(height)};
  touch_.setAspect(screen_.x / screen_.y);
}

Vec2 InputState::ToPixels(Vec2 normalized) const { return normalized * screen_; }

// Ended touches stay in the list until the next BeginFrame, so they are skipped in case their id
// is already in use again.
Touch* InputState::LiveTouch(long id) {
  for (auto& t : touchesLive_)
    if (t.id == id && !t.ended) return &t;
  return nullptr;
}

void InputState::MouseMoved(Vec2 pixels) {
  mouseLive_ = pixels;
  if (mouseFingerDown_) FingerMoved(kMouseFinger, pixels / screen_);
}

void InputState::MouseButton(bool down, Vec2 pixels) {
  mouseLive_ = pixels;
  if (!map_.touch().mouseAsFinger || down == mouseFingerDown_) return;
  mouseFingerDown_ = down;
  if (down)
    FingerDown(kMouseFinger, pixels / screen_);
  else
    FingerUp(kMouseFinger, pixels / screen_);
}

void InputState::FingerDown(long id, Vec2 normalized) {
  // A second landing with the same id ends the old touch first, so at most one live touch has that
  // id.
  if (Touch* old = LiveTouch(id)) old->ended = true;
  Touch t;
  t.id = id;
  t.normalized = normalized;
  t.position = ToPixels(normalized);
  t.began = true;
  touchesLive_.push_back(t);
  touch_.FingerDown(id, normalized);
  RefreshButtons();
}

void InputState::FingerMoved(long id, Vec2 normalized) {
  if (Touch* t = LiveTouch(id)) {
    t->normalized = normalized;
    t->position = ToPixels(normalized);
  }
  touch_.FingerMove(id, normalized);
}

void InputState::FingerUp(long id, Vec2 normalized) {
  if (Touch* t = LiveTouch(id)) {
    t->normalized = normalized;
    t->position = ToPixels(normalized);
    // Only marked, not removed: a tap that starts and ends between two frames still shows in the
    // next one, both began and ended.
    t->ended = true;
  }
  touch_.FingerUp(id);
  RefreshButtons();
}

// Scripted values are kept, so a button a script holds down stays held. Buttons are re-read once,
// after all devices are cleared.
void InputState::ReleaseAll() {
  for (auto& k : keysLive_) k.Set(false);
  for (auto& p : pads_) p = Gamepad{};
  for (auto& t : touchesLive_) t.ended = true;
  mouseFingerDown_ = false;
  touch_.ReleaseAll();
  RefreshButtons();
}

void InputState::SetTouchControlsEnabled(bool enabled) {
  touch_.setEnabled(enabled);
  RefreshButtons();
}

bool InputState::SetPrimaryKey(std::string_view name, KeyCode key, int sign) {
  if (!map_.SetPrimaryKey(name, key, sign)) return false;
  // If the new key is already down, the button goes down at once.
  RefreshButtons();
  return true;
}

// Only this entry can change, so the other buttons are not re-read. A scripted axis shows from the
// next BeginFrame.
void InputState::SetScripted(int entry, float value) {
  if (entry < 0 || entry >= static_cast<int>(scripted_.size())) return;
  scripted_[entry] = std::clamp(value, -1.0f, 1.0f);
  if (!map_.entries()[entry].isAxis) live_[entry].Set(EvaluateHeld(entry));
}

// Text that would take the frame's total past 4096 bytes is dropped whole, never cut in the middle
// of a character.
void InputState::TextTyped(std::string_view text) {
  // A field takes a line at most; a flood of text is not kept.
  if (textLive_.size() + text.size() <= 4096) textLive_ += text;
}

void InputState::BeginFrame() {
  textFrame_ = std::move(textLive_);
  textLive_.clear();
  // The copy must come before the edges are cleared. A press and release since the last frame give
  // down and up both true with held false; a key still held carries over without a new down.
  frame_ = live_;
  for (auto& e : live_) e.down = e.up = false;
  keysFrame_ = keysLive_;
  for (auto& k : keysLive_) k.down = k.up = false;
  for (std::size_t i = 0; i < axes_.size(); ++i)
    axes_[i] = map_.entries()[i].isAxis ? EvaluateAxis(static_cast<int>(i)) : 0.0f;
  mouseFrame_ = mouseLive_;
  touchesFrame_ = touchesLive_;
  // Ended touches go only after the copy, so each is shown as ended for one frame.
  std::erase_if(touchesLive_, [](const Touch& t) { return t.ended; });
  for (auto& t : touchesLive_) t.began = false;
}

// Must follow BeginFrame, which would overwrite it. Only the frame's copies are cleared; the live
// state keeps what is held, and the mouse position stays readable.
void InputState::HideFrame() {
  textFrame_.clear();
  for (auto& e : frame_) e = Edges{};
  std::fill(axes_.begin(), axes_.end(), 0.0f);
  for (auto& k : keysFrame_) k = Edges{};
  touchesFrame_.clear();
}

// Keys count even when no entry of the map uses them.
bool InputState::AnyDown() const {
  for (const auto& e : frame_)
    if (e.down) return true;
  if (FirstKeyDown() != KeyCode::None) return true;
  for (const auto& t : touchesFrame_)
    if (t.began) return true;
  return false;
}

KeyCode InputState::FirstKeyDown() const {
  for (int i = 1; i < kKeyCodeCount; ++i)
    if (keysFrame_[i].down) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

bool InputState::Button(std::string_view name) const {
  int i = map_.IndexOf(name);
  return i >= 0 && frame_[i].held;
}

bool InputState::ButtonDown(std::string_view name) const {
  int i = map_.IndexOf(name);
  return i >= 0 && frame_[i].down;
}

bool InputState::ButtonUp(std::string_view name) const {
  int i = map_.IndexOf(name);
  return i >= 0 && frame_[i].up;
}

// An unknown name gives 0, and so does a button's name, since BeginFrame writes 0 for entries that
// are not axes.
float InputState::Axis(std::string_view name) const {
  int i = map_.IndexOf(name);
  return i >= 0 ? axes_[i] : 0.0f;
}

}  // namespace engine
