/*
 * Turns SDL events, scripts and recordings into InputChange values and applies them to the state
 * the game reads. A device event runs from HandleSdlEvent through ApplyDevice, which sends it to
 * the devices' own state when there is one, otherwise through Apply to the game's state and the
 * listener. Timeline changes go straight to Apply from BeginFrame. Two members decide who drives:
 * a timeline without a separate device state shuts the devices out, while with one both run side
 * by side.
 */
#include "platform/input/input_system.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/input/sdl_codes.h"

namespace engine {

// SDL counts instance ids from 0, so a zeroed id would look like a real controller; -1 marks a
// free slot.
InputSystem::InputSystem(InputMap map) : state_(std::move(map)) { padIds_.fill(-1); }

InputSystem::~InputSystem() {
  // After SDL_Quit (the window may go first) the controllers are closed already.
  if (!devices_ || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  for (void* p : pads_)
    if (p) SDL_GameControllerClose(static_cast<SDL_GameController*>(p));
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool InputSystem::EnableDevices() {
  // SDL counts the starts of a subsystem, so starting it only once matches the single quit in the
  // destructor.
  if (devices_) return true;
  // Controllers already plugged in arrive as "added" events on the first poll.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log::Warning(std::string("input: game controllers unavailable: ") + SDL_GetError());
    return false;
  }
  devices_ = true;
  // Their "added" events follow on the first poll and find them open.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
  return true;
}

std::vector<ConnectedController> InputSystem::controllers() const {
  std::vector<ConnectedController> out;
  // Numbers can have gaps: with slot 0 free and slot 1 open, the list holds one entry, numbered 2.
  for (int i = 0; i < kMaxGamepads; ++i)
    if (pads_[i]) out.push_back({i + 1, padNames_[i]});
  return out;
}

void InputSystem::UseScript(InputScript script) { timeline_ = script.Timeline(); }

void InputSystem::UseRecording(InputTimeline recording) {
  timeline_ = std::move(recording);
  replaying_ = true;
}

// Only the first call uses `deviceMap`; while the devices are separate, further calls return the
// same state and leave the timeline alone.
InputState& InputSystem::SeparateDevices(InputMap deviceMap) {
  if (!deviceState_) {
    deviceState_ = std::make_unique<InputState>(std::move(deviceMap), InputState::Aside{});
    deviceState_->SetScreenSize(static_cast<int>(state_.screenSize().x), static_cast<int>(state_.screenSize().y));
    // An empty timeline replaces any script or recording, so the game's state waits for Append.
    timeline_ = InputTimeline();
    replaying_ = false;
  }
  return *deviceState_;
}

void InputSystem::JoinDevices() {
  // Without this return, a script or recording that is playing would lose its timeline here.
  if (!deviceState_) return;
  deviceState_.reset();
  timeline_.reset();
  // What the other machine held is not held by anybody here.
  for (int e = 0; e < static_cast<int>(state_.map().entries().size()); ++e) state_.SetScripted(e, 0.0f);
  state_.ReleaseAll();
}

void InputSystem::Append(long frame, const InputChange& change) {
  // If the devices are not separate, the timeline made here also shuts out their events, as a
  // script does.
  if (!timeline_) timeline_ = InputTimeline();
  timeline_->Append({frame, change});
}

void InputSystem::Apply(const InputChange& change) {
  // The listener is told after the state has changed, and hears nothing of changes that go to a
  // separate device state.
  ApplyInputChange(state_, change);
  if (listener_) listener_(change);
}

void InputSystem::ApplyDevice(const InputChange& change) {
  if (deviceState_)
    ApplyInputChange(*deviceState_, change);
  else
    Apply(change);
}

int InputSystem::SlotOf(long instanceId) const {
  for (int i = 0; i < kMaxGamepads; ++i)
    if (pads_[i] && padIds_[i] == instanceId) return i;
  return -1;
}

void InputSystem::OpenController(int deviceIndex) {
  // Joysticks SDL has no controller mapping for are passed over.
  if (!SDL_IsGameController(deviceIndex)) return;
  long id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (SlotOf(id) >= 0) return;  // already open (the start-up scan and the event both announce it)
  int slot = -1;
  for (int i = 0; i < kMaxGamepads && slot < 0; ++i)
    if (!pads_[i]) slot = i;
  if (slot < 0) return;  // more controllers than players
  SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
  if (!gc) {
    log::Warning(std::string("input: cannot open a game controller: ") + SDL_GetError());
    return;
  }
  pads_[slot] = gc;
  // Later events name the controller by this instance id; the device index serves only for opening
  // it.
  padIds_[slot] = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
  const char* name = SDL_GameControllerName(gc);
  padNames_[slot] = name ? name : "unnamed";
  log::Info("input: controller " + std::to_string(slot + 1) + ": " + padNames_[slot]);
}

void InputSystem::CloseController(long instanceId) {
  int slot = SlotOf(instanceId);
  if (slot < 0) return;
  SDL_GameControllerClose(static_cast<SDL_GameController*>(pads_[slot]));
  // The slot is emptied before PadGone goes out, so controllers() no longer lists the controller
  // when a listener hears of it.
  pads_[slot] = nullptr;
  padIds_[slot] = -1;
  padNames_[slot].clear();
  // The others keep their numbers; the next one plugged in takes the free one.
  InputChange c;
  c.kind = InputChange::Kind::PadGone;
  c.pad = slot + 1;
  ApplyDevice(c);
}

void InputSystem::HandleWindowEvent(const SDL_Event& e) {
  if (replaying_) return;  // the recording has the window's size and focus of its own run
  InputChange c;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: WindowSized(e.window.data1, e.window.data2); break;
    // A size change still gets through while a script plays, but a loss of focus does not, as it
    // could disturb what the script holds.
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Keys released while another window has the focus never reach us.
      if (timeline_ && !deviceState_) return;
      c.kind = InputChange::Kind::FocusLost;
      ApplyDevice(c);
      break;
    default: break;
  }
}

void InputSystem::WindowSized(int width, int height) {
  const Vec2 size{static_cast<float>(width), static_cast<float>(height)};
  const InputState& target = deviceState_ ? *deviceState_ : state_;
  // Comparing with the state that would receive the change keeps repeated calls from adding
  // changes that say nothing new.
  if (replaying_ || width <= 0 || height <= 0 || size == target.screenSize()) return;
  InputChange c;
  c.kind = InputChange::Kind::Screen;
  c.at = size;
  ApplyDevice(c);
}

void InputSystem::HandleSdlEvent(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT) {
    HandleWindowEvent(e);
    return;
  }
  if (timeline_ && !deviceState_) return;  // the script or the recording replaces the devices
  InputChange c;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A held key sends repeats; only the real press and release count.
      if (e.key.repeat != 0) break;
      c.kind = InputChange::Kind::Key;
      c.code = static_cast<int>(KeyFromScancode(e.key.keysym.scancode));
      c.value = e.type == SDL_KEYDOWN ? 1.0f : 0.0f;
      if (c.code != static_cast<int>(KeyCode::None)) ApplyDevice(c);
      break;
    case SDL_TEXTINPUT:
      // Typed text is for fields in menus: it is not a change a run records.
      (deviceState_ ? *deviceState_ : state_).TextTyped(e.text.text);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      c.kind = InputChange::Kind::MouseMove;
      c.at = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
      ApplyDevice(c);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Mouse events SDL makes up from touches would count every finger twice.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        // The size is brought up to date first, so that a click just after a resize is not applied
        // against the old one.
        if (SDL_Window* w = SDL_GetWindowFromID(e.button.windowID)) {
          int width = 0, height = 0;
          SDL_GetWindowSize(w, &width, &height);
          WindowSized(width, height);
        }
        c.kind = InputChange::Kind::MouseButton;
        c.at = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        c.value = e.type == SDL_MOUSEBUTTONDOWN ? 1.0f : 0.0f;
        ApplyDevice(c);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // made up from the mouse
      c.kind = e.type == SDL_FINGERDOWN ? InputChange::Kind::FingerDown
               : e.type == SDL_FINGERUP ? InputChange::Kind::FingerUp
                                        : InputChange::Kind::FingerMove;
      c.finger = static_cast<long>(e.tfinger.fingerId);
      // SDL gives fingers as fractions of the window, unlike the mouse position, which is in
      // window coordinates.
      c.at = {e.tfinger.x, e.tfinger.y};
      ApplyDevice(c);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added controller `which` is a device index; for a removed one it is the instance
      // id, hence the different lookups.
      if (devices_) OpenController(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      int slot = SlotOf(e.cbutton.which);
      GamepadButton b = GamepadButtonFromSdl(e.cbutton.button);
      if (slot < 0 || b == GamepadButton::Count) break;
      c.kind = InputChange::Kind::PadButton;
      c.pad = slot + 1;
      c.code = static_cast<int>(b);
      c.value = e.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f;
      ApplyDevice(c);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      int slot = SlotOf(e.caxis.which);
      GamepadAxis a = GamepadAxisFromSdl(e.caxis.axis);
      if (slot < 0 || a == GamepadAxis::Count) break;
      c.kind = InputChange::Kind::PadAxis;
      c.pad = slot + 1;
      c.code = static_cast<int>(a);
      // The axis runs from -32768 to 32767, so the lowest value would give about -1.00003 without
      // the clamp; 16384 gives about 0.5.
      c.value = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
      ApplyDevice(c);
      break;
    }
    default: break;
  }
}

void InputSystem::BeginFrame(Engine& engine) {
  // Polling comes first so that fresh events count for this frame; the timeline's changes due by
  // now follow, and state_ begins its frame last, with both applied. A separate device state is
  // not advanced here.
  if (pollEvents_) pollEvents_();
  if (timeline_) timeline_->ApplyUpTo(engine.timeState().frameCount, [this](const InputChange& c) { Apply(c); });
  state_.BeginFrame();
}

}  // namespace engine
