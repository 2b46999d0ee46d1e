#include "platform/input/input_system.h"

#include <SDL.h>

#include "platform/core/log.h"
#include "platform/input/sdl_codes.h"

namespace engine {

InputSystem::InputSystem(InputMap map) : state_(std::move(map)) { padIds_.fill(-1); }

InputSystem::~InputSystem() {
  // After SDL_Quit (the window may go first) the controllers are closed already.
  if (!devices_ || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  for (void* p : pads_)
    if (p) SDL_GameControllerClose(static_cast<SDL_GameController*>(p));
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool InputSystem::EnableDevices() {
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
  for (int i = 0; i < kMaxGamepads; ++i)
    if (pads_[i]) out.push_back({i + 1, padNames_[i]});
  return out;
}

void InputSystem::UseScript(InputScript script) { script_ = std::move(script); }

int InputSystem::SlotOf(long instanceId) const {
  for (int i = 0; i < kMaxGamepads; ++i)
    if (pads_[i] && padIds_[i] == instanceId) return i;
  return -1;
}

void InputSystem::OpenController(int deviceIndex) {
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
  padIds_[slot] = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
  const char* name = SDL_GameControllerName(gc);
  padNames_[slot] = name ? name : "unnamed";
  log::Info("input: controller " + std::to_string(slot + 1) + ": " + padNames_[slot]);
}

void InputSystem::CloseController(long instanceId) {
  int slot = SlotOf(instanceId);
  if (slot < 0) return;
  SDL_GameControllerClose(static_cast<SDL_GameController*>(pads_[slot]));
  pads_[slot] = nullptr;
  padIds_[slot] = -1;
  padNames_[slot].clear();
  // The others keep their numbers; the next one plugged in takes the free one.
  state_.GamepadDisconnected(slot + 1);
}

void InputSystem::HandleWindowEvent(const SDL_Event& e) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: state_.SetScreenSize(e.window.data1, e.window.data2); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Keys released while another window has the focus never reach us.
      if (!script_) state_.ReleaseAll();
      break;
    default: break;
  }
}

void InputSystem::HandleSdlEvent(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT) {
    HandleWindowEvent(e);
    return;
  }
  if (script_) return;  // the script replaces the devices
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat == 0) state_.KeyChanged(KeyFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        state_.MouseMoved({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Mouse events SDL makes up from touches would count every finger twice.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        if (SDL_Window* w = SDL_GetWindowFromID(e.button.windowID)) {
          int width = 0, height = 0;
          SDL_GetWindowSize(w, &width, &height);
          state_.SetScreenSize(width, height);
        }
        state_.MouseButton(e.type == SDL_MOUSEBUTTONDOWN,
                           {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // made up from the mouse
      long id = static_cast<long>(e.tfinger.fingerId);
      Vec2 at{e.tfinger.x, e.tfinger.y};
      if (e.type == SDL_FINGERDOWN)
        state_.FingerDown(id, at);
      else if (e.type == SDL_FINGERMOTION)
        state_.FingerMoved(id, at);
      else
        state_.FingerUp(id, at);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (devices_) OpenController(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      int slot = SlotOf(e.cbutton.which);
      GamepadButton b = GamepadButtonFromSdl(e.cbutton.button);
      if (slot >= 0 && b != GamepadButton::Count)
        state_.GamepadButtonChanged(slot + 1, b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      int slot = SlotOf(e.caxis.which);
      GamepadAxis a = GamepadAxisFromSdl(e.caxis.axis);
      if (slot >= 0 && a != GamepadAxis::Count)
        state_.GamepadAxisChanged(slot + 1, a, e.caxis.value / 32767.0f);
      break;
    }
    default: break;
  }
}

void InputSystem::BeginFrame(Engine& engine) {
  if (pollEvents_) pollEvents_();
  if (script_) script_->ApplyUpTo(engine.timeState().frameCount, state_);
  state_.BeginFrame();
}

}  // namespace engine
