#pragma once
// Named buttons and axes, debug keys, the mouse and the touches of the
// current frame, for code everywhere.
//
// A frame's answers are fixed when the frame starts: a button pressed and
// released between two frames shows both as pressed and as released in the
// next frame. Names come from the input map; a name the map does not define
// answers false (buttons) or 0 (axes).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input_codes.h"

namespace engine {

// A finger on the screen (or the mouse standing in for one) this frame.
struct Touch {
  long id = 0;
  Vec2 position{0.0f};    // pixels, origin top left, y down
  Vec2 normalized{0.0f};  // 0..1 across and down the screen
  bool began = false;     // touched down since the previous frame
  bool ended = false;     // lifted since the previous frame (it is gone next frame)
};

// One on-screen control as it should be drawn now.
struct TouchControlView {
  enum class Kind { Stick, Button };
  Kind kind = Kind::Button;
  int region = 0;         // index of its region in the map
  std::string label;      // short text for the button face
  Vec2 center{0.0f};      // normalised screen position now (a stick follows where it was grabbed)
  Vec2 restCenter{0.0f};  // where it sits when untouched
  float radius = 0.0f;    // in screen heights, so circles stay round
  bool pressed = false;   // a button held, or a stick grabbed
  Vec2 knob{0.0f};        // stick deflection -1..1, y up
};

class Input {
 public:
  // Held this frame.
  static bool GetButton(std::string_view name);
  // Went down since the previous frame.
  static bool GetButtonDown(std::string_view name);
  // Went up since the previous frame.
  static bool GetButtonUp(std::string_view name);
  // -1..1; y axes are positive up (forward).
  static float GetAxis(std::string_view name);

  // Raw keys, for debug tools.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  // Any named button, key or finger went down this frame.
  static bool anyKeyDown();
  // The first key that went down this frame, or KeyCode::None.
  static KeyCode firstKeyDown();

  // The first key of a named button (of an axis: its positive key when
  // `sign` > 0, else its negative one), and rebinding it; false for an
  // unknown name or without an input facility.
  static KeyCode PrimaryKey(std::string_view name, int sign = 1);
  static bool RebindKey(std::string_view name, KeyCode key, int sign = 1);

  // The text typed since the previous frame (UTF-8), for fields a person
  // types into; not part of a recorded run.
  static const std::string& typedText();

  // Pixels in the window, origin top left, y down.
  static Vec2 mousePosition();
  static const std::vector<Touch>& touches();

  // The on-screen controls with their pressed state (empty when the map has none).
  static const std::vector<TouchControlView>& touchControls();
  // On-screen controls take fingers only while enabled (a scene without them
  // turns them off so that its taps reach its own buttons).
  static bool touchControlsEnabled();
  static void SetTouchControlsEnabled(bool enabled);
};

}  // namespace engine
