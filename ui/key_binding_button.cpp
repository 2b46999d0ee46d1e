/*
 * Lets a player give an input another key from a menu, and keeps the choice. Listen starts
 * waiting, Update takes the first key pressed in a later frame, rebinds the input and stores the
 * key's scancode, and Show writes the state on the label. ApplyStored goes the other way, reading
 * the stored scancodes for the game's inputs and rebinding them. Both ways build the setting's
 * name with SettingKey, so they meet at the same entry.
 */
#include "ui/key_binding_button.h"

#include <algorithm>
#include <cctype>

#include "control/input_names.h"
#include "match/game_settings.h"
#include "platform/assets/enum_names.h"
#include "platform/assets/reflect.h"
#include "platform/core/settings.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_state.h"
#include "platform/input/sdl_codes.h"
#include "platform/ui/ui_components.h"

namespace football {

// An axis has two keys and so two entries: "Turn" becomes "Turn+" for a positive sign and "Turn-"
// otherwise. A button's sign is ignored.
std::string KeyBindingButton::SettingKey(const std::string& name, int sign, bool isAxis) {
  return settings::KeyBinding(isAxis ? name + (sign > 0 ? "+" : "-") : name);
}

void KeyBindingButton::ApplyStored() {
  engine::Settings* store = settings::Store();
  if (!store) return;
  const auto& names = RequiredInputNames();
  auto apply = [&](const std::string& name, int sign, bool isAxis) {
    std::string key = SettingKey(name, sign, isAxis);
    // With nothing stored, the binding in force stays.
    if (!store->HasKey(key)) return;
    engine::KeyCode code = engine::KeyFromScancode(store->GetInt(key));
    if (code != engine::KeyCode::None) engine::Input::RebindKey(name, code, sign);
  };
  for (const std::string& b : names.buttons) apply(b, 1, false);
  for (const std::string& a : names.axes) {
    apply(a, 1, true);
    apply(a, -1, true);
  }
}

void KeyBindingButton::Listen() {
  listening_ = true;
  listenedAt_ = engine::Time::frameCount();
  Show();
}

void KeyBindingButton::Update() {
  if (!listening_) {
    // Redone each idle frame, so the label follows bindings changed elsewhere.
    Show();
    return;
  }
  // The press that started listening is not the new key.
  if (engine::Time::frameCount() == listenedAt_) return;
  engine::KeyCode key = engine::Input::firstKeyDown();
  if (key == engine::KeyCode::None) {
    // Nothing else in the menu moves while a key is awaited.
    if (engine::InputState* s = engine::InputState::Current()) s->HideFrame();
    return;
  }
  // Escape ends the wait with the old key kept. A key that RebindKey turns down isn't stored
  // either.
  if (key != engine::KeyCode::Escape && engine::Input::RebindKey(input, key, sign)) {
    const engine::InputState* s = engine::InputState::Current();
    // The map tells whether the input is an axis, which decides the entry's name; an input it
    // doesn't find is stored like a button.
    const engine::InputMap::Entry* e = s ? s->map().Find(input) : nullptr;
    settings::Set(SettingKey(input, sign, e && e->isAxis).c_str(), engine::ScancodeOfKey(key));
  }
  listening_ = false;
  // So the key just chosen doesn't also work the menu in this frame.
  if (engine::InputState* s = engine::InputState::Current()) s->HideFrame();
  Show();
}

namespace {
// "LeftControl" reads "Left Control", "Alpha2" reads "2".
std::string KeyLabel(engine::KeyCode key) {
  std::string name(engine::EnumName(key));
  if (key == engine::KeyCode::None) return "none";
  if (name.rfind("Alpha", 0) == 0) return name.substr(5);
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // A gap goes only where a run of capitals or digits begins: "F10" reads "F 10", with none
    // before the 0.
    bool wordStart = i > 0 && std::isupper(static_cast<unsigned char>(name[i])) &&
                     !std::isupper(static_cast<unsigned char>(name[i - 1]));
    bool digitStart = i > 0 && std::isdigit(static_cast<unsigned char>(name[i])) &&
                      !std::isdigit(static_cast<unsigned char>(name[i - 1]));
    if (wordStart || digitStart) out += ' ';
    out += name[i];
  }
  return out;
}
}  // namespace

void KeyBindingButton::Show() {
  if (!label) return;
  std::string key = listening_ ? "press a key (Esc keeps it)" : KeyLabel(engine::Input::PrimaryKey(input, sign));
  label->text = caption + ": " + key;
}

void KeyBindingButton::Reflect(engine::TypeBuilder<KeyBindingButton>& b) {
  b.Field("input", &KeyBindingButton::input)
      .Field("sign", &KeyBindingButton::sign)
      .Field("caption", &KeyBindingButton::caption)
      .Field("label", &KeyBindingButton::label)
      .Message("Listen", &KeyBindingButton::Listen)
      .Validate([](const KeyBindingButton& k, engine::LoadContext& ctx) {
        const auto& names = RequiredInputNames();
        bool known = std::find(names.buttons.begin(), names.buttons.end(), k.input) != names.buttons.end() ||
                     std::find(names.axes.begin(), names.axes.end(), k.input) != names.axes.end();
        if (!known) ctx.Error("\"" + k.input + "\" is not one of the game's input names");
      });
}

}  // namespace football
