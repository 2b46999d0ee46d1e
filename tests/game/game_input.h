#pragma once
// The game's own input map on a test engine, with the named inputs set by
// hand as a script would set them (a value holds until changed, and the next
// frame shows the press or release) or played from an input script.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "control/input_names.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"

namespace football::test {

class GameInput {
 public:
  explicit GameInput(engine::Engine& eng) : eng_(eng) {
    const auto& names = RequiredInputNames();
    auto map = engine::InputMap::Load(eng.assets(), "input/input_map.json", {names.buttons, names.axes});
    auto sys = std::make_unique<engine::InputSystem>(std::move(map));
    sys_ = sys.get();
    eng.AddSystem(std::move(sys));
  }
  // A button (1 down, 0 up) or an axis (-1..1) from the next frame on.
  void Set(const std::string& name, float value) {
    int entry = sys_->state().map().IndexOf(name);
    if (entry < 0) throw std::invalid_argument("no input named " + name);
    sys_->state().SetScripted(entry, value);
  }
  // An input script, its frames counted from the next frame (1 is the next).
  struct Line {
    long frame;
    std::string name;
    float value;
  };
  void Play(const std::vector<Line>& lines) {
    std::string text = "# written by the test\n";
    const long now = eng_.timeState().frameCount;
    for (const Line& l : lines)
      text += "{\"frame\": " + std::to_string(now + l.frame) + ", \"name\": \"" + l.name +
              "\", \"value\": " + std::to_string(l.value) + "}\n";
    sys_->UseScript(engine::InputScript::Parse(text, "test.jsonl", sys_->state().map()));
  }
  void Press(const std::string& name) { Set(name, 1.0f); }
  void Release(const std::string& name) { Set(name, 0.0f); }
  engine::InputSystem& system() { return *sys_; }

 private:
  engine::Engine& eng_;
  engine::InputSystem* sys_ = nullptr;
};

}  // namespace football::test
