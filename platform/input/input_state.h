#pragma once
// The input facility without its devices: device changes as they arrive
// (keys, controller buttons and axes, fingers, the mouse, script values),
// turned once per frame into the frame's answers behind `Input`.
//
// Changes arrive between frames; BeginFrame fixes what the frame sees: held
// now, went down since the last frame, went up since the last frame. Both a
// press and a release before the same frame show.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/input_map.h"
#include "platform/input/touch_controls.h"

namespace engine {

class EngineLocals;

class InputState {
 public:
  explicit InputState(InputMap map);
  // A state `Input` never answers from (a device's own, sampled by hand):
  // the current state stays as it is.
  struct Aside {};
  InputState(InputMap map, Aside);
  ~InputState();
  InputState(const InputState&) = delete;
  InputState& operator=(const InputState&) = delete;

  // The state `Input` answers from: of the engine current on the thread,
  // the one made last (while that engine was current) and still alive.
  static InputState* Current();

  const InputMap& map() const { return map_; }
  TouchControls& touchControls() { return touch_; }

  // ---- changes (between frames) ----
  void KeyChanged(KeyCode key, bool down);
  // `controller` counts from 1.
  void GamepadButtonChanged(int controller, GamepadButton button, bool down);
  void GamepadAxisChanged(int controller, GamepadAxis axis, float value);
  // Everything the controller held is let go.
  void GamepadDisconnected(int controller);
  void SetScreenSize(int width, int height);
  Vec2 screenSize() const { return screen_; }
  void MouseMoved(Vec2 pixels);
  void MouseButton(bool down, Vec2 pixels);
  void FingerDown(long id, Vec2 normalized);
  void FingerMoved(long id, Vec2 normalized);
  void FingerUp(long id, Vec2 normalized);
  // Lets go of every key, button and finger (the window lost focus).
  void ReleaseAll();
  // Turning the on-screen controls off lets go of what they held.
  void SetTouchControlsEnabled(bool enabled);
  // Rebinds a name's first key (InputMap::SetPrimaryKey); what it holds is re-read.
  bool SetPrimaryKey(std::string_view name, KeyCode key, int sign = 1);
  // Text typed (UTF-8): what the next frame's typedText shows.
  void TextTyped(std::string_view text);
  const std::string& typedText() const { return textFrame_; }
  // A value of a named entry from a script: buttons down above 0.5, axes as given.
  void SetScripted(int entry, float value);

  // ---- the frame ----
  void BeginFrame();
  // This frame answers nothing: no button, key, axis or touch (something
  // drawn over the game holds the input). Held keys show again next frame,
  // without a new press.
  void HideFrame();

  // This frame's answers of a named entry by its index in the map.
  bool HeldAt(int entry) const { return ValidEntry(entry) && frame_[entry].held; }
  bool DownAt(int entry) const { return ValidEntry(entry) && frame_[entry].down; }
  bool UpAt(int entry) const { return ValidEntry(entry) && frame_[entry].up; }
  float AxisAt(int entry) const { return ValidEntry(entry) ? axes_[entry] : 0.0f; }

  bool Button(std::string_view name) const;
  bool ButtonDown(std::string_view name) const;
  bool ButtonUp(std::string_view name) const;
  float Axis(std::string_view name) const;
  bool Key(KeyCode k) const { return Valid(k) && keysFrame_[Index(k)].held; }
  bool KeyDown(KeyCode k) const { return Valid(k) && keysFrame_[Index(k)].down; }
  bool KeyUp(KeyCode k) const { return Valid(k) && keysFrame_[Index(k)].up; }
  // Any named button, key or finger went down this frame.
  bool AnyDown() const;
  // The first key (in key-code order) that went down this frame, or None.
  KeyCode FirstKeyDown() const;
  Vec2 mousePosition() const { return mouseFrame_; }
  const std::vector<Touch>& touches() const { return touchesFrame_; }

 private:
  struct Edges {
    bool held = false;
    bool down = false;
    bool up = false;
    void Set(bool now) {
      if (now == held) return;
      held = now;
      (now ? down : up) = true;
    }
  };
  struct Gamepad {
    std::array<bool, kGamepadButtonCount> buttons{};
    std::array<float, kGamepadAxisCount> axes{};
  };
  bool ValidEntry(int entry) const { return entry >= 0 && entry < static_cast<int>(frame_.size()); }
  static bool Valid(KeyCode k) { return Index(k) > 0 && Index(k) < kKeyCodeCount; }
  static int Index(KeyCode k) { return static_cast<int>(k); }
  const Gamepad* PadOf(int controller) const;
  bool EvaluateHeld(int entry) const;
  float EvaluateAxis(int entry) const;
  // Re-reads every button after a change of any source.
  void RefreshButtons();
  Touch* LiveTouch(long id);
  Vec2 ToPixels(Vec2 normalized) const;

  InputMap map_;
  TouchControls touch_;
  std::vector<Edges> live_;   // per entry, changes since the last frame
  std::vector<Edges> frame_;  // per entry, what this frame answers
  std::vector<float> axes_;   // per entry, this frame's axis values
  std::vector<float> scripted_;
  std::array<Edges, kKeyCodeCount> keysLive_{};
  std::array<Edges, kKeyCodeCount> keysFrame_{};
  std::array<Gamepad, kMaxGamepads> pads_{};
  std::vector<Touch> touchesLive_;
  std::vector<Touch> touchesFrame_;
  std::string textLive_;
  std::string textFrame_;
  Vec2 mouseLive_{0.0f};
  Vec2 mouseFrame_{0.0f};
  Vec2 screen_{1280.0f, 720.0f};
  bool mouseFingerDown_ = false;
  // The engine values it was made current in (those of the engine current
  // when it was made, or the thread's own), and the state current there before.
  EngineLocals* home_;
  InputState* previous_ = nullptr;
  bool current_ = true;
};

}  // namespace engine
