#pragma once
// The input facility as an engine system: at the start of every frame it
// fixes the frame's named buttons and axes from the devices or from a script.
//
// Devices reach it as SDL events: whoever polls SDL (the window) hands every
// event to HandleSdlEvent before the engine's frame starts, either in its own
// loop before Engine::Frame or from the event source set here, which the
// frame's input step calls first (so the order of engine systems does not
// matter). Events that come later count for the next frame. Game controllers
// are opened as they are plugged in; the first feeds the map's controller 1,
// the second controller 2. Without a window nobody feeds events and every
// frame simply sees nothing pressed (or what the script says).
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input_change.h"
#include "platform/input/input_map.h"
#include "platform/input/input_script.h"
#include "platform/input/input_state.h"

union SDL_Event;

namespace engine {

// A game controller that is open, with the number it plays under.
struct ConnectedController {
  int number = 0;  // 1.., as the input map counts them
  std::string name;
};

class InputSystem : public EngineSystem {
 public:
  explicit InputSystem(InputMap map);
  ~InputSystem() override;

  // Lets SDL's game-controller support start (needs SDL; only with a window)
  // and opens the controllers plugged in already. Returns false when SDL
  // refuses, with the reason in the log.
  bool EnableDevices();
  bool devicesEnabled() const { return devices_; }
  // The open game controllers, by number.
  std::vector<ConnectedController> controllers() const;
  // The script drives the named inputs from now on; device events are ignored.
  void UseScript(InputScript script);
  // Recorded changes drive everything from now on, the window's size and
  // focus included; device and window events are ignored.
  void UseRecording(InputTimeline recording);
  // Play with another machine: the frame's answers come only from the
  // changes handed in by frame (Append), the same on both machines, and the
  // devices (and the window's size and focus) feed a state of their own that
  // the game never reads: the local player's, sampled and sent over.
  // `deviceMap` maps the devices' state (the game's map, perhaps with keys
  // of its own).
  InputState& SeparateDevices(InputMap deviceMap);
  // Back to the devices driving the game's answers, everything let go.
  void JoinDevices();
  bool devicesSeparate() const { return deviceState_ != nullptr; }
  // The state the devices feed: the game's, or their own while separate.
  InputState& devices() { return deviceState_ ? *deviceState_ : state_; }
  // A change for frame `frame` (no earlier than the last one handed in).
  void Append(long frame, const InputChange& change);
  // A script or a recording drives the input (the devices stay closed).
  bool scripted() const { return timeline_.has_value() && !deviceState_; }
  bool replaying() const { return replaying_; }
  // Hears every change as it is applied, in order, before the frame it counts for.
  void SetChangeListener(std::function<void(const InputChange&)> listener) { listener_ = std::move(listener); }

  // Called at the start of every frame's input step, before the frame's
  // answers are fixed: the window polls SDL there and hands each event back.
  void SetEventSource(std::function<void()> pollEvents) { pollEvents_ = std::move(pollEvents); }

  // One polled SDL event (keys, mouse, fingers, controllers, window size and focus).
  void HandleSdlEvent(const SDL_Event& event);
  // The window's size in its pixels (when it opens; changes come as events).
  void WindowSized(int width, int height);

  void BeginFrame(Engine& engine) override;

  InputState& state() { return state_; }

 private:
  int SlotOf(long instanceId) const;
  void OpenController(int deviceIndex);
  void CloseController(long instanceId);
  void HandleWindowEvent(const SDL_Event& event);
  void Apply(const InputChange& change);
  // A change from a device or the window: to the devices' own state when separate.
  void ApplyDevice(const InputChange& change);

  InputState state_;
  std::unique_ptr<InputState> deviceState_;
  std::optional<InputTimeline> timeline_;
  bool replaying_ = false;
  std::function<void(const InputChange&)> listener_;
  std::function<void()> pollEvents_;
  bool devices_ = false;
  // Open controllers by slot (slot 0 is controller 1).
  std::array<void*, kMaxGamepads> pads_{};
  std::array<long, kMaxGamepads> padIds_{};
  std::array<std::string, kMaxGamepads> padNames_{};
};

}  // namespace engine
