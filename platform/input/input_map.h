#pragma once
// The input map asset: which keys, game-controller controls and on-screen
// touch controls make up each named button and axis.
//
// File format (JSON):
//
//   {
//     "deadZone": 0.2,            stick travel that counts as centred (default 0.2)
//     "triggerThreshold": 0.5,    how far an axis must go to hold a button bound to it (default 0.5)
//     "buttons": {
//       "Jump": {"keys": ["Space", "C"], "controller": 1, "gamepad": ["A"]},
//       "Fire": {"keys": ["LeftShift"], "controller": 1, "gamepadAxes": ["RightTrigger"]}
//     },
//     "axes": {
//       "MoveX": {"keys": [["A", "D"]], "controller": 1, "gamepadAxes": ["LeftX"]},
//       "MoveY": {"keys": [["S", "W"]], "controller": 1, "gamepadAxes": ["-LeftY"], "deadZone": 0.25}
//     },
//     "touch": {
//       "mouseAsFinger": true,    the left mouse button stands in for a finger
//       "regions": [
//         {"rect": [0, 0, 0.5, 1],
//          "sticks": [{"center": [0.15, 0.7], "radius": 0.14, "deadZone": 0.15,
//                      "horizontal": "MoveX", "vertical": "MoveY"}],
//          "buttons": [{"name": "Jump", "label": "A", "center": [0.4, 0.8], "radius": 0.06}]}
//       ]
//     }
//   }
//
// - Keys are named by position on a US keyboard (input_codes.h: A..Z, Alpha0..Alpha9,
//   Keypad0..Keypad9, UpArrow, LeftShift, Space, ...). An axis key pair is
//   [negative, positive]; a pressed pair key gives -1 or 1.
// - "controller" is the game controller (1.., in plug-in order) the entry's
//   "gamepad" buttons and "gamepadAxes" belong to. An axis written "-LeftY" is
//   inverted (controllers report y positive down; the map's y axes are up).
//   A button bound to an axis is held while the axis is past triggerThreshold.
// - When several bindings of an axis move at once, the largest deflection wins.
// - Touch positions are fractions of the screen (x across, y down); radii are
//   fractions of the screen height. A finger landing on a button holds it until
//   lifted; a finger landing elsewhere in a region grabs that region's nearest
//   stick, which moves under the finger when it landed outside the stick's circle.
// - Unknown fields, keys, controller controls or names are refused, and so is a
//   map lacking a name the program requires.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/load_context.h"
#include "platform/core/math.h"
#include "platform/input/input_codes.h"

namespace engine {

class AssetDatabase;

// The names a program queries; a map must define every one of them.
struct InputMapRequirement {
  std::vector<std::string> buttons;
  std::vector<std::string> axes;
};

struct TouchStick {
  Vec2 center{0.0f};
  float radius = 0.1f;
  float deadZone = 0.1f;
  int horizontal = -1;  // index of the axis entry
  int vertical = -1;
  std::string label;
};

struct TouchButton {
  Vec2 center{0.0f};
  float radius = 0.05f;
  int name = -1;  // index of the button entry
  std::string label;
};

struct TouchRegion {
  Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height
  std::vector<TouchStick> sticks;
  std::vector<TouchButton> buttons;
};

struct TouchLayout {
  bool mouseAsFinger = true;
  std::vector<TouchRegion> regions;
};

class InputMap {
 public:
  struct KeyPair {
    KeyCode negative = KeyCode::None;
    KeyCode positive = KeyCode::None;
  };
  struct AxisBinding {
    GamepadAxis axis = GamepadAxis::LeftX;
    float sign = 1.0f;
  };
  struct Entry {
    std::string name;
    bool isAxis = false;
    std::vector<KeyCode> keys;      // buttons
    std::vector<KeyPair> keyPairs;  // axes
    int controller = 0;             // 1-based; 0 when no controller binding
    std::vector<GamepadButton> gamepadButtons;
    std::vector<AxisBinding> gamepadAxes;
    float deadZone = 0.2f;
  };

  // Reads the map; throws LoadError naming the file, the JSON position and
  // every problem found.
  static InputMap Load(AssetDatabase& assets, const std::string& relativePath, const InputMapRequirement& required);
  static InputMap Parse(const std::string& text, const std::string& file, const InputMapRequirement& required);
  static InputMap FromJson(const Json& j, const std::string& file, const InputMapRequirement& required);

  const std::vector<Entry>& entries() const { return entries_; }
  // Index of a name, or -1.
  int IndexOf(std::string_view name) const;
  const Entry* Find(std::string_view name) const;
  // Rebinds a name's first key (for an axis its first pair's positive key
  // when `sign` > 0, else the negative one); false for an unknown name.
  bool SetPrimaryKey(std::string_view name, KeyCode key, int sign = 1);
  // Binds one more key to a button; false for an unknown name or an axis.
  bool AddKey(std::string_view name, KeyCode key);
  // The first key of a name (see SetPrimaryKey), or None.
  KeyCode PrimaryKey(std::string_view name, int sign = 1) const;
  float triggerThreshold() const { return triggerThreshold_; }
  const TouchLayout& touch() const { return touch_; }
  const std::string& file() const { return file_; }

 private:
  std::string file_;
  std::vector<Entry> entries_;
  std::map<std::string, int, std::less<>> index_;
  float triggerThreshold_ = 0.5f;
  TouchLayout touch_;
  friend class InputMapReader;
};

}  // namespace engine
